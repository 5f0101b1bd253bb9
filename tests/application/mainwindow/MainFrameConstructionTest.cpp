#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "application/app/UserMenuRefresher.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/StatusTextDesc.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/ProcessBase.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/FirmwareConfigCreator.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "tools/firmware/FirmwareDirector.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "foundation/geometry/GeometryVariants.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/gui/WorkingDirDb.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tools/logtools/CalcModelAnalyzerViewer.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "application/mainwindow/QuorTaskBarIcon.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tools/reports/ErrorReportManager.h"
#include "tools/sdcard/SDCardDirector.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "tuning/tables/TableEditorFactory.h"
#include "tuning/tables/TableEditorGL_Factory.h"
#include "tuning/userdialogs/UserConfigGaugeFactory.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "ecusim/ConfigStorePersona.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/SettingsK5.h"
#include "support/SimulatedK5.h"
#include "support/StderrToFile.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolkitComplaints.h"
#include "support/UserLogLines.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
class MainFrameConstructionTest : public ::testing::Test
{
protected:
    // The settings must be written before the frame reads them.
    void build(const std::string& settings = "", MainFrame::DeviceStart start = MainFrame::DeviceStart::WithWindow)
    {
        SettingsDir::writeFile(0, withStoredEcuPort(settings + "\n[gps]\nenabled=0\n"));
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(TestPaths::program("/graphics/icons/quorlogo-icon-16.png"), icons + "quorlogo-icon-16.png");
        // A table of cases builds one window after another: the previous one goes first.
        closeFrame();
        BitmapCanvasParentBase::initDefaultTheme();
        // Its windows are sized as it first shows: none given a size the toolkit cannot lay out.
        TempDir scratch;
        {
            StderrToFile err(scratch.file("stderr.txt"));
            frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap(), start);
            frame->Show();
        }
        const std::string err = TempDir::readText(scratch.file("stderr.txt"));
        // The program's log of the start stays in the test's.
        std::fputs(err.c_str(), stderr);
        EXPECT_EQ(toolkitComplaints(err), "");
    }
    void closeFrame()
    {
        destroyMainFrame(frame);
        frame = nullptr;
        wxTheApp->Yield(true);
    }
    void TearDown() override
    {
        closeFrame();
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        wxTheApp->Yield(true);
        MTConfigData::destroyGlobal();
    }

    static std::vector<wxString> labelsOf(wxMenu* menu)
    {
        std::vector<wxString> labels;
        for (wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
        return labels;
    }
    wxMenu* viewMenu() const
    {
        wxMenuBar* bar = frame->GetMenuBar();
        return bar->GetMenu(bar->FindMenu("View"));
    }
    UserLogWindow* logWindow() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane ? pane->getLogWindow() : nullptr;
    }
    wxMenu* subMenu(const wxString& label) const
    {
        for (wxMenuItem* item : viewMenu()->GetMenuItems())
            if (item->GetItemLabel() == label)
                return item->GetSubMenu();
        return nullptr;
    }

    SettingsDir dir;
    MainFrame* frame = nullptr;
};
}

