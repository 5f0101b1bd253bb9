/*
 * Uploads configuration files through the real device controller to a simulated ECU and checks
 * what reaches its pages and its two stored tables. The fixture writes a matching description,
 * firmware header and criteria file, and connect() then starts the link and builds the mirror and
 * the FirmwareConfigManager. An upload call returns while the work is still going on, so a test
 * pumps events in finished() until the manager is idle again. The verdict is read from the last
 * message box, the data from the simulator's page image, write log and tables.
 */
#include "tools/configtransfer/FirmwareConfigManager.h"

#include "tools/projectfiles/Project.h"
#include "tools/projects/Unidlg2Test.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/config/CommunicationConfig.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "ecusim/ConfigStorePersona.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/SettingsK5.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <memory>
#include <string>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

using SettingsK5::kDescription;
using SettingsK5::kSettings;
using SettingsK5::kSettingsPage;
using SettingsK5::pages;
using SettingsK5::settingName;

class NullSink : public ObserverBase
{
};

// The real device controller on the simulator's pseudo-terminal; the page packets reach
// the ECU mirror through a handler of the test's own, the road the application controller
// gives them in the program.
class ConfigUploadEndToEndTest : public ::testing::Test
{
protected:
    // The store works on the persona's page memory, so persona has to stay declared before store:
    // members are built in the order of their declaration, not of this list.
    ConfigUploadEndToEndTest() : persona(pages()), store(persona.megatune(), {1, kSettingsPage})
    {
        // The global configuration has to outlive the mirror, which is built from its symbols; the
        // destructor drops them in that order.
        MTConfigData::createGlobal();
        const std::string version = FirmwareIdentityPersona::kEcuVersion;
        TempDir::writeText(SettingsDir::configDir() + "quorTune-k5-" + version + ".ini", kDescription);
        // One uint8_t for each setting puts setting i at byte i of the struct, the offset at which
        // the tests look it up in the page.
        std::string header = "struct config_t {\n";
        for (int i = 0; i < kSettings; ++i)
            header += "    uint8_t " + settingName(i) + ";\n";
        // The folder name carries the same version that the simulated ECU reports and that the
        // uploaded files state in their #Version line.
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" + version + "/global.h", header + "};\n");
        write(SettingsDir::configDir() + "ConfigCriteria.xml", "<ConfigCriteria><Validate></Validate></ConfigCriteria>");
        persona.megatune().setRealtimeCheck(MegatunePersona::CRC);
        persona.megatune().setPageCheck(MegatunePersona::CRC);
        persona.megatune().setRealtimeLength(100);
        persona.installOn(ecu);
        store.installOn(ecu);
        ecu.setMode(EcuSimulator::MODE_MEGATUNE);
        // The program always has its main window when an upload runs; the toolkit's
        // styles come with it.
        frame = new wxFrame(nullptr, wxID_ANY, "main");
    }
    // Takes things down against the order of their use: the manager goes first, as it was given
    // plain pointers to the frame, the controller and the mirror.
    ~ConfigUploadEndToEndTest() override
    {
        manager.reset();
        frame->Destroy();
        // The controller is missing when connect() failed to open the pseudo-terminal. If
        // connect() gave up later, before binding OnInput, Unbind() finds nothing and just returns
        // false.
        if (controller)
        {
            controller->Unbind(wxEVT_INPUT, &ConfigUploadEndToEndTest::OnInput, this);
            controller->stopDevice(true);
            // Lets events posted while the device stopped be handled while the controller still
            // exists.
            EventPump::forMs(20);
            controller.reset();
        }
        server.stop();
        // Message windows are top-level and do not go with the fixture's members. One already
        // waiting in wxPendingDelete is passed over, as its destruction is under way.
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetName() == "Quor Messages" && !wxPendingDelete.Member(w))
                w->Destroy();
        mirror.reset();
        MTConfigData::destroyGlobal();
    }

    static void write(const wxString& path, const std::string& text)
    {
        // Creates missing parent folders as well; a folder that already exists is no error.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(path, text);
    }

    void OnInput(InputEvent& event)
    {
        const int type = event.getPacket().getType();
        if (type == 7)
        {
            ++liveFrames;
            // The manager is made after this handler is bound, so a frame can arrive while the
            // pointer is still null. The condition adds 1 or 0.
            framesWhileBusy += manager && manager->isBusy();
        }
        // These types alone go into the mirror. It is created before the handler is bound, so it
        // needs no null check here.
        if (type == 5 || type == 13 || type == 14)
            mirror->processPacket(event.getPacket());
        // Skipping lets the other handlers of the controller see the event too.
        event.Skip();
    }

    // Brings up the link in a fixed order and returns false when the terminal cannot be opened or
    // no connection is reported within 30 seconds. Tests assert on the result, since controller,
    // mirror and manager may be null after a failure.
    bool connect()
    {
        if (!server.openPty())
            return false;
        CommunicationConfig config = DeviceControllerTestSupport::serialSettings(server.ptyPath(), 19200);
        config.timeout = 200;
        config.preferredBaudrate = 19200;
        controller = std::make_unique<QuorDeviceController>(config);
        controller->setEventHandler(&dispatcher);
        bool connected = false;
        events.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [&connected](QuorDeviceControllerEvent& event) {
            if (event.GetId() == Code::QDC_EVENT_DEVICE_CONNECTED)
                connected = true;
            event.Skip();
        });
        // Added before the device starts, so that the connected event cannot slip by unheard.
        dispatcher.addHandler(&events);
        controller->startDevice(QuorDeviceController::FLAG_NONE);
        if (!EventPump::until([&connected] { return connected; }, 30000))
            return false;
        // Has to exist before the next statement binds OnInput, which hands page packets straight
        // to it.
        mirror = std::make_unique<STDataModelSerial>(MTConfigData::getGlobal()->getSymbolMgr().getSymbols(),
                                                     &MTConfigData::getGlobal()->m_voruDescriptor);
        controller->Bind(wxEVT_INPUT, &ConfigUploadEndToEndTest::OnInput, this);
        manager = std::make_unique<FirmwareConfigManager>(frame, controller.get(), mirror.get(), &sink, nullptr);
        // The manager is the dispatcher's last handler.
        dispatcher.addHandler(manager.get());
        // The device echoes "Man mode" and "bye" to a store command, which the program lets
        // pass for a fixed pause before it reads the pages back. On a loaded machine the
        // simulator's thread can be held past that pause, and its late echo then comes first
        // in the page read. What is stored and read back is what these tests are about.
        ecu.onText("Man", [](EcuSimulator&) {});
        ecu.onText("bye", [](EcuSimulator&) {});
        return true;
    }

    // Setting i holds 0x30 + i.
    wxString configFile()
    {
        std::string text = std::string("#Version:") + FirmwareIdentityPersona::kEcuVersion +
                           "\n#SerialNumber:" + FirmwareIdentityPersona::kEcuSerial + "\n";
        // Room for two hex digits and the closing zero: setting 5 is 0x35 and is written as "35".
        char value[4];
        for (int i = 0; i < kSettings; ++i)
        {
            std::snprintf(value, sizeof value, "%02X", 0x30 + i);
            text += settingName(i) + "=" + value + "\n";
        }
        const wxString path = root.file("upload.quorcfg");
        TempDir::writeText(path, text);
        return path;
    }

    // Idle is also the state before an upload, so this returns true at once if none was started. A
    // false result means the time ran out.
    bool finished(int ms = 30000)
    {
        return EventPump::until([this] { return manager->getMode() == FirmwareConfigManager::MODE_IDLE; }, ms);
    }

    // With the device link running GTK under Xvfb answers some system colours as invalid.
    ToolkitColourAssertsIgnored colourAsserts;
    // Declared ahead of the simulator and the controller, and ready when the constructor's body
    // writes its files into the configuration folder.
    SettingsDir settings;
    TempDir root;
    EcuSimulator ecu;
    // Holds on to the simulator, so it is declared after it and destroyed before it.
    EcuSimServer server{ecu};
    ConnectionPersona persona;
    ConfigStorePersona store;
    QuorTuneEventDispatcher dispatcher;
    wxEvtHandler events;
    NullSink sink;
    wxFrame* frame = nullptr;
    std::unique_ptr<QuorDeviceController> controller;
    std::unique_ptr<STDataModelSerial> mirror;
    std::unique_ptr<FirmwareConfigManager> manager;
    int liveFrames = 0;
    int framesWhileBusy = 0;
};

