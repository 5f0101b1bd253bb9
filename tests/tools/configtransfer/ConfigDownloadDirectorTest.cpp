#include "tools/configtransfer/ConfigDownloadDirector.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "tools/configtransfer/ConfigSaver2.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/VORUPacket.h"

#include "ecusim/ConfigTextPersona.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/CanvasDialogSupport.h"
#include "support/DirectorOnDevice.h"
#include "support/EventPump.h"
#include "support/FolderChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Code = QuorDeviceControllerEvent::Code;

::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Answers every modal window at once: a folder dialog with the folder given (cancel when
// none), a message box with OK. Remembers the boxes and where each folder dialog started.
class Answers : public wxModalDialogHook
{
public:
    Answers() { Register(); }
    ~Answers() override { Unregister(); }

    wxString folderToChoose;
    int folderDialogs = 0;
    std::vector<wxString> messages;
    std::vector<wxString> captions;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* folder = dynamic_cast<wxDirDialog*>(dialog))
        {
            ++folderDialogs;
            return answerFolderChooser(folder, folderToChoose);
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            messages.push_back(box->GetMessage());
            captions.push_back(box->GetTitle());
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

const std::vector<std::string> kLines = {"name=k5", "rpm=7000", "", "end=1"};

// The real device controller connected over a pseudo-terminal to the simulated K5, which
// also holds a configuration text; the director registered with the dispatcher as the main
// window does it.
class ConfigDownloadDirectorTest : public ::testing::Test,
                                   protected DirectorOnDevice<QuorDeviceController, ConfigDownloadDirector>
{
protected:
    ConfigDownloadDirectorTest()
        : k5([this](EcuSimulator& ecu) {
              ecu.answerModeCommands("Boot12.", "ab.");
              counters = ConfigTextPersona::install(ecu, {ConfigTextPersona::linesOf(kLines), ""});
          }),
          frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        MTConfigData::createGlobal();
        frame->Show();
        frame->Bind(wxEVT_CONFIG_DOWNLOADED, [this](wxCommandEvent& e) {
            ++downloaded;
            downloadedId = e.GetId();
        });
        frame->Bind(wxEVT_CONFIG_DOWNLOAD_FAILED, [this](wxCommandEvent&) { ++failed; });
        ecuDir = DirHelper::getDir(DirHelper::DIR_ECU, true);
        wxFileName::Mkdir(ecuDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    ~ConfigDownloadDirectorTest() override
    {
        releaseDirector();
        k5.server.stop();
        frame->Destroy();
        MTConfigData::destroyGlobal();
        EventPump::forMs(10);
    }

    void connect()
    {
        connectDirector(k5, frame);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(director->canSaveDeviceConfig());
    }

    // One download; true when it ended, successfully or not.
    bool download(bool chooseFolder)
    {
        director->saveDeviceConfig(chooseFolder);
        return EventPump::until([this] { return downloaded + failed > 0 || !answers.messages.empty(); }, 30000);
    }

    // The .quorcfg files of the folder.
    static wxArrayString filesIn(const wxString& folder)
    {
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, "*.quorcfg", wxDIR_FILES);
        files.Sort();
        return files;
    }

    std::string expectedBody() const
    {
        std::string body;
        for (const std::string& line : kLines)
            body += line + "\n";
        return body;
    }

    LogCapture log;
    SettingsDir settings;
    // Before the simulator, whose constructor fills it.
    std::shared_ptr<ConfigTextPersona::Counters> counters;
    SimulatedK5 k5;
    wxFrame* frame;
    Answers answers;
    wxString ecuDir;
    int downloaded = 0;
    int downloadedId = 0;
    int failed = 0;
};
}

TEST_F(ConfigDownloadDirectorTest, DownloadWritesTheDatedFileWithHeaderAndEveryLine)
{
    connect();
    ASSERT_TRUE(download(false));
    const wxArrayString files = filesIn(ecuDir);
    ASSERT_EQ(files.size(), 1u);
    const wxString name = wxFileName(files[0]).GetFullName();
    const wxString serial = FirmwareIdentityPersona::kEcuSerial;
    wxRegEx dated("^" + serial + "-[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\.quorcfg$");
    EXPECT_TRUE(dated.Matches(name)) << name;
    EXPECT_EQ(director->getCurrentFileName(), files[0]);

    const std::string text = TempDir::readText(files[0]);
    EXPECT_EQ(text.rfind("# CurrentTime: ", 0), 0u) << text;
    ASSERT_GE(text.size(), expectedBody().size());
    EXPECT_EQ(text.substr(text.size() - expectedBody().size()), expectedBody());
    // Every line before the configuration is a comment.
    const std::string header = text.substr(0, text.size() - expectedBody().size());
    for (size_t at = 0; at < header.size(); at = header.find('\n', at) + 1)
        EXPECT_EQ(header.compare(at, 2, "# "), 0) << header.substr(at, 30);

    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Config download completed successfully!\n" + files[0]);
    EXPECT_EQ(answers.captions[0], "Information");
    EXPECT_TRUE(EventPump::until([this] { return downloaded == 1; }, 2000));
    EXPECT_EQ(downloadedId, -1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(director->isDownloading());
}

TEST_F(ConfigDownloadDirectorTest, AClashingNameGetsMinusZeroThenMinusOne)
{
    connect();
    // Every dated name of the next minutes is taken already.
    const wxString serial = FirmwareIdentityPersona::kEcuSerial;
    const wxDateTime now = wxDateTime::Now();
    for (int s = 0; s < 120; ++s)
    {
        const wxDateTime t = now + wxTimeSpan::Seconds(s);
        TempDir::writeText(ecuDir + serial + t.Format("-%Y.%m.%d-%H.%M.%S") + ".quorcfg", "old\n");
        TempDir::writeText(ecuDir + serial + t.Format("-%Y.%m.%d-%H.%M.%S") + "-0.quorcfg", "old\n");
    }
    ASSERT_TRUE(download(false));
    const wxString written = director->getCurrentFileName();
    EXPECT_TRUE(written.EndsWith("-1.quorcfg")) << written;
    EXPECT_EQ(TempDir::readText(written).rfind("# CurrentTime: ", 0), 0u);
    // The files that were there are untouched.
    for (const wxString& file : filesIn(ecuDir))
    {
        if (file != written)
        {
            EXPECT_EQ(TempDir::readText(file), "old\n") << file;
        }
    }
}

TEST_F(ConfigDownloadDirectorTest, AConfirmedFolderIsStoredAndACancelledOneDownloadsNothingNotIntoTheDefault)
{
    connect();
    TempDir chosen;
    const wxString folder = chosen.path();
    // Confirming a folder stores it, with a separator.
    getConfigFile(1)->writeToGroup("/dialogpaths", "configdownload_fw", folder);
    answers.folderToChoose = folder;
    ASSERT_TRUE(download(true));
    EXPECT_EQ(answers.folderDialogs, 1);
    ASSERT_EQ(filesIn(folder).size(), 1u);
    EXPECT_TRUE(director->getCurrentFileName().StartsWith(wxFileName::DirName(folder).GetPath(wxPATH_GET_SEPARATOR)));
    const wxString stored = getConfigFile(1)->readFromGroup("/dialogpaths", "configdownload_fw", "");
    EXPECT_TRUE(stored.EndsWith(DirHelper::getSeparator())) << stored;
    EXPECT_EQ(wxFileName::DirName(stored).GetPath(), wxFileName::DirName(folder).GetPath());
    EXPECT_EQ(filesIn(ecuDir).size(), 0u);

    // After the reconnect, a cancelled choice downloads nothing at all: the ECU is not asked,
    // no file appears and the link stays connected.
    k5.ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    device->restartDetection();
    ASSERT_TRUE(EventPump::until([&] { return device->isConnected(); }, 30000));
    answers.messages.clear();
    downloaded = 0;
    answers.folderToChoose.clear();
    const int asked = counters->mcd;
    director->saveDeviceConfig(true);
    EventPump::forMs(500);
    EXPECT_EQ(answers.folderDialogs, 2);
    EXPECT_FALSE(director->isDownloading());
    EXPECT_EQ(counters->mcd, asked);
    EXPECT_EQ(filesIn(ecuDir).size(), 0u);
    EXPECT_EQ(filesIn(folder).size(), 1u);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(downloaded + failed, 0);
    EXPECT_TRUE(device->isConnected());
    EXPECT_EQ(getConfigFile(1)->readFromGroup("/dialogpaths", "configdownload_fw", ""), stored);
}

TEST_F(ConfigDownloadDirectorTest, SilenceMidWayFailsLeavesNoFileAndRestartsDetection)
{
    connect();
    // The ECU goes quiet after the first line.
    counters = ConfigTextPersona::install(k5.ecu, {ConfigTextPersona::linesOf({"name=k5"}), ""});
    const int searches = seen[Code::QDC_EVENT_STARTED];
    ASSERT_TRUE(download(false));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Config download failed!");
    EXPECT_EQ(answers.captions[0], "Error");
    EXPECT_EQ(filesIn(ecuDir).size(), 0u);
    EXPECT_TRUE(EventPump::until([this] { return failed == 1; }, 2000));
    EXPECT_EQ(downloaded, 0);
    EXPECT_FALSE(director->isDownloading());
    // The lost connection sends the device controller back to its search.
    EXPECT_TRUE(EventPump::until([&] { return seen[Code::QDC_EVENT_STARTED] > searches || device->isWorking(); },
                                 15000));
}

TEST_F(ConfigDownloadDirectorTest, ANamedFileIsReplacedOnlyByACompleteDownload)
{
    connect();
    const wxString target = ecuDir + "my tune.quorcfg";
    const std::string before = "# an older configuration\nname=old\n";

    // Silent after the first line: the chosen file keeps what it held, nothing is left beside it.
    TempDir::writeText(target, before);
    counters = ConfigTextPersona::install(k5.ecu, {ConfigTextPersona::linesOf({"name=k5"}), ""});
    director->saveDeviceConfigAs(target);
    ASSERT_TRUE(EventPump::until([this] { return failed > 0; }, 30000));
    EXPECT_EQ(TempDir::readText(target), before);
    EXPECT_EQ(filesIn(ecuDir), wxArrayString(1, &target));
    EXPECT_TRUE(EventPump::until([this] { return device->isConnected(); }, 30000));

    // Complete: the file holds the download, and only it is there.
    counters = ConfigTextPersona::install(k5.ecu, {ConfigTextPersona::linesOf(kLines), ""});
    answers.messages.clear();
    RecordingUserLogWindow userLog;
    UserLog::setWindow(&userLog, 5);
    director->saveDeviceConfigAs(target);
    ASSERT_TRUE(EventPump::until([this] { return downloaded > 0; }, 30000));
    UserLog::setWindow(nullptr, 5);
    const std::string text = TempDir::readText(target);
    EXPECT_EQ(text.rfind("# CurrentTime: ", 0), 0u) << text;
    ASSERT_GE(text.size(), expectedBody().size());
    EXPECT_EQ(text.substr(text.size() - expectedBody().size()), expectedBody());
    EXPECT_EQ(filesIn(ecuDir), wxArrayString(1, &target));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Config download completed successfully!\n" + target);
    ASSERT_FALSE(userLog.m_lines.empty());
    EXPECT_EQ(userLog.m_lines.back(), std::make_pair(4, wxString("Config Saved!")));
}

// The complete download whose file could not take the chosen name left the link stopped
// for good: no live data until the program was started again.
TEST_F(ConfigDownloadDirectorTest, ANamedFileThatCannotBeReplacedKeepsTheDownloadAndGivesTheLinkBack)
{
    connect();
    // A folder of that name, with a file in it: nothing can be renamed or copied onto it.
    const wxString target = ecuDir + "my tune.quorcfg";
    ASSERT_TRUE(wxFileName::Mkdir(target));
    TempDir::writeText(target + "/kept.txt", "kept\n");
    director->saveDeviceConfigAs(target);
    ASSERT_TRUE(EventPump::until([this] { return failed > 0; }, 30000));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].StartsWith("Config download failed!\n" + target + " cannot be replaced"))
        << answers.messages[0];
    EXPECT_EQ(downloaded, 0);
    // The configuration is in the dated file beside it, as the box says.
    const wxArrayString saved = filesIn(ecuDir);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(answers.messages[0].Contains(saved[0])) << answers.messages[0];
    const std::string text = TempDir::readText(saved[0]);
    ASSERT_GE(text.size(), expectedBody().size());
    EXPECT_EQ(text.substr(text.size() - expectedBody().size()), expectedBody());
    EXPECT_EQ(TempDir::readText(target + "/kept.txt"), "kept\n");
    EXPECT_TRUE(EventPump::until([this] { return device->isConnected(); }, 30000)) << "the link stayed stopped";
}