TEST_F(MainFrameConstructionTest, ViewMenuInOrderWithBothFixedTabsChecked)
{
    build();
    const std::vector<wxString> expected = {"ToolBars", "Reset &Toolbar Layout", "Fixed tabs", "-",
                                            "Full screen\tShift-F11", "-", "Single gauge-group mode",
                                            "Gauge group layout behaviour", "Editors", "-", "Group", "-",
                                            "&Reset Layout", "&Clear log window"};
    // The toolkit drops the empty accelerator after the last label's tab.
    EXPECT_EQ(labelsOf(viewMenu()), expected);

    wxMenu* tabs = subMenu("Fixed tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(labelsOf(tabs), (std::vector<wxString>{"Log", "Start here"}));
    EXPECT_EQ(tabs->FindItemByPosition(0)->GetId(), 29003);
    EXPECT_EQ(tabs->FindItemByPosition(1)->GetId(), 29002);
    EXPECT_TRUE(tabs->IsChecked(29003));
    EXPECT_TRUE(tabs->IsChecked(29002));
    EXPECT_NE(frame->FindWindow(FrameLayoutHandler::ID_LOG_TAB), nullptr);
    EXPECT_NE(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);

    EXPECT_EQ(labelsOf(subMenu("Gauge group layout behaviour")),
              (std::vector<wxString>{"Floating over the mainframe", "Attach within the mainframe",
                                     "Dependig on the group settings"}));
    EXPECT_EQ(labelsOf(subMenu("Editors")),
              (std::vector<wxString>{"&Gauge Groups Editor", "&Add new symbol descriptor", "-",
                                     "&Multi Graph profiles", "&Quor Flags descriptor editor"}));
    EXPECT_EQ(viewMenu()->FindItemByPosition(1)->GetHelp(), "Reset Toolbar Layout");
    EXPECT_EQ(viewMenu()->FindItemByPosition(13)->GetHelp(), "Clear log window");
}

// The log's page is built only when its tab shows: a line written while "Start here" is in
// front must be on the page as soon as the Log tab comes forward, before anything asks for it.
TEST_F(MainFrameConstructionTest, ALineLoggedBehindStartHereIsOnThePageWhenTheLogTabComesForward)
{
    build();
    UserLogWindow* log = logWindow();
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(log->IsShownOnScreen()) << "Start here is in front at start";
    log->addMessage(1, "written behind the start page", 0, 0);
    auto* tab = wxDynamicCast(frame->FindWindow(FrameLayoutHandler::ID_LOG_TAB), wxAuiMDIChildFrame);
    ASSERT_NE(tab, nullptr);
    tab->Activate();
    // The page as drawn, not the text that brings it up to date first.
    const wxHtmlWindow* page = log;
    EXPECT_NE(const_cast<wxHtmlWindow*>(page)->ToText().Find("written behind the start page"), wxNOT_FOUND);
}

TEST_F(MainFrameConstructionTest, FixedTabItemsTakeTheirTabsAwayAndBringThemBack)
{
    build();
    FrameLayoutHandler* layout = frame->getFrameLayoutHandler();
    wxMenu* tabs = subMenu("Fixed tabs");
    ASSERT_NE(tabs, nullptr);
    const auto toggle = [&](int id) {
        wxMenuItem* item = tabs->FindItem(id);
        item->Check(!item->IsChecked());
        tabs->SendEvent(id, item->IsChecked() ? 1 : 0);
        wxTheApp->Yield(true);
    };
    wxWindow* logPane = layout->getLogPane();
    logWindow()->addMessage(0, "kept across the switch", 0, 0);
    ASSERT_TRUE(layout->isFixedTabShown(FrameLayoutHandler::ID_LOG_TAB));

    // The log's tab leaves the tabs with its lines and comes back with them.
    toggle(29003);
    EXPECT_FALSE(layout->isFixedTabShown(FrameLayoutHandler::ID_LOG_TAB));
    EXPECT_FALSE(tabs->IsChecked(29003));
    toggle(29003);
    EXPECT_TRUE(layout->isFixedTabShown(FrameLayoutHandler::ID_LOG_TAB));
    EXPECT_EQ(layout->getLogPane(), logPane);
    EXPECT_NE(logWindow()->ToText().Find("kept across the switch"), wxNOT_FOUND);

    // "Start here" is closed and made again, inside the realized window, without a complaint
    // of the toolkit about a tab taken for a top-level window; closed by a command, its item
    // follows.
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        toggle(29002);
        EXPECT_EQ(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
        toggle(29002);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(layout->isFixedTabShown(FrameLayoutHandler::ID_START_TAB));
    EXPECT_TRUE(tabs->IsChecked(29002));
    layout->closeStartTab();
    wxTheApp->Yield(true);
    EXPECT_EQ(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    EXPECT_FALSE(tabs->IsChecked(29002));
}

TEST_F(MainFrameConstructionTest, GaugeTypesAreRegisteredBeforeTheDescriptorStoreReadsItsItems)
{
    // The store reads its item file while the controller starts; its type names only turn
    // into ids when the window filled the type table first.
    TempDir::writeText(SettingsDir::configDir() + "GDDesc.xml",
                       "<GDDs><Page name=\"P\" valid=\"Digital;table3dhwa\"><DescriptorItem name=\"Lo\"/></Page></GDDs>");
    build();
    EXPECT_EQ(GaugeSetIO::typeName(50), "GraphHWA");
    EXPECT_EQ(GaugeSetIO::typeIdFromName("UserConfigGauge"), 14);
    EXPECT_EQ(wxSizeExFromVariant(GaugeSetIO::getDefaultProperty("size", 7)), wxSizeEx(700, 550));
    GaugeDescManager* store = GaugeDescManager::getInstance();
    ASSERT_NE(store, nullptr);
    const std::vector<GDDescItem*>& items = store->getGDDescItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::vector<int>(items[0]->valid.begin(), items[0]->valid.end()), (std::vector<int>{1, 51}));
}

TEST_F(MainFrameConstructionTest, GaugeGroupSettingsChooseTheCheckedItems)
{
    struct Case
    {
        const char* settings;
        int checkedRadio;  // position in the submenu, -1: the group's default
        bool single;
    } cases[] = {
        {"", -1, false},
        {"[environment]\ngauge_groups_float_behav=0\ngauge_groups_behav=multi", 0, false},
        {"[environment]\ngauge_groups_float_behav=1\ngauge_groups_behav=single", 1, true},
        {"[environment]\ngauge_groups_float_behav=2\ngauge_groups_behav=other", 2, true},
        {"[environment]\ngauge_groups_float_behav=7", -1, false},
    };
    int defaultRadio = -1;
    for (const Case& c : cases)
    {
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        build(c.settings);
        wxMenu* radios = subMenu("Gauge group layout behaviour");
        ASSERT_NE(radios, nullptr);
        int checked = -1;
        for (size_t i = 0; i < radios->GetMenuItemCount(); ++i)
            if (radios->FindItemByPosition(i)->IsChecked())
                checked = static_cast<int>(i);
        if (c.checkedRadio < 0)
        {
            if (defaultRadio < 0)
                defaultRadio = checked;
            EXPECT_EQ(checked, defaultRadio) << c.settings;
        }
        else
            EXPECT_EQ(checked, c.checkedRadio) << c.settings;
        EXPECT_EQ(viewMenu()->IsChecked(MF_SINGLE_GAUGE_GROUP_MODE), c.single) << c.settings;
        TearDown();
        frame = nullptr;
    }
}

TEST_F(MainFrameConstructionTest, StatusBarTrayMinimumSizeAndLogLines)
{
    LogCapture log;
    build();
    bcStatusBar* bar = frame->getQuorStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->GetStatusBar(), bar);
    EXPECT_EQ(bar->GetName(), "statusBar");
    ASSERT_EQ(bar->GetFieldsCount(), 6);
    const int widths[6] = {-2, 125, -3, 125, 125, -2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar->getStatusTextDescRef(i).m_width, widths[i]) << i;
    const StatusTextDesc& logo = bar->getStatusTextDescRef(0);
    EXPECT_TRUE(logo.m_iconFile.EndsWith("quorlogo-icon-16.png"));
    EXPECT_NE(logo.m_iconWidget, nullptr);

    EXPECT_EQ(frame->getTrayTooltip(), "QuorTune: 0.20.46");
    ASSERT_NE(frame->getTaskBarIcon(), nullptr);
    // The icon goes to the tray in the loop's first pass after the window is built.
    EXPECT_TRUE(EventPump::until([&] { return frame->getTaskBarIcon()->IsIconInstalled(); }, 5000));

    const wxSize decorations = frame->GetSize() - frame->GetClientSize();
    EXPECT_EQ(frame->GetMinSize(), wxSize(510, 33) + decorations);
    EXPECT_EQ(frame->GetWindowStyleFlag() & (wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU),
              wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);

    EXPECT_TRUE(log.contains("MainFrame const" + wxString('-', 63)));
    EXPECT_TRUE(log.contains("MainFrame  40"));
    EXPECT_TRUE(log.contains("UserDialogManager test END"));
    EXPECT_TRUE(log.contains("Taskbaricon init result = 1"));
}

TEST_F(MainFrameConstructionTest, AWindowWhoseLinksStartLaterKeepsItsUnseenStepsUntilItIsUp)
{
    wxFileName::Mkdir(DirHelper::getDir(12, false), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString reports = DirHelper::getDir(12, true) + "errorreports" + wxFileName::GetPathSeparator() + "reports.db";
    const wxString layouts = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "dialogLayout.db";
    build("", MainFrame::DeviceStart::Later);
    // As the program does, after the window is built.
    frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory());
    ASSERT_NE(frame->getTaskBarIcon(), nullptr);
    // Passes of the loop with the window shown, as the program's start has before it is up.
    EventPump::forMs(300);
    EXPECT_FALSE(frame->getTaskBarIcon()->IsIconInstalled());
    EXPECT_FALSE(wxFileExists(reports));
    EXPECT_FALSE(wxFileExists(layouts));

    frame->windowIsUp();
    EXPECT_TRUE(EventPump::until(
        [&] { return frame->getTaskBarIcon()->IsIconInstalled() && wxFileExists(reports) && wxFileExists(layouts); },
        5000));
    EXPECT_TRUE(frame->getErrorReportManager()->isOpen());
}

TEST_F(MainFrameConstructionTest, RegistryDispatcherAndToolBarObjectsInOrder)
{
    // The reports live below QUOR_Files, which the first ECU brings.
    wxFileName::Mkdir(DirHelper::getDir(12, false), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    build();
    QuorTuneController* controller = frame->getController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(QuorContextHelper::getObject("GaugeGroupManager"), frame->getGaugeGroupManager());
    EXPECT_NE(dynamic_cast<ErrorReportManager*>(QuorContextHelper::getObject("ErrorReportManagerIF")), nullptr);
    EXPECT_NE(dynamic_cast<WidgetFactoryManager*>(QuorContextHelper::getObject("WidgetFactoryManager")), nullptr);
    EXPECT_EQ(QuorContextHelper::getObject("ErrorReportManagerIF"), frame->getErrorReportManager());
    EXPECT_EQ(QuorContextHelper::getObject("WidgetFactoryManager"), frame->getWidgetFactoryManager());
    EXPECT_EQ(QuorContextHelper::getObject("UserDialogBase"), frame->getUserDialogManager());
    // The report store opens in the loop's first pass after the window is built.
    const wxString reports = DirHelper::getDir(12, true) + "errorreports" + wxFileName::GetPathSeparator() + "reports.db";
    EXPECT_TRUE(EventPump::until([&] { return wxFileExists(reports); }, 5000));
    EXPECT_TRUE(frame->getErrorReportManager()->isOpen());

    const std::vector<wxEvtHandler*>& handlers = frame->getEventDispatcher()->getHandlers();
    ASSERT_EQ(handlers.size(), 6u);
    EXPECT_EQ(handlers[0], controller);
    EXPECT_EQ(handlers[1], frame->getProgressBarManager());
    EXPECT_EQ(handlers[2], frame);
    EXPECT_NE(dynamic_cast<FirmwareDirector*>(handlers[3]), nullptr);
    EXPECT_NE(dynamic_cast<ConfigDownloadDirector*>(handlers[4]), nullptr);
    EXPECT_EQ(handlers[3], frame->getFirmwareDirector());
    EXPECT_EQ(handlers[4], frame->getConfigDownloadDirector());
    EXPECT_EQ(handlers[5], frame->getConfigManager());
    EXPECT_EQ(handlers[5], frame->getFirmwareConfigManager());
    EXPECT_EQ(std::find(handlers.begin(), handlers.end(), frame->getSDCardDirector()), handlers.end());
    ASSERT_NE(frame->getConfigManager(), nullptr);
    // The upload reports must land in the log tab the summary boxes point to.
    ASSERT_NE(logWindow(), nullptr);
    EXPECT_EQ(frame->getConfigManager()->getDebugSink(), static_cast<ObserverBase*>(logWindow()));
    EXPECT_EQ(UserLog::getObserver(), static_cast<ObserverBase*>(logWindow()));

    std::vector<int> kinds;
    for (const auto& sent : frame->getFrameLayoutHandler()->getSentObjects())
        kinds.push_back(sent.kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 13, 18, 7, 19, 8, 21, 22, 24, 23, 15}));
    const auto& sent = frame->getFrameLayoutHandler()->getSentObjects();
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent[0].object, frame->getInputSourceMenu());
    EXPECT_EQ(sent[1].object, controller);
    EXPECT_EQ(sent[2].object, controller);
    // The online/offline button's menu, the link, and its tooltip for the link as it is.
    EXPECT_EQ(sent[3].object, frame->getLinkMenu());
    EXPECT_NE(dynamic_cast<ProcessBase*>(sent[4].object), nullptr);
    EXPECT_EQ(sent[5].object, nullptr);
    EXPECT_EQ(sent[5].text, "Set online");
    ASSERT_NE(controller->getSTDataMgr(), nullptr);
    ASSERT_NE(controller->getSTDataMgr()->getWorkingModel(), nullptr);
    EXPECT_EQ(sent[6].object, static_cast<wxObject*>(controller->getSTDataMgr()->getWorkingModel()));
    EXPECT_EQ(sent[7].object, &controller->getFirmwareInfo());
    EXPECT_EQ(sent[8].object, controller->getSTDataMgr());
    EXPECT_EQ(sent[9].object, frame->getUserDialogManager());
    EXPECT_EQ(sent[10].object, frame->getGaugeGroupManager());
}

