/*
 * Opens the visual trigger settings and the 3D table preferences, and handles the command that
 * saves the ECU's configuration to a file. The trigger window is built around the shared data
 * manager and the global description's symbols, and an already open one is focused instead of
 * making a second. Saving first checks the firmware identity, then takes one of two paths: with a
 * known header file the configuration goes to a file the user names, otherwise an error dialog
 * offers other ways. Refusals are written to the user log.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/SaveConfigErrorDialog.h"
#include "formats/description/MTConfigData.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "tuning/tables/TableEditor3DPreferencesFrame.h"

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace
{
// The user log's kind for an error line.
constexpr int kSaveConfigError = 2;
}

// The settings windows of the main window: the visual trigger settings, the 3D view
// preferences and the warning shown when a configuration cannot be saved.

void MainFrame::OnTriggerSettingsVisual(wxCommandEvent&)
{
    const wxString title = TriggerSettingsVisualPanel::kTitle;
    wxWindow* open = wxWindow::FindWindowByName(title);
    if (!open)
        open = wxWindow::FindWindowByLabel(title);
    // A window that is already being deleted may still turn up in the search but cannot be reused,
    // so a new one is built in that case.
    if (open && !open->IsBeingDeleted())
    {
        open->SetFocus();
        return;
    }
    auto* frame = new wxFrame(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    MTConfigData* description = MTConfigData::getGlobal();
    // Without a global description the panel gets a null symbol manager and is still created.
    auto* panel = new TriggerSettingsVisualPanel(frame, m_stDataMgr, description ? &description->getSymbolMgr() : nullptr,
                                                 nullptr, nullptr);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 1, wxEXPAND, 0);
    frame->SetSizer(sizer);
    sizer->Fit(frame);
    sizer->SetSizeHints(frame);
    frame->Show();
    if (m_stDataMgr)
        m_stDataMgr->refreshViewers();
    // The values just shown may need more room than the labels they replaced.
    ScreenFit::fitContent(frame);
}

void MainFrame::OnTableEditor3DPreferences(wxCommandEvent&)
{
    TableEditor3DPreferencesFrame::open(this);
}

void MainFrame::OnSaveQuorCfg(wxCommandEvent& event)
{
    if (!m_quorTuneController)
        return;
    FirmwareInfo& identity = m_quorTuneController->getFirmwareInfo();
    // An empty identity is tested before an unsupported one, so the log can tell a missing
    // firmware version from one that is known but not supported.
    if (identity.isEmpty())
    {
        UserLog::log(kSaveConfigError, "Can't save config!");
        UserLog::log(kSaveConfigError, "Firmware version is not available!");
        return;
    }
    if (!identity.isSupported())
    {
        UserLog::log(kSaveConfigError, "Can't save config!");
        UserLog::log(kSaveConfigError, "Detected firmware version is not supported!");
        return;
    }
    const wxString version = identity.getVersionString();
    if (!identity.getHeaderFile().empty())
    {
        // The configuration file is what the ECU sends: without one connected there is
        // nothing to write.
        if (!m_configDownloadDirector || !m_configDownloadDirector->canSaveDeviceConfig())
        {
            const wxString why = "The configuration is read from the ECU: connect it first.";
            UserLog::log(kSaveConfigError, "Can't save config!");
            UserLog::log(kSaveConfigError, why);
            wxMessageDialog box(this, why, "Can't save config!", wxOK | wxICON_ERROR);
            box.ShowModal();
            return;
        }
        wxFileDialog chooser(this, "Save config", DirHelper::getEcuSaveDir(true), wxString(),
                             "Quor config file (*.quorcfg)|*.quorcfg", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        wxString path = FileDialogPath::ask(chooser);
        if (path.empty())
            return;
        // The comparison ignores case: "tune.QUORCFG" stays as it is, while "tune" becomes
        // "tune.quorcfg" and "tune.txt" becomes "tune.txt.quorcfg".
        if (!path.Lower().EndsWith(".quorcfg"))
            path += ".quorcfg";
        m_configDownloadDirector->saveDeviceConfigAs(path);
        return;
    }
    // Reached when the firmware is supported but no header file is known for it.
    UserLog::log(kSaveConfigError, "Can't save config!");
    wxStringToStringHashMap variables;
    variables["firmware_version"] = version;
    UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("header_not_found", &variables));

    SaveConfigErrorDialog dialog(this, wxID_ANY, wxString(), version, m_quorTuneController->isConnected(),
                                 wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialogBox");
    dialog.CentreOnScreen();
    const int result = dialog.ShowModal();
    // Closing the dialog with another result saves nothing. Of the two download results
    // ID_DOWNLOAD_TO passes true, so ID_DOWNLOAD calls saveDeviceConfig(false).
    if (result == SaveConfigErrorDialog::ID_WEB_TOOL)
        OnFirmwareWebTool(event);
    else if ((result == SaveConfigErrorDialog::ID_DOWNLOAD || result == SaveConfigErrorDialog::ID_DOWNLOAD_TO) &&
             m_configDownloadDirector)
        m_configDownloadDirector->saveDeviceConfig(result == SaveConfigErrorDialog::ID_DOWNLOAD_TO);
}
