/*
 * Gathers the web service settings and the fixed firmware values in one WebPanelDesc, then hands
 * it to a new panel through init.
 */
#include "shell/gui/createFirmwareWebPanel.h"

#include "foundation/config/ConfigFile.h"
#include "shell/gui/WebInterfacePanel.h"
#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/FirmwarePackChecker.h"
#include "foundation/web/WebPanelDesc.h"

#include <wx/app.h>

WebInterfacePanel* createFirmwareWebPanel(wxWindow* parent)
{
    WebPanelDesc desc("Firmware package downloader and installer");
    // Stays at 15 when there is no settings file; the read below uses the same default for a
    // missing key.
    long timeout = 15;
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
    {
        desc.baseServer = settings->read("/webservice/baseserver", wxString());
        desc.handler = settings->read("/webservice/handler", wxString());
        settings->read("/webservice/timeout_insec", timeout, 15L);
    }
    desc.timeoutSec = static_cast<int>(timeout);
    desc.localFolder = "fw";
    desc.categories["k5"] = "k5firmware";
    // Matches k5_firmware_1.12.3.zip but not k5_firmware_10.2.3.zip, because exactly one digit may
    // stand between the underscore and the first dot.
    desc.filePattern = "(orbel|k5)_firmware_[0-9]{1}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.zip$";
    desc.actionLabels[0] = "Install Firmware";
    desc.actionLabels[1] = "Reinstall Firmware";
    desc.installLabel = "(Re)Install Firmware";
    desc.statusChecker = new FirmwarePackChecker;
    desc.installService = new FirmwareInstallService;
    desc.uploader = nullptr;
    desc.flags = WebPanelDesc::FLAG_DOWNLOAD;

    // Without an application object or a top window the parent stays null.
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    auto* panel = new WebInterfacePanel(parent, wxID_ANY, "webize", wxDefaultPosition, wxDefaultSize,
                                        wxDEFAULT_FRAME_STYLE, "FirmwareWebPanel");
    panel->init(desc);
    return panel;
}