TEST_F(MainFrameConstructionTest, EveryManagerAndDirectorGetsTheWindowsOwnObjects)
{
    build();
    QuorTuneController* controller = frame->getController();
    ASSERT_NE(controller, nullptr);
    QuorDeviceController* device = controller->getDevice();
    ASSERT_NE(device, nullptr);
    STDataMgrFacade* stDataMgr = controller->getSTDataMgr();
    RTDataMgrFacade* rtDataMgr = controller->getRTDataMgrFacade();
    ASSERT_NE(stDataMgr, nullptr);
    ASSERT_NE(rtDataMgr, nullptr);
    MTConfigData* description = MTConfigData::getGlobal();
    ASSERT_NE(description, nullptr);
    wxMenuBar* menuBar = frame->GetMenuBar();

    // The device posts to the dispatcher, which starts with the controller.
    EXPECT_EQ(device->getEventHandler(), frame->getEventDispatcher());
    EXPECT_EQ(frame->getProgressBarManager()->getMainFrame(), frame);

    FrameLayoutHandler* layout = frame->getFrameLayoutHandler();
    EXPECT_EQ(layout->getWindow(), frame);
    EXPECT_EQ(layout->getMainFrame(), frame);
    EXPECT_EQ(layout->getContext(), QuorContext::getInstance());
    EXPECT_EQ(layout->getRTDataMgr(), rtDataMgr);

    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->getMainFrame(), frame);
    EXPECT_EQ(groups->getContext(), QuorContext::getInstance());
    EXPECT_EQ(groups->getToolbarSender(), static_cast<SendObjectBase*>(layout));
    ASSERT_NE(groups->m_gaugeDescManager, nullptr);
    EXPECT_EQ(groups->m_gaugeDescManager, GaugeDescManager::getInstance());
    EXPECT_EQ(groups->m_gaugeDescManager->getGroupManager(), static_cast<GaugeGroupManagerIF*>(groups));

    // The four factories by class name; the table editor reads the global description.
    WidgetFactoryManager* factories = frame->getWidgetFactoryManager();
    ASSERT_NE(factories, nullptr);
    EXPECT_EQ(factories->getFactories().size(), 4u);
    EXPECT_NE(dynamic_cast<QuorWidgetBaseFactory*>(factories->getFactory("QuorWidgetBaseFactory")), nullptr);
    EXPECT_NE(dynamic_cast<TableEditorGL_Factory*>(factories->getFactory("TableEditorGL_Factory")), nullptr);
    EXPECT_NE(dynamic_cast<UserConfigGaugeFactory*>(factories->getFactory("UserConfigGaugeFactory")), nullptr);
    auto* tables = dynamic_cast<TableEditorFactory*>(factories->getFactory("TableEditorFactory"));
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->getConfigData(), description);

    UserDialogManager* dialogs = frame->getUserDialogManager();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->getParentWindow(), frame);
    EXPECT_EQ(dialogs->getConfigData(), description);
    EXPECT_EQ(dialogs->getDataMgr(), stDataMgr);
    EXPECT_EQ(dialogs->getRTDataMgr(), rtDataMgr);
    EXPECT_EQ(dialogs->getCommandRequest(), static_cast<CommandRequestBase*>(device));
    EXPECT_EQ(dialogs->getMenuBar(), menuBar);
    EXPECT_EQ(dialogs->getGaugeDescManager(), groups->m_gaugeDescManager);
    EXPECT_EQ(dialogs->getFirmwareVersion(), controller->getFirmwareInfoStr());
    EXPECT_EQ(controller->getUserDialogManager(), static_cast<UserDialogBase*>(dialogs));
    ASSERT_NE(logWindow(), nullptr);
    EXPECT_EQ(logWindow()->getLinkHandler(), static_cast<UserDialogBase*>(dialogs));

    UserMenuRefresher* refresher = frame->getUserMenuRefresher();
    ASSERT_NE(refresher, nullptr);
    EXPECT_EQ(refresher->getDialogs(), static_cast<UserDialogBase*>(dialogs));
    EXPECT_EQ(refresher->getMenuBar(), menuBar);
    const std::vector<STDataViewerBase*>& viewers = stDataMgr->getViewers();
    EXPECT_NE(std::find(viewers.begin(), viewers.end(), refresher), viewers.end());

    ConfigSwitchState* configSwitch = frame->getConfigSwitchState();
    ASSERT_NE(configSwitch, nullptr);
    EXPECT_EQ(configSwitch->getSymbolName(), "isConfsw");
    EXPECT_EQ(configSwitch->getSymbols(), &description->getSymbolMgr());
    EXPECT_TRUE(configSwitch->m_registered);
    EXPECT_EQ(configSwitch->m_manager, static_cast<RTDataMgrBase*>(rtDataMgr));

    ConfigDownloadDirector* download = frame->getConfigDownloadDirector();
    FirmwareDirector* firmware = frame->getFirmwareDirector();
    SDCardDirector* sdCard = frame->getSDCardDirector();
    ASSERT_NE(download, nullptr);
    ASSERT_NE(firmware, nullptr);
    ASSERT_NE(sdCard, nullptr);
    EXPECT_EQ(download->getMainFrame(), frame);
    EXPECT_EQ(download->getDevice(), device);
    EXPECT_EQ(firmware->getMainFrame(), frame);
    EXPECT_EQ(firmware->getDevice(), device);
    EXPECT_EQ(sdCard->getMainFrame(), frame);
    EXPECT_EQ(sdCard->getDevice(), device);

    FirmwareConfigManager* configs = frame->getFirmwareConfigManager();
    ASSERT_NE(configs, nullptr);
    EXPECT_EQ(configs->getMainFrame(), frame);
    EXPECT_EQ(configs->getController(), static_cast<QuorDeviceControllerBase*>(device));
    ASSERT_NE(stDataMgr->getEcuModel(), nullptr);
    EXPECT_EQ(configs->getEcuImage(), stDataMgr->getEcuModel());
    EXPECT_EQ(configs->getCreator().getDialogs(), dialogs);
}

