// Every file the tuner opens, cut short anywhere: text at each line end and at many places
// inside lines, binary files at each block or entry boundary and at many places across them.
// Each cut is opened the way the program opens the file, and is refused with a message that
// names where the file now ends, or (a log) read with a notice of what was not read: the
// window never names a refused file as the one loaded, and the configuration in memory stays.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "ecu/device/QuorLogReader.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "foundation/config/QTPreferencesIni.h"
#include "tools/projectfiles/Project.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "foundation/web/FirmwarePackageUnpacker.h"

#include "support/FileChooserAnswer.h"
#include "support/FileCuts.h"
#include "support/MenuClicks.h"
#include "support/NextFileDialogs.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/SettingsDir.h"
#include "support/ShownNotices.h"
#include "support/UserLogLines.h"
#include "foundation/web/PackageZip.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

namespace
{
// Answers the file dialog with the file the test chose and every message box with OK, keeping
// what the boxes said.
class CutFileDialogs : public NextFileDialogs
{
public:
    std::vector<wxString> messages;
    int exitsConfirmed = 0;

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr && dialog->GetTitle() == "Confirm exit")
        {
            ++exitsConfirmed;
            return wxID_YES;
        }
        if (dynamic_cast<wxFileDialog*>(dialog) != nullptr)
            return NextFileDialogs::answer(dialog);
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
        {
            messages.push_back(box->GetTitle() + ": " + box->getMessage());
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            messages.push_back(box->GetTitle() + ": " + box->GetMessage());
            return wxID_OK;
        }
        return wxID_NONE;
    }
};

using FileCuts::lastLineOf;
using FileCuts::namesLine;
using FileCuts::textCuts;

// Every cut of a sample through read(path), which gives what the user is told of the file
// (empty when it was taken): each is refused naming the line the cut file ends at. The whole
// sample is taken.
template <class Read>
void expectEveryCutRefused(const std::string& whole, const wxString& path, Read read)
{
    TempDir::writeText(path, whole);
    ASSERT_EQ(read(path).ToStdString(), "") << "the whole sample is refused";
    for (size_t cut : textCuts(whole))
    {
        const std::string bytes = whole.substr(0, cut);
        const size_t last = lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(path, bytes);
        const wxString told = read(path);
        EXPECT_TRUE(namesLine(told, last)) << (told.empty() ? wxString("taken as whole") : told);
        if (testing::Test::HasFailure())
            return;
    }
}

std::vector<std::vector<uint8_t>> pagesOf(STDataModelSerial& model)
{
    std::vector<std::vector<uint8_t>> pages;
    for (int page = 0; page < model.getPageCount(); ++page)
    {
        const uint8_t* bytes = model.getPage(page);
        pages.push_back(bytes ? std::vector<uint8_t>(bytes, bytes + 512) : std::vector<uint8_t>());
    }
    return pages;
}

class FileCutSweepTest : public SampleK5Window
{
protected:
    void startOffline()
    {
        startWithSettings("port=" + writable.file("no-ecu").ToStdString() + "\ntimeout=200\n[gps]\nenabled=0\n");
    }
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
    wxString shippedConfig() const
    {
        return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg";
    }

    // The row of the File menu clicked through the X server, the file dialog answered with
    // the path; a window still settling after its start may not show the menu at the first
    // click.
    std::string chooseFile(const char* row, const wxString& path)
    {
        std::string problem;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            dialogs.nextFile = path;
            problem = MenuClicks::choose(frame.get(), {"File", row});
            if (problem.empty())
                return problem;
            MenuClicks::closeOpenMenus();
            EventPump::forMs(500);
        }
        return problem;
    }
    // The row clicked through the X server; a window still settling after its start may not
    // show the menu at the first click.
    std::string chooseOpenConfig(const wxString& path)
    {
        std::string problem;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            dialogs.nextFile = path;
            problem = MenuClicks::choose(frame.get(), {"File", "Open Config file"});
            if (problem.empty())
                return problem;
            MenuClicks::closeOpenMenus();
            EventPump::forMs(500);
        }
        return problem;
    }

    CutFileDialogs dialogs;
};
} // namespace