TEST_F(ConfigDownloadDirectorTest, AnUnwritableFolderIsAFailureNeverTheSuccessBox)
{
    connect();
    // QUOR_Files is a plain file here: nothing can be written into it, not even by root.
    const wxString folder = wxFileName::DirName(ecuDir).GetPath();
    ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    TempDir::writeText(folder, "not a folder\n");
    director->saveDeviceConfig(false);
    EventPump::until([this] { return !answers.messages.empty() && failed > 0; }, 10000);
    ASSERT_FALSE(answers.messages.empty());
    for (const wxString& message : answers.messages)
        EXPECT_FALSE(message.StartsWith("Config download completed")) << message;
    EXPECT_TRUE(answers.messages[0].StartsWith("Config download failed!")) << answers.messages[0];
    EXPECT_EQ(downloaded, 0);
    EXPECT_GE(failed, 1);
    // Nothing was stopped for it: the connection stands.
    EXPECT_TRUE(device->isConnected());
}

TEST_F(ConfigDownloadDirectorTest, WithoutAConnectedEcuItRefusesAndTouchesNothing)
{
    ASSERT_TRUE(k5.server.openPty()) << k5.server.error();
    CommunicationConfig config;
    config.port = wxString::FromUTF8(k5.server.ptyPath());
    device = std::make_unique<QuorDeviceController>(config);
    director = std::make_unique<ConfigDownloadDirector>(frame, device.get());
    EXPECT_FALSE(director->canSaveDeviceConfig());
    for (bool chooseFolder : {false, true})
    {
        answers.messages.clear();
        director->saveDeviceConfig(chooseFolder);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0], "ECU is not detected!");
    }
    EXPECT_EQ(answers.folderDialogs, 0);
    EXPECT_FALSE(director->isDownloading());
    EXPECT_EQ(counters->mcd, 0);
    EventPump::forMs(50);
    EXPECT_EQ(filesIn(ecuDir).size(), 0u);
    EXPECT_EQ(downloaded + failed, 0);
}

