// The firmware and configuration transfers to and from the ECU; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/DeviceKind.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/SerialHelper.h"
#include "tools/firmware/BootLoaderUpgradeWizard.h"
#include "tools/firmware/FirmwareDirector.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"
#include "tools/firmware/SFloodDialog.h"
#include "shell/gui/ConfigTableChoice.h"
#include "shell/gui/FirmwareInfoDialog.h"
#include "shell/gui/createFirmwareWebPanel.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/SFloodProcess.h"

#include <wx/msgdlg.h>

void MainFrame::OnFirmwareInfo(wxCommandEvent&)
{
    const FirmwareInfo* identity = m_quorTuneController ? &m_quorTuneController->getFirmwareInfo() : nullptr;
    const wxString sources =
        m_quorTuneController ? "Realtime source: " + m_quorTuneController->getRealtimeSourceName() +
                                   "\nConfig source: " + m_quorTuneController->getConfigSourceName()
                             : wxString();
    FirmwareInfoDialog dialog(this, identity, sources, "Firmware Info");
    dialog.ShowModal();
}

void MainFrame::OnUploadAdvanced(wxCommandEvent&)
{
    const int state = m_configSwitchState ? m_configSwitchState->getTableIndex() : -1;
    int target = -1;
    {
        ConfigSwitchAdvancedUploadDialog dialog(this, state, wxID_ANY, "Upload Advanced");
        if (dialog.ShowModal() != wxID_OK)
            return;
        target = dialog.getUploadConfigType();
    }
    advancedUploadConfig(state, target);
}

void MainFrame::OnConfigUpload(wxCommandEvent&)
{
    uploadConfig();
}

void MainFrame::OnFilteredConfigUpload(wxCommandEvent&)
{
    filteredUploadConfig();
}

void MainFrame::OnConfigVerify(wxCommandEvent&)
{
    verifyConfig();
}

void MainFrame::OnFirmwareUploaded(wxEvent&)
{
    m_bFirmwareUploaded = true;
    // The ECU left its boot loader while the verify's box waited: once the window was rebuilt
    // for it, the configuration is offered now; otherwise that rebuild offers it.
    if (m_rebuiltSinceFirmwareUpload && m_quorTuneController && m_quorTuneController->isConnected())
        offerConfigUploadAfterFirmware();
}

void MainFrame::OnFirmwareUploadEvent(wxEvent&)
{
    m_rebuiltSinceFirmwareUpload = false;
    if (m_statusBar)
        m_statusBar->SetStatusText(" RT flow: N/A", 4);
}

void MainFrame::OnFirmwareVerifyEvent(wxEvent&)
{
    if (m_statusBar)
        m_statusBar->SetStatusText(" RT flow: N/A", 4);
}

void MainFrame::OnFirmwareWebTool(wxCommandEvent&)
{
    createFirmwareWebPanel(this);
}

void MainFrame::OnFirmwareUpload(wxCommandEvent&)
{
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const bool boot = device && device->isBootMode();
    if (!device || (!m_quorTuneController->isConnected() && !boot))
    {
        UserLog::logById("ecu_not_found_1");
        wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    m_bFirmwareUploaded = false;
    m_bSkipUploadHelper = false;
    // The package is chosen and checked whole before the configuration's backup: a refused
    // one leaves neither a backup nor a word to the ECU. The wizard kinds choose theirs
    // inside the wizard.
    const int bootType = static_cast<int>(device->getFirmwareInfo()->getBootFileType());
    if (bootType != 4 && bootType != 5 && (!m_firmwareDirector || !m_firmwareDirector->chooseUpload()))
        return;
    const DeviceInfo connection = m_quorTuneController->getConnectionInfo();
    const int type = m_quorTuneController->getDeviceType();
    if (type == 2)
    {
        m_bSkipUploadHelper = saveConfigLocally(true);
        uploadFirmware();
        return;
    }
    // The K5's backup is read from the ECU: the program's image is only what it last read,
    // and the ECU's pages may have changed since. A K5 in its boot loader has no pages to give.
    const bool readFromEcu = type == kDeviceK5;
    if (type == -1 || connection.getDeviceMode() == 11 || (!readFromEcu && saveConfigLocally(false)))
    {
        uploadFirmware();
        return;
    }
    m_bSaveDeviceConfigPending = true;
    if (m_configDownloadDirector)
        m_configDownloadDirector->saveDeviceConfig(false, true);
}

// The director checks the connection itself.
void MainFrame::OnFirmwareVerify(wxCommandEvent&)
{
    if (m_firmwareDirector)
        m_firmwareDirector->verifyFirmware();
}

void MainFrame::uploadFirmware()
{
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const int bootType = device ? static_cast<int>(device->getFirmwareInfo()->getBootFileType()) : -1;
    Logger::logMessage(0, "void MainFrame::uploadFirmware() in line:%d bootType: %d", __LINE__, bootType);
    if (bootType == 4 || bootType == 5)
    {
        // The wizard gives the ECU back once its upload is checked: a rebuild from then on is
        // one for the new firmware.
        m_rebuiltSinceFirmwareUpload = false;
        FirmwareUpgradeWizard wizard(this, device);
        wizard.RunWizard(wizard.getPage(0));
        return;
    }
    if (!m_firmwareDirector)
        return;
    // Chosen before the backup (OnFirmwareUpload), or not yet.
    if (m_firmwareDirector->hasChosenUpload())
        m_firmwareDirector->uploadChosen();
    else
        m_firmwareDirector->uploadFirmware();
}

void MainFrame::OnBootLoaderUpgrade(wxCommandEvent&)
{
    BootLoaderUpgradeWizard wizard(this, m_quorTuneController ? m_quorTuneController->getDevice() : nullptr);
    wizard.RunWizard(wizard.getPage(0));
}

void MainFrame::OnConfigVerified(wxCommandEvent&)
{
    if (m_quorTuneController && m_quorTuneController->getDeviceType() == kDeviceK5)
        showValidationSummary();
}

void MainFrame::OnConfigDownloaded(wxCommandEvent& event)
{
    if (m_bSaveDeviceConfigPending)
    {
        m_bSaveDeviceConfigPending = false;
        uploadFirmware();
        return;
    }
    // The director gave the link back itself, unless it kept it for an upload that no longer
    // follows.
    if (event.GetInt() != 0 && m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->restartDetection();
}

void MainFrame::OnConfigDownloadFailed(wxCommandEvent& event)
{
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, event.GetString());
    if (!m_bSaveDeviceConfigPending)
        return;
    // Without the saved configuration the firmware upload would lose it: it does not follow.
    m_bSaveDeviceConfigPending = false;
    if (m_firmwareDirector)
        m_firmwareDirector->dropChosenUpload();
    const wxString text = "Config download failed!\nThe firmware upload does not follow.";
    UserLog::log(UserLog::KIND_ERROR, text);
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR_NOTICE, 5000, 1);
}

