// The statistics and data acquisition windows on the running main window against the
// simulated K5, opened from the menu bar as a user opens them: VE tuning written to the ECU as
// page writes, and the acquisition's markers in the log history and the raw log.
#include "viewers/rtdatastat/ExpressionEditDialog.h"
#include "viewers/rtdatastat/ExpressionPage.h"
#include "viewers/rtdatastat/ExpressionPanel.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/FilterPage.h"
#include "viewers/rtdatastat/RTCellAccumulator.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/rtdatastat/RTDataAquisition.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "viewers/rtdatastat/RTDataStatTable.h"

#include "foundation/common/BuildVariant.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "support/ModalRecorder.h"
#include "support/SampleK5Window.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
// Hands the click straight to the button's handlers, so their work is done when this returns. It
// does not look at whether the button is enabled; tests that care assert that themselves.
void press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Answers the boxes the windows show, and writes a filter into the editor dialog as a user
// does: its name and text on the "Filters" page (or the "Expressions" page), then "Save" and
// OK. Other questions go to the window's hook.
class TuningBoxes : public NameTheEcuHook
{
public:
    // Texts of the message boxes in the order they came. Tests compare the whole list, so they
    // clear it before a step whose boxes are counted afresh.
    std::vector<wxString> messages;
    wxString editedTitle;
    // Picks the page that editedName and editedText go to: false for the filters, true for the
    // expressions. Set it before the editor is opened.
    bool editsExpression = false;
    wxString editedName = "rich";
    wxString editedText = "lambda < 0.9";

protected:
    // Runs before a dialog becomes modal. For the editor, wxID_NONE lets it open for real, with
    // the typing queued for its loop; any other dialog takes the base class's way.
    int Enter(wxDialog* dialog) override
    {
        if (auto* editor = dynamic_cast<ExpressionEditDialog*>(dialog))
        {
            editedTitle = editor->GetTitle();
            // Inside the dialog's own loop.
            editor->CallAfter([this, editor] {
                // Stays null when the page is not found. Nothing is typed or saved then, and the
                // test's check on the messages fails.
                PageBase* page = nullptr;
                if (editsExpression)
                {
                    page = WindowLookup::childOf<ExpressionPage>(editor);
                    if (auto* pages = WindowLookup::childOf<wxNotebook>(editor))
                        pages->SetSelection(1);
                }
                else
                    page = WindowLookup::childOf<FilterPage>(editor);
                wxButton* save = WindowLookup::buttonLabelled(editor, "Save");
                if (page != nullptr && save != nullptr)
                {
                    page->getNameCombo()->SetValue(editedName);
                    page->getEditor()->SetValue(editedText);
                    // The confirmation box that saving raises passes through this same hook, so
                    // its text is in messages before the editor closes.
                    WindowLookup::press(save);
                }
                // Reached whether or not anything was saved; otherwise the modal loop would hold
                // the test for good.
                editor->EndModal(wxID_OK);
            });
            return wxID_NONE;
        }
        return NameTheEcuHook::Enter(dialog);
    }
    // Message boxes are noted and confirmed at once. wxID_NONE means this class has no answer for
    // the dialog.
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        return wxID_NONE;
    }
};

// Waits up to ten seconds for a window of the given class and title, and returns nullptr if none
// comes, so callers must check. The title is needed because RTDataStat serves both the VE tuning
// and the normal statistics. Windows already being deleted are passed over, so one closed earlier
// is not mistaken for the new one.
template <class Window>
Window* openedWindow(const wxString& title)
{
    Window* found = nullptr;
    EventPump::until(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* window = dynamic_cast<Window*>(w))
                    if (!window->IsBeingDeleted() && window->GetTitle() == title)
                        found = window;
            return found != nullptr;
        },
        10000);
    return found;
}

class MainFrameStatisticsTest : public SampleK5Window
{
protected:
    // The Dev menu is the console build's.
    MainFrameStatisticsTest() : m_wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~MainFrameStatisticsTest() override
    {
        // The windows go while the console setting they were built under still holds. The setting
        // is global to the process and is put back last, so later tests find it as it was.
        closeWindows();
        BuildVariant::setConsole(m_wasConsole);
    }