// An ECU that kept sending lines and never the end grew the program's memory without end: the
// silence time-out never came, as the lines did.
TEST_F(ConfigDownloadDirectorTest, EndlessLinesFailAtTheBoundKeepTheNamedFileAndLiveDataReturns)
{
    connect();
    const wxString target = ecuDir + "my tune.quorcfg";
    const std::string before = "# an older configuration\nname=old\n";
    TempDir::writeText(target, before);

    // Once it has answered "mcd" the ECU goes on sending a line every 20 ms, never silent.
    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        const std::string more = "more=1\r\n";
        while (feeding)
        {
            if (counters->mcd > 0)
                k5.ecu.sendBytes(EcuSimulator::Bytes(more.begin(), more.end()));
            wxMilliSleep(20);
        }
    });
    director->saveDeviceConfigAs(target);
    const bool answered = EventPump::until([this] { return counters->mcd > 0; }, 30000);
    // The link would take minutes for 8 MiB: the bulk of the flood reaches the director as the
    // download controller hands it lines, in 255-byte lines.
    const std::string longLine(254, 'x');
    std::string payload = longLine;
    payload.push_back('\0');
    int handed = 0;
    while (answered && director->isDownloading() && handed < 40000)
    {
        InputEvent line(0);
        line.setPacket(VORUPacket(0, 140, static_cast<uint8_t>(payload.size()),
                                  reinterpret_cast<const uint8_t*>(payload.data())));
        director->ProcessEvent(line);
        ++handed;
    }
    feeding = false;
    feeder.join();
    ASSERT_TRUE(answered);

    EXPECT_FALSE(director->isDownloading());
    // About 8 MiB of 255-byte lines, the ECU's own included.
    EXPECT_GT(handed, 32000);
    EXPECT_LE(handed, 32897);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "Config download failed!\nThe ECU sent more than 8 MiB of configuration without its "
                                   "end; nothing was saved.");
    EXPECT_EQ(answers.captions[0], "Error");
    EXPECT_TRUE(EventPump::until([this] { return failed == 1; }, 2000));
    EXPECT_EQ(downloaded, 0);
    EXPECT_EQ(director->getSaver()->getProgressDialog(), nullptr);
    EXPECT_EQ(TempDir::readText(target), before);
    EXPECT_EQ(filesIn(ecuDir), wxArrayString(1, &target));

    // The device controller takes the ECU back to its normal mode and reads its live data again.
    EXPECT_TRUE(EventPump::until([this] { return device->isConnected(); }, 30000));
    EXPECT_EQ(k5.ecu.mode(), EcuSimulator::MODE_MEGATUNE);
    const int live = k5.persona.megatune().realtimeAnswers();
    EXPECT_TRUE(EventPump::until([&] { return k5.persona.megatune().realtimeAnswers() > live + 3; }, 10000));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(downloaded, 0);
}
