// The MSQ file Tools > MSQ export writes, read back by every road the running main window
// offers for one, against the simulated K5 of the shipped sample firmware: the fuel table's
// Import button and File > Open Config file with its Config upload. A changed cell and axis
// value come back; a damaged file is refused with its reason and changes nothing.
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "formats/description/MTConfigData.h"
#include "tuning/editors/StaticControlPanel.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "support/FileChooserAnswer.h"
#include "support/GuiStepGaps.h"
#include "support/ProcessReads.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kTablePage = 1;

struct Box
{
    wxString caption;
    wxString message;
    wxString extended;
};

// Message boxes are recorded and answered (OK, No where a box asks Yes or No, so that no
// default configuration comes in beside the file); file choosers take the test's file and
// keep their wildcard; the online question of Open Config file answers as the test says,
// Config upload unless it says otherwise.
class MsqDialogs : public NameTheEcuHook
{
public:
    std::vector<Box> boxes;
    std::vector<wxString> wildcards;
    wxString file;
    int uploadChoices = 0;
    int choice = OpenQuorCfgDialog::ANSWER_UPLOAD;

    const Box* last(const wxString& caption) const
    {
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
            if (it->caption == caption)
                return &*it;
        return nullptr;
    }

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
        {
            boxes.push_back({box->GetTitle(), box->getMessage(), wxString()});
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            boxes.push_back({box->GetTitle(), box->GetMessage(), box->GetExtendedMessage()});
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_NO : wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
        {
            wildcards.push_back(chooser->GetWildcard());
            return answerFileChooser(chooser, file);
        }
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog) != nullptr)
        {
            ++uploadChoices;
            return choice;
        }
        return wxID_NONE;
    }
};

// The constants of one page element, by name, with their attributes and text.
struct Constant
{
    wxString rows;
    wxString cols;
    wxString offset;
    std::vector<long> values;
};

std::vector<long> numbersOf(const wxString& text)
{
    std::vector<long> values;
    wxStringTokenizer words(text, " \n\t\r");
    while (words.HasMoreTokens())
    {
        long value = 0;
        if (words.GetNextToken().ToLong(&value))
            values.push_back(value);
    }
    return values;
}

class MsqRoundTripK5Test : public SampleK5Window
{
protected:
    ~MsqRoundTripK5Test() override { closeWindows(); }

    // Tools > MSQ export, and the path its box names; empty when it named none.
    wxString exportMsq()
    {
        dialogs.boxes.clear();
        command(MF_MSQ_EXPORT);
        const Box* said = dialogs.last("MSQ export");
        const wxString prefix = "MSQ file has been saved to: ";
        if (said == nullptr || !said->message.StartsWith(prefix))
            return wxString();
        return said->message.Mid(prefix.size());
    }
    // The fuel table window, online and showing the ECU.
    wxFrame* openFuelTable()
    {
        auto* window = dynamic_cast<wxFrame*>(openDialog("Tuning", "Fuel table (VE)"));
        if (window == nullptr || !EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000))
            return nullptr;
        return window;
    }
    static void press(wxWindow* window, int button)
    {
        StaticControlPanel* panel = WindowLookup::childOf<StaticControlPanel>(window);
        ASSERT_NE(panel, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(click);
    }
    // A user's edit of one value of the fuel table or an axis, sent to the ECU as the grid sends
    // it; false when the ECU did not come to hold it.
    bool changeAndSend(const Symbol& symbol, int row, int column, double value)
    {
        data()->setValue(symbol, row, column, value);
        data()->commitCell(symbol, row, column);
        const int offset = symbol.getOffset() + row * std::max(1, symbol.m_shape[0]) + column;
        const int raw = int(std::lround(value / symbol.m_scale - symbol.m_trans));
        if (!EventPump::until([&] { return ecuByte(offset) == raw; }, 10000) ||
            !EventPump::until([&] { return double(data()->getEcuValue(symbol, row, column)) == value; }, 10000))
            return false;
        // The open windows show it, as they show an edit made in one of them.
        data()->refreshViewers();
        EventPump::forMs(200);
        return true;
    }
    int ecuByte(int offset) const { return persona->megatune().pageImage(kTablePage).at(size_t(offset)); }
    static const Symbol* symbol(const char* name) { return MTConfigData::getGlobal()->getSymbol(name); }

    MsqDialogs dialogs;
};
} // namespace