    // The shipped description with its fuel table named as the VE table.
    void describeTheVeTable()
    {
        std::ifstream shipped(std::string(TestPaths::programDir()) + "/config/quorTune-k5-" + SampleFirmwareEcu::kVersion +
                              ".ini");
        std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
        // The definition and the table's reference to it have to change together, or zBins would
        // name a symbol that no longer exists. The leading line break keeps names that merely end
        // in v from matching. Where a pattern does not occur, the text stays as it is.
        text = std::regex_replace(text, std::regex("\nv = array"), "\nveTable = array");
        text = std::regex_replace(text, std::regex("zBins = v\n"), "zBins = veTable\n");
        // The changed copy goes into the tree's configuration directory; the shipped file is only
        // read. The file name is appended directly, so the directory has to end with a separator.
        TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-" +
                               SampleFirmwareEcu::kVersion + ".ini",
                           text);
    }
    void goOnline()
    {
        ASSERT_TRUE(startedOnline());
    }

private:
    bool m_wasConsole;
};
}

// The cells are filled by hand instead of from the live history, so the exact bytes that must
// reach the ECU are known beforehand.
TEST_F(MainFrameStatisticsTest, TuningWritesTheSelectedCellsToTheEcuAsPageWrites)
{
    // Has to come before going online, so that the symbols are loaded from the changed
    // description.
    describeTheVeTable();
    TuningBoxes boxes;
    goOnline();
    const Symbol* ve = MTConfigData::getGlobal()->getSymbol("veTable");
    ASSERT_NE(ve, nullptr);
    // The offsets below count on 12 table rows: they use 11 as the last row's index.
    ASSERT_EQ(ve->m_shape[1], 12);

    command(menuItem("Tools", "VE Tune by statistics"));
    RTDataStat* window = openedWindow<RTDataStat>("VE Tune by statistics");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVeTuneMode());
    ASSERT_EQ(window->getRows(), 12);
    EXPECT_FALSE(window->getExpressionBox()->IsEnabled());
    EXPECT_FALSE(window->getEditButton()->IsEnabled());
    EXPECT_EQ(window->getFilterBox()->GetValue(), "None");
    ASSERT_NE(window->getTuneButton(), nullptr);
    EXPECT_NE(window->getSelectAllButton(), nullptr);
    EXPECT_NE(window->getRatioToggle(), nullptr);
    // With no cell selected, tuning only shows a message. The list is cleared afterwards so that
    // the later count of one box covers the real run alone.
    press(window->getTuneButton());
    EXPECT_EQ(boxes.messages, std::vector<wxString>{"Select cells first!"});
    boxes.messages.clear();

    // Window rows 0-1 are table rows 11 and 10; 20 values each, a mean per cell.
    const int columns = window->getColumns();
    const RTDataStat::Axis& x = window->getXAxis();
    const RTDataStat::Axis& y = window->getYAxis();
    // Gives the engine point at the centre of a cell by reading its axis labels back as numbers,
    // so a collected value falls into just that cell.
    const auto cellPoint = [&](int row, int column) {
        const int rpm = wxAtoi(x.labels[static_cast<size_t>(column)]);
        const int map = wxAtoi(y.labels[static_cast<size_t>(row)]);
        return std::make_pair(rpm, map);
    };
    // Byte offset on the ECU page against the value that must be written there.
    std::map<int, int> expected;
    for (int row : {0, 1})
        for (int column : {2, 3})
        {
            // Each cell gets a mean of its own, so swapped rows or columns would show: row 0,
            // column 2 has 62 and row 1, column 3 has 73.
            const int mean = 60 + 10 * row + column;
            const auto [rpm, map] = cellPoint(row, column);
            // The values alternate one below and one above the mean. For 62 that is ten times 61
            // and ten times 63, which average to 62 again.
            for (int i = 0; i < 20; ++i)
                window->collectPoint(rpm, map, mean + (i % 2 ? 1 : -1), true);
            // The window shows the table upside down. Row 0, column 2 is 11 * 12 + 2 = 134 bytes
            // past the table's start, and row 1, column 3 is 10 * 12 + 3 = 123.
            expected[ve->getOffset() + (11 - row) * 12 + column] = mean;
        }
    // The statistics are computed once all points are in, and only then is the grid given to the
    // panel, so the selection below refers to filled cells.
    window->computeStatistics();
    window->getGridPanel()->setStatGrid(window->getStatGrid());
    // The values stand for those of the stored expression.
    window->m_valueExpression = "veCurr";
    const int cells = window->getRows() * columns;
    // Both corners of the selection travel in one number: first cell times the cell count, plus
    // last cell. With 12 columns that is 2 * 144 + 15 = 303. The last index is below the cell
    // count, so division and remainder give both back. The corners span two rows by two columns,
    // the four cells filled above.
    window->notify(STATTABLE_RANGE_SELECTED, (0 * columns + 2) * cells + (1 * columns + 3));
    // Writes made up to here are skipped when the tuning's own are gathered.
    const size_t before = persona->megatune().writes().size();
    press(window->getTuneButton());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], "4 cells have been fixed");

    std::map<int, int> written;
    ASSERT_TRUE(EventPump::until(
        [&] {
            // Rebuilt on each poll from the full list of writes. A later write to the same offset
            // replaces the earlier one, as it does on the page.
            written.clear();
            const auto writes = persona->megatune().writes();
            for (size_t i = before; i < writes.size(); ++i)
                if (writes[i].pageNo == 1)
                    written[writes[i].offset] = writes[i].value;
            // Enough offsets end the wait; the comparison afterwards also catches wrong values and
            // surplus offsets.
            return written.size() >= expected.size();
        },
        10000));
    EXPECT_EQ(written, expected);
    // The program's own copy of the table must agree with what was sent.
    for (int row : {0, 1})
        for (int column : {2, 3})
            EXPECT_EQ(double(data()->getEcuValue(*ve, 11 - row, column)), 60 + 10 * row + column) << row << column;
    EXPECT_TRUE(boxes.unexpected.empty());
}

