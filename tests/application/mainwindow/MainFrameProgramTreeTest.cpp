#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "tools/configtransfer/ConfigDownloadDirector.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "formats/filereaders/EEpromConfigLoader.h"
#include "tools/firmware/FirmwareDirector.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "ecusim/ConfigTextPersona.h"
#include "ecusim/FirmwareIdentityPersona.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/MainFrameClosing.h"
#include "support/RecordingSaverListener.h"
#include "support/SettingsDir.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every entry below the folder: kind, size, modification time and a hash of the bytes.
std::map<std::string, std::string> snapshot(const wxString& folder)
{
    std::map<std::string, std::string> entries;
    const fs::path root(folder.ToStdString());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory())
        {
            entries[relative] = "folder";
            continue;
        }
        const std::string bytes = TempDir::readText(wxString(entry.path().string()));
        entries[relative] = std::to_string(entry.file_size()) + " " +
                            std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
                            std::to_string(std::hash<std::string>()(bytes));
    }
    return entries;
}

// The question of a configuration opened with the ECU online is cancelled, message boxes
// are answered with OK and remembered, every other window is cancelled.
class Answers : public wxModalDialogHook
{
public:
    Answers() { Register(); }
    ~Answers() override { Unregister(); }
    std::vector<wxString> boxes;
    std::vector<wxString> fileDialogs;
    // What a file dialog is answered with; cancelled while empty.
    wxString savePath;
    int packageChoices = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog))
            return OpenQuorCfgDialog::ANSWER_CANCEL;
        // The firmware choice takes the K5's package: the upload's backup follows its checks.
        if (dynamic_cast<SimpleFwDlg*>(dialog))
        {
            ++packageChoices;
            return wxID_OK;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            // A file dialog's caption is its message.
            fileDialogs.push_back(files->GetMessage() + " | " + files->GetWildcard());
            return answerFileChooser(files, savePath);
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The program's tree and the writable tree apart, as an installed program has them; the
// simulated K5 holds a configuration text for the download.
class MainFrameProgramTreeTest : public ::testing::Test
{
protected:
    MainFrameProgramTreeTest()
    {
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(program.path());
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        shipped = DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_" +
                  FirmwareIdentityPersona::kEcuVersion + "-shipped.quorcfg";
        TempDir::writeText(shipped, std::string("# Version: ") + FirmwareIdentityPersona::kEcuVersion +
                                        "\n# Signature: K5 test\n# SerialNumber: 1234\nveBins1=10\nveBins2=20\n");
        k5 = std::make_unique<SimulatedK5>([this](EcuSimulator& ecu) {
            config = ConfigTextPersona::install(ecu, {ConfigTextPersona::linesOf({"a=1", "b=2"}), ""});
        });
        SimulatedK5::installFirmwareHeader();
        // The K5's firmware package (one page) and its boot kind's marker image, in the program's
        // tree, so that a firmware upload has something to check and offer.
        const wxString package = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" +
                                 FirmwareIdentityPersona::kEcuVersion + DirHelper::getSeparator();
        wxFileName::Mkdir(package, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Four bytes at 0 and two zero bytes at page 503, with their checksums.
        for (const char* name : {"quor.hex", "quor.uhex"})
            TempDir::writeText(package + name, ":0400000001020304F2\n:00000001FF\n");
        const wxString markers = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "fw";
        wxFileName::Mkdir(markers, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(markers + DirHelper::getSeparator() + "markerword_erase.uhex",
                           ":020000040001F9\n:02F70000000007\n:00000001FF\n");
    }
    ~MainFrameProgramTreeTest() override
    {
        std::system(("chmod -R u+w '" + program.path().ToStdString() + "'").c_str());
        wxUnsetEnv("QUORDIR_RW");
    }
    void TearDown() override
    {
        if (k5)
            k5->server.stop();
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        WorkingDirDb::close();
        MTConfigData::destroyGlobal();
    }

    void build()
    {
        ASSERT_TRUE(k5->server.openPty()) << k5->server.error();
        SettingsDir::writeFile(0, k5->portLines() + SimulatedK5::serialSection() + "\n[gps]\nenabled=0\n");
        WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
        BitmapCanvasParentBase::initDefaultTheme();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(700, 400), wxStringToStringHashMap());
        frame->Show();
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
        EventPump::forMs(100);
    }
    void choose(int id) { WindowLookup::runCommand(frame, id); }
    // The shipped file opened as the input moves the working folder into the program's tree;
    // the ECU is the input again afterwards.
    void openTheShippedFileThenTheEcu()
    {
        ASSERT_NO_FATAL_FAILURE(build());
        frame->openQuorCfg(shipped);
        ASSERT_TRUE(DirHelper::isInProgramTree(DirHelper::getDir(DirHelper::DIR_ECU))) << DirHelper::getDir(1);
        choose(MF_INPUT_ECU);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->isEcuConnected(); }, 30000));
        EventPump::forMs(100);
        ASSERT_EQ(frame->getController()->getOfflineState(), 0);
        ASSERT_TRUE(DirHelper::isInProgramTree(DirHelper::getDir(DirHelper::DIR_ECU)));
    }
    bool inWritableTree(const wxString& path) const
    {
        return path.StartsWith(writable.path() + "/") && !DirHelper::isInProgramTree(path);
    }

    SettingsDir dir;
    TempDir program, writable;
    wxString shipped;
    std::shared_ptr<ConfigTextPersona::Counters> config;
    std::unique_ptr<SimulatedK5> k5;
    MainFrame* frame = nullptr;
};
} // namespace

