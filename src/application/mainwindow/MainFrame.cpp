// The main window's construction, event table, closing and tray; the other MainFrame*.cpp files hold the rest.
#include "application/mainwindow/MainFrame.h"

#include "application/app/EcuLinkProcess.h"
#include "application/app/QuorTuneController.h"
#include "application/app/UserMenuRefresher.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/StatusTextDesc.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDropRegistrator.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/StringHelper.h"
#include "viewers/widgets/ToolbarCode.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/MainGuiConfig.h"
#include "foundation/config/QTPreferencesIni.h"
#include "foundation/config/SymbolMgr.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialHelper.h"
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"
#include "tuning/editors/UnsentEditsQuestion.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "foundation/events/ECULogEvent.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/events/SelectInputEvent.h"
#include "tools/firmware/FirmwareDirector.h"
#include "tools/gaugedesign/MVG_EditorLauncher.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/BestSizes.h"
#include "shell/gui/ChoiceWidths.h"
#include "shell/gui/DialogEscapeKey.h"
#include "shell/gui/IconHelper.h"
#include "shell/gui/UserDialogFrameFactoryIF.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WindowReg.h"
#include "shell/gui/WorkingDirDb.h"
#include "tools/hotkeys/wxHotKeyProfileManager.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "tools/logtools/Raw2HighConverterDialog.h"
#include "application/mainwindow/LiveFrameWatch.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "application/mainwindow/QuorTaskBarIcon.h"
#include "foundation/platform/CoveredPaints.h"
#include "foundation/platform/FirstShowSize.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/projects/ProjectHelper.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tools/reports/ErrorReportManager.h"
#include "tools/reports/ErrorReportServer.h"
#include "viewers/rtdatastat/RTDataAquisition.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "tools/sdcard/SDCardDirector.h"
#include "tools/settings/QTPreferencesDialog.h"
#include "tools/settings/SerialConfigDialog.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "tuning/tables/TableEditorFactory.h"
#include "tuning/tables/TableEditorGL_Factory.h"
#include "tuning/userdialogs/UserConfigGaugeFactory.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/ProgramIcon.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "tools/updates/QTFilesUpdater.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include <malloc.h>
#include <memory>
#include <wx/dnd.h>
#include <wx/filename.h>
// The generic box derives from what the native box's header declares.
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <vector>

namespace
{
// A full disk or a read-only tree: the notice names the folder and says what is not kept.
void tellWriteTrouble(const wxString& text)
{
    Logger::log(Logger::LEVEL_WARNING, "MainFrame: the user is told what cannot be written: " + text);
    UserLog::log(UserLog::KIND_ERROR, StringHelper::escapeHtml(text));
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 20000, 1);
}

// Settings files read without the end line the program writes last: one notice for all.
void tellCutSettings()
{
    wxString text;
    for (int index : {SETTINGS_PROGRAM, SETTINGS_WINDOWS})
        if (const ConfigFile* settings = getConfigFile(index))
            if (!settings->cutReport().empty())
                text += (text.empty() ? "" : "\n") + settings->cutReport();
    if (const auto* preferences = dynamic_cast<const QTPreferencesIni*>(QTPreferencesBase::getGlobal()))
        if (!preferences->cutReport().empty())
            text += (text.empty() ? "" : "\n") + preferences->cutReport();
    if (text.empty())
        return;
    Logger::log(Logger::LEVEL_WARNING, "MainFrame: settings files read without their end line: " + text);
    UserLog::log(UserLog::KIND_WARNING, StringHelper::escapeHtml(text));
    InfoWindow::showInfo(nullptr, "Warning", text, INFO_WINDOW_WARNING | INFO_WINDOW_SLIDE | INFO_WINDOW_FADE, 20000, 1);
}
}