// The configuration text, cut anywhere and opened by File > Open Config file over the shipped
// sample already open: refused, naming the line it ends at, and the sample stays as it was.
TEST_F(FileCutSweepTest, AConfigurationTextCutAnywhereIsRefusedAndTheOpenOneStays)
{
    ASSERT_TRUE(loaded) << firmware.error();
    startOffline();
    ASSERT_EQ(chooseOpenConfig(shippedConfig()), "");
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: config_1.4.0"; }, 15000)) << statusText();
    EventPump::forMs(300);
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    const auto ecuPages = pagesOf(*frame->getController()->getEcuModel());
    const auto workingPages = pagesOf(*frame->getController()->getWorkingModel());

    const std::string whole = TempDir::readText(shippedConfig());
    const std::vector<size_t> cuts = textCuts(whole);
    ASSERT_GT(cuts.size(), 150u);
    // The tester's two: at the end of line 60 and in the first row of a table after a value.
    const size_t line60 = [&] {
        size_t at = 0;
        for (int line = 0; line < 60; ++line)
            at = whole.find('\n', at) + 1;
        return at;
    }();
    const size_t firstRow = whole.find("g[0]=") + 7;
    ASSERT_TRUE(std::count(cuts.begin(), cuts.end(), line60) == 1);

    // A handful through the menu row, the rest through the function it calls.
    const std::set<size_t> byMenu = {line60, cuts[cuts.size() / 3], cuts.back()};
    std::vector<size_t> sweep(cuts);
    sweep.push_back(firstRow);
    const wxString path = writable.file("cut.quorcfg");
    for (size_t cut : sweep)
    {
        const std::string bytes = whole.substr(0, cut);
        const size_t last = lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(path, bytes);
        dialogs.messages.clear();
        if (byMenu.count(cut) != 0)
        {
            ASSERT_EQ(chooseOpenConfig(path), "");
        }
        else
            frame->openQuorCfg(path);
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.messages.empty(); }, 10000)) << "opened without a word";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const wxString& message = dialogs.messages[0];
        EXPECT_TRUE(message.StartsWith("Error: ")) << message;
        EXPECT_TRUE(message.Contains("was not opened")) << message;
        EXPECT_TRUE(namesLine(message, last)) << message;
        if (cut == line60)
        {
            // Every table follows the settings in the file, and each setting is one line of it.
            size_t settings = 0;
            std::istringstream rest(whole.substr(cut));
            for (std::string line; std::getline(rest, line);)
                if (line.find('=') != std::string::npos && line.find('[') != 1)
                    ++settings;
            EXPECT_TRUE(message.Contains(wxString::Format(
                "The file ends at line 60 without the tables g, j, t, v, w and %llu settings of firmware 1.4.0",
                static_cast<unsigned long long>(settings))))
                << message;
        }
        EXPECT_EQ(statusText(), " Config: config_1.4.0");
        EXPECT_EQ(frame->getController()->getConfigSourceName(), shippedConfig());
        EXPECT_TRUE(pagesOf(*frame->getController()->getEcuModel()) == ecuPages);
        EXPECT_TRUE(pagesOf(*frame->getController()->getWorkingModel()) == workingPages);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(changedCells(), "");
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Firmware images, cut anywhere, as the firmware upload and verification read them: each is
// damaged at the line it ends at, so no half image reaches the flash.
TEST(FirmwareImageCutSweep, AnImageCutAnywhereIsDamagedAtTheLineItEndsAt)
{
    TempDir files;
    const wxString path = files.file("cut.hex");
    const std::string samples[] = {
        TestPaths::program("/quorprojects/firmware_1.4.0/quor.uhex"),
        TestPaths::program("/config/fw/markerword_erase.uhex"),
        TestPaths::data("/parsers/hex/segment.hex"),
        TestPaths::data("/parsers/firmware/high.hex"),
    };
    for (const std::string& sample : samples)
    {
        SCOPED_TRACE(sample);
        const std::string whole = TempDir::readText(sample);
        ASSERT_FALSE(whole.empty());
        expectEveryCutRefused(whole, path, [](const wxString& file) {
            IHexParser parser(1);
            if (parser.parseFile(file, true) != 0)
                return wxString("cannot be read");
            std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
            return parser.describeErrors();
        });
        if (HasFailure())
            return;
    }
}

// MSQ files, cut anywhere, as the fuel table's import and the upload read them: refused naming
// the line the file ends at, so no table half read reaches the image.
TEST(MsqCutSweep, AnMsqFileCutAnywhereIsRefusedAtTheLineItEndsAt)
{
    TempDir files;
    const wxString path = files.file("cut.msq");
    for (const std::string& sample : {TestPaths::data("/staticdata/fuel_tables.msq")})
    {
        SCOPED_TRACE(sample);
        const std::string whole = TempDir::readText(sample);
        ASSERT_FALSE(whole.empty());
        expectEveryCutRefused(whole, path, [](const wxString& file) {
            FirmwareConfigLoader loader;
            wxArrayString paths;
            paths.Add(file);
            return loader.parseMSQ(paths) ? wxString() : loader.getRefusal();
        });
        if (HasFailure())
            return;
    }
}

// The project file, cut anywhere, as the project windows open it: refused, with the reason the
// user's log shows naming the line it ends at.
TEST(ProjectCutSweep, AProjectFileCutAnywhereIsRefusedAtTheLineItEndsAt)
{
    TempDir files;
    const wxString path = files.file("cut.quorprj");
    const std::string whole = TempDir::readText(TestPaths::program("/quorprojects/sample-k5-1.4.0.quorprj"));
    ASSERT_FALSE(whole.empty());
    expectEveryCutRefused(whole, path, [](const wxString& file) {
        if (Project::open(file))
            return wxString();
        const wxString reason = Project::checkFile(file);
        return reason.empty() ? wxString("refused without a reason") : reason;
    });
}

