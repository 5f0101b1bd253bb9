/*
 * Builds the main window, joins its helpers together and carries out its menu commands. The rows
 * of MainFrameCommands become menu items in appendMenuRows, and OnCommand finds the method for a
 * chosen one in handlerTable. Device events come through the event dispatcher to OnDeviceEvent,
 * whose handlers update the status bar and pass copies to the tool bars. A connection, an opened
 * log and an opened configuration all lead to RebuildGUI. Order matters at both ends: construction
 * steps use what earlier ones made, and the destructor removes viewers before the managers they
 * watch.
 */
#include "mainwindow/MainFrame.h"

#include "app/EcuLinkProcess.h"
#include "app/QuorTuneController.h"
#include "app/QuorTuneCore.h"
#include "bitmapcanvas/InfoWindow.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "bitmapcanvas/StatusTextDesc.h"
#include "bitmapcanvas/bcStatusBar.h"
#include "comm/CommandRequestBase.h"
#include "comm/ECUInfo.h"
#include "comm/InputEvent.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "comm/CommunicationBase.h"
#include "comm/SDImageHandler.h"
#include "comm/SerialConfig.h"
#include "comm/SerialHelper.h"
#include "common/BuildVariant.h"
#include "common/CommunicationEvent.h"
#include "common/DirHelper.h"
#include "common/ECUCommEvent.h"
#include "common/FirmwareUploadEvent.h"
#include "common/FirmwareUploadedEvent.h"
#include "common/FirmwareVerifyEvent.h"
#include "common/Int2wxVariantHash.h"
#include "common/Logger.h"
#include "common/QuorGUICommandEvent.h"
#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashHelper.h"
#include "common/RecentQuorFiles.h"
#include "common/SelectInputEvent.h"
#include "common/StringHelper.h"
#include "common/ToolbarCode.h"
#include "common/UserLog.h"
#include "common/WriteTroubleNotice.h"
#include "common/wxSqliteHelper.h"
#include "config/ConfigFile.h"
#include "config/ConfigMgrMainGui.h"
#include "config/DeviceConfigHelper.h"
#include "config/DeviceFileName.h"
#include "config/FirmwareInfo.h"
#include "config/MainGuiConfig.h"
#include "config/QTPreferencesIni.h"
#include "config/RawLogHelper.h"
#include "config/Symbol.h"
#include "config/SymbolMgr.h"
#include "device/QuorDeviceController.h"
#include "device/QuorTuneEventDispatcher.h"
#include "editors/CalibrationWBO2.h"
#include "editors/DifferentConfigDialog.h"
#include "editors/GaugeCarrierAdvFrame.h"
#include "editors/MVG_EditorLauncher.h"
#include "editors/MVG_ProfilesEditor.h"
#include "editors/NewGaugeDescriptorDialog.h"
#include "editors/OutputChannelsCfg.h"
#include "editors/QuorFlagDescEditor.h"
#include "editors/TPSCalibrationWizard.h"
#include "editors/TriggerSettingsVisualPanel.h"
#include "editors/TriggerTestFrame.h"
#include "editors/WBO2CalibrationDialog.h"
#include "editors/STDataViewerCalibration.h"
#include "gui/AIMTestFrame.h"
#include "races/QUORMixtureViewFrame.h"
#include "races/QUORRacesFrame.h"
#include "gui/AddECUDirDialog.h"
#include "gui/BootLoaderUpgradeWizard.h"
#include "gui/BootModeDialog.h"
#include "gui/CalcModelAnalyzerViewer.h"
#include "gui/ConfigTableChoice.h"
#include "gui/checkFirmwareHeader.h"
#include "gui/createFirmwareWebPanel.h"
#include "gui/ConfigDownloadDirector.h"
#include "gui/ConfigPages.h"
#include "gui/HelpHelper.h"
#include "gui/UserLogWindow.h"
#include "gui/ConfigValidatorBase.h"
#include "gui/DebugPanel.h"
#include "gui/DeviceControllerProgressBarManager.h"
#include "gui/ECUConfigPanel.h"
#include "gui/ErrorReportDialog.h"
#include "gui/ReportDialogDesc.h"
#include "gui/ErrorReportListDialog.h"
#include "gui/ErrorReportManager.h"
#include "gui/ErrorReportServer.h"
#include "common/FileDialogPath.h"
#include "common/FileDropRegistrator.h"
#include "gui/FileOpenDlg.h"
#include "gui/FirmwareConfigManager.h"
#include "gui/FirmwareDirector.h"
#include "gui/FirmwareUpgradeWizard.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/TbTbSerialMode.h"
#include "gui/IconHelper.h"
#include "gui/GPSConfigDialog2.h"
#include "mainwindow/EcuConfigText.h"
#include "mainwindow/MainFrameCommands.h"
#include "gui/OpenQuorCfgDialog.h"
#include "gui/PasswordProtectionDialog.h"
#include "gui/ProgramIcon.h"
#include "gui/ProjectHelper.h"
#include "gui/ProjectManager.h"
#include "gui/QTFilesUpdater.h"
#include "gui/QTFilesUpdaterSettings.h"
#include "gui/QTPreferencesDialog.h"
#include "gui/wxHotKeyProfileManager.h"
#include "gui/QuorAboutDialog.h"
#include "gui/QuorTaskBarIcon.h"
#include "gui/Raw2HighConverterDialog.h"
#include "gui/SDCardDialog.h"
#include "gui/SerialConfigDialog.h"
#include "gui/SDCardDirector.h"
#include "gui/SDCardSaveDialog.h"
#include "gui/SFloodDialog.h"
#include "gui/SelectECUFromDbDialog.h"
#include "gui/TriggerFrameCreator.h"
#include "gui/UserDialogManager.h"
#include "gui/UserMenuRefresher.h"
#include "gui/WindowReg.h"
#include "gui/WorkingDirDb.h"
#include "bitmapcanvas/QuorCommandEventTypes.h"
#include "parsers/MTConfigData.h"
#include "parsers/MTConfigHelper.h"
#include "realtime/SFloodProcess.h"
#include "realtime/ConfigSwitchState.h"
#include "realtime/RTDataMgrFacade.h"
#include "locks/IgnitionLockFrame.h"
#include "rtdatastat/RTLiveAnalyzer.h"
#include "setupwizard/ECUSetupWizard.h"
#include "staticdata/STDataIOQuorCfg.h"
#include "staticdata/STDataMgrFacade.h"
#include "staticdata/STDataModelBase.h"
#include "triggerlog/TriggerLogManager.h"
#include "triggerlog/TriggerLogGraph.h"
#include "rtdatastat/RTDataAquisition.h"
#include "triggerlog/TriggerLogSelector.h"
#include "rtdatastat/RTDataStat.h"
#include "editors/TableEditorFactory.h"
#include "editors/ConfigSwitchAdvancedUploadDialog.h"
#include "editors/TableEditorGL_Factory.h"
#include "editors/UserConfigGaugeFactory.h"
#include "widgets/GaugeCarrierFrame.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/showHelpFrame.h"
#include "widgets/GaugeGroupEditor.h"
#include "widgets/GaugeGroupManagerSQL.h"
#include "widgets/GaugeSetIO.h"
#include "widgets/MVG_ToolbarPanel.h"
#include "widgets/QuorWidgetBaseFactory.h"
#include "widgets/WidgetFactoryManager.h"
#include "app/FilePlayCommander.h"
#include "realtime/LogHistoryMgr.h"
#include "common/GroupManagerException.h"
#include "staticdata/UserDataLoader.h"
#include "parsers/FirmwareConfigParser.h"
#include "parsers/FirmwareConfigData.h"
#include "gui/OrbelCfgUploadHelperDlg.h"
#include "gui/CfgUploadDlg.h"
#include "sparktest/SignalGenWx.h"
#include "sparktest/SoundFrame.h"
#include "sparktest/SoundPanel.h"
#include "sparktest/SparkMyFrame.h"

#include <algorithm>
#include <malloc.h>
#include <memory>
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/generic/msgdlgg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/wxsqlite3.h>
#include <wx/filedlg.h>

#include <map>
#include <vector>

namespace
{
// A full disk or a read-only tree: the notice names the folder and says what is not kept.
void tellWriteTrouble(const wxString& text)
{
    Logger::log(Logger::LEVEL_WARNING, "MainFrame: the user is told what cannot be written: " + text);
    // The log window takes HTML, so the text is escaped for it alone; the program log and the
    // notice get it unchanged.
    UserLog::log(2, StringHelper::escapeHtml(text));
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 20000, 1);
}

// A notice over the window that goes away by itself.
class TimedNotice : public wxFrame
{
public:
    // The frame shows itself and needs no further care from its creator, who just calls new: the
    // timer destroys it after the given seconds, and a parent that goes earlier takes it along.
    TimedNotice(wxWindow* parent, const wxString& title, const wxString& hint, int seconds)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                  wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
          m_timer(this)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* heading = new wxStaticText(this, wxID_ANY, title);
        heading->SetFont(heading->GetFont().Bold());
        sizer->Add(heading, 0, wxALL, 8);
        sizer->Add(new wxStaticText(this, wxID_ANY, hint), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizerAndFit(sizer);
        CentreOnParent();
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Destroy(); });
        // The timer counts in milliseconds, so a notice of 10 seconds is started with 10000. It
        // fires once, which is enough since the frame destroys itself then.
        m_timer.StartOnce(seconds * 1000);
        Show();
    }

private:
    wxTimer m_timer;
};
}

namespace
{
// A gauge layout store of the device: its path in the writable tree, or empty when the device
// has none. A writable tree of its own starts without the keys and the stores: the shipped
// settings name them and the shipped store is copied in on its first start, never over a
// store the user already has, so the user's groups survive every later start.
wxString gaugeLayoutStore(ConfigFile* settings, int device, bool gaugesFile)
{
    // Reads the store's name from whichever settings are passed in. The same lookup runs first on
    // the user's settings and then, if those have no name, on the shipped ones.
    auto nameIn = [&](ConfigFile* file) {
        return gaugesFile ? getDeviceGaugesFile(file, device) : getDeviceGroupFile(file, device);
    };
    wxString name = nameIn(settings);
    const wxString dir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    const wxString shippedDir = FirmwareInfo::shippedConfigDir();
    // When both folders are the same, or no shipped folder is known, there is nothing to fall back
    // on or to copy, and both steps below are left out.
    const bool separateTree = !shippedDir.empty() && shippedDir != dir;
    if (name.empty() && separateTree && wxFileExists(shippedDir + "k5gui.cfg"))
    {
        ConfigFile shipped(shippedDir + "k5gui.cfg");
        name = nameIn(&shipped);
    }
    // Only a bare file name is accepted. A name such as ../groups.db would lead out of the
    // configuration folder, so it is treated like a device without a store.
    if (name.empty() || name.Contains("/") || name.Contains("\\"))
        return wxString();
    const wxString path = dir + name;
    if (separateTree && !wxFileExists(path) && wxFileExists(shippedDir + name))
    {
        // Through a side file, so that a copy cut short leaves no half store behind.
        const wxString partial = path + ".new";
        wxLogNull quiet;
        // The rename does not overwrite, so a store that turned up in the meantime is kept and the
        // side file is removed. The path is returned even when the copy failed; the failure only
        // goes to the log.
        if (!wxCopyFile(shippedDir + name, partial, true) || !wxRenameFile(partial, path, false))
        {
            wxRemoveFile(partial);
            Logger::logMessage(0, "%s", "gaugeLayoutStore() cannot copy " + shippedDir + name + " to " + path);
        }
    }
    return path;
}
} // namespace

namespace
{
// Hands files dropped on the main window to its drop manager.
class MainFrameDropTarget : public wxFileDropTarget
{
public:
    // Holds a bare pointer to the manager, which is the very window the target is set on; the
    // window deletes its drop target, so the target does not outlive the manager.
    explicit MainFrameDropTarget(FileDropManagerBase* manager) : m_manager(manager) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override { return m_manager->onDropFiles(files); }

private:
    FileDropManagerBase* m_manager;
};

// versionText joins the three numbers with dots, giving 0.20.46 here; the tray tooltip shows that
// text.
const unsigned kVersion[3] = {0, 20, 46};

}

namespace
{
// The allocator's thresholds, fixed: left to themselves they rise with every big block freed,
// after which a worker's arena keeps megabytes of freed room resident for good (a log read on
// a worker, then closed). Fixed, a big block is mapped on its own and given back when freed,
// and an arena gives back free room at its end beyond a megabyte.
void fixAllocatorThresholds()
{
    // Once a process; an allocator that takes no thresholds (a sanitizer's) is said once too.
    static const bool fixed = [] {
        // mallopt answers 1 when it takes a value. Because of the &&, the trim threshold is not
        // even tried once the first one is refused. The sizes are 512 KiB for a block mapped on
        // its own and 1 MiB of free room at an arena's end.
        const bool taken = mallopt(M_MMAP_THRESHOLD, 512 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 1024 * 1024) == 1;
        if (!taken)
            Logger::logMessage(0, "%s", "MainFrame: the allocator's thresholds stay its own");
        return taken;
    }();
    (void)fixed;
}
} // namespace

// The steps depend on each other. Preferences are read first, the menu bar exists before its View
// menu is looked up, the controller is there before the dispatcher and the layout that receive it,
// and the gauge group manager is made while the View menu is filled, ahead of the dialogs that
// need its descriptor manager. A step moved up would find null pointers.
MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                     const wxStringToStringHashMap& options)
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU),
      m_statusTimer(this, MF_STATUS_TIMER),
      m_closeRetry(this, wxWindow::NewControlId())
{
    fixAllocatorThresholds();
    m_dropRegistrator = new FileDropRegistrator;
    SetDropTarget(new MainFrameDropTarget(this));

    openPreferences();
    buildFrameChrome();
    createController();

    wxMenu* viewMenu = findViewMenu();
    if (!viewMenu)
        Logger::logMessage(0, "<-----MainFrame::MainFrame() - viewMenu is NULL!!!");

    QuorDeviceController* device = createEventDispatcher();

    auto* toolBarMenu = new wxMenu;
    // The view menu is always built; a missing one only loses its items.
    wxMenu* view = viewMenu ? viewMenu : new wxMenu;
    auto* fixedTabMenu = new wxMenu;
    createLayoutHandler(toolBarMenu, fixedTabMenu);
    fillViewMenu(view, toolBarMenu, fixedTabMenu);

    shareGaugeGroupManager();
    registerWidgetFactories();
    createUserDialogs(device);
    createTrayIcon();

    // The command-line switches are only stored here. OnActivate acts on them once, at the
    // window's first activation event, when the window is standing.
    m_options = options;
    m_optionsDone = false;

    const wxSize outer = GetSize();
    const wxSize client = GetClientSize();
    // The limit is meant for the client area, 510 by 33 pixels, while SetMinSize counts the whole
    // window. The difference between outer and client size is therefore added: with 16 pixels of
    // border in the width, the minimum becomes 526.
    SetMinSize(wxSize(510 + outer.GetWidth() - client.GetWidth(), 33 + outer.GetHeight() - client.GetHeight()));

    m_quorTuneController->startDevices();

    createDirectors(device);

    m_bSaveDeviceConfigPending = false;
    m_dropRegistrator->RegisterTarget(this);

    // In a source control working copy no updater is made at the start, so no check for updates
    // runs there.
    if (!DirHelper::isSvnCheckout())
    {
        m_filesUpdater = new QTFilesUpdater();
        m_filesUpdater->checkForUpdates(false);
    }

    bindFrameEvents();
    openRecentStores();
    // What the disk refused during the start is told once the window stands, in one notice;
    // what it refuses later is told as it comes.
    CallAfter([] { WriteTroubleNotice::setTeller(&tellWriteTrouble); });
    // Stores set aside so far, most before this window existed, are told once it shows.
    CallAfter([] { wxSqliteHelper::SetNoticeHandler(&MainFrame::showStoreSetAsideNotice); });
}

void MainFrame::openPreferences()
{
    // The program's one store; a window built again (tests) replaces the previous one.
    static std::unique_ptr<QTPreferencesBase> store;
    // The assignment frees the store of an earlier window while the global pointer still names it,
    // so setGlobal has to follow at once, before anything reads a preference.
    store = std::make_unique<QTPreferencesIni>(QTPreferencesIni::defaultFileName());
    QTPreferencesBase::setGlobal(store.get());
    QTPreferencesBase::getGlobal()->ReadPreferences();
    // The preferences' links open the program's own connection dialogs.
    QTPreferencesDialog::registerProgramDialogs();
    Logger::logMessage(0, "MainFrame const" + wxString('-', 63));
}

void MainFrame::buildFrameChrome()
{
    // The project manager is shared by the whole program and made on first need. This window only
    // borrows the pointer, and its destructor leaves the object alone.
    if (!g_projectManager)
        ProjectHelper::Init();
    m_projectManager = g_projectManager;
    createMenuBar();
    fillRecentProjects();
    Logger::logMessage(0, "MainFrame  40");

    m_windowReg = new WindowReg(this);
    // The main window is entered first; hideToTray adds the program's other top-level windows when
    // they are about to be hidden.
    m_windowReg->registerWindow(this);
    ProgramIcon::apply(this);
    buildStatusBar();
    // May open the port settings as a modal dialog, in which case the rest of the construction
    // waits until the user closes it.
    checkCommPort();
    if (m_projectManager)
        m_projectManager->m_statusBar = m_statusBar;

    Bind(wxEVT_INPUT, &MainFrame::OnVORUInput, this);
}