void MainFrame::uploadConfig()
{
    // The ECU's pages read back afterwards replace the working values.
    if (m_configManager && unsentEditsSettled([this] { uploadConfig(); }))
        m_configManager->uploadConfig(kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::filteredUploadConfig()
{
    // The ECU's pages read back afterwards replace the working values.
    if (m_configManager && unsentEditsSettled([this] { filteredUploadConfig(); }))
        m_configManager->filteredUpload(kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::verifyConfig()
{
    // The ECU's pages read back afterwards replace the working values.
    if (m_configManager && unsentEditsSettled([this] { verifyConfig(); }))
        m_configManager->verifyConfigFile(wxString());
}

void MainFrame::advancedUploadConfig(int configSwitchState, int target)
{
    if (m_configManager &&
        unsentEditsSettled([this, configSwitchState, target] { advancedUploadConfig(configSwitchState, target); }))
        m_configManager->uploadConfig(configSwitchState, target);
}

wxString MainFrame::openConfigFile(const wxString& path, OpenConfigAction action, int configSwitchState, int target)
{
    if (!m_configManager)
        return wxString();
    if (action == OPEN_CONFIG_VERIFY)
    {
        m_configManager->verifyConfigFile(path);
        return path.empty() ? m_configManager->getFirstConfigFile() : path;
    }
    const int current = action == OPEN_CONFIG_ADVANCED_UPLOAD ? configSwitchState : kConfigTableUnknown;
    const int chosenTarget = action == OPEN_CONFIG_ADVANCED_UPLOAD ? target : kConfigTablesBoth;
    if (path.empty())
    {
        m_configManager->uploadConfig(current, chosenTarget);
        return m_configManager->getFirstConfigFile();
    }
    m_configManager->uploadConfigFile(path, current, chosenTarget);
    return path;
}

void MainFrame::uploadProjectConfigs()
{
    if (m_configManager)
        m_configManager->uploadProjectConfigs(kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::uploadConfigAfterFirmware(const wxString& path)
{
    if (m_configManager)
        m_configManager->uploadConfigFile(path, kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::OnConfigVerifyFinished(wxCommandEvent& event)
{
    OnConfigVerified(event);
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        bar = CreateStatusBar(5);
    else if (bar->GetFieldsCount() < 5)
        bar->SetFieldsCount(5);
    bar->SetStatusText(" RT flow: N/A", 4);
}

void MainFrame::OnOrbelEmergencyRevival(wxCommandEvent&)
{
    // The flood needs the ECU port to itself.
    if (m_quorTuneController)
        m_quorTuneController->startDevice(false);
    CommunicationBase* port = SerialHelper::getECUComm();
    if (port)
    {
        port->setBaudRate(SFloodProcess::kBaudRate);
        SFloodProcess process(port);
        {
            SFloodDialog dialog(this, &process);
            process.addObserver(&dialog);
            dialog.ShowModal();
            process.removeObserver(&dialog);
            // A flood the dialog left running ends before the device starts again.
            process.stop();
        }
    }
    if (m_quorTuneController)
        m_quorTuneController->startDevice(true);
}

void MainFrame::OnConfigDownload(wxCommandEvent& event)
{
    if (m_configDownloadDirector)
        m_configDownloadDirector->saveDeviceConfig(event.GetId() == MF_CONFIG_DOWNLOAD_TO);
}