// Logs of both versions, cut anywhere. A log cut inside its header is refused; one cut inside
// a block opens with its whole blocks and a notice of where it ends and what was not read; one
// cut at a block boundary holds whole records only and opens as the shorter log it is.
TEST_F(FileCutSweepTest, ALogOfEitherVersionCutAnywhereTellsWhereItEnds)
{
    ASSERT_TRUE(loaded) << firmware.error();
    startOffline();
    EventPump::forMs(500);
    UserLogLines userLog;
    const int block = QuorLogReader::kHeaderSize;
    const struct
    {
        const char* what;
        std::string path;
    } samples[] = {
        {"version 2", TestPaths::program("/defaultfirmwareconfigs/k5-1.4.0-example.quorlog")},
        {"version 1", TestPaths::data("/device/v1_b512_r30_g14.quorlog")},
    };
    const auto userLogLine = [&](const wxString& start) {
        for (const wxString& line : userLog.lines)
            if (line.StartsWith(start))
                return line;
        return wxString();
    };
    const auto namesByte = [](const wxString& text, size_t byte) {
        wxRegEx pattern(wxString::Format("byte %llu([^0-9]|$)", static_cast<unsigned long long>(byte)));
        return pattern.IsValid() && pattern.Matches(text);
    };

    for (const auto& sample : samples)
    {
        SCOPED_TRACE(sample.what);
        const std::string whole = TempDir::readText(sample.path);
        ASSERT_NE(whole.substr(0, block).find("BlockSize=512\n"), std::string::npos);
        ASSERT_EQ((whole.size() - block) % 512, 0u);
        ASSERT_GE(whole.size(), size_t(3 * 512));

        // Through the menu row: one cut inside a block, one inside the header.
        const size_t inBlock = whole.size() - 512 + 77;
        const wxString cutLog = writable.file(wxString("cut-") + sample.what[8] + ".quorlog");
        TempDir::writeText(cutLog, whole.substr(0, inBlock));
        userLog.lines.clear();
        ASSERT_EQ(chooseFile("Open Log file", cutLog), "");
        const wxString opened = "The log file " + cutLog + " was opened without its end.";
        ASSERT_TRUE(EventPump::until([&] { return !userLogLine(opened).empty(); }, 15000)) << "no notice";
        EXPECT_TRUE(namesByte(userLogLine(opened), inBlock)) << userLogLine(opened);
        EXPECT_TRUE(userLogLine(opened).Contains("the last 77 bytes")) << userLogLine(opened);
        EXPECT_TRUE(EventPump::until([&] { return InfoWindow::findOpen(userLogLine(opened), INFO_WINDOW_WARNING_NOTICE) != nullptr; }, 3000));
        EXPECT_TRUE(EventPump::until([&] { return statusText() == " Log: " + wxFileName(cutLog).GetName(); }, 15000))
            << statusText();

        const wxString cutHeader = writable.file(wxString("header-") + sample.what[8] + ".quorlog");
        TempDir::writeText(cutHeader, whole.substr(0, 300));
        userLog.lines.clear();
        ASSERT_EQ(chooseFile("Open Log file", cutHeader), "");
        const wxString refused = "Cannot open log file: " + cutHeader;
        ASSERT_TRUE(EventPump::until([&] { return !userLogLine(refused).empty(); }, 15000)) << "not refused";
        EXPECT_TRUE(namesByte(userLogLine(refused), 300)) << userLogLine(refused);
        EventPump::forMs(300);
        EXPECT_EQ(statusText(), " Log: " + wxFileName(cutLog).GetName());

        // The rest through the function the row calls: each block boundary, and 50 places
        // spread over the file.
        std::set<size_t> cuts;
        for (size_t at = block + 512; at < whole.size(); at += 512)
            cuts.insert(at);
        for (size_t i = 1; i <= 50; ++i)
            cuts.insert(i * (whole.size() - 1) / 51);
        const wxString path = writable.file("cut.quorlog");
        for (size_t cut : cuts)
        {
            SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
            TempDir::writeText(path, whole.substr(0, cut));
            bool done = false;
            bool read = false;
            frame->getController()->selectInputFile(path, [&](bool taken) {
                done = true;
                read = taken;
            });
            ASSERT_TRUE(EventPump::until([&] { return done; }, 15000));
            const wxString& refusal = frame->getController()->getLoadRefusal();
            const wxString& notice = frame->getController()->getLoadNotice();
            if (cut < size_t(block))
            {
                EXPECT_FALSE(read);
                EXPECT_TRUE(namesByte(refusal, cut)) << refusal;
            }
            else if ((cut - block) % 512 != 0)
            {
                EXPECT_TRUE(read) << refusal;
                EXPECT_TRUE(namesByte(notice, cut)) << notice;
                EXPECT_TRUE(notice.Contains(wxString::Format("the last %llu bytes",
                                                             static_cast<unsigned long long>((cut - block) % 512))))
                    << notice;
            }
            else
            {
                EXPECT_TRUE(read) << refusal;
                EXPECT_EQ(notice, "");
            }
            if (HasFailure())
                return;
        }
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A firmware package, cut anywhere (inside its entries, at each entry's start and inside its
// central directory), as the firmware download unpacks it: refused naming the byte it ends at,
// and nothing of it is left in the folder.
TEST(FirmwarePackageCutSweep, APackageCutAnywhereIsRefusedAndLeavesNothing)
{
    TempDir files;
    const std::string set = TestPaths::program("/quorprojects/firmware_1.4.0/");
    const std::string whole = PackageZip::bytesOf({{"quor.hex", TempDir::readText(set + "quor.uhex")},
                                                   {"quorTune-k5-1.4.0.ini", TempDir::readText(set + "quorTune-k5-1.4.0.ini")},
                                                   {"global.h", TempDir::readText(set + "global.h")}});
    ASSERT_GT(whole.size(), 1000u);
    const wxString path = files.file("k5_fw.zip");
    const wxString folder = files.file("unpacked") + "/";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
    TempDir::writeText(path, whole);
    wxString why;
    ASSERT_EQ(FirmwarePackageUnpacker::unpack(path, folder, FirmwarePackageUnpacker::kMaxTotalBytes, &why), 3) << why;
    for (const char* name : {"quor.hex", "quorTune-k5-1.4.0.ini", "global.h"})
        ASSERT_TRUE(wxRemoveFile(folder + name)) << name;

    std::set<size_t> cuts;
    for (const char* mark : {"PK\x03\x04", "PK\x01\x02", "PK\x05\x06"})
        for (size_t at = whole.find(mark, 1); at != std::string::npos; at = whole.find(mark, at + 1))
            cuts.insert(at);
    ASSERT_EQ(cuts.size(), 6u) << "the second and third entry, three directory records and the end record";
    for (size_t i = 1; i <= 50; ++i)
        cuts.insert(i * (whole.size() - 1) / 51);
    for (size_t cut : cuts)
    {
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
        TempDir::writeText(path, whole.substr(0, cut));
        why.clear();
        EXPECT_EQ(FirmwarePackageUnpacker::unpack(path, folder, FirmwarePackageUnpacker::kMaxTotalBytes, &why), -1);
        EXPECT_TRUE(why.Contains(wxString::Format("byte %llu ", static_cast<unsigned long long>(cut)))) << why;
        EXPECT_FALSE(wxDir(folder).HasFiles()) << "something of it was left";
        if (HasFailure())
            return;
    }
}

namespace
{
// The entries every setup needs, in the file's own spelling: the connection.
const char* const kNeededEntries[] = {"port",
                                      "timeout",
                                      "rterrorcount",
                                      "interWriteDelay",
                                      "preferredBaudrate",
                                      "firmwareUploadBaudrate",
                                      "sdcard/baudrate",
                                      "communication/mode",
                                      "communication/tcp/ip",
                                      "communication/tcp/timeout",
                                      "communication/serial/baudrate"};

// Where the "=" of the entry's line stands in the file's text: a cut at or before it leaves
// no such entry.
size_t equalsOf(const std::string& text, const std::string& entry)
{
    const std::string lines = "\n" + text;
    const size_t slash = entry.rfind('/');
    size_t from = 0;
    if (slash != std::string::npos)
    {
        from = lines.find("\n[" + entry.substr(0, slash) + "]\n");
        if (from == std::string::npos)
            return from;
    }
    const std::string key = "\n" + entry.substr(slash == std::string::npos ? 0 : slash + 1) + "=";
    const size_t at = lines.find(key, from);
    // Back to the text's own counting: one less for the line end put in front.
    return at == std::string::npos ? at : at + key.size() - 2;
}

class SettingsFileCutSweepTest : public FileCutSweepTest
{
protected:
    wxString settingsPath(int index) const { return getConfigFilePath(index); }
    // The registry's store of the file as the next start reads it.
    ConfigFile* reopened(int index)
    {
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        return getConfigFile(index);
    }
    // The program's settings as its windows save them: the connection, a few more groups.
    std::string savedProgramSettings()
    {
        TempDir::writeText(settingsPath(SETTINGS_PROGRAM), "");
        ConfigFile* file = reopened(SETTINGS_PROGRAM);
        const char* const values[] = {"/dev/ttyUSB3", "250", "5", "2", "57600", "38400", "230400", "SERIAL",
                                      "192.168.4.1", "900", "57600"};
        for (size_t i = 0; i < std::size(kNeededEntries); ++i)
            file->write("/" + wxString(kNeededEntries[i]), wxString(values[i]));
        file->writeToGroup("/gps", "enabled", "0");
        file->writeToGroup("/environment", "gauge_groups_k5", "k5groups.db");
        wxArrayString logs;
        logs.push_back("a.quorlog");
        logs.push_back("b.quorlog");
        EXPECT_TRUE(saveHistory("/recentlogs", logs, file));
        return TempDir::readText(settingsPath(SETTINGS_PROGRAM));
    }
};
} // namespace

// The program's settings as it saves them, cut at each line end and at 50 places inside lines,
// as the next start reads them: each cut is told, naming the line it ends at and exactly the
// always-written entries it lacks; opening leaves the cut file as it is. The whole file and the
// file once the program saved it again are read without a word.
TEST_F(SettingsFileCutSweepTest, ProgramSettingsCutAnywhereAreToldWithWhatTakesDefaults)
{
    const std::string whole = savedProgramSettings();
    const std::string end = std::string("[") + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
    ASSERT_GE(whole.size(), end.size());
    ASSERT_EQ(whole.substr(whole.size() - end.size()), end) << whole;
    for (const char* entry : kNeededEntries)
        ASSERT_NE(equalsOf(whole, entry), std::string::npos) << entry << " missing from\n" << whole;
    ASSERT_EQ(reopened(SETTINGS_PROGRAM)->cutReport(), "");

    const std::vector<size_t> cuts = textCuts(whole);
    ASSERT_GT(cuts.size(), 60u);
    for (size_t cut : cuts)
    {
        const std::string bytes = whole.substr(0, cut);
        const size_t last = lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(settingsPath(SETTINGS_PROGRAM), bytes);
        ConfigFile* file = reopened(SETTINGS_PROGRAM);
        const wxString told = file->cutReport();
        EXPECT_TRUE(told.StartsWith("The settings file config/k5gui.cfg ")) << told;
        EXPECT_TRUE(namesLine(told, last)) << (told.empty() ? wxString("taken as whole") : told);
        for (const char* entry : kNeededEntries)
        {
            const bool lost = cut <= equalsOf(whole, entry);
            const bool named = told.Contains(wxString(" ") + entry + ",") || told.Contains(wxString(" ") + entry + ":");
            EXPECT_EQ(named, lost) << entry << ": " << told;
        }
        EXPECT_EQ(TempDir::readText(settingsPath(SETTINGS_PROGRAM)), bytes) << "opening changed the file";
        if (HasFailure())
            return;
    }

    // Cut inside the ip of the tcp group: what it holds stays, what it lost reads as its
    // default, and once saved the next start reads it whole.
    const size_t inIp = whole.find("192.168") + 3;
    TempDir::writeText(settingsPath(SETTINGS_PROGRAM), whole.substr(0, inIp));
    ConfigFile* cut = reopened(SETTINGS_PROGRAM);
    ASSERT_NE(cut->cutReport(), "");
    ASSERT_TRUE(cut->save());
    EXPECT_EQ(cut->cutReport(), "");
    const std::string saved = TempDir::readText(settingsPath(SETTINGS_PROGRAM));
    EXPECT_EQ(saved.substr(saved.size() - end.size()), end) << saved;
    ConfigFile* again = reopened(SETTINGS_PROGRAM);
    EXPECT_EQ(again->cutReport(), "") << saved;
    EXPECT_EQ(again->readFromGroup("/", "port", ""), "/dev/ttyUSB3");
    EXPECT_EQ(again->readFromGroup("/", "timeout", ""), "250");
    EXPECT_EQ(again->readFromGroup("/communication/tcp/", "ip", "none"), "192");
    EXPECT_EQ(again->readFromGroup("/sdcard/", "baudrate", ""), "230400");
    EXPECT_EQ(again->readFromGroup("/communication/serial/", "baudrate", "19200"), "19200");
    EXPECT_FALSE(again->hasEntry("/gps/enabled"));
}

// The windows' file holds no entry every save writes; its end alone tells it whole. It was
// read from a file whose groups' parents have no line of their own, as earlier versions and
// users wrote it: the end still comes last.
TEST_F(SettingsFileCutSweepTest, WindowSettingsCutAnywhereAreToldAtTheLineTheyEnd)
{
    TempDir::writeText(settingsPath(SETTINGS_WINDOWS), "[layout/maingui]\nx=400\ny=300\nwidth=900\nheight=700\n");
    ConfigFile* file = reopened(SETTINGS_WINDOWS);
    file->writeToGroup("/autosavedlayout/TableEditor", "perspective", "layout2|name=a;caption=b");
    ASSERT_TRUE(file->save());
    const std::string whole = TempDir::readText(settingsPath(SETTINGS_WINDOWS));
    const std::string end = std::string("[") + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
    ASSERT_EQ(whole.substr(whole.size() - std::min(whole.size(), end.size())), end) << whole;
    ASSERT_EQ(reopened(SETTINGS_WINDOWS)->cutReport(), "");
    // Saved again, the end read with it goes and comes back last, once.
    ASSERT_TRUE(getConfigFile(SETTINGS_WINDOWS)->save());
    ASSERT_EQ(TempDir::readText(settingsPath(SETTINGS_WINDOWS)), whole);
    for (size_t cut : textCuts(whole))
    {
        const std::string bytes = whole.substr(0, cut);
        const size_t last = lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(settingsPath(SETTINGS_WINDOWS), bytes);
        const wxString told = reopened(SETTINGS_WINDOWS)->cutReport();
        EXPECT_TRUE(told.StartsWith("The settings file config/gui.cfg ")) << told;
        EXPECT_TRUE(namesLine(told, last)) << (told.empty() ? wxString("taken as whole") : told);
        if (HasFailure())
            return;
    }
}

// Through real starts of the main window: a cut file, one a user wrote with the port only, as
// the README tells, and an older version's whole file, which has no end line, are told in one
// notice at the start; the run ended from File > Exit saves the file whole, and the next start
// says nothing.
TEST_F(SettingsFileCutSweepTest, AStartOverCutSettingsTellsThemOnce)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const std::string port = "port=" + writable.file("no-ecu").ToStdString() + "\n";
    const std::string whole = port + "timeout=200\n[gps]\nenabled=0\n";
    const std::string older = port +
                              "timeout=200\nrterrorcount=5\ninterWriteDelay=2\npreferredBaudrate=57600\n"
                              "firmwareUploadBaudrate=38400\n[gps]\nenabled=0\n[sdcard]\nbaudrate=230400\n"
                              "[communication]\nmode=SERIAL\n[communication/tcp]\nip=192.168.4.1\ntimeout=900\n"
                              "[communication/serial]\nbaudrate=57600\n";
    const std::string lead = "The settings file config/k5gui.cfg does not end with the line this program writes last: "
                             "it may have been cut short, or written by an older version or by hand.";
    const struct
    {
        const char* name;
        std::string text;
        std::string told;
    } cases[] = {
        {"cut after the gps group", whole,
         lead + " It ends at line 4. It lacks rterrorcount, interWriteDelay, preferredBaudrate, "
                "firmwareUploadBaudrate, sdcard/baudrate, communication/mode, communication/tcp/ip, "
                "communication/tcp/timeout, communication/serial/baudrate: these take their defaults."},
        {"cut inside its second line", port + "timeo",
         lead + " It ends inside line 2, whose value may be cut short. It lacks timeout, rterrorcount, "
                "interWriteDelay, preferredBaudrate, firmwareUploadBaudrate, sdcard/baudrate, communication/mode, "
                "communication/tcp/ip, communication/tcp/timeout, communication/serial/baudrate: these take their "
                "defaults."},
        {"the port only, by hand", port,
         lead + " It ends at line 1. It lacks timeout, rterrorcount, interWriteDelay, preferredBaudrate, "
                "firmwareUploadBaudrate, sdcard/baudrate, communication/mode, communication/tcp/ip, "
                "communication/tcp/timeout, communication/serial/baudrate: these take their defaults."},
        {"an older version's whole file", older,
         lead + " It ends at line 17. No connection setting is missing: none takes its default."},
    };
    const std::string end = std::string("[") + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            ShownNotices notices;
            startWithSettingsFile(c.text);
            EXPECT_TRUE(EventPump::until([&] { return notices.count(c.told) > 0; }, 5000)) << notices.messages();
            EventPump::forMs(1000);
            size_t settingsNotices = 0;
            for (const ShownNotices::Notice& notice : notices.seen)
                settingsNotices += notice.message.Contains("The settings file") ? 1 : 0;
            EXPECT_EQ(settingsNotices, 1u) << notices.messages();
            // The port the user set is the one the window uses.
            EXPECT_EQ(getConfigFile(SETTINGS_PROGRAM)->readFromGroup("/", "port", ""), writable.file("no-ecu"));
            // Nothing changed in this run: the end of the run alone saves the file.
            const int exits = dialogs.exitsConfirmed;
            EXPECT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
            EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window did not close";
            EXPECT_EQ(dialogs.exitsConfirmed, exits + 1);
            closeWindows();
        }
        const std::string saved = TempDir::readText(settingsPath(SETTINGS_PROGRAM));
        EXPECT_EQ(saved.compare(0, port.size(), port), 0) << saved;
        ASSERT_GE(saved.size(), end.size()) << saved;
        EXPECT_EQ(saved.substr(saved.size() - end.size()), end) << saved;
        // The older file's values are all kept, each in its group.
        if (c.text == older)
        {
            EXPECT_EQ(saved, older + end);
        }
        {
            ShownNotices notices;
            startWithSettingsFile(saved);
            EventPump::forMs(1500);
            for (const ShownNotices::Notice& notice : notices.seen)
                EXPECT_FALSE(notice.message.Contains("The settings file")) << notice.message;
            EXPECT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
            EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window did not close";
            closeWindows();
        }
        // Read whole and ended with nothing new, the file stays byte for byte.
        EXPECT_EQ(TempDir::readText(settingsPath(SETTINGS_PROGRAM)), saved);
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

namespace
{
// Whether the store holds the name with the type the file gave it.
bool holds(const QTPreferencesIni& store, const std::string& prefix, const std::string& name)
{
    if (prefix == "i;")
        return store.getLong(name, -424242) != -424242;
    if (prefix == "f;")
        return store.getDouble(name, -424242.0) != -424242.0;
    return store.getString(name, "<none>") != "<none>";
}
} // namespace

// The preferences as the program writes them, cut at each line end and at 50 places inside
// lines: each cut is told, naming the line it ends at; every line whose "=" came before the
// cut is read, the rest take their defaults; opening leaves the file as it is.
TEST_F(SettingsFileCutSweepTest, PreferencesCutAnywhereAreToldAtTheLineTheyEnd)
{
    const wxString path = QTPreferencesIni::defaultFileName();
    {
        QTPreferencesIni writer(path);
        writer.setLong("quorlogpreferences", 2);
        writer.setString("lastfolder", "/home/tuner/logs of the day");
        writer.setDouble("ratio", 0.5);
        writer.setLong("count", 12345);
        writer.setString("gps port", "/dev/ttyUSB1");
        writer.WritePreferences();
        ASSERT_TRUE(writer.lastWriteSucceeded());
    }
    const std::string whole = TempDir::readText(path);
    const std::string end = std::string(QTPreferencesIni::kEndLine) + "\n";
    ASSERT_GE(whole.size(), end.size());
    ASSERT_EQ(whole.substr(whole.size() - end.size()), end) << whole;
    const std::pair<std::string, std::string> entries[] = {
        {"i;", "quorlogpreferences"}, {"s;", "lastfolder"}, {"f;", "ratio"}, {"i;", "count"}, {"s;", "gps port"}};
    {
        QTPreferencesIni store(path);
        store.ReadPreferences();
        ASSERT_EQ(store.cutReport(), "");
        for (const auto& [prefix, name] : entries)
            ASSERT_TRUE(holds(store, prefix, name)) << name;
    }
    const std::vector<size_t> cuts = textCuts(whole);
    ASSERT_GT(cuts.size(), 50u);
    for (size_t cut : cuts)
    {
        const std::string bytes = whole.substr(0, cut);
        const size_t last = lastLineOf(bytes);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " (ends at line " << last << ")");
        TempDir::writeText(path, bytes);
        QTPreferencesIni store(path);
        store.ReadPreferences();
        const wxString told = store.cutReport();
        EXPECT_TRUE(told.StartsWith("The settings file preferences/qtsettings.ini ")) << told;
        EXPECT_TRUE(namesLine(told, last)) << (told.empty() ? wxString("taken as whole") : told);
        for (const auto& [prefix, name] : entries)
        {
            const size_t equals = whole.find(prefix + name + " =") + prefix.size() + name.size() + 1;
            EXPECT_EQ(holds(store, prefix, name), cut > equals) << name << ": " << told;
        }
        EXPECT_EQ(TempDir::readText(path), bytes) << "opening changed the file";
        if (HasFailure())
            return;
    }
}

// Through real starts of the main window: preferences cut inside a value are told in the start
// notice; the run ended from File > Exit writes them whole with what they held, and the next
// start says nothing and leaves them byte for byte.
TEST_F(SettingsFileCutSweepTest, AStartOverCutPreferencesTellsThemOnce)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const wxString path = QTPreferencesIni::defaultFileName();
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    TempDir::writeText(path, "i;quorlogpreferences = 2\ns;lastfolder = /home/tu");
    const wxString told = "The settings file preferences/qtsettings.ini does not end with the line this program "
                          "writes last: it may have been cut short, or written by an older version or by hand. It "
                          "ends inside line 2 (lastfolder), whose value may be cut short. Any preference it lacks "
                          "takes its default.";
    {
        ShownNotices notices;
        startOffline();
        EXPECT_TRUE(EventPump::until([&] { return notices.count(told) > 0; }, 5000)) << notices.messages();
        EventPump::forMs(1000);
        EXPECT_EQ(notices.count(told), 1u) << notices.messages();
        EXPECT_EQ(QTPreferencesBase::getGlobal()->getLong("quorlogpreferences", -1), 2);
        EXPECT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
        EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window did not close";
        closeWindows();
    }
    const std::string saved = TempDir::readText(path);
    QTPreferencesIni back(path);
    back.ReadPreferences();
    EXPECT_EQ(back.cutReport(), "") << saved;
    EXPECT_EQ(back.getLong("quorlogpreferences", -1), 2);
    EXPECT_EQ(back.getString("lastfolder", ""), "/home/tu");
    {
        ShownNotices notices;
        startOffline();
        EventPump::forMs(1500);
        for (const ShownNotices::Notice& notice : notices.seen)
            EXPECT_FALSE(notice.message.Contains("The settings file")) << notice.message;
        EXPECT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
        EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window did not close";
        closeWindows();
    }
    EXPECT_EQ(TempDir::readText(path), saved);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

namespace
{
// The analyser's settings page alone in a shown frame: what its file gives the fields.
class AnalyzerSettingsCutSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "settings page");
        page = new RTLiveAnalyzerSettings(m_frame, false);
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
    }
    std::vector<int> values() const
    {
        std::vector<int> all;
        for (const RTLiveAnalyzerSettings::IntProperty* p :
             {&page->m_minRpm, &page->m_maxRpm, &page->m_minLoad, &page->m_maxLoad, &page->m_rpmTolerance,
              &page->m_loadTolerance, &page->m_minData, &page->m_tuneAhead, &page->m_tuningPrecision,
              &page->m_maxChangePos, &page->m_maxChangeNeg})
            all.push_back(p->get());
        return all;
    }
    void setValues(const std::vector<int>& all)
    {
        size_t i = 0;
        for (RTLiveAnalyzerSettings::IntProperty* p :
             {&page->m_minRpm, &page->m_maxRpm, &page->m_minLoad, &page->m_maxLoad, &page->m_rpmTolerance,
              &page->m_loadTolerance, &page->m_minData, &page->m_tuneAhead, &page->m_tuningPrecision,
              &page->m_maxChangePos, &page->m_maxChangeNeg})
            *p = all[i++];
    }

    SettingsDir dir;
    RTLiveAnalyzerSettings* page = nullptr;