namespace
{
// Hands files dropped on the main window to its drop manager.
class MainFrameDropTarget : public wxFileDropTarget
{
public:
    explicit MainFrameDropTarget(FileDropManagerBase* manager) : m_manager(manager) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override { return m_manager->onDropFiles(files); }

private:
    FileDropManagerBase* m_manager;
};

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
        const bool taken = mallopt(M_MMAP_THRESHOLD, 512 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 1024 * 1024) == 1;
        if (!taken)
            Logger::logMessage(0, "%s", "MainFrame: the allocator's thresholds stay its own");
        return taken;
    }();
    (void)fixed;
}
} // namespace

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                     const wxStringToStringHashMap& options, DeviceStart deviceStart)
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU),
      m_statusTimer(this, MF_STATUS_TIMER),
      m_closeRetry(this, wxWindow::NewControlId())
{
    fixAllocatorThresholds();
    m_keepStepsForWindowUp = deviceStart == DeviceStart::Later;
    // Every window from here on is shown at its own size under a window manager and keeps its
    // content's room while it settles there; nothing more when the program did so.
    FirstShowSize::install();
    m_dropRegistrator = new FileDropRegistrator;
    SetDropTarget(new MainFrameDropTarget(this));

    openPreferences();
    buildFrameChrome();
    keepForeignBookEventsOut();
    paintBookOnlyWhereSeen();
    createController();

    wxMenu* viewMenu = findViewMenu();
    if (!viewMenu)
        Logger::logMessage(0, "<-----MainFrame::MainFrame() - viewMenu is NULL!!!");

    QuorDeviceController* device = createEventDispatcher();

    auto* toolBarMenu = new wxMenu;
    // The view menu is always built; a missing one only loses its items.
    wxMenu* view = viewMenu ? viewMenu : new wxMenu;
    auto* fixedTabMenu = new wxMenu;
    openRecentFilesStore();
    createLayoutHandler(toolBarMenu, fixedTabMenu);
    fillViewMenu(view, toolBarMenu, fixedTabMenu);

    shareGaugeGroupManager();
    registerWidgetFactories();
    createUserDialogs(device);
    // The log keeps its lines meanwhile; its window is made before a tab brought forward needs it.
    afterWindowUp([this] {
        if (auto* logPane = dynamic_cast<DebugPanel*>(m_frameLayoutHandler ? m_frameLayoutHandler->getLogPane() : nullptr))
            logPane->getLogWindow();
    });
    // The dialogs' stores open once the window is up, or with the first dialog; the program
    // hands the manager its frame factory after this constructor.
    afterWindowUp([this] {
        if (UserDialogFrameFactoryIF* factory = m_userDialogManager ? m_userDialogManager->getFrameFactory() : nullptr)
            factory->openStores();
    });
    createTrayIcon();

    m_options = options;
    m_optionsDone = false;
    // A window manager that keeps a new window from the focus, or a pointer resting on
    // another window, sends no activation: the switch then waits for nothing but the window.
    afterWindowUp([this] { actOnOptionsOnce(); });

    const wxSize outer = GetSize();
    const wxSize client = GetClientSize();
    SetMinSize(wxSize(510 + outer.GetWidth() - client.GetWidth(), 33 + outer.GetHeight() - client.GetHeight()));

    if (deviceStart == DeviceStart::WithWindow)
        startDevicesOnce();

    createDirectors(device);

    m_bSaveDeviceConfigPending = false;
    m_dropRegistrator->RegisterTarget(this);

    if (!DirHelper::isSvnCheckout())
    {
        m_filesUpdater = new QTFilesUpdater(this);
        m_filesUpdater->checkForUpdates(false);
    }

    bindFrameEvents();
    openRecentStores();
    // What the disk refused during the start is told once the window stands, in one notice;
    // what it refuses later is told as it comes.
    CallAfter([] { WriteTroubleNotice::setTeller(&tellWriteTrouble); });
    CallAfter([] { tellCutSettings(); });
    // Stores set aside so far, most before this window existed, are told once it shows.
    CallAfter([] { wxSqliteHelper::SetNoticeHandler(&MainFrame::showStoreSetAsideNotice); });
}

bool MainFrame::Show(bool show)
{
    if (show && !IsShown())
        FirstShowSize::give(GetHandle());
    return wxAuiMDIParentFrame::Show(show);
}

void MainFrame::openPreferences()
{
    // The program's one store; a window built again (tests) replaces the previous one.
    static std::unique_ptr<QTPreferencesBase> store;
    store = std::make_unique<QTPreferencesIni>(QTPreferencesIni::defaultFileName());
    QTPreferencesBase::setGlobal(store.get());
    QTPreferencesBase::getGlobal()->ReadPreferences();
    // The preferences' links open the program's own connection dialogs.
    QTPreferencesDialog::registerProgramDialogs();
    Logger::logMessage(0, "MainFrame const" + wxString('-', 63));
}

void MainFrame::buildFrameChrome()
{
    if (!g_projectManager)
        ProjectHelper::Init();
    m_projectManager = g_projectManager;
    createMenuBar();
    fillRecentProjects();
    Logger::logMessage(0, "MainFrame  40");

    m_windowReg = new WindowReg(this);
    m_windowReg->registerWindow(this);
    ProgramIcon::apply(this);
    buildStatusBar();
    checkCommPort();
    if (m_projectManager)
        m_projectManager->m_statusBar = m_statusBar;

    Bind(wxEVT_INPUT, &MainFrame::OnVORUInput, this);
}

void MainFrame::keepForeignBookEventsOut()
{
    // A tool's notebook events climb the parent chain (a tool frame passes them to this frame,
    // which hands them to the active tab) and reach the tab notebook, whose own handlers take
    // any page index as one of its tabs: a wrong tab is raised, or a missing one asserts and
    // crashes. Every such path ends at the tab notebook, so they stop there, after the tool
    // has had them.
    wxAuiMDIClientWindow* tabs = GetClientWindow();
    if (tabs == nullptr)
        return;
    const auto ownOnly = [tabs](wxAuiNotebookEvent& event) {
        // Its own tab strip asks for a change in its own name.
        auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
        const bool ownStrip = dynamic_cast<wxAuiTabCtrl*>(source) != nullptr && source->GetParent() == tabs;
        if (source == tabs || ownStrip)
            event.Skip();
    };
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, ownOnly);
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, ownOnly);
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, ownOnly);
    tabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSED, ownOnly);
}

