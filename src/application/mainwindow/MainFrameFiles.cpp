// The input: logs and configuration files opened, recent lists and drops; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "application/app/QuorTuneCore.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DeviceKind.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/FileDropRegistrator.h"
#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/events/SelectInputEvent.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/checkFirmwareHeader.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <map>
#include <vector>

namespace
{
// A stopped device with default contents, for the device tools once a file is the input.
QuorDeviceControllerEvent stoppedDeviceEvent()
{
    QuorDeviceControllerEvent stopped(QuorDeviceControllerEvent::QDC_EVENT_STOPPED);
    stopped.setPageCount(-1);
    stopped.setPageIndex(-1);
    return stopped;
}
}

void MainFrame::OnSelectInput(SelectInputEvent& event)
{
    event.Skip();
    const int code = event.getInputCode();
    // A log, read or not, was read with the link stopped quietly: the tools must not go on
    // showing it up. A log read in full tells them itself once its window is built.
    if (code != QuorTuneController::kInputEcu && m_ecuLinked && m_quorTuneController &&
        !m_quorTuneController->isDeviceRunning() && !m_logSteps.isPending())
        postToToolBars(stoppedDeviceEvent());
    int tool = -1;
    int item = wxID_NONE;
    switch (code)
    {
    case QuorTuneController::kInputEcu:
        tool = kInputEcuCode;
        item = MF_INPUT_ECU;
        break;
    case QuorTuneController::kInputLogFile:
        tool = kInputRawFileCode;
        item = MF_OPEN_LOG;
        break;
    default:
        // A log that could not be read leaves the input as it was.
        Logger::logMessage(0, "%s in line:%d input code %d", __PRETTY_FUNCTION__, __LINE__, code);
        return;
    }
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->SendObject(tool, nullptr, wxEmptyString);
    if (m_inputSourceMenu && m_inputSourceMenu->FindItem(item))
        m_inputSourceMenu->Check(item, true);
}

void MainFrame::OnGUICommand(QuorGUICommandEvent& event)
{
    const int command = event.getCommand();
    // The payload is data: it never becomes a format.
    Logger::logMessage(0, "%s", wxString("void MainFrame::OnGUICommand() command=") +
                                    wxString::Format("%d", command) + ", msg=" + event.getVariant().MakeString());
    const int posted[] = {MF_OPEN_LOG, MF_OPEN_CONFIG, MF_OPEN_FILES_ADVANCED, MF_OPEN_LOG_FRAME};
    switch (command)
    {
    case kGuiCommandOpenLogMenu:
    case kGuiCommandOpenConfigMenu:
    case kGuiCommandOpenFilesMenu:
    case kGuiCommandOpenLogFrameMenu:
    {
        wxCommandEvent menu(wxEVT_COMMAND_MENU_SELECTED, posted[command - kGuiCommandOpenLogMenu]);
        AddPendingEvent(menu);
        break;
    }
    case kGuiCommandEcuConfigDialog:
    {
        ECUConfigPanel dialog(this, m_quorTuneController);
        dialog.ShowModal();
        break;
    }
    case kGuiCommandGpsConfigDialog:
    {
        GPSConfigDialog2 dialog(this, m_quorTuneController);
        dialog.ShowModal();
        break;
    }
    case kGuiCommandOpenConfigFile: OnOpenQuorCfg(event.getVariant().MakeString()); break;
    case kGuiCommandOpenLogFile: openLog(event.getVariant().MakeString()); break;
    case kGuiCommandCloseStartTab:
        if (m_frameLayoutHandler)
            m_frameLayoutHandler->closeStartTab();
        break;
    default: break;
    }
}

