/*
 * Drives a real MainFrame through the events that the device link, the menus and the command line
 * would send it, then checks the notices, status fields, dialogs, files and pending changes that
 * result. The plain fixture builds the window in a settings folder of its own and plays device
 * events by hand. The save and firmware fixtures build on it, the latter connecting the window to
 * a simulated K5 over a pseudo terminal. Dialogs would block a test, so an object that answers or
 * cancels them is put in scope before the event that may raise them. Work that ends in a later
 * event is awaited by pumping the event loop up to a time limit.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/DifferentConfigDialog.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "tools/firmware/FirmwareDirector.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "shell/gui/ECUConfigPanel.h"
#include "shell/gui/WorkingDirDb.h"
#include "tools/logtools/Raw2HighConverterDialog.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "tools/reports/ErrorReportDialog.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "tools/settings/GPSConfigDialog2.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "tuning/tables/TableEditorFactory.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/ConfigTextPersona.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/CancelEvery.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/HexRecord.h"
#include "support/LogCapture.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/ReportDialogHook.h"
#include "support/SettingsDir.h"
#include "support/ShownMainFrame.h"
#include "support/SimulatedK5.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/UserLogLines.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/modalhook.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textdlg.h>
#include <wx/wizard.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CancelNamePrompts = CancelEvery<wxTextEntryDialog>;

// A viewer that holds one cell: what an open dialog does with its cells on a write-all.
class CellViewer : public STDataViewerBase
{
public:
    // Keeps a reference, not a copy, so the symbol has to outlive the viewer. The owners below
    // therefore declare the cell before the viewer.
    explicit CellViewer(const Symbol& cell) : m_cell(cell) {}
    // A viewer may go without ever having had a manager, hence the test. When it has one, that
    // manager must still exist here, so viewers have to go before the window is destroyed.
    ~CellViewer() override
    {
        if (m_dataMgr)
            m_dataMgr->unregisterViewer(this);
    }
    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    // Counts before it commits, so the counter tells how many write-all requests reached this
    // viewer, whatever became of the byte. There is no test for a manager here: the viewer has to
    // be registered first.
    void commitValues() override
    {
        ++commits;
        m_dataMgr->commitCell(m_cell, 0, 0);
    }

    // Public so that a test can set it back to 0 between its cases.
    int commits = 0;

private:
    const Symbol& m_cell;
};

// Two identities that differ in one argument stand for two different ECUs in the reconnection
// tests. The defaults are the bench ECU itself.
FirmwareInfo benchIdentity(const wxString& serial = "v2.1_u012345", const wxString& version = "1.2.34")
{
    FirmwareInfo identity;
    identity.setVersionString(version);
    identity.setSerialNumber(serial);
    return identity;
}

// The bench ECU and a viewer of one of its cells, its name prompts cancelled.
struct BenchCell
{
    // The members are destroyed in reverse order, so the viewer unregisters itself while its cell
    // is still there. As a local of a test body, the whole struct also goes before TearDown
    // destroys the window and its data manager.
    const FirmwareInfo identity = benchIdentity();
    CancelNamePrompts prompts;
    // Page 2, offset 5: the same byte that the tests read back with getRawData(2, 5).
    const std::unique_ptr<Symbol> cell{Symbol::newConstant("cell", 2, 5)};
    CellViewer viewer{*cell};
};

class MainFrameNoticesTest : public ::testing::Test
{
protected:
    // The caller's settings go before the [gps] header, so that a plain line such as
    // comm_enabled=0 does not end up in the gps section. The line break in front of the header
    // closes a last line that has none.
    void build(const wxStringToStringHashMap& options = wxStringToStringHashMap(), const std::string& settings = "")
    {
        frame = showMainFrame(settings + "\n[gps]\nenabled=0\n", options);
    }
    // The description goes last, because windows can still point into it: a live analyzer, for
    // one, holds a table description that the global configuration data lists.
    void TearDown() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        MTConfigData::destroyGlobal();
    }
    // ProcessEvent runs the handler at once. When this returns the window has dealt with the
    // event, and any modal dialog it raised has already been answered. Nothing needs to exist at
    // the port; its name only ends up in messages.
    void deviceEvent(int code, int type, const wxString& port = "/dev/pts/77")
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(12);
        // Lost after its connection had completed, as the device controller reports it then.
        event.setWasConnected(code == QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
        // A changed copy has to be set back into the event, since the local object is not the
        // event's own.
        SerialConfig serial = event.getSerialConfig();
        serial.setPortName(port);
        event.setSerialConfig(serial);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // An event of the K5 with this identity.
    void deviceEvent(int code, const FirmwareInfo& identity)
    {
        // Chosen over the other overload when the second argument is a FirmwareInfo. The device
        // type is fixed to 1, the K5, and the port keeps the event's default.
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(1);
        event.setDeviceMode(12);
        event.setFirmwareInfo(identity);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // The bench ECU known to the ECU database and connected, its cell's viewer registered.
    STDataMgrFacade* connectBench(BenchCell& bench)
    {
        // The name is stored before the event is sent, so that the connection finds the serial
        // number known and does not ask for one. The second part of the key stays empty for a K5;
        // other kinds put their type name there.
        WorkingDirDb::addECU(WorkingDirDb::makeECUKey(bench.identity.getSerialNumberValue(), wxString()), "bench");
        deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, bench.identity);
        STDataMgrFacade* manager = frame->getController()->getSTDataMgr();
        // From here on a write-all reaches the bench viewer, which is what its commit counter
        // measures.
        manager->registerViewer(&bench.viewer);
        return manager;
    }
    // As the tests below read them, field 1 holds the firmware, 2 the online or offline state, 3
    // the configuration and 4 the real-time flow.
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }
    // A log the reader takes; an empty or missing file is not opened.
    static wxString readableLog(TempDir& dir, const wxString& name)
    {
        // The sample log is copied under the name the caller wants, so a test can choose the
        // extension and its letter case. The copy lies in the caller's directory, which must stay
        // until the log has been opened.
        const wxString path = dir.file(name);
        wxCopyFile(TestPaths::data("/device/v2_40_blocks.quorlog"), path);
        return path;
    }
    // The window's switch to a log shows up in the layout handler's record as an entry of kind 3
    // with a null object. This answers whether there is one; a test that needs to know how many
    // there are counts them itself.
    bool sentLogSource() const
    {
        for (const FrameLayoutHandler::SentObject& sent : frame->getFrameLayoutHandler()->getSentObjects())
            if (sent.kind == 3 && sent.object == nullptr)
                return true;
        return false;
    }

    // A member, so the settings folder is there before build() makes the window and remains until
    // TearDown has destroyed it.
    SettingsDir dir;
    // Not owned by a smart pointer: TearDown hands the window to destroyMainFrame.
    MainFrame* frame = nullptr;
};
}

TEST(MainFrameNames, ARefusedEcuNameIsToldWhatItHoldsThatCannotBeUsed)
{
    // Starts with the full stop that ends the reason, so each expected message is the reason
    // followed by this text.
    const wxString rule = ".\nPlease use only letters, numbers, -, . or _ characters!";
    struct Case
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"car_1", ""},
        {"", ""},
        {"my car", "The name \"my car\" holds a space, which an ECU name cannot hold"},
        {"a b/c d/e*", "The name \"a b/c d/e*\" holds a space and \"/*\", which an ECU name cannot hold"},
        {"x:y", "The name \"x:y\" holds \":\", which an ECU name cannot hold"},
        {"..", "The name \"..\" is made of dots only, which names no folder"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const wxString reason = wxString::FromUTF8(item.reason);
        EXPECT_EQ(MainFrame::ecuNameRefusal(wxString::FromUTF8(item.name)), reason.empty() ? reason : reason + rule);
    }
}

TEST(MainFrameNames, EcuNamesAndFileKinds)
{
    // Dots are allowed inside a name and at its end, as in "x."; only a name that consists of
    // nothing but dots is refused.
    struct Name
    {
        const char* name;
        bool valid;
    } names[] = {{"car_1", true}, {"a.b-c", true}, {"..", false},    {".", false}, {"...", false},
                 {"my car", false}, {"a/b", false}, {"", false},     {"x.", true}};
    for (const Name& n : names)
        EXPECT_EQ(MainFrame::isValidEcuName(wxString::FromUTF8(n.name)), n.valid) << n.name;

    // The last extension decides, in any letter case: 1 for a configuration, 2 for a log, 3 for a
    // trigger log and 0 for the rest. "/a/quorlog" has no extension and "/a/t.quorlog.bak" ends in
    // another one, so both give 0. The paths are judged as text; none of the files has to exist.
    struct Kind
    {
        const char* path;
        int kind;
    } kinds[] = {{"/a/t.quorcfg", 1}, {"/a/t.QuorCfg", 1}, {"/a/t.quorlog", 2}, {"/a/T.QUORLOG", 2},
                 {"/a/t.triggerlog", 3}, {"/a/t.TriggerLog", 3}, {"/a/t.txt", 0}, {"/a/quorlog", 0},
                 {"/a/t.quorlog.bak", 0}};
    for (const Kind& k : kinds)
        EXPECT_EQ(MainFrame::fileKindOf(k.path), k.kind) << k.path;
}

TEST_F(MainFrameNoticesTest, FourWidgetFactoriesUnderTheirClassNames)
{
    build();
    // The cast gives null for a missing object as well as for one of another class, so the check
    // that follows covers both before the pointer is used.
    auto* manager = wxDynamicCast(QuorContextHelper::getObject("WidgetFactoryManager"), WidgetFactoryManager);
    ASSERT_NE(manager, nullptr);
    for (const char* name : {"QuorWidgetBaseFactory", "TableEditorFactory", "TableEditorGL_Factory", "UserConfigGaugeFactory"})
        EXPECT_NE(manager->getFactory(name), nullptr) << name;
    auto* table = dynamic_cast<TableEditorFactory*>(manager->getFactory("TableEditorFactory"));
    ASSERT_NE(table, nullptr);
    // Compares the pointers: the table factory has to work on the global description itself, not
    // on one of its own.
    EXPECT_EQ(table->getConfigData(), MTConfigData::getGlobal());
}

TEST_F(MainFrameNoticesTest, GuiCommandsActByTheirNumber)
{
    build();
    frame->Show();
    // Indexed by command number less one, so command 3 is the one that leads to
    // OnOpenQuorFilesAdvanced.
    const wxString menuHandler[] = {"OnFileOpenCommand", "OnFileOpenCommand", "OnOpenQuorFilesAdvanced",
                                    "OnFileOpenCommand"};
    for (int command = 1; command <= 4; ++command)
    {
        // The file commands ask for their file; the question is cancelled unseen.
        ModalRecorder fileQuestions(wxID_CANCEL);
        QuorGUICommandEvent event(command);
        frame->GetEventHandler()->ProcessEvent(event);
        // The events run while fileQuestions is still in scope, so a question that comes up only
        // after the handler has returned is cancelled too.
        EventPump::forMs(20);
        EXPECT_EQ(frame->getLastCommandHandler(), menuHandler[command - 1]) << command;
    }

    // The settings dialogs come up modal, with the window as parent.
    int ecuShown = 0, gpsShown = 0;
    {
        DialogTestSupport::WhenModal<ECUConfigPanel> answer([&](ECUConfigPanel* d) {
            // Adds 1 only when parent and controller are both right. A count of 1 at the end thus
            // says that the dialog came up once and belonged to this window; a wrong parent would
            // leave 0.
            ecuShown += d->GetParent() == frame && d->getController() == frame->getController();
            // Ends the modal loop. Without it the ProcessEvent call below would not return.
            d->EndModal(wxID_OK);
        });
        QuorGUICommandEvent event(5);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    {
        DialogTestSupport::WhenModal<GPSConfigDialog2> answer([&](GPSConfigDialog2* d) {
            gpsShown += d->GetTitle() == "GPS Communication settings";
            d->EndModal(wxID_OK);
        });
        QuorGUICommandEvent event(6);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(ecuShown, 1);
    EXPECT_EQ(gpsShown, 1);

    // 8 makes the named log the input.
    {
        TempDir files;
        const wxString log = readableLog(files, "run.quorlog");
        QuorGUICommandEvent event(8);
        event.setVariant(wxVariant(log));
        frame->GetEventHandler()->ProcessEvent(event);
        // The log is opened after the handler has returned, so the menu mark is awaited for up to
        // 10 seconds rather than read at once.
        EXPECT_TRUE(EventPump::until([&] { return frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG); }, 10000));
        EXPECT_TRUE(sentLogSource());
    }

    // 9 closes "Start here".
    ASSERT_NE(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    {
        QuorGUICommandEvent event(9);
        frame->GetEventHandler()->ProcessEvent(event);
        // Gives the closing of the page time to run before the window is looked up again.
        EventPump::forMs(50);
        EXPECT_EQ(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    }

    // Any other number only writes its line; a payload with format marks stays as it is.
    for (int command : {0, 10, -1})
    {
        // A new capture in each round, so that the count of 1 refers to this command's line alone.
        LogCapture log;
        const wxString before = frame->getLastCommandHandler();
        QuorGUICommandEvent event(command);
        event.setVariant(wxVariant(wxString("%s%n")));
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(20);
        // The doubled percent signs come out single, so for command 10 the expected line ends in
        // "command=10, msg=%s%n". It would not match if the payload had itself been used as a
        // format.
        EXPECT_EQ(log.countContaining(wxString::Format("void MainFrame::OnGUICommand() command=%d, msg=%%s%%n", command)), 1u)
            << command;
        // A number without an action leaves the name of the last handler as it was, which shows
        // that no menu handler ran.
        EXPECT_EQ(frame->getLastCommandHandler(), before);
    }
}

TEST_F(MainFrameNoticesTest, ConnectionNoticesByDeviceKind)
{
    build();
    UserLogLines userLog;
    // IsEnabled needs an item of this id in the menu bar, so the test puts one there before it
    // reads the state.
    frame->GetMenuBar()->GetMenu(0)->Append(MF_PASSWORD_PROTECTION, "&Password Protection");
    // The password item is enabled for the K5 and disabled for the other kinds. The K5 comes again
    // as the last row to show that the item is enabled anew after a device that had disabled it.
    struct Case
    {
        int type;
        const char* text;
        bool password;
    } cases[] = {{1, "ECU (K5) has been connected on port: /dev/pts/77", true},
                 {2, "ECU (Orbel) has been connected on port: /dev/pts/77", false},
                 {3, "ECU (Brane) has been connected on port: /dev/pts/77", false},
                 {1, "ECU (K5) has been connected on port: /dev/pts/77", true}};
    // Every serial number is known already: no naming question.
    for (const Case& c : cases)
        WorkingDirDb::addECU(WorkingDirDb::makeECUKey(FirmwareInfo().getSerialNumberValue(), c.type == 1 ? wxString() : ECUInfo::deviceTypeToString(c.type)),
                             "bench");
    // Alive for the whole loop: it keeps an unexpected question from blocking the test and counts
    // it for the check at the end.
    CancelNamePrompts prompts;
    for (const Case& c : cases)
    {
        // The first and the last row expect the same text, so a line left from an earlier round
        // would hide a missing one.
        userLog.lines.clear();
        deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, c.type);
        EXPECT_TRUE(userLog.has(c.text)) << c.type;
        EXPECT_NE(InfoWindow::findOpen(c.text, INFO_WINDOW_INFORMATION_NOTICE), nullptr) << c.type;
        EXPECT_EQ(frame->GetMenuBar()->IsEnabled(MF_PASSWORD_PROTECTION), c.password) << c.type;
        EXPECT_TRUE(statusText(2).StartsWith(" Online: ")) << statusText(2);
        EXPECT_TRUE(statusText(1).StartsWith(" Firmware: "));
        EXPECT_TRUE(statusText(3).StartsWith(" Config: "));
    }
    EXPECT_EQ(prompts.count, 0) << "known serial numbers are not asked for";
}

TEST_F(MainFrameNoticesTest, NamingPromptGuardsOnlyWhileItIsOpen)
{
    build();
    UserLogLines userLog;
    bool promptedInside = false;
    int prompts = 0;
    // The event sent below carries no identity of its own, so the window sees the serial number of
    // a default FirmwareInfo. The key has to be built from the same one.
    const wxString key = WorkingDirDb::makeECUKey(FirmwareInfo().getSerialNumberValue(), wxString());
    // The serial number must be unknown for the naming question to come up at all.
    WorkingDirDb::removeECU(key);
    {
        DialogTestSupport::WhenModal<wxTextEntryDialog> answer([&](wxTextEntryDialog* d) {
            ++prompts;
            promptedInside = frame->isEcuNamePrompted();
            // A second connection while the user names the first is not acted on.
            userLog.lines.clear();
            // Sent from within the open question, so the window's handler is entered a second time
            // while the first call still waits. The log was emptied just before, so it staying
            // empty shows that this event was dropped.
            deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
            EXPECT_TRUE(userLog.lines.empty());
            d->SetValue("bench_ecu");
            d->EndModal(wxID_OK);
        });
        // Returns only after the question has been answered, so the checks below see the finished
        // state.
        deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
    }
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(promptedInside);
    EXPECT_FALSE(frame->isEcuNamePrompted());
    EXPECT_EQ(WorkingDirDb::getECUName(key), "bench_ecu");

    // The next connection is acted on again, and asks nothing.
    userLog.lines.clear();
    // No dialog answer is in scope here: the name has been stored, and a second question would
    // leave the test waiting.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
    EXPECT_TRUE(userLog.has("ECU (K5) has been connected on port: /dev/pts/77"));
}

TEST_F(MainFrameNoticesTest, DisconnectStopResumeAndFirmwareEvents)
{
    build();
    UserLogLines userLog;
    // The order of the events matters. Each one turns the state that the one before left behind,
    // offline, online and offline again, so a status check cannot pass on an old text.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, 1);
    EXPECT_TRUE(frame->isValidateOnConnect());
    EXPECT_TRUE(statusText(2).StartsWith(" Offline: "));
    EXPECT_EQ(statusText(4), " RT flow: N/A");
    EXPECT_NE(InfoWindow::findOpen("Device Disconnected!", INFO_WINDOW_WARNING_NOTICE), nullptr);

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_RESUMED, 1);
    EXPECT_NE(InfoWindow::findOpen("Device Resumed!", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    EXPECT_TRUE(statusText(2).StartsWith(" Online: "));
    EXPECT_FALSE(userLog.has("Device Resumed!")) << "nothing goes to the user log";

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_STOPPED, 1);
    EXPECT_TRUE(statusText(2).StartsWith(" Offline: "));

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND, 1, "/dev/ttyS9");
    EXPECT_TRUE(userLog.has("ECU has not been detected on port: /dev/ttyS9"));

    // The disconnection above already left the expected text in this field. Overwriting it makes
    // sure that the check below sees what the upload event wrote.
    frame->getQuorStatusBar()->SetStatusText("x", 4);
    FirmwareUploadEvent upload;
    upload.SetId(0);
    frame->GetEventHandler()->ProcessEvent(upload);
    EXPECT_EQ(statusText(4), " RT flow: N/A");
}

TEST_F(MainFrameNoticesTest, BootLoaderKindChoosesWizardOrHexUpload)
{
    build();
    // Points at the device's own identity, so the kind set in the loop is the one that
    // uploadFirmware() finds.
    FirmwareInfo* identity = frame->getController()->getDevice()->getFirmwareInfo();
    for (int kind = 0; kind <= 7; ++kind)
    {
        // Kinds 4 and 5 lead to the upgrade wizard. The other values from 0 to 7 go through the
        // firmware director to the file selection.
        identity->setBootFileType(static_cast<BootFileType>(kind));
        int wizards = 0;
        int selections = 0;
        LogCapture log;
        {
            DialogTestSupport::WhenModal<FirmwareUpgradeWizard> answer([&](FirmwareUpgradeWizard* w) {
                ++wizards;
                w->EndModal(wxID_CANCEL);
            });
            DialogTestSupport::WhenModal<SimpleFwDlg> cancel([&](SimpleFwDlg* d) {
                ++selections;
                d->EndModal(wxID_CANCEL);
            });
            // Both kinds of dialog have an answer ready, so the wrong one would be counted instead
            // of blocking. Either is cancelled, so no upload begins.
            frame->uploadFirmware();
        }
        const bool wizard = kind == 4 || kind == 5;
        EXPECT_EQ(wizards, wizard ? 1 : 0) << kind;
        EXPECT_EQ(selections, wizard ? 0 : 1) << kind;
        EXPECT_EQ(log.countContaining("FirmwareDirector::uploadFirmware()"), wizard ? 0u : 1u) << kind;
        // The line with the kind is written on both ways, once for each call.
        EXPECT_EQ(log.countContaining(wxString::Format("bootType: %d", kind)), 1u) << kind;
    }
}

TEST_F(MainFrameNoticesTest, CommandLineActsOnceOnTheFirstActivation)
{
    wxStringToStringHashMap options;
    options["-convert"] = "/logs/raw.quorlog";
    build(options);
    // Taken before the first activation, to show later that opening the converter does not change
    // the input source.
    const int offline = frame->getController()->getOfflineState();
    // The first event counts even when it deactivates.
    wxActivateEvent off(wxEVT_ACTIVATE, false);
    frame->GetEventHandler()->ProcessEvent(off);
    wxActivateEvent on(wxEVT_ACTIVATE, true);
    frame->GetEventHandler()->ProcessEvent(on);
    std::vector<Raw2HighConverterDialog*> converters;
    // A destroyed top-level window stays in this list until its deletion has run, so windows that
    // are being deleted are left out.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* c = dynamic_cast<Raw2HighConverterDialog*>(w))
            if (!c->IsBeingDeleted())
                converters.push_back(c);
    ASSERT_EQ(converters.size(), 1u);
    ASSERT_EQ(converters[0]->getInputFiles().size(), 1u);
    EXPECT_EQ(converters[0]->getInputFiles()[0], "/logs/raw.quorlog");
    EXPECT_TRUE(converters[0]->IsShown());
    // GetFromWindow gives wxNOT_FOUND for a window that lies on no display; the first display
    // stands in then, because wxDisplay needs a valid index.
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(converters[0]) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(converters[0])))
                              .GetGeometry();
    const wxRect box = converters[0]->GetRect();
    // Compares the horizontal centres and allows 40 pixels. On a screen 1920 wide the middle is
    // 960; a dialog 800 wide with its left edge at 560 hits it exactly, and a left edge from 520
    // to 600 still passes.
    EXPECT_LE(std::abs(box.GetLeft() + box.GetWidth() / 2 - (screen.GetLeft() + screen.GetWidth() / 2)), 40);
    EXPECT_EQ(frame->getController()->getOfflineState(), offline) << "the input stays";
    EXPECT_FALSE(frame->isCommandLinePending());
    // The window's being up, the other road to the command line, finds it done.
    EventPump::forMs(300);
    // Counted anew after the wait, since a second converter could have been opened by an event
    // that was still in the queue.
    size_t converterCount = 0;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* c = dynamic_cast<Raw2HighConverterDialog*>(w))
            converterCount += c->IsBeingDeleted() ? 0 : 1;
    EXPECT_EQ(converterCount, 1u);
}

TEST_F(MainFrameNoticesTest, PlayMakesTheLogTheInputAndQuickSwitchesOnlyLog)
{
    TempDir files;
    wxStringToStringHashMap options;
    options["-play"] = readableLog(files, "run.quorlog");
    // A switch without a value: its presence in the table is what counts.
    options["-quickupload"] = "";
    build(options);
    LogCapture log;
    // Three activations, of which the first alone may act. If the command line were read again,
    // the counts below would be 2 or 3.
    for (bool active : {true, false, true})
    {
        wxActivateEvent event(wxEVT_ACTIVATE, active);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // The result is not used here, because the menu mark is checked again below. The wait lets the
    // log open before the entries are counted.
    EventPump::until([&] { return frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG); }, 10000);
    size_t logSources = 0;
    for (const FrameLayoutHandler::SentObject& sent : frame->getFrameLayoutHandler()->getSentObjects())
        logSources += sent.kind == 3 && sent.object == nullptr;
    EXPECT_EQ(logSources, 1u) << "the log source is shown once";
    EXPECT_TRUE(frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG));
    EXPECT_EQ(log.countContaining("-quickupload does nothing"), 1u) << "looked at once";
}

TEST_F(MainFrameNoticesTest, DropTakesOneExistingFileOfOurKinds)
{
    build();
    TempDir files;
    // The upper-case extension shows that the letter case does not matter for a dropped file
    // either.
    const wxString log = readableLog(files, "RUN.QUORLOG");
    const wxString text = files.file("notes.txt");
    TempDir::writeText(text, "");
    struct Case
    {
        wxArrayString files;
        bool taken;
    };
    wxArrayString one, two, missing, other;
    one.Add(log);
    two.Add(log);
    two.Add(log);
    missing.Add(files.file("gone.quorlog"));
    other.Add(text);
    // The second row holds two valid logs and is refused for their number alone. The others fail
    // one by one: a missing file, a file of another kind and an empty list.
    const Case cases[] = {{one, true}, {two, false}, {missing, false}, {other, false}, {wxArrayString(), false}};
    // The message takes the first name only when there is one, since indexing an empty array is
    // not allowed.
    for (const Case& c : cases)
        EXPECT_EQ(frame->DropFiles(c.files), c.taken) << (c.files.empty() ? wxString() : c.files[0]);
    // DropFiles answers before the log is open, so the log becoming the input is awaited
    // separately.
    EXPECT_TRUE(EventPump::until([&] { return frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG); }, 10000));
}

TEST_F(MainFrameNoticesTest, ReconnectAsksOnlyAboutPendingChangesAndActsOnTheAnswer)
{
    // The test plays the link's events; the window's own link stays off, so its port (there is
    // none here) cannot report itself unopenable, and the window offline, in between.
    build(wxStringToStringHashMap(), "comm_enabled=0");
    BenchCell bench;
    STDataMgrFacade* manager = connectBench(bench);
    // The byte as the ECU holds it according to the program's mirror. The edits below are made
    // relative to it, and a drop has to bring it back.
    const uint8_t ecuByte = manager->getEcuModel()->getRawData(2, 5);

    // Each row gives the state before the reconnection, the user's answer and the outcome. In the
    // second row the user writes, so the viewer commits once, but the pending mark goes only when
    // an ECU has taken the byte, and here there is none.
    struct Case
    {
        bool changed;
        int button;
        bool drop;
        int asked;
        int commits;
        bool pendingAfter;
    } cases[] = {
        {false, wxID_OK, false, 0, 0, false},   // nothing to ask about
        {true, wxID_OK, false, 1, 1, true},     // written; offline nothing reaches an ECU, so the mark stays
        {true, wxID_OK, true, 1, 0, false},     // dropped: the mirror wins
        {true, wxID_CANCEL, false, 1, 0, true}, // nothing more
    };
    for (const Case& c : cases)
    {
        if (c.changed)
            manager->setRawValue(*bench.cell, 0, 0, static_cast<uint8_t>(ecuByte + 7));
        // Checks the start of the round, so that changes left over from the round before cannot
        // pass for this one's.
        ASSERT_EQ(manager->hasPendingChanges(), c.changed);
        bench.viewer.commits = 0;
        int asked = 0;
        bool ownedAndTitled = false;
        {
            DialogTestSupport::WhenModal<DifferentConfigDialog> answer([&](DifferentConfigDialog* d) {
                ++asked;
                ownedAndTitled = d->GetParent() == frame && d->GetTitle() == "Config";
                if (c.drop)
                {
                    auto* drop = dynamic_cast<wxRadioButton*>(d->FindWindow(DifferentConfigDialog::ID_DROP));
                    ASSERT_NE(drop, nullptr);
                    drop->SetValue(true);
                }
                d->EndModal(c.button);
            });
            // The question is asked and answered inside this call, so the counts are final when it
            // returns.
            deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED, bench.identity);
        }
        EXPECT_EQ(asked, c.asked) << c.button << c.drop;
        // Stays false when nothing was asked, so this one comparison serves both kinds of row.
        EXPECT_EQ(ownedAndTitled, c.asked == 1);
        EXPECT_EQ(bench.viewer.commits, c.commits) << c.button << c.drop;
        EXPECT_EQ(manager->hasPendingChanges(), c.pendingAfter) << c.button << c.drop;
        if (c.drop)
        {
            EXPECT_EQ(manager->getWorkingModel()->getRawData(2, 5), ecuByte);
        }
        EXPECT_NE(InfoWindow::findOpen("Device Reconnected!", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
        EXPECT_TRUE(statusText(2).StartsWith(" Online: "));
        // The second and the fourth row end with the change still pending. It has to go, or the
        // next round would start with something to ask about.
        manager->revertAll();
    }
}

TEST_F(MainFrameNoticesTest, ReconnectOfAnotherEcuWritesNothingAndSaysSo)
{
    build();
    UserLogLines userLog;
    BenchCell bench;
    STDataMgrFacade* manager = connectBench(bench);
    // One above the mirrored value is enough to make a pending change, which both foreign ECUs
    // then meet.
    manager->setRawValue(*bench.cell, 0, 0, static_cast<uint8_t>(manager->getEcuModel()->getRawData(2, 5) + 1));

    // The first differs in its serial number. The second has the bench serial number but version
    // 1.2.35 instead of 1.2.34, so the serial number alone does not make it the same ECU.
    const FirmwareInfo others[] = {benchIdentity("v2.1_u054321"), benchIdentity("v2.1_u012345", "1.2.35")};
    for (const FirmwareInfo& other : others)
    {
        userLog.lines.clear();
        int asked = 0;
        {
            // No question is expected. The answer is there so that one that came after all would
            // be counted rather than block the test.
            DialogTestSupport::WhenModal<DifferentConfigDialog> answer([&](DifferentConfigDialog* d) {
                ++asked;
                d->EndModal(wxID_OK);
            });
            deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_RECONNECTED, other);
        }
        EXPECT_EQ(asked, 0) << other.getSerialNumber();
        EXPECT_EQ(bench.viewer.commits, 0);
        EXPECT_TRUE(manager->hasPendingChanges()) << "the changes wait, unsent";
        // One and the same line has to say all of it: that this is not the ECU of the changes,
        // which ECU it is, and that nothing was written.
        const bool told = std::any_of(userLog.lines.begin(), userLog.lines.end(), [&](const wxString& line) {
            return line.Contains("is not the one the changes were made for") && line.Contains(other.getSerialNumber()) &&
                   line.Contains("have not been written");
        });
        EXPECT_TRUE(told) << other.getSerialNumber() << " " << other.getVersionString();
    }
}

namespace
{
// One setup of symbols and tables with the table that the analyzer has to open on.
struct VeCase
{
    const char* what;
    // -1: the symbol is absent.
    int alphan, hybridA, hybridM;
    bool tpsTable, plainTable;
    // 0 none, 1 "veTableTblTPS", 2 "veTableTbl".
    int opened;
};
}

TEST_F(MainFrameNoticesTest, LiveVeAnalyzerTakesTheTableOfTheLoadAxis)
{
    build();
    MTConfigData* description = MTConfigData::getGlobal();
    ASSERT_NE(description, nullptr);
    STDataMgrFacade* manager = frame->getController()->getSTDataMgr();
    // Where "alphan" exists it decides alone: 1 takes the throttle table and 0 the plain one, even
    // with both hybrid symbols at 1. Without it both hybrid symbols must exist; either one above 0
    // takes the throttle table, and both at 0 take the plain one. One hybrid symbol by itself
    // opens nothing, and a missing table is not replaced by the other.
    const VeCase cases[] = {
        {"alphan on", 1, -1, -1, true, true, 1},
        {"alphan off", 0, 1, 1, true, true, 2},
        {"hybrid m on", -1, 0, 1, true, true, 1},
        {"hybrid m two", -1, 0, 2, true, true, 1},
        {"hybrid a on", -1, 3, 0, true, true, 1},
        {"hybrid both off", -1, 0, 0, true, true, 2},
        {"only hybrid a", -1, 1, -1, true, true, 0},
        {"only hybrid m", -1, -1, 1, true, true, 0},
        {"no symbol at all", -1, -1, -1, true, true, 0},
        {"throttle table missing", 1, -1, -1, false, true, 0},
        {"plain table missing", 0, -1, -1, true, false, 0},
    };
    // Looks up the open analyzers anew at each call, without those that have been destroyed but
    // not yet deleted.
    const auto analyzers = [] {
        std::vector<RTLiveAnalyzer*> open;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* a = dynamic_cast<RTLiveAnalyzer*>(w))
                if (!a->IsBeingDeleted())
                    open.push_back(a);
        return open;
    };
    // Sent as a menu event, so the route from the menu id to the handler is tested along with it.
    const auto command = [&] {
        wxCommandEvent event(wxEVT_MENU, MF_LIVE_VE_ANALYZER);
        frame->ProcessWindowEvent(event);
    };
    for (const VeCase& c : cases)
    {
        // Removes the symbols and tables of the case before, so that a symbol marked -1 is really
        // absent.
        description->clear();
        description->setLoaded(true);
        // Present symbols get consecutive offsets on page 2. For "hybrid m on", alphan is skipped,
        // hybrid_rpm_a gets offset 10 with value 0 and hybrid_rpm_m offset 11 with value 1.
        int offset = 10;
        for (const auto& [name, value] : {std::pair<const char*, int>{"alphan", c.alphan}, {"hybrid_rpm_a", c.hybridA},
                                          {"hybrid_rpm_m", c.hybridM}})
        {
            if (value < 0)
                continue;
            description->addSymbol(Symbol::newConstant(name, 2, offset));
            // The description only says where a symbol lies. Its value goes into the working
            // model, from which the choice of the table is made.
            manager->getWorkingModel()->setByte(static_cast<uint8_t>(value), 2, offset, STDataModelBase::USER_FORCE_WRITE);
            ++offset;
        }
        // Empty descriptions will do, because the test only compares which of the two pointers the
        // analyzer was given.
        QuorTableDesc* tps = c.tpsTable ? new QuorTableDesc : nullptr;
        QuorTableDesc* plain = c.plainTable ? new QuorTableDesc : nullptr;
        if (tps)
            description->m_tableDescs["veTableTblTPS"] = tps;
        if (plain)
            description->m_tableDescs["veTableTbl"] = plain;

        command();
        const std::vector<RTLiveAnalyzer*> open = analyzers();
        // Stops the test on a wrong count, since the lines below use the first entry.
        ASSERT_EQ(open.size(), c.opened ? 1u : 0u) << c.what;
        if (c.opened)
        {
            EXPECT_EQ(open[0]->getVeTable(), c.opened == 1 ? tps : plain) << c.what;
            EXPECT_EQ(open[0]->GetName(), "VE Live Analyze");
            EXPECT_TRUE(open[0]->IsShown());
            // The second time only brings the open one forward.
            command();
            ASSERT_EQ(analyzers().size(), 1u) << c.what;
            EXPECT_EQ(analyzers()[0], open[0]);
            // The analyzer holds a table of this case's description. Destroy only marks a
            // top-level window, so the Yield after it is what deletes the window before the next
            // round clears the description.
            open[0]->Destroy();
            wxTheApp->Yield(true);
        }
    }
    // Without a loaded description nothing opens.
    description->setLoaded(false);
    command();
    EXPECT_TRUE(analyzers().empty());
}

TEST_F(MainFrameNoticesTest, WizardsAreSkippedWithoutTheEcu)
{
    build();
    CancelEvery<TPSCalibrationWizard> wizards;
    CancelEvery<WBO2CalibrationDialog> dialogs;
    for (bool loaded : {false, true})
    {
        MTConfigData::getGlobal()->setLoaded(loaded);
        for (int id : {MF_TPS_CALIBRATION_WIZARD, MF_WBO2_CALIBRATION_NEW})
        {
            wxCommandEvent event(wxEVT_MENU, id);
            // ProcessWindowEvent gives false because the handler skips the event. The handler did
            // run, though, as the name recorded below shows. With the simulated K5 connected, the
            // same events give true.
            EXPECT_FALSE(frame->ProcessWindowEvent(event)) << "skipped, loaded " << loaded;
            EXPECT_EQ(frame->getLastCommandHandler(), "OnWizards");
        }
    }
    EXPECT_EQ(wizards.count + dialogs.count, 0);
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnWizards"));
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnLiveVeAnalyzer"));
}

TEST(WBO2CalibrationDialogTest, HeatingShowsBelowTheThresholdOnly)
{
    const struct
    {
        double value;
        bool heating;
    } values[] = {{0.0, true}, {7.99, true}, {8.0, false}, {12.5, false}, {-1.0, true}};
    for (const auto& v : values)
    {
        // A new dialog for each value, so that readings from an earlier round cannot take part in
        // the average. It is never shown and gets no window, device or data.
        WBO2CalibrationDialog dialog(nullptr, nullptr, nullptr, nullptr, nullptr);
        // The comparison is strict: 7.99 still counts as heating, while 8.0 does not.
        dialog.setHeatingThreshold(8.0);
        dialog.startCalibrationMode();
        DoubleHash live;
        // The dialog looks the reading up under this name in the live values handed to refresh().
        live["stallO2"] = v.value;
        dialog.refresh(&live);
        // A reading at or above the threshold goes to the average, which needs more.
        EXPECT_EQ(dialog.getStatusText(), v.heating ? "HEATING..." : "Idle") << v.value;
    }
}

namespace
{
// The saving of the image needs a supported version, its installed header and description.
class MainFrameSaveConfigTest : public MainFrameNoticesTest
{
protected:
    // Leaves the version open, because it is what the cases vary. Device type 1 is the K5.
    void SetUp() override
    {
        build();
        info().setSerialNumber("v2.1_u012345");
        info().setDevice(1);
    }
    // Returns a reference into the controller, so what a test sets here is what the next save
    // uses.
    FirmwareInfo& info() { return frame->getController()->getFirmwareInfo(); }
    static wxString headerFor(const wxString& version)
    {
        // The directory comes with its separator at the end, so the version's folder name is
        // simply appended.
        return DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" + version + "/global.h";
    }
    void installHeader(const wxString& version)
    {
        // The full flag creates missing parent folders and accepts a folder that is already there,
        // so a version can be installed again.
        wxFileName::Mkdir(wxFileName(headerFor(version)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(headerFor(version), "#define QUOR_HEADER 1\n");
    }
    // The notice of a save, whatever path it names.
    static InfoWindow* saveNotice()
    {
        for (wxWindow* w : wxTopLevelWindows)
        {
            auto* info = dynamic_cast<InfoWindow*>(w);
            // Looked up by kind and first words, since the path that follows them is not known
            // beforehand. The text control is tested before the message is read.
            if (info && info->getKind() == InfoWindow::kindOf(INFO_WINDOW_INFORMATION_NOTICE) &&
                info->getMessageText() && info->getMessage().StartsWith("Config file has been saved"))
                return info;
        }
        return nullptr;
    }
    // A missing folder counts as empty. Hidden files are counted as well, so that a temporary file
    // left behind by a save would show; subfolders are not entered.
    static size_t filesIn(const wxString& folder)
    {
        wxArrayString files;
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        return files.size();
    }
};
}

TEST_F(MainFrameSaveConfigTest, FailuresAreReportedOnlyWhenAsked)
{
    // The rows fail at different conditions: no version, a version that is not supported although
    // its header is installed, a missing header, and a header without a loaded description. The
    // last two give the same message and use different versions, so that one row's header does not
    // help the other.
    struct Case
    {
        const char* version;
        bool header, loaded;
        const char* notice;
        const char* logLine;
    } cases[] = {
        {"", true, true, "Firmware version is not available!", "Can't save config: firmware version is not available!"},
        {"2.0.1", true, true, "Detected firmware version is not supported!",
         "Can't save config: detected firmware version is not supported!"},
        {"1.3.1", false, true, "Detected firmware version is not installed!",
         "Can't save config: detected firmware version is not installed!"},
        {"1.3.2", true, false, "Detected firmware version is not installed!",
         "Can't save config: detected firmware version is not installed!"},
    };
    const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
    const size_t before = filesIn(folder);
    for (const Case& c : cases)
    {
        info().setVersionString(c.version);
        info().setDevice(1);
        if (c.header)
            installHeader(c.version);
        MTConfigData::getGlobal()->setLoaded(c.loaded);
        // The silent save comes first. The other way round, the notice of the reported save would
        // still be open and spoil the check that there is none.
        for (bool report : {false, true})
        {
            LogCapture log;
            EXPECT_FALSE(frame->saveConfigLocally(report)) << c.version;
            // The log gets its line in both rounds; only the notice depends on the argument.
            EXPECT_EQ(log.countContaining(c.logLine), 1u) << c.version;
            EXPECT_EQ(InfoWindow::findOpen(c.notice, INFO_WINDOW_ERROR_NOTICE) != nullptr, report)
                << c.version << report;
            EXPECT_EQ(saveNotice(), nullptr);
        }
        // The last two rows share their text, so a notice left open by one would be found in the
        // silent round of the next. Destroy only marks the windows, so the list can be walked
        // meanwhile; the Yield below deletes them.
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<InfoWindow*>(w))
                w->Destroy();
        wxTheApp->Yield(true);
    }
    EXPECT_EQ(filesIn(folder), before);
}

namespace
{
// The report dialog a Help row opened, with what the window gave it; closed at once.
class ReportEntriesHook : public ReportDialogHook
{
public:
    wxString configData;
    wxString configName;
    bool attachOffered = false;

protected:
    // Runs while the dialog exists and copies what the test needs, because the dialog is gone by
    // the time the test looks. The controls are created first, as the state of the attach box can
    // be read only after that.
    void look(ErrorReportDialog& report) override
    {
        configData = report.getEntryText("quorcfgData");
        configName = report.getEntryText("quorcfgName");
        report.createControls();
        attachOffered = report.getAttachCheck()->IsEnabled();
    }
};
}

TEST_F(MainFrameSaveConfigTest, AReportCarriesTheEcuImageAsASavedFileHoldsItUnderTheSerialNumber)
{
    MTConfigData* description = MTConfigData::getGlobal();
    description->setLoaded(true);
    description->getSymbolMgr().m_headerSymbols["idle"] = Symbol::newConstant("idle", 2, 5);
    // Written to the ECU model, the image that a report and a save take. The symbol lies at page
    // 2, offset 5, so 0x2A there has to come out as the line "idle=2A".
    frame->getController()->getSTDataMgr()->getEcuModel()->setByte(0x2A, 2, 5, STDataModelBase::USER_FORCE_WRITE);
    installHeader("1.2.34");
    const struct
    {
        const char* row;
        const char* version;
        bool carried;
    } cases[] = {
        {"Error reporting", "1.2.34", true},
        {"Quor Sharing Center", "1.2.34", true},
        // No header file of this version: nothing to send, and no log to attach either.
        {"Error reporting", "1.3.1", false},
    };
    for (const auto& c : cases)
    {
        info().setVersionString(c.version);
        // Found by its label in the Help menu, so the test does not depend on the item's id.
        const int item = WindowLookup::menuItem(frame, "Help", c.row);
        ASSERT_NE(item, wxNOT_FOUND) << c.row;
        // Has to exist before the menu event, which opens the dialog and runs it to its end. A new
        // one in each round makes an opened count of 1 mean this row's dialog.
        ReportEntriesHook hook;
        wxCommandEvent event(wxEVT_MENU, item);
        frame->ProcessWindowEvent(event);
        ASSERT_EQ(hook.opened, 1) << c.row;
        EXPECT_EQ(hook.attachOffered, c.carried) << c.row << " " << c.version;
        if (!c.carried)
        {
            EXPECT_TRUE(hook.configData.empty()) << c.version;
            EXPECT_TRUE(hook.configName.empty()) << c.version;
            // Nothing was carried, so there is no text that could be compared with a saved file.
            continue;
        }
        EXPECT_EQ(hook.configName, "v2.1_u012345.quorcfg") << c.row;
        EXPECT_TRUE(hook.configData.Contains("# Version: 1.2.34\n")) << hook.configData;
        EXPECT_TRUE(hook.configData.Contains("\nidle=2A\n")) << hook.configData;
        // The same writer as a save: the file holds that text, below its line of the time.
        ASSERT_TRUE(frame->saveConfigLocally(false));
        const wxString saved = wxString::FromUTF8(TempDir::readText(frame->getLastSavedConfig()));
        EXPECT_EQ(hook.configData.AfterFirst('\n'), saved.AfterFirst('\n'));
    }
}

TEST_F(MainFrameSaveConfigTest, SavesTheEcuImageWithItsIdentityAndNeverLeavesAHalfFile)
{
    info().setVersionString("1.2.34");
    info().setDevice(1);
    installHeader("1.2.34");
    MTConfigData* description = MTConfigData::getGlobal();
    description->setLoaded(true);
    description->getSymbolMgr().m_headerSymbols["idle"] = Symbol::newConstant("idle", 2, 5);
    STDataMgrFacade* manager = frame->getController()->getSTDataMgr();
    // The ECU model gets 0x2A and the working model, just below, 0x2B. "idle=2A" in the file
    // therefore proves which of the two was saved.
    manager->getEcuModel()->setByte(0x2A, 2, 5, STDataModelBase::USER_FORCE_WRITE);
    // The working model's unsent edit is not the ECU's configuration.
    manager->getWorkingModel()->setByte(0x2B, 2, 5, STDataModelBase::USER_FORCE_WRITE);

    const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
    LogCapture log;
    ASSERT_TRUE(frame->saveConfigLocally(true));
    const wxString path = frame->getLastSavedConfig();
    EXPECT_TRUE(path.StartsWith(folder)) << path;
    EXPECT_TRUE(path.EndsWith(".quorcfg")) << path;
    const wxString text = wxString::FromUTF8(TempDir::readText(path));
    EXPECT_TRUE(text.Contains("# SerialNumber: v2.1_u012345\n")) << text;
    EXPECT_TRUE(text.Contains("# Version: 1.2.34\n")) << text;
    EXPECT_TRUE(text.Contains("\nidle=2A\n")) << text;
    EXPECT_NE(InfoWindow::findOpen("Config file has been saved\n" + path, INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    EXPECT_EQ(log.countContaining("Config has been saved as " + path), 1u);
    EXPECT_EQ(filesIn(folder), 1u) << "no temporary file stays behind";

    // A second save names a new file; the first stays as it was.
    ASSERT_TRUE(frame->saveConfigLocally(false));
    // Although the second save follows directly, it must not take the name of the first; the next
    // check reads the first file again to see that it was not overwritten.
    EXPECT_NE(frame->getLastSavedConfig(), path);
    EXPECT_EQ(wxString::FromUTF8(TempDir::readText(path)), text);

    // The ECU's folder cannot be written: false, and nothing is left.
    const wxString moved = folder.substr(0, folder.length() - 1) + "-moved";
    // The last character, the separator, is cut off, because the same name is needed below for an
    // ordinary file.
    ASSERT_TRUE(wxRenameFile(folder.substr(0, folder.length() - 1), moved));
    // A file in the place of the folder makes the save fail for any user, whereas withdrawn write
    // permission would not stop root.
    TempDir::writeText(folder.substr(0, folder.length() - 1), "not a folder");
    EXPECT_FALSE(frame->saveConfigLocally(true));
    // A failed save leaves the name of the last good one, which a caller may still want to show or
    // use.
    EXPECT_EQ(frame->getLastSavedConfig().StartsWith(folder), true) << "the last good save is kept";
    EXPECT_NE(InfoWindow::findOpen("Can't save config!", INFO_WINDOW_ERROR_NOTICE), nullptr);
    // The file has to go before the folder can take its name back.
    wxRemoveFile(folder.substr(0, folder.length() - 1));
    EXPECT_TRUE(wxRenameFile(moved, folder.substr(0, folder.length() - 1)));
}

namespace
{
// Intel HEX of the bytes from the address, an upper address record first where it needs one.
std::string hexOf(unsigned address, const std::vector<uint8_t>& bytes)
{
    const auto record = [](unsigned at, unsigned type, const std::vector<uint8_t>& data) {
        return hexRecord(at, type, data) + "\n";
    };
    std::string text;
    // A data record holds only 16 address bits, so a type 4 record gives the upper ones first.
    // Page 503 starts at 503 * 256 = 0x1F700: the first record carries 0x0001 and the data record
    // then starts at 0xF700.
    if (address > 0xFFFF)
        text += record(0, 4, {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16)});
    // The bytes go into a single data record, and the type 1 record ends the file.
    return text + record(address & 0xFFFF, 0, bytes) + record(0, 1, {});
}

// The package of the connected K5 is taken in the firmware choice; every other window is
// answered with Cancel unseen, as ModalRecorder does.
class PackageChosen : public ModalRecorder
{
public:
    PackageChosen() : ModalRecorder(wxID_CANCEL) {}
    // Counts the firmware choices, so a test can tell that the package was not asked for a second
    // time.
    int choices = 0;

protected:
    // The hook runs before a modal dialog is shown. Any result other than wxID_NONE becomes the
    // dialog's answer at once, so the firmware choice is taken with its preselected package and
    // never appears.
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<SimpleFwDlg*>(dialog))
            return ModalRecorder::Enter(dialog);
        ++choices;
        return wxID_OK;
    }
};

class MainFrameFirmwareUploadTest : public MainFrameNoticesTest
{
protected:
    // The base fixture's settings folder and the members, the simulated K5 among them, exist when
    // this body runs. The files it writes are therefore in place before connect() builds the
    // window.
    MainFrameFirmwareUploadTest()
    {
        // The connection validates against the firmware's installed header.
        SimulatedK5::installFirmwareHeader();
        // The K5's firmware package (a page 0) and the marker image of its boot kind (page
        // 503), so that the firmware choice offers something to upload.
        const wxString package = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                                 FirmwareIdentityPersona::kEcuVersion + DirHelper::getSeparator();
        wxFileName::Mkdir(package, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* name : {"quor.hex", "quor.uhex"})
            TempDir::writeText(package + name, hexOf(0, {1, 2, 3, 4}));
        const wxString markers = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw";
        wxFileName::Mkdir(markers, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(markers + DirHelper::getSeparator() + "markerword_erase.uhex", hexOf(503 * 256, {0, 0}));
        // Its boot loader behind the run-time firmware takes the upload that follows.
        BootLoaderPagePersona::Script script;
        script.otherModes = persona.megatune().byteFilter();
        flash = BootLoaderPagePersona::install(ecu, script);
    }
    static wxString headerPath() { return SimulatedK5::firmwareHeaderPath(); }

    void connect()
    {
        // The pseudo terminal is opened before the window is built, because the port lines in the
        // settings name it.
        ASSERT_TRUE(server.openPty()) << server.error();
        build(wxStringToStringHashMap(), k5.portLines() + SimulatedK5::serialSection());
        // The window's own log pane takes the user log during construction.
        userLog.reset(new UserLogLines);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
        EventPump::forMs(100);
    }
    // The choice and the questions before the upload are modal, so they have been answered when
    // this returns. The download that comes next is still running then.
    void firmwareUpload()
    {
        wxCommandEvent event(wxEVT_MENU, MF_FIRMWARE_UPLOAD);
        frame->ProcessWindowEvent(event);
    }
    // Plays the end of a configuration download, without one having to take place.
    void downloaded()
    {
        wxCommandEvent event(wxEVT_CONFIG_DOWNLOADED);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    FirmwareDirector* director() const { return frame->getFirmwareDirector(); }
    // The upload that began has ended, and the K5 is connected again.
    void uploadEnded()
    {
        // A failed ASSERT ends only this helper. The callers wrap it in ASSERT_NO_FATAL_FAILURE so
        // that the test stops as well.
        ASSERT_TRUE(EventPump::until([&] { return !director()->isBusy(); }, 60000)) << "the upload never ended";
        QuorDeviceController* device = frame->getController()->getDevice();
        ASSERT_TRUE(EventPump::until([&] { return device->isConnected(); }, 30000));
    }

    CancelNamePrompts nameTheEcu;
    // The simulated firmware has no installed header to validate against.
    CancelEvery<bcMessageDialog> validationNotices;
    std::unique_ptr<UserLogLines> userLog;
    // Declared before the references below, which are bound to its parts.
    SimulatedK5 k5;
    EcuSimulator& ecu = k5.ecu;
    EcuSimServer& server = k5.server;
    ConnectionPersona& persona = k5.persona;
    // What the boot loader persona records: commandList() shows whether the ECU has heard of an
    // upload, flashPages() and pageWrites what reached its flash.
    std::shared_ptr<BootLoaderPagePersona::State> flash;
    // The configuration offered once the K5 is back with its new firmware, also after a
    // case's last look.
    CancelEvery<CfgUploadDlg> offers;
};
}

TEST_F(MainFrameFirmwareUploadTest, SimulatedK5ConnectsAndUploadWaitsForTheDownload)
{
    connect();
    EXPECT_TRUE(EventPump::until(
        [&] { return userLog->has("ECU (K5) has been connected on port: " + server.ptyPath()); }, 5000));

    // The package is chosen; the download's windows are answered at once.
    PackageChosen answers;
    // The download comes first, once the package was chosen and checked; without the
    // firmware's installed header as well.
    wxRemoveFile(headerPath());
    firmwareUpload();
    EXPECT_EQ(answers.choices, 1);
    // Between the choice and the end of the download the window waits with a pending mark and the
    // director holds the chosen upload. Both have to be cleared together, when the upload starts
    // or falls away.
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    EXPECT_TRUE(director()->hasChosenUpload());
    EXPECT_EQ(flash->commandList(), std::vector<std::string>()) << "the ECU heard of the upload before its backup";
    downloaded();
    EXPECT_FALSE(frame->isSaveDeviceConfigPending());
    EXPECT_FALSE(director()->hasChosenUpload());
    EXPECT_EQ(answers.choices, 1) << "the package is chosen once";
    ASSERT_NO_FATAL_FAILURE(uploadEnded());
    EXPECT_EQ(flash->flashPages().size(), 1u) << "the chosen image reached the flash";

    // A download that completes after a disconnection starts no upload.
    const int writes = flash->pageWrites;
    firmwareUpload();
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    // The disconnection takes the pending mark away, so the download event that follows finds
    // nothing to start.
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, 1);
    EXPECT_FALSE(frame->isSaveDeviceConfigPending());
    downloaded();
    EventPump::forMs(500);
    EXPECT_FALSE(director()->isBusy());
    // The first upload has already filled the flash, so the number of writes is compared rather
    // than the pages.
    EXPECT_EQ(flash->pageWrites, writes);
}

TEST_F(MainFrameFirmwareUploadTest, AFailedDownloadClearsThePendingUpload)
{
    connect();
    PackageChosen answers;
    wxRemoveFile(headerPath());
    firmwareUpload();
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    // The simulated ECU holds no configuration text: the download fails and says so.
    ASSERT_TRUE(EventPump::until([&] { return !frame->isSaveDeviceConfigPending(); }, 30000));
    // The same text goes to the user log and to an error notice, and it says that the upload falls
    // away too.
    EXPECT_TRUE(userLog->has("Config download failed!\nThe firmware upload does not follow."));
    EXPECT_NE(
        InfoWindow::findOpen("Config download failed!\nThe firmware upload does not follow.", INFO_WINDOW_ERROR_NOTICE),
        nullptr);
    EXPECT_FALSE(director()->hasChosenUpload());
    // A download that completes later belongs to nobody's upload: it asks for no package.
    downloaded();
    EventPump::forMs(300);
    EXPECT_EQ(answers.choices, 1);
    EXPECT_FALSE(director()->isBusy());
    EXPECT_EQ(flash->commandList(), std::vector<std::string>());
}

// The image could be saved here, but it is only what the program last read: the backup is the
// ECU's own configuration, downloaded before the ECU hears of the upload, which then follows.
TEST_F(MainFrameFirmwareUploadTest, TheBackupIsDownloadedFromTheEcuAlsoWhenTheImageCouldBeSaved)
{
    // Installed before the connection, so the simulated ECU can answer a download with a text of
    // its own.
    ConfigTextPersona::install(ecu, {ConfigTextPersona::linesOf({"a=5", "b=6"}), ""});
    connect();
    ASSERT_TRUE(MTConfigData::getGlobal() && MTConfigData::getGlobal()->isLoaded());
    PackageChosen answers;
    LogCapture log;
    firmwareUpload();
    // Saving the program's image would write this log line. None of it, and an empty name of the
    // last save, show that the backup did not come from the image.
    EXPECT_EQ(log.countContaining("Config has been saved as "), 0u) << "the program's image taken for the backup";
    EXPECT_TRUE(frame->getLastSavedConfig().empty());
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    EXPECT_EQ(answers.choices, 1);
    EXPECT_EQ(flash->commandList(), std::vector<std::string>()) << "the ECU heard of the upload before its backup";
    // The download ends, and the upload it waited for follows.
    ASSERT_TRUE(EventPump::until([&] { return flash->flashPages().size() == 1u; }, 60000)) << "no upload followed";
    ASSERT_NO_FATAL_FAILURE(uploadEnded());
    EXPECT_FALSE(frame->isSaveDeviceConfigPending());
    wxArrayString saved;
    wxDir::GetAllFiles(DirHelper::getEcuSaveDir(), &saved, "*.quorcfg");
    ASSERT_EQ(saved.size(), 1u);
    // This line exists only in the text that the simulated ECU sends, so finding it proves where
    // the backup came from.
    EXPECT_NE(TempDir::readText(saved[0]).find("\na=5\n"), std::string::npos) << "the ECU's text";
    EXPECT_TRUE(wxString::FromUTF8(TempDir::readText(saved[0])).Contains(wxString("# SerialNumber: ") +
                                                                          FirmwareIdentityPersona::kEcuSerial));
}

TEST_F(MainFrameFirmwareUploadTest, AChoiceCancelledOrRefusedWritesNoBackup)
{
    ConfigTextPersona::install(ecu, {ConfigTextPersona::linesOf({"a=5", "b=6"}), ""});
    connect();
    ASSERT_TRUE(MTConfigData::getGlobal() && MTConfigData::getGlobal()->isLoaded());
    // A missing folder counts as no backups, as it may not have been created before the first one.
    const auto backups = [] {
        wxArrayString files;
        if (wxDirExists(DirHelper::getEcuSaveDir()))
            wxDir::GetAllFiles(DirHelper::getEcuSaveDir(), &files, "*.quorcfg");
        return files.size();
    };
    const wxString package = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                             FirmwareIdentityPersona::kEcuVersion + DirHelper::getSeparator();
    const wxString marker = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw" + DirHelper::getSeparator() +
                            "markerword_erase.uhex";
    const std::string good = hexOf(0, {1, 2, 3, 4});
    // Page 504 lies beyond the K5 boot loader's pages 0 to 503.
    const std::string beyond = hexOf(504 * 256, {1, 2});
    // The rows stop the upload at different points: at the choice, at the check of the image and
    // at the question about the marker. The wxID_OK that takes the package does not count as
    // accepting a missing marker.
    const struct
    {
        const char* what;
        int answer;
        std::string image;
        bool markerThere;
    } cases[] = {
        {"the choice cancelled", wxID_CANCEL, good, true},
        {"an image beyond the boot loader's pages", wxID_OK, beyond, true},
        {"the missing marker file not accepted", wxID_OK, good, false},
    };
    // Kept so that each round can put the marker back, since the last row deletes it.
    const std::string markerText = TempDir::readText(marker);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* name : {"quor.hex", "quor.uhex"})
            TempDir::writeText(package + name, c.image);
        if (!c.markerThere)
            wxRemoveFile(marker);
        const size_t before = backups();
        {
            ModalRecorder answers(c.answer);
            firmwareUpload();
            EXPECT_FALSE(answers.shown.empty());
        }
        EXPECT_EQ(backups(), before) << "a configuration backup for an upload that never began";
        EXPECT_FALSE(frame->isSaveDeviceConfigPending());
        EXPECT_FALSE(director()->hasChosenUpload());
        EXPECT_FALSE(director()->isBusy());
        // The ECU must not have heard of an upload that was given up before it began.
        EXPECT_EQ(flash->commandList(), std::vector<std::string>());
        TempDir::writeText(marker, markerText);
    }
    // The package put right: the backup is written, and before the ECU hears of the upload.
    for (const char* name : {"quor.hex", "quor.uhex"})
        TempDir::writeText(package + name, good);
    // 0 stands for "no command seen yet". The poll below stores the number of backups when it
    // first finds a boot loader command, and it cannot end while this is 0.
    size_t backupsAtFirstCommand = 0;
    {
        PackageChosen answers;
        const size_t before = backups();
        firmwareUpload();
        ASSERT_TRUE(EventPump::until(
            [&] {
                if (backupsAtFirstCommand == 0 && !flash->commandList().empty())
                    backupsAtFirstCommand = backups();
                // The download comes first; the upload follows it.
                return backupsAtFirstCommand != 0 && !director()->isBusy();
            },
            60000));
        EXPECT_EQ(backups(), before + 1);
        // The backup was there when the ECU got its first command. Together with the count above
        // this shows that there is one new file and that it came first.
        EXPECT_EQ(backupsAtFirstCommand, before + 1);
    }
    EXPECT_EQ(flash->flashPages().size(), 1u);
}

TEST_F(MainFrameFirmwareUploadTest, CalibrationWizardsRunWithTheEcu)
{
    connect();
    ASSERT_TRUE(MTConfigData::getGlobal() && MTConfigData::getGlobal()->isLoaded());
    int wizards = 0, dialogs = 0;
    double threshold = 0;
    wxString status;
    {
        DialogTestSupport::WhenModal<TPSCalibrationWizard> answer([&](TPSCalibrationWizard* wizard) {
            // Counts only a wizard that has this window as its parent and works on the
            // controller's own data manager.
            wizards += wizard->GetParent() == frame && wizard->getSTDataMgr() == frame->getController()->getSTDataMgr();
            wizard->EndModal(wxID_CANCEL);
        });
        wxCommandEvent event(wxEVT_MENU, MF_TPS_CALIBRATION_WIZARD);
        // True, because with the ECU connected the handler no longer skips the event.
        EXPECT_TRUE(frame->ProcessWindowEvent(event));
    }
    {
        DialogTestSupport::WhenModal<WBO2CalibrationDialog> answer([&](WBO2CalibrationDialog* wbo2) {
            dialogs += wbo2->getCommandRequest() == frame->getController()->getDevice();
            threshold = wbo2->getHeatingThreshold();
            status = wbo2->getStatusText();
            wbo2->EndModal(wxID_OK);
        });
        wxCommandEvent event(wxEVT_MENU, MF_WBO2_CALIBRATION_NEW);
        EXPECT_TRUE(frame->ProcessWindowEvent(event));
    }
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_DOUBLE_EQ(threshold, 8.0);
    // Nothing runs until the user starts a calibration.
    EXPECT_EQ(status, "Idle");
}

namespace
{
// A reconnection after the link went quiet, with a cell changed while it was down.
class MainFrameReconnectTest : public MainFrameFirmwareUploadTest
{
protected:
    // Leaves a pending edit behind a lost link. The tests then change what the ECU answers, if
    // they need to, and let it speak again.
    void loseTheLinkAndChangeTheCell()
    {
        manager = frame->getController()->getSTDataMgr();
        viewer.reset(new CellViewer(*cell));
        manager->registerViewer(viewer.get());
        // Read from the simulator itself, so the tests compare with what the ECU really holds and
        // not with the program's mirror.
        ecuByte = persona.megatune().pageImage(2)[5];
        edited = static_cast<uint8_t>(ecuByte + 5);
        // The pseudo terminal stays open; the ECU merely stops answering, and the window has to
        // notice that by itself.
        persona.megatune().silencePolls(MegatunePersona::kAlways);
        ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
        // Edited only after the link is known to be down, so the change has to wait instead of
        // being sent at once.
        manager->setRawValue(*cell, 0, 0, edited);
        ASSERT_TRUE(manager->hasPendingChanges());
        // The connection may have burned already, so the tests look for an increase over this
        // number.
        burnsBefore = persona.megatune().burns();
    }
    void TearDown() override
    {
        // The viewer unregisters itself at the manager when it goes, so it has to go before the
        // base class destroys the window.
        viewer.reset();
        MainFrameFirmwareUploadTest::TearDown();
    }

    // Declared before the viewer, which keeps a reference to it.
    const std::unique_ptr<Symbol> cell{Symbol::newConstant("cell", 2, 5)};
    std::unique_ptr<CellViewer> viewer;
    STDataMgrFacade* manager = nullptr;
    uint8_t ecuByte = 0;
    uint8_t edited = 0;
    int burnsBefore = 0;
};
}

TEST_F(MainFrameReconnectTest, TheSameEcuGetsTheChangesWrittenAndBurned)
{
    connect();
    loseTheLinkAndChangeTheCell();
    int asked = 0;
    // In scope before the ECU speaks again, because the question can come as soon as the link is
    // back.
    DialogTestSupport::WhenModal<DifferentConfigDialog> answer([&](DifferentConfigDialog* d) {
        // Writing the changes has to be the preselected answer, so that a plain OK sends them.
        asked += d->GetParent() == frame && d->getSelection() == DifferentConfigDialog::WRITE_CHANGES;
        d->EndModal(wxID_OK);
    });
    persona.megatune().silencePolls(0);
    ASSERT_TRUE(EventPump::until([&] { return asked > 0; }, 30000));
    // The byte reaches the ECU's memory first and the burn follows, so each is awaited with a
    // limit of its own.
    EXPECT_TRUE(EventPump::until([&] { return persona.megatune().pageImage(2)[5] == edited; }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return persona.megatune().burns() > burnsBefore; }, 10000));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(viewer->commits, 1);
    // After the write the program's mirror has to agree with the ECU again.
    EXPECT_EQ(manager->getEcuModel()->getRawData(2, 5), edited);
}

TEST_F(MainFrameReconnectTest, AnotherSerialNumberGetsNothingAndTheUserIsTold)
{
    connect();
    loseTheLinkAndChangeTheCell();
    const std::string otherSerial = "v2.1_u054321";
    // Replaces the identity answer before the polls resume, so the reconnection already sees the
    // other serial number. The handler holds its own copy of the text, because the simulator
    // outlives this test body.
    ecu.onText("mci", [otherSerial](EcuSimulator& device) { device.sendBytes(FirmwareIdentityPersona::bytes(otherSerial)); });
    int asked = 0;
    DialogTestSupport::WhenModal<DifferentConfigDialog> answer([&](DifferentConfigDialog* d) {
        ++asked;
        d->EndModal(wxID_OK);
    });
    persona.megatune().silencePolls(0);
    const auto told = [&] {
        return std::any_of(userLog->lines.begin(), userLog->lines.end(), [&](const wxString& line) {
            return line.Contains("is not the one the changes were made for") && line.Contains(otherSerial);
        });
    };
    ASSERT_TRUE(EventPump::until(told, 30000));
    // A question or a write that came late would still fall into this time and be caught by the
    // checks below.
    EventPump::forMs(300);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(viewer->commits, 0);
    EXPECT_EQ(persona.megatune().pageImage(2)[5], ecuByte);
    EXPECT_EQ(persona.megatune().burns(), burnsBefore);
    EXPECT_TRUE(manager->hasPendingChanges()) << "kept, unsent";
    // The edit stays in the working model too, so the user does not lose it and it can still be
    // written to the right ECU.
    EXPECT_EQ(manager->getWorkingModel()->getRawData(2, 5), edited);
}