void MainFrame::paintBookOnlyWhereSeen()
{
    wxAuiMDIClientWindow* tabs = GetClientWindow();
    if (tabs == nullptr)
        return;
    // The book's manager draws all of it and its erase draws nothing: no erase context is
    // made for it either, and what its pages hide is not drawn.
    tabs->SetBackgroundStyle(wxBG_STYLE_PAINT);
    CoveredPaints::passOverCovered(wxAuiManager::GetManager(tabs), tabs);
}

void MainFrame::createController()
{
    // Before the controller: its descriptor store turns gauge type names into ids.
    GaugeSetIO::registerDefaultProperties();
    GaugeSetIO::registerGaugeTypes();
    // The log graph's tool bar draws with the icon sets, which live above its layer.
    MVG_ToolbarPanel::setIconSource([](int setId, int iconId, int size) {
        return setId < 0 ? IconHelper::getImage(iconId, size) : IconHelper::getImageOfSet(setId, iconId, size);
    });
    m_quorTuneController = new QuorTuneController(this);
    m_quorTuneController->init();
    // Counted by the run-time client as the answers come, not from the packets passed on.
    if (QuorDeviceController* device = m_quorTuneController->getDevice())
        m_quorTuneInfo.setStatistics(device->getRealtimeStatistics());
    m_rtDataMgr = m_quorTuneController->getRTDataMgrFacade();
    m_stDataMgr = m_quorTuneController->getSTDataMgr();
    m_quorTuneController->Bind(wxEVT_SELECT_INPUT, &MainFrame::OnSelectInput, this);
    m_quorTuneController->Bind(wxEVT_ECU_LOG, &MainFrame::OnRecordingEvent, this);
    m_linkProcess = std::make_unique<EcuLinkProcess>(*m_quorTuneController);
    // Set online reads the ECU's pages over the working values: values not sent are asked
    // about first, Drop and Cancel alone.
    m_linkProcess->setStartGuard([this] { return m_ecuLinked || settleUnsentEdits(); });
    m_linkMenu = std::make_unique<wxMenu>();
    m_onlineItemId = wxWindow::NewControlId();
    m_offlineItemId = wxWindow::NewControlId();
    m_linkMenu->AppendCheckItem(m_onlineItemId, "Online");
    m_linkMenu->AppendCheckItem(m_offlineItemId, "Offline");
    m_linkMenu->Check(m_offlineItemId, true);
    // The button pops the menu up over its tool bar, whose commands come up to the window.
    Bind(wxEVT_MENU, &MainFrame::OnLinkMenu, this, m_onlineItemId);
    Bind(wxEVT_MENU, &MainFrame::OnLinkMenu, this, m_offlineItemId);
}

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

void MainFrame::createLayoutHandler(wxMenu* toolBarMenu, wxMenu* fixedTabMenu)
{
    m_frameLayoutHandler = new FrameLayoutHandler(this, QuorContext::getInstance(), m_rtDataMgr);
    m_frameLayoutHandler->setMainFrame(this);

    m_frameLayoutHandler->setToolBarMenu(toolBarMenu);
    m_frameLayoutHandler->setFixedTabMenu(fixedTabMenu);
    // The tool bars' pictures are read on a worker thread while the two tabs are built.
    const bool layoutOpen = openFrameLayout();
    if (layoutOpen)
        m_frameLayoutHandler->readPicturesAhead();
    m_frameLayoutHandler->initLogTab();
    m_frameLayoutHandler->initStartTab();
    if (layoutOpen)
        m_frameLayoutHandler->LoadFromSQL();

    m_frameLayoutHandler->SendObject(kInputMenuCode, m_inputSourceMenu, wxEmptyString);
    m_frameLayoutHandler->SendObject(kControllerCode, m_quorTuneController, wxEmptyString);
    m_frameLayoutHandler->SendObject(kEventSourceCode, m_quorTuneController, wxEmptyString);
    handOverLinkTools();
    m_frameLayoutHandler->SendObject(kWorkingModelCode, m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, wxEmptyString);
    m_frameLayoutHandler->SendObject(kFirmwareIdentityCode, &m_quorTuneController->getFirmwareInfo(), wxEmptyString);
    m_frameLayoutHandler->SendObject(kStaticControlManagerCode, m_stDataMgr, wxEmptyString);
}