void MainFrame::openLog(const wxString& pathArg)
{
    if (!m_quorTuneController)
        return;
    wxString path = pathArg;
    if (path == "showdialog")
    {
        const wxArrayString logs = RecentQuorFiles::getList(true, 10);
        const wxString start = logs.empty() ? DirHelper::getDir(DirHelper::DIR_ECU) : wxFileName(logs[0]).GetPath();
        wxFileDialog dialog(this, wxFileSelectorPromptStr, start, wxEmptyString,
                            "Log files (*.quorlog)|*.quorlog;|Any files (*.*)|*.*", wxFD_OPEN);
        path = FileDialogPath::ask(dialog);
        if (path.empty())
            return;
    }
    if (m_quorTuneController->isConnected())
    {
        Int2wxVariantHashArray buttons;
        Int2wxVariantHash separate;
        separate[0] = wxVariant(16L);
        separate[1] = wxVariant(wxString("Open log to separated frame"));
        buttons.Add(separate);
        const int answer = bcMessageDialog::ShowMessage("ECU is online!\n\nDo you really want to open the log file?",
                                                        "Confirm", wxYES_NO | wxICON_QUESTION, buttons);
        if (answer == 16)
        {
            openLogInSeparateFrame(path);
            return;
        }
        if (answer != wxYES)
            return;
    }
    // The log's pages take the place of the working values; values sent are let go first.
    if (unsentEditsSettled([this, path] { openLogNow(path); }))
        openLogNow(path);
}

void MainFrame::openLogNow(const wxString& path)
{
    if (!m_quorTuneController)
        return;
    if (m_rtDataStatId != 0)
    {
        if (auto* statistics = dynamic_cast<RTDataStat*>(wxWindow::FindWindowById(m_rtDataStatId)))
            delete statistics;
        m_rtDataStatId = 0;
    }
    // The rest waits for the log to be read; the window may be gone by then.
    wxWeakRef<MainFrame> self(this);
    m_quorTuneController->selectInputFile(path, [self, path](bool loaded) {
        if (!self || self->IsBeingDeleted())
            return;
        self->logOpened(path, loaded);
    });
}

void MainFrame::logOpened(const wxString& path, bool loaded)
{
    if (!loaded)
    {
        wxString text = "Cannot open log file: " + path;
        if (m_quorTuneController && !m_quorTuneController->getLoadRefusal().empty())
            text += "\n" + m_quorTuneController->getLoadRefusal();
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
        UserLog::log(UserLog::KIND_ERROR, text);
        // On this window: a log of the command line is refused while the splash may still be
        // the first window, and a notice of the splash goes with it.
        InfoWindow::showInfo(this, "Error", text, INFO_WINDOW_ERROR_NOTICE, 5000, 1);
        return;
    }
    if (m_quorTuneController && !m_quorTuneController->getLoadNotice().empty())
    {
        const wxString text = "The log file " + path + " was opened without its end.\n" +
                              m_quorTuneController->getLoadNotice();
        Logger::logMessage(0, "%s", text);
        UserLog::log(UserLog::KIND_WARNING, text);
        InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING_NOTICE, 5000, 1);
    }
    // Hidden only once the log is there: a log that cannot be read leaves the groups shown.
    if (m_gaugeGroupManager)
        m_gaugeGroupManager->hideAllGroups();
    if (m_frameLayoutHandler)
    {
        m_frameLayoutHandler->SendObject(kLogFileInputCode, nullptr, wxEmptyString);
        m_frameLayoutHandler->SendObject(kFilePlayCommanderCode, m_quorTuneController->getFilePlayCommander(), wxEmptyString);
    }
    if (m_userDialogManager)
        m_userDialogManager->updateMenuItems(GetMenuBar());
    DirHelper::ensureDir(DirHelper::DIR_ECU, wxFileName(path).GetPath());
    // The rest at turns of its own: the recent-file record waits for the disk, and the first
    // log of a device takes down the old window and builds the new one, each a long stop.
    const auto step = [this](std::function<void()> body) {
        m_logSteps.add([this, body] {
            if (!IsBeingDeleted() && m_quorTuneController)
                body();
        });
    };
    step([this, path] {
        RecentQuorFiles::updateFile(path, true);
        updateRecentMenus(1);
    });
    step([this] {
        const int device = m_quorTuneController->getDeviceType();
        if (!m_rebuildRunning && device != m_prevDevice && !(m_devicePrepared && m_preparedDevice == device))
            prepareForDevice(device);
    });
    step([this, path] {
        RebuildGUI();
        setStatusField(kStatusText, " Log: " + wxFileName(path).GetName());
        setStatusField(kStatusFirmware, wxString());
        setStatusField(kStatusRate, "N/A");
        // The input tool and the input menu follow the controller's notice of the new input.
        postToToolBars(stoppedDeviceEvent());
    });
    step([this] {
        if (m_quorTuneController->getDeviceType() == kDeviceK5)
            showValidationSummary();
    });
}

