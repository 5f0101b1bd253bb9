// The main window's tool bars, gauge groups and rebuild for a new input; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/DeviceConfigHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/SymbolMgr.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/configtransfer/OrbelCfgUploadHelperDlg.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "shell/gui/UserDialogManager.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "ecudata/staticdata/UserDataLoader.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupEditor.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/aui/framemanager.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <algorithm>

namespace
{
// A gauge layout store of the device: its path in the writable tree, or empty when the device
// has none. A writable tree of its own starts without the keys and the stores: the shipped
// settings name them and the shipped store is copied in on its first start, never over a
// store the user already has, so the user's groups survive every later start.
wxString gaugeLayoutStore(ConfigFile* settings, int device, bool gaugesFile)
{
    auto nameIn = [&](ConfigFile* file) {
        return gaugesFile ? getDeviceGaugesFile(file, device) : getDeviceGroupFile(file, device);
    };
    wxString name = nameIn(settings);
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    const bool separateTree = !shippedDir.empty() && shippedDir != dir;
    if (name.empty() && separateTree && wxFileExists(shippedDir + "k5gui.cfg"))
    {
        ConfigFile shipped(shippedDir + "k5gui.cfg");
        name = nameIn(&shipped);
    }
    if (name.empty() || name.Contains("/") || name.Contains("\\"))
        return wxString();
    const wxString path = dir + name;
    if (separateTree && !wxFileExists(path) && wxFileExists(shippedDir + name))
    {
        // Through a side file, so that a copy cut short leaves no half store behind.
        const wxString partial = path + ".new";
        wxLogNull quiet;
        if (!wxCopyFile(shippedDir + name, partial, true) || !wxRenameFile(partial, path, false))
        {
            wxRemoveFile(partial);
            Logger::logMessage(0, "%s", "gaugeLayoutStore() cannot copy " + shippedDir + name + " to " + path);
        }
    }
    return path;
}
} // namespace

void MainFrame::initFrameLayout()
{
    if (openFrameLayout())
        m_frameLayoutHandler->LoadFromSQL();
}

bool MainFrame::openFrameLayout()
{
    const int device = m_quorTuneController ? m_quorTuneController->getDeviceType() : -1;
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    wxString name = DeviceConfigHelper::getLayoutFile(config, device);
    // A writable tree of its own starts without the key and the file: the shipped settings
    // name it and the shipped store is copied over, so edits never reach the program's tree.
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    const bool separateTree = !shippedDir.empty() && shippedDir != dir;
    if (name.empty() && separateTree && wxFileExists(shippedDir + "k5gui.cfg"))
    {
        ConfigFile shipped(shippedDir + "k5gui.cfg");
        name = DeviceConfigHelper::getLayoutFile(&shipped, device);
    }
    Logger::logMessage(0, "MainFrame::initFrameLayout() - device: %d, file: %s", device, name);
    if (name.empty() || !m_frameLayoutHandler || name.Contains("/") || name.Contains("\\"))
        return false;
    const wxString path = dir + name;
    wxString store = path;
    bool inMemory = false;
    if (separateTree && !wxFileExists(path) && wxFileExists(shippedDir + name))
    {
        wxLogNull quiet;
        if (!wxCopyFile(shippedDir + name, path, true))
        {
            Logger::logMessage(0, "MainFrame::initFrameLayout() cannot copy %s", shippedDir + name);
            // Half a copy would pass for an empty store at every later start. The shipped
            // bars serve from memory until the program ends.
            wxRemoveFile(path);
            WriteTroubleNotice::noteFile(path, "the tool bars are not kept");
            store = shippedDir + name;
            inMemory = true;
        }
    }
    return m_frameLayoutHandler->openLayoutStore(store, inMemory);
}

// A line in the program log is all this row does; the notice says so, else the row seems dead.
void MainFrame::OnGaugeGroupTest(wxCommandEvent&)
{
    Logger::logMessage(0, "MainFrame::OnGaugeGroupTest()");
    InfoWindow::showInfo(nullptr, "gauge group test",
                         "The line \"MainFrame::OnGaugeGroupTest()\" was written to the program log.\n"
                         "The gauge group test does nothing else.",
                         INFO_WINDOW_INFORMATION_NOTICE, 5000, 1);
}