void MainFrame::fillViewMenu(wxMenu* view, wxMenu* toolBarMenu, wxMenu* fixedTabMenu)
{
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
    if (!m_gaugeGroupManager)
        m_gaugeGroupManager = new GaugeGroupManagerSQL(this, view, MTConfigData::getGlobal(),
                                                       m_quorTuneController->getLogHistory());
    const int floatIds[3] = {MF_GAUGE_GROUPS_FLOATING, MF_GAUGE_GROUPS_ATTACHED, MF_GAUGE_GROUPS_BY_GROUP};
    const int floatBehaviour = GaugeGroupManagerSQL::getFloatBehaviour();
    if (floatBehaviour >= 0 && floatBehaviour <= 2 && view->FindItem(floatIds[floatBehaviour]))
        view->Check(floatIds[floatBehaviour], true);
    if (!GaugeGroupManagerSQL::isMultiGroupMode() && view->FindItem(MF_SINGLE_GAUGE_GROUP_MODE))
        view->Check(MF_SINGLE_GAUGE_GROUP_MODE, true);
}

void MainFrame::shareGaugeGroupManager()
{
    QuorContextHelper::setObject("GaugeGroupManager", m_gaugeGroupManager);
    // Docked gauge carriers register their drops here; they cannot see this window's class.
    QuorContextHelper::setObject("FileDropRegistrator", m_dropRegistrator);
    m_gaugeGroupManager->setContext(QuorContext::getInstance());
    m_gaugeGroupManager->setMainFrame(this);

    m_errorReportManager = new ErrorReportManager;
    const wxString reportsDir = errorReportDir();
    // QUOR_Files itself may not be there before the first ECU.
    DirHelper::makePath(reportsDir);
    // Nothing of the window shows it: it opens once the window is up, or at its first use if
    // that comes sooner.
    m_errorReportManager->openAtFirstUse(reportsDir + "reports.db");
    afterWindowUp([this] {
        if (m_errorReportManager)
            m_errorReportManager->openWaiting();
    });
    QuorContextHelper::setObject("ErrorReportManagerIF", m_errorReportManager);

    m_gaugeGroupManager->setToolbarSender(m_frameLayoutHandler);
    GaugeDescManager* gaugeDescManager = GaugeDescManager::getInstance();
    m_gaugeGroupManager->m_gaugeDescManager = gaugeDescManager;
    if (gaugeDescManager)
        gaugeDescManager->m_groupManager = m_gaugeGroupManager;
}

void MainFrame::registerWidgetFactories()
{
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
    QuorContextHelper::setObject(m_widgetFactoryManager);
    // The log graphs open their editors through it.
    QuorContextHelper::setObject("MVG_EditorLauncherIF", &MVG_EditorLauncher::instance());
}

void MainFrame::createUserDialogs(QuorDeviceController* device)
{
    m_userDialogManager = new UserDialogManager(this, MTConfigData::getGlobal(), m_stDataMgr, m_rtDataMgr,
                                                device, GetMenuBar(), m_gaugeGroupManager->m_gaugeDescManager,
                                                m_quorTuneController->getFirmwareInfoStr(), -1);
    QuorContextHelper::setObject("UserDialogBase", m_userDialogManager);
    Logger::logMessage(0, "UserDialogManager test END");
    if (auto* logPane = dynamic_cast<DebugPanel*>(m_frameLayoutHandler->getLogPane()))
        logPane->setLinkHandler(m_userDialogManager);
    m_frameLayoutHandler->SendObject(kUserDialogsCode, m_userDialogManager, wxEmptyString);
    m_frameLayoutHandler->SendObject(kGroupManagerCode, m_gaugeGroupManager, wxEmptyString);
    m_quorTuneController->setUserDialogManager(m_userDialogManager);

    m_userMenuRefresher = new UserMenuRefresher(m_userDialogManager, GetMenuBar());
    if (m_stDataMgr)
        m_stDataMgr->registerViewer(m_userMenuRefresher);
}

void MainFrame::afterWindowUp(std::function<void()> step)
{
    if (m_keepStepsForWindowUp)
        m_stepsForWindowUp.push_back(std::move(step));
    else
        CallAfter(std::move(step));
}

void MainFrame::windowIsUp()
{
    if (!m_keepStepsForWindowUp)
        return;
    m_keepStepsForWindowUp = false;
    std::vector<std::function<void()>> steps;
    steps.swap(m_stepsForWindowUp);
    // From the loop's next pass, after the one that found the window up; a call still
    // pending goes with the window.
    for (std::function<void()>& step : steps)
        CallAfter(std::move(step));
}