TEST_F(ConfigUploadEndToEndTest, FileIsWrittenStoredIntoBothTablesReadBackAndVerified)
{
    ASSERT_TRUE(connect()) << server.error();
    ModalRecorder boxes;
    // The last argument uses the numbers of the advanced upload dialog: 2 for both tables, 1 for
    // table B alone.
    manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finished());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
    // The page image is what the device itself holds, so this check does not depend on the mirror
    // the manager works with.
    const MegatunePersona::Bytes page = persona.megatune().pageImage(kSettingsPage);
    for (int i = 3; i < kSettings; ++i)
        EXPECT_EQ(page[static_cast<size_t>(i)], 0x30 + i) << i;
    EXPECT_EQ(store.stores(0), 1);
    EXPECT_EQ(store.stores(1), 1);
    // Compares whole pages, so bytes 0 to 2, which the loop above leaves out, are covered here as
    // well.
    EXPECT_EQ(store.table(0)[kSettingsPage], page);
    EXPECT_EQ(store.table(1)[kSettingsPage], page);
}

TEST_F(ConfigUploadEndToEndTest, ByteTheDeviceAlwaysLosesFailsAfterOneRetryAndOneLostOnceIsMended)
{
    ASSERT_TRUE(connect()) << server.error();
    // Both rounds run on the same connection, so the second meets the device and mirror as the
    // first left them.
    for (const int count : {1, ConfigStorePersona::kAlways})
    {
        // With count 1 the first write of byte 5 is lost and the retry lands; with kAlways the
        // retry is lost too and the verify fails.
        store.loseWrite(kSettingsPage, 5, count);
        // Device and mirror hold another value, so the byte is on the list again.
        MegatunePersona::Bytes page = persona.megatune().pageImage(kSettingsPage);
        page[5] = 0;
        persona.megatune().setPageImage(kSettingsPage, page);
        // The first round left 0x35 in both places. Were the mirror not changed along with the
        // device, the byte would look up to date and might not be sent.
        mirror->setByte(0, kSettingsPage, 5, STDataModelBase::ECU);
        ModalRecorder boxes;
        // The write log runs on over both rounds; counting starts at its present length so that
        // earlier writes are not counted again.
        const size_t before = persona.megatune().writes().size();
        manager->uploadConfigFile(configFile(), -1, 2);
        ASSERT_TRUE(finished()) << count;
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().message, count == 1 ? "Verify config was successful!" : "Verify config failed!");
        // True in the good round as well: the flag tells that a second attempt was made, not how
        // it ended.
        EXPECT_TRUE(manager->isRetried());
        int writesOf5 = 0;
        const auto writes = persona.megatune().writes();
        for (size_t i = before; i < writes.size(); ++i)
            writesOf5 += writes[i].pageNo == kSettingsPage && writes[i].offset == 5;
        // The first attempt and one retry make two in either round; a third would mean the manager
        // goes on retrying.
        EXPECT_EQ(writesOf5, 2) << count;
    }
}