int MainFrame::fileKindOf(const wxString& path)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "quorcfg")
        return kFileConfig;
    if (extension == "quorlog")
        return kFileLog;
    if (extension == "triggerlog")
        return kFileTriggerLog;
    return kFileOther;
}

bool MainFrame::DropFiles(const wxArrayString& files)
{
    Logger::logMessage(0, "MainFrame::DropFiles() %d file(s)", static_cast<int>(files.size()));
    // One existing file of a kind we open; anything else goes to the next target.
    if (files.size() != 1 || !wxFileExists(files[0]))
        return false;
    switch (fileKindOf(files[0]))
    {
    case kFileConfig: OnOpenQuorCfg(files[0]); return true;
    case kFileLog: openLog(files[0]); return true;
    case kFileTriggerLog:
        Logger::logMessage(0, "MainFrame::DropFiles() trigger log %s", files[0]);
        openTriggerLog(files[0]);
        return true;
    default: return false;
    }
}

bool MainFrame::onDropFiles(const wxArrayString& filenames)
{
    if (m_dropRegistrator && m_dropRegistrator->offer(filenames))
        return true;
    return FileDropManagerBase::onDropFiles(filenames);
}

void MainFrame::openLastLogFile()
{
    const wxArrayString& logs = RecentQuorFiles::getList(true, 10);
    if (logs.empty())
        return;
    QuorGUICommandEvent event(kCommandOpenLogFile);
    event.setVariant(wxVariant(logs[0]));
    AddPendingEvent(event);
}

// ---- Opening files ----------------------------------------------------------------------------

namespace
{
const char* const kLogFilter = "Log files (*.quorlog)|*.quorlog;|Any files (*.*)|*.*";
const char* const kConfigFilter = "QuorCfg files (*.quorcfg)|*.quorcfg;|Any files (*.*)|*.*";
// The extra button of the online question.
const int kSeparateFrameAnswer = 16;
const int kRecentCount = 10;

wxString folderOf(const wxString& path)
{
    return wxFileName(path).GetPath();
}

// The path of a recent-file item "&N  path": the text after the first blank, leading blanks
// dropped. The label is read without its mnemonics, so a path with "&" comes back whole.
wxString recentItemPath(wxMenu* menu, int id)
{
    wxMenuItem* item = menu ? menu->FindItem(id) : nullptr;
    if (!item)
        return wxString();
    const wxString label = wxMenuItem::GetLabelText(item->GetItemLabel());
    const int blank = label.Find(' ');
    if (blank == wxNOT_FOUND)
        return wxString();
    wxString path = label.Mid(static_cast<size_t>(blank) + 1);
    path.Trim(false);
    return path;
}
}

void MainFrame::openQuorCfg(const wxString& pathArg)
{
    if (!m_quorTuneController)
        return;
    wxString path = pathArg;
    if (path == "showdialog")
    {
        path = askConfigPath();
        if (path.empty())
            return;
    }
    if (!configFileAccepted(path))
        return;
    DirHelper::ensureDir(DirHelper::DIR_ECU, folderOf(path));

    FirmwareConfigData config;
    FirmwareConfigParser parser(config);
    parser.parseHeaderOnly(path);
    if (config.getHeader().empty())
        bcMessageDialog::ShowMessage("Header not found in the config file.\nAltough you can upload this config to "
                                     "the ECU, you can not open it in QuorTune",
                                     "Warning", wxOK | wxICON_WARNING);
    FirmwareInfo identity;
    RawLogHelper::setFirmwareInfo(identity, config.getTrimmedHeader());
    const wxString version = identity.getVersionString();
    Logger::logMessage(0, "%s", "MainFrame::openQuorCfg() - ver: " + version);

    if (identity.getHeaderFile().empty())
    {
        UserLog::log(UserLog::KIND_ERROR, "Can't open config!");
        wxStringToStringHashMap variables;
        variables["firmware_version"] = version;
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("header_not_found", &variables));
        checkFirmwareHeader(version);
        return;
    }

    if (!m_quorTuneController->selectInputQuorCfg(path))
    {
        bcMessageDialog::ShowMessage("The configuration file\n" + path + "\ncannot be read.", "Error",
                                     wxOK | wxICON_ERROR);
        return;
    }
    showOpenedConfig(path);
}

