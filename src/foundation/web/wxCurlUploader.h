#pragma once

#include "foundation/web/FileUploaderProviderBase.h"
#include "foundation/web/TransferAbort.h"

#include <wx/event.h>

// Sends the files and fields as one multipart form POST. The end is a ProgressEvent to the
// handler under m_eventId: 1 true, 3 the reply body, 4 the HTTP status (0 when no server
// answered); the transfer's upload progress goes to the handler under the same id. A reply
// above kWebTextMaxBytes, or a redirection that would send the form to another address, ends
// with an empty reply body.
class wxCurlUploader : public FileUploaderProviderBase
{
public:
    explicit wxCurlUploader(wxEvtHandler* handler);
    ~wxCurlUploader() override;

    // Not while an upload runs: the maps are replaced without a lock.
    bool upload(const wxVariantHash& files, const wxString& url, const wxVariantHash& fields) override;
    bool upload(const wxVariantHash& files, const URLDesc& desc, const wxVariantHash& fields) override;

    long getResponseCode() const { return m_responseCode; }

    bool process() override;
    void reset() override {}
    void finished() override;
    void stop() override;
    void kill() override;

private:
    bool startUpload(const wxVariantHash& files, const wxVariantHash& fields);
    void notifyFinished();

    wxVariantHash m_fields;
    wxVariantHash m_files;
    long m_responseCode = 0;
    TransferAbort m_abort;
    // Carries the finished record to the GUI thread.
    wxEvtHandler m_notifier;
};

// Every blank as "%20"; nothing else changes.
wxString encodeSpaces(const wxString& text);