TEST_F(MsqRoundTripK5Test, TheExportSaysWhereAndHoldsTheFuelTableWithItsAxesAfterIt)
{
    ASSERT_TRUE(startedOnline());
    const wxString path = exportMsq();
    ASSERT_FALSE(path.empty()) << (dialogs.boxes.empty() ? wxString("no box") : dialogs.boxes.back().message);
    EXPECT_TRUE(path.StartsWith(DirHelper::getEcuSaveDir())) << path;

    wxXmlDocument document;
    ASSERT_TRUE(document.Load(path));
    ASSERT_EQ(document.GetRoot()->GetName(), "msq");
    std::vector<wxString> pages;
    std::vector<wxString> order;
    std::map<wxString, Constant> constants;
    for (wxXmlNode* page = document.GetRoot()->GetChildren(); page; page = page->GetNext())
    {
        if (page->GetType() != wxXML_ELEMENT_NODE)
            continue;
        pages.push_back(page->GetAttribute("number"));
        for (wxXmlNode* node = page->GetChildren(); node; node = node->GetNext())
        {
            if (node->GetType() != wxXML_ELEMENT_NODE)
                continue;
            const wxString name = node->GetAttribute("name");
            order.push_back(name);
            constants[name] = {node->GetAttribute("rows"), node->GetAttribute("cols"), node->GetAttribute("offset"),
                               numbersOf(node->GetNodeContent())};
        }
    }
    EXPECT_EQ(pages, (std::vector<wxString>{"1", "3", "5", "9"}));
    // The table first, so that a reader takes the two constants after it as its axes.
    ASSERT_EQ(order, (std::vector<wxString>{"veTable", "rpmBinsVE", "mapBinsVE"}));

    const Constant& table = constants["veTable"];
    EXPECT_EQ(table.rows, "12");
    EXPECT_EQ(table.cols, "12");
    EXPECT_EQ(table.offset, "0");
    ASSERT_EQ(table.values.size(), 144u);
    for (int cell = 0; cell < 144; ++cell)
        EXPECT_EQ(table.values[size_t(cell)], ecuByte(cell)) << "cell " << cell;
    // The rpm axis in rpm (100 a step), the load axis in kPa, one value a line.
    const Constant& rpm = constants["rpmBinsVE"];
    EXPECT_EQ(rpm.rows, "12");
    EXPECT_EQ(rpm.cols, "");
    EXPECT_EQ(rpm.offset, "144");
    ASSERT_EQ(rpm.values.size(), 12u);
    const Constant& load = constants["mapBinsVE"];
    EXPECT_EQ(load.offset, "156");
    ASSERT_EQ(load.values.size(), 12u);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(rpm.values[size_t(i)], ecuByte(144 + i) * 100) << i;
        EXPECT_EQ(load.values[size_t(i)], ecuByte(156 + i)) << i;
    }
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

TEST_F(MsqRoundTripK5Test, TheTablesImportTakesTheExportBackCellAndAxisAndSendPutsItInTheEcu)
{
    ASSERT_TRUE(startedOnline());
    wxFrame* fuel = openFuelTable();
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(symbol("veTable"), nullptr);
    ASSERT_NE(symbol("v_r"), nullptr);
    ASSERT_NE(symbol("v_k"), nullptr);
    const Symbol& cells = *symbol("veTable");
    const Symbol& rpm = *symbol("v_r");
    const Symbol& load = *symbol("v_k");
    const double cell = double(data()->getValue(cells, 3, 4));
    const double bin = double(data()->getValue(rpm, 0, 5));
    const double kpa = double(data()->getValue(load, 0, 2));
    dialogs.file = exportMsq();
    ASSERT_FALSE(dialogs.file.empty());

    ASSERT_TRUE(changeAndSend(cells, 3, 4, cell + 7));
    ASSERT_TRUE(changeAndSend(rpm, 0, 5, bin + 100));
    ASSERT_TRUE(changeAndSend(load, 0, 2, kpa + 5));
    ASSERT_EQ(ecuByte(3 * 12 + 4), int(cell) + 7);

    dialogs.boxes.clear();
    press(fuel, StaticControlPanel::BUTTON_IMPORT);
    ASSERT_EQ(dialogs.wildcards.size(), 1u);
    EXPECT_NE(dialogs.wildcards[0].Find("MSQ files (*.msq)|*.msq"), wxNOT_FOUND) << dialogs.wildcards[0];
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().message;
    EXPECT_EQ(double(data()->getValue(cells, 3, 4)), cell);
    EXPECT_EQ(double(data()->getValue(rpm, 0, 5)), bin);
    EXPECT_EQ(double(data()->getValue(load, 0, 2)), kpa);
    EXPECT_TRUE(EventPump::until([&] { return !fuelGridShowsTheEcu(); }, 5000)) << "the grid shows the file's value";

    // Send: the ECU holds the exported values again.
    press(fuel, StaticControlPanel::BUTTON_SEND);
    EXPECT_TRUE(EventPump::until([&] { return ecuByte(3 * 12 + 4) == int(cell); }, 10000)) << ecuByte(3 * 12 + 4);
    EXPECT_TRUE(EventPump::until([&] { return ecuByte(144 + 5) * 100 == int(bin); }, 10000)) << ecuByte(149);
    EXPECT_TRUE(EventPump::until([&] { return ecuByte(156 + 2) == int(kpa); }, 10000)) << ecuByte(158);
    EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));

    // The same file again changes nothing, and says so.
    dialogs.boxes.clear();
    press(fuel, StaticControlPanel::BUTTON_IMPORT);
    const Box* said = dialogs.last("Import");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->message, "The file " + dialogs.file +
                                 " holds the values the table \"Fuel table (VE)\" already has: nothing was changed.");
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

