#include "gui/MainFrame.h"

#include "app/QuorTuneController.h"
#include "bitmapcanvas/InfoWindow.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "bitmapcanvas/bcStatusBar.h"
#include "comm/ECUInfo.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/DirHelper.h"
#include "common/FirmwareUploadEvent.h"
#include "common/QuorGUICommandEvent.h"
#include "common/QuorContextHelper.h"
#include "common/UserLog.h"
#include "config/FirmwareInfo.h"
#include "device/QuorDeviceController.h"
#include "editors/TableEditorFactory.h"
#include "gui/ConfigDownloadDirector.h"
#include "gui/ECUConfigPanel.h"
#include "gui/FirmwareUpgradeWizard.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/GPSConfigDialog2.h"
#include "gui/MainFrameCommands.h"
#include "gui/Raw2HighConverterDialog.h"
#include "gui/WorkingDirDb.h"
#include "parsers/MTConfigData.h"
#include "widgets/WidgetFactoryManager.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Keeps what reaches the user log window.
class UserLogLines : public UserLogWindowBase
{
public:
    UserLogLines() { UserLog::setWindow(this, 5); }
    ~UserLogLines() override { UserLog::clearWindow(); }
    void addMessage(int, const wxString& text, int, int) override { lines.push_back(text); }
    void clear() override { lines.clear(); }
    ObserverBase* getObserver() override { return nullptr; }
    bool has(const wxString& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }

    std::vector<wxString> lines;
};

// Cancels every modal dialog of the class that comes up while it lives, and counts them.
template <class Dialog>
class CancelEvery : public wxTimer
{
public:
    CancelEvery() { Start(20); }
    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<Dialog*>(w))
                if (d->IsModal())
                {
                    ++count;
                    d->EndModal(wxID_CANCEL);
                }
    }
    int count = 0;
};
using CancelNamePrompts = CancelEvery<wxTextEntryDialog>;

class MainFrameNoticesTest : public ::testing::Test
{
protected:
    void build(const wxStringToStringHashMap& options = wxStringToStringHashMap(), const std::string& settings = "")
    {
        SettingsDir::writeFile(0, settings + "\n[gps]\nenabled=0\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), options);
        frame->Show();
    }
    void TearDown() override
    {
        if (frame)
        {
            if (QuorDeviceController* device = frame->getController()->getDevice())
                device->stopDevice(true);
            EventPump::forMs(20);
            frame->Destroy();
        }
        for (wxWindow* w : wxTopLevelWindows)
            w->Destroy();
        wxTheApp->Yield(true);
        MTConfigData::destroyGlobal();
    }
    void deviceEvent(int code, int type, const wxString& port = "/dev/pts/77")
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(12);
        SerialConfig serial = event.getSerialConfig();
        serial.setPortName(port);
        event.setSerialConfig(serial);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    wxString statusText(int field) const { return frame->getQuorStatusBar()->GetStatusText(field); }

    SettingsDir dir;
    MainFrame* frame = nullptr;
};
}

