/*
 * Builds a real MainFrame from a stored toolbar layout and checks that its tools are placed,
 * receive their partner objects, show the right picture and help text, and act when clicked. The
 * base fixture prepares the files, and a test calls build before it touches the frame. Some tests
 * feed in device events or a log file, others talk to a simulated K5 or to a GPS receiver on a
 * pseudo-terminal. Updates reach the tools through events, so tests wait with EventPump under a
 * time limit. A rebuild replaces the tools, so tool pointers taken before it must not be used
 * afterwards.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/QTPreferencesBase.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/QuorLogReader.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbConfigValidate.h"
#include "shell/toolbars/TbTbDevices.h"
#include "shell/toolbars/TbTbECUState.h"
#include "shell/toolbars/TbTbEditMode.h"
#include "shell/toolbars/TbTbGPS.h"
#include "shell/toolbars/TbTbGaugeGroup.h"
#include "shell/toolbars/TbTbInputSource.h"
#include "shell/toolbars/TbTbIsAdvLogging.h"
#include "shell/toolbars/TbTbIsLogging.h"
#include "shell/toolbars/TbTbLogPlaySpeed.h"
#include "shell/toolbars/TbTbLogRepeat.h"
#include "shell/toolbars/TbTbPause.h"
#include "shell/toolbars/TbTbPlay.h"
#include "shell/toolbars/TbTbSerialMode.h"
#include "shell/toolbars/TbTbStaticControl.h"
#include "shell/toolbars/TbTbStop.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimPasswordLock.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/PtyPair.h"
#include "support/SerialNumberedLog.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The kinds of object handed to the tools at start-up, in the order sent. Compared with the output
// of sentSince, so the kinds it filters out must not appear here.
const std::vector<int> kHandOvers = {0, 13, 18, 7, 19, 21, 22, 24, 23, 15};
// The start-up order with kind 27 added in third place. It is matched against what was sent after
// the rebuild began, not against the whole record.
const std::vector<int> kRebuildHandOvers = {0, 13, 27, 18, 7, 19, 21, 22, 24, 23, 15};

// The constructor prepares files and leaves frame null. A test can therefore open a simulator or a
// port first and put its path into the configuration that build writes.
class MainFrameToolBarsTest : public ::testing::Test
{
protected:
    MainFrameToolBarsTest()
    {
        copyProgramToolPictures();
        // The validate tool's pictures follow a name pattern of their own; shows needs them for
        // the red and grey marks.
        copyProgramToolPictures("check-48-*.png");
        const wxString config = SettingsDir::configDir();
        wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The name is appended to config without a separator, so configDir has to end in one.
        for (const char* name : {"ToolbarLayout-k5.s3db", "ToolbarLayout-orbel.s3db"})
            wxCopyFile(wxString(TestPaths::programDir()) + "/config/" + name, config + name);
    }
    void TearDown() override
    {
        // The main window goes first, then the windows left over, and the global configuration
        // data last, when no window of this test is there to use it. Left in place, that data
        // would carry over into the next test.
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    // Writes the configuration and then creates the frame from it. The text in extra lands before
    // the [gps] header, so lines without a header of their own join the section that holds the
    // first layoutFile. The gps text becomes the body of [gps], for example
    // "port=...\nbaudrate=9600\nenabled=1". The two device sections name a layout each, one for
    // the K5 and one for the orbel.
    void build(const std::string& extra = "", const std::string& gps = "enabled=0")
    {
        SettingsDir::writeFile(0, withStoredEcuPort("layoutFile=ToolbarLayout-k5.s3db\n" + extra +
                                      "\n[gps]\n" + gps + "\n"
                                      "[devices/k5]\nlayoutFile=ToolbarLayout-k5.s3db\n"
                                      "[devices/orbel]\nlayoutFile=ToolbarLayout-orbel.s3db\n"));
        // The database directory, the folder and the theme are global to the program, so they are
        // put in place before the frame's constructor runs.
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(900, 400), wxStringToStringHashMap());
        frame->Show();
    }
    FrameLayoutHandler* layout() const { return frame->getFrameLayoutHandler(); }
    // Finds the first placed tool of the given class, or null when there is none. The static
    // controls and gauge groups are placed three times each, so checks on those walk getTools
    // instead. Call it again after a rebuild rather than keeping the pointer.
    template <class Tool>
    Tool* tool() const
    {
        for (QuorToolBarToolBase* placed : layout()->getTools())
            if (auto* wanted = dynamic_cast<Tool*>(placed))
                return wanted;
        return nullptr;
    }
    // Compares the picture now on the toolbar with the named file, loaded at the bar's own bitmap
    // width. A null tool counts as not showing it, so the call can be polled while the bars are
    // being replaced.
    bool shows(QuorToolBarToolBase* placed, const char* picture) const
    {
        if (placed == nullptr)
            return false;
        wxToolBar* bar = placed->getToolBar();
        const wxImage shown = bar->FindById(placed->getToolId())->GetNormalBitmap().ConvertToImage();
        const wxImage expected = toolIconAt(picture, bar->GetToolBitmapSize().GetWidth());
        // The sizes must match before memcmp, which reads width * height * 3 bytes from both
        // images: 6912 for a 48 by 48 picture. wxImage keeps alpha apart from this data, so a
        // difference in transparency alone goes unnoticed.
        return shown.IsOk() && expected.IsOk() && shown.GetSize() == expected.GetSize() &&
               std::memcmp(shown.GetData(), expected.GetData(), size_t(shown.GetWidth()) * shown.GetHeight() * 3) == 0;
    }
    // Lists the kinds sent from index from onwards, leaving out seven kinds that the expected
    // lists do not track. Passing an earlier size of the record as from selects just the later
    // entries. Kinds 9, 0, 16, 13 come out as 0, 13.
    std::vector<int> sentSince(size_t from) const
    {
        std::vector<int> kinds;
        const auto& sent = layout()->getSentObjects();
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].kind != 9 && sent[i].kind != 16 && sent[i].kind != 17 && sent[i].kind != 10 &&
                sent[i].kind != 3 && sent[i].kind != 4 && sent[i].kind != 8)
                kinds.push_back(sent[i].kind);
        return kinds;
    }
    // What the main window's own handlers pass on, as a device controller would raise it.
    void deviceEvent(int code, int type, int mode)
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(mode);
        // ProcessEvent runs the handlers before it returns, so the event can live on the stack.
        // The tools may still change later, which is why callers wait for the picture.
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // Raises the tool event by hand on the bar that holds the tool. No mouse is involved and the
    // enabled state is not consulted, so even a disabled tool would receive it.
    void click(QuorToolBarToolBase* placed)
    {
        wxCommandEvent event(wxEVT_TOOL, placed->getToolId());
        event.SetEventObject(placed->getToolBar());
        placed->getToolBar()->ProcessWindowEvent(event);
    }
    // Gives an empty string while no devices tool is placed, so a wait that polls it goes on
    // instead of following a null pointer.
    wxString devicesHelp() const
    {
        QuorToolBarToolBase* devices = tool<TbTbDevices>();
        return devices ? devices->getToolBar()->GetToolShortHelp(devices->getToolId()) : wxString();
    }
    wxString devicesLongHelp() const
    {
        QuorToolBarToolBase* devices = tool<TbTbDevices>();
        return devices ? devices->getToolBar()->GetToolLongHelp(devices->getToolId()) : wxString();
    }
    // Checks the partner objects of the tools now placed, and is used both after start-up and
    // after a rebuild. It returns void because the ASSERT macros need that; a failed one leaves
    // this function, not the calling test.
    void checkHandedOver()
    {
        auto* devices = tool<TbTbDevices>();
        auto* input = tool<TbTbInputSource>();
        ASSERT_TRUE(devices && input && tool<TbTbECUState>());
        EXPECT_EQ(devices->getController(), static_cast<QuorTuneControllerIF*>(frame->getController()));
        EXPECT_EQ(input->getInputMenu(), frame->getInputSourceMenu());
        QuorTuneController* controller = frame->getController();
        // The tools hold the controller through its interface. The cast gives the address of that
        // base part, which can differ from the address of the whole object.
        auto* asInterface = static_cast<QuorTuneControllerIF*>(controller);
        ASSERT_TRUE(tool<TbTbIsLogging>() && tool<TbTbIsAdvLogging>() && tool<TbTbGPS>() && tool<TbTbConfigValidate>());
        EXPECT_EQ(tool<TbTbIsLogging>()->getController(), asInterface);
        EXPECT_EQ(tool<TbTbIsAdvLogging>()->getController(), asInterface);
        EXPECT_EQ(tool<TbTbGPS>()->getController(), asInterface);
        // The online/offline button: the controller it listens on, its menu and the link.
        auto* serial = tool<TbTbSerialMode>();
        ASSERT_NE(serial, nullptr);
        EXPECT_EQ(serial->getEventSource(), static_cast<wxEvtHandler*>(controller));
        EXPECT_EQ(serial->getMenu(), frame->getLinkMenu());
        EXPECT_NE(serial->getProcess(), nullptr);
        auto* validate = tool<TbTbConfigValidate>();
        EXPECT_EQ(validate->getModel(), static_cast<STDataModelBase*>(controller->getWorkingModel()));
        EXPECT_EQ(validate->getFirmwareInfo(), &controller->getFirmwareInfo());
        EXPECT_NE(validate->getUserDialogManager(), nullptr);
        std::vector<wxString> operations;
        // The three static controls share one class and differ by their operation. The names are
        // collected in placement order, so the comparison below checks order and number as well.
        for (QuorToolBarToolBase* placed : layout()->getTools())
            if (auto* button = dynamic_cast<TbTbStaticControl*>(placed))
            {
                operations.push_back(button->getOperation());
                EXPECT_EQ(button->getDataMgr(), controller->getSTDataMgr());
                EXPECT_EQ(button->m_manager, controller->getRTDataMgrFacade());
            }
        EXPECT_EQ(operations, (std::vector<wxString>{"Read", "Write", "Burn"}));
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    ToolkitColourAssertsIgnored colourAsserts;
    // Members are built before the constructor's body runs, so this directory exists when the body
    // asks SettingsDir for the configuration path.
    SettingsDir dir;
    TempDir logs;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameToolBarsTest, StartUpPlacesTheStoredToolsAndHandsThemTheirObjects)
{
    build();
    wxToolBar* main = layout()->getToolBar("Main");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(layout()->getToolBar("Gauge Groups"), nullptr);
    // The bar's labels are compared rather than the tool classes, because the labels show the
    // order and the repeated entries of the stored layout.
    std::vector<wxString> placed;
    for (QuorToolBarToolBase* t : layout()->getTools())
        placed.push_back(t->getToolBar()->FindById(t->getToolId())->GetLabel());
    EXPECT_EQ(placed, (std::vector<wxString>{"ECUState", "Devices", "InputSource", "SerialMode", "StaticControl",
                                             "StaticControl", "StaticControl", "ConfigValidate", "isLogging",
                                             "isAdvLogging", "Play", "Pause", "Stop", "PlaySpeed", "Repeat", "GPS",
                                             "EditMode", "GaugeGroup", "GaugeGroup", "GaugeGroup"}))
        << "the stored order";
    EXPECT_EQ(main->GetToolByPos(0)->GetLabel(), "ECUState");

    // Start index 0 takes in the hand-overs since the frame was built.
    EXPECT_EQ(sentSince(0), kHandOvers);
    checkHandedOver();
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-offline.png"));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png"));
    EXPECT_TRUE(shows(tool<TbTbInputSource>(), "tbInputEcu48.png"));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Devices");
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbInputSource>()->getToolId()), "Set the Input Source");
    EXPECT_EQ(main->GetToolLongHelp(tool<TbTbECUState>()->getToolId()), "EcuState");

    // The main window passes its device events on; the tools show them a little later.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_PROTECTED, 1, 12);
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"); }, 3000));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Device: K5");
    // A found event outside boot mode is not passed on.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND, 2, 12);
    // No change is expected, so there is no condition to wait for. The fixed 100 ms give an event
    // passed on by mistake the time to alter the tools.
    EventPump::forMs(100);
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"));
    EXPECT_EQ(main->GetToolShortHelp(tool<TbTbDevices>()->getToolId()), "Device: K5");
}

TEST_F(MainFrameToolBarsTest, ADeviceTypeRebuildPlacesNewToolsAndHandsEverythingOverAgain)
{
    build();
    const wxString orbelLog = logs.file("orbel.quorlog");
    writeLogOf(orbelLog, "r3100_a");
    // A check that could not run leaves the broken mark on the old tool.
    {
        // The recorder lives for this block alone, so it counts the message boxes of this click
        // and no later ones.
        ModalRecorder boxes;
        click(tool<TbTbConfigValidate>());
        EXPECT_EQ(boxes.shown.size(), 1u) << "no firmware version yet";
    }
    ASSERT_TRUE(shows(tool<TbTbConfigValidate>(), "check-48-red-broken.png"));
    const std::vector<QuorToolBarToolBase*> before = layout()->getTools();
    // The id is taken now because the rebuild removes the tool. After it, only this number is used
    // to look the tool up and to find its line in the log.
    const int oldId = before.front()->getToolId();
    // Marks the end of the start-up hand-overs, so that the later comparison sees just those of
    // the rebuild.
    const size_t sent = layout()->getSentObjects().size();
    LogCapture log;

    bool done = false;
    // The selection reports its end through the callback, which may come later from the event
    // loop. Rebuilding before that could still find the old device type.
    frame->getController()->selectInputFile(orbelLog, [&](bool) { done = true; });
    ASSERT_TRUE(EventPump::until([&] { return done; }, 20000));
    MTConfigData::getGlobal()->setLoaded(true);
    frame->RebuildGUI();
    // Confirms that the window has taken over device type 2. Without this the checks below could
    // pass or fail on bars that still belong to the earlier type.
    ASSERT_EQ(frame->getPrevDevice(), 2);

    EXPECT_EQ(log.count(wxString::Format("remove item: %d", oldId)), 1u);
    EXPECT_EQ(layout()->getTool(oldId), nullptr);
    // As many tools as at start-up: with the old id gone, this shows that the tools were replaced
    // and not added to.
    EXPECT_EQ(layout()->getTools().size(), 20u);
    EXPECT_EQ(sentSince(sent), kRebuildHandOvers);
    checkHandedOver();
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png")) << "a new tool starts over";
    // The old tool carried the red broken mark. Grey shows that the mark was not handed on to its
    // successor.
    EXPECT_TRUE(shows(tool<TbTbConfigValidate>(), "check-48-grey.png"));
}

namespace
{
class MainFrameToolBarsWithEcuTest : public MainFrameToolBarsTest
{
protected:
    // Runs after the simulated K5 member has been built and before a test builds the frame, so the
    // firmware header is there when the connection is made.
    MainFrameToolBarsWithEcuTest() { SimulatedK5::installFirmwareHeader(); }

    // A modal dialog would hold the test until somebody answered it. This member and the next end
    // theirs with Cancel for as long as the fixture exists.
    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    // Fixture members are destroyed after TearDown has run, so the simulated ECU is still there
    // while the main window closes its link.
    SimulatedK5 k5;
};
} // namespace

TEST_F(MainFrameToolBarsWithEcuTest, TheStateToolsFollowTheSimulatedK5AndTheDevicesToolSwitchesTheLink)
{
    // The port is opened before build, because the port lines taken from k5 go into the
    // configuration from which the frame starts its link.
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    ASSERT_TRUE(tool<TbTbECUState>() && tool<TbTbDevices>());
    EXPECT_TRUE(shows(tool<TbTbECUState>(), "tbEcuState48-offline.png")) << "offline at start";
    EXPECT_EQ(devicesHelp(), "Devices");

    // The connection rebuilds the bars for the K5; the new tools show it.
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "Device: K5"; }, 5000));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceK5_48.png"));
    EXPECT_EQ(devicesLongHelp(), "Devices");

    // A left click stops the link, the next one starts it again.
    click(tool<TbTbDevices>());
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "ECU Disabled!"; }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-offline.png"); }, 2000));
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceNone_48.png"));
    EXPECT_FALSE(frame->getController()->isDeviceRunning());
    click(tool<TbTbDevices>());
    // The link counts as running right after the click, while naming the device needs a new
    // connection. Hence the long wait on the next line.
    EXPECT_TRUE(frame->getController()->isDeviceRunning());
    EXPECT_TRUE(EventPump::until([&] { return devicesHelp() == "Device: K5"; }, 30000));
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 5000));
    EXPECT_EQ(devicesLongHelp(), "Devices");
}

namespace
{
// The K5 in its boot loader, or locked by its access password.
class MainFrameToolBarsPersonaTest : public MainFrameToolBarsTest
{
protected:
    MainFrameToolBarsPersonaTest() { SimulatedK5::installFirmwareHeader(); }

    DialogTestSupport::WhenModal<wxTextEntryDialog> nameTheEcu{[](wxTextEntryDialog* d) { d->EndModal(wxID_CANCEL); }};
    DialogTestSupport::WhenModal<bcMessageDialog> headerNotice{[](bcMessageDialog* d) { d->EndModal(wxID_CANCEL); }};
    // Neither staying nor leaving: the device waits in its boot loader.
    DialogTestSupport::WhenModal<BootModeDialog> bootQuestion{[](BootModeDialog* d) {
        ++bootQuestions;
        d->EndModal(wxID_CANCEL);
    }};
    // Static so that the lambda above, which captures nothing, can count into it. The value
    // outlives a single test, so the test that checks it sets it to 0 first.
    static inline int bootQuestions = 0;
    // Built for each test of this fixture but without effect until installOn is called, so the
    // boot loader test runs against an unlocked ECU.
    EcuSimPasswordLock lock{ConnectionPersona::kBootSerial, 0x1234};
    SimulatedK5 k5;
};
} // namespace

TEST_F(MainFrameToolBarsPersonaTest, TheBootLoaderShowsTheBootPicture)
{
    bootQuestions = 0;
    // The mode is set before the port opens, so the first request of the link already meets the
    // boot loader.
    k5.ecu.setMode(EcuSimulator::MODE_BOOT);
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-boot.png"); }, 30000));
    // Cancel leaves the device where it is. Exactly one question shows that it was not asked again
    // before the boot picture appeared.
    EXPECT_EQ(bootQuestions, 1);
}

TEST_F(MainFrameToolBarsPersonaTest, ThePasswordLockShowsLockedAndTheDeviceByItsType)
{
    // Installed before the port opens, so the link cannot get past the password first.
    lock.installOn(k5.ecu);
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    EXPECT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-locked.png"); }, 30000));
    // A locked ECU is still recognised: the state tool shows the lock while the devices tool names
    // the K5 beside it.
    EXPECT_EQ(devicesHelp(), "Device: K5");
    EXPECT_TRUE(shows(tool<TbTbDevices>(), "tbDeviceK5_48.png"));
}

namespace
{
// Stands in for an open editor of one configuration byte: a write has it commit its cell.
class OneCellEditor : public STDataViewerBase
{
public:
    explicit OneCellEditor(const Symbol& cell) : m_cell(cell) {}
    // Detaches here as well, for the case where a failed ASSERT ends the test before it reaches
    // unregisterViewer.
    ~OneCellEditor() override { detachFromDataMgr(); }
    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override { m_dataMgr->commitCell(m_cell, 0, 0); }

private:
    // Held by reference, so the Symbol must outlive the editor. The test declares the cell first,
    // which makes it the last to be destroyed.
    const Symbol& m_cell;
};

// Every packet of a recorded log, whatever its kind; -1 when the file does not read.
int packetsIn(const wxString& path)
{
    QuorLogReader reader;
    // A file that opens but has a bad header gives -1 too. A readable log without packets gives 0,
    // so callers can tell the two apart.
    if (!reader.open(path) || reader.ParseHeader() < 0)
        return -1;
    reader.seekToData();
    int count = 0;
    VORUPacket packet;
    // The limit ends the loop even if the reader never reports an end.
    while (reader.getNext(packet) >= 0 && count < 1000000)
        ++count;
    return count;
}

wxString helpOf(QuorToolBarToolBase* placed)
{
    return placed ? placed->getToolBar()->GetToolShortHelp(placed->getToolId()) : wxString();
}

// Answers false for a missing tool as well as for a disabled one. A test that expects false should
// first make sure that the tool is there.
bool enabledOf(QuorToolBarToolBase* placed)
{
    return placed && placed->getToolBar()->GetToolEnabled(placed->getToolId());
}
} // namespace

TEST_F(MainFrameToolBarsWithEcuTest, TheReadWriteAndBurnButtonsMoveTheSimulatedK5sConfiguration)
{
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    QuorTuneController* controller = frame->getController();
    STDataMgrFacade* manager = controller->getSTDataMgr();
    ASSERT_TRUE(EventPump::until([&] { return manager->isConnected() && manager->isOnline(); }, 30000));
    // The buttons of the bars as they stand after the connection's rebuild.
    auto button = [&](const char* operation) -> TbTbStaticControl* {
        for (QuorToolBarToolBase* placed : layout()->getTools())
            if (auto* b = dynamic_cast<TbTbStaticControl*>(placed); b && b->getOperation() == operation)
                return b;
        return nullptr;
    };
    // Posts a refresh and pumps the loop briefly, so that the buttons have redrawn before their
    // pictures are compared.
    auto refreshed = [&] {
        manager->postRefresh();
        EventPump::forMs(50);
    };
    refreshed();
    ASSERT_TRUE(button("Read") && button("Write") && button("Burn"));
    EXPECT_TRUE(shows(button("Write"), "tbWrite48-active.png"));

    // The cell is one byte at page 2, offset 5. The write recorded by the simulator is checked
    // against the same two numbers.
    const std::unique_ptr<Symbol> cell(Symbol::newConstant("cell", 2, 5));
    OneCellEditor editor(*cell);
    manager->registerViewer(&editor);
    const uint8_t ecuByte = k5.persona.megatune().pageImage(2)[5];
    // The cast keeps the sum in one byte: 250 + 7 wraps to 1. Adding 7 this way never gives back
    // the original value, so the edit always differs from the ECU.
    const uint8_t edited = static_cast<uint8_t>(ecuByte + 7);
    // The edit changes the program's own copy. Write and Burn turn to a warning because the ECU
    // does not have the value yet, while Read stays as it was.
    manager->setRawValue(*cell, 0, 0, edited);
    refreshed();
    EXPECT_TRUE(shows(button("Write"), "tbWrite48-warning.png"));
    EXPECT_TRUE(shows(button("Burn"), "tbBurn48-warning.png"));
    EXPECT_TRUE(shows(button("Read"), "tbRead48-active.png"));

    click(button("Write"));
    ASSERT_TRUE(EventPump::until([&] { return !k5.persona.megatune().writes().empty(); }, 10000));
    const std::vector<MegatunePersona::Write> writes = k5.persona.megatune().writes();
    // One write for one changed byte: the rest of the page is not sent along. The burn count of 0
    // further down shows that writing does not burn by itself.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].pageNo, 2);
    EXPECT_EQ(writes[0].offset, 5);
    EXPECT_EQ(writes[0].value, edited);
    EXPECT_EQ(k5.persona.megatune().burns(), 0);
    // The simulator has noted the write before the window need have dealt with the answer, so the
    // loop is pumped before the pictures are compared.
    EventPump::forMs(50);
    EXPECT_TRUE(shows(button("Write"), "tbWrite48-active.png")) << "written";
    EXPECT_TRUE(shows(button("Burn"), "tbBurn48-warning.png")) << "not burned";

    click(button("Burn"));
    ASSERT_TRUE(EventPump::until([&] { return k5.persona.megatune().burns() == 1; }, 10000));
    EventPump::forMs(50);
    EXPECT_TRUE(shows(button("Burn"), "tbBurn48-active.png"));

    // Link lost: the ECU's bookkeeping cannot move, the mirror still can.
    k5.persona.megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !manager->isOnline(); }, 20000));
    refreshed();
    EXPECT_FALSE(enabledOf(button("Write")));
    EXPECT_FALSE(enabledOf(button("Burn")));
    EXPECT_TRUE(shows(button("Write"), "tbWrite48-inactive.png"));
    EXPECT_TRUE(shows(button("Burn"), "tbBurn48-inactive.png"));
    EXPECT_TRUE(enabledOf(button("Read")));
    // The editor is a local object, so it is taken off the manager before it goes out of scope.
    manager->unregisterViewer(&editor);
}

TEST_F(MainFrameToolBarsWithEcuTest, TheLoggingToolsRecordTheSimulatedK5AndExcludeEachOther)
{
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    QuorTuneController* controller = frame->getController();
    ASSERT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 30000));
    controller->enableRealtime();
    EventPump::forMs(50);
    // Fetched after the connected picture has appeared, when the bars for the K5 are in place. The
    // pointers are then used for the rest of the test.
    auto* raw = tool<TbTbIsLogging>();
    auto* advanced = tool<TbTbIsAdvLogging>();
    ASSERT_TRUE(raw && advanced);
    EXPECT_EQ(helpOf(raw), "Logging is Off");

    click(raw);
    EXPECT_TRUE(controller->isLogging());
    const wxString file = controller->getRecordFileName();
    EXPECT_TRUE(file.EndsWith(".quorlog")) << file;
    // The controller switches at once, but the other tool hears of it through events. Once its
    // help text has changed, the raw tool's own text and picture are checked without a further
    // wait.
    ASSERT_TRUE(EventPump::until([&] { return helpOf(advanced) == "Disabled because normal log is activated"; }, 5000));
    EXPECT_FALSE(enabledOf(advanced));
    EXPECT_EQ(helpOf(raw), "Logging is On");
    EXPECT_TRUE(shows(raw, "tbIsLogging48-true.png"));
    // The header, the configuration pages, then the packets as they come.
    ASSERT_TRUE(EventPump::until([&] { return wxFileExists(file) && wxFileName::GetSize(file) > 512; }, 10000));
    // Taken as a base after the file has passed 512 bytes, so the growth awaited next comes from
    // packets that follow the opening part.
    const wxULongLong first = wxFileName::GetSize(file);
    EXPECT_TRUE(EventPump::until([&] { return wxFileName::GetSize(file) > first; }, 10000)) << "the log grows";

    click(raw);
    EXPECT_FALSE(controller->isLogging());
    ASSERT_TRUE(EventPump::until([&] { return helpOf(raw) == "Logging is Off"; }, 5000));
    EXPECT_EQ(helpOf(advanced), "Logging is OFF");
    EXPECT_TRUE(enabledOf(raw));
    EXPECT_TRUE(enabledOf(advanced));
    // The ECU goes on sending after the log is off. An unchanged size after 300 ms shows that
    // nothing more is written to the file.
    const wxULongLong closed = wxFileName::GetSize(file);
    EventPump::forMs(300);
    EXPECT_EQ(wxFileName::GetSize(file), closed) << "closed";

    // The advanced log switched on and off disables and enables the raw tool.
    click(advanced);
    EXPECT_TRUE(controller->isAdvancedLogging());
    ASSERT_TRUE(EventPump::until([&] { return helpOf(advanced) == "Logging is ON"; }, 5000));
    EXPECT_EQ(helpOf(raw), "Disabled because advanced logging is activated");
    EXPECT_FALSE(enabledOf(raw));
    // The controller stops a log by itself: both follow.
    controller->toggleAdvancedLogging(false);
    ASSERT_TRUE(EventPump::until([&] { return helpOf(advanced) == "Logging is OFF"; }, 5000));
    EXPECT_EQ(helpOf(raw), "Logging is Off");
    EXPECT_TRUE(enabledOf(raw));
}

TEST_F(MainFrameToolBarsWithEcuTest, TheAdvancedLogWritesOutTheHistoryAsItsSettingSays)
{
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    build(k5.portLines() + SimulatedK5::serialSection());
    QuorTuneController* controller = frame->getController();
    ASSERT_TRUE(EventPump::until([&] { return shows(tool<TbTbECUState>(), "tbEcuState48-rt.png"); }, 30000));
    controller->enableRealtime();
    LogHistoryMgr* history = controller->getLogHistory();
    ASSERT_NE(history, nullptr);
    // Counts packets from index from up to the first gap. A from beyond the end gives 0.
    auto historyPackets = [&](int from) {
        int count = 0;
        while (history->getPacket(from + count) != nullptr)
            ++count;
        return count;
    };
    ASSERT_TRUE(EventPump::until([&] { return historyPackets(0) >= 5; }, 20000));

    // Switched on and off again in one go, so that no live packet comes in between: the
    // file holds the header, the configuration pages and what the setting takes of the history.
    auto recordOnce = [&](long setting, int& expectedFromHistory) {
        QTPreferencesBase::getGlobal()->setLong("quorlogpreferences", setting);
        // Worked out before the click, because recording may move the last saved record. With 9 as
        // that record, setting 2 counts from index 10.
        const int from = setting == 1 ? 0 : controller->getLastSavedRecord() + 1;
        expectedFromHistory = setting == 1 || setting == 2 ? historyPackets(from) : 0;
        click(tool<TbTbIsAdvLogging>());
        const wxString file = controller->getRecordFileName();
        controller->toggleAdvancedLogging(false);
        return packetsIn(file);
    };
    int none = 0;
    // Setting 3 takes nothing from the history and serves as the base for the others. If it gives
    // 40 packets and a later file 52, then 12 came from the history.
    const int pagesOnly = recordOnce(3, none);
    ASSERT_GT(pagesOnly, 0) << "the configuration pages";

    int full = 0;
    const int withFull = recordOnce(1, full);
    EXPECT_GE(full, 5);
    EXPECT_EQ(withFull - pagesOnly, full) << "the whole history first";

    // More records after the last saved index; only those go.
    const int saved = controller->getLastSavedRecord();
    // Waits until at least three records lie beyond the saved index; otherwise setting 2 would
    // have too little to write out.
    ASSERT_TRUE(EventPump::until([&] { return historyPackets(saved + 1) >= 3; }, 20000));
    int unsaved = 0;
    const int withUnsaved = recordOnce(2, unsaved);
    EXPECT_GE(unsaved, 3);
    // Fewer than the whole history, which tells setting 2 apart from setting 1.
    EXPECT_LT(unsaved, historyPackets(0));
    EXPECT_EQ(withUnsaved - pagesOnly, unsaved);

    // The tools followed every switch and end off.
    ASSERT_TRUE(EventPump::until([&] { return helpOf(tool<TbTbIsAdvLogging>()) == "Logging is OFF"; }, 5000));
    EXPECT_TRUE(enabledOf(tool<TbTbIsLogging>()));
}

TEST_F(MainFrameToolBarsTest, TheGpsToolFollowsAReceiverOnItsPortAndClicksSwitchIt)
{
    // The test holds one end of the pair and plays the receiver; the program opens the other end
    // by its path.
    PtyPair receiver;
    ASSERT_TRUE(receiver.ok());
    build("", "port=" + receiver.path() + "\nbaudrate=9600\nenabled=1");
    QuorTuneController* controller = frame->getController();
    auto* gps = tool<TbTbGPS>();
    ASSERT_NE(gps, nullptr);
    ASSERT_EQ(controller->getRealtimeInputId(), 12);
    auto help = [&] { return helpOf(tool<TbTbGPS>()); };
    // The port is enabled in the configuration, so the GPS may be running already. One click then
    // brings it to a stop, and from this known state the next clicks start and stop it in turn.
    if (controller->isGPSRunning())
        click(gps);
    ASSERT_TRUE(EventPump::until([&] { return !controller->isGPSRunning() && help() == "GPS Disabled!"; }, 5000));
    EXPECT_TRUE(shows(gps, "tbGPS48-offline.png"));

    click(gps);
    EXPECT_TRUE(controller->isGPSRunning());
    // Running without any data so far: the port is open but no sentence has arrived.
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS not found!"; }, 5000)) << "the start event";
    EXPECT_TRUE(shows(gps, "tbGPS48-false.png"));
    // A recommended minimum sentence of NMEA 0183. The two hex digits after the star are the
    // exclusive or of the characters between $ and *, so a change to any field needs a new
    // checksum.
    const std::string sentence = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    ASSERT_TRUE(receiver.send(sentence));
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS Connected!"; }, 5000));
    EXPECT_TRUE(shows(gps, "tbGPS48-true.png"));
    // The position travels as ECU packets do: into the window's history.
    const QUORLogBuffer* records = controller->getLogRecords();
    EXPECT_TRUE(EventPump::until([&] { return records->getRecords(QUORLogBuffer::KIND_GPS) >= 1; }, 5000));
    // Silent for 400 empty reads.
    EXPECT_TRUE(EventPump::until([&] { return help() == "No GPS Data!"; }, 20000));
    EXPECT_TRUE(shows(gps, "tbGPS48-warning.png"));

    click(gps);
    EXPECT_FALSE(controller->isGPSRunning());
    EXPECT_TRUE(EventPump::until([&] { return help() == "GPS Disabled!"; }, 5000));
    EXPECT_TRUE(shows(gps, "tbGPS48-offline.png"));
}

TEST_F(MainFrameToolBarsTest, WithoutAGpsPortTheGpsToolStaysDisabled)
{
    // The default arguments leave the [gps] section with enabled=0 and no port line.
    build();
    QuorTuneController* controller = frame->getController();
    auto* gps = tool<TbTbGPS>();
    ASSERT_NE(gps, nullptr);
    click(gps);
    // The click should change nothing, so a fixed wait stands in for a condition.
    EventPump::forMs(200);
    EXPECT_FALSE(controller->isGPSRunning());
    EXPECT_EQ(helpOf(gps), "GPS Disabled!");
    EXPECT_TRUE(shows(gps, "tbGPS48-offline.png"));
}

TEST_F(MainFrameToolBarsTest, TheModeGroupAndReplayToolsGetTheirPartnersFromTheRunningWindow)
{
    build();
    auto* editMode = tool<TbTbEditMode>();
    auto* serialMode = tool<TbTbSerialMode>();
    auto* pause = tool<TbTbPause>();
    ASSERT_TRUE(editMode && serialMode && pause);
    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    EXPECT_EQ(editMode->getManager(), static_cast<GaugeGroupManagerIF*>(groups));
    // Two clicks, one for each direction: the tool toggles the edit mode of the manager it was
    // given, and the mode is checked directly after each click.
    click(editMode);
    EXPECT_TRUE(groups->isEditMode());
    click(editMode);
    EXPECT_FALSE(groups->isEditMode());
    size_t icons = 0;
    // The three gauge group icons share one class, so they are walked here; each must hold the
    // same manager and have its own menu of six items.
    for (QuorToolBarToolBase* placed : layout()->getTools())
        if (auto* icon = dynamic_cast<TbTbGaugeGroup*>(placed))
        {
            ++icons;
            EXPECT_EQ(icon->getManager(), groups);
            EXPECT_EQ(icon->getMenu()->GetMenuItemCount(), 6u);
        }
    EXPECT_EQ(icons, 3u);
    EXPECT_FALSE(pause->getToolBar()->GetToolEnabled(pause->getToolId())) << "disabled at every realised bar";

    // The online/offline tool gets the controller, the link and its menu; with no ECU on
    // the link it shows offline and offers to go online.
    EXPECT_EQ(serialMode->getEventSource(), static_cast<wxEvtHandler*>(frame->getController()));
    EXPECT_NE(serialMode->getProcess(), nullptr);
    EXPECT_EQ(serialMode->getMenu(), frame->getLinkMenu());
    EXPECT_TRUE(EventPump::until([&] { return shows(serialMode, "tbSerialModeOff48.png"); }, 3000));
    EXPECT_EQ(serialMode->getToolBar()->GetToolShortHelp(serialMode->getToolId()), "Set online");

    // A log opened as the input hands the replay commander over.
    const wxString path = logs.file("run.quorlog");
    // Opened from a copy, so that nothing the window does to the file or beside it reaches the
    // shared test data.
    wxCopyFile(TestPaths::data("/device/v2_40_blocks.quorlog"), path);
    QuorGUICommandEvent open(8);
    open.setVariant(wxVariant(path));
    frame->GetEventHandler()->ProcessEvent(open);
    // The event has been handled when ProcessEvent returns, but the log may become the input
    // later. The checked menu item marks that point, and the commander is fetched after it.
    ASSERT_TRUE(EventPump::until([&] { return frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG); }, 10000));
    FilePlayCommander* commander = frame->getController()->getFilePlayCommander();
    // Looked up after the log is open, so the pointers are current even if opening it replaced the
    // bars.
    auto* play = tool<TbTbPlay>();
    auto* speed = tool<TbTbLogPlaySpeed>();
    ASSERT_TRUE(play && speed && tool<TbTbStop>() && tool<TbTbLogRepeat>());
    ASSERT_TRUE(EventPump::until([&] { return play->getCommander() != nullptr; }, 10000));
    // The link runs both ways: the play tool holds the commander, and the commander finds each of
    // the four tools by its layout name.
    EXPECT_EQ(commander->getTool("Play"), play);
    EXPECT_EQ(commander->getTool("Stop"), tool<TbTbStop>());
    EXPECT_EQ(commander->getTool("PlaySpeed"), speed);
    EXPECT_EQ(commander->getTool("Repeat"), tool<TbTbLogRepeat>());
    click(speed);
    // One click takes the speed to 2. The commander and the tool's help text must agree on it.
    EXPECT_EQ(commander->getSpeed(), 2);
    EXPECT_EQ(speed->getToolBar()->GetToolShortHelp(speed->getToolId()), "Playing with speed x2");
}