void MainFrame::OnGaugeGroupMode(wxCommandEvent& event)
{
    if (ConfigFile* config = getConfigFile(SETTINGS_PROGRAM))
        config->write("/environment/gauge_groups_behav", wxString(event.IsChecked() ? "single" : "multi"));
}

void MainFrame::OnGaugeGroupFloatBehaviour(wxCommandEvent& event)
{
    long behaviour = 0;
    if (event.GetId() == MF_GAUGE_GROUPS_ATTACHED)
        behaviour = 1;
    else if (event.GetId() == MF_GAUGE_GROUPS_BY_GROUP)
        behaviour = 2;
    if (ConfigFile* config = getConfigFile(SETTINGS_PROGRAM))
        config->write("/environment/gauge_groups_float_behav", behaviour);
}

void MainFrame::OnResetLayout(wxCommandEvent&)
{
    // The window of a first start: 1024 x 768 (no more than the display), centred on the
    // display the window stands on. A 500 x 100 window would leave no room for any page.
    if (IsFullScreen())
        applyFullScreen(false);
    if (IsMaximized())
        Maximize(false);
    const int index = wxDisplay::GetFromWindow(this);
    const wxRect display = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    const wxSize size(std::min(kDefaultWidth, display.width), std::min(kDefaultHeight, display.height));
    SetSize(wxRect(display.GetPosition() + (display.GetSize() - size) / 2, size));
    if (m_frameLayoutHandler && m_frameLayoutHandler->getManager())
        m_frameLayoutHandler->getManager()->Update();
}

bool MainFrame::settleGaugeLayout()
{
    if (!m_gaugeGroupManager)
        return true;
    try
    {
        return m_gaugeGroupManager->settleLayout(this);
    }
    catch (const GroupManagerException& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.getMessage());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, e.GetMessage());
    }
    return true;
}

