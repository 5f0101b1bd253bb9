// The configuration files the running main window writes from the simulated K5 of the shipped
// sample firmware (the download, Save Config, the backup before a firmware upload), checked
// against the ECU's pages: they hold only named settings and table rows, carry what the ECU
// burned, go back into an ECU byte for byte, and verify against the ECU they came from.
#include "tools/configtransfer/CfgUploadDlg.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"

#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/SampleEcuTools.h"
#include "support/ComboEntries.h"
#include "support/FileChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;
using Pages = SampleFirmwareEcu::Pages;

const int kFuelPage = 1;
const int kIgnitionPage = 3;
const int kConfigPage = 5;
const int kExtendedPage = 9;

// Message boxes are read and confirmed (Yes where they ask), file choosers take the test's
// file, the firmware choice the shipped package, and the configuration offered after a
// firmware upload is taken as proposed.
class ConfigDialogs : public NameTheEcuHook
{
public:
    std::vector<wxString> boxes;
    wxString file;
    std::vector<wxString> offered;
    // Runs as the offer is taken, before the upload it starts can write anything.
    std::function<void()> onOffer;
    // Cancel declines the offer.
    bool takeOffer = true;
    // Runs while a message box waits for its answer, given the box's text.
    std::function<void(const wxString&)> whileRead;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* choice = dynamic_cast<SimpleFwDlg*>(dialog))
        {
            SimpleFwPanel* panel = choice->getPanel();
            chooseEntry(panel->getDeviceCombo(), "k5");
            chooseEntry(panel->getVersionCombo(), SampleFirmwareEcu::kVersion);
            chooseEntry(panel->getTypeCombo(), "PS2");
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            if (whileRead)
                whileRead(box->GetMessage());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        if (auto* offer = dynamic_cast<CfgUploadDlg*>(dialog))
        {
            offered.push_back(offer->getPath());
            if (onOffer)
                onOffer();
            return takeOffer ? wxID_OK : wxID_CANCEL;
        }
        return wxID_NONE;
    }
};