TEST_F(MainFrameConstructionTest, EveryTableCommandReachesItsHandler)
{
    build();
    // These open modal windows or end the program; their own tests drive them.
    const wxString modal[] = {"OnQuorTuneInfo", "OnDevTriggerFrameCreator", "OnExit", "OnFullScreen",
                              "OnConfigUpload", "OnFilteredConfigUpload", "OnConfigVerify",
                              "OnFirmwareUpload", "OnBootLoaderUpgrade", "OnErrorReports"};
    // The file commands ask for their file; the question is cancelled unseen.
    ModalRecorder fileQuestions(wxID_CANCEL);
    size_t driven = 0;
    // The windows the commands open, none with a size the toolkit cannot lay out.
    TempDir scratch;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        {
            // Information lines and the places of others' items are no commands.
            if (!c->isCommand())
                continue;
            if (std::find(std::begin(modal), std::end(modal), wxString(c->handler)) != std::end(modal))
                continue;
            wxCommandEvent event(wxEVT_MENU, *c->id);
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
            EXPECT_EQ(frame->getLastCommandHandler(), c->handler) << c->idName;
            ++driven;
        }
        wxTheApp->Yield(true);
    }
    const std::string err = TempDir::readText(scratch.file("stderr.txt"));
    std::fputs(err.c_str(), stderr);
    EXPECT_EQ(toolkitComplaints(err), "");
    EXPECT_GT(driven, 80u);
    // The four lock tools opened a frame each; closed with no ECU, each tells the user that
    // its release did not go out.
    std::vector<wxWindow*> lockFrames;
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<IgnitionLockFrame*>(window) != nullptr)
            lockFrames.push_back(window);
    EXPECT_EQ(lockFrames.size(), 4u);
    const size_t asked = fileQuestions.shown.size();
    for (wxWindow* window : lockFrames)
        delete window;
    ASSERT_EQ(fileQuestions.shown.size(), asked + lockFrames.size());
    for (size_t i = asked; i < fileQuestions.shown.size(); ++i)
        EXPECT_TRUE(fileQuestions.shown[i].message.Contains("may still be active in the ECU"));

    std::vector<int> ids;
    for (const MainFrameCommand* c = MainFrameCommands::begin(); c != MainFrameCommands::end(); ++c)
        if (c->isCommand())
            ids.push_back(*c->id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every command has its own id";

    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(bar->FindMenuItem("File", "Open Log file"), MF_OPEN_LOG);
    EXPECT_EQ(frame->getInputSourceMenu()->FindItem("&QuorLog"), MF_OPEN_LOG);
    EXPECT_EQ(bar->FindMenuItem("File", "&Open Config file"), MF_OPEN_CONFIG);
    EXPECT_EQ(frame->getInputSourceMenu()->FindItem("&QuorCfg"), MF_OPEN_CONFIG);
}