// Follows a filter from the editor into the store, into the window's list and through two passes:
// one started by the button, one by the symbol menu.
TEST_F(MainFrameStatisticsTest, TheNormalWindowEditsFiltersWhichTheNextPassUses)
{
    TuningBoxes boxes;
    goOnline();
    command(menuItem("Dev", "RealTime data statistics"));
    RTDataStat* window = openedWindow<RTDataStat>("Real-time data statistics");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVeTuneMode());
    EXPECT_EQ(window->getFilterBox()->GetValue(), "None");
    EXPECT_TRUE(window->getExpressionBox()->IsEnabled());
    EXPECT_EQ(window->getTuneButton(), nullptr);

    // The editor is modal, so this returns only after the hook has typed, saved and closed it. The
    // results can be checked right away.
    press(window->getEditButton());
    EXPECT_EQ(boxes.editedTitle, "Edit expressions and filters");
    EXPECT_EQ(boxes.messages, std::vector<wxString>{"Filter has been saved as rich"});
    EXPECT_EQ(ExpressionSQL::getFilterByName("rich"), "lambda < 0.9") << "in the store on the tree";
    const wxComboBox* filters = window->getFilterBox();
    EXPECT_NE(filters->FindString("lambda < 0.9"), wxNOT_FOUND) << "offered once the dialog closed";

    // The live history of the simulated engine, with the filter just stored.
    ASSERT_TRUE(EventPump::until(
        [&] { return frame->getController()->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_REALTIME) > 20; },
        20000));
    window->getFilterBox()->SetValue("lambda < 0.9");
    window->getExpressionBox()->SetValue("rpm");
    press(window->getEvaluateButton());
    EXPECT_EQ(window->m_filterExpression, "lambda < 0.9");
    // Collecting goes on while events are processed, so the info text is read only once the pass
    // has ended.
    ASSERT_TRUE(EventPump::until([&] { return !window->isCollecting(); }, 20000));
    EXPECT_TRUE(window->getInfoText()->GetValue().StartsWith("Total: "));

    // A symbol of the menu: its own value is analysed.
    wxMenu* menu = window->buildSymbolMenu();
    // The menu's ids are the window's own affair, so the entry is found by asking which symbol
    // each id stands for.
    int rpmItem = wxID_NONE;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (window->menuSymbol(item->GetId()) == "rpm")
            rpmItem = item->GetId();
    ASSERT_NE(rpmItem, wxID_NONE) << "the description's rpm is offered";
    // The second call returns the same menu, so the window keeps it and the test must not delete
    // it.
    EXPECT_EQ(window->buildSymbolMenu(), menu) << "built once";
    wxCommandEvent chosen(wxEVT_MENU, rpmItem);
    menu->ProcessEvent(chosen);
    EXPECT_EQ(window->getExpressionBox()->GetValue(), "rpm");
    EXPECT_EQ(window->getGridPanel()->m_symbolName, "rpm");
    // Choosing a symbol starts a pass too, and it is waited out before the filter it used is
    // checked.
    ASSERT_TRUE(EventPump::until([&] { return !window->isCollecting(); }, 20000));
    EXPECT_EQ(window->m_filterExpression, "lambda < 0.9") << "the filter box still counts";
    EXPECT_TRUE(boxes.unexpected.empty());
}