TEST(MainFrameNames, EcuNamesAndFileKinds)
{
    struct Name
    {
        const char* name;
        bool valid;
    } names[] = {{"car_1", true}, {"a.b-c", true}, {"..", false},    {".", false}, {"...", false},
                 {"my car", false}, {"a/b", false}, {"", false},     {"x.", true}};
    for (const Name& n : names)
        EXPECT_EQ(MainFrame::isValidEcuName(wxString::FromUTF8(n.name)), n.valid) << n.name;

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
    auto* manager = wxDynamicCast(QuorContextHelper::getObject("WidgetFactoryManager"), WidgetFactoryManager);
    ASSERT_NE(manager, nullptr);
    for (const char* name : {"QuorWidgetBaseFactory", "TableEditorFactory", "TableEditorGL_Factory", "UserConfigGaugeFactory"})
        EXPECT_NE(manager->getFactory(name), nullptr) << name;
    auto* table = dynamic_cast<TableEditorFactory*>(manager->getFactory("TableEditorFactory"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getConfigData(), MTConfigData::getGlobal());
}

TEST_F(MainFrameNoticesTest, GuiCommandsActByTheirNumber)
{
    build();
    frame->Show();
    const wxString menuHandler[] = {"OnFileOpenCommand", "OnFileOpenCommand", "OnOpenQuorFilesAdvanced",
                                    "OnFileOpenCommand"};
    for (int command = 1; command <= 4; ++command)
    {
        QuorGUICommandEvent event(command);
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(20);
        EXPECT_EQ(frame->getLastCommandHandler(), menuHandler[command - 1]) << command;
    }

    // The settings dialogs come up modal, with the window as parent.
    int ecuShown = 0, gpsShown = 0;
    {
        DialogTestSupport::WhenModal<ECUConfigPanel> answer([&](ECUConfigPanel* d) {
            ecuShown += d->GetParent() == frame && d->getController() == frame->getController();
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
        QuorGUICommandEvent event(8);
        event.setVariant(wxVariant(wxString("/nowhere/run.quorlog")));
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG));
        EXPECT_EQ(frame->getFrameLayoutHandler()->getSentObjects().back().kind, 3);
    }

    // 9 closes "Start here".
    ASSERT_NE(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    {
        QuorGUICommandEvent event(9);
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(50);
        EXPECT_EQ(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    }

    // Any other number only writes its line; a payload with format marks stays as it is.
    for (int command : {0, 10, -1})
    {
        LogCapture log;
        const wxString before = frame->getLastCommandHandler();
        QuorGUICommandEvent event(command);
        event.setVariant(wxVariant(wxString("%s%n")));
        frame->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(20);
        EXPECT_EQ(log.countContaining(wxString::Format("void MainFrame::OnGUICommand() command=%d, msg=%%s%%n", command)), 1u)
            << command;
        EXPECT_EQ(frame->getLastCommandHandler(), before);
    }
}

TEST_F(MainFrameNoticesTest, ConnectionNoticesByDeviceKind)
{
    build();
    UserLogLines userLog;
    frame->GetMenuBar()->GetMenu(0)->Append(MF_PASSWORD_PROTECTION, "&Password Protection");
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
    CancelNamePrompts prompts;
    for (const Case& c : cases)
    {
        userLog.lines.clear();
        deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, c.type);
        EXPECT_TRUE(userLog.has(c.text)) << c.type;
        EXPECT_NE(InfoWindow::findOpen(c.text, 131), nullptr) << c.type;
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
    const wxString key = WorkingDirDb::makeECUKey(FirmwareInfo().getSerialNumberValue(), wxString());
    WorkingDirDb::removeECU(key);
    {
        DialogTestSupport::WhenModal<wxTextEntryDialog> answer([&](wxTextEntryDialog* d) {
            ++prompts;
            promptedInside = frame->isEcuNamePrompted();
            // A second connection while the user names the first is not acted on.
            userLog.lines.clear();
            deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
            EXPECT_TRUE(userLog.lines.empty());
            d->SetValue("bench_ecu");
            d->EndModal(wxID_OK);
        });
        deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
    }
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(promptedInside);
    EXPECT_FALSE(frame->isEcuNamePrompted());
    EXPECT_EQ(WorkingDirDb::getECUName(key), "bench_ecu");

    // The next connection is acted on again, and asks nothing.
    userLog.lines.clear();
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED, 1);
    EXPECT_TRUE(userLog.has("ECU (K5) has been connected on port: /dev/pts/77"));
}

TEST_F(MainFrameNoticesTest, DisconnectStopResumeAndFirmwareEvents)
{
    build();
    UserLogLines userLog;
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, 1);
    EXPECT_TRUE(frame->isValidateOnConnect());
    EXPECT_TRUE(statusText(2).StartsWith(" Offline: "));
    EXPECT_EQ(statusText(4), " RT flow: N/A");
    EXPECT_NE(InfoWindow::findOpen("Device Disconnected!", 67), nullptr);

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_RESUMED, 1);
    EXPECT_NE(InfoWindow::findOpen("Device Resumed!", 131), nullptr);
    EXPECT_TRUE(statusText(2).StartsWith(" Online: "));
    EXPECT_FALSE(userLog.has("Device Resumed!")) << "nothing goes to the user log";

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_STOPPED, 1);
    EXPECT_TRUE(statusText(2).StartsWith(" Offline: "));

    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_NOT_FOUND, 1, "/dev/ttyS9");
    EXPECT_TRUE(userLog.has("ECU has not been detected on port: /dev/ttyS9"));

    frame->getQuorStatusBar()->SetStatusText("x", 4);
    FirmwareUploadEvent upload;
    upload.SetId(0);
    frame->GetEventHandler()->ProcessEvent(upload);
    EXPECT_EQ(statusText(4), " RT flow: N/A");
}

