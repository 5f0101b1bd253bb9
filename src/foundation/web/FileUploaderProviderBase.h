#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/string.h>

class wxEvtHandler;

// Uploads files and form fields to a web address on its own worker and reports the end, with
// the server's reply, to an event handler. Observers (the transfer manager) hear a finished
// record, "cmd" 1 with "idx" m_index, on the GUI thread once an upload has ended.
class FileUploaderProviderBase : public ProcessBase, public Observable
{
public:
    explicit FileUploaderProviderBase(wxEvtHandler* handler) : m_handler(handler) {}

    // Path of a file under each field name, and plain values under theirs; true when there
    // is at least one file. The worker is started either way.
    virtual bool upload(const wxVariantHash& files, const wxString& url, const wxVariantHash& fields) = 0;
    virtual bool upload(const wxVariantHash& files, const URLDesc& desc, const wxVariantHash& fields) = 0;

    virtual wxString getResponse() const { return m_response; }
    virtual void setURLDesc(const URLDesc& desc) { m_urlDesc = desc; }
    virtual void setURL(const wxString& url) { m_urlDesc.m_host = url; }
    const URLDesc& getURLDesc() const { return m_urlDesc; }

    // The id of the completion event and of the transfer's own events; set before uploading.
    int m_eventId = -1;
    // Reported as "idx" of the finished record; the transfer manager sets the item's index.
    int m_index = 0;

protected:
    URLDesc m_urlDesc;
    wxEvtHandler* m_handler;
    wxString m_response;
};
