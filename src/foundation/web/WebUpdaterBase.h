#pragma once

#include "foundation/common/ProcessBase.h"
#include "foundation/common/URLDesc.h"
#include "foundation/web/TransferAbort.h"

#include <wx/string.h>

class wxEvtHandler;

// What the firmware and boot-loader updaters share: one request to the update server on a
// worker thread whose outcome is one posted GeneralEvent (a web result code as its value, the
// answer's text or the stored file's path as its text), stopped through the abort flag.
class WebUpdaterBase : public ProcessBase
{
public:
    ~WebUpdaterBase() override = default;

    void reset() override {}
    void finished() override {}
    // Both end a running transfer through the abort flag first.
    void stop() override;
    void kill() override;

protected:
    // The directory ends with the path separator.
    WebUpdaterBase(wxEvtHandler* handler, const wxString& directory, int eventId);

    // For the destructors of the updaters, which must end the worker while their process()
    // still exists.
    void endRequest();
    // Starts the worker on that request; the caller made sure none is running.
    void startWith(const URLDesc& request);
    // The request to that address on the update server, with the proxy settings; the address
    // ends with the '&' the query parameters leave, which is dropped.
    static URLDesc serverRequest(const wxString& url);
    // Runs m_requestDesc; a file request stores the answer in the directory. A stopped
    // request tells nobody: its owner is going.
    void runRequest(bool fileRequest);

    wxEvtHandler* m_handler;
    wxString m_directory;
    int m_eventId;
    TransferAbort m_abort;
    // Made on the GUI thread at the start: the worker never touches the settings file.
    URLDesc m_requestDesc;
    // The update server's address is not https (ServerAddressPolicy): nothing is sent.
    bool m_addressRefused = false;
};
