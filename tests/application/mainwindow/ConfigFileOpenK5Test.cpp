// Opening configuration files offline by File > Open Config file on the shipped program tree:
// the shipped sample configuration opens at the first try with its firmware's description and
// values, and a damaged file is refused with what is wrong and changes nothing.
#include "application/mainwindow/MainFrameCommands.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/NextFileDialogs.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace
{
// Answers the file dialog with the file the test chose and every message box with OK, keeping
// what the boxes said.
class OpenConfigDialogs : public NextFileDialogs
{
public:
    struct Box
    {
        wxString title;
        wxString message;
    };
    std::vector<Box> boxes;

protected:
    int answer(wxDialog* dialog) override
    {
        if (dynamic_cast<wxFileDialog*>(dialog) != nullptr)
            return NextFileDialogs::answer(dialog);
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
        {
            boxes.push_back({box->GetTitle(), box->getMessage()});
            return wxID_OK;
        }
        return wxID_NONE;
    }
};

// Every page of a model, absent pages as empty ones.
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

// The bytes of the row lines "name[row]=hh hh ..." of a table, in file order.
std::vector<std::vector<int>> rowsOf(const std::string& text, const std::string& table)
{
    std::vector<std::vector<int>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.compare(0, table.size() + 1, table + "[") != 0 || line.find("[r]") != std::string::npos ||
            line.find("[k]") != std::string::npos)
            continue;
        std::istringstream cells(line.substr(line.find('=') + 1));
        std::vector<int> row;
        for (std::string cell; cells >> cell;)
            row.push_back(std::stoi(cell, nullptr, 16));
        rows.push_back(row);
    }
    return rows;
}

class ConfigFileOpenK5Test : public SampleK5Window
{
protected:
    // Offline: the stored port leads nowhere.
    void startOffline() { startWithSettings("port=" + writable.file("no-ecu").ToStdString() + "\ntimeout=200\n[gps]\nenabled=0\n"); }
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(MainFrame::kStatusText); }
    wxString shipped() const { return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg"; }
    void openConfig(const wxString& path)
    {
        dialogs.nextFile = path;
        command(MF_OPEN_CONFIG);
    }

    OpenConfigDialogs dialogs;
};
}