TEST_F(MainFrameNoticesTest, BootLoaderKindChoosesWizardOrHexUpload)
{
    build();
    FirmwareInfo* identity = frame->getController()->getDevice()->getFirmwareInfo();
    for (int kind = 0; kind <= 7; ++kind)
    {
        identity->setBootFileType(static_cast<BootFileType>(kind));
        int wizards = 0;
        LogCapture log;
        {
            DialogTestSupport::WhenModal<FirmwareUpgradeWizard> answer([&](FirmwareUpgradeWizard* w) {
                ++wizards;
                w->EndModal(wxID_CANCEL);
            });
            frame->uploadFirmware();
        }
        const bool wizard = kind == 4 || kind == 5;
        EXPECT_EQ(wizards, wizard ? 1 : 0) << kind;
        EXPECT_EQ(log.countContaining("FirmwareDirector::uploadFirmware()"), wizard ? 0u : 1u) << kind;
        EXPECT_EQ(log.countContaining(wxString::Format("bootType: %d", kind)), 1u) << kind;
    }
}

TEST_F(MainFrameNoticesTest, CommandLineActsOnceOnTheFirstActivation)
{
    wxStringToStringHashMap options;
    options["-convert"] = "/logs/raw.quorlog";
    build(options);
    const int offline = frame->getController()->getOfflineState();
    // The first event counts even when it deactivates.
    wxActivateEvent off(wxEVT_ACTIVATE, false);
    frame->GetEventHandler()->ProcessEvent(off);
    wxActivateEvent on(wxEVT_ACTIVATE, true);
    frame->GetEventHandler()->ProcessEvent(on);
    std::vector<Raw2HighConverterDialog*> converters;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* c = dynamic_cast<Raw2HighConverterDialog*>(w))
            if (!c->IsBeingDeleted())
                converters.push_back(c);
    ASSERT_EQ(converters.size(), 1u);
    ASSERT_EQ(converters[0]->getInputFiles().size(), 1u);
    EXPECT_EQ(converters[0]->getInputFiles()[0], "/logs/raw.quorlog");
    EXPECT_TRUE(converters[0]->IsShown());
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(converters[0]) == wxNOT_FOUND
                                        ? 0u
                                        : static_cast<unsigned>(wxDisplay::GetFromWindow(converters[0])))
                              .GetGeometry();
    const wxRect box = converters[0]->GetRect();
    EXPECT_LE(std::abs(box.GetLeft() + box.GetWidth() / 2 - (screen.GetLeft() + screen.GetWidth() / 2)), 40);
    EXPECT_EQ(frame->getController()->getOfflineState(), offline) << "the input stays";
    EXPECT_FALSE(frame->isCommandLinePending());
}