// A fresh tree with the shipped stores alone: the VE correction the store starts with is
// collected from the simulated engine's live history and the means land in the ECU's pages.
TEST_F(MainFrameStatisticsTest, TheShippedCorrectionTunesTheVeTableFromTheLiveHistory)
{
    TuningBoxes boxes;
    goOnline();
    const Symbol* ve = MTConfigData::getGlobal()->getSymbol("veTable");
    ASSERT_NE(ve, nullptr);
    // The formula scales the current value by the measured lambda: 60 at lambda 1.1 becomes 66,
    // and 60 at lambda 0.9 becomes 54.
    const wxString correction = ExpressionSQL::getExpressionByName("default_expression");
    EXPECT_EQ(correction, "veCurr * lambda / 1.0") << "the shipped store was copied in";
    ASSERT_TRUE(EventPump::until(
        [&] { return frame->getController()->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_REALTIME) > 60; },
        30000));

    command(menuItem("Tools", "VE Tune by statistics"));
    RTDataStat* window = openedWindow<RTDataStat>("VE Tune by statistics");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVeTuneMode());
    EXPECT_EQ(window->getExpressionBox()->GetValue(), correction);
    // Few live records: a cell with two of them counts.
    window->getMinCountSpin()->SetValue(2);
    // Setting a spin control's value from code sends no event, so the window would keep its old
    // minimum. The event is sent by hand, and the assertion below checks that it arrived.
    wxSpinEvent spun(wxEVT_SPINCTRL, window->getMinCountSpin()->GetId());
    spun.SetEventObject(window->getMinCountSpin());
    window->getMinCountSpin()->GetEventHandler()->ProcessEvent(spun);
    ASSERT_EQ(window->getMinCount(), 2);
    // A pass may still be running from before. It is waited out so that the button starts one
    // under the new minimum count.
    ASSERT_TRUE(EventPump::until([&] { return !window->isCollecting(); }, 20000));
    press(window->getEvaluateButton());
    ASSERT_TRUE(EventPump::until([&] { return !window->isCollecting(); }, 20000));
    EXPECT_EQ(window->m_valueExpression, correction);

    // The cells the tuning may write, with their means; corrected VE values of the sample engine.
    const int rows = window->getRows();
    const int columns = window->getColumns();
    const int tableRows = ve->m_shape[1];
    std::map<int, double> means;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // Cells are numbered row by row. Those with fewer than two values are left out,
            // matching the minimum set above, so means holds just the cells the tuning should
            // touch.
            const RTCellAccumulator& acc = *window->getStatGrid()->getCellAt(r * columns + c);
            if (static_cast<int>(boost::accumulators::count(acc)) < 2)
                continue;
            const double mean = boost::accumulators::weighted_mean(acc);
            // Wide limits for a plausible VE value; a mean outside them points to a wrong
            // expression or a wrongly assigned cell.
            EXPECT_GT(mean, 30.0) << r << "," << c;
            EXPECT_LT(mean, 100.0) << r << "," << c;
            // Turns the window's row over, as the table's rows run the other way. In a table of 12
            // by 12, row 2 and column 5 give (12 - 1 - 2) * 12 + 5 = 113.
            means[ve->getOffset() + (tableRows - 1 - r) * ve->m_shape[0] + c] = mean;
        }
    // Without this, an empty map would let the loops below pass with nothing compared.
    ASSERT_FALSE(means.empty()) << window->getInfoText()->GetValue();

    const size_t before = persona->megatune().writes().size();
    // The selection takes in cells with too few values as well. The number in the message must
    // still be the size of means, which shows that those cells are skipped.
    press(window->getSelectAllButton());
    press(window->getTuneButton());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0], wxString::Format("%d cells have been fixed", static_cast<int>(means.size())));
    // The simulator's page comes to hold each cell's mean as a whole number.
    const auto pageHoldsTheMeans = [&] {
        const MegatunePersona::Bytes page = persona->megatune().pageImage(1);
        // An offset beyond the page counts as not yet written. The tolerance of 1 allows for
        // rounding either way: a mean of 62.6 may be held as 62 or 63.
        for (const auto& [offset, mean] : means)
            if (static_cast<size_t>(offset) >= page.size() || std::abs(double(page[static_cast<size_t>(offset)]) - mean) > 1.0)
                return false;
        return true;
    };
    EXPECT_TRUE(EventPump::until(pageHoldsTheMeans, 10000));
    // The page might have held values near the means beforehand, so the number of writes has to
    // have grown too.
    EXPECT_GT(persona->megatune().writes().size(), before) << "written as page writes";
    for (const auto& [offset, mean] : means)
    {
        // The way back from offset to cell: 113 in a table 12 wide is row 9, column 5.
        const int t = (offset - ve->getOffset()) / ve->m_shape[0];
        const int c = (offset - ve->getOffset()) % ve->m_shape[0];
        EXPECT_NEAR(double(data()->getEcuValue(*ve, t, c)), mean, 1.0) << "offset " << offset;
    }
    EXPECT_TRUE(boxes.unexpected.empty());
}

