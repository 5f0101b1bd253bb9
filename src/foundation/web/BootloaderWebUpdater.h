#pragma once

#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/web/WebUpdaterBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class wxEvtHandler;

// Sends the ECU's session string to the update server's boot-loader script on a worker
// thread and stores the image the server prepares in the directory; the outcome is one
// posted GeneralEvent with a web result code, as for the firmware updater's file request.
class BootloaderWebUpdater : public WebUpdaterBase
{
public:
    // The directory ends with the path separator; the event id is fixed for the updater's life.
    BootloaderWebUpdater(wxEvtHandler* handler, const wxString& directory, int eventId);
    ~BootloaderWebUpdater() override;

    // Not while a request of this updater runs.
    void startRequest(const wxVariantHash& params);
    URLDesc getRequestDesc() const;
    // The failure names of the server's two scripts, the boot loader's first.
    static wxArrayString getFailureNames();

    bool process() override;

private:
    wxVariantHash m_params;
};