void MainFrame::createController()
{
    // Before the controller: its descriptor store turns gauge type names into ids.
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
    // The log graph's tool bar draws with the icon sets, which live above its layer.
    MVG_ToolbarPanel::setIconSource([](int setId, int iconId, int size) {
        // A negative set id means that no particular icon set is asked for, so the lookup goes
        // without one; 0 and above pick that set.
        return setId < 0 ? IconHelper::getImage(iconId, size) : IconHelper::getImageOfSet(setId, iconId, size);
    });
    // Made and initialised in two steps, and only then asked for its device and its managers. The
    // pointers taken from it below are borrowed: the live-data and static-data managers go when
    // the destructor deletes the controller.
    m_quorTuneController = new QuorTuneController(this);
    m_quorTuneController->init();
    // Counted by the run-time client as the answers come, not from the packets passed on.
    if (QuorDeviceController* device = m_quorTuneController->getDevice())
        m_quorTuneInfo.setStatistics(device->getRealtimeStatistics());
    m_rtDataMgr = m_quorTuneController->getRTDataMgrFacade();
    m_stDataMgr = m_quorTuneController->getSTDataMgr();
    m_quorTuneController->Bind(wxEVT_SELECT_INPUT, &MainFrame::OnSelectInput, this);
    m_linkProcess = std::make_unique<EcuLinkProcess>(*m_quorTuneController);
    m_linkMenu = std::make_unique<wxMenu>();
    // These two ids are made at run time and are not in the command table, so bindCommands does
    // not know them; both are bound to OnLinkMenu by hand further down.
    m_onlineItemId = wxWindow::NewControlId();
    m_offlineItemId = wxWindow::NewControlId();
    m_linkMenu->AppendCheckItem(m_onlineItemId, "Online");
    m_linkMenu->AppendCheckItem(m_offlineItemId, "Offline");
    m_linkMenu->Check(m_offlineItemId, true);
    // The button pops the menu up over its tool bar, whose commands come up to the window.
    Bind(wxEVT_MENU, &MainFrame::OnLinkMenu, this, m_onlineItemId);
    Bind(wxEVT_MENU, &MainFrame::OnLinkMenu, this, m_offlineItemId);
}

// Sets the road for device events: the device reports to the dispatcher, which is given the
// controller, the progress bars and this window, in that order. createDirectors adds three more
// handlers once they exist. The returned device may be null, and the dispatcher is then not
// attached to anything.
QuorDeviceController* MainFrame::createEventDispatcher()
{
    m_progressBarManager = new DeviceControllerProgressBarManager(this);
    m_eventDispatcher = new QuorTuneEventDispatcher;
    m_eventDispatcher->addHandler(m_quorTuneController);
    m_eventDispatcher->addHandler(m_progressBarManager);
    m_eventDispatcher->addHandler(this);
    QuorDeviceController* device = m_quorTuneController->getDevice();
    if (device)
        device->setEventHandler(m_eventDispatcher);
    return device;
}

// Makes the layout with its log and start tabs, loads the stored tool bars and hands over the
// objects the tools work with, each under a code. handOverToLayoutAgain sends the same objects
// after a change of device; an object added here usually has to be added there too.
void MainFrame::createLayoutHandler(wxMenu* toolBarMenu, wxMenu* fixedTabMenu)
{
    m_frameLayoutHandler = new FrameLayoutHandler(this, QuorContext::getInstance(), m_rtDataMgr);
    m_frameLayoutHandler->setMainFrame(this);

    m_frameLayoutHandler->setToolBarMenu(toolBarMenu);
    m_frameLayoutHandler->setFixedTabMenu(fixedTabMenu);
    m_frameLayoutHandler->initLogTab();
    m_frameLayoutHandler->initStartTab();
    // The stored bars are loaded before the objects are sent, so that the tools made from the
    // store are there to receive them. rebuildOnce keeps the same order.
    initFrameLayout();

    m_frameLayoutHandler->SendObject(kInputMenuCode, m_inputSourceMenu, wxEmptyString);
    m_frameLayoutHandler->SendObject(kControllerCode, m_quorTuneController, wxEmptyString);
    m_frameLayoutHandler->SendObject(kEventSourceCode, m_quorTuneController, wxEmptyString);
    handOverLinkTools();
    // The working model comes from the static data manager; without one, null is sent under the
    // same code.
    m_frameLayoutHandler->SendObject(kWorkingModelCode, m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, wxEmptyString);
    m_frameLayoutHandler->SendObject(kFirmwareIdentityCode, &m_quorTuneController->getFirmwareInfo(), wxEmptyString);
    m_frameLayoutHandler->SendObject(kStaticControlManagerCode, m_stDataMgr, wxEmptyString);
}

void MainFrame::fillViewMenu(wxMenu* view, wxMenu* toolBarMenu, wxMenu* fixedTabMenu)
{
    // The callback fills the named slots of the View menu: two get menus made by the constructor,
    // and the third is filled by the gauge group manager, which has to be created at that moment
    // for its submenu to land in the right place.
    appendMenuRows(view, "View", [&](wxMenu* menu, const MainFrameCommand& row) {
        const wxString name = row.label;
        if (name == "ToolBars")
            menu->AppendSubMenu(toolBarMenu, name);
        else if (name == "Fixed tabs")
            menu->AppendSubMenu(fixedTabMenu, name);
        else if (name == "Group")
            // Its constructor appends the "Group" submenu.
            m_gaugeGroupManager = new GaugeGroupManagerSQL(this, menu, MTConfigData::getGlobal(),
                                                           m_quorTuneController->getLogHistory());
    });
    // Without a Group slot in the table the manager is made here instead. It must exist in either
    // case, as shareGaugeGroupManager and createUserDialogs use the pointer without a test.
    if (!m_gaugeGroupManager)
        m_gaugeGroupManager = new GaugeGroupManagerSQL(this, view, MTConfigData::getGlobal(),
                                                       m_quorTuneController->getLogHistory());
    // The position in the array is the stored number: 0 floating, 1 attached, 2 by group, the same
    // values OnGaugeGroupFloatBehaviour writes. Any other number in the settings marks none of the
    // items.
    const int floatIds[3] = {MF_GAUGE_GROUPS_FLOATING, MF_GAUGE_GROUPS_ATTACHED, MF_GAUGE_GROUPS_BY_GROUP};
    const int floatBehaviour = GaugeGroupManagerSQL::getFloatBehaviour();
    if (floatBehaviour >= 0 && floatBehaviour <= 2 && view->FindItem(floatIds[floatBehaviour]))
        view->Check(floatIds[floatBehaviour], true);
    // The item stands for the single mode, so it is checked when the multi-group mode is off.
    if (!GaugeGroupManagerSQL::isMultiGroupMode() && view->FindItem(MF_SINGLE_GAUGE_GROUP_MODE))
        view->Check(MF_SINGLE_GAUGE_GROUP_MODE, true);
}

void MainFrame::shareGaugeGroupManager()
{
    // Published under a name for code that cannot see this window. The destructor takes the name
    // away again, together with the object behind it.
    QuorContextHelper::setObject("GaugeGroupManager", m_gaugeGroupManager);
    // Docked gauge carriers register their drops here; they cannot see this window's class.
    QuorContextHelper::setObject("FileDropRegistrator", m_dropRegistrator);
    m_gaugeGroupManager->setContext(QuorContext::getInstance());
    m_gaugeGroupManager->setMainFrame(this);

    m_errorReportManager = new ErrorReportManager;
    const wxString reportsDir = errorReportDir();
    // QUOR_Files itself may not be there before the first ECU.
    DirHelper::makePath(reportsDir);
    try
    {
        m_errorReportManager->Open(reportsDir + "reports.db");
    }
    catch (const wxSQLite3Exception& e)
    {
        // The window works without it; the store logs each use it cannot serve.
        Logger::logMessage(0, "MainFrame::shareGaugeGroupManager() in line:%d cannot open %s: %s", __LINE__,
                           reportsDir + "reports.db", e.GetMessage());
    }
    QuorContextHelper::setObject("ErrorReportManagerIF", m_errorReportManager);

    m_gaugeGroupManager->setToolbarSender(m_frameLayoutHandler);
    GaugeDescManager* gaugeDescManager = GaugeDescManager::getInstance();
    // The two managers point at each other. The descriptor manager is a shared instance that may
    // be missing, so only the link back to the group manager depends on it.
    m_gaugeGroupManager->m_gaugeDescManager = gaugeDescManager;
    if (gaugeDescManager)
        gaugeDescManager->m_groupManager = m_gaugeGroupManager;
}

void MainFrame::registerWidgetFactories()
{
    // The manager holds the factories without deleting them: the destructor walks its table and
    // deletes each one before the manager itself. A factory registered here therefore needs no
    // further owner.
    m_widgetFactoryManager = new WidgetFactoryManager;
    {
        QuorContext* context = QuorContext::getInstance();
        auto* tableFactory = new TableEditorFactory(context);
        tableFactory->setConfigData(MTConfigData::getGlobal());
        auto* tableGLFactory = new TableEditorGL_Factory(context);
        m_widgetFactoryManager->registerFactory(new QuorWidgetBaseFactory(context));
        m_widgetFactoryManager->registerFactory(tableFactory);
        m_widgetFactoryManager->registerFactory(tableGLFactory);
        m_widgetFactoryManager->registerFactory(new UserConfigGaugeFactory(context));
    }
    // No name is given here, yet the destructor looks the entry up as WidgetFactoryManager; the
    // two have to go on agreeing for the entry to be withdrawn.
    QuorContextHelper::setObject(m_widgetFactoryManager);
    // The log graphs open their editors through it.
    QuorContextHelper::setObject("MVG_EditorLauncherIF", &MVG_EditorLauncher::instance());
}

// Comes after the menus, the layout and the gauge group manager, because the dialog manager is
// built with the menu bar and the gauge descriptors and is then passed on to the log pane, the
// tools and the controller.
void MainFrame::createUserDialogs(QuorDeviceController* device)
{
    m_userDialogManager = new UserDialogManager(this, MTConfigData::getGlobal(), m_stDataMgr, m_rtDataMgr,
                                                device, GetMenuBar(), m_gaugeGroupManager->m_gaugeDescManager,
                                                m_quorTuneController->getFirmwareInfoStr(), -1);
    QuorContextHelper::setObject("UserDialogBase", m_userDialogManager);
    Logger::logMessage(0, "UserDialogManager test END");
    // Links clicked in the log are opened by the dialog manager. With no log pane, or one of
    // another class, the cast gives null and the links stay without a handler.
    if (auto* logPane = dynamic_cast<DebugPanel*>(m_frameLayoutHandler->getLogPane()))
        logPane->setLinkHandler(m_userDialogManager);
    m_frameLayoutHandler->SendObject(kUserDialogsCode, m_userDialogManager, wxEmptyString);
    m_frameLayoutHandler->SendObject(kGroupManagerCode, m_gaugeGroupManager, wxEmptyString);
    m_quorTuneController->setUserDialogManager(m_userDialogManager);

    // Registered as a viewer of the static data. The destructor has to delete it before the
    // controller, whose data manager it leaves on its way out.
    m_userMenuRefresher = new UserMenuRefresher(m_userDialogManager, GetMenuBar());
    if (m_stDataMgr)
        m_stDataMgr->registerViewer(m_userMenuRefresher);
}

void MainFrame::createTrayIcon()
{
    wxIcon trayIcon;
    const wxString trayIconPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorlogo-icon-16.png";
    if (wxFileExists(trayIconPath))
        trayIcon.LoadFile(trayIconPath, wxBITMAP_TYPE_PNG);
    // Made even when the picture is missing or no tray exists, so that the later questions in
    // isInTray have an object to ask.
    m_TaskBarIconApp = new QuorTaskBarIcon(this);
    m_trayTooltip = "QuorTune: " + versionText();
    // Without a tray (a bare X server) the icon is not shown; that is no failure.
    const bool traySet = trayIcon.IsOk() && m_TaskBarIconApp->SetIcon(trayIcon, m_trayTooltip);
    Logger::logMessage(0, "Taskbaricon init result = %i", 1);
    if (!traySet)
        Logger::logMessage(0, "MainFrame::MainFrame() - the tray icon is not shown (tray available: %d)",
                           wxTaskBarIcon::IsAvailable() ? 1 : 0);
}

void MainFrame::createDirectors(QuorDeviceController* device)
{
    MTConfigData* description = MTConfigData::getGlobal();
    // The viewer gets the symbols of the global description, or null when there is none, and is
    // entered with the live data only if that manager exists.
    m_configSwitchState = new ConfigSwitchState("isConfsw", description ? &description->getSymbolMgr() : nullptr);
    if (m_rtDataMgr)
    {
        m_rtDataMgr->registerViewer(m_configSwitchState);
        // Without its manager the viewer never asks for the symbol and never gets a value.
        m_configSwitchState->m_manager = m_rtDataMgr;
        m_rtDataMgr->setViewersChanged();
    }

    m_configDownloadDirector = new ConfigDownloadDirector(this, device);
    // The upload reports go to the log tab, which the summary boxes point the user to.
    m_firmwareConfigManager = new FirmwareConfigManager(this, device, m_stDataMgr ? m_stDataMgr->getEcuModel() : nullptr,
                                                        UserLog::getObserver(), m_userDialogManager);
    // A second pointer to the same object, not a second owner: the upload and verify functions go
    // through this one, while the destructor deletes the object through m_firmwareConfigManager.
    m_configManager = m_firmwareConfigManager;
    installProjectDialog();
    m_firmwareDirector = new FirmwareDirector(this, device);
    m_sdCardDirector = new SDCardDirector(this, device);

    // Both ends of a download come back as events. The first handler goes on with a firmware
    // upload that waited for the download, the second drops it.
    Bind(wxEVT_CONFIG_DOWNLOADED, &MainFrame::OnConfigDownloaded, this);
    Bind(wxEVT_CONFIG_DOWNLOAD_FAILED, &MainFrame::OnConfigDownloadFailed, this);

    // These three join the dispatcher after the controller, the progress bars and this window. The
    // destructor removes all handlers from it before it deletes any of them.
    m_eventDispatcher->addHandler(m_firmwareDirector);
    m_eventDispatcher->addHandler(m_configDownloadDirector);
    m_eventDispatcher->addHandler(m_firmwareConfigManager);
}

void MainFrame::bindFrameEvents()
{
    bindCommands();
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    // F12 anywhere in the window resets the peaks of every shown gauge group.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F12 && m_gaugeGroupManager)
            m_gaugeGroupManager->resetAllPeaks();
        // Passed on in every case, F12 included, so that the control with the focus still gets its
        // keys.
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, &MainFrame::OnActivate, this);
    Bind(wxEVT_ICONIZE, &MainFrame::OnIconize, this);
    Bind(wxEVT_CONFIG_VERIFY_FINISHED, &MainFrame::OnConfigVerifyFinished, this, 0);
}

// Gives the recent files and the ECU names their folder and then fills the menus that were built
// without them. A recent-files store that fails is reported and survived. In updateRecentMenus, 3
// stands for both menus: 1 for logs plus 2 for configurations.
void MainFrame::openRecentStores()
{
    try
    {
        RecentQuorFiles::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    }
    catch (const wxSQLite3Exception& e)
    {
        // A damaged file is replaced on the way in; one that cannot be opened at all costs
        // the recent-file menus, never the window.
        const wxString text = "The recent-files database cannot be used: " + e.GetMessage();
        Logger::log(Logger::LEVEL_ERROR, "MainFrame::MainFrame() " + text);
        UserLog::log(2, text);
    }
    // The ECU names live beside the recent files unless the start-up chose a place.
    if (WorkingDirDb::getDatabaseDir().empty())
        WorkingDirDb::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    // The menus were built before both stores were open.
    updateRecentMenus(3);
    updateInfoItems();
}

namespace
{
void closeAllTabs(wxAuiMDIParentFrame& frame)
{
    if (wxAuiMDIClientWindow* client = frame.GetClientWindow())
    {
        // A deleted page leaves the notebook, so the next one moves up to position 0 and the loop
        // ends when none is left. Counting an index upwards would miss every second page.
        while (client->GetPageCount() > 0)
            delete client->GetPage(0);
        // A tab closed just before (a gauge group hidden as the window closes) waits, off the
        // notebook, for the pending deletions, which may come after this window: it goes now,
        // while its notebook is whole.
        std::vector<wxWindow*> closedTabs;
        // Gathered in a list of their own first, because deleting a child changes the very list
        // this loop walks over.
        for (wxWindow* child : client->GetChildren())
            if (dynamic_cast<wxAuiMDIChildFrame*>(child) != nullptr)
                closedTabs.push_back(child);
        for (wxWindow* tab : closedTabs)
        {
            // Taken off the toolkit's pending list before the delete; left on it, the same window
            // would be deleted a second time at the next idle moment.
            wxPendingDelete.DeleteObject(tab);
            delete tab;
        }
    }
}

// Deletes at once, instead of leaving it to the base class, the child windows that hang on the
// live data. Frames with a class of their own are known by it, plain frames by the panel inside
// them.
void deleteLiveDataWindows(wxWindow& frame)
{
    std::vector<wxWindow*> calibrationFrames;
    for (wxWindow* child : frame.GetChildren())
    {
        // The output-channel and trigger-settings panels sit in ordinary frames, so the direct
        // children are looked through as well. Only one level is searched: a panel placed deeper
        // would not be found.
        bool holdsOutputs = false;
        for (wxWindow* inner : child->GetChildren())
            holdsOutputs = holdsOutputs || dynamic_cast<OutputChannelsCfg*>(inner) != nullptr ||
                           dynamic_cast<TriggerSettingsVisualPanel*>(inner) != nullptr;
        // The analyser is a viewer of both managers, which go with the controller; one already
        // destroyed has left them and goes with the pending deletions.
        const bool statistics =
            dynamic_cast<RTDataStat*>(child) != nullptr || dynamic_cast<RTDataAquisition*>(child) != nullptr;
        // A trigger-log graph's manager gives the device controller back as it goes.
        const bool triggerLog = dynamic_cast<TriggerLogGraph*>(child) != nullptr && !child->IsBeingDeleted();
        if (dynamic_cast<GaugeCarrierAdvFrame*>(child) != nullptr || holdsOutputs || statistics || triggerLog ||
            (dynamic_cast<RTLiveAnalyzer*>(child) != nullptr && !child->IsBeingDeleted()))
            calibrationFrames.push_back(child);
    }
    // A plain delete and not Destroy, which puts a top-level window off until the loop is idle, by
    // which time the controller and its data would be gone.
    for (wxWindow* child : calibrationFrames)
        delete child;
}

void deleteHiddenGaugeFrames(wxWindow& frame)
{
    std::vector<wxWindow*> gaugeFrames;
    for (wxWindow* child : frame.GetChildren())
        if (dynamic_cast<GaugeCarrierFrame*>(child) != nullptr)
            gaugeFrames.push_back(child);
    for (wxWindow* child : gaugeFrames)
    {
        // A frame that already waits for its deletion is taken off the pending list first. For a
        // frame that is not on the list the call finds nothing and changes nothing.
        wxPendingDelete.DeleteObject(child);
        delete child;
    }
}
}