void MainFrame::createTrayIcon()
{
    m_TaskBarIconApp = new QuorTaskBarIcon(this);
    // Floating gauge frames honour the tray's restore request too.
    GaugeCarrierBase::setTrayRestore(m_TaskBarIconApp, m_windowReg);
    m_trayTooltip = "QuorTune: " + versionText();
    // Reading the picture and handing it to the tray took some 2 ms of the start; they come
    // once the window is up, and never after this window's end.
    afterWindowUp([this] {
        if (!m_TaskBarIconApp)
            return;
        wxIcon trayIcon;
        const wxString trayIconPath = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorlogo-icon-16.png";
        if (wxFileExists(trayIconPath))
            trayIcon.LoadFile(trayIconPath, wxBITMAP_TYPE_PNG);
        // Without a tray (a bare X server) the icon is not shown; that is no failure.
        const bool traySet = trayIcon.IsOk() && m_TaskBarIconApp->SetIcon(trayIcon, m_trayTooltip);
        Logger::logMessage(0, "Taskbaricon init result = %i", 1);
        if (!traySet)
            Logger::logMessage(0, "MainFrame::MainFrame() - the tray icon is not shown (tray available: %d)",
                               wxTaskBarIcon::IsAvailable() ? 1 : 0);
    });
}

void MainFrame::createDirectors(QuorDeviceController* device)
{
    MTConfigData* description = MTConfigData::getGlobal();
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
    m_firmwareConfigManager->setDataManager(m_stDataMgr);
    if (m_stDataMgr != nullptr && m_stDataMgr->getCutLinkReport() != nullptr)
        // What the ECU holds after a cut burn is told even when the window that burned is gone.
        m_stDataMgr->getCutLinkReport()->setNotice([](const wxString& title, const wxString& text, bool failed) {
            InfoWindow::showInfo(nullptr, title, text,
                                 (failed ? INFO_WINDOW_ERROR : INFO_WINDOW_WARNING) | INFO_WINDOW_FADE |
                                     INFO_WINDOW_SLIDE,
                                 20000, 1);
        });
    m_configManager = m_firmwareConfigManager;
    installProjectDialog();
    m_firmwareDirector = new FirmwareDirector(this, device);
    m_sdCardDirector = new SDCardDirector(this, device);

    Bind(wxEVT_CONFIG_DOWNLOADED, &MainFrame::OnConfigDownloaded, this);
    Bind(wxEVT_CONFIG_DOWNLOAD_FAILED, &MainFrame::OnConfigDownloadFailed, this);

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
        // Named by a paused graph's status line, it works wherever the keyboard is.
        if (followPausedGraphs(event))
            return;
        event.Skip();
    });
    Bind(wxEVT_ACTIVATE, &MainFrame::OnActivate, this);
    Bind(wxEVT_ICONIZE, &MainFrame::OnIconize, this);
    DialogEscapeKey::install();
    ChoiceWidths::install();
    BestSizes::install();
    Bind(wxEVT_CONFIG_VERIFY_FINISHED, &MainFrame::OnConfigVerifyFinished, this, 0);
}

void MainFrame::openRecentFilesStore()
{
    try
    {
        RecentQuorFiles::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    }
    catch (const wxSQLite3Exception& e)
    {
        // A damaged file is replaced on the way in; one that cannot be opened at all costs
        // the recent-file lists, never the window.
        m_recentStoreTrouble = "The recent-files database cannot be used: " + e.GetMessage();
        Logger::log(Logger::LEVEL_ERROR, "MainFrame::MainFrame() " + m_recentStoreTrouble);
    }
}

void MainFrame::openRecentStores()
{
    if (!m_recentStoreTrouble.empty())
        UserLog::log(UserLog::KIND_ERROR, m_recentStoreTrouble);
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
        while (client->GetPageCount() > 0)
            delete client->GetPage(0);
        // A tab closed just before (a gauge group hidden as the window closes) waits, off the
        // notebook, for the pending deletions, which may come after this window: it goes now,
        // while its notebook is whole.
        std::vector<wxWindow*> closedTabs;
        for (wxWindow* child : client->GetChildren())
            if (dynamic_cast<wxAuiMDIChildFrame*>(child) != nullptr)
                closedTabs.push_back(child);
        for (wxWindow* tab : closedTabs)
        {
            wxPendingDelete.DeleteObject(tab);
            delete tab;
        }
    }
}

void deleteLiveDataWindows(wxWindow& frame, const UserDialogManager* dialogs)
{
    std::vector<wxWindow*> calibrationFrames;
    for (wxWindow* child : frame.GetChildren())
    {
        // An open user dialog's frame goes with its manager, which deletes it itself, still
        // before the data it shows: deleted here too, it was deleted twice.
        if (dialogs && dialogs->holdsFrame(child))
            continue;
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
        wxPendingDelete.DeleteObject(child);
        delete child;
    }
}
}