// The shipped expression is the user's to change where the editor is offered; the change,
// not the shipped text, is what the VE tuning starts with after a restart.
TEST_F(MainFrameStatisticsTest, AChangedShippedExpressionOutlivesARestart)
{
    TuningBoxes boxes;
    // Sends the hook to the expressions page, where it saves a new text under the name the shipped
    // expression already has.
    boxes.editsExpression = true;
    boxes.editedName = "default_expression";
    boxes.editedText = "veCurr * lambda / 0.9";
    goOnline();
    command(menuItem("Dev", "RealTime data statistics"));
    RTDataStat* window = openedWindow<RTDataStat>("Real-time data statistics");
    ASSERT_NE(window, nullptr);
    // The shipped text is there before the edit, so the text found after the restart can only come
    // from the change.
    EXPECT_EQ(window->getExpressionBox()->GetValue(), "veCurr * lambda / 1.0");
    ASSERT_TRUE(window->getEditButton()->IsEnabled());
    press(window->getEditButton());
    EXPECT_EQ(boxes.messages, std::vector<wxString>{"Expression has been saved as default_expression"});

    // A new program opens the store's file anew.
    ExpressionSQL::close();
    ASSERT_TRUE(restartedProgramSyncs());
    command(menuItem("Tools", "VE Tune by statistics"));
    RTDataStat* tuning = openedWindow<RTDataStat>("VE Tune by statistics");
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->getExpressionBox()->GetValue(), "veCurr * lambda / 0.9");
    EXPECT_EQ(ExpressionSQL::getExpressions(true).size(), 1u) << "the shipped row was not copied in again";
    EXPECT_TRUE(boxes.unexpected.empty());
}