// The configuration file the user picks, starting in the folder of the newest one; empty
// when the dialog was left.
wxString MainFrame::askConfigPath()
{
    const wxArrayString configs = RecentQuorFiles::getList(false, kRecentCount);
    wxString start;
    if (!configs.empty())
    {
        start = folderOf(configs[0]);
        Logger::logMessage(0, "%s", "MainFrame::openQuorCfg() - folder: " + start);
    }
    else
        start = DirHelper::getDir(usedEcuBefore() ? DirHelper::DIR_ECU : DirHelper::DIR_DEFAULT_FW_CONFIGS);
    wxFileDialog dialog(this, wxFileSelectorPromptStr, start, wxEmptyString, kConfigFilter, wxFD_OPEN);
    return FileDialogPath::ask(dialog);
}

// False, with the reason shown, for a file that cannot be opened offline.
bool MainFrame::configFileAccepted(const wxString& path)
{
    // An MSQ file names no firmware, so there is no description to open it with.
    if (wxFileName(path).GetExt().Lower() == "msq")
    {
        Logger::logMessage(0, "%s", "MainFrame::openQuorCfg() - an MSQ file is not opened offline: " + path);
        bcMessageDialog::ShowMessage("The MSQ file\n" + path +
                                         "\nwas not opened: it holds the fuel table and its axes but names no "
                                         "firmware. Import it with the fuel table's Import, or upload it with Open "
                                         "Config file while the ECU is connected.\nNothing of it was loaded.",
                                     "Error", wxOK | wxICON_ERROR);
        return false;
    }
    // Read whole or not at all: a damaged file must not half replace the configuration.
    // A file cut at a line end reads cleanly line by line: only its firmware's own tables and
    // settings tell that the rest of it is missing.
    wxString problem;
    if (!FirmwareConfigParser::checkFile(path, problem) ||
        !(problem = FirmwareConfigLoader::checkWholeConfig(path)).empty())
    {
        const bool readable = wxFileName::FileExists(path) && wxFileName::IsFileReadable(path);
        Logger::logMessage(0, "%s", wxString(readable ? "MainFrame::openQuorCfg() - refused " :
                                                        "MainFrame::openQuorCfg() - cannot read ") +
                                        path + ": " + problem);
        bcMessageDialog::ShowMessage("The configuration file\n" + path + "\nwas not opened. " + problem +
                                         "\nNothing of it was loaded.",
                                     "Error", wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

// The window after the configuration was opened: menus, recent files, layout, status.
void MainFrame::showOpenedConfig(const wxString& path)
{
    if (m_userDialogManager)
        m_userDialogManager->updateMenuItems(GetMenuBar());
    RecentQuorFiles::updateFile(path, false);
    updateRecentMenus(2);
    RebuildGUI();
    setStatusField(kStatusText, " Config: " + wxFileName(path).GetName());
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusRate, "N/A");
    postToToolBars(stoppedDeviceEvent());
    if (m_inputSourceMenu && m_inputSourceMenu->FindItem(MF_OPEN_CONFIG))
        m_inputSourceMenu->Check(MF_OPEN_CONFIG, true);
    if (m_quorTuneController->getDeviceType() == kDeviceK5)
        showValidationSummary();
}

void MainFrame::OnOpenQuorCfg(const wxString& path)
{
    // Opened, uploaded or verified, the file or the ECU's pages read back replace the working
    // values.
    if (!unsentEditsSettled([this, path] { OnOpenQuorCfg(path); }))
        return;
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    if (!device || !m_quorTuneController->isConnected())
    {
        openQuorCfg(path);
        return;
    }
    if (!device->isK5Device() && !device->isOrbelDevice())
    {
        m_quorTuneController->startDevice(false);
        openQuorCfg(path);
        return;
    }
    const int mask = device->isOrbelDevice() ? 13 : 15;
    OpenQuorCfgDialog dialog(this, wxID_ANY, wxEmptyString, mask, wxDefaultPosition, wxDefaultSize,
                             wxDEFAULT_DIALOG_STYLE, "dialogBox");
    const int answer = dialog.ShowModal();
    // The managers ask for the file themselves when they get no path.
    const wxString given = path == "showdialog" ? wxString() : path;
    const auto record = [this](const wxString& used) {
        if (used.empty())
            return;
        RecentQuorFiles::updateFile(used, false);
        updateRecentMenus(2);
    };
    switch (answer)
    {
    case OpenQuorCfgDialog::ANSWER_UPLOAD: record(openConfigFile(given, OPEN_CONFIG_UPLOAD)); break;
    case OpenQuorCfgDialog::ANSWER_UPLOAD_ADVANCED:
    {
        const int state = m_configSwitchState ? m_configSwitchState->getTableIndex() : -1;
        ConfigSwitchAdvancedUploadDialog advanced(this, state, wxID_ANY, "Upload Advanced");
        if (advanced.ShowModal() != wxID_OK)
            break;
        const int type = advanced.getUploadConfigType();
        Logger::logMessage(0, "uploadConfigType: %d", type);
        record(openConfigFile(given, OPEN_CONFIG_ADVANCED_UPLOAD, state, type));
        break;
    }
    case OpenQuorCfgDialog::ANSWER_VERIFY: record(openConfigFile(given, OPEN_CONFIG_VERIFY)); break;
    case OpenQuorCfgDialog::ANSWER_GO_OFFLINE: openQuorCfg(path); break;
    default: break;
    }
}

void MainFrame::disposeLater(wxMenuItem* item)
{
    // The item chosen may be among them: its menu is still sending the command when a recent
    // file opened from it rebuilds the menus.
    if (!item)
        return;
    m_itemsToDispose.push_back(item);
    // A call still waiting when the window goes is dropped with it: the destructor frees them.
    if (m_itemsToDispose.size() == 1)
        CallAfter([this] { disposeItems(); });
}

void MainFrame::disposeItems()
{
    std::vector<wxMenuItem*> items;
    items.swap(m_itemsToDispose);
    for (wxMenuItem* item : items)
        delete item;
}

void MainFrame::GenerateMenu(int which)
{
    if (which != 0 || !m_fileMenu)
        return;
    for (wxMenu* menu : {m_recentLogMenu, m_recentConfigMenu})
        if (menu)
            for (wxMenuItem* item : menu->GetMenuItems())
            {
                Unbind(wxEVT_MENU, &MainFrame::OnSelectRecentLog, this, item->GetId());
                Unbind(wxEVT_MENU, &MainFrame::OnSelectRecentConfig, this, item->GetId());
            }
    // Items that others put into the File menu stay; only ours are built again.
    const auto ours = [this](wxMenuItem* item) {
        if (item->IsSeparator())
            return true;
        if (wxMenu* submenu = item->GetSubMenu())
        {
            if (submenu == m_recentLogMenu || submenu == m_recentConfigMenu)
                return true;
            // Our submenus hold our rows only.
            for (wxMenuItem* inner : submenu->GetMenuItems())
                if (inner->IsSeparator() || MainFrameCommands::find(inner->GetId()) || inner->GetId() == MF_CURRENT_WORKING_DIR)
                    return true;
            return false;
        }
        return MainFrameCommands::find(item->GetId()) != nullptr || item->GetId() == MF_CURRENT_ECU ||
               item->GetId() == MF_CURRENT_WORKING_DIR;
    };
    std::vector<wxMenuItem*> foreign;
    // A command disabled for the device (password protection) stays so in the new menu.
    std::map<int, bool> enabled;
    while (m_fileMenu->GetMenuItemCount() > 0)
    {
        wxMenuItem* item = m_fileMenu->FindItemByPosition(0);
        if (ours(item))
        {
            if (!item->IsSeparator() && !item->GetSubMenu())
                enabled[item->GetId()] = item->IsEnabled();
            disposeLater(m_fileMenu->Remove(item));
        }
        else
            foreign.push_back(m_fileMenu->Remove(item));
    }
    m_recentLogMenu = new wxMenu;
    m_recentConfigMenu = new wxMenu;
    appendMenuRows(m_fileMenu, "File", [&](wxMenu* menu, const MainFrameCommand& row) {
        const wxString name = row.label;
        if (name == "Recent log files")
            menu->AppendSubMenu(m_recentLogMenu, wxGetTranslation(name));
        else if (name == "Recent config files")
            menu->AppendSubMenu(m_recentConfigMenu, wxGetTranslation(name));
    });
    // Foreign items go before the closing Exit.
    const size_t exitAt = m_fileMenu->GetMenuItemCount() >= 2 ? m_fileMenu->GetMenuItemCount() - 2 : 0;
    for (size_t i = 0; i < foreign.size(); ++i)
        m_fileMenu->Insert(exitAt + i, foreign[i]);
    for (const auto& state : enabled)
        if (wxMenuItem* item = m_fileMenu->FindItem(state.first); item && state.first != MF_CURRENT_ECU)
            item->Enable(state.second);
    updateRecentMenus(3);
}

void MainFrame::updateRecentMenus(int flags)
{
    // The submenus come with the File menu's first rebuild, which fills both.
    if (!m_recentLogMenu || !m_recentConfigMenu)
    {
        GenerateMenu(0);
        return;
    }
    struct Recent
    {
        int flag;
        bool isLog;
        wxMenu* menu;
        void (MainFrame::*handler)(wxCommandEvent&);
    };
    const Recent kinds[] = {{1, true, m_recentLogMenu, &MainFrame::OnSelectRecentLog},
                            {2, false, m_recentConfigMenu, &MainFrame::OnSelectRecentConfig}};
    for (const Recent& kind : kinds)
    {
        if (!(flags & kind.flag))
            continue;
        while (kind.menu->GetMenuItemCount() > 0)
        {
            wxMenuItem* item = kind.menu->FindItemByPosition(0);
            Unbind(wxEVT_MENU, kind.handler, this, item->GetId());
            disposeLater(kind.menu->Remove(item));
        }
        // A copy: the store's list changes under a later call. Another list length asked
        // for meanwhile (the start page's) reads the store again, which may not open.
        wxArrayString files;
        try
        {
            files = RecentQuorFiles::getList(kind.isLog, kRecentCount);
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::log(Logger::LEVEL_ERROR, "MainFrame::updateRecentMenus() " + e.GetMessage());
        }
        for (size_t i = 0; i < files.size() && i < static_cast<size_t>(kRecentCount); ++i)
        {
            const int id = wxNewId();
            wxString shown = files[i];
            shown.Replace("&", "&&");
            kind.menu->Append(id, wxString::Format("&%d  ", static_cast<int>(i + 1)) + shown);
            Bind(wxEVT_MENU, kind.handler, this, id);
        }
        // An empty list still opens to a line that says so.
        if (kind.menu->GetMenuItemCount() == 0)
            kind.menu->Append(wxNewId(), wxGetTranslation(FrameLayoutHandler::kNoneItemLabel))->Enable(false);
    }
}

void MainFrame::OnSelectRecentLog(wxCommandEvent& event)
{
    const wxString path = recentItemPath(m_recentLogMenu, event.GetId());
    if (path.empty())
        return;
    if (wxFileExists(path))
    {
        Logger::logMessage(0, "%s", "MainFrame::OnSelectRecentLog() - load:" + path);
        openLog(path);
        return;
    }
    wxMessageBox("The selected log file does not exist any more", "Error", wxOK | wxICON_ERROR, this);
    RecentQuorFiles::deleteFile(path, true);
    updateRecentMenus(1);
}

void MainFrame::OnSelectRecentConfig(wxCommandEvent& event)
{
    const wxString path = recentItemPath(m_recentConfigMenu, event.GetId());
    if (path.empty())
        return;
    if (wxFileExists(path))
    {
        Logger::logMessage(0, "%s", "MainFrame::OnSelectRecentConfig() - load:" + path);
        OnOpenQuorCfg(path);
        return;
    }
    wxMessageBox("The selected config file does not exist any more", "Error", wxOK | wxICON_ERROR, this);
    RecentQuorFiles::deleteFile(path, false);
    updateRecentMenus(2);
}

void MainFrame::OnOpenQuorFilesAdvanced(wxCommandEvent&)
{
    const wxArrayString logs = RecentQuorFiles::getList(true, kRecentCount);
    const wxString start =
        logs.empty() ? DirHelper::getDir(DirHelper::DIR_ECU, true) : folderOf(logs[0]) + wxFileName::GetPathSeparator();
    FileOpenDlg dialog(this, "Open QUOR related files", start, FileOpenDlg::KIND_ALL);
    const int answer = dialog.ShowModal();
    // A cancel, the close box or a drag out of the list opens nothing.
    if (answer != wxID_OK && answer != wxID_YES)
        return;
    const wxString path = dialog.GetPath(true);
    if (path.empty())
        return;
    const wxString upper = path.Upper();
    if (answer == wxID_OK)
    {
        if (upper.EndsWith(".QUORLOG"))
            openLog(path);
        else if (upper.EndsWith(".QUORCFG"))
            OnOpenQuorCfg(path);
        else if (upper.EndsWith(".TRIGGERLOG"))
            openTriggerLog(path);
    }
    else if (answer == wxID_YES && upper.EndsWith(".QUORLOG"))
        openLogInSeparateFrame(path);
}

void MainFrame::OnFileOpenCommand(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == MF_OPEN_LOG)
        openLog("showdialog");
    else if (id == MF_OPEN_CONFIG)
        OnOpenQuorCfg("showdialog");
    else if (id == MF_INPUT_ECU)
    {
        // The input tool follows the controller's notice of the new input. The ECU's pages
        // replace the values of a file or log.
        if (m_quorTuneController && unsentEditsSettled([this] { m_quorTuneController->selectInputECU(); }))
            m_quorTuneController->selectInputECU();
    }
    else if (id == MF_OPEN_LOG_FRAME)
    {
        wxFileDialog dialog(this, wxFileSelectorPromptStr, DirHelper::getDir(DirHelper::DIR_ECU), wxEmptyString,
                            kLogFilter, wxFD_OPEN);
        const wxString path = FileDialogPath::ask(dialog);
        if (!path.empty())
            openLogInSeparateFrame(path);
    }
}

void MainFrame::openLogInSeparateFrame(const wxString& path)
{
    wxVariantHash params;
    params["parent"] = wxVariant(static_cast<wxObject*>(static_cast<wxWindow*>(this)));
    params["logfile"] = path;
    auto* core = new QuorTuneCore(params);
    // The viewer's log heads the recent logs once it is shown; the window's input stays.
    wxWeakRef<MainFrame> self(this);
    core->setOnShown([self, path] {
        if (!self || self->IsBeingDeleted())
            return;
        RecentQuorFiles::updateFile(path, true);
        self->updateRecentMenus(1);
    });
    // A big log takes seconds to read: the window stays live and the viewer comes once it is in.
    core->InitOnWorker();
    // A core ends itself with its frame, or when it cannot make one after the reading; one
    // that is not even reading would stay for good.
    if (core->getLogLoader() == nullptr)
    {
        Logger::logMessage(0, "%s", "MainFrame::openLogInSeparateFrame() - no viewer for " + path);
        delete core;
    }
}