MainFrame::~MainFrame()
{
    // What waits for a turn of the event loop never reaches a window on its way out.
    m_logSteps.clear();
    m_liveFrameWatch.reset();
    disposeItems();
    // Off the chain before the window goes.
    delete m_hotKeyProfileManager;
    m_hotKeyProfileManager = nullptr;
    WriteTroubleNotice::setTeller(nullptr);
    wxSqliteHelper::SetNoticeHandler(nullptr);
    // The tabs go while their notebook and the layout still exist.
    closeAllTabs(*this);
    // The calibration windows take their gauges and calibration off the live data, which goes
    // before the base class destroys child windows; so do the output-channel and visual
    // trigger-settings windows' panels,
    // the VE analyser, and the statistics and acquisition windows, which also leave the log
    // history.
    deleteLiveDataWindows(*this, m_userDialogManager);
    closeLockFrames();
    if (m_TaskBarIconApp)
    {
        if (GaugeCarrierBase::getTaskBarIcon() == m_TaskBarIconApp)
            GaugeCarrierBase::setTrayRestore(nullptr, nullptr);
        m_TaskBarIconApp->RemoveIcon();
        delete m_TaskBarIconApp;
        m_TaskBarIconApp = nullptr;
    }
    detachFromDevice();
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
    delete m_frameLayoutHandler;
    delete m_filesUpdater;
    delete m_firmwareConfigManager;
    delete m_quorTuneController;
    delete m_progressBarManager;
    if (QuorContext* context = QuorContext::getInstance())
        if (context->getObject("FileDropRegistrator") == m_dropRegistrator)
            context->setObject("FileDropRegistrator", nullptr);
    delete m_dropRegistrator;

    deleteRegisteredParts();
}

// The device's link stops, and nothing the dispatcher still holds reaches a handler.
void MainFrame::detachFromDevice()
{
    if (!m_eventDispatcher)
        return;
    // Events still queued for the dispatcher must not reach what goes now.
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    if (device)
    {
        // Waits for the link's worker, which must not outlive the program's log.
        device->stopDevice(true);
        device->setEventHandler(nullptr);
    }
    for (wxEvtHandler* handler : std::vector<wxEvtHandler*>(m_eventDispatcher->getHandlers()))
        m_eventDispatcher->removeHandler(handler);
}

void MainFrame::deleteRegisteredParts()
{
    // The rest of what the window made; its registry entries go with it, so nobody finds a
    // deleted object by name.
    if (QuorContext* context = QuorContext::getInstance())
    {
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
    m_errorReportManager = nullptr;
    delete m_gaugeGroupManager;
    delete m_windowReg;
}

wxString MainFrame::versionText()
{
    return wxString::Format("%u.%u.%u", kVersion[0], kVersion[1], kVersion[2]);
}

void MainFrame::buildStatusBar()
{
    m_statusBar = new bcStatusBar(this, wxID_ANY, 16, "statusBar");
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
    ConfigFile* config = getConfigFile(SETTINGS_PROGRAM);
    // Without the key the settings hold a default name, which nobody chose.
    const bool stored = config && !config->readFromGroup("/", "port", wxString()).empty();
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

bool MainFrame::hasHandlerBody(const wxString& handler)
{
    return handlerTable().count(handler) != 0;
}

void MainFrame::bindCommands()
{
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand())
            Bind(wxEVT_MENU, &MainFrame::OnCommand, this, *c->id);
    Bind(wxEVT_TIMER, &MainFrame::OnStatusTimer, this, MF_STATUS_TIMER);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { Close(m_closeRetryForce); }, m_closeRetry.GetId());
    Bind(wxEVT_QUOR_DEVICE_CONTROLLER, &MainFrame::OnDeviceEvent, this);
    Bind(wxEVT_COMMUNICATION, &MainFrame::OnCommunicationEvent, this);
    Bind(wxEVT_FIRMWARE_UPLOAD, &MainFrame::OnFirmwareUploadEvent, this, 0);
    Bind(wxEVT_FIRMWARE_VERIFY, &MainFrame::OnFirmwareVerifyEvent, this, 0);
    Bind(wxEVT_FIRMWARE_UPLOADED, &MainFrame::OnFirmwareUploaded, this);
    Bind(wxEVT_REFRESH_USER_MENU, &MainFrame::OnRefreshUserMenu, this);
    Bind(wxEVT_QUOR_GUI_COMMAND, &MainFrame::OnGUICommand, this);
    startLiveFrameWatch();
}

const std::map<wxString, MainFrame::CommandHandler>& MainFrame::handlerTable()
{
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
        {"OnSetDefaultWorkingDir", &MainFrame::OnSetDefaultWorkingDir},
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
        {"OnFirmwareInfo", &MainFrame::OnFirmwareInfo},
        {"OnUploadAdvanced", &MainFrame::OnUploadAdvanced},
        {"OnToggleLogging", &MainFrame::OnToggleLogging},
        {"OnAddLogMarker", &MainFrame::OnAddLogMarker},
        {"OnLogToCsvConverter", &MainFrame::OnLogToCsvConverter},
        {"OnConvertLastLog", &MainFrame::OnConvertLastLog},
        {"OnConvertAllLog", &MainFrame::OnConvertAllLog},
        {"OnOpenLastLog", &MainFrame::OnOpenLastLog},
        {"OnMsqExport", &MainFrame::OnMsqExport},
        {"OnConfigCheckerTest", &MainFrame::OnConfigCheckerTest},
        {"OnNewProject", &MainFrame::OnNewProject},
        {"OnChooseProject", &MainFrame::OnChooseProject},
        {"OnVerifyProject", &MainFrame::OnVerifyProject},
        {"OnProjectSettings", &MainFrame::OnProjectSettings},
        {"OnGpsDetection", &MainFrame::OnGpsDetection},
        {"OnSessionChooser", &MainFrame::OnSessionChooser},
        {"OnWebBrowser", &MainFrame::OnWebBrowser},
    };
    return handlers;
}