TEST_F(MainFrameProgramTreeTest, SavesAfterOpeningAShippedConfigurationStayOutOfTheProgramTree)
{
    // Run as root the bits stop nothing: the snapshot tells whether anything changed.
    ASSERT_EQ(std::system(("chmod -R a-w '" + program.path().ToStdString() + "'").c_str()), 0);
    const auto before = snapshot(program.path());
    ASSERT_TRUE(before.count("defaultfirmwareconfigs/" + wxFileName(shipped).GetFullName().ToStdString()));
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(openTheShippedFileThenTheEcu());

    // The configuration download, the upload's road when the image cannot be saved.
    answers.boxes.clear();
    ASSERT_NE(frame->getConfigDownloadDirector(), nullptr);
    frame->getConfigDownloadDirector()->saveDeviceConfig(false);
    const wxString done = "Config download completed successfully!\n";
    const auto report = [&] {
        for (const wxString& box : answers.boxes)
            if (box.StartsWith("Config download"))
                return box;
        return wxString();
    };
    ASSERT_TRUE(EventPump::until([&] { return !report().empty(); }, 30000)) << "no report of the download";
    ASSERT_TRUE(report().StartsWith(done)) << report();
    const wxString downloaded = report().Mid(done.length());
    EXPECT_TRUE(inWritableTree(downloaded)) << downloaded;
    EXPECT_TRUE(wxString::FromUTF8(TempDir::readText(downloaded)).Contains("b=2")) << downloaded;

    // The EEPROM configuration of a dump goes the same way.
    const wxString dump = writable.file("eeprom.raweeprom");
    std::string text = "# EEPROM dump\r\n";
    for (int line = 0; line < 256; ++line)
    {
        text += wxString::Format("%08x: ", line * 16).ToStdString();
        for (int i = 0; i < 16; ++i)
            text += "00 ";
        text += "\r\n";
    }
    TempDir::writeText(dump, text);
    RecordingSaverListener listener;
    EEpromConfigLoader loader(dump);
    loader.parseHeader(wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/config.h", "");
    loader.parseMap(wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/firmware.map");
    loader.start(false, &listener);
    loader.ProcessPendingEvents();
    ASSERT_EQ(listener.messages.size(), 1u);
    const wxString eepromDone = "Information: Config has been saved. See log for details\n";
    ASSERT_TRUE(listener.messages[0].StartsWith(eepromDone)) << listener.messages[0];
    const wxString eeprom = listener.messages[0].Mid(eepromDone.length());
    EXPECT_TRUE(inWritableTree(eeprom)) << eeprom;
    EXPECT_TRUE(wxFileExists(eeprom)) << eeprom;

    EXPECT_EQ(snapshot(program.path()), before) << "the program's tree changed";
}

// The backup before a firmware upload, written once the package was chosen and checked.
TEST_F(MainFrameProgramTreeTest, TheBackupBeforeAFirmwareUploadStaysOutOfTheProgramTree)
{
    // Run as root the bits stop nothing: the snapshot tells whether anything changed.
    ASSERT_EQ(std::system(("chmod -R a-w '" + program.path().ToStdString() + "'").c_str()), 0);
    const auto before = snapshot(program.path());
    ASSERT_TRUE(before.count("defaultfirmwareconfigs/" + wxFileName(shipped).GetFullName().ToStdString()));
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(openTheShippedFileThenTheEcu());

    // The ECU's configuration downloaded before a firmware upload, once its package was chosen
    // and checked.
    choose(MF_FIRMWARE_UPLOAD);
    EXPECT_EQ(answers.packageChoices, 1);
    const wxString done = "Config download completed successfully!\n";
    const auto report = [&] {
        for (const wxString& box : answers.boxes)
            if (box.StartsWith(done))
                return box;
        return wxString();
    };
    ASSERT_TRUE(EventPump::until([&] { return !report().empty(); }, 30000)) << "no report of the backup";
    const wxString saved = report().Mid(done.length());
    EXPECT_TRUE(inWritableTree(saved)) << saved;
    EXPECT_TRUE(wxFileExists(saved)) << saved;
    // This K5 has no boot loader: the upload ends, failed.
    ASSERT_TRUE(EventPump::until([&] { return !frame->getFirmwareDirector()->isBusy(); }, 60000));

    EXPECT_EQ(snapshot(program.path()), before) << "the program's tree changed";
}

// "Save Config file" with a supported firmware whose header the tree has: the file chosen
// holds the configuration the connected ECU sends, replaced only once the download is whole.
TEST_F(MainFrameProgramTreeTest, SaveConfigWritesTheEcusConfigurationIntoTheChosenFile)
{
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_FALSE(frame->getController()->getFirmwareInfo().getHeaderFile().empty());
    const wxString target = writable.file("chosen");
    TempDir::writeText(target + ".quorcfg", "name=older\n");

    // Cancelled: nothing asked of the ECU.
    const int item = frame->GetMenuBar()->FindMenuItem("File", "Save Config file");
    ASSERT_NE(item, wxNOT_FOUND);
    choose(item);
    EventPump::forMs(100);
    ASSERT_EQ(answers.fileDialogs, std::vector<wxString>{"Save config | Quor config file (*.quorcfg)|*.quorcfg"});
    EXPECT_EQ(TempDir::readText(target + ".quorcfg"), "name=older\n");

    // Answered without the extension: it is added, and the file replaced by the download.
    answers.savePath = target;
    choose(item);
    const wxString done = "Config download completed successfully!\n" + target + ".quorcfg";
    ASSERT_TRUE(EventPump::until(
        [&] { return std::find(answers.boxes.begin(), answers.boxes.end(), done) != answers.boxes.end(); }, 30000))
        << (answers.boxes.empty() ? wxString("no box") : answers.boxes.back());
    const wxString text = wxString::FromUTF8(TempDir::readText(target + ".quorcfg"));
    EXPECT_TRUE(text.Contains("a=1\nb=2\n")) << text;
    EXPECT_FALSE(text.Contains("older")) << text;
    EXPECT_TRUE(text.StartsWith("# CurrentTime: ")) << text;
}

// The statistics the File menu shows are the run-time client's, counted as answers arrive.
TEST_F(MainFrameProgramTreeTest, QuorTuneInfoShowsTheCountsOfTheLiveConnection)
{
    Answers answers;
    ASSERT_NO_FATAL_FAILURE(build());
    auto& megatune = k5->persona.megatune();
    ASSERT_TRUE(EventPump::until([&] { return megatune.realtimeAnswers() >= 20; }, 20000));
    megatune.corruptRealtime(1);
    ASSERT_TRUE(EventPump::until([&] { return megatune.corruptedRealtimeAnswers() == 1; }, 10000));
    const auto statistics = frame->getController()->getDevice()->getRealtimeStatistics();
    ASSERT_TRUE(EventPump::until([&] { return statistics->getCrcErrors() == 1; }, 10000));
    EventPump::forMs(1100);
    const unsigned packets = statistics->getPackets();
    EXPECT_GE(packets, 20u);
    // Every frame the client took was an answer the simulator sent.
    EXPECT_LE(static_cast<int>(packets), megatune.realtimeAnswers() - megatune.corruptedRealtimeAnswers());

    choose(MF_QUORTUNE_INFO);
    ASSERT_EQ(answers.boxes.size(), 1u);
    const wxString info = answers.boxes[0];
    const unsigned shown = static_cast<unsigned>(wxAtoi(info.AfterFirst('\n').AfterFirst(':').BeforeFirst('\n')));
    EXPECT_GE(shown, packets) << info;
    EXPECT_TRUE(info.Contains("\nRT CRC errors: 1\n")) << info;
    EXPECT_TRUE(info.Contains("\nRT timedout packets: 0\n")) << info;
    EXPECT_FALSE(info.Contains("Average update frequency: 0\n")) << info;
}