class EcuConfigFilesK5Test : public SampleK5Window
{
protected:
    EcuConfigFilesK5Test() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr) {}
    ~EcuConfigFilesK5Test() override { closeWindows(); }

    Pages ecuPages() const
    {
        Pages pages;
        for (const auto& page : firmware.defaultPages())
            pages[page.first] = persona->megatune().pageImage(page.first);
        return pages;
    }
    void setEcuPages(const Pages& pages)
    {
        for (const auto& page : pages)
            persona->megatune().setPageImage(page.first, page.second);
    }
    // The sample's pages with a tuner's changes: settings on both configuration pages, cells
    // of both tables, an axis bin and the warm-up row.
    Pages tunedPages() const
    {
        Pages pages = firmware.defaultPages();
        pages.at(kConfigPage)[6] = 0x8C;   // revLimit
        pages.at(kConfigPage)[22] = 0x11;  // battCorr
        pages.at(kExtendedPage)[1] = 0x33; // wbo2_calibration
        pages.at(kExtendedPage)[20] = 0x05;
        pages.at(kFuelPage)[0] = 0x06;     // v's first rpm bin
        pages.at(kFuelPage)[24] = 0x30;    // v's first cell
        pages.at(kFuelPage)[167] = 0x70;   // its last
        pages.at(kFuelPage)[170] = 0x2A;   // t
        pages.at(kIgnitionPage)[30] = 0x20;
        pages.at(kIgnitionPage)[253] = 0x31;
        return pages;
    }

    // The lines of the file after its header: each one a name, "=", and hex bytes (a setting
    // of two bytes as one number, a row's bytes separated by blanks); the ones that are not
    // go to the failure's message.
    static ::testing::AssertionResult onlyNamedLines(const std::string& text)
    {
        const wxRegEx named("^[A-Za-z][A-Za-z0-9_]*(\\[[0-9A-Za-z]+\\])?=([0-9A-F]{2})+( [0-9A-F]{2})*$");
        std::string bad;
        size_t lines = 0;
        wxStringTokenizer rows(wxString::FromUTF8(text), "\n");
        while (rows.HasMoreTokens())
        {
            const wxString line = rows.GetNextToken();
            if (line.empty() || line.StartsWith("#"))
                continue;
            ++lines;
            if (!named.Matches(line))
                bad += " [" + line.ToStdString() + "]";
        }
        if (!bad.empty())
            return ::testing::AssertionFailure() << "lines of no form:" << bad.substr(0, 400);
        if (lines == 0)
            return ::testing::AssertionFailure() << "no line at all";
        return ::testing::AssertionSuccess();
    }

    static std::set<wxString> scalarsOf(const FirmwareConfigData& config)
    {
        std::set<wxString> names;
        for (const auto& entry : config.scalarValueH)
            names.insert(entry.first);
        return names;
    }
    // A configuration names one setting a byte of the firmware's configuration structure,
    // the ECU's text as the program's own file.
    static std::set<wxString> settingsOfTheHeader()
    {
        std::set<wxString> names;
        for (const auto& entry : MTConfigData::getGlobal()->getSymbolMgr().m_headerSymbols)
            if (entry.second && !entry.second->m_name.empty())
                names.insert(entry.first);
        return names;
    }

    // The file, read by the program's own reader, names these settings and every table and
    // axis of the description, each with the bytes the pages hold at its place.
    static ::testing::AssertionResult holdsThePages(const wxString& path, const std::set<wxString>& settings,
                                                    const Pages& pages)
    {
        FirmwareConfigData parsed;
        FirmwareConfigParser parser(parsed);
        if (parser.parseFile(path, true) != 0)
            return ::testing::AssertionFailure() << "cannot read " << path;
        // Big-endian, as the ECU keeps its numbers.
        const auto valueAt = [&pages](const Symbol& symbol, int offset) {
            const Bytes& bytes = pages.at(symbol.m_pageNo);
            long value = 0;
            for (int i = 0; i < std::max(symbol.m_sizeOf, 1); ++i)
            {
                const size_t at = size_t(offset + i);
                if (offset < 0 || at >= bytes.size())
                    return -1L;
                value = value * 256 + bytes[at];
            }
            return value;
        };
        std::string wrong;
        if (scalarsOf(parsed) != settings)
            wrong += " the settings are not the " + std::to_string(settings.size()) + " expected;";
        for (const auto& [name, value] : parsed.scalarValueH)
        {
            const Symbol* symbol = MTConfigData::getGlobal()->getSymbol(name);
            if (symbol == nullptr)
                symbol = MTConfigData::getGlobal()->findHeaderSymbol(name);
            if (symbol == nullptr || value != valueAt(*symbol, symbol->getOffset()))
                wrong += " " + name.ToStdString();
        }
        for (const char* name : {"v", "v_r", "v_k", "g", "g_r", "g_k", "t", "w"})
        {
            const Symbol* symbol = MTConfigData::getGlobal()->getSymbol(name);
            const FirmwareConfigData::ByteTable* table = parsed.getTable(name);
            if (symbol == nullptr || table == nullptr)
            {
                wrong += std::string(" no table ") + name;
                continue;
            }
            const int columns = symbol->m_shape[0];
            const int rows = std::max(symbol->m_shape[1], 1);
            if (table->getRows() != unsigned(rows) || table->getColumns() != unsigned(columns))
                wrong += std::string(" the shape of ") + name;
            for (unsigned r = 0; r < table->getRows(); ++r)
                for (unsigned c = 0; c < table->getColumns(); ++c)
                    if (table->getValue(r, c) != valueAt(*symbol, symbol->getOffset() + int(r) * columns + int(c)))
                        wrong += std::string(" ") + name + "[" + std::to_string(r) + "][" + std::to_string(c) + "]";
        }
        if (!wrong.empty())
            return ::testing::AssertionFailure() << "differing from the pages:" << wrong.substr(0, 400);
        return ::testing::AssertionSuccess();
    }

    // The files below the ECU folder of the writable tree whose names match.
    static wxArrayString ecuFiles(const wxString& pattern)
    {
        wxArrayString files;
        const wxString folder = DirHelper::getDir(DirHelper::DIR_ECU, true);
        if (wxDir::Exists(folder))
            wxDir::GetAllFiles(folder, &files, pattern, wxDIR_FILES | wxDIR_DIRS);
        return files;
    }

    ConfigDialogs dialogs;
    SampleEcuTools tools;
};
} // namespace