// Goes from the users of the data to the data itself: waiting work and notice functions, tabs and
// live-data windows, the device and its event chain, the viewers of the managers, the gauge groups
// and the layout, and then the controller that holds the managers. The named entries and the
// remaining helpers follow. An object that leaves a manager in its destructor has to stay above
// the controller's delete.
MainFrame::~MainFrame()
{
    // What waits for a turn of the event loop never reaches a window on its way out.
    m_logSteps.clear();
    disposeItems();
    // Off the chain before the window goes.
    delete m_hotKeyProfileManager;
    m_hotKeyProfileManager = nullptr;
    // Both notices are static functions that were set after the start. From here on, trouble with
    // files or stores no longer opens a notice on behalf of this window.
    WriteTroubleNotice::setTeller(nullptr);
    wxSqliteHelper::SetNoticeHandler(nullptr);
    // The tabs go while their notebook and the layout still exist.
    closeAllTabs(*this);
    // The calibration windows take their gauges and calibration off the live data, which goes
    // before the base class destroys child windows; so do the output-channel and visual
    // trigger-settings windows' panels,
    // the VE analyser, and the statistics and acquisition windows, which also leave the log
    // history.
    deleteLiveDataWindows(*this);
    closeLockFrames();
    if (m_TaskBarIconApp)
    {
        m_TaskBarIconApp->RemoveIcon();
        delete m_TaskBarIconApp;
    }
    if (m_eventDispatcher)
    {
        // Events still queued for the dispatcher must not reach what goes now.
        QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
        if (device)
        {
            // Waits for the link's worker, which must not outlive the program's log.
            device->stopDevice(true);
            device->setEventHandler(nullptr);
        }
        // Walks over a copy, because removeHandler changes the list that getHandlers returns.
        for (wxEvtHandler* handler : std::vector<wxEvtHandler*>(m_eventDispatcher->getHandlers()))
            m_eventDispatcher->removeHandler(handler);
    }
    // The refresher takes itself off its manager, so it goes while the manager (the
    // controller's) still lives.
    delete m_userMenuRefresher;
    m_userMenuRefresher = nullptr;
    // It takes itself off its manager, which goes with the controller.
    delete m_configSwitchState;
    m_configSwitchState = nullptr;
    // Off the window's handler chain before the window itself goes.
    if (m_quorTuneController)
        m_quorTuneController->setUserDialogManager(nullptr);
    delete m_userDialogManager;
    m_userDialogManager = nullptr;
    // The groups still shown close, and write their layout, while the layout they report to
    // is there; afterwards the manager tells it nothing.
    if (m_gaugeGroupManager)
    {
        m_gaugeGroupManager->hideAllGroups();
        m_gaugeGroupManager->setToolbarSender(nullptr);
    }
    // The hidden groups' frames wait for their deletion, which the base class would run after
    // the live and configuration data they leave went with the controller: they go now.
    deleteHiddenGaugeFrames(*this);
    // The tools in the layout were handed the controller and its managers, so the layout is
    // deleted while those are still there.
    delete m_frameLayoutHandler;
    delete m_filesUpdater;
    delete m_firmwareConfigManager;
    delete m_quorTuneController;
    delete m_progressBarManager;
    // The name is cleared only while it still stands for this window's object; another window may
    // have put its own registrator there, and that entry has to stay.
    if (QuorContext* context = QuorContext::getInstance())
        if (context->getObject("FileDropRegistrator") == m_dropRegistrator)
            context->setObject("FileDropRegistrator", nullptr);
    delete m_dropRegistrator;

    // The rest of what the window made; its registry entries go with it, so nobody finds a
    // deleted object by name.
    if (QuorContext* context = QuorContext::getInstance())
    {
        // Compared and cleared while the objects still exist. An entry that by now names another
        // object is left alone, and a member that is null is passed over.
        const std::pair<const char*, wxObject*> entries[] = {
            {"GaugeGroupManager", m_gaugeGroupManager},
            {"ErrorReportManagerIF", m_errorReportManager},
            {"WidgetFactoryManager", m_widgetFactoryManager},
        };
        for (const auto& entry : entries)
            if (entry.second && context->getObject(entry.first) == entry.second)
                context->setObject(entry.first, nullptr);
    }
    delete m_sdCardDirector;
    delete m_firmwareDirector;
    delete m_configDownloadDirector;
    delete m_eventDispatcher;
    if (m_widgetFactoryManager)
    {
        for (auto& factory : m_widgetFactoryManager->getFactories())
            delete factory.second;
        delete m_widgetFactoryManager;
    }
    delete m_errorReportManager;
    delete m_gaugeGroupManager;
    delete m_windowReg;
}

wxString MainFrame::versionText()
{
    return wxString::Format("%u.%u.%u", kVersion[0], kVersion[1], kVersion[2]);
}

// Builds the bar from left to right: File, View, Tools, Preferences, Dev in the console variant,
// and Help. The first three are appended empty and filled later, File by GenerateMenu, View by
// fillViewMenu and Tools by updateToolMenus; the others get their rows at once.
void MainFrame::createMenuBar()
{
    auto* bar = new wxMenuBar;
    m_fileMenu = new wxMenu;
    bar->Append(m_fileMenu, "File");
    // Filled by the constructor, around the objects that put their own items into it.
    bar->Append(new wxMenu, "&View");
    m_toolsMenu = new wxMenu;
    bar->Append(m_toolsMenu, "&Tools");
    struct Fixed
    {
        const char* path;
        const char* title;
    };
    // path is the name the command table uses for the menu, title is what the bar shows, with the
    // & that marks the access key.
    std::vector<Fixed> fixed = {{"Preferences", "&Preferences"}};
    if (BuildVariant::isConsole())
        fixed.push_back({"Dev", "&Dev"});
    fixed.push_back({"Help", "&Help"});
    for (const Fixed& menu : fixed)
    {
        auto* items = new wxMenu;
        appendMenuRows(items, menu.path, [&](wxMenu* into, const MainFrameCommand& row) {
            // Only the one slot is filled, and only once: the manager made for it is kept in a
            // member and goes with the window.
            if (wxString(row.label) == "Hotkey config" && !m_hotKeyProfileManager)
                // Its constructor appends the submenu.
                m_hotKeyProfileManager = new wxHotKeyProfileManager(this, into);
        });
        bar->Append(items, menu.title);
    }

    // Not on the menu bar: the tool bar's input tool pops it up. The ECU first, then the
    // files, whose commands are the File menu's.
    m_inputSourceMenu = new wxMenu;
    // Two passes over the same table fix the order whatever the order of the rows: first those
    // that belong to this menu, then those that appear in it as their second place. Appended one
    // after the other, the items form one radio group, so checking one clears the rest.
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu == wxString(MainFrameCommands::kInputSourceMenu))
            m_inputSourceMenu->AppendRadioItem(*c->id, wxGetTranslation(c->label));
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu2 == wxString(MainFrameCommands::kInputSourceMenu))
            m_inputSourceMenu->AppendRadioItem(*c->id, wxGetTranslation(c->label2));
    // Set before updateToolMenus runs, which looks the items up through GetMenuBar and could not
    // enable or disable anything without a bar.
    SetMenuBar(bar);
    GenerateMenu(0);
    updateToolMenus();
}

namespace
{
// Commands whose handler exists and does nothing on purpose.
bool isInertHandler(const wxString& handler)
{
    // isRowShown asks this, so that a command which would do nothing gets no menu item although
    // its name is in handlerTable.
    return handler == "OnSaveEepromCfg" || handler == "OnWinceTest" || handler == "OnWinceTest3";
}
}

// Decides whether a command row gets an item at all, which does not change while the program runs.
// It needs a menu, an entry in handlerTable and a handler that is not inert; a row whose handler
// is not in that table is left out silently. Whether a shown item is enabled is a separate
// question, answered by isCommandAvailable.
bool MainFrame::isRowShown(const MainFrameCommand& row)
{
    if (!row.isCommand() || row.menu[0] == '\0')
        return false;
    // A working copy updates its files through its source control: the item says so.
    if (*row.id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
        return true;
    return hasHandlerBody(row.handler) && !isInertHandler(row.handler);
}

// Tells whether a command can be used at this moment. General conditions come first, then those of
// single commands, and whatever is left over is available. The menus do not ask by themselves:
// updateToolMenus has to run after the link or the description has changed.
bool MainFrame::isCommandAvailable(const MainFrameCommand& row) const
{
    if (!row.isCommand())
        return false;
    const int id = *row.id;
    if (id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
        return false;
    const bool connected = m_quorTuneController && m_quorTuneController->isConnected();
    if ((row.flags & MainFrameCommand::NEEDS_ECU) && !connected)
        return false;
    MTConfigData* description = MTConfigData::getGlobal();
    const bool loaded = description && description->isLoaded();
    // The same dialog and symbol that OnAdvFrame looks up before it opens the frame, so an enabled
    // item normally finds both of them there.
    if (id == MF_WBO2_CALIBRATION)
        return loaded && description->m_userDialogs.findDialog("widebandCalibration") &&
               description->getSymbol("wbo2_calibration");
    if (id == MF_TPS_CALIBRATION)
        return loaded && description->m_userDialogs.findDialog("TPSCalibration");
    if (id == MF_TPS_CALIBRATION_WIZARD || id == MF_WBO2_CALIBRATION_NEW)
        return loaded && m_quorTuneController && m_quorTuneController->isEcuConnected();
    if (id == MF_LIVE_VE_ANALYZER)
    {
        // An analyser that is already open keeps the item enabled whatever the state of the data,
        // since choosing it again only brings the window to the front.
        if (wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
            return true;
        if (!loaded || !m_stDataMgr)
            return false;
        // The analyser runs over one of the VE tables; without both it cannot start.
        const bool byThrottle = description->getSymbol("alphan") ||
                                (description->getSymbol("hybrid_rpm_a") && description->getSymbol("hybrid_rpm_m"));
        // An entry in the table map is not enough: a name that is stored with a null descriptor
        // counts as missing.
        const auto has = [&](const char* name) {
            const auto table = description->m_tableDescs.find(name);
            return table != description->m_tableDescs.end() && table->second;
        };
        return byThrottle && (has("veTableTblTPS") || has("veTableTbl"));
    }
    // The statistics windows work over the VE table on the log history.
    if (id == MF_REALTIME_STATISTICS || id == MF_VE_TUNE_BY_STATISTICS || id == MF_DATA_ACQUISITION)
        return veTableDescriptor(true) != nullptr && m_quorTuneController && m_quorTuneController->getLogHistory();
    return true;
}

// Goes through the whole command table and appends what belongs to path, in table order. Rows
// directly under it become items; rows further down make a submenu, which is filled by a recursive
// call. With path Tools, a row under Tools/Firmware creates the submenu Firmware, and the call for
// Tools/Firmware places the row itself.
void MainFrame::appendMenuRows(wxMenu* menu, const wxString& path, const MenuSlot& slot)
{
    // A separator goes in only before an item that is shown, never first or twice.
    bool separate = false;
    const auto place = [&] {
        if (separate && menu->GetMenuItemCount() > 0 &&
            !menu->FindItemByPosition(menu->GetMenuItemCount() - 1)->IsSeparator())
            menu->AppendSeparator();
        separate = false;
    };
    // Names of the submenus already dealt with at this level. The first row below a submenu builds
    // all of it, so the later rows are passed over, also when the submenu turned out empty.
    std::vector<wxString> submenus;
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
    {
        const MainFrameCommand& row = *c;
        // A row can stand in two menus. In its main one it uses label, in its second one label2; a
        // row that is in neither is looked at as part of a submenu.
        wxString label;
        if (path == row.menu)
            label = row.label;
        else if (path == row.menu2)
            label = row.label2;
        else
        {
            // The slash belongs to the comparison, so that Tools does not match a menu called
            // Tools2. What follows it is cut at the next slash: from Tools/Firmware/Extra only
            // Firmware is taken at this level.
            wxString rest;
            if (!wxString(row.menu).StartsWith(path + "/", &rest))
                continue;
            const wxString name = rest.BeforeFirst('/');
            if (std::find(submenus.begin(), submenus.end(), name) != submenus.end())
                continue;
            submenus.push_back(name);
            // The flag of the submenu's first row sets the whole submenu apart from what stands
            // above it. Inside the submenu the same flag has no effect on a first item, because
            // place never starts a menu with a separator.
            if (row.flags & MainFrameCommand::SEPARATOR_BEFORE)
                separate = true;
            auto* submenu = new wxMenu;
            appendMenuRows(submenu, path + "/" + name, slot);
            // When none of its rows is shown, the submenu is dropped. It is not attached to any
            // menu yet, so it has to be deleted here, and the pending separator waits for the next
            // item.
            if (submenu->GetMenuItemCount() == 0)
            {
                delete submenu;
                continue;
            }
            place();
            menu->AppendSubMenu(submenu, wxGetTranslation(name));
            continue;
        }
        if (row.flags & MainFrameCommand::SEPARATOR_BEFORE)
            separate = true;
        if (row.kind == MainFrameCommand::SLOT)
        {
            place();
            // What goes into a slot is up to the caller. The Tools menu passes an empty function,
            // and calling that would throw, hence the test.
            if (slot)
                slot(menu, row);
            continue;
        }
        if (row.kind == MainFrameCommand::INFO)
        {
            // Information rows are labels and not commands, so they are appended disabled.
            // updateInfoItems later renews their text in place.
            place();
            menu->Append(*row.id, infoLabel(row))->Enable(false);
            continue;
        }
        if (!isRowShown(row))
            continue;
        place();
        const wxString help = row.help[0] != '\0' ? wxGetTranslation(row.help) : wxString();
        // Check and radio rows only get their kind here; the marks are set by others, as
        // fillViewMenu does for the gauge group items.
        wxItemKind kind = wxITEM_NORMAL;
        if (row.kind == MainFrameCommand::CHECK)
            kind = wxITEM_CHECK;
        else if (row.kind == MainFrameCommand::RADIO)
            kind = wxITEM_RADIO;
        if (*row.id == MF_UPDATE_FILES && DirHelper::isSvnCheckout())
            menu->Append(*row.id, wxGetTranslation("Update files manually (Disabled because of SVN)"), help)
                ->Enable(false);
        else
            menu->Append(*row.id, wxGetTranslation(label), help, kind);
    }
}

// Joins the translated caption and the value of the moment; an information row with another id
// shows its caption alone. Doubling the & makes a folder such as R&D appear as written, where a
// single one would vanish and underline the D.
wxString MainFrame::infoLabel(const MainFrameCommand& row) const
{
    wxString info;
    if (*row.id == MF_CURRENT_ECU)
        info = lastEcuLabel();
    else if (*row.id == MF_CURRENT_WORKING_DIR)
        // The folder that holds the ECUs' folders.
        info = DirHelper::getDir(DirHelper::DIR_ECU_ROOT);
    // A path is no mnemonic.
    info.Replace("&", "&&");
    return wxGetTranslation(row.label) + info;
}

// Renews the texts after the ECU or its folder has changed, without building the menus again. Rows
// that have no item on the bar are passed over, and the items are kept disabled.
void MainFrame::updateInfoItems()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->kind == MainFrameCommand::INFO)
            if (wxMenuItem* item = bar->FindItem(*c->id))
            {
                item->SetItemLabel(infoLabel(*c));
                item->Enable(false);
            }
}

wxMenu* MainFrame::findViewMenu()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return nullptr;
    // The menu was appended as &View; FindMenu ignores the mnemonic mark, so the plain title finds
    // it.
    const int index = bar->FindMenu("View");
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(index);
}

void MainFrame::buildStatusBar()
{
    m_statusBar = new bcStatusBar(this, wxID_ANY, 16, "statusBar");
    // Positive widths are pixels, negative ones are shares of what remains. Fields 1, 3 and 4 take
    // 375 pixels together; in a bar of 1075 pixels the other 700 are split 2 to 3 to 2, which
    // gives about 200, 300 and 200.
    const int widths[6] = {-2, 125, -3, 125, 125, -2};
    m_statusBar->SetFieldsCount(6, widths);
    StatusTextDesc logo;
    logo.m_field = 0;
    logo.m_width = -2;
    const wxString logoPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorlogo-icon-16.png";
    // A missing picture leaves the field without one.
    if (wxFileExists(logoPath))
        logo.m_iconFile = logoPath;
    m_statusBar->setStatusTextDesc(logo, true);
    SetStatusBar(m_statusBar);
}

void MainFrame::checkCommPort()
{
    // Both ports exist from here on; the ECU's settings are the ones its port opens with.
    SerialHelper::getECUComm();
    SerialHelper::getGPSComm();
    SerialConfig* ecu = SerialHelper::getECUConfig();
    ConfigFile* config = getConfigFile(0);
    // Without the key the settings hold a default name, which nobody chose.
    const bool stored = config && !config->readFromGroup("/", "port", wxString()).empty();
    // Stays empty unless the settings file itself has the key and the port's settings exist. An
    // empty name means that no port has been chosen yet, so the dialog below asks for one.
    const wxString port = stored && ecu ? ecu->getPortName() : wxString();
    if (port.empty())
    {
        Logger::log(Logger::LEVEL_ERROR, wxString::Format("Serial Port has not been set %s \n", port));
        SerialConfigDialog dialog(nullptr);
        dialog.Centre(wxBOTH);
        dialog.ShowModal();
    }
    Logger::logMessage(0, "MainFrame::checkCommPort()");
}

// Finds the tool bar store of the current device and loads the bars from it. The name comes from
// the user's settings or else from the shipped ones, the file from the writable folder or else as
// a copy of the shipped one. It runs once from createLayoutHandler and again in rebuildOnce after
// a change of device.
void MainFrame::initFrameLayout()
{
    const int device = m_quorTuneController ? m_quorTuneController->getDeviceType() : -1;
    ConfigFile* config = getConfigFile(0);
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
    // As with the gauge stores, a name with a slash or backslash in it is not taken, because it
    // could lead out of the configuration folder; the layout is then left without a store.
    if (name.empty() || !m_frameLayoutHandler || name.Contains("/") || name.Contains("\\"))
        return;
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
    // With inMemory set, store names the shipped file; otherwise it is the user's own copy. The
    // bars are loaded only if the store could be opened.
    if (m_frameLayoutHandler->openLayoutStore(store, inMemory))
        m_frameLayoutHandler->LoadFromSQL();
}

bool MainFrame::hasHandlerBody(const wxString& handler)
{
    return handlerTable().count(handler) != 0;
}