TEST_F(ConfigUploadEndToEndTest, TableBOnlyLoadsTableAAfterTheVerdict)
{
    ASSERT_TRUE(connect()) << server.error();
    ModalRecorder boxes;
    manager->uploadConfigFile(configFile(), 0, 1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
    EXPECT_EQ(store.stores(1), 1);
    EXPECT_EQ(store.stores(0), 0);
    // The load of table A comes after the manager has gone idle, so finished() does not cover it
    // and it gets a wait of its own.
    EXPECT_TRUE(EventPump::until([this] { return store.loads(0) == 1; }, 5000));
}
TEST_F(ConfigUploadEndToEndTest, LiveFramesDuringTheUploadNeverReachTheProgram)
{
    ASSERT_TRUE(connect()) << server.error();
    controller->refreshMegatuneClient();
    // Without a frame seen beforehand, the zero expected below would also hold for a stream that
    // was not running at all.
    ASSERT_TRUE(EventPump::until([this] { return liveFrames > 0; }, 10000));
    ModalRecorder boxes;
    manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finished());
    const int before = liveFrames;
    EXPECT_EQ(framesWhileBusy, 0);
    EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
    // The upload must not leave the live stream stopped: a further frame has to arrive once the
    // manager is idle.
    EXPECT_TRUE(EventPump::until([&] { return liveFrames > before; }, 10000));
}