// A tuner uploads a file, the program writes and burns it, and a download afterwards gives
// back what the ECU now holds, not the sample's defaults; verified against the ECU, the
// download matches.
TEST_F(EcuConfigFilesK5Test, AnUploadedAndBurnedChangeComesBackInTheDownloadWhichVerifies)
{
    ASSERT_TRUE(startedOnline());
    std::string shipped =
        TempDir::readText(DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_1.4.0.quorcfg");
    const size_t at = shipped.find("revLimit=82\n");
    ASSERT_NE(at, std::string::npos);
    shipped.replace(at, 12, "revLimit=83\n");
    dialogs.file = writable.file("tuned.quorcfg");
    TempDir::writeText(dialogs.file, shipped);
    command(MF_CONFIG_UPLOAD);
    const auto verdict = [&] { return !dialogs.boxes.empty() && dialogs.boxes.back().StartsWith("Verify config"); };
    ASSERT_TRUE(EventPump::until(verdict, 60000)) << (dialogs.boxes.empty() ? wxString("no box") : dialogs.boxes.back());
    EXPECT_EQ(dialogs.boxes.back(), "Verify config was successful!");
    EXPECT_EQ(persona->megatune().pageImage(kConfigPage).at(6), 0x83);
    ASSERT_TRUE(liveFramesResume());

    dialogs.boxes.clear();
    command(MF_CONFIG_DOWNLOAD);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000));
    ASSERT_TRUE(dialogs.boxes[0].StartsWith("Config download completed successfully!\n")) << dialogs.boxes[0];
    const wxString downloaded = dialogs.boxes[0].AfterFirst('\n');
    const std::string text = TempDir::readText(downloaded);
    EXPECT_TRUE(onlyNamedLines(text));
    EXPECT_NE(text.find("\nrevLimit=83\n"), std::string::npos) << "what was written and stored";
    EXPECT_TRUE(holdsThePages(downloaded, settingsOfTheHeader(), ecuPages()));
    ASSERT_TRUE(liveFramesResume());

    // Config verify of the program's own download against the ECU it came from.
    dialogs.boxes.clear();
    dialogs.file = downloaded;
    command(MF_CONFIG_VERIFY);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000)) << "no verdict";
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Verify config was successful!\n"});
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// A download verified at once against the ECU it came from, from the menus, is clean whatever
// the ECU's protection bytes hold: the factory's zeros no upload has written yet, the version
// an upload of this firmware writes (1.4.0 packs to 06 00), or another version's. The uploaded
// file itself verifies too. A verify writes nothing: the ECU keeps the bytes it had.
TEST_F(EcuConfigFilesK5Test, AFreshDownloadVerifiesCleanWhateverTheProtectionBytesHold)
{
    ASSERT_TRUE(startedOnline());
    // Read and closed, as the user does: a message window an operation left would lie over the
    // menus of the next one.
    const auto closeMessages = [] {
        for (wxWindow* window : wxTopLevelWindows)
            if (window->GetLabel() == "Quor Messages" && !window->IsBeingDeleted())
                window->Close();
        EventPump::forMs(100);
    };
    // One box ends each operation; its text, after the operation gave the link back.
    const auto fromMenu = [&](const char* row, const wxString& file) {
        closeMessages();
        dialogs.boxes.clear();
        dialogs.file = file;
        const std::string missed = MenuClicks::choose(frame.get(), {"Tools", "Firmware", row});
        EXPECT_EQ(missed, "") << row;
        const auto ended = [&] {
            return !dialogs.boxes.empty() && !dialogs.boxes.back().StartsWith("Config creation summary");
        };
        EXPECT_TRUE(missed.empty() && EventPump::until(ended, 60000)) << "no end of " << row;
        EXPECT_TRUE(liveFramesResume()) << row;
        return dialogs.boxes.empty() ? std::string() : dialogs.boxes.back().ToStdString();
    };
    std::string shipped =
        TempDir::readText(DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_1.4.0.quorcfg");
    const size_t at = shipped.find("revLimit=82\n");
    ASSERT_NE(at, std::string::npos);
    shipped.replace(at, 12, "revLimit=84\n");
    const wxString tuned = writable.file("tuned.quorcfg");
    TempDir::writeText(tuned, shipped);

    const struct
    {
        const char* what;
        // Written by an upload of the tuned file from the menus; else set in the ECU as given.
        bool uploaded;
        uint8_t high;
        uint8_t low;
        const char* line;
    } rows[] = {
        {"factory pages", false, 0x00, 0x00, "\nprohibit_h=00\n"},
        {"written by an upload of this firmware", true, 0x06, 0x00, "\nprohibit_h=06\n"},
        {"written by an upload of another version", false, 0x05, 0x03, "\nprohibit_h=05\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.uploaded)
        {
            EXPECT_EQ(fromMenu("Config upload", tuned), "Verify config was successful!");
        }
        else
        {
            Pages pages = firmware.defaultPages();
            pages.at(kConfigPage)[1] = row.high;
            pages.at(kConfigPage)[2] = row.low;
            setEcuPages(pages);
        }
        const Pages held = ecuPages();
        ASSERT_EQ(held.at(kConfigPage)[1], row.high);
        ASSERT_EQ(held.at(kConfigPage)[2], row.low);

        const wxString done = fromMenu("Config Download", wxString());
        ASSERT_TRUE(done.StartsWith("Config download completed successfully!\n")) << done;
        const wxString downloaded = done.AfterFirst('\n');
        EXPECT_NE(TempDir::readText(downloaded).find(row.line), std::string::npos) << "the ECU's byte in the file";
        EXPECT_EQ(fromMenu("Config verify", downloaded), "Verify config was successful!\n");
        if (row.uploaded)
        {
            EXPECT_EQ(fromMenu("Config verify", tuned), "Verify config was successful!\n") << "the uploaded file";
        }
        EXPECT_TRUE(ecuPages() == held) << "the verify wrote to the ECU";
    }
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// A download is over once the file is whole: while its box waits for the user to read where
// the file went, the ECU's live data flow again.
TEST_F(EcuConfigFilesK5Test, LiveDataFlowWhileTheBoxOfACompletedDownloadWaits)
{
    ASSERT_TRUE(startedOnline());
    const auto frames = [&] { return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets(); };
    bool flowed = false;
    dialogs.whileRead = [&](const wxString& text) {
        if (!text.StartsWith("Config download completed successfully!\n"))
            return;
        // The user reads for up to 5 s.
        EventPump::until([&] { return online(); }, 5000);
        const unsigned before = frames();
        flowed = EventPump::until([&] { return frames() > before + 2; }, 5000);
    };
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config Download"}), "");
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000)) << "no end of the download";
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Config download completed successfully!\n")) << dialogs.boxes[0];
    EXPECT_TRUE(flowed) << "no live frames while the box waited";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// The user's tune is saved before a firmware upload. The new firmware starts from its
// default configuration; the saved file, offered afterwards and taken, puts every byte of
// the tune back, and the verdict says so only because it is so.
TEST_F(EcuConfigFilesK5Test, TheBackupBeforeAFirmwareUploadPutsTheTuneBackByteForByte)
{
    ASSERT_TRUE(loaded) << firmware.error();
    // An iButton ECU (bit 7 of prohibit_config): the upload keeps the file's protection
    // bytes instead of writing the firmware version into them.
    Pages tuned = tunedPages();
    tuned.at(kConfigPage)[0] = 0x80;
    tuned.at(kConfigPage)[1] = 0x12;
    tuned.at(kConfigPage)[2] = 0x34;
    setEcuPages(tuned);
    BootLoaderPagePersona::Script script;
    script.otherModes = persona->megatune().byteFilter();
    // The flash's first page takes the old firmware and its configuration with it.
    // Shared: the loader keeps the script as long as the simulator.
    const auto wiped = std::make_shared<std::atomic<bool>>(false);
    script.beforeWriteAnswer = [this, wiped](int page) {
        if (page != 1)
            return;
        setEcuPages(firmware.defaultPages());
        *wiped = true;
    };
    auto flash = BootLoaderPagePersona::install(ecu, script);
    // Counted as the offer is taken: on a slow machine the upload it starts can be over
    // before the wait below sees the offer.
    size_t writesBefore = 0;
    dialogs.onOffer = [&] { writesBefore = persona->megatune().writes().size(); };

    ASSERT_TRUE(startedOnline());
    command(MF_FIRMWARE_UPLOAD);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.offered.empty(); }, 180000)) << "no configuration offered";
    // The count is this case's; a later offer (none is expected) counts nothing.
    dialogs.onOffer = nullptr;
    EXPECT_GT(flash->pageWrites, 0);
    ASSERT_TRUE(*wiped);

    // The backup: the ECU's configuration downloaded before the upload, a file named after its
    // serial number and the date in the ECU's folder.
    const wxArrayString backups = ecuFiles(wxString(SampleFirmwareEcu::kSerial) + "-*.quorcfg");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(dialogs.offered, std::vector<wxString>{backups[0]});
    const std::string text = TempDir::readText(backups[0]);
    EXPECT_TRUE(onlyNamedLines(text));
    EXPECT_TRUE(holdsThePages(backups[0], settingsOfTheHeader(), tuned));

    const auto verdict = [&] { return !dialogs.boxes.empty() && dialogs.boxes.back().StartsWith("Verify config"); };
    ASSERT_TRUE(EventPump::until(verdict, 120000)) << (dialogs.boxes.empty() ? wxString("no box") : dialogs.boxes.back());
    EXPECT_EQ(dialogs.boxes.back(), "Verify config was successful!");
    // Every byte the tune changed had to be written again.
    EXPECT_GE(persona->megatune().writes().size(), writesBefore + 13);
    const Pages now = ecuPages();
    for (const auto& page : tuned)
        EXPECT_EQ(now.at(page.first), page.second) << "page " << page.first;
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// The ECU's pages change after the program read them, as when another tool uploaded a
// configuration (its protection bytes among it) while this one was connected: the backup
// before a firmware upload holds what the ECU holds at that moment, byte for byte, not the
// program's older image.
TEST_F(EcuConfigFilesK5Test, TheBackupBeforeAFirmwareUploadIsWhatTheEcuHoldsNotTheProgramsImage)
{
    ASSERT_TRUE(loaded) << firmware.error();
    BootLoaderPagePersona::Script script;
    script.otherModes = persona->megatune().byteFilter();
    auto flash = BootLoaderPagePersona::install(ecu, script);
    ASSERT_TRUE(startedOnline());
    Pages now = tunedPages();
    now.at(kConfigPage)[1] = 0x06;
    setEcuPages(now);
    ASSERT_EQ(data()->getEcuModel()->getRawData(kConfigPage, 1), 0x00) << "the program read the factory pages";
    ASSERT_EQ(data()->getEcuModel()->getRawData(kConfigPage, 6), firmware.defaultPages().at(kConfigPage)[6]);

    dialogs.takeOffer = false;
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Firmware upload"}), "");
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.offered.empty(); }, 180000)) << "no configuration offered";
    EXPECT_GT(flash->pageWrites, 0);
    const wxArrayString backups = ecuFiles("*.quorcfg");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(dialogs.offered, std::vector<wxString>{backups[0]});
    EXPECT_NE(TempDir::readText(backups[0]).find("\nprohibit_h=06\n"), std::string::npos);
    EXPECT_TRUE(holdsThePages(backups[0], settingsOfTheHeader(), now));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// File > Save Config file of an ECU tuned and burned in an earlier session: the file chosen