// Runs an acquisition while a raw log is being recorded, then looks for its start and stop markers
// in the history and in the file.
TEST_F(MainFrameStatisticsTest, TheAcquisitionMarkersReachTheLogHistoryAndTheRawLog)
{
    TuningBoxes boxes;
    goOnline();
    QuorTuneController* controller = frame->getController();
    // Recording starts before the acquisition, or the start marker would miss the file. The file's
    // name is taken while recording is on.
    controller->toggleLogging(true);
    const wxString rawLog = controller->getRecordFileName();
    command(menuItem("Dev", "Data aquisition"));
    RTDataAquisition* window = openedWindow<RTDataAquisition>("Data aquisition");
    ASSERT_NE(window, nullptr);
    LogHistoryMgr* history = controller->getLogHistory();
    // A marker counts once a live record follows it: the connect's own ones are counted
    // before the acquisition only once the next record is in.
    const int online = history->getRecordCount(LogHistoryMgr::LHK_REALTIME);
    ASSERT_TRUE(EventPump::until(
        [&] { return history->getRecordCount(LogHistoryMgr::LHK_REALTIME) > online; }, 20000));
    std::vector<int> markers;
    history->getEventRecords(markers, 0);
    const size_t markersBefore = markers.size();

    press(window->getStartButton());
    // Read straight after the press, before more events are processed, so it is the count at which
    // the range should begin.
    const int start = history->getRecordCount(LogHistoryMgr::LHK_REALTIME);
    EXPECT_EQ(window->getRangeStart(), start);
    ASSERT_TRUE(EventPump::until(
        [&] { return history->getRecordCount(LogHistoryMgr::LHK_REALTIME) > start + 10; }, 20000));
    press(window->getStopButton());
    EXPECT_TRUE(window->getAnalyzeButton()->IsEnabled());
    // Which cells the simulated engine passes through is not assumed, so the counts of the whole
    // grid are added up.
    unsigned counted = 0;
    for (int r = 0; r < window->getRows(); ++r)
        for (int c = 0; c < window->getColumns(); ++c)
            counted += window->getCount(r, c);
    EXPECT_GT(counted, 0u) << "live samples were counted";
    // The stop marker too needs a live record behind it, so events run a little longer before
    // recording ends.
    EventPump::forMs(300);
    controller->toggleLogging(false);

    markers.clear();
    history->getEventRecords(markers, 0);
    // One marker for the start and one for the stop.
    EXPECT_EQ(markers.size(), markersBefore + 2);
    std::string bytes;
    {
        std::ifstream file(std::string(rawLog.utf8_str()), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The length is given because the bytes contain zeros; without it the string would end before
    // the first one and match almost anywhere.
    EXPECT_NE(bytes.find(std::string("\x0A\x00\x92\x01\x00\xA0\x59", 7)), std::string::npos) << rawLog;
    EXPECT_NE(bytes.find(std::string("\x0A\x00\x92\x01\x01\x61\x99", 7)), std::string::npos) << rawLog;

    // Analyze opens a statistics window in VE-tune mode over the recorded stretch.
    press(window->getAnalyzeButton());
    RTDataStat* statistics = window->getStatisticsWindow();
    ASSERT_NE(statistics, nullptr);
    EXPECT_TRUE(statistics->isVeTuneMode());
    EXPECT_EQ(statistics->getFirstRecord(), window->getRangeStart());
    EXPECT_EQ(statistics->getLastRecord(), window->getRangeEnd());
    // The new window begins collecting by itself; the pass is finished before the test takes the
    // windows down.
    ASSERT_TRUE(EventPump::until([&] { return !statistics->isCollecting(); }, 20000));
    EXPECT_TRUE(boxes.unexpected.empty());
}

// Runs the generator into a temporary directory and compares its output with the shipped script,
// so a change to only one of the two fails here.
TEST(ShippedExpressionsText, TheScriptWritesTheShippedStatementsAgain)
{
    TempDir dir;
    const std::string script = (wxString(TestPaths::dataDir()) + "/../../tools/make_expressions.py").ToStdString();
    // The -B option keeps Python from leaving cached bytecode in the source tree, and the quotes
    // keep paths with spaces whole.
    const std::string command = "/usr/bin/python3 -B '" + script + "' '" + dir.path().ToStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const wxString shipped = wxString(TestPaths::dataDir()) + "/../../resources/expressions/expressiondb.sql";
    ASSERT_TRUE(wxFileExists(shipped));
    // Compared inside EXPECT_TRUE so that a difference does not print both files in full.
    EXPECT_TRUE(TempDir::readText(dir.file("expressiondb.sql")) == TempDir::readText(shipped));
}