private:
    wxFrame* m_frame = nullptr;
};
} // namespace

// The analyser's settings as its Save writes them, cut at every byte: each cut is told, naming
// how many of the eleven values it holds (the header takes 9 bytes, each value 6); the values
// before the cut are taken, the rest keep what the page showed, as ever.
TEST_F(AnalyzerSettingsCutSweep, ASettingsFileCutAnywhereIsToldWithTheValuesItHolds)
{
    const std::vector<int> stored{500, 6500, 20, 90, 30, 40, 25, 3, 5, 8, 7};
    const std::vector<int> shown{1111, 2222, 33, 44, 55, 66, 77, 2, 88, 9, 6};
    setValues(stored);
    wxMemoryOutputStream out;
    ASSERT_TRUE(page->save(out));
    std::string whole(out.GetSize(), '\0');
    out.CopyTo(whole.data(), whole.size());
    ASSERT_EQ(whole.size(), 219u);
    {
        wxMemoryInputStream in(whole.data(), whole.size());
        ASSERT_TRUE(page->load(in));
        ASSERT_EQ(page->loadNotice(), "");
    }
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut);
        const size_t held = cut < 9 ? 0 : std::min<size_t>(11, (cut - 9) / 6);
        setValues(shown);
        wxLogNull quiet;
        wxMemoryInputStream in(whole.data(), cut);
        EXPECT_FALSE(page->load(in));
        const wxString told = page->loadNotice();
        EXPECT_TRUE(told.StartsWith("The settings file rtla_settings.dat ")) << told;
        if (held == 0)
            EXPECT_TRUE(told.Contains("ends before the first of its 11 values")) << told;
        else if (held < 11)
        {
            EXPECT_TRUE(told.Contains(wxString::Format("ends after value %zu of its 11", held))) << told;
            // The first value kept is named.
            EXPECT_TRUE(told.Contains(held == 7 ? "\"Tune ahead\"" : held == 10 ? "\"Max. allowed change (neg)\"" : "\""))
                << told;
        }
        else
            EXPECT_TRUE(told.Contains("Its 11 values were read whole")) << told;
        std::vector<int> expected = shown;
        std::copy(stored.begin(), stored.begin() + static_cast<long>(held), expected.begin());
        EXPECT_EQ(values(), expected);
        if (HasFailure())
            return;
    }
}