TEST_F(ConfigFileOpenK5Test, TheShippedConfigurationOpenedFirstLoadsItsDescriptionAndShowsItsValues)
{
    ASSERT_TRUE(loaded) << firmware.error();
    startOffline();
    LogCapture log;
    openConfig(shipped());
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: config_1.4.0"; }, 15000)) << statusText();
    EventPump::forMs(300);
    EXPECT_EQ(log.countContaining("cannot read"), 0u);
    EXPECT_EQ(frame->getController()->getOfflineState(), 2);
    EXPECT_TRUE(data()->hasConfiguration());
    EXPECT_EQ(frame->getController()->getFirmwareInfo().getVersionString(), "1.4.0");

    // The description of the file's firmware is loaded, and its bytes hold the file's values.
    const std::string text = TempDir::readText(shipped());
    const Symbol* fuel = MTConfigData::getGlobal()->getSymbol("v");
    ASSERT_NE(fuel, nullptr) << "no description was loaded";
    const std::vector<std::vector<int>> rows = rowsOf(text, "v");
    ASSERT_EQ(rows.size(), 12u);
    ASSERT_EQ(fuel->m_shape[1], 12);
    ASSERT_EQ(fuel->m_shape[0], 12);
    const uint8_t* page = frame->getController()->getWorkingModel()->getPage(fuel->m_pageNo);
    ASSERT_NE(page, nullptr);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(page[fuel->getOffset() + r * 12 + c], rows[r][c]) << "v[" << r << "][" << c << "]";
    const Symbol* reqFuel = MTConfigData::getGlobal()->getSymbol("req_fuel");
    ASSERT_NE(reqFuel, nullptr);
    const uint8_t* scalars = frame->getController()->getWorkingModel()->getPage(reqFuel->m_pageNo);
    ASSERT_NE(scalars, nullptr);
    EXPECT_EQ(scalars[reqFuel->getOffset()], 0x5C) << "req_fuel=5C";

    // The fuel table's window shows them: 0x22 at 1 % a step is 34 % in its first cell.
    wxTopLevelWindow* window = openDialog("Tuning", "Fuel table (VE)");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(dynamic_cast<UserDialogFrameBase*>(window)->showsNoConfiguration());
    EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
    EXPECT_DOUBLE_EQ(double(data()->getEcuValue(*fuel, 0, 0)), 34.0);
    EXPECT_EQ(changedCells(), "");

    // A copy with other values: those are what the window then holds and shows.
    std::string tuned = text;
    tuned.replace(tuned.find("v[0]=22"), 7, "v[0]=4D");
    tuned.replace(tuned.find("req_fuel=5C"), 11, "req_fuel=61");
    const wxString copy = writable.file("tuned.quorcfg");
    TempDir::writeText(copy, tuned);
    openConfig(copy);
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: tuned"; }, 15000)) << statusText();
    EventPump::forMs(300);
    fuel = MTConfigData::getGlobal()->getSymbol("v");
    reqFuel = MTConfigData::getGlobal()->getSymbol("req_fuel");
    ASSERT_TRUE(fuel && reqFuel);
    EXPECT_EQ(frame->getController()->getWorkingModel()->getPage(fuel->m_pageNo)[fuel->getOffset()], 0x4D);
    EXPECT_EQ(frame->getController()->getWorkingModel()->getPage(reqFuel->m_pageNo)[reqFuel->getOffset()], 0x61);
    EXPECT_DOUBLE_EQ(double(data()->getEcuValue(*fuel, 0, 0)), 77.0);
    ASSERT_NE(windowTitled("Fuel table (VE)"), nullptr);
    EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
    EXPECT_EQ(log.countContaining("cannot read"), 0u);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().message;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A download writes the ECU's lines (CR LF, every byte of its structures) below the program's
// header: such a file opens as it is, without a message.
TEST_F(ConfigFileOpenK5Test, AFileInTheFormOfADownloadOpensWithoutAMessage)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const std::string text = "# Version: 1.4.0\n# SerialNumber: v2.1_u014000\n\n" +
                             firmware.settingsText(firmware.defaultPages()) +
                             firmware.tablesText(firmware.defaultPages());
    wxString problem;
    EXPECT_TRUE(FirmwareConfigParser::checkText(text, problem)) << problem;

    startOffline();
    const wxString path = writable.file("downloaded.quorcfg");
    TempDir::writeText(path, text);
    openConfig(path);
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: downloaded"; }, 15000)) << statusText();
    EventPump::forMs(300);
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().message;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(ConfigFileOpenK5Test, ADamagedFileIsRefusedWithWhatIsWrongAndChangesNothing)
{
    ASSERT_TRUE(loaded) << firmware.error();
    const std::string good = TempDir::readText(shipped());
    const std::string header = "#Version:1.4.0\n#SerialNumber:v2.1_u014000\n\n";
    // Cut inside the sixth row of the fuel table, in a cell and between two; lines count from 1.
    const size_t row = good.find("v[5]=");
    const int cutLine = static_cast<int>(std::count(good.begin(), good.begin() + row, '\n')) + 1;
    // The fuel table's speed axis cut to 3 of its 12 values, in the middle of the file and cut
    // cleanly at the file's end; a name given twice; a setting beyond its byte.
    const std::string fullAxis = "j[r]=05 08 0A 0D 10 14 18 1D 23 2D 37 41\n";
    const size_t axis = good.find(fullAxis);
    ASSERT_NE(axis, std::string::npos);
    const int axisLine = static_cast<int>(std::count(good.begin(), good.begin() + axis, '\n')) + 1;
    std::string shortAxis = good;
    shortAxis.replace(axis, fullAxis.size(), "j[r]=05 08 0A\n");
    const size_t lastAxis = good.find("j[k]=");
    const int lastLine = static_cast<int>(std::count(good.begin(), good.begin() + lastAxis, '\n')) + 1;
    std::string wide = good;
    wide.replace(wide.find("req_fuel=5C"), 11, "req_fuel=15C");
    std::string noise(4096, '\0');
    std::minstd_rand random(221);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);

    const struct
    {
        const char* what;
        std::string bytes;
        wxString fault;
    } cases[] = {
        {"truncated in a value", good.substr(0, row + 12), wxString::Format("Line %d is cut off", cutLine)},
        {"truncated between values", good.substr(0, row + 10), wxString::Format("Line %d is cut off", cutLine)},
        {"random bytes", noise, "The file is not text"},
        {"a value of 5 MB", header + "req_fuel=" + std::string(5 * 1024 * 1024, 'A') + "\n", "The file is too large"},
        {"empty", "", "The file is empty"},
        {"a line too long", header + "req_fuel=" + std::string(5000, '0') + "5C\n", "Line 4 is too long"},
        {"a value of more than eight digits", header + "req_fuel=10000005C\n",
         "Line 4 gives req_fuel a value of 9 digits"},
        {"a header only", header, "The file holds no configuration values"},
        {"a short axis line", shortAxis,
         wxString::Format("Line %d: 12 values expected, 3 found (one for each column of table j).\nline %d: "
                          "j[r]=05 08 0A\n", axisLine, axisLine)},
        {"cut cleanly inside its last line", good.substr(0, lastAxis + 13),
         wxString::Format("Line %d is cut off: the file ends inside it.\nline %d: j[k]=14 1E 28\n", lastLine,
                          lastLine)},
        {"a name given twice", good + "req_fuel=61\n", "the name req_fuel is given twice"},
        {"a setting beyond its byte", wide, "gives req_fuel the value 0x15C, outside 0..255"},
    };

    startOffline();
    openConfig(shipped());
    ASSERT_TRUE(EventPump::until([&] { return statusText() == " Config: config_1.4.0"; }, 15000)) << statusText();
    EventPump::forMs(300);
    const auto ecuPages = pagesOf(*frame->getController()->getEcuModel());
    const auto workingPages = pagesOf(*frame->getController()->getWorkingModel());
    const wxString workingFolder = DirHelper::getDir(1);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = writable.file(wxString(c.what) + ".quorcfg");
        TempDir::writeText(path, c.bytes);
        dialogs.boxes.clear();
        LogCapture log;
        openConfig(path);
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 10000)) << "no message";
        EventPump::forMs(100);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].title, "Error");
        const wxString& message = dialogs.boxes[0].message;
        EXPECT_TRUE(message.Contains(path)) << message;
        EXPECT_TRUE(message.Contains(c.fault)) << message;
        EXPECT_TRUE(message.Contains("Nothing of it was loaded.")) << message;

        // Nothing of the file reached the window or the configuration.
        EXPECT_EQ(statusText(), " Config: config_1.4.0");
        EXPECT_EQ(frame->getController()->getConfigSourceName(), shipped());
        EXPECT_TRUE(data()->hasConfiguration());
        EXPECT_TRUE(pagesOf(*frame->getController()->getEcuModel()) == ecuPages);
        EXPECT_TRUE(pagesOf(*frame->getController()->getWorkingModel()) == workingPages);
        EXPECT_EQ(changedCells(), "");
        const wxArrayString recent = RecentQuorFiles::getList(false, 10);
        ASSERT_FALSE(recent.empty());
        EXPECT_EQ(recent[0], shipped());
        EXPECT_EQ(DirHelper::getDir(1), workingFolder);
        // The file was read: it is refused for what it holds, not as unreadable.
        EXPECT_EQ(log.countContaining("cannot read"), 0u);
        EXPECT_EQ(log.countContaining("MainFrame::openQuorCfg() - refused " + path), 1u);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