TEST_F(MainFrameConstructionTest, AnEcuDatabaseThatCannotBeOpenedNeverStopsTheWindow)
{
    // Its folder does not exist, so every use of the ECU database raises.
    const wxString previous = WorkingDirDb::getDatabaseDir();
    WorkingDirDb::close();
    WorkingDirDb::setDatabaseDir(SettingsDir::configDir() + "missing/folder/");
    build();
    UserLogLines userLog;
    {
        ModalRecorder fileQuestion(wxID_CANCEL);
        wxCommandEvent open(wxEVT_MENU, MF_OPEN_CONFIG);
        EXPECT_NO_THROW(frame->ProcessWindowEvent(open));
        EXPECT_EQ(frame->getLastCommandHandler(), "OnFileOpenCommand");
    }
    QuorDeviceControllerEvent connected(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED);
    EXPECT_NO_THROW(frame->ProcessWindowEvent(connected));
    EXPECT_FALSE(frame->isEcuNamePrompted());
    const bool told = std::any_of(userLog.lines.begin(), userLog.lines.end(), [](const wxString& line) {
        return line.StartsWith("The ECU database cannot be used: ");
    });
    EXPECT_TRUE(told);
    QuorDeviceControllerEvent disconnected(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
    EXPECT_NO_THROW(frame->ProcessWindowEvent(disconnected));
    EXPECT_EQ(frame->getQuorStatusBar()->GetStatusText(2), " Offline: ");
    closeFrame();
    WorkingDirDb::close();
    WorkingDirDb::setDatabaseDir(previous);
}

TEST_F(MainFrameConstructionTest, NotificationsMatchTheirIds)
{
    build();
    bcStatusBar* bar = frame->getQuorStatusBar();
    const wxString before = bar->GetStatusText(4);

    // A device code without an entry leaves the window as it was.
    QuorDeviceControllerEvent unknown(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FIRMWAREINFO_FETCHED);
    frame->getEventDispatcher()->dispatch(unknown);
    EXPECT_EQ(bar->GetStatusText(4), before);
    EXPECT_EQ(frame->GetTitle(), "QuorTune");

    struct Case
    {
        bool upload;
        int id;
        bool shown;
    } cases[] = {{true, 3, false}, {false, 7, false}, {true, 0, true}, {false, 0, true}};
    for (const Case& c : cases)
    {
        bar->SetStatusText("", 4);
        if (c.upload)
        {
            FirmwareUploadEvent event(c.id);
            frame->ProcessWindowEvent(event);
        }
        else
        {
            FirmwareVerifyEvent event(c.id);
            frame->ProcessWindowEvent(event);
        }
        EXPECT_EQ(bar->GetStatusText(4), c.shown ? " RT flow: N/A" : "") << c.upload << " id " << c.id;
    }

    EXPECT_FALSE(frame->isFirmwareUploaded());
    FirmwareUploadedEvent uploaded(12);
    frame->ProcessWindowEvent(uploaded);
    EXPECT_TRUE(frame->isFirmwareUploaded());
}

TEST_F(MainFrameConstructionTest, DevCommandsOfTheConsoleMenu)
{
    build();
    LogCapture log;
    wxCommandEvent test(wxEVT_MENU, MF_GAUGE_GROUP_TEST);
    frame->ProcessWindowEvent(test);
    EXPECT_TRUE(log.contains("MainFrame::OnGaugeGroupTest()"));

    const size_t lines = log.lines().size();
    for (int id : {MF_SAVE_EEPROM_CFG, MF_WINCE_TEST, MF_WINCE_TEST_3})
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    EXPECT_EQ(log.lines().size(), lines) << "the empty developer commands do nothing";

    DialogTestSupport::WhenModal<wxDialog> driver([](wxDialog* dialog) {
        if (auto* values = wxDynamicCast(dialog->FindWindow("triggerFrameValues"), wxTextCtrl))
            values->SetValue("01 02");
        dialog->EndModal(wxID_OK);
    });
    wxCommandEvent creator(wxEVT_MENU, MF_TRIGGER_FRAME_CREATOR);
    frame->ProcessWindowEvent(creator);
    EXPECT_TRUE(log.contains("TriggerFramed output: $01$02$81$E1$7E"));
}

TEST(MainFrameValidationNotice, ResultsChooseTheNotice)
{
    const wxString errors = "There are too many validation errors.\nPress 'Validate config' button for further details.";
    const wxString warnings = "There are too many validation warnings.\nPress 'Validate config' button for further details";
    struct Case
    {
        int result;
        const char* title;  // null: no notice
    } cases[] = {{0, nullptr}, {1, nullptr}, {2, "Validation Error"}, {3, "Validation Error"},
                 {4, "Validation Warning"}, {5, "Validation Warning"}, {6, nullptr}, {-1, nullptr}};
    for (const Case& c : cases)
    {
        MainFrame::showValidationNotice(c.result);
        InfoWindow* error = InfoWindow::findOpen(errors, INFO_WINDOW_ERROR_NOTICE);
        InfoWindow* warning = InfoWindow::findOpen(warnings, INFO_WINDOW_WARNING_NOTICE);
        if (!c.title)
        {
            EXPECT_EQ(error, nullptr) << c.result;
            EXPECT_EQ(warning, nullptr) << c.result;
        }
        else
        {
            InfoWindow* shown = wxString(c.title) == "Validation Error" ? error : warning;
            ASSERT_NE(shown, nullptr) << c.result;
            ASSERT_NE(shown->getTitleText(), nullptr);
            EXPECT_EQ(shown->getTitleText()->GetLabel(), c.title);
            EXPECT_EQ(shown->getKind(), c.result <= 3 ? InfoWindow::KIND_ERROR : InfoWindow::KIND_WARNING);
            EXPECT_TRUE(shown->isFading());
            EXPECT_TRUE(shown->isSliding());
            MainFrame::showValidationNotice(c.result);
            const int flags = shown == error ? INFO_WINDOW_ERROR_NOTICE : INFO_WINDOW_WARNING_NOTICE;
            EXPECT_EQ(InfoWindow::findOpen(shown == error ? errors : warnings, flags), shown) << "one notice per text";
            delete shown;
        }
    }
}

namespace
{
// With the simulated K5 on a pty the device starts during construction; what it raises
// waits in the queue until every dispatcher handler is in place.
class MainFrameWithEcuTest : public MainFrameConstructionTest
{
protected:
    MainFrameWithEcuTest()
    {
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The connection validates against the firmware's installed header.
        SimulatedK5::installFirmwareHeader();
    }

    // The first connection of a serial number asks for the ECU's name, and the connection
    // validates against a header the simulated firmware does not have installed.
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};

    SimulatedK5 k5;
    EcuSimServer& server = k5.server;
};
}