void MainFrame::OnCommand(wxCommandEvent& event)
{
    const std::map<wxString, CommandHandler>& handlers = handlerTable();
    const MainFrameCommand* command = MainFrameCommands::find(event.GetId());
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

void MainFrame::showStoreSetAsideNotice(const wxString& text)
{
    // Long enough to read the two paths.
    InfoWindow::showInfo(nullptr, "Error", text, INFO_WINDOW_ERROR | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE, 20000, 1);
}

void MainFrame::setProgramPath(const wxString& path)
{
    m_programPath = path;
}

wxString MainFrame::unburnedChangesNote() const
{
    if (m_stDataMgr == nullptr)
        return wxString();
    wxString note;
    if (!m_stDataMgr->getSentCells().empty() || m_stDataMgr->hasUnburnedUpload())
        note = "The ECU holds changes that are not burned (sent values or an uploaded config): they are lost when "
               "the ECU is switched off. Burn keeps them.";
    if (!m_stDataMgr->getChangedCells().empty())
        note += wxString(note.empty() ? "" : "\n") + "Changed values have not been sent to the ECU: they are lost.";
    return note;
}

MainFrame::ExitAnswer MainFrame::confirmExit(wxWindow* parent, const wxString& note, bool offerBurn)
{
    if (BuildVariant::isConsole())
        return ExitAnswer::EXIT;
    // The toolkit's own box, not the native one: a close from outside must be able to end it.
    // Yes exits and No stays, as they always did; the burn takes the third button.
    wxGenericMessageDialog dialog(parent, "Are you sure you want to exit QuorTune?", "Confirm exit",
                                  wxYES_NO | (offerBurn ? wxCANCEL : 0) | wxICON_QUESTION);
    if (!note.empty())
        dialog.SetExtendedMessage(note);
    if (offerBurn)
        dialog.SetYesNoCancelLabels("Exit without burning", "Cancel", "Burn and exit");
    // Closing the box or Escape means No; without this it would take the Yes.
    dialog.SetEscapeId(wxID_NO);
    const int answer = dialog.ShowModal();
    if (answer == wxID_YES)
        return ExitAnswer::EXIT;
    return offerBurn && answer == wxID_CANCEL ? ExitAnswer::BURN_AND_EXIT : ExitAnswer::STAY;
}

bool MainFrame::settleUnsentEdits(bool* sent)
{
    // A link the user stopped leaves the manager online, but sends nothing.
    return m_stDataMgr == nullptr || UnsentEditsQuestion::settleAll(this, *m_stDataMgr, sent, m_ecuLinked);
}

bool MainFrame::unsentEditsSettled(std::function<void()> again)
{
    bool sent = false;
    if (!settleUnsentEdits(&sent))
        return false;
    if (!sent)
        return true;
    whenLinkHasSent(std::move(again));
    return false;
}

void MainFrame::whenLinkHasSent(std::function<void()> then)
{
    m_afterSent = std::move(then);
    m_sentQuietTurns = 0;
    m_sentWatch.Start();
    if (!m_sentWait)
    {
        m_sentWait = std::make_unique<wxTimer>(this, wxWindow::NewControlId());
        Bind(
            wxEVT_TIMER,
            [this](wxTimerEvent&) {
                QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
                const bool queued = device && device->isConnected() && device->getQueuedCommands() > 0;
                m_sentQuietTurns = queued ? 0 : m_sentQuietTurns + 1;
                if (m_sentQuietTurns < 3 && m_sentWatch.Time() < 5000)
                    return;
                m_sentWait->Stop();
                const std::function<void()> then = std::move(m_afterSent);
                m_afterSent = nullptr;
                if (then)
                    then();
            },
            m_sentWait->GetId());
    }
    m_sentWait->Start(50);
}

void MainFrame::burnBeforeClosing()
{
    if (m_stDataMgr == nullptr || !m_stDataMgr->isOnline())
        return;
    // The burn keeps what is sent before it.
    UnsentEditsQuestion::sendAll(*m_stDataMgr);
    m_stDataMgr->burn();
    m_testsEnding = true;
    m_testsEndWatch.Start();
    m_testsSent = 0;
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    // The connection window lets pending events run while it is updated; deleting this frame
    // from inside that update would delete the window and the manager still on the stack.
    if (m_progressBarManager && m_progressBarManager->isPulsing())
    {
        m_closeRetryForce = m_closeRetryForce || !event.CanVeto();
        m_closeRetry.StartOnce(50);
        if (event.CanVeto())
            event.Veto();
        return;
    }
    // With the link gone, outputs under test would stay driven and their functions released.
    if (event.CanVeto() && OutputChannelsCfg::refuseCloseWhileTesting())
    {
        event.Veto();
        return;
    }
    if (event.CanVeto() && !settleGaugeLayout())
    {
        event.Veto();
        return;
    }
    const wxString note = unburnedChangesNote();
    // The console build closes without asking; its log, which it shows, carries the warning.
    if (!note.empty())
        Logger::log(Logger::LEVEL_MESSAGE, "MainFrame::OnClose() " + note);
    // Online, what is not burned can still be kept: the question offers the burn.
    const bool offerBurn = !note.empty() && m_stDataMgr != nullptr && m_stDataMgr->isOnline();
    const ExitAnswer answer = event.CanVeto() ? confirmExit(this, note, offerBurn) : ExitAnswer::EXIT;
    if (answer == ExitAnswer::STAY)
    {
        event.Veto();
        return;
    }
    if (answer == ExitAnswer::BURN_AND_EXIT)
        burnBeforeClosing();
    // Outputs under test are switched off, and the functions that a test released given back,
    // while the link still runs: after a close without a choice (a terminate signal) and for
    // the matrices, which leave their tests on.
    if (endTestsBeforeClosing())
        return;
    Logger::logMessage(0, "MainFrame::OnClose()");
    saveWindowState();
    // A settings file read without the end line (an older version's, one by hand) gets it now,
    // so the next start reads it as whole and tells nothing again.
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    if (settings && settings->lacksEndLine() && !settings->refusesSaving() && !settings->save())
        Logger::log(Logger::LEVEL_ERROR,
                    "MainFrame::OnClose() the settings cannot be saved in " + settings->getFilePath());
    if (auto* preferences = dynamic_cast<QTPreferencesIni*>(QTPreferencesBase::getGlobal()))
        if (!preferences->saveWholeIfCut())
            Logger::log(Logger::LEVEL_ERROR,
                        "MainFrame::OnClose() the preferences cannot be saved in " + preferences->getFileName());
    saveGaugeGroups();
    closeLockFrames();
    // The link's worker ends while the program still runs its event loop.
    if (m_quorTuneController && m_quorTuneController->getDevice())
        m_quorTuneController->getDevice()->stopDevice(true);
    Destroy();
}

bool MainFrame::endTestsBeforeClosing()
{
    const bool outputs = OutputChannelsCfg::leaveTestingEverywhere();
    if (CheckBoxMatrixViewer::switchOffTestsEverywhere() || outputs)
    {
        m_testsEnding = true;
        m_testsEndWatch.Start();
        m_testsSent = 0;
    }
    if (!m_testsEnding)
        return false;
    // The switch-offs and the functions given back wait in the link's queue: the close comes
    // again once they went, or after a while at most, when the ECU does not take them.
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    const bool queued = device && device->isConnected() && device->getQueuedCommands() > 0;
    m_testsSent = queued ? 0 : m_testsSent + 1;
    if (m_testsSent < 3 && m_testsEndWatch.Time() < kTestsEndMs)
    {
        m_closeRetryForce = true;
        m_closeRetry.StartOnce(50);
        return true;
    }
    Logger::logMessage(0, "%s in line:%d the tests ended, %s", __PRETTY_FUNCTION__, __LINE__,
                       queued ? "commands still queued" : "their commands sent");
    m_testsEnding = false;
    return false;
}

void MainFrame::saveWindowState()
{
    ConfigFile* file = getConfigFile(SETTINGS_WINDOWS);
    if (!file)
        return;
    MainGuiConfig state;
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
    if (event.GetActive() && m_TaskBarIconApp && m_TaskBarIconApp->IsRestored())
    {
        m_TaskBarIconApp->setRestored(false);
        if (m_windowReg)
            m_windowReg->Maximize();
    }
    // The first event acts, whether it activates or deactivates.
    actOnOptionsOnce();
}

void MainFrame::actOnOptionsOnce()
{
    if (m_optionsDone)
        return;
    m_optionsDone = true;
    actOnOptions();
}

void MainFrame::startDevicesOnce()
{
    if (m_devicesStarted || !m_quorTuneController)
        return;
    m_devicesStarted = true;
    m_quorTuneController->startDevices();
}

void MainFrame::actOnOptions()
{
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
        // The log opens over running links, as it always has.
        startDevicesOnce();
        // The log's own road validates a K5 configuration once it has been read.
        openLog(play->second);
    }
    for (const char* quick : {"-quickupload", "-quickfirmwareupload", "-quickconfigupload"})
        if (m_options.find(quick) != m_options.end())
            Logger::logMessage(0, "MainFrame: the switch %s does nothing in this build", quick);
}