TEST_F(ConfigUploadEndToEndTest, LinkLostDuringTheUploadEndsWithItsBoxNeverWithSuccess)
{
    ASSERT_TRUE(connect()) << server.error();
    ModalRecorder boxes;
    manager->uploadConfigFile(configFile(), -1, 2);
    // Makes sure the link is cut in the middle of the upload and not after its end.
    ASSERT_TRUE(manager->isBusy());
    server.stop();
    ASSERT_TRUE(finished());
    ASSERT_FALSE(boxes.shown.empty());
    const wxString caption = boxes.shown.back().caption;
    // Either caption is accepted, but the text has to begin with the failed verdict whichever box
    // comes last.
    EXPECT_TRUE(caption == "Communication Error!" || caption == "Device disconnected!") << caption;
    EXPECT_TRUE(boxes.shown.back().message.StartsWith("Verify config failed!"));
    // Looks at every box, since a success message shown before the last one would be just as
    // wrong.
    for (const auto& shown : boxes.shown)
        EXPECT_NE(shown.message, "Verify config was successful!");
    EXPECT_FALSE(manager->isBusy());
}
} // namespace

namespace
{
using WindowLookup::buttonLabelled;
using WindowLookup::press;

// Lets the configuration-set dialog run for real and answers every other box with OK.
class BoxesButTheFileSet : public wxModalDialogHook
{
public:
    // The hook works from here until the object is destroyed, so its scope decides which dialogs
    // it catches.
    BoxesButTheFileSet() { Register(); }
    ~BoxesButTheFileSet() override { Unregister(); }
    std::vector<wxString> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE tells wxWidgets to show the dialog as usual. Another value becomes the result
        // of ShowModal() without the dialog appearing.
        if (dynamic_cast<Unidlg2Test*>(dialog))
            return wxID_NONE;
        shown.push_back(dialog->GetTitle());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Settings from..to-1 of the configuration, each 0x30 + i, in a file of the folder.
wxString settingsFile(const TempDir& dir, const char* name, int from, int to)
{
    std::string text = std::string("#Version:") + FirmwareIdentityPersona::kEcuVersion +
                       "\n#SerialNumber:" + FirmwareIdentityPersona::kEcuSerial + "\n";
    char value[4];
    // The upper end is not included, so two files split at kSettings / 2 share no setting and
    // leave none out.
    for (int i = from; i < to; ++i)
    {
        std::snprintf(value, sizeof value, "%02X", 0x30 + i);
        text += settingName(i) + "=" + value + "\n";
    }
    TempDir::writeText(dir.file(name), text);
    return dir.file(name);
}
}

TEST_F(ConfigUploadEndToEndTest, TheProjectsTwoFilesChosenInTheFileSetReachTheDeviceAndCancelSendsNothing)
{
    ASSERT_TRUE(connect()) << server.error();
    settingsFile(root, "one.quorcfg", 0, kSettings / 2);
    settingsFile(root, "two.quorcfg", kSettings / 2, kSettings);
    TempDir::writeText(root.file("car.quorprj"),
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorTuneProjectFile>\n  <ProjectSettings>\n"
                       "    <set name=\"car\" firmwareversion=\"" +
                           std::string(FirmwareIdentityPersona::kEcuVersion) +
                           "\" type=\"0\"/>\n  </ProjectSettings>\n"
                       "  <ConfigFiles>\n"
                       "    <File type=\"config\" name=\"One\" path=\"one.quorcfg\" parent=\"Base\" active=\"1\"/>\n"
                       "    <File type=\"config\" name=\"Two\" path=\"two.quorcfg\" parent=\"Base\" active=\"1\"/>\n"
                       "  </ConfigFiles>\n</QuorTuneProjectFile>\n");
    std::unique_ptr<Project> project = Project::open(root.file("car.quorprj"));
    ASSERT_TRUE(project);
    wxString header;
    // Stands in for the manager's way of asking for files and puts the real file set dialog in its
    // place; header receives the path checked at the end.
    manager->setProjectFilesChooser([&](wxWindow* parent, wxArrayString& files) {
        return Unidlg2Test::chooseProjectFiles(parent, project.get(), "config_upload", files, &header);
    });
    std::vector<wxString> paths;
    wxString answer = "Cancel";
    wxString title;
    Unidlg2Test::setPrepareHook([&](Unidlg2Test& dialog) {
        // The hook runs before the dialog is in its modal loop, so the button press is queued and
        // takes place once the loop handles events.
        dialog.CallAfter([&dialog, &paths, &answer, &title] {
            title = dialog.GetTitle();
            // The hook serves both uploads; without clearing, the second would append its two
            // paths to those of the first.
            paths.clear();
            for (const char* line : {"One_ctrl", "Two_ctrl"})
                if (auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName(line, &dialog)))
                    paths.push_back(field->GetValue());
            // The label is read when the press happens, so changing answer to "OK" later is enough
            // to reuse the same hook.
            press(buttonLabelled(&dialog, answer));
        });
    });
    BoxesButTheFileSet boxes;
    const size_t writesBefore = persona.megatune().writes().size();
    // Cancel comes first, while the write log can still show that nothing was sent.
    manager->uploadProjectConfigs(-1, 2);
    EXPECT_FALSE(manager->isBusy());
    EXPECT_EQ(title, "Upload Config Files");
    // The fields show the paths as the project file has them, relative to its folder.
    EXPECT_EQ(paths, (std::vector<wxString>{"one.quorcfg", "two.quorcfg"}));
    EXPECT_EQ(persona.megatune().writes().size(), writesBefore);
    EXPECT_TRUE(boxes.shown.empty());

    answer = "OK";
    manager->uploadProjectConfigs(-1, 2);
    ASSERT_TRUE(finished());
    // The hook refers to local variables of this test, so it has to be gone before they are.
    Unidlg2Test::setPrepareHook(nullptr);
    const MegatunePersona::Bytes page = persona.megatune().pageImage(kSettingsPage);
    for (int i = 3; i < kSettings; ++i)
        EXPECT_EQ(page[static_cast<size_t>(i)], 0x30 + i) << i;
    // The write log holds the bytes of both files.
    std::vector<int> written(kSettings, -1);
    // The log is in order of writing, so the last value for an offset wins. An offset without a
    // write keeps -1, which no byte can equal.
    for (const MegatunePersona::Write& w : persona.megatune().writes())
        if (w.pageNo == kSettingsPage && w.offset < kSettings)
            written[static_cast<size_t>(w.offset)] = w.value;
    for (int i = 3; i < kSettings; ++i)
        EXPECT_EQ(written[static_cast<size_t>(i)], 0x30 + i) << i;
    EXPECT_EQ(header, DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_" +
                          FirmwareIdentityPersona::kEcuVersion + "/global.h");
}