void MainFrame::bindCommands()
{
    // Every command of the table is bound to the one OnCommand, which picks the method by the id.
    // Giving a command a method therefore takes an entry in handlerTable and no further binding.
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand())
            Bind(wxEVT_MENU, &MainFrame::OnCommand, this, *c->id);
    Bind(wxEVT_TIMER, &MainFrame::OnStatusTimer, this, MF_STATUS_TIMER);
    // Repeats a close that OnClose had to put off. The member remembers whether one of the waiting
    // requests was forced, and passes that on to the new close event.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { Close(m_closeRetryForce); }, m_closeRetry.GetId());
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &MainFrame::OnDeviceEvent, this);
    Bind(wxEVT_COMMUNICATION, &MainFrame::OnCommunicationEvent, this);
    Bind(wxEVT_FIRMWARE_UPLOAD, &MainFrame::OnFirmwareUploadEvent, this, 0);
    Bind(wxEVT_FIRMWARE_VERIFY, &MainFrame::OnFirmwareVerifyEvent, this, 0);
    Bind(wxEVT_FIRMWARE_UPLOADED, &MainFrame::OnFirmwareUploaded, this);
    Bind(wxEVT_REFRESH_USER_MENU, &MainFrame::OnRefreshUserMenu, this);
    Bind(wxEVT_QUOR_GUI_COMMAND, &MainFrame::OnGUICommand, this);
}

const std::map<wxString, MainFrame::CommandHandler>& MainFrame::handlerTable()
{
    // Connects the handler names in the command table with the methods. isRowShown uses it as
    // well, so a new command appears in the menus only once its name is entered here, spelled as
    // in the table. The map is built at the first call and shared after that.
    static const std::map<wxString, CommandHandler> handlers = {
        {"OnQuorTuneInfo", &MainFrame::OnQuorTuneInfo},
        {"OnPasswordProtection", &MainFrame::OnPasswordProtection},
        {"OnAbout", &MainFrame::OnAbout},
        {"OnSaveEepromCfg", &MainFrame::OnSaveEepromCfg},
        {"OnCalculationModelAnalysis", &MainFrame::OnCalculationModelAnalysis},
        {"OnDevTriggerFrameCreator", &MainFrame::OnDevTriggerFrameCreator},
        {"OnOutputChannelsConfig", &MainFrame::OnOutputChannelsConfig},
        {"OnAimTest", &MainFrame::OnAimTest},
        {"OnSparkTester", &MainFrame::OnSparkTester},
        {"OnSoundPlayer", &MainFrame::OnSoundPlayer},
        {"OnTriggerCalcTest", &MainFrame::OnTriggerCalcTest},
        {"OnGenTrigger", &MainFrame::OnGenTrigger},
        {"OnSoundConfig", &MainFrame::OnSoundConfig},
        {"OnRaceAnalyzer", &MainFrame::OnRaceAnalyzer},
        {"OnMixtureTableTest", &MainFrame::OnMixtureTableTest},
        {"OnExit", &MainFrame::OnExit},
        {"OnFullScreen", &MainFrame::OnFullScreen},
        {"OnGaugeGroupTest", &MainFrame::OnGaugeGroupTest},
        {"OnWinceTest", &MainFrame::OnWinceTest},
        {"OnWinceTest2", &MainFrame::OnWinceTest2},
        {"OnWinceTest3", &MainFrame::OnWinceTest3},
        {"OnConfigUpload", &MainFrame::OnConfigUpload},
        {"OnFilteredConfigUpload", &MainFrame::OnFilteredConfigUpload},
        {"OnConfigVerify", &MainFrame::OnConfigVerify},
        {"OnGaugeGroupMode", &MainFrame::OnGaugeGroupMode},
        {"OnGaugeGroupFloatBehaviour", &MainFrame::OnGaugeGroupFloatBehaviour},
        {"OnResetLayout", &MainFrame::OnResetLayout},
        {"OnFirmwareUpload", &MainFrame::OnFirmwareUpload},
        {"OnFirmwareVerify", &MainFrame::OnFirmwareVerify},
        {"OnFirmwareWebTool", &MainFrame::OnFirmwareWebTool},
        {"OnBootLoaderUpgrade", &MainFrame::OnBootLoaderUpgrade},
        {"OnEcuCommunication", &MainFrame::OnEcuCommunication},
        {"OnAddEcusFromDirectories", &MainFrame::OnAddEcusFromDirectories},
        {"OnSelectEcuFromDatabase", &MainFrame::OnSelectEcuFromDatabase},
        {"OnFileOpenCommand", &MainFrame::OnFileOpenCommand},
        {"OnOpenQuorFilesAdvanced", &MainFrame::OnOpenQuorFilesAdvanced},
        {"OnLiveVeAnalyzer", &MainFrame::OnLiveVeAnalyzer},
        {"OnRealtimeStatistics", &MainFrame::OnRealtimeStatistics},
        {"OnDataAcquisition", &MainFrame::OnDataAcquisition},
        {"OnWizards", &MainFrame::OnWizards},
        {"OnGaugeGroupsEditor", &MainFrame::OnGaugeGroupsEditor},
        {"OnAdvFrame", &MainFrame::OnAdvFrame},
        {"OnIgnitionLock", &MainFrame::OnIgnitionLock},
        {"OnIacLock", &MainFrame::OnIacLock},
        {"OnIacControl", &MainFrame::OnIacControl},
        {"OnTachometerLock", &MainFrame::OnTachometerLock},
        {"OnNewSymbolDescriptor", &MainFrame::OnNewSymbolDescriptor},
        {"OnFlagsDescriptorEditor", &MainFrame::OnFlagsDescriptorEditor},
        {"OnMultiGraphProfiles", &MainFrame::OnMultiGraphProfiles},
        {"OnSdCard", &MainFrame::OnSdCard},
        {"OnOrbelEmergencyRevival", &MainFrame::OnOrbelEmergencyRevival},
        {"OnHelp", &MainFrame::OnHelp},
        {"OnPreferences", &MainFrame::OnPreferences},
        {"OnClearLogWindow", &MainFrame::OnClearLogWindow},
        {"OnToolbarLayout", &MainFrame::OnToolbarLayout},
        {"OnGpsCommunication", &MainFrame::OnGpsCommunication},
        {"OnEnvironmentConfig", &MainFrame::OnEnvironmentConfig},
        {"OnTorqueConfig", &MainFrame::OnTorqueConfig},
        {"OnFirmwareParameters", &MainFrame::OnFirmwareParameters},
        {"OnConfigDownload", &MainFrame::OnConfigDownload},
        {"OnAudiConfigUpload", &MainFrame::OnAudiConfigUpload},
        {"OnFilesUpdate", &MainFrame::OnFilesUpdate},
        {"OnTriggerLog", &MainFrame::OnTriggerLog},
        {"OnTriggerSettingsVisual", &MainFrame::OnTriggerSettingsVisual},
        {"OnTableEditor3DPreferences", &MainFrame::OnTableEditor3DPreferences},
        {"OnSaveQuorCfg", &MainFrame::OnSaveQuorCfg},
        {"OnErrorReports", &MainFrame::OnErrorReports},
    };
    return handlers;
}

void MainFrame::OnCommand(wxCommandEvent& event)
{
    const std::map<wxString, CommandHandler>& handlers = handlerTable();
    const MainFrameCommand* command = MainFrameCommands::find(event.GetId());
    // An id outside the table is skipped, so that other handlers can have it. A known row without
    // a method ends further down with a line in the log and is not passed on.
    if (!command)
    {
        event.Skip();
        return;
    }
    m_lastCommandHandler = command->handler;
    const auto found = handlers.find(command->handler);
    if (found == handlers.end())
    {
        Logger::logMessage(0, "MainFrame::%s(): not available in this build", command->handler);
        return;
    }
    (this->*found->second)(event);
}

void MainFrame::OnPasswordProtection(wxCommandEvent&)
{
    MTConfigData* description = MTConfigData::getGlobal();
    // Shown with at least six digits, so 42 becomes 000042; without a controller the number is 0.
    const int serial =
        m_quorTuneController ? m_quorTuneController->getFirmwareInfo().getSerialNumberValue() : 0;
    PasswordProtectionDialog dialog(this, m_stDataMgr, description ? &description->getSymbolMgr() : nullptr,
                                    wxString::Format("%06d", serial));
    dialog.ShowModal();
}

void MainFrame::OnQuorTuneInfo(wxCommandEvent&)
{
    wxMessageBox(m_quorTuneInfo.getInfoText(), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
}

// The box shows itself modally from its constructor.
void MainFrame::OnAbout(wxCommandEvent&)
{
    QuorAboutDialog* about = new QuorAboutDialog();
    // By now the user has closed the box, as the constructor returns only then; what is left is to
    // free the object.
    about->Destroy();
}

void MainFrame::OnSaveEepromCfg(wxCommandEvent&) {}

void MainFrame::OnCalculationModelAnalysis(wxCommandEvent&)
{
    auto* viewer = new CalcModelAnalyzerViewer(this, "Analyzer result ");
    viewer->setLogHistory(m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr);
    try
    {
        viewer->startAnalysis();
    }
    catch (...)
    {
        // The application's handler tells what failed; a window that never shows goes.
        viewer->Destroy();
        throw;
    }
}

void MainFrame::OnWinceTest(wxCommandEvent&) {}

void MainFrame::OnFilesUpdate(wxCommandEvent& event)
{
    if (event.GetId() == MF_AUTO_UPDATE_SETTINGS)
    {
        QTFilesUpdaterSettings settings(this);
        settings.ShowModal();
        return;
    }
    // A working copy takes its files from its source control.
    if (event.GetId() != MF_UPDATE_FILES || DirHelper::isSvnCheckout())
        return;
    if (!m_filesUpdater)
        m_filesUpdater = new QTFilesUpdater();
    m_filesUpdater->checkForUpdates(true);
}

void MainFrame::OnWinceTest2(wxCommandEvent&)
{
    // Whatever the wizard changes goes into the configuration image through its pages.
    ECUSetupWizard wizard(this, m_quorTuneController ? m_quorTuneController->getSTDataMgr() : nullptr);
    wizard.RunWizard(wizard.getPage(0));
}

void MainFrame::OnWinceTest3(wxCommandEvent&) {}

void MainFrame::OnDevTriggerFrameCreator(wxCommandEvent&)
{
    TriggerFrameCreator::run(this);
}

void MainFrame::OnOutputChannelsConfig(wxCommandEvent&)
{
    const wxString title = "Output channels configuration";
    // Only one such window is wanted. It is found by its title among all top-level windows, so the
    // title used for the search and for the new frame has to be the same. One that is already on
    // its way out does not count, and a new one is opened in its stead.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* open = dynamic_cast<wxTopLevelWindow*>(window))
            if (open->GetTitle() == title && !open->IsBeingDeleted())
            {
                open->Raise();
                open->SetFocus();
                return;
            }
    // Owned by this window, so the panel never outlives the configuration image it edits.
    auto* frame = new wxFrame(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN);
    MTConfigData* description = MTConfigData::getGlobal();
    // The device serves as the channel for requests and may be null, for instance without a
    // controller; the panel is made all the same.
    CommandRequestBase* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    auto* panel = new OutputChannelsCfg(frame, m_stDataMgr, device, description ? &description->getSymbolMgr() : nullptr,
                                        nullptr, nullptr);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 1, wxALL | wxEXPAND, 0);
    frame->SetSizer(sizer);
    sizer->Fit(frame);
    frame->Show();
    if (m_stDataMgr)
        m_stDataMgr->refreshViewers();
}

// Every use opens another window with a port of its own; each goes with the main window.
void MainFrame::OnAimTest(wxCommandEvent&)
{
    (new AIMTestFrame(this))->Show();
}

// Parented on the main window rather than on a hidden frame of its own, which would keep the
// program running after the main window closed.
void MainFrame::OnSparkTester(wxCommandEvent&)
{
    (new SparkMyFrame(this, "Spark Tester"))->Show();
}

// Every use opens another player window; each goes with the main window.
void MainFrame::OnSoundPlayer(wxCommandEvent&)
{
    auto* player = new wxFrame(this, wxID_ANY, "Sound player", wxPoint(50, 50));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new SoundPanel(player, 0, 0, -1, -1), 1, wxEXPAND);
    player->SetSizerAndFit(sizer);
    player->Show();
}

void MainFrame::OnRaceAnalyzer(wxCommandEvent&)
{
    (new QUORRacesFrame(this, "Races Analyzer Test", wxPoint(50, 50), wxSize(450, 340)))->Show();
}

void MainFrame::OnMixtureTableTest(wxCommandEvent&)
{
    (new QUORMixtureViewFrame("Mixture Table View Test", wxPoint(50, 50), wxSize(450, 340)))->Show();
}

// Every use opens another window; each goes with the main window.
void MainFrame::OnTriggerCalcTest(wxCommandEvent&)
{
    TriggerTestFrame::openStandard(this);
}

void MainFrame::OnGenTrigger(wxCommandEvent&)
{
    wxDirDialog chooser(this, "Select trigger directory", wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK || chooser.GetPath().empty())
        return;
    const wxString path = wxFileName(chooser.GetPath(), "trigger.ini").GetFullPath();
    if (!wxFileExists(path))
    {
        wxMessageBox("There is no trigger.ini in\n" + chooser.GetPath(), "Generate Trigger waw", wxOK | wxICON_ERROR,
                     this);
        return;
    }
    UserLog::log(0, "Generating wav file... it may take a while.");
    SignalGenWx generator;
    {
        // The busy cursor lives only in this block and is gone before one of the message boxes
        // below waits for the user.
        wxBusyCursor busy;
        generator.genFromTriggerFile(path);
    }
    // The generator only prints why it stopped; the user reads it here.
    if (!generator.wavWritten())
    {
        wxMessageBox("No wav file was written from\n" + path + "\n\n" + wxString::FromUTF8(generator.lastError()),
                     "Generate Trigger waw", wxOK | wxICON_ERROR, this);
        return;
    }
    UserLog::log(0, "Trigger wav file written: " + wxString::FromUTF8(generator.wavFilename()));
}

// Every use opens another window with a sound controller of its own.
void MainFrame::OnSoundConfig(wxCommandEvent&)
{
    (new SoundFrame(this, "Trigger play", 50, 50))->Show();
}

void MainFrame::OnExit(wxCommandEvent&)
{
    // false asks for a close that may be refused, so that OnClose can put its question and veto.
    Close(false);
}

void MainFrame::OnFullScreen(wxCommandEvent&)
{
    toggleFullScreen();
}

