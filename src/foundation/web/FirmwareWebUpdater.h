#pragma once

#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/web/WebUpdaterBase.h"

#include <wx/string.h>

class wxEvtHandler;

// One request to the update server's firmware script on a worker thread: the firmware list
// (command 0, "list") or the file the server prepares for one ECU (command 1, "gethex"),
// stored in the directory. The outcome is one posted GeneralEvent: a web result code as its
// value and the list text or the file's path as its text.
class FirmwareWebUpdater : public WebUpdaterBase
{
public:
    enum Command
    {
        COMMAND_LIST = 0,
        COMMAND_GETHEX = 1
    };

    // The directory ends with the path separator.
    FirmwareWebUpdater(wxEvtHandler* handler, const wxString& directory);
    ~FirmwareWebUpdater() override;

    // Not while a request of this updater runs.
    void startRequest(const wxVariantHash& params, int eventId, int command);
    // The request the current parameters and command make, with the proxy settings.
    URLDesc getRequestDesc() const;

    bool process() override;

private:
    wxVariantHash m_params;
    int m_command = COMMAND_LIST;
};