void MainFrame::saveGaugeGroups()
{
    if (!m_gaugeGroupManager)
        return;
    // The manager goes only with the window; the layout of groups still on screen is written
    // now, while their windows are there.
    try
    {
        m_gaugeGroupManager->hideAllGroups();
    }
    catch (const GroupManagerException& e)
    {
        Logger::logMessage(0, "%s in line:%d the gauge groups were not saved: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.getMessage());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d the gauge groups were not saved: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
    }
}

// ---- Rebuilding for a parsed description ----------------------------------------------------

void MainFrame::RebuildGUI()
{
    if (m_rebuildRunning)
    {
        // From a modal loop of the running rebuild: its half-built state must not be rebuilt
        // under it, so this one runs when it has ended.
        m_rebuildPending = true;
        Logger::logMessage(0, "%s in line:%d a rebuild is running, this one follows it", __PRETTY_FUNCTION__,
                           __LINE__);
        return;
    }
    struct Running
    {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_rebuildRunning);
    do
    {
        m_rebuildPending = false;
        rebuildOnce();
    } while (m_rebuildPending);
}

void MainFrame::rebuildOnce()
{
    if (!m_quorTuneController)
        return;
    clearForRebuild();

    const int device = m_quorTuneController->getDeviceType();
    // A window taken down ahead is built again, even for the device it had.
    const bool isDeviceChanged = device != m_prevDevice || m_devicePrepared;
    Logger::logMessage(0, "%s in line:%d isDeviceChanged: %d, m_prevDevice: %d, device: %d", __PRETTY_FUNCTION__,
                       __LINE__, isDeviceChanged ? 1 : 0, m_prevDevice, device);

    if (isDeviceChanged && !(m_devicePrepared && m_preparedDevice == device))
        prepareForDevice(device);
    else if (!isDeviceChanged && m_gaugeGroupManager)
        m_gaugeGroupManager->hideAllGroups();

    LogHistoryMgr* history = m_quorTuneController->getLogHistory();
    if (isDeviceChanged)
    {
        initFrameLayout();
        if (m_frozenForDevice)
        {
            m_frozenForDevice = false;
            Thaw();
        }
        if (history)
            history->notifyLoaded(true);
    }

    wxMenuBar* bar = GetMenuBar();
    FirmwareInfo& firmware = m_quorTuneController->getFirmwareInfo();
    rebuildUserMenus(bar, firmware);
    setStatusField(kStatusConfig, wxString());
    m_quorTuneController->registerSymbolViewers();

    if (m_gaugeGroupManager)
    {
        ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
        // No name, no file: the manager takes that as a device without gauge groups.
        m_gaugeGroupManager->openDatabase(gaugeLayoutStore(settings, device, true),
                                           gaugeLayoutStore(settings, device, false));
    }
    Logger::logMessage(0, "MainFrame::OnFileParsed() - m_bGaugesStartup: %d", m_bGaugesStartup ? 1 : 0);

    if (m_frameLayoutHandler)
    {
        m_frameLayoutHandler->SendValue(kGpsStateCode, m_quorTuneController->getGpsState());
        m_frameLayoutHandler->SendValue(kGpsRunningCode, m_quorTuneController->isGPSRunning() ? 1 : 0);
    }

    if (isDeviceChanged)
    {
        m_prevDevice = device;
        m_devicePrepared = false;
        handOverToLayoutAgain(firmware);
    }

    const int offline = m_quorTuneController->getOfflineState();
    Logger::logMessage(0, "m_quorTuneController->getOfflineState(): %d", offline);

    if (m_bGaugesStartup || isDeviceChanged)
        showStartupGaugeGroups(offline);

    loadUserDataToModels();

    // Without a description the groups cannot be shown: they wait, still named, for the next
    // rebuild that has one.
    const MTConfigData* description = MTConfigData::getGlobal();
    const bool described = description && description->isLoaded();
    if (!described)
        tellDescriptionUnread(firmware);
    else
        m_toldUnreadDescription.clear();
    if (described && !m_bGaugesStartup && !isDeviceChanged && m_gaugeGroupManager)
        m_gaugeGroupManager->restoreGroups();
    if (m_userDialogManager)
        m_userDialogManager->restoreDialogs();
    m_bGaugesStartup = false;

    m_rebuiltSinceFirmwareUpload = true;
    if (m_bFirmwareUploaded && !offerConfigUploadAfterFirmware())
        // Skipping the upload still leaves a whole window behind.
        Logger::logMessage(0, "%s in line:%d config upload skipped", __PRETTY_FUNCTION__, __LINE__);

    if (m_configSwitchState)
        m_configSwitchState->configUpdated();
    Logger::logMessage(0, "MainFrame::OnFileParsed() - END");

    enableReplayTools(history);
    GenerateMenu(0);
    updateToolMenus();
}

void MainFrame::tellDescriptionUnread(const FirmwareInfo& firmware)
{
    const wxString version = firmware.getVersionString();
    // No firmware named yet (the first start, offline): there is no description to miss.
    if (version.empty())
        return;
    const wxString path = firmware.getIniPath();
    const wxString text = "The description of firmware " + version +
                          (path.empty() ? wxString(" is not installed.") : " could not be read:\n" + path) +
                          "\nIts gauge groups are not shown.";
    // Once for each failure, not at every rebuild that finds it still missing.
    if (text == m_toldUnreadDescription)
        return;
    m_toldUnreadDescription = text;
    Logger::log(Logger::LEVEL_WARNING, "MainFrame: " + text);
    UserLog::log(UserLog::KIND_ERROR, StringHelper::escapeHtml(text));
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE, 20000, 1);
}