TEST_F(MainFrameWithEcuTest, NoDeviceEventBeforeConstructionEnds)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_EQ(frame->getProgressBarManager()->getDeviceEventCount(), 0);
    EXPECT_EQ(frame->getEventDispatcher()->getHandlers().size(), 6u);
    EXPECT_TRUE(EventPump::until([&] { return frame->getProgressBarManager()->getDeviceEventCount() > 0; }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
}

namespace
{
using SettingsK5::kSettings;
using SettingsK5::kSettingsPage;
using SettingsK5::settingName;

// The window on a pty to a K5 whose settings a configuration file can reach.
class MainFrameUploadReportsTest : public MainFrameConstructionTest
{
protected:
    MainFrameUploadReportsTest() : persona(SettingsK5::pages()), store(persona.megatune(), {1, kSettingsPage})
    {
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + FirmwareIdentityPersona::kEcuVersion + ".ini",
                           SettingsK5::kDescription);
        std::string header = "struct config_t {\n";
        for (int i = 0; i < kSettings; ++i)
            header += "    uint8_t " + settingName(i) + ";\n";
        const wxString headerPath = SimulatedK5::firmwareHeaderPath();
        wxFileName::Mkdir(wxFileName(headerPath).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(headerPath, header + "};\n");
        TempDir::writeText(SettingsDir::configDir() + "ConfigCriteria.xml",
                           "<ConfigCriteria><Validate></Validate></ConfigCriteria>");
        persona.megatune().setRealtimeCheck(MegatunePersona::CRC);
        persona.megatune().setPageCheck(MegatunePersona::CRC);
        persona.megatune().setRealtimeLength(100);
        persona.installOn(ecu);
        store.installOn(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    }

    std::string settings() const
    {
        return "port=" + server.ptyPath() + "\ntimeout=200\npreferredBaudrate=19200\ncomm_enabled=1\n" +
               SimulatedK5::serialSection();
    }

    // Setting i holds base + i.
    wxString configFile(int base)
    {
        std::string text = std::string("#Version:") + FirmwareIdentityPersona::kEcuVersion +
                           "\n#SerialNumber:" + FirmwareIdentityPersona::kEcuSerial + "\n";
        char value[4];
        for (int i = 0; i < kSettings; ++i)
        {
            std::snprintf(value, sizeof value, "%02X", base + i);
            text += settingName(i) + "=" + value + "\n";
        }
        const wxString path = files.file(wxString::Format("upload%02X.quorcfg", base));
        TempDir::writeText(path, text);
        return path;
    }

    static bool idle(FirmwareConfigManager* manager)
    {
        return EventPump::until([manager] { return manager->getMode() == FirmwareConfigManager::MODE_IDLE; }, 30000);
    }

    // With the device link running GTK under Xvfb answers some system colours as invalid.
    ToolkitColourAssertsIgnored colourAsserts;
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    EcuSimulator ecu;
    EcuSimServer server{ecu};
    ConnectionPersona persona;
    ConfigStorePersona store;
    TempDir files;
};
}

TEST_F(MainFrameUploadReportsTest, UploadAndVerifyReportsAreReadableInTheLogTab)
{
    ASSERT_TRUE(server.openPty()) << server.error();
    build(settings());
    UserLogWindow* log = logWindow();
    ASSERT_NE(log, nullptr);
    // The window's own connection notices come first.
    ASSERT_TRUE(EventPump::until([&] { return log->ToText().Find("has been connected on port") != wxNOT_FOUND; }, 30000));
    EventPump::forMs(200);
    FirmwareConfigManager* manager = frame->getConfigManager();
    {
        ModalRecorder boxes;
        manager->uploadConfigFile(configFile(0x30), -1, 2);
        ASSERT_TRUE(idle(manager));
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
    }
    EXPECT_EQ(persona.megatune().pageImage(kSettingsPage)[5], 0x35);
    EXPECT_EQ(store.table(1)[kSettingsPage], persona.megatune().pageImage(kSettingsPage));
    const wxString uploaded = log->ToText();
    EXPECT_NE(uploaded.Find("-------Upload config--------\n"), wxNOT_FOUND) << uploaded;
    EXPECT_NE(uploaded.Find("Files parsing was successful!"), wxNOT_FOUND) << uploaded;
    EXPECT_EQ(uploaded.Find("<br"), wxNOT_FOUND) << uploaded;

    // The device holds other values than this file.
    {
        ModalRecorder boxes;
        manager->verifyConfigFile(configFile(0x50));
        ASSERT_TRUE(idle(manager));
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().caption, "Verify config failed!");
        EXPECT_TRUE(boxes.shown.back().message.EndsWith("More details can be found in the Log tab."))
            << boxes.shown.back().message;
    }
    const wxString verified = log->ToText();
    EXPECT_NE(verified.Find("Verify config summary\n"), wxNOT_FOUND) << verified;
    EXPECT_NE(verified.Find("Verify config details\n"), wxNOT_FOUND) << verified;
    EXPECT_NE(verified.Find("k005"), wxNOT_FOUND) << verified;
    for (const char* markup : {"<br", "&nbsp;", "<b>", "&lt;"})
        EXPECT_EQ(verified.Find(markup), wxNOT_FOUND) << markup << "\n" << verified;
}

TEST_F(MainFrameConstructionTest, OnlyTheConsoleBuildHasTheDevMenu)
{
    struct Case
    {
        bool console;
        std::vector<wxString> menus;
    } cases[] = {
        {false, {"File", "&View", "&Tools", "&Preferences", "&Help"}},
        {true, {"File", "&View", "&Tools", "&Preferences", "&Dev", "&Help"}},
    };
    const bool wasConsole = BuildVariant::isConsole();
    for (const Case& c : cases)
    {
        BuildVariant::setConsole(c.console);
        build();
        std::vector<wxString> menus;
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            menus.push_back(bar->GetMenuLabel(i));
        EXPECT_EQ(menus, c.menus) << c.console;
        EXPECT_EQ(bar->FindMenuItem("Dev", "Triggerframe creator") == MF_TRIGGER_FRAME_CREATOR, c.console);
        EXPECT_EQ(bar->FindMenuItem("Dev", "Calculation modell analysis") == MF_CALCULATION_MODEL_ANALYSIS,
                  c.console);
        // Of the three wince rows only the one that acts is shown, and only in the console build.
        EXPECT_EQ(bar->FindMenuItem("Dev", "wince test 2") == MF_WINCE_TEST_2, c.console);
        for (const char* inert : {"wince test", "wince test 3"})
            EXPECT_EQ(bar->FindMenuItem("Dev", inert), wxNOT_FOUND) << inert;
        TearDown();
        frame = nullptr;
    }
    BuildVariant::setConsole(wasConsole);
}

TEST_F(MainFrameConstructionTest, TheCalculationModelCommandOpensTheAnalyserResultWindow)
{
    const bool wasConsole = BuildVariant::isConsole();
    BuildVariant::setConsole(true);
    build();
    wxCommandEvent command(wxEVT_MENU, MF_CALCULATION_MODEL_ANALYSIS);
    frame->GetEventHandler()->ProcessEvent(command);
    CalcModelAnalyzerViewer* viewer = nullptr;
    // No log is loaded: the replay ends at once and the window shows with no symbols.
    EXPECT_TRUE(EventPump::until([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* found = dynamic_cast<CalcModelAnalyzerViewer*>(w))
                viewer = found;
        return viewer != nullptr && viewer->IsShown();
    }));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->GetTitle(), "Analyzer result ");
    EXPECT_EQ(viewer->GetParent(), frame);
    EXPECT_EQ(viewer->getSymbolChooser()->GetCount(), 0u);
    viewer->Destroy();
    wxTheApp->Yield(true);
    BuildVariant::setConsole(wasConsole);
}

TEST_F(MainFrameConstructionTest, ARecentFilesDatabaseOfRandomBytesIsKeptAsideAndTheWindowBuilt)
{
    // The writable tree apart from the program's, as an installed program has it.
    TempDir writable;
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(DirHelper::getDir(DirHelper::DIR_PROGRAM));
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    const std::function<void()> restore = [this] {
        closeFrame();
        wxUnsetEnv("QUORDIR_RW");
    };
    struct Guard
    {
        const std::function<void()>& done;
        ~Guard() { done(); }
    } guard{restore};

    const wxString recent = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "recentfiles.db";
    ASSERT_TRUE(recent.StartsWith(writable.path()));
    std::string bytes(8192, '\0');
    unsigned seed = 20240611u;
    for (char& c : bytes)
    {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    TempDir::writeText(recent, bytes);

    LogCapture log;
    EXPECT_NO_THROW(build());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    const wxString copy = wxFindFirstFile(recent + "-*.bak", wxFILE);
    ASSERT_FALSE(copy.empty());
    EXPECT_TRUE(TempDir::readText(copy) == bytes);
    EXPECT_EQ(log.countContaining("could not be read"), 1u);
    EXPECT_EQ(wxFindNextFile(), wxString()) << "one copy";
}