// holds the ECU's bytes as named lines, and nothing else.
TEST_F(EcuConfigFilesK5Test, SaveConfigWritesWhatTheEcuHoldsAsNamedLines)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const Pages tuned = tunedPages();
    setEcuPages(tuned);
    ASSERT_TRUE(startedOnline());
    int item = wxNOT_FOUND;
    ASSERT_TRUE(EventPump::until([&] { return (item = menuItem("File", "Save Config file")) != wxNOT_FOUND; }, 10000));
    dialogs.file = writable.file("saved.quorcfg");
    command(item);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000)) << "no report of the save";
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Config download completed successfully!\n" + dialogs.file});
    const std::string text = TempDir::readText(dialogs.file);
    EXPECT_TRUE(onlyNamedLines(text));
    EXPECT_NE(text.find("\nrevLimit=8C\n"), std::string::npos);
    EXPECT_TRUE(holdsThePages(dialogs.file, settingsOfTheHeader(), tuned));
    // Whole as its firmware knows it: opened again, it is not taken for one cut short.
    EXPECT_EQ(FirmwareConfigLoader::checkWholeConfig(dialogs.file).ToStdString(), "");
    const wxString halved = writable.file("halved.quorcfg");
    TempDir::writeText(halved, text.substr(0, text.find('\n', text.size() / 2) + 1));
    EXPECT_TRUE(FirmwareConfigLoader::checkWholeConfig(halved).StartsWith("The file ends at line "));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}