// Through the running main window on the sample: Tools > Live VE analyzer over a cut settings
// file tells it over the window; its Load settings button, clicked through the X server, tells
// it again.
TEST_F(FileCutSweepTest, TheAnalyzerOverACutSettingsFileTellsIt)
{
    ASSERT_TRUE(loaded) << firmware.error();
    startOffline();
    ASSERT_EQ(chooseOpenConfig(shippedConfig()), "");
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: config_1.4.0"; }, 15000)) << statusText();
    wxMemoryOutputStream out;
    {
        wxFrame holder(nullptr, wxID_ANY, "holder");
        RTLiveAnalyzerSettings page(&holder, false);
        ASSERT_TRUE(page.save(out));
    }
    std::string whole(out.GetSize(), '\0');
    out.CopyTo(whole.data(), whole.size());
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + RTLiveAnalyzerSettings::kSettingsFileName;
    TempDir::writeText(path, whole.substr(0, 9 + 7 * 6 + 2));
    const wxString told = "Warning: The settings file rtla_settings.dat ends after value 7 of its 11: it may have been "
                          "cut short or damaged. The values before were read; \"Tune ahead\", \"Tuning precision (in "
                          "%)\", \"Max. allowed change (pos)\", \"Max. allowed change (neg)\" keep the values shown.";
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Live VE analyzer"}), "");
    EXPECT_TRUE(EventPump::until([&] { return std::count(dialogs.messages.begin(), dialogs.messages.end(), told) == 1; },
                                 5000))
        << (dialogs.messages.empty() ? wxString("nothing told") : dialogs.messages.back());
    RTLiveAnalyzer* analyzer = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* a = dynamic_cast<RTLiveAnalyzer*>(w))
            analyzer = a;
    ASSERT_NE(analyzer, nullptr);
    auto* load = dynamic_cast<wxButton*>(analyzer->FindWindow(RTLiveAnalyzerSettings::RTLA_ID_LOAD_SETTINGS));
    ASSERT_NE(load, nullptr);
    // The button is on the settings page, shown first.
    auto* book = dynamic_cast<wxBookCtrlBase*>(load->GetParent()->GetParent());
    if (book)
        book->SetSelection(static_cast<size_t>(book->FindPage(load->GetParent())));
    ASSERT_TRUE(ScreenInput::clickOn(load));
    EXPECT_TRUE(EventPump::until([&] { return std::count(dialogs.messages.begin(), dialogs.messages.end(), told) == 2; },
                                 5000))
        << (dialogs.messages.empty() ? wxString("nothing told") : dialogs.messages.back());
    analyzer->Destroy();
    EventPump::forMs(50);
}

