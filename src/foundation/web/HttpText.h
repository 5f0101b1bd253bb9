#pragma once

#include "foundation/common/wxVariantHash.h"
#include "foundation/web/WebTransferSetup.h"

#include <wx/string.h>

#include <atomic>

class URLDesc;
class wxMBConv;

// Short server replies as text, on the calling thread. Each gives the empty text unless the
// whole reply came with status 200.

// GET of the description's address, the body read as UTF-8.
wxString httpGetText(const URLDesc& desc);
// The same, ended early with the empty text once another thread raises the flag.
wxString httpGetText(const URLDesc& desc, const std::atomic<bool>* abort);
// The same within limitSeconds for the whole reply (the settings' limit for 0) and maxBytes
// for its body; a larger body gives the empty text.
wxString httpGetText(const URLDesc& desc, const std::atomic<bool>* abort, long limitSeconds,
                     long long maxBytes = kWebListMaxBytes);
// The fields as a multipart form; the reply body, within kWebListMaxBytes.
wxString httpPostForm(const URLDesc& desc, const wxVariantHash& fields);
// The same, ended early with the empty text once another thread raises the flag. When given,
// answered tells a whole reply with status 200 (which may be empty) from no answer at all.
wxString httpPostForm(const URLDesc& desc, const wxVariantHash& fields, const std::atomic<bool>* abort,
                      bool* answered = nullptr);
// Through wx's own URL stream, without proxy or credentials, the body read with the converter;
// empty for an address it cannot open or a body above kWebTextMaxBytes.
wxString fetchUrlText(const wxString& url, const wxMBConv& conv);