TEST_F(MainFrameNoticesTest, PlayMakesTheLogTheInputAndQuickSwitchesOnlyLog)
{
    wxStringToStringHashMap options;
    options["-play"] = "/logs/run.quorlog";
    options["-quickupload"] = "";
    build(options);
    LogCapture log;
    for (bool active : {true, false, true})
    {
        wxActivateEvent event(wxEVT_ACTIVATE, active);
        frame->GetEventHandler()->ProcessEvent(event);
    }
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
    const wxString log = files.file("RUN.QUORLOG");
    const wxString text = files.file("notes.txt");
    TempDir::writeText(log, "");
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
    const Case cases[] = {{one, true}, {two, false}, {missing, false}, {other, false}, {wxArrayString(), false}};
    for (const Case& c : cases)
        EXPECT_EQ(frame->DropFiles(c.files), c.taken) << (c.files.empty() ? wxString() : c.files[0]);
    EXPECT_TRUE(frame->getInputSourceMenu()->IsChecked(MF_OPEN_LOG));
}

namespace
{
class MainFrameFirmwareUploadTest : public MainFrameNoticesTest
{
protected:
    MainFrameFirmwareUploadTest() : persona(ConnectionPersona::k5Pages())
    {
        TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + FirmwareIdentityPersona::kEcuVersion + ".ini",
                           ConnectionPersona::kK5Description);
        persona.megatune().setRealtimeCheck(MegatunePersona::CRC);
        persona.megatune().setPageCheck(MegatunePersona::CRC);
        persona.megatune().setRealtimeLength(100);
        persona.installOn(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        // The connection validates against the firmware's installed header.
        const wxString header = DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" +
                                FirmwareIdentityPersona::kEcuVersion + "/global.h";
        wxFileName::Mkdir(wxFileName(header).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(header, "#define QUOR_HEADER 1\n");
    }
    ~MainFrameFirmwareUploadTest() override { server.stop(); }

    void connect()
    {
        ASSERT_TRUE(server.openPty()) << server.error();
        build(wxStringToStringHashMap(), "port=" + server.ptyPath() +
                                             "\ntimeout=200\npreferredBaudrate=19200\ncomm_enabled=1\n"
                                             "[communication]\nmode=SERIAL\n[communication/serial]\nbaudrate=19200");
        // The window's own log pane takes the user log during construction.
        userLog.reset(new UserLogLines);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
        EventPump::forMs(100);
    }
    void firmwareUpload()
    {
        wxCommandEvent event(wxEVT_MENU, MF_FIRMWARE_UPLOAD);
        frame->ProcessWindowEvent(event);
    }
    void downloaded()
    {
        wxCommandEvent event(wxEVT_CONFIG_DOWNLOADED);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    CancelNamePrompts nameTheEcu;
    // The simulated firmware has no installed header to validate against.
    CancelEvery<bcMessageDialog> validationNotices;
    std::unique_ptr<UserLogLines> userLog;
    EcuSimulator ecu;
    EcuSimServer server{ecu};
    ConnectionPersona persona;
};
}

TEST_F(MainFrameFirmwareUploadTest, SimulatedK5ConnectsAndUploadWaitsForTheDownload)
{
    connect();
    EXPECT_TRUE(EventPump::until(
        [&] { return userLog->has("ECU (K5) has been connected on port: " + server.ptyPath()); }, 5000));

    LogCapture log;
    firmwareUpload();
    // The image cannot be saved here, so the download comes first.
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    EXPECT_EQ(log.countContaining("FirmwareDirector::uploadFirmware()"), 0u);
    downloaded();
    EXPECT_FALSE(frame->isSaveDeviceConfigPending());
    EXPECT_EQ(log.countContaining("FirmwareDirector::uploadFirmware()"), 1u);

    // A download that completes after a disconnection starts no upload.
    firmwareUpload();
    EXPECT_TRUE(frame->isSaveDeviceConfigPending());
    deviceEvent(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED, 1);
    EXPECT_FALSE(frame->isSaveDeviceConfigPending());
    downloaded();
    EXPECT_EQ(log.countContaining("FirmwareDirector::uploadFirmware()"), 1u);
}