namespace
{
// The tables a store's file holds: the store opens it with those as its own.
wxSqliteHelper::StoreShape shapeOf(const wxString& path)
{
    wxSqliteHelper::StoreShape shape;
    wxSQLite3Database db;
    db.Open(path, wxString(), WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT name FROM sqlite_master WHERE type = 'table';");
    while (rows.NextRow())
        shape.tables.Add(rows.GetAsString(0));
    return shape;
}

// Files beside the store that hold what was set aside.
wxArrayString setAsideCopies(const wxString& path)
{
    wxArrayString found;
    const wxFileName name(path);
    wxDir::GetAllFiles(name.GetPath(), &found, name.GetFullName() + "*.bak", wxDIR_FILES);
    return found;
}
} // namespace

// The gauge layouts, the hot keys and every other store as a start of the program made them,
// each cut at every page boundary and at 50 places inside pages, opened as the stores open
// them: each cut is set aside byte for byte, told once naming the file, and a whole store
// opened in its place.
TEST_F(FileCutSweepTest, GaugeLayoutAndHotKeyStoresCutAnywhereAreSetAsideAndTold)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened);
    // A start that found the ECU makes the gauge pages' stores.
    start();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the program did not sync its pages";
    EventPump::forMs(500);
    closeWindows();
    MTConfigData::destroyGlobal();
    RecentQuorFiles::setDatabaseDir("");
    WorkingDirDb::close();
    SQLiteRegistry::closeAll();

    // Every store the start made: the gauge groups and their layout, the windows' and tool
    // bars' layouts, the hot keys, and the others beside them.
    wxArrayString stores;
    wxDir::GetAllFiles(writable.path(), &stores, "*.db", wxDIR_FILES | wxDIR_DIRS);
    wxDir::GetAllFiles(writable.path(), &stores, "*.s3db", wxDIR_FILES | wxDIR_DIRS);
    stores.Sort();
    for (const char* needed : {"/config/k5groups.db", "/config/hotkeys/profiles.db", "/config/dialogLayout.db",
                               "/config/ToolbarLayout-k5.s3db"})
        ASSERT_TRUE(std::any_of(stores.begin(), stores.end(), [&](const wxString& f) { return f.EndsWith(needed); }))
            << needed << " not made: " << wxJoin(stores, ' ');
    std::vector<wxString> told;
    size_t swept = 0;
    wxSqliteHelper::SetNoticeHandler([&](const wxString& text) { told.push_back(text); });
    for (const wxString& path : stores)
    {
        SCOPED_TRACE(path.ToStdString());
        ASSERT_TRUE(wxFileExists(path));
        const std::string whole = TempDir::readText(path);
        // A store the start made but wrote nothing into has nothing to lose.
        if (whole.empty())
            continue;
        ++swept;
        const wxSqliteHelper::StoreShape shape = shapeOf(path);
        ASSERT_FALSE(shape.tables.empty());
        const size_t pageSize = (static_cast<unsigned char>(whole[16]) << 8) | static_cast<unsigned char>(whole[17]);
        ASSERT_GE(pageSize, 512u);
        ASSERT_EQ(whole.size() % pageSize, 0u);
        std::set<size_t> cuts;
        for (size_t at = pageSize; at < whole.size(); at += pageSize)
            cuts.insert(at);
        for (size_t i = 0; i < 50; ++i)
            cuts.insert(1 + i * (whole.size() - 2) / 49);
        for (size_t cut : cuts)
        {
            SCOPED_TRACE(testing::Message() << "cut at byte " << cut << " of " << whole.size());
            const std::string bytes = whole.substr(0, cut);
            TempDir::writeText(path, bytes);
            told.clear();
            {
                wxSQLite3Database db;
                EXPECT_NO_THROW(wxSqliteHelper::OpenStore(db, path, shape));
                if (db.IsOpen())
                {
                    wxSQLite3ResultSet check = db.ExecuteQuery("PRAGMA quick_check(1);");
                    EXPECT_TRUE(check.NextRow() && check.GetAsString(0) == "ok") << "the store opened is not whole";
                }
            }
            ASSERT_EQ(told.size(), 1u) << "opened as if whole";
            EXPECT_TRUE(told[0].StartsWith("The database " + path + " could not be read")) << told[0];
            const wxArrayString aside = setAsideCopies(path);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(TempDir::readText(aside[0]), bytes) << "the cut file was not kept as it was";
            wxRemoveFile(aside[0]);
            if (HasFailure())
                break;
        }
        TempDir::writeText(path, whole);
        if (HasFailure())
            break;
    }
    EXPECT_GE(swept, 10u) << wxJoin(stores, ' ');
    wxSqliteHelper::SetNoticeHandler(nullptr);
}