TEST_F(MsqRoundTripK5Test, OpenConfigFileUploadsTheExportIntoTheEcuAndBurnsIt)
{
    ASSERT_TRUE(startedOnline());
    ASSERT_NE(symbol("veTable"), nullptr);
    const Symbol& cells = *symbol("veTable");
    const double cell = double(data()->getValue(cells, 7, 2));
    dialogs.file = exportMsq();
    ASSERT_FALSE(dialogs.file.empty());
    ASSERT_TRUE(changeAndSend(cells, 7, 2, cell - 5));
    ASSERT_EQ(ecuByte(7 * 12 + 2), int(cell) - 5);

    dialogs.boxes.clear();
    command(MF_OPEN_CONFIG);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.last("Verify config") != nullptr; }, 60000))
        << dialogs.boxes.size() << " boxes";
    EXPECT_EQ(dialogs.uploadChoices, 1);
    ASSERT_EQ(dialogs.wildcards.size(), 1u);
    EXPECT_NE(dialogs.wildcards[0].Find("MSQ files (*.msq)|*.msq"), wxNOT_FOUND) << dialogs.wildcards[0];
    const Box* verdict = dialogs.last("Verify config");
    EXPECT_EQ(verdict->message, "Verify config was successful!");
    EXPECT_EQ(verdict->extended, "Burned into table A and table B: the ECU keeps this config when it is switched off.");
    // In the ECU's working page and in both stored tables.
    EXPECT_EQ(ecuByte(7 * 12 + 2), int(cell));
    for (int table = 0; table < 2; ++table)
    {
        const auto stored = configStore->table(table);
        ASSERT_EQ(stored.count(kTablePage), 1u) << table;
        EXPECT_EQ(stored.at(kTablePage).at(7 * 12 + 2), int(cell)) << table;
    }
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