void MainFrame::clearForRebuild()
{
    if (wxStatusBar* bar = GetStatusBar())
        for (int field = 0; field < bar->GetFieldsCount(); ++field)
            bar->SetStatusText(wxString(), field);

    if (wxWindow* analyzer = wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
        analyzer->Destroy();
}

void MainFrame::prepareForDevice(int device)
{
    if (!m_frozenForDevice)
    {
        m_frozenForDevice = true;
        Freeze();
    }
    if (m_gaugeGroupManager)
        m_gaugeGroupManager->closeAllGroups();
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->Clear();
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        descriptors->LoadDescriptors(device);
    m_devicePrepared = true;
    m_preparedDevice = device;
}

void MainFrame::rebuildUserMenus(wxMenuBar* bar, const FirmwareInfo& firmware)
{
    if (!m_userDialogManager || !bar)
        return;
    m_userDialogManager->closeAllDialog();
    m_userDialogManager->removeMenus(bar);
    m_userDialogManager->buildMenus(bar, -1);
    m_userDialogManager->updateMenuItems(bar);
    m_userDialogManager->setFirmwareVersion(firmware.getVersionString());
}

void MainFrame::handOverToLayoutAgain(FirmwareInfo& firmware)
{
    if (!m_frameLayoutHandler)
        return;
    m_frameLayoutHandler->SendObject(kInputMenuCode, m_inputSourceMenu, wxEmptyString);
    m_frameLayoutHandler->SendObject(kControllerCode, m_quorTuneController, wxEmptyString);
    m_frameLayoutHandler->SendObject(kFilePlayCommanderCode, m_quorTuneController->getFilePlayCommander(), wxEmptyString);
    m_frameLayoutHandler->SendObject(kEventSourceCode, m_quorTuneController, wxEmptyString);
    handOverLinkTools();
    m_frameLayoutHandler->SendObject(kWorkingModelCode, m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, wxEmptyString);
    m_frameLayoutHandler->SendObject(kFirmwareIdentityCode, &firmware, wxEmptyString);
    m_frameLayoutHandler->SendObject(kStaticControlManagerCode, m_stDataMgr, wxEmptyString);
    m_frameLayoutHandler->SendObject(kUserDialogsCode, m_userDialogManager, wxEmptyString);
    m_frameLayoutHandler->SendObject(kGroupManagerCode, m_gaugeGroupManager, wxEmptyString);
}

void MainFrame::showStartupGaugeGroups(int offline)
{
    int flag = GaugeGroupManagerSQL::STARTUP_NONE;
    if (m_quorTuneController->isConnected())
        flag = GaugeGroupManagerSQL::STARTUP_ONLINE;
    else if (offline == 1)
        flag = GaugeGroupManagerSQL::STARTUP_LOG_FILE;
    else if (offline == 2)
        flag = GaugeGroupManagerSQL::STARTUP_CONFIG_FILE;
    Logger::logMessage(0, "flag=%i", flag);
    if (!m_gaugeGroupManager)
        return;
    try
    {
        m_gaugeGroupManager->showStartupGroups(flag);
    }
    catch (const GroupManagerException& e)
    {
        // A device without gauge databases shows no group.
        Logger::logMessage(0, "%s in line:%d no start-up group: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.getErrorName());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d the groups database cannot be read: %s", __PRETTY_FUNCTION__,
                           __LINE__, e.GetMessage());
    }
}

void MainFrame::loadUserDataToModels()
{
    if (m_stDataMgr)
        if (MTConfigData* description = MTConfigData::getGlobal())
            for (STDataModelBase* model : {m_stDataMgr->getWorkingModel(), m_stDataMgr->getEcuModel()})
                if (model)
                    UserDataLoader::loadToModel(description->m_userData, description->getSymbolMgr(), *model);
}

void MainFrame::enableReplayTools(LogHistoryMgr* history)
{
    if (!m_quorTuneController->isConnected() && history && history->getRecordCount(LogHistoryMgr::LHK_REALTIME) != 0)
        if (FilePlayCommander* player = m_quorTuneController->getFilePlayCommander())
        {
            player->enablePlayTool(true);
            player->enableSpeedTool(true);
            player->enableRepeatTool(true);
            player->resetPlayer();
        }
}

wxString MainFrame::newestConfigFor(const wxString& folder, const wxString& serialNumber)
{
    wxArrayString files;
    if (!folder.empty() && wxDir::Exists(folder))
        // Without wxDIR_HIDDEN: hidden files and folders are left out.
        wxDir::GetAllFiles(folder, &files, "*.quorcfg", wxDIR_FILES | wxDIR_DIRS);
    // The directory's own order differs between file systems.
    files.Sort();
    const wxString wanted = wxString(serialNumber).Trim(true).Trim(false);
    wxString chosen;
    wxDateTime newest;
    for (const wxString& path : files)
    {
        const wxDateTime time = wxFileName(path).GetModificationTime();
        if (!time.IsValid() || (newest.IsValid() && !time.IsLaterThan(newest)))
            continue;
        FirmwareConfigData header;
        FirmwareConfigParser parser(header);
        if (parser.parseHeaderOnly(path) != 0)
            continue;
        const wxStringToStringHashMap values = header.getTrimmedHeader();
        const auto serial = values.find("SerialNumber");
        // Another ECU's configuration, or one that does not say whose it is, is not proposed.
        if (wanted.empty() || serial == values.end() || serial->second != wanted)
            continue;
        chosen = path;
        newest = time;
    }
    return chosen;
}

bool MainFrame::offerConfigUploadAfterFirmware()
{
    // The firmware upload is over and the ECU is back: its live data flow while the questions
    // below wait for the user, instead of once the connection's handling, held by them, ends.
    if (m_quorTuneController && m_quorTuneController->isConnected() && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->refreshMegatuneClient();
    const int device = m_quorTuneController ? m_quorTuneController->getDeviceType() : -1;
    int choice = 1;
    if (device == 2 && !m_bSkipUploadHelper)
    {
        OrbelCfgUploadHelperDlg dialog(this);
        choice = dialog.ShowModal();
    }
    if (choice == OrbelCfgUploadHelperDlg::ANSWER_SKIP)
    {
        // Asked once: the next rebuild does not ask again.
        m_bFirmwareUploaded = false;
        return false;
    }
    wxString path;
    if (choice == 1)
    {
        const wxString serial = m_quorTuneController ? m_quorTuneController->getFirmwareInfo().getSerialNumber() : wxString();
        CfgUploadDlg dialog(this, newestConfigFor(DirHelper::getDir(DirHelper::DIR_ECU, true), serial));
        if (dialog.ShowModal() == wxID_OK)
            path = dialog.getPath();
    }
    else if (choice == 2)
    {
        wxFileDialog dialog(this, "Select config file to upload", DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS),
                            wxEmptyString, "QUORCFG files (*.quorcfg)|orbel*.quorcfg|All files (*.*)|*.*",
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        path = FileDialogPath::ask(dialog);
    }
    m_bFirmwareUploaded = false;
    if (!path.empty())
    {
        Logger::logMessage(0, "%s in line:%d uploading %s", __PRETTY_FUNCTION__, __LINE__, path);
        uploadConfigAfterFirmware(path);
    }
    else if (device == 1)
    {
        Logger::logMessage(0, "%s in line:%d no config uploaded, validating", __PRETTY_FUNCTION__, __LINE__);
        showValidationSummary();
    }
    m_bValidateOnConnect = false;
    return true;
}

void MainFrame::OnGaugeGroupsEditor(wxCommandEvent&)
{
    // The window lives until it is closed.
    auto* editor = new GaugeGroupEditor(this, m_gaugeGroupManager);
    editor->createControls();
    editor->Show();
}

void MainFrame::OnToolbarLayout(wxCommandEvent& event)
{
    wxAuiManager* manager = m_frameLayoutHandler ? m_frameLayoutHandler->getManager() : nullptr;
    if (!manager)
        return;
    if (event.GetId() == MF_PRINT_TOOLBAR_LAYOUT)
    {
        const wxAuiPaneInfoArray& panes = manager->GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i)
        {
            const wxAuiPaneInfo& pane = panes[i];
            Logger::logMessage(0, "%s", "auipane(" + pane.name + "):" +
                                            wxString::Format("x=%i,y=%i,w=%i,h=%i\n", pane.rect.x, pane.rect.y,
                                                             pane.rect.width, pane.rect.height));
        }
        // The lines go to the program log, which a tester does not see: say where they went.
        InfoWindow::showInfo(nullptr, "Print Toolbar Layout",
                             wxString::Format("The place and size of each of the window's %u panes and tool bars "
                                              "were written to the program log.",
                                              static_cast<unsigned>(panes.GetCount())),
                             INFO_WINDOW_INFORMATION_NOTICE, 5000, 1);
        return;
    }
    // Every tool bar docked and shown at the top again, one row each as the layout made them.
    int row = 0;
    for (wxToolBar* toolBar : m_frameLayoutHandler->getToolBars())
    {
        wxAuiPaneInfo& pane = manager->GetPane(toolBar);
        if (pane.IsOk())
            pane.ToolbarPane().Top().Dock().Row(row).Position(0).Show();
        ++row;
    }
    manager->Update();
    m_frameLayoutHandler->updateToolBarMenu();
}
