#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>

#include <atomic>
#include <cstddef>

class URLDesc;

// What the firmware and the boot-loader updaters share: the result codes of a request to the
// update server, its address, the user-agent, the header collection and the file naming.
enum WebResultCode
{
    WEB_RESULT_OK = 0,
    WEB_RESULT_NO_RESPONSE = 1,
    WEB_RESULT_EMPTY = 2,
    WEB_RESULT_BAD_RESPONSE = 3,
    WEB_RESULT_BAD_HEADER = 4,
    // The answer was right but its file could not be stored.
    WEB_RESULT_WRITE_FAILED = 5,
    // The update server's address is not https; nothing was sent.
    WEB_RESULT_INSECURE_ADDRESS = 6
};

// The text of a result code; empty for an unknown one.
wxString getResponseText(int code);

// The update server's scheme and host without a trailing "/": "/updates/updateserver" of the
// program settings, else "/webservice/baseserver", else empty.
wxString getUpdateServerBase();
// The proxy fields of the program settings into the description; the settings file's current
// group stays as it was.
void loadProxySettings(URLDesc& desc);
// "QuorTune 0.20.46 (2011.05.27) " and the system's description.
wxString makeUserAgent();

// A name or value for a query: bytes outside letters, digits and "-._~" as %XX of UTF-8.
wxString encodeUrlComponent(const wxString& text);
// Each parameter as name=value& in the map's order, both encoded.
wxString joinQueryParameters(const wxVariantHash& params);

// libcurl header function: appends the block, read through the locale's conversion, to the
// wxString the user pointer gives and keeps the whole collected text 7-bit ASCII. Without a
// buffer it stores nothing. Always takes every byte.
size_t onHeaderData(char* data, size_t size, size_t count, void* buffer);
// The first `filename="NAME"` in the headers whose NAME has at least 2 characters of
// [A-Za-z0-9._-] and is not dots only; empty when there is none.
wxString findHeaderFileName(const wxString& headers);

// The result code of an answer: its status (0 for none), whether libcurl completed it, the
// body's size, whether a file is expected and the collected headers. For code 0 with a file
// the name from the headers is given back.
int classifyWebAnswer(long status, bool complete, size_t bodySize, bool expectFile, const wxString& headers,
                      wxString* fileName);

// One update-server request for the updaters' worker: the GET with the updaters' set-up, and
// the result chosen by the answer. For a file answer the body is stored in the directory under
// the header's name and the path is the text; otherwise the body is the text (codes 0 and 3).
struct WebRequestOutcome
{
    int code = WEB_RESULT_NO_RESPONSE;
    wxString text;
};
WebRequestOutcome performUpdateRequest(const URLDesc& desc, bool expectFile, const wxString& directory,
                                       const std::atomic<bool>* abort);