TEST_F(MsqRoundTripK5Test, ADamagedMsqIsRefusedByEveryRoadWithItsReasonAndChangesNothing)
{
    ASSERT_TRUE(startedOnline());
    wxFrame* fuel = openFuelTable();
    ASSERT_NE(fuel, nullptr);
    const wxString exported = exportMsq();
    ASSERT_FALSE(exported.empty());
    const std::string text = TempDir::readText(exported);
    ASSERT_NE(symbol("veTable"), nullptr);
    const Symbol& cells = *symbol("veTable");
    const double cell = double(data()->getValue(cells, 1, 1));
    ASSERT_TRUE(changeAndSend(cells, 1, 1, cell + 3));

    struct Case
    {
        const char* what;
        std::string text;
        std::string reason;
    };
    // The file cut in half, and the first row of the table one value short.
    std::string shortRow = text;
    const size_t rowStart = shortRow.find('\n', shortRow.find("name=\"veTable\"")) + 1;
    const size_t rowEnd = shortRow.find('\n', rowStart);
    const size_t lastValue = shortRow.rfind(' ', rowEnd);
    ASSERT_GT(lastValue, rowStart);
    shortRow.erase(lastValue, rowEnd - lastValue);
    const std::string half = text.substr(0, text.size() / 2);
    const Case cases[] = {
        {"cut in half", half,
         "is no MSQ file this program can read: it is not well-formed XML: it ends at line " +
             std::to_string(std::count(half.begin(), half.end(), '\n') + (half.back() == '\n' ? 0 : 1)) +
             " before its document is closed, so it looks cut off."},
        {"a row short", shortRow,
         "cannot be imported: row 2 of its fuel table (veTable) holds another number of values than the first (11)."},
    };
    const int stores = configStore->stores(0) + configStore->stores(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        dialogs.file = writable.file("damaged.msq");
        TempDir::writeText(dialogs.file, c.text);
        const size_t writes = persona->megatune().writes().size();

        dialogs.boxes.clear();
        press(fuel, StaticControlPanel::BUTTON_IMPORT);
        const Box* said = dialogs.last("Import");
        ASSERT_NE(said, nullptr);
        EXPECT_TRUE(said->message.StartsWith("The file " + dialogs.file)) << said->message;
        EXPECT_NE(said->message.Find(c.reason), wxNOT_FOUND) << said->message;
        EXPECT_TRUE(said->message.EndsWith("\nNothing was changed.")) << said->message;
        EXPECT_EQ(double(data()->getValue(cells, 1, 1)), cell + 3);

        dialogs.boxes.clear();
        command(MF_OPEN_CONFIG);
        const Box* refused = dialogs.last("Config upload");
        ASSERT_NE(refused, nullptr);
        EXPECT_NE(refused->message.Find(c.reason), wxNOT_FOUND) << refused->message;
        EXPECT_EQ(refused->extended, "Nothing was written to the ECU.");
        EXPECT_EQ(dialogs.last("Upload config"), nullptr) << "no summary of a refused file";
        EXPECT_EQ(dialogs.last("Verify config"), nullptr);
        EventPump::forMs(500);
        EXPECT_EQ(persona->megatune().writes().size(), writes) << "no byte written";
        EXPECT_EQ(ecuByte(1 * 12 + 1), int(cell) + 3);
    }
    EXPECT_EQ(configStore->stores(0) + configStore->stores(1), stores) << "nothing stored";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// The export with a thirteenth row of 2.4 million values on one line of 7 MB, within the size
// an MSQ file may have: Config upload refuses it at that line at once, and the window answers
// all the while.
TEST_F(MsqRoundTripK5Test, AnMsqWithASevenMegabyteLineIsRefusedAtThatLineAndTheWindowKeepsAnswering)
{
    ASSERT_TRUE(startedOnline());
    const wxString exported = exportMsq();
    ASSERT_FALSE(exported.empty());
    std::string text = TempDir::readText(exported);
    size_t rowsEnd = text.find('\n', text.find("name=\"veTable\"")) + 1;
    for (int row = 0; row < 12; ++row)
        rowsEnd = text.find('\n', rowsEnd) + 1;
    const size_t longLine = size_t(std::count(text.begin(), text.begin() + long(rowsEnd), '\n')) + 1;
    std::string longRow;
    longRow.reserve(7200001);
    for (int i = 0; i < 2400000; ++i)
        longRow += "77 ";
    text.insert(rowsEnd, longRow + "\n");
    ASSERT_LT(text.size(), size_t(8 * 1024 * 1024));
    dialogs.file = writable.file("long.msq");
    TempDir::writeText(dialogs.file, text);
    const size_t writes = persona->megatune().writes().size();

    GuiStepGaps ping;
    ping.begin();
    const int64_t before = bytesReadBy();
    dialogs.boxes.clear();
    command(MF_OPEN_CONFIG);
    const Box* refused = nullptr;
    EXPECT_TRUE(EventPump::until([&] { return (refused = dialogs.last("Config upload")) != nullptr; }, 10000));
    const double longestStop = ping.longestMs();
    const int64_t read = bytesReadBy() - before;
    ping.Stop();

    ASSERT_NE(refused, nullptr);
    EXPECT_NE(refused->message.Find(wxString::Format("is no MSQ file this program can read: line %zu is longer "
                                                     "than 16384 characters, more than a row of the largest table "
                                                     "takes.",
                                                     longLine)),
              wxNOT_FOUND)
        << refused->message;
    EXPECT_EQ(refused->extended, "Nothing was written to the ECU.");
    EXPECT_LT(longestStop, 1000.0);
    // The file up to the line and a little of it; the link to the ECU reads a little too.
    EXPECT_LT(read, int64_t(2 * 1024 * 1024)) << read;
    EventPump::forMs(500);
    EXPECT_EQ(persona->megatune().writes().size(), writes) << "no byte written";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

// Offline there is no firmware to open an MSQ file with: Go offline says how to take it instead
// and leaves the window on the ECU.
TEST_F(MsqRoundTripK5Test, GoingOfflineWithTheExportSaysHowToTakeItAndLoadsNothing)
{
    ASSERT_TRUE(startedOnline());
    dialogs.file = exportMsq();
    ASSERT_FALSE(dialogs.file.empty());
    dialogs.choice = OpenQuorCfgDialog::ANSWER_GO_OFFLINE;
    dialogs.boxes.clear();
    command(MF_OPEN_CONFIG);
    const Box* said = dialogs.last("Error");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->message, "The MSQ file\n" + dialogs.file +
                                 "\nwas not opened: it holds the fuel table and its axes but names no firmware. "
                                 "Import it with the fuel table's Import, or upload it with Open Config file while "
                                 "the ECU is connected.\nNothing of it was loaded.");
    EXPECT_EQ(frame->getController()->getOfflineState(), 0) << "still on the ECU";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}