void MainFrame::OnGaugeGroupTest(wxCommandEvent&)
{
    Logger::logMessage(0, "MainFrame::OnGaugeGroupTest()");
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

void MainFrame::OnGaugeGroupMode(wxCommandEvent& event)
{
    // Writes the choice to the settings and leaves the groups on the screen as they are. The item
    // is a check item: checked means single, unchecked multi.
    if (ConfigFile* config = getConfigFile(0))
        config->write("/environment/gauge_groups_behav", wxString(event.IsChecked() ? "single" : "multi"));
}

void MainFrame::OnGaugeGroupFloatBehaviour(wxCommandEvent& event)
{
    // Starts as 0, which is what the floating command and any id not named below store. The
    // numbers match the order of the array in fillViewMenu that marks the item.
    long behaviour = 0;
    if (event.GetId() == MF_GAUGE_GROUPS_ATTACHED)
        behaviour = 1;
    else if (event.GetId() == MF_GAUGE_GROUPS_BY_GROUP)
        behaviour = 2;
    if (ConfigFile* config = getConfigFile(0))
        config->write("/environment/gauge_groups_float_behav", behaviour);
}

void MainFrame::OnResetLayout(wxCommandEvent&)
{
    SetPosition(wxPoint(50, 50));
    SetSize(wxSize(500, 100));
    if (m_frameLayoutHandler && m_frameLayoutHandler->getManager())
        m_frameLayoutHandler->getManager()->Update();
}

void MainFrame::OnFirmwareUploaded(wxEvent&)
{
    // Only a mark. The next rebuild sees it in rebuildOnce and offers to upload a configuration to
    // the new firmware.
    m_bFirmwareUploaded = true;
}

void MainFrame::OnFirmwareUploadEvent(wxEvent&)
{
    // Field 4 is the one for the data rate; it shows the same N/A that the device handlers write
    // through setStatusField.
    if (m_statusBar)
        m_statusBar->SetStatusText(" RT flow: N/A", 4);
}

void MainFrame::OnFirmwareVerifyEvent(wxEvent&)
{
    if (m_statusBar)
        m_statusBar->SetStatusText(" RT flow: N/A", 4);
}

void MainFrame::OnDeviceEvent(QuorDeviceControllerEvent& event)
{
    // The copy handed to the tool bars comes back along the window's handler chain.
    if (m_frameLayoutHandler && event.GetEventObject() == m_frameLayoutHandler)
    {
        // Acting on the copy would post another copy, which would come back in turn, and so on
        // without end. The sender set in postToToolBars is what tells the two apart.
        event.Skip();
        return;
    }
    switch (event.GetId())
    {
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND: OnDeviceFound(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND:
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT: OnDeviceNotFound(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PROTECTED: OnDeviceProtected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED: OnDeviceConnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED: OnDeviceDisconnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED: OnDeviceReconnected(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_CONNECT: OnDeviceCannotConnect(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_STOPPED: OnDeviceStopped(event); break;
    case QuorDeviceControllerEvent::QDC_EVENT_RESUMED: OnDeviceResumed(event); break;
    default: break;
    }
    // Passed on after the window's own work, so that further handlers on the chain still see the
    // event.
    event.Skip();
}

namespace
{
void showInformation(const wxString& text)
{
    InfoWindow::showInfo(nullptr, "Information", text, 131, 1000, 1);
}

// A stopped device with default contents, for the device tools once a file is the input.
QuorDeviceControllerEvent stoppedDeviceEvent()
{
    QuorDeviceControllerEvent stopped(QuorDeviceControllerEvent::QDC_EVENT_STOPPED);
    stopped.setPageCount(-1);
    stopped.setPageIndex(-1);
    return stopped;
}
}

// Gives the tool bars a copy of an event and keeps the state of the link up to date with it. The
// copy carries the layout handler as its sender, which is the sign for OnDeviceEvent and
// OnCommunicationEvent to let it pass. QueueEvent takes the clone over, and it is delivered at a
// later turn of the loop. Events of other types end after the copy.
void MainFrame::postToToolBars(const wxEvent& event)
{
    if (!m_frameLayoutHandler)
        return;
    wxEvent* copy = event.Clone();
    copy->SetEventObject(m_frameLayoutHandler);
    m_frameLayoutHandler->QueueEvent(copy);
    if (event.GetEventType() != wxEVT_QUOR_DEVICE_CONTROLLER)
        return;
    // The link is up from a connection until the device is lost or stopped; the other
    // notices (a device found in its boot loader, a locked one) leave it as it was.
    switch (event.GetId())
    {
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_RESUMED: reportEcuLink(true); break;
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED:
    case QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND:
    case QuorDeviceControllerEvent::QDC_EVENT_CANNOT_OPEN_PORT:
    case QuorDeviceControllerEvent::QDC_EVENT_STOPPED: reportEcuLink(false); break;
    default: break;
    }
}

void MainFrame::OnCommunicationEvent(CommunicationEvent& event)
{
    event.Skip();
    // The copy handed to the tool bars comes back along the window's handler chain.
    if (m_frameLayoutHandler && event.GetEventObject() == m_frameLayoutHandler)
        return;
    postToToolBars(event);
    OnCommunicationError(event);
}

void MainFrame::handOverLinkTools()
{
    if (!m_frameLayoutHandler)
        return;
    m_frameLayoutHandler->SendObject(kLinkMenuCode, m_linkMenu.get(), wxEmptyString);
    m_frameLayoutHandler->SendObject(kLinkProcessCode, m_linkProcess.get(), wxEmptyString);
    // New tools start as online; they are told the link as it is.
    reportEcuLink(m_ecuLinked);
}

// Spreads the state of the link: to the flag the menu marks are read from, to the link process, to
// the button's tooltip and, as an event, to the controller. The event is queued, so its handlers
// run later and not inside the device event that caused the change.
void MainFrame::reportEcuLink(bool linked)
{
    m_ecuLinked = linked;
    if (m_linkProcess)
        m_linkProcess->setLinked(linked);
    // The button's tooltip says what a click does; its picture follows the event.
    if (m_frameLayoutHandler)
        m_frameLayoutHandler->SendObject(kLinkHelpTextCode, nullptr, linked ? "Set offline" : "Set online");
    if (m_quorTuneController)
        m_quorTuneController->QueueEvent(new ECUCommEvent(0, linked ? 1 : 0));
}

void MainFrame::OnLinkMenu(wxCommandEvent& event)
{
    if (!m_linkProcess)
        return;
    // Choosing Online with the link up changes nothing, while Offline stops the process whether or
    // not there is a link, which also ends an attempt that is still running.
    if (event.GetId() == m_onlineItemId && !m_ecuLinked)
        m_linkProcess->start(TbTbSerialMode::kProcessPriority);
    else if (event.GetId() == m_offlineItemId)
        m_linkProcess->stop();
    // The marks show the link, not the choice: they move when the link does.
    m_linkMenu->Check(m_onlineItemId, m_ecuLinked);
    m_linkMenu->Check(m_offlineItemId, !m_ecuLinked);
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
    // Set as a pair, the code of the tool and the item of the input menu. An input code known to
    // neither returns in the default branch, so these starting values are not used below.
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

wxString MainFrame::lastEcuLabel() const
{
    try
    {
        // Read from the ECU database at each call, so the label follows a newly recorded ECU
        // without being stored in the window.
        return WorkingDirDb::getLastECU();
    }
    catch (const wxSQLite3Exception& e)
    {
        // An ECU database that cannot be opened costs the label, never the notice.
        Logger::logMessage(0, "%s in line:%d the ECU database cannot be read: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
        return wxString();
    }
}

// Writes one status field with its caption. The firmware and configuration fields ignore text and
// read the current values, which is why callers pass an empty string for them. The free text
// appears as it is, and a rate gets its caption: N/A becomes RT flow: N/A. A number outside the
// known fields is ignored.
void MainFrame::setStatusField(int field, const wxString& text)
{
    if (!m_statusBar || field < kStatusFirmware || field > kStatusRate)
        return;
    wxString shown;
    switch (field)
    {
    case kStatusFirmware: shown = " Firmware: " + (m_quorTuneController ? m_quorTuneController->getFirmwareInfoStr() : wxString()); break;
    case kStatusText: shown = text; break;
    case kStatusConfig:
    {
        MTConfigData* description = MTConfigData::getGlobal();
        shown = " Config: " + (description ? description->getVersion() : wxString());
        break;
    }
    default: shown = " RT flow: " + text; break;
    }
    m_statusBar->SetStatusText(shown, field);
}

void MainFrame::updateToolMenus()
{
    // The rows do not change while the program runs: the menu is built once, its commands
    // follow the state.
    if (m_toolsMenu && m_toolsMenu->GetMenuItemCount() == 0)
        appendMenuRows(m_toolsMenu, "Tools", MenuSlot());
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    // Two groups are left out. Rows of the input source menu are not on the bar, and the password
    // command follows the type of the connected device, which OnDeviceConnected sets by itself.
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand() && c->menu != wxString(MainFrameCommands::kInputSourceMenu) && *c->id != MF_PASSWORD_PROTECTION)
            if (wxMenuItem* item = bar->FindItem(*c->id))
                item->Enable(isCommandAvailable(*c));
}

bool MainFrame::isValidEcuName(const wxString& name)
{
    // The name becomes a folder, so only letters, digits, underscore, dot and hyphen are let
    // through, and at least one of them. kit-1.2 passes and my car fails at the blank, while ..
    // passes this pattern and is caught by the test for a character other than a dot.
    static const wxRegEx allowed("^[[:alnum:]_.-]+$", wxRE_EXTENDED);
    if (!allowed.Matches(name))
        return false;
    // "." and ".." would name folders outside the ECU's own.
    return name.find_first_not_of('.') != wxString::npos;
}

// Records the ECU without letting a database error stop the connection. The prompt mark is taken
// back in the error case too: left set, it would make OnDeviceConnected ignore the connections
// that follow. The information rows are renewed either way.
void MainFrame::updateEcuWorkingDir(const QuorDeviceControllerEvent& event)
{
    try
    {
        recordEcu(event);
    }
    catch (const wxSQLite3Exception& e)
    {
        // The connection goes on without the ECU's name; the user is told why.
        m_bEcuNamePrompted = false;
        const wxString text = "The ECU database cannot be used: " + e.GetMessage();
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
        UserLog::log(2, text);
    }
    updateInfoItems();
}

void MainFrame::recordEcu(const QuorDeviceControllerEvent& event)
{
    const int type = event.getDeviceType();
    const int serial = event.getFirmwareInfo().getSerialNumberValue();
    // The key is made of the serial number and a prefix for the device type; type 1 goes without
    // one. Devices of different types with the same serial number can so have entries of their
    // own.
    const wxString prefix = type == 1 ? wxString() : ECUInfo::deviceTypeToString(type);
    const wxString key = WorkingDirDb::makeECUKey(serial, prefix);
    // A known ECU is only touched and the user is not asked again. Anything further down concerns
    // an ECU seen for the first time.
    if (!WorkingDirDb::getECUName(key).empty())
    {
        WorkingDirDb::touchECU(key);
        return;
    }
    // Connections that arrive while the user names this one are not acted on.
    m_bEcuNamePrompted = true;
    wxString name;
    // Asks again after a name that isValidEcuName refuses. Blanks around the name are dropped
    // first, so " car1 " is accepted as car1, and an answer of blanks alone counts as empty and
    // becomes unknown below.
    for (;;)
    {
        wxTextEntryDialog dialog(this,
                                 "Please add a name to this serial number.\nIf you leave it blank, it will be 'unknown'",
                                 "ECU name");
        if (dialog.ShowModal() != wxID_OK)
            break;
        name = dialog.GetValue().Strip(wxString::both);
        if (name.empty() || isValidEcuName(name))
            break;
        wxMessageBox("Please use only letters, numbers, -, . or _ characters!", "Error", wxOK | wxICON_ERROR, this);
    }
    m_bEcuNamePrompted = false;
    if (name.empty())
        name = "unknown";
    WorkingDirDb::addECU(key, name);
    WorkingDirDb::touchECU(key);
}

// A database that cannot be read counts as no. openQuorCfg uses the answer to choose the folder
// its file dialog starts in, so an error costs no more than that.
bool MainFrame::usedEcuBefore()
{
    try
    {
        return WorkingDirDb::checkedForUsedECU();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d the ECU database cannot be read: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
        return false;
    }
}

// Writes the configuration held in the ECU model to a dated file in the ECU's save folder. It
// returns false without a controller, with data missing, with a version that cannot name a file
// and when the write fails. report decides only whether failures are shown to the user; success is
// shown in either case. OnFirmwareUpload goes by the result to see whether a download has to come
// first.
bool MainFrame::saveConfigLocally(bool report)
{
    // Shows the notice if wanted, writes the log line and returns false, so that a caller can end
    // with one return statement.
    const auto fail = [report](const wxString& notice, const wxString& logLine) {
        if (report)
            InfoWindow::showInfo(nullptr, "Error", notice, 35, 3000, 1);
        Logger::logMessage(0, "%s", logLine);
        return false;
    };
    if (!m_quorTuneController)
        return fail("Firmware version is not available!", "Can't save config: firmware version is not available!");
    const FirmwareInfo& info = m_quorTuneController->getFirmwareInfo();
    const EcuConfigText config(info, m_stDataMgr ? m_stDataMgr->getEcuModel() : nullptr);
    // missing names the first thing that is lacking, or gives null when the configuration is
    // complete. Its text starts with a capital for the notice; for the log line the first letter
    // is lowered, so that Data is missing would continue the sentence as data is missing.
    if (const char* missing = config.missing())
    {
        const wxString notice(missing);
        return fail(notice, "Can't save config: " + notice.Left(1).Lower() + notice.Mid(1));
    }
    const wxString version = info.getVersionString();
    // The version text comes from the device and may hold characters a file name cannot have.
    // checked answers with an empty string in that case, and nothing is saved.
    const wxString name = DeviceFileName::checked("config_" + version + ".quorcfg");
    if (name.empty())
        return fail("Detected firmware version can not name a file!",
                    "Can't save config: the firmware version can not name a file!");
    const wxString folder = DirHelper::getEcuSaveDir(true);
    DirHelper::makePath(folder);
    const wxString path = DirHelper::makeDatedFileName(name, folder, true, true);
    if (!config.saveTo(path))
    {
        // Written through a temporary file: nothing half written is left behind.
        if (report)
            InfoWindow::showInfo(nullptr, "Error", "Can't save config!", 35, 3000, 1);
        Logger::logMessage(0, "%s in line:%d Can't save config: %s", __PRETTY_FUNCTION__, __LINE__, path);
        return false;
    }
    m_lastSavedConfig = path;
    showInformation("Config file has been saved\n" + path);
    Logger::logMessage(0, "%s", "Config has been saved as " + path);
    return true;
}

void MainFrame::OnDeviceConnected(QuorDeviceControllerEvent& event)
{
    // The name dialog runs a loop of its own, in which device events still arrive. Handling one
    // here would go through the whole connection again underneath the open dialog.
    if (m_bEcuNamePrompted)
        return;
    // Kept for OnDeviceReconnected, which compares both with the ECU that came back before it
    // offers to write changes that are still waiting.
    m_imageSerial = event.getFirmwareInfo().getSerialNumber();
    m_imageVersion = event.getFirmwareInfo().getVersionString();
    const wxString text = "ECU (" + ECUInfo::deviceTypeToString(event.getDeviceType()) +
                          ") has been connected on port: " + event.getSerialConfig().getPortName();
    UserLog::log(0, text);
    showInformation(text);
    if (wxMenuBar* bar = GetMenuBar())
        if (bar->FindItem(MF_PASSWORD_PROTECTION))
            bar->Enable(MF_PASSWORD_PROTECTION, event.getDeviceType() == 1);
    // Comes before the rebuild and the status texts, because the name recorded here is the one
    // that lastEcuLabel returns for them.
    updateEcuWorkingDir(event);
    // clearForRebuild empties all the status fields, so they are written only after the rebuild.
    RebuildGUI();
    postToToolBars(event);
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    setStatusField(kStatusConfig, wxString());
    if (m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->refreshMegatuneClient();
    // The rebuild above may have offered a configuration after a firmware upload, which clears the
    // flag, and then no second summary follows. A lost or stopped link sets it again for the next
    // connection.
    if (event.getDeviceType() == 1 && m_bValidateOnConnect)
        showValidationSummary();
}

void MainFrame::OnDeviceResumed(QuorDeviceControllerEvent& event)
{
    // The image is read from the resumed device anew.
    m_imageSerial = event.getFirmwareInfo().getSerialNumber();
    m_imageVersion = event.getFirmwareInfo().getVersionString();
    showInformation("Device Resumed!");
    // The status fields are filled after this for the same reason as at a connection: the rebuild
    // clears them.
    RebuildGUI();
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    setStatusField(kStatusConfig, wxString());
    postToToolBars(event);
    updateToolMenus();
}

void MainFrame::OnDeviceDisconnected(QuorDeviceControllerEvent& event)
{
    // The next connection may bring another ECU or a changed configuration, so its configuration
    // is validated again.
    m_bValidateOnConnect = true;
    // The firmware upload that waited for a download does not follow any more.
    m_bSaveDeviceConfigPending = false;
    UserLog::log(1, "Device Disconnected!");
    InfoWindow::showInfo(nullptr, "Warning", "Device Disconnected!", 67, 1000, 1);
    postToToolBars(event);
    setStatusField(kStatusText, " Offline: " + lastEcuLabel());
    setStatusField(kStatusRate, "N/A");
    updateToolMenus();
}

void MainFrame::OnDeviceReconnected(QuorDeviceControllerEvent& event)
{
    showInformation("Device Reconnected!");
    postToToolBars(event);
    setStatusField(kStatusText, " Online: " + lastEcuLabel());
    // With nothing waiting to be written, a reconnection only brings the display up to date. The
    // questions below are about changes made while the link was gone or not yet burned.
    if (!m_stDataMgr || !m_stDataMgr->hasPendingChanges())
    {
        updateToolMenus();
        return;
    }
    const FirmwareInfo peer = event.getFirmwareInfo();
    if (peer.getSerialNumber() != m_imageSerial || peer.getVersionString() != m_imageVersion)
    {
        // Changes made for one ECU are never burned into another one; they wait unsent.
        const wxString text = "The reconnected ECU (SerialNumber: " + peer.getSerialNumber() + ", firmware: " +
                              peer.getVersionString() + ") is not the one the changes were made for (SerialNumber: " +
                              m_imageSerial + ", firmware: " + m_imageVersion +
                              ").\nThe changes have not been written to the ECU.";
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
        UserLog::log(1, text);
        InfoWindow::showInfo(nullptr, "Warning", text, 67, 10000, 1);
        updateToolMenus();
        return;
    }
    // A dialog that is cancelled ends the handler with the changes still waiting; neither the ECU
    // nor the working model is touched.
    DifferentConfigDialog dialog(this, wxID_ANY, "Config");
    if (dialog.ShowModal() != wxID_OK)
        return;
    if (dialog.getSelection() == DifferentConfigDialog::WRITE_CHANGES)
    {
        // The order counts: the changed data is requested to be written before the burn that
        // follows it.
        m_stDataMgr->requestWriteAll();
        m_stDataMgr->burn();
    }
    else
    {
        // The ECU's pages win: the mirror goes into the working model, every mark is dropped.
        m_stDataMgr->revertAll();
    }
    m_stDataMgr->postRefresh();
    updateToolMenus();
}

void MainFrame::OnDeviceStopped(QuorDeviceControllerEvent& event)
{
    // As after a lost device, the next connection validates the configuration afresh; the copy
    // posted below also marks the link as down.
    m_bValidateOnConnect = true;
    setStatusField(kStatusText, " Offline: ");
    setStatusField(kStatusRate, "N/A");
    postToToolBars(event);
    updateToolMenus();
}

void MainFrame::OnDeviceNotFound(QuorDeviceControllerEvent& event)
{
    UserLog::log(1, "ECU has not been detected on port: " + event.getSerialConfig().getPortName());
    postToToolBars(event);
}

void MainFrame::OnDeviceProtected(QuorDeviceControllerEvent& event)
{
    const wxString text = "ECU is password protected! ( SerialNumber: " +
                          wxString::Format("%06d", event.getFirmwareInfo().getSerialNumberValue()) + " )\n\n" +
                          "Add the serial number and its password to password.txt.";
    UserLog::log(2, text);
    InfoWindow::showInfo(nullptr, "Error", text, 35, 5000, 1);
    postToToolBars(event);
}

void MainFrame::OnDeviceCannotConnect(QuorDeviceControllerEvent&)
{
    const wxString text = wxString("Device cannot connect!\n") + "If firmware is too old, firmware upgrade might help.\n" +
                          "( On orbel try Tools/Firmware/Orbel emergency revival )";
    UserLog::log(2, text);
    InfoWindow::showInfo(nullptr, "Error", text, 35, 5000, 1);
}

void MainFrame::OnCommunicationError(CommunicationEvent& event)
{
    event.Skip();
    // The other communication events only pass through here; the rest of the method is about a
    // port that could not be opened.
    if (event.GetId() != CommunicationEvent::CANNOT_OPEN_PORT)
        return;
    // A firmware upload waiting for the configuration's download does not follow.
    m_bSaveDeviceConfigPending = false;
    // The device controller hands this on once for each start, not for every retry; the
    // Log tab holds the longer explanation.
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const wxString port = device ? device->describePort() : wxString();
    InfoWindow::showInfo(nullptr, "Warning",
                         "Cannot Open Port!\nThe port " + port +
                             " cannot be opened.\nThe program keeps trying and connects as soon as it can.\n"
                             "Check the cable and the port in the connection settings.",
                         INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 5000, 1);
    // The status bar is left alone: a link that was up has been reported gone before this, and
    // without one it shows offline already.
    m_bValidateOnConnect = true;
    updateToolMenus();
}

void MainFrame::OnGUICommand(QuorGUICommandEvent& event)
{
    const int command = event.getCommand();
    // The payload is data: it never becomes a format.
    Logger::logMessage(0, "%s", wxString("void MainFrame::OnGUICommand() command=") +
                                    wxString::Format("%d", command) + ", msg=" + event.getVariant().MakeString());
    // Indexed by the distance from kGuiCommandOpenLogMenu, so the four command codes have to
    // follow one another without a gap and in the order of this array. The first code gives index
    // 0 and MF_OPEN_LOG, the last gives 3 and MF_OPEN_LOG_FRAME.
    const int posted[] = {MF_OPEN_LOG, MF_OPEN_CONFIG, MF_OPEN_FILES_ADVANCED, MF_OPEN_LOG_FRAME};
    switch (command)
    {
    case kGuiCommandOpenLogMenu:
    case kGuiCommandOpenConfigMenu:
    case kGuiCommandOpenFilesMenu:
    case kGuiCommandOpenLogFrameMenu:
    {
        wxCommandEvent menu(wxEVT_COMMAND_MENU_SELECTED, posted[command - kGuiCommandOpenLogMenu]);
        // Queued instead of called: the menu handler, which may open a dialog, runs after the
        // sender of this command has returned.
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


// Makes a log file the input. The path showdialog stands for asking the user. With an ECU
// connected the user confirms first, or has the log opened in a frame of its own, which leaves the
// link alone. The reading goes on after this method has returned, and logOpened does the rest when
// it ends.
void MainFrame::openLog(const wxString& pathArg)
{
    if (!m_quorTuneController)
        return;
    wxString path = pathArg;
    if (path == "showdialog")
    {
        const wxArrayString logs = RecentQuorFiles::getList(true, 10);
        // The dialog starts where the first log of the recent list lies, or in the default folder
        // when the list is empty.
        const wxString start = logs.empty() ? DirHelper::getDir(1) : wxFileName(logs[0]).GetPath();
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
        // Key 0 holds the number that the extra button answers with, key 1 its text. 16 is
        // therefore what the comparison below has to look for.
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
    // A statistics window works on the log history that the new log is about to replace, so it
    // goes first. It is looked up by its id because the user may have closed it in the meantime,
    // in which case nothing is found.
    if (m_rtDataStatId != 0)
    {
        if (auto* statistics = dynamic_cast<RTDataStat*>(wxWindow::FindWindowById(m_rtDataStatId)))
            delete statistics;
        m_rtDataStatId = 0;
    }
    // The rest waits for the log to be read; the window may be gone by then.
    wxWeakRef<MainFrame> self(this);
    // The weak reference turns null once the window is destroyed, and IsBeingDeleted covers the
    // time between the request to go and the end. Capturing this directly would leave a dangling
    // pointer if the window closed during the reading.
    m_quorTuneController->selectInputFile(path, [self, path](bool loaded) {
        if (!self || self->IsBeingDeleted())
            return;
        self->logOpened(path, loaded);
    });
}

// Finishes the opening once the file has been read. A failure is reported and leaves everything as
// it was. After a success the old groups are hidden and the tools told at once, while the slow
// parts are queued as steps in a fixed order: recent files, taking down the old device, rebuild
// with status texts, validation.
void MainFrame::logOpened(const wxString& path, bool loaded)
{
    if (!loaded)
    {
        const wxString text = "Cannot open log file: " + path;
        Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, text);
        UserLog::log(2, text);
        InfoWindow::showInfo(nullptr, "Error", text, 35, 5000, 1);
        return;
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
    DirHelper::ensureDir(1, wxFileName(path).GetPath());
    // The rest at turns of its own: the recent-file record waits for the disk, and the first
    // log of a device takes down the old window and builds the new one, each a long stop.
    const auto step = [this](std::function<void()> body) {
        // Each step asks again whether the window and the controller are still there, since the
        // user may close the window between two turns. The body is copied into the step, as this
        // method has long returned when it runs.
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
        // Takes the old window down ahead, so that the rebuild in the next step finds
        // m_devicePrepared set and only has to build. It is left out while a rebuild runs, for an
        // unchanged device and when the same device has been prepared already.
        const int device = m_quorTuneController->getDeviceType();
        if (!m_rebuildRunning && device != m_prevDevice && !(m_devicePrepared && m_preparedDevice == device))
            prepareForDevice(device);
    });
    step([this, path] {
        // Has to come before the status texts of this step, which it would otherwise wipe out.
        RebuildGUI();
        setStatusField(kStatusText, " Log: " + wxFileName(path).GetName());
        setStatusField(kStatusFirmware, wxString());
        setStatusField(kStatusRate, "N/A");
        // The input tool and the input menu follow the controller's notice of the new input.
        postToToolBars(stoppedDeviceEvent());
    });
    step([this] {
        if (m_quorTuneController->getDeviceType() == 1)
            showValidationSummary();
    });
}

int MainFrame::fileKindOf(const wxString& path)
{
    // Lower case makes the comparison independent of how the file was written: RUN.QUORLOG is a
    // log as well.
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "quorcfg")
        return kFileConfig;
    if (extension == "quorlog")
        return kFileLog;
    if (extension == "triggerlog")
        return kFileTriggerLog;
    return kFileOther;
}

void MainFrame::OnFirmwareWebTool(wxCommandEvent&)
{
    createFirmwareWebPanel(this);
}

// Secures the ECU's configuration before the firmware is replaced. It is saved from memory where
// possible; otherwise a download is started, and OnConfigDownloaded goes on with the upload when
// it is done. A device of type 2 goes straight on whether or not the save worked, and one of
// unknown type has nothing saved.
void MainFrame::OnFirmwareUpload(wxCommandEvent&)
{
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    // A device in its boot loader does not count as connected but can still take firmware, so
    // either state is enough to go on.
    const bool boot = device && device->isBootMode();
    if (!device || (!m_quorTuneController->isConnected() && !boot))
    {
        UserLog::logById("ecu_not_found_1");
        wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    m_bFirmwareUploaded = false;
    m_bSkipUploadHelper = false;
    const DeviceInfo connection = m_quorTuneController->getConnectionInfo();
    const int type = m_quorTuneController->getDeviceType();
    if (type == 2)
    {
        // With the configuration saved, offerConfigUploadAfterFirmware leaves out its question for
        // this type and proposes a saved file directly.
        m_bSkipUploadHelper = saveConfigLocally(true);
        uploadFirmware();
        return;
    }
    // Evaluated from left to right: for an unknown type no save is tried, and the device mode only
    // matters when the save has failed.
    if (type == -1 || saveConfigLocally(false) || connection.getDeviceMode() == 11)
    {
        uploadFirmware();
        return;
    }
    // Set before the download begins, so that the event at its end finds the mark whatever time it
    // takes.
    m_bSaveDeviceConfigPending = true;
    if (m_configDownloadDirector)
        m_configDownloadDirector->saveDeviceConfig(false);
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
    // Devices with one of these two boot file types are led through the upgrade wizard; for the
    // others the firmware director does the upload. Without a device the type is -1, which also
    // goes to the director.
    if (bootType == 4 || bootType == 5)
    {
        FirmwareUpgradeWizard wizard(this, device);
        wizard.RunWizard(wizard.getPage(0));
        return;
    }
    if (m_firmwareDirector)
        m_firmwareDirector->uploadFirmware();
}

void MainFrame::OnDeviceFound(QuorDeviceControllerEvent& event)
{
    // No question over a window that is going.
    if (event.getDeviceMode() != ECUInfo::Boot || IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(this))
        return;
    postToToolBars(event);
    int answer = wxID_CANCEL;
    {
        // The block ends the dialog's life before the answer is acted on, so it is gone when the
        // device is told to leave its boot loader.
        BootModeDialog dialog(event.getFirmwareInfo(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE, "dialogBox");
        answer = dialog.ShowModal();
    }
    // Closing the box without choosing matches neither answer and leaves both the device and the
    // menus as they are.
    if (answer == BootModeDialog::ID_STAY)
        updateToolMenus();
    else if (answer == BootModeDialog::ID_LEAVE && m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->leaveBootMode();
}

void MainFrame::OnEcuCommunication(wxCommandEvent&)
{
    ECUConfigPanel dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnAddEcusFromDirectories(wxCommandEvent&)
{
    AddECUDirDialog dialog(this);
    dialog.ShowModal();
}

void MainFrame::OnSelectEcuFromDatabase(wxCommandEvent&)
{
    wxString selection;
    {
        // Only the chosen text is needed, so the dialog is gone before the database and the folder
        // are touched.
        SelectECUFromDbDialog dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        selection = dialog.m_selection;
    }
    // Searched from the right, because a name may itself contain hyphens: race-car-000042 is split
    // into race-car and 000042. A text without a hyphen is ignored.
    const int dash = selection.Find('-', true);
    if (selection.empty() || dash == wxNOT_FOUND)
        return;
    const wxString name = selection.Left(static_cast<size_t>(dash));
    const wxString serial = selection.Mid(static_cast<size_t>(dash) + 1);
    try
    {
        WorkingDirDb::touchECU(serial);
    }
    catch (const wxSQLite3Exception& e)
    {
        wxMessageBox(e.GetMessage(), "Database error. Check workingdirs.db", wxOK | wxICON_ERROR);
        return;
    }
    // Refuses names that would not make one folder below the root; the ECU folder stays then.
    DirHelper::setEcuDir(serial, name);
    updateInfoItems();
}

void MainFrame::OnBootLoaderUpgrade(wxCommandEvent&)
{
    BootLoaderUpgradeWizard wizard(this, m_quorTuneController ? m_quorTuneController->getDevice() : nullptr);
    wizard.RunWizard(wizard.getPage(0));
}

void MainFrame::OnConfigVerified(wxCommandEvent&)
{
    if (m_quorTuneController && m_quorTuneController->getDeviceType() == 1)
        showValidationSummary();
}

void MainFrame::OnVORUInput(InputEvent& event)
{
    event.Skip();
}

void MainFrame::OnConfigDownloaded(wxCommandEvent&)
{
    if (m_bSaveDeviceConfigPending)
    {
        // Cleared before the upload starts, so that the end of a later download does not start
        // another one.
        m_bSaveDeviceConfigPending = false;
        uploadFirmware();
        return;
    }
    // With no upload waiting, the download was all the user wanted, and the device goes back to
    // looking for its ECU.
    if (m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->restartDetection();
}

void MainFrame::OnConfigDownloadFailed(wxCommandEvent& event)
{
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, event.GetString());
    if (!m_bSaveDeviceConfigPending)
        return;
    // Without the saved configuration the firmware upload would lose it: it does not follow.
    m_bSaveDeviceConfigPending = false;
    const wxString text = "Config download failed!\nThe firmware upload does not follow.";
    UserLog::log(2, text);
    InfoWindow::showInfo(nullptr, "Error", text, 35, 5000, 1);
}

void MainFrame::OnRefreshUserMenu(wxCommandEvent&)
{
    Logger::logMessage(0, "-----MainFrame::OnRefreshUserMenu");
    if (m_userDialogManager)
        m_userDialogManager->updateMenuItems(GetMenuBar());
}

void MainFrame::OnStatusTimer(wxTimerEvent&) {}

// Opens a single dropped file by its kind and tells by the result whether it was taken. Several
// files at once, a missing file or an unknown kind give false and leave the drop to others.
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
    // The registered targets are asked first. The constructor has entered this window among them,
    // so the main window's own handling in DropFiles is reached this way too.
    if (m_dropRegistrator && m_dropRegistrator->offer(filenames))
        return true;
    return FileDropManagerBase::onDropFiles(filenames);
}

void MainFrame::showValidationNotice(int result)
{
    // 2 and 3 stand for too many errors, 4 and 5 for too many warnings; any other result opens no
    // box.
    if (result == 2 || result == 3)
        InfoWindow::showInfo(nullptr, "Validation Error",
                             "There are too many validation errors.\nPress 'Validate config' button for further details.",
                             35, 10000, 1);
    else if (result == 4 || result == 5)
        InfoWindow::showInfo(nullptr, "Validation Warning",
                             "There are too many validation warnings.\nPress 'Validate config' button for further details",
                             67, 10000, 1);
}

void MainFrame::showStoreSetAsideNotice(const wxString& text)
{
    // Long enough to read the two paths.
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE, 20000, 1);
}

void MainFrame::showValidationSummary()
{
    if (!m_quorTuneController || !m_stDataMgr)
        return;
    // Without a firmware identity there is no configuration to validate yet.
    if (m_quorTuneController->getFirmwareInfo().getVersionString().empty())
        return;
    // Validates the working model, so changes that have not been sent to the ECU count as well.
    showValidationNotice(ConfigValidatorBase::validate(&m_quorTuneController->getFirmwareInfo(),
                                                       m_stDataMgr->getWorkingModel(), nullptr, 1));
}

void MainFrame::applyFullScreen(bool fullScreen)
{
    ShowFullScreen(fullScreen, wxFULLSCREEN_ALL);
}

void MainFrame::toggleFullScreen()
{
    const bool entering = !IsFullScreen();
    if (entering)
    {
        // The notice is not kept in a variable because it destroys itself after 10 seconds, or
        // goes with this window if that closes earlier.
        new TimedNotice(this, "Full screen mode active!", "Press Shift-F11 to return.", 10);
    }
    applyFullScreen(entering);
}

void MainFrame::selectNextPage(int /*direction*/)
{
    // No document notebook yet, so never two pages to choose from.
}

void MainFrame::openLastLogFile()
{
    const wxArrayString& logs = RecentQuorFiles::getList(true, 10);
    if (logs.empty())
        return;
    // Sent as a pending event, so the log is not opened inside the caller but at a later turn of
    // the loop.
    QuorGUICommandEvent event(kCommandOpenLogFile);
    event.setVariant(wxVariant(logs[0]));
    AddPendingEvent(event);
}

void MainFrame::setProgramPath(const wxString& path)
{
    m_programPath = path;
}

void MainFrame::createErrorReport(int kind, const wxVariantHash& values)
{
    ErrorReportDialog dialog(this, kind);
    // The store is found by name in the shared context. If it is missing or of another class the
    // cast gives null, and the dialog is still opened.
    dialog.setReportStore(dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF")));
    if (m_quorTuneController)
    {
        const FirmwareInfo& info = m_quorTuneController->getFirmwareInfo();
        const EcuConfigText config(info, m_stDataMgr ? m_stDataMgr->getEcuModel() : nullptr);
        // Only a complete configuration is attached; a report without an ECU or with part of its
        // data goes without one.
        if (!config.missing())
        {
            // The serial number comes from the ECU: the package makes the name safe.
            const wxString suffix = m_configSwitchState ? m_configSwitchState->getFileSuffix() : wxString();
            dialog.setEntry("quorcfgData", wxString::FromUTF8(config.text()));
            dialog.setEntry("quorcfgName", info.getSerialNumber() + suffix + ".quorcfg");
        }
    }
    if (m_quorTuneController && !m_quorTuneController->getLogFileName().empty())
        dialog.setEntry("quorlog", m_quorTuneController->getLogFileName());
    for (const auto& entry : values)
        dialog.setEntry(entry.first, entry.second);
    dialog.ShowModal();
}

bool MainFrame::confirmExit(wxWindow* parent)
{
    if (BuildVariant::isConsole())
        return true;
    // The toolkit's own box, not the native one: a close from outside must be able to end it.
    wxGenericMessageDialog dialog(parent, "Are you sure you want to exit QuorTune?", "Confirm exit",
                                  wxYES_NO | wxICON_QUESTION);
    // Closing the box or Escape means No; without this it would take the Yes.
    dialog.SetEscapeId(wxID_NO);
    return dialog.ShowModal() == wxID_YES;
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The connection window lets pending events run while it is updated; deleting this frame
    // from inside that update would delete the window and the manager still on the stack.
    if (m_progressBarManager && m_progressBarManager->isPulsing())
    {
        // Once a request that cannot be refused has come in, the mark stays set, so the repeated
        // close is a forced one too. It is tried again after 50 milliseconds, and again as long as
        // the update has not ended.
        m_closeRetryForce = m_closeRetryForce || !event.CanVeto();
        m_closeRetry.StartOnce(50);
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // The question is put only where a No can be honoured; a forced close goes on without it.
    if (event.CanVeto() && !confirmExit(this))
    {
        event.Veto();
        return;
    }
    Logger::logMessage(0, "MainFrame::OnClose()");
    // All that is saved or released here needs the windows and the link: the window state, the
    // gauge groups, and the locks, whose releases are sent before the device stops.
    saveWindowState();
    saveGaugeGroups();
    closeLockFrames();
    // The link's worker ends while the program still runs its event loop.
    if (m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->stopDevice(true);
    // The deletion itself is put off until the loop is idle. The destructor then repeats some of
    // these steps and finds them done already.
    Destroy();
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

void MainFrame::saveWindowState()
{
    ConfigFile* file = getConfigFile(1);
    if (!file)
        return;
    MainGuiConfig state;
    // Collects position, state, device type and the pane layout in one object and writes it at
    // once. If the write fails, the log gets a line and the closing goes on.
    state.setRect(GetRect());
    state.maximized = IsMaximized();
    state.fullscreen = IsFullScreen();
    state.deviceType = m_quorTuneController ? m_quorTuneController->getDeviceType() : -1;
    if (m_frameLayoutHandler && m_frameLayoutHandler->getManager())
        state.perspective = m_frameLayoutHandler->getManager()->SavePerspective();
    if (!ConfigMgrMainGui(file).save(&state))
        Logger::log(Logger::LEVEL_ERROR, "MainFrame::saveWindowState() the window state cannot be saved in " +
                                             file->getFilePath());
}

bool MainFrame::isInTray() const
{
    // The toolkit takes an icon even where no tray shows it (a bare X server).
    return m_TaskBarIconApp != nullptr && m_TaskBarIconApp->IsIconInstalled() && wxTaskBarIcon::IsAvailable();
}

bool MainFrame::hideToTray()
{
    if (!isInTray() || m_windowReg == nullptr)
    {
        Logger::logMessage(0, "MainFrame::hideToTray() - no tray icon, nothing is hidden");
        return false;
    }
    // Every top-level window of the program, so that the restore maximises again those that were.
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* topLevel = dynamic_cast<wxTopLevelWindow*>(window);
        if (topLevel == nullptr || topLevel->IsBeingDeleted())
            continue;
        // Follows the parents upwards and registers the window when this one is among them. The
        // walk starts with the window itself, so the main window is included, and a top-level
        // window of foreign origin is not.
        for (wxWindow* up = topLevel; up != nullptr; up = up->GetParent())
            if (up == this)
            {
                m_windowReg->registerWindow(topLevel);
                break;
            }
    }
    m_windowReg->UpdateList();
    m_windowReg->Minimize();
    return true;
}

void MainFrame::OnIconize(wxIconizeEvent& event)
{
    // Minimised with a tray icon, the program leaves the task bar for the tray; without one
    // it stays an ordinary minimised window, the only way back the user has.
    if (event.IsIconized() && isInTray())
        hideToTray();
    event.Skip();
}

void MainFrame::OnActivate(wxActivateEvent& event)
{
    // The mark is taken back at once, so that coming back from the tray maximises the windows one
    // time and not at every later activation.
    if (event.GetActive() && m_TaskBarIconApp && m_TaskBarIconApp->IsRestored())
    {
        m_TaskBarIconApp->setRestored(false);
        if (m_windowReg)
            m_windowReg->Maximize();
    }
    // The first event acts, whether it activates or deactivates.
    if (m_optionsDone)
        return;
    // Set before anything is done, because the options can open dialogs, and these cause further
    // activation events that would start them again.
    m_optionsDone = true;
    actOnOptions();
}

void MainFrame::actOnOptions()
{
    // The conversion comes first and ends the method: with both switches given, -play is not
    // looked at.
    const auto convert = m_options.find("-convert");
    if (convert != m_options.end())
    {
        auto* converter = new Raw2HighConverterDialog(this);
        converter->addInputFile(convert->second);
        converter->CentreOnScreen(wxBOTH);
        converter->Show();
        return;
    }
    const auto play = m_options.find("-play");
    if (play != m_options.end() && m_quorTuneController)
    {
        // The log's own road validates a K5 configuration once it has been read.
        openLog(play->second);
    }
    for (const char* quick : {"-quickupload", "-quickfirmwareupload", "-quickconfigupload"})
        if (m_options.find(quick) != m_options.end())
            Logger::logMessage(0, "MainFrame: the switch %s does nothing in this build", quick);
}

void MainFrame::uploadConfig()
{
    if (m_configManager)
        m_configManager->uploadConfig(kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::filteredUploadConfig()
{
    if (m_configManager)
        m_configManager->filteredUpload(kConfigTableUnknown, kConfigTablesBoth);
}

void MainFrame::verifyConfig()
{
    if (m_configManager)
        m_configManager->verifyConfigFile(wxString());
}

void MainFrame::advancedUploadConfig(int configSwitchState, int target)
{
    if (m_configManager)
        m_configManager->uploadConfig(configSwitchState, target);
}

// Runs one of three actions on a configuration file and returns the path that was used, for the
// list of recent files. For an empty path the manager asks the user itself and is then asked which
// file it was. State and target count only for the advanced upload; the others work with an
// unknown table state and both tables. Without a manager the result is empty.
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
    // The text goes to field 4, which needs at least five fields, so a missing bar is made and a
    // shorter one extended first.
    if (!bar)
        bar = CreateStatusBar(5);
    else if (bar->GetFieldsCount() < 5)
        bar->SetFieldsCount(5);
    bar->SetStatusText(" RT flow: N/A", 4);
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
    // Sets the mark for the time of the rebuild and clears it on every way out, an exception
    // included. A mark left standing would turn each later rebuild into one that only waits.
    struct Running
    {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_rebuildRunning);
    do
    {
        // Cleared before the pass, so that a request arriving during it is noticed afterwards.
        // Several requests in one pass are answered by a single further one.
        m_rebuildPending = false;
        rebuildOnce();
    } while (m_rebuildPending);
}

// One full pass: clear the display, change the layout if the device differs, build the user menus,
// open the gauge stores, show or restore the groups, load the user data, and bring the menus up to
// date. The layout comes before the objects sent to it, and the stores are opened before groups
// are shown from them.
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

    // Three cases: a new device is prepared here, one that logOpened has prepared already is left
    // alone, and for the same device the groups are only hidden, to be restored further down.
    if (isDeviceChanged && !(m_devicePrepared && m_preparedDevice == device))
        prepareForDevice(device);
    else if (!isDeviceChanged && m_gaugeGroupManager)
        m_gaugeGroupManager->hideAllGroups();

    LogHistoryMgr* history = m_quorTuneController->getLogHistory();
    if (isDeviceChanged)
    {
        initFrameLayout();
        // Ends the freeze that prepareForDevice began, now that the new tool bars are in place.
        // The flag pairs each Freeze with one Thaw; the toolkit counts them, and a missing one
        // would leave the window blank.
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
        // The settings may be absent; the names of both stores are then looked for in the shipped
        // settings where there is a separate tree.
        ConfigFile* settings = getConfigFile(0);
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
        // From here the device counts as the current one, so the next rebuild for it keeps the
        // layout and only hides and restores the groups.
        m_prevDevice = device;
        m_devicePrepared = false;
        handOverToLayoutAgain(firmware);
    }

    const int offline = m_quorTuneController->getOfflineState();
    Logger::logMessage(0, "m_quorTuneController->getOfflineState(): %d", offline);

    // The first rebuild and each change of device start with the groups chosen for start-up. In
    // the other rebuilds restoreGroups below brings back those that were hidden above.
    if (m_bGaugesStartup || isDeviceChanged)
        showStartupGaugeGroups(offline);

    loadUserDataToModels();

    // The exact opposite of the condition for the start-up groups, so a pass does one or the
    // other. The user data has been loaded into the models by then.
    if (!m_bGaugesStartup && !isDeviceChanged && m_gaugeGroupManager)
        m_gaugeGroupManager->restoreGroups();
    if (m_userDialogManager)
        m_userDialogManager->restoreDialogs();
    m_bGaugesStartup = false;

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

void MainFrame::clearForRebuild()
{
    if (wxStatusBar* bar = GetStatusBar())
        for (int field = 0; field < bar->GetFieldsCount(); ++field)
            bar->SetStatusText(wxString(), field);

    // Destroy only marks the frame and deletes it later, so it can still be found by its name for
    // a moment; OnLiveVeAnalyzer looks at IsBeingDeleted for that reason.
    if (wxWindow* analyzer = wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
        analyzer->Destroy();
}

// Takes down what belongs to the old device: the gauge groups, the layout, and the descriptors,
// which are loaded for the new one. The two members set at the end tell rebuildOnce that this is
// done and for which device. It can run a second time before a rebuild, if yet another device
// turns up, and the window is still frozen only once.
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
    // The dialogs go before the menus they were opened from, and the new menus are built before
    // the state of their items is updated.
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
    // After the layout has been cleared and loaded again its tools know none of these objects. The
    // set is that of the constructor, together with the file player, the user dialogs and the
    // gauge groups.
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
    // A live connection goes before the offline state, where 1 stands for a log and 2 for a
    // configuration file. Anything else keeps the value for no input.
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
    // The replay tools are for looking at recorded data, so they need two things: no connection,
    // and at least one real-time record in the history. The player is then reset to begin afresh.
    if (!m_quorTuneController->isConnected() && history && history->getRecordCount(LogHistoryMgr::LHK_REALTIME) != 0)
        if (FilePlayCommander* player = m_quorTuneController->getFilePlayCommander())
        {
            player->enablePlayTool(true);
            player->enableSpeedTool(true);
            player->enableRepeatTool(true);
            player->resetPlayer();
        }
}

// Searches the folder and those below it for the newest .quorcfg file whose header carries the
// given serial number. No folder, no number or no match gives an empty path. Files of the same age
// are decided by their sorted order, as only a strictly later time replaces the choice.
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
        // The time is compared first, so headers are read only for files that could still win.
        // newest moves with a match alone; a newer file of another ECU therefore does not hide an
        // older one that fits.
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

// Lets the user bring a configuration back after new firmware. Answer 1 proposes the newest saved
// file, 2 asks for one of the default configurations, and the skip answer ends it. Only a device
// of type 2 is asked which it shall be, and not if its configuration has just been saved; the rest
// go on as with 1. The result is false only for the skip.
bool MainFrame::offerConfigUploadAfterFirmware()
{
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
        // The serial number limits the proposal to files saved from this very ECU; the user can
        // still pick another in the dialog or cancel it.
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
    // Cleared before the upload is started, so that a rebuild caused by it does not make the same
    // offer again.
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
    // The configuration has just been uploaded, validated or declined, so the next connection does
    // not add a summary of its own.
    m_bValidateOnConnect = false;
    return true;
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
    // The label &3  /logs/R&&D.quorlog is read as 3  /logs/R&D.quorlog. Cutting at the first blank
    // leaves the path with one blank before it, which the trim removes; blanks inside the path
    // stay.
    const wxString label = wxMenuItem::GetLabelText(item->GetItemLabel());
    const int blank = label.Find(' ');
    if (blank == wxNOT_FOUND)
        return wxString();
    wxString path = label.Mid(static_cast<size_t>(blank) + 1);
    path.Trim(false);
    return path;
}
}

// Opens a configuration file as the offline input. The path showdialog stands for asking the user.
// The header is read first: if no header file is known for its firmware the input stays as it was,
// and checkFirmwareHeader is called for that version. Otherwise the controller takes the file and
// the window is rebuilt for it.
void MainFrame::openQuorCfg(const wxString& pathArg)
{
    if (!m_quorTuneController)
        return;
    wxString path = pathArg;
    if (path == "showdialog")
    {
        const wxArrayString configs = RecentQuorFiles::getList(false, kRecentCount);
        wxString start;
        // Starts where the first recent configuration lies. Without one the folder depends on
        // whether an ECU has been used before.
        if (!configs.empty())
        {
            start = folderOf(configs[0]);
            Logger::logMessage(0, "%s", "MainFrame::openQuorCfg() - folder: " + start);
        }
        else
            start = DirHelper::getDir(usedEcuBefore() ? 1 : 11);
        wxFileDialog dialog(this, wxFileSelectorPromptStr, start, wxEmptyString, kConfigFilter, wxFD_OPEN);
        path = FileDialogPath::ask(dialog);
        if (path.empty())
            return;
    }
    DirHelper::ensureDir(1, folderOf(path));

    FirmwareConfigData config;
    FirmwareConfigParser parser(config);
    // Only the header is wanted at this point, to learn the firmware the file was made for; the
    // controller gets the path itself further down.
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
        UserLog::log(2, "Can't open config!");
        wxStringToStringHashMap variables;
        variables["firmware_version"] = version;
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("header_not_found", &variables));
        checkFirmwareHeader(version);
        return;
    }

    // The controller has to take the file before the rebuild, which asks it for the device type
    // and the firmware.
    m_quorTuneController->selectInputQuorCfg(path);
    if (m_userDialogManager)
        m_userDialogManager->updateMenuItems(GetMenuBar());
    RecentQuorFiles::updateFile(path, false);
    updateRecentMenus(2);
    // The status texts come after this, because the rebuild clears all fields.
    RebuildGUI();
    setStatusField(kStatusText, " Config: " + wxFileName(path).GetName());
    setStatusField(kStatusFirmware, wxString());
    setStatusField(kStatusRate, "N/A");
    postToToolBars(stoppedDeviceEvent());
    if (m_inputSourceMenu && m_inputSourceMenu->FindItem(MF_OPEN_CONFIG))
        m_inputSourceMenu->Check(MF_OPEN_CONFIG, true);
    if (m_quorTuneController->getDeviceType() == 1)
        showValidationSummary();
}

// Decides what opening a configuration means. Without a connected ECU it becomes the offline
// input. A connected device that is neither K5 nor orbel is stopped first and the file opened the
// same way. For the other two the user chooses between upload, advanced upload, verification and
// going offline.
void MainFrame::OnOpenQuorCfg(const wxString& path)
{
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
    // Enters the file in the recent list if there is one; a manager that was left without a choice
    // returns an empty path, which is not recorded.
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
        // Without the viewer for the table switch the state is passed on as -1.
        const int state = m_configSwitchState ? m_configSwitchState->getTableIndex() : -1;
        ConfigSwitchAdvancedUploadDialog advanced(this, state, wxID_ANY, "Upload Advanced");
        if (advanced.ShowModal() != wxID_OK)
            break;
        const int type = advanced.getUploadConfigType();
        Logger::logMessage(0, "uploadConfigType: %d", type);
        record(openConfigFile(given, OPEN_CONFIG_ADVANCED_UPLOAD, state, type));
        break;
    }
    case OpenQuorCfgDialog::ANSWER_VERIFY: openConfigFile(given, OPEN_CONFIG_VERIFY); break;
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
    // Only the first item orders a clean-up; those that follow before it runs are freed by the
    // same call.
    m_itemsToDispose.push_back(item);
    // A call still waiting when the window goes is dropped with it: the destructor frees them.
    if (m_itemsToDispose.size() == 1)
        CallAfter([this] { disposeItems(); });
}

void MainFrame::disposeItems()
{
    std::vector<wxMenuItem*> items;
    // The list is emptied by the swap before anything is deleted, so an item added during the
    // deletion starts a new batch with a clean-up of its own.
    items.swap(m_itemsToDispose);
    for (wxMenuItem* item : items)
        delete item;
}

// Builds the File menu anew in place, since the menu object itself stays on the bar. It unbinds
// the recent-file items, takes everything out, keeps what others put in, appends the rows of the
// table, puts the foreign items back and restores which commands were enabled. A number other than
// 0 does nothing.
void MainFrame::GenerateMenu(int which)
{
    if (which != 0 || !m_fileMenu)
        return;
    for (wxMenu* menu : {m_recentLogMenu, m_recentConfigMenu})
        if (menu)
            for (wxMenuItem* item : menu->GetMenuItems())
            {
                // The loop does not tell the two menus apart, so both handlers are tried for each
                // id; unbinding a pair that was not bound only returns false.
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
    // Each removal moves the next item up to position 0. Own items go to the list for later
    // disposal, others are set aside in their order.
    while (m_fileMenu->GetMenuItemCount() > 0)
    {
        wxMenuItem* item = m_fileMenu->FindItemByPosition(0);
        if (ours(item))
        {
            // Separators and submenus have no state worth keeping; for the commands the state is
            // stored under the id, which is the same in the new menu.
            if (!item->IsSeparator() && !item->GetSubMenu())
                enabled[item->GetId()] = item->IsEnabled();
            disposeLater(m_fileMenu->Remove(item));
        }
        else
            foreign.push_back(m_fileMenu->Remove(item));
    }
    // The previous two went out with the items they hung on and are freed with them, so the
    // members must not point to them any longer.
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
    // The last two places are left for the separator and Exit: with 9 items the first foreign one
    // is inserted at 7. Counting upwards keeps their order.
    for (size_t i = 0; i < foreign.size(); ++i)
        m_fileMenu->Insert(exitAt + i, foreign[i]);
    // The line with the current ECU is a label that is appended disabled, so no earlier state is
    // laid over it. Commands that are no longer in the menu are passed over.
    for (const auto& state : enabled)
        if (wxMenuItem* item = m_fileMenu->FindItem(state.first); item && state.first != MF_CURRENT_ECU)
            item->Enable(state.second);
    updateRecentMenus(3);
}

// flags is a sum: 1 for the logs, 2 for the configurations, 3 for both. The items of the chosen
// menus are thrown out and made again from the store. A store that cannot be read leaves the menu
// empty and a line in the log.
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
            // The item is unbound before it is removed, because its id is not used again and its
            // binding would otherwise stay with the window.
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
            // A fresh id for each item, bound to the handler of its kind. Which file it stands for
            // is not stored anywhere else: the handler reads the path back from the label.
            const int id = wxNewId();
            wxString shown = files[i];
            // Doubled so that the menu shows an & in a path as it is; recentItemPath gets the
            // single one back.
            shown.Replace("&", "&&");
            kind.menu->Append(id, wxString::Format("&%d  ", static_cast<int>(i + 1)) + shown);
            Bind(wxEVT_MENU, kind.handler, this, id);
        }
    }
}

void MainFrame::OnSelectRecentLog(wxCommandEvent& event)
{
    const wxString path = recentItemPath(m_recentLogMenu, event.GetId());
    if (path.empty())
        return;
    // A file that is gone is taken off the list and the menu, but only after the user has been
    // told.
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
    // Goes through OnOpenQuorCfg, so a connected ECU brings the same question as when the file is
    // chosen in a dialog.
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
    const wxString start = logs.empty() ? DirHelper::getDir(1, true) : folderOf(logs[0]) + wxFileName::GetPathSeparator();
    FileOpenDlg dialog(this, "Open QUOR related files", start, FileOpenDlg::KIND_ALL);
    const int answer = dialog.ShowModal();
    // A cancel, the close box or a drag out of the list opens nothing.
    if (answer != wxID_OK && answer != wxID_YES)
        return;
    const wxString path = dialog.GetPath(true);
    if (path.empty())
        return;
    // Upper case makes the endings below fit however the name is written.
    const wxString upper = path.Upper();
    // The two answers are two ways to open: OK takes the file into this window according to its
    // kind, Yes opens it in a separate frame, which is possible for logs only. Other combinations
    // do nothing.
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
        // The input tool follows the controller's notice of the new input.
        if (m_quorTuneController)
            m_quorTuneController->selectInputECU();
    }
    else if (id == MF_OPEN_LOG_FRAME)
    {
        wxFileDialog dialog(this, wxFileSelectorPromptStr, DirHelper::getDir(1), wxEmptyString, kLogFilter, wxFD_OPEN);
        const wxString path = FileDialogPath::ask(dialog);
        if (!path.empty())
            openLogInSeparateFrame(path);
    }
}

void MainFrame::openTriggerLog(const wxString& path)
{
    showTriggerLogGraph(nullptr, path, TriggerLogManager::kModeFile);
}

void MainFrame::OnErrorReports(wxCommandEvent& event)
{
    if (event.GetId() == MF_ERROR_REPORTING || event.GetId() == MF_SHARING_CENTER)
    {
        // Two commands share this dialog and differ only in the kind of report. The empty map
        // means that the caller adds no entries of its own to those taken from the ECU and the
        // log.
        createErrorReport(event.GetId() == MF_SHARING_CENTER ? REPORT_KIND_SHARING : REPORT_KIND_ERROR, wxVariantHash());
        return;
    }
    auto* store = dynamic_cast<ErrorReportManagerIF*>(QuorContextHelper::getObject("ErrorReportManagerIF"));
    ErrorReportListDialog dialog(this, store);
    dialog.ShowModal();
}

void MainFrame::OnTriggerLog(wxCommandEvent&)
{
    int source = 0;
    {
        // The selector is gone before a second dialog or the graph opens; its answer says where
        // the trigger log comes from, and any other answer ends here.
        TriggerLogSelector selector(this);
        source = selector.ShowModal();
    }
    if (source == TriggerLogSelector::SOURCE_K5)
    {
        QuorDeviceControllerBase* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
        showTriggerLogGraph(device, wxEmptyString, TriggerLogManager::kModeK5);
    }
    else if (source == TriggerLogSelector::SOURCE_FILE)
    {
        wxFileDialog dialog(this, "Open triggerlog", wxEmptyString, wxEmptyString,
                            "Log files (*.triggerlog)|*.triggerlog;|Any files (*.*)|*.*", wxFD_OPEN);
        const wxString path = FileDialogPath::ask(dialog);
        if (!path.empty())
            openTriggerLog(path);
    }
}

void MainFrame::showTriggerLogGraph(QuorDeviceControllerBase* device, const wxString& path, int mode)
{
    // Only a capture hears the communication events.
    auto* graph = new TriggerLogGraph(this, mode == TriggerLogManager::kModeK5 ? m_eventDispatcher : nullptr,
                                      wxEmptyString);
    // Graph and manager need each other, so the graph is made first, passed to the manager, and
    // then given the manager.
    auto* manager = new TriggerLogManager(device, path, graph, mode);
    manager->setOwner(this);
    // From here the graph owns the manager.
    graph->setManager(manager);
    TriggerLogGraph::setHelpHandler([](const wxString& topic) { HelpHelper::displayHelp(topic); });
    // Only the latest graph is remembered here. Earlier ones stay open and look after themselves.
    m_triggerLogGraph = graph;
    m_triggerLogManager = manager;
    // The notice of a destroyed window travels up from child windows too, so the sender is
    // compared with the graph itself. The second comparison keeps an older graph from clearing the
    // members after a newer one has taken its place.
    graph->Bind(wxEVT_DESTROY, [this, graph](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == graph && m_triggerLogGraph == graph)
        {
            m_triggerLogGraph = nullptr;
            m_triggerLogManager = nullptr;
        }
    });
    graph->Show();
}

void MainFrame::openLogInSeparateFrame(const wxString& path)
{
    wxVariantHash params;
    // The variant carries a plain wxObject pointer, so the window is cast step by step on the way
    // in and the receiver has to cast it back.
    params["parent"] = wxVariant(static_cast<wxObject*>(static_cast<wxWindow*>(this)));
    params["logfile"] = path;
    auto* core = new QuorTuneCore(params);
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

// ---- Analyser and wizards -----------------------------------------------------------------

void MainFrame::OnLiveVeAnalyzer(wxCommandEvent&)
{
    if (wxWindow* open = wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
        if (!open->IsBeingDeleted())
        {
            open->Raise();
            open->SetFocus();
            return;
        }
    // A table is returned only when a description is loaded and the data manager exists, so after
    // the test below neither needs another check.
    QuorTableDesc* table = veTableDescriptor(false);
    if (table == nullptr)
        return;
    MTConfigData* description = MTConfigData::getGlobal();
    auto* analyzer = new RTLiveAnalyzer(this, m_rtDataMgr, m_stDataMgr, &description->getSymbolMgr(), table);
    analyzer->Show();
}

// Finds the VE table in use. A nonzero alphan selects veTableTblTPS; without that symbol, a
// nonzero value in either of the two hybrid symbols does, so 0 and 3000 also select it. In all
// other cases it is veTableTbl. When no switch of either kind exists, pressureWithoutSwitch
// decides between veTableTbl and null. A name that is not in the description gives null as well.
QuorTableDesc* MainFrame::veTableDescriptor(bool pressureWithoutSwitch) const
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded() || !m_stDataMgr)
        return nullptr;
    bool throttle = false;
    if (Symbol* alphan = description->getSymbol("alphan"))
        throttle = m_stDataMgr->getValue(*alphan, 0, 0) != 0;
    else
    {
        Symbol* hybridA = description->getSymbol("hybrid_rpm_a");
        Symbol* hybridM = description->getSymbol("hybrid_rpm_m");
        if ((!hybridA || !hybridM) && !pressureWithoutSwitch)
            return nullptr;
        throttle = hybridA && hybridM &&
                   (m_stDataMgr->getValue(*hybridA, 0, 0) != 0 || m_stDataMgr->getValue(*hybridM, 0, 0) != 0);
    }
    const auto table = description->m_tableDescs.find(throttle ? "veTableTblTPS" : "veTableTbl");
    if (table == description->m_tableDescs.end())
        return nullptr;
    return table->second;
}

void MainFrame::OnRealtimeStatistics(wxCommandEvent& event)
{
    QuorTableDesc* table = veTableDescriptor(true);
    LogHistoryMgr* history = m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr;
    if (table == nullptr || history == nullptr)
    {
        Logger::logMessage(0, "MainFrame::OnRealtimeStatistics(): no VE table or no log history");
        return;
    }
    // One window serves two commands; the last argument tells it whether it was opened for tuning
    // the VE table.
    auto* statistics = new RTDataStat(this, history, m_quorTuneController->getLogHistoryObservable(), table,
                                      event.GetId() == MF_VE_TUNE_BY_STATISTICS);
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
    {
        // Registering is not enough: the viewer also needs the pointer to its manager, as with the
        // table switch in createDirectors, and the manager has to be told that its viewers have
        // changed.
        live->registerViewer(statistics);
        statistics->m_manager = live;
        live->setViewersChanged();
    }
    // openLog uses this id to find the window and delete it before another log replaces the
    // history.
    m_rtDataStatId = statistics->GetId();
    statistics->Show();
}

void MainFrame::OnDataAcquisition(wxCommandEvent&)
{
    QuorTableDesc* table = veTableDescriptor(true);
    LogHistoryMgr* history = m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr;
    if (table == nullptr || history == nullptr)
        return;
    // Gets the controller besides the history, unlike the statistics window, and no id is kept, so
    // openLog does not close it.
    auto* acquisition = new RTDataAquisition(this, m_quorTuneController, history,
                                             m_quorTuneController->getLogHistoryObservable(), table);
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
    {
        live->registerViewer(acquisition);
        acquisition->m_manager = live;
        live->setViewersChanged();
    }
    acquisition->Show();
}

void MainFrame::OnWizards(wxCommandEvent& event)
{
    MTConfigData* description = MTConfigData::getGlobal();
    const bool loaded = description && description->isLoaded();
    const bool ecu = m_quorTuneController && m_quorTuneController->isEcuConnected();
    // The same conditions that enable the item, asked again, because the link may have gone since
    // the menus were last updated.
    if (event.GetId() == MF_TPS_CALIBRATION_WIZARD && loaded && ecu)
    {
        TPSCalibrationWizard wizard(this, m_stDataMgr, m_rtDataMgr, &description->getSymbolMgr());
        wizard.RunWizard(wizard.getPage(0));
        return;
    }
    if (event.GetId() == MF_WBO2_CALIBRATION_NEW && loaded && ecu)
    {
        CommandRequestBase* commands = m_quorTuneController->getDevice();
        if (!commands)
        {
            Logger::logMessage(0, "void MainFrame::OnWizards(wxCommandEvent&) in line:%d Cannot cast to CommandRequestBase*",
                               __LINE__);
            return;
        }
        WBO2CalibrationDialog dialog(this, m_rtDataMgr, m_stDataMgr, &description->getSymbolMgr(), commands);
        dialog.setHeatingThreshold(8.0);
        dialog.ShowModal();
        return;
    }
    // No description, no ECU or another command: nothing of ours.
    event.Skip();
}

void MainFrame::OnGaugeGroupsEditor(wxCommandEvent&)
{
    // The window lives until it is closed.
    auto* editor = new GaugeGroupEditor(this, m_gaugeGroupManager);
    editor->createControls();
    editor->Show();
}

void MainFrame::OnAdvFrame(wxCommandEvent& event)
{
    // Both calibration windows are built by the same steps. The id picks the dialog, the symbol on
    // the dial and its descriptor; any command other than the WBO2 one is taken as the throttle
    // calibration.
    const bool wbo2 = event.GetId() == MF_WBO2_CALIBRATION;
    const wxString dialogName = wbo2 ? "widebandCalibration" : "TPSCalibration";
    const wxString gaugeSymbol = wbo2 ? "stallO2" : "tpsADC";
    const wxString descriptor = wbo2 ? "wbo2Cal" : "adc255Gauge";
    const wxString calibrationSymbol = "wbo2_calibration";
    MTConfigData* description = MTConfigData::getGlobal();
    UserDialog* dialog = description != nullptr ? description->m_userDialogs.findDialog(dialogName) : nullptr;
    if (dialog == nullptr)
    {
        Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() dialogname not found: ", static_cast<const char*>(dialogName.utf8_str()));
        return;
    }
    Symbol* symbol = nullptr;
    if (wbo2)
    {
        // A dialog has been found, so the description is not null here. The symbol is needed for
        // the WBO2 window alone and stays null for the other.
        symbol = description->getSymbol(calibrationSymbol);
        if (symbol == nullptr)
        {
            Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() SYMBOL not found: ",
                               static_cast<const char*>(calibrationSymbol.utf8_str()));
            return;
        }
    }
    Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() create frame: GaugeCarrierAdvFrame: ",
                       static_cast<const char*>(dialogName.utf8_str()));
    auto* frame = new GaugeCarrierAdvFrame(this, wxID_ANY, dialog->m_title, wxPoint(10, 10), 1, wxDEFAULT_FRAME_STYLE);
    frame->setRTDataMgr(m_rtDataMgr);
    frame->setSTDataMgr(m_stDataMgr);
    Logger::logMessage(0, "MainFrame::OnAdvFrame() GaugeCarrierAdvFrame craeted!!!!!!!");
    if (wbo2)
    {
        // Only the WBO2 window sends calibration commands, so only it gets this object and a
        // viewer that follows the calibration symbol.
        auto* calibration = new CalibrationWBO2;
        calibration->setCommandRequest(m_quorTuneController ? m_quorTuneController->getDevice() : nullptr);
        frame->setCalibration(calibration);
        frame->addCalibrationViewer(calibrationSymbol, new STDataViewerCalibration(*symbol));
    }
    frame->addDialogPanel(dialog, &description->getSymbolMgr());
    GaugeProperties gauge;
    gauge.id = -1;
    gauge.x = 0;
    gauge.y = 0;
    gauge.width = 220;
    gauge.height = 220;
    gauge.name = gaugeSymbol;
    gauge.type = GaugeProperties::KIND_DIAL;
    gauge.descriptor = descriptor;
    gauge.properties["showBorder"] = false;
    frame->addGaugePanel(gauge);
    frame->Show();
}

void MainFrame::OnIgnitionLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IGNITION_LOCK, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnIacLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IAC_LOCK, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnIacControl(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IAC_CONTROL, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnTachometerLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_TACHOMETER_LOCK, this, m_rtDataMgr, lockCommands());
}

CommandRequestBase* MainFrame::lockCommands() const
{
    // The lock tools send their requests through the device. The result is null without a
    // controller, and the tool windows are opened with it all the same.
    return m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
}

void MainFrame::closeLockFrames()
{
    // Their releases go out while the link still runs.
    std::vector<wxWindow*> lockFrames;
    // Collected before anything is deleted, since each deletion changes the list of children.
    for (wxWindow* child : GetChildren())
        if (dynamic_cast<IgnitionLockFrame*>(child) != nullptr)
            lockFrames.push_back(child);
    for (wxWindow* child : lockFrames)
    {
        // Deleted on the spot, and off the pending list first: a frame the user has just closed
        // may still wait there, and its releases would go out too late or the deletion would
        // happen twice.
        wxPendingDelete.DeleteObject(child);
        delete child;
    }
}

// ---- Descriptor editors ------------------------------------------------------------------

void MainFrame::OnNewSymbolDescriptor(wxCommandEvent&)
{
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        (new NewGaugeDescriptorDialog(this, descriptors))->Show();
}

void MainFrame::OnFlagsDescriptorEditor(wxCommandEvent&)
{
    // The editor shows itself, or says why it cannot and closes.
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        new QuorFlagDescEditor(this, descriptors->getFlagDescManager());
}

void MainFrame::OnMultiGraphProfiles(wxCommandEvent&)
{
    // A new one each time; it shows itself.
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        new MVG_ProfilesEditor(this, descriptors);
}

void MainFrame::OnSdCard(wxCommandEvent& event)
{
    // Searching, opening an image and reading a card make their own checks further down. The three
    // logging commands need a connected ECU, which is tested once for all of them.
    if (event.GetId() == MF_SD_SEARCH)
        searchSdFiles();
    else if (event.GetId() == MF_SD_OPEN_IMAGE)
        openSdImageFile();
    else if (event.GetId() == MF_SD_CARD_READER)
        saveSdCardImage();
    else if (event.GetId() == MF_SD_LOG_START || event.GetId() == MF_SD_LOG_STOP || event.GetId() == MF_SD_LOG_ERASE)
    {
        if (!m_sdCardDirector || !m_quorTuneController || !m_quorTuneController->isConnected())
        {
            UserLog::logById("ecu_not_found_1");
            wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK, this);
        }
        else if (event.GetId() == MF_SD_LOG_START)
            m_sdCardDirector->startLog();
        else if (event.GetId() == MF_SD_LOG_STOP)
            m_sdCardDirector->stopLog();
        else
            m_sdCardDirector->eraseCard();
    }
    else
        Logger::logMessage(0, "MainFrame::OnSdCard(): not available in this build");
}

void MainFrame::searchSdFiles()
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    // Two conditions have to hold, a loaded description and a connected ECU, and each has its own
    // message.
    if (!device || !m_quorTuneController->isConnected())
    {
        UserLog::logById("ecu_not_found_1");
        wxMessageBox("ECU is not detected!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    // The dialog destroys itself when it closes.
    auto* dialog = new SDCardDialog(this, &m_quorTuneController->getFirmwareInfo(),
                                    m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, description, device);
    dialog->ShowModal();
}

void MainFrame::openSdImageFile()
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    wxFileDialog chooser(this, "Choose SD Card image file", DirHelper::getDir(DirHelper::DIR_ECU), wxEmptyString,
                         "All files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const wxString path = FileDialogPath::ask(chooser);
    if (!path.empty())
        openSdCardImage(path);
}

void MainFrame::saveSdCardImage()
{
    wxString path;
    {
        // The dialog is closed and gone before the image it has written is opened.
        SDCardSaveDialog saver(this);
        if (saver.ShowModal() != 1)
            return;
        path = saver.getImagePath();
    }
    openSdCardImage(path);
}

void MainFrame::openSdCardImage(const wxString& path)
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", wxMessageBoxCaptionStr, wxOK, this);
        return;
    }
    // A negative size marks an image that cannot be read. No dialog is made for it then, so the
    // handler is deleted here.
    auto* handler = new SDImageHandler(path);
    if (handler->getImageSize() < 0)
    {
        delete handler;
        wxMessageBox("Cannot read the SD Card image file:\n" + path, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // The dialog destroys itself when it closes.
    auto* dialog = new SDCardDialog(this, m_quorTuneController ? &m_quorTuneController->getFirmwareInfo() : nullptr,
                                    m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, description, handler);
    dialog->ShowModal();
}

void MainFrame::OnOrbelEmergencyRevival(wxCommandEvent&)
{
    // The flood needs the ECU port to itself.
    if (m_quorTuneController)
        m_quorTuneController->startDevice(false);
    CommunicationBase* port = SerialHelper::getECUComm();
    if (port)
    {
        // The port is switched to the rate of the flood only after the device has been stopped, so
        // that nobody else is using it.
        port->setBaudRate(SFloodProcess::kBaudRate);
        SFloodProcess process(port);
        {
            SFloodDialog dialog(this, &process);
            // The dialog watches the process only while it lives. It is taken off again before the
            // block ends, because the process must not report to a dialog that is gone.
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

void MainFrame::OnHelp(wxCommandEvent&)
{
    const wxString topic = "Intro";
    // The full help frame: contents, index and search beside the page.
    if (!HelpHelper::displayHelp(topic))
    {
        Logger::logMessage(0, "%s", "MainFrame::OnHelp() no help page for the topic " + topic);
        wxMessageBox("The help has no page \"" + topic + "\".", "Help", wxOK | wxICON_ERROR, this);
    }
}

void MainFrame::OnPreferences(wxCommandEvent&)
{
    QTPreferencesDialog dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnClearLogWindow(wxCommandEvent&)
{
    // The pane may be missing or of another class, and it may have no log window; in each of these
    // cases there is nothing to clear.
    if (auto* pane = dynamic_cast<DebugPanel*>(m_frameLayoutHandler ? m_frameLayoutHandler->getLogPane() : nullptr))
        if (UserLogWindow* log = pane->getLogWindow())
            log->clear();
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
        return;
    }
    // Every tool bar docked and shown at the top again, one row each as the layout made them.
    int row = 0;
    // row goes up for each tool bar, also for one the manager does not know, so the bars keep the
    // rows of their order in the layout.
    for (wxToolBar* toolBar : m_frameLayoutHandler->getToolBars())
    {
        // For a window it does not manage, the manager returns an empty pane instead of failing;
        // IsOk tells the two apart.
        wxAuiPaneInfo& pane = manager->GetPane(toolBar);
        if (pane.IsOk())
            pane.ToolbarPane().Top().Dock().Row(row).Position(0).Show();
        ++row;
    }
    // Changes to the pane data are not visible until the manager is updated, so one call after the
    // loop shows them all together.
    manager->Update();
}

void MainFrame::OnGpsCommunication(wxCommandEvent&)
{
    GPSConfigDialog2 dialog(this, m_quorTuneController);
    dialog.ShowModal();
}

void MainFrame::OnEnvironmentConfig(wxCommandEvent&)
{
    showEnvironmentConfigDialog(this);
}

void MainFrame::OnTorqueConfig(wxCommandEvent&)
{
    showTorqueConfigDialog(this);
}

void MainFrame::OnFirmwareParameters(wxCommandEvent&)
{
    // The dialog gets a pointer to the controller's own identity object and not a copy; without a
    // controller it gets null.
    showParametersConfigDialog(this, m_quorTuneController ? &m_quorTuneController->getFirmwareInfo() : nullptr);
}

void MainFrame::OnConfigDownload(wxCommandEvent& event)
{
    // The flag tells the two download commands apart; OnFirmwareUpload passes false when it
    // fetches the configuration by itself.
    if (m_configDownloadDirector)
        m_configDownloadDirector->saveDeviceConfig(event.GetId() == MF_CONFIG_DOWNLOAD_TO);
}
