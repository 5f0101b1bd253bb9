/*
 * Drives the race analyser and the mixture table from the main window's Dev menu, answering their
 * folder choosers through a modal hook instead of a user. A test puts log files into a temporary
 * folder, stores that folder in the hook, opens a window and compares what the window shows with
 * what the logs hold. Windows open either by sending the menu command directly or by clicking the
 * menu through the X server; the clicks need the start-up's progress window gone first. The folder
 * has to be set before a window is opened, because the chooser is answered while the command runs.
 */
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "tools/ecuconnect/DeviceControllerProgressBarManager.h"
#include "tools/races/QUORDataLogMixtureView.h"
#include "tools/races/QUORMixtureViewFrame.h"
#include "tools/races/QUORRacesDataView.h"
#include "tools/races/QUORRacesFrame.h"
#include "tools/races/RaceLogAnalyser.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/FolderChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/TextShownWhole.h"

#include <wx/dirdlg.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Answers the folder choosers with the folder given (cancels when none), remembering each
// chooser's message and start; any other modal window fails the test.
class ChooseLogFolder : public NameTheEcuHook
{
public:
    // Read anew for each chooser, so a test may change it between two windows; left empty, it
    // stands for a user who cancels.
    wxString folder;
    std::vector<wxString> messages;

protected:
    // A dialog that is no folder chooser gets wxID_NONE, which leaves it unanswered. The message
    // is noted before the answer is given, so a cancelled chooser counts in messages too.
    int answer(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        if (!chooser)
            return wxID_NONE;
        messages.push_back(chooser->GetMessage());
        return answerFolderChooser(chooser, folder);
    }
};

// One tab-separated log row ending in a line feed: {0.1, 1300, 90} gives "0.1", "1300" and "90"
// with a tab between each two. FromCDouble writes a decimal point whatever the locale and keeps
// six significant digits, so 0.1 * 3 comes out as 0.3 without a rounding tail.
std::string logLine(const std::vector<double>& values)
{
    std::string line;
    for (size_t i = 0; i < values.size(); ++i)
        line += (i ? "\t" : "") + wxString::FromCDouble(values[i]).ToStdString();
    return line + "\n";
}

// The console build's main window on the shipped tree; the race tools ask for their folder.
class MainFrameRaceToolsTest : public SampleK5Window
{
protected:
    // The initialiser reads the flag before the body overwrites it. The flag belongs to the whole
    // process, so the destructor has to put the old value back or later tests would run as the
    // console build.
    MainFrameRaceToolsTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    // The windows close first, while the hook and the log folder, which are members, still exist
    // and the console setting is still in force.
    ~MainFrameRaceToolsTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // Sends the menu item's command straight to the frame, with no pointer involved. The checks
    // are EXPECTs because a fatal assertion cannot be used in a function that returns a value;
    // callers therefore assert on the pointer, which is null when the item or the window was not
    // found.
    template <class Window> Window* open(const wxString& label, const wxString& title)
    {
        const int item = menuItem("&Dev", label);
        EXPECT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame.get());
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        // The cast gives null both for no window of that title and for one of another class, so
        // the next check covers the two cases.
        auto* window = dynamic_cast<Window*>(windowTitled(title));
        EXPECT_NE(nullptr, window) << title;
        if (window)
        {
            EXPECT_TRUE(window->IsShown());
            EXPECT_EQ(wxPoint(50, 50), window->GetPosition());
            EXPECT_EQ(wxSize(450, 340), window->GetSize());
        }
        return window;
    }
    // Through the X server, as a user chooses the row.
    // The start-up's progress window holds every other window while it shows: a click then
    // reaches none of them.
    void startAndSettle()
    {
        start();
        const auto startedUp = [&] { return online() && !windowTitled(DeviceControllerProgressBarManager::kTitle); };
        // A fatal failure only leaves this function, not the test that called it, which is why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(EventPump::until(startedUp, 30000)) << "not online, or the progress window still open";
    }

    // The counterpart of open() that works the menu with real clicks. The window then appears some
    // time after the click, so it is looked up again and again for up to five seconds until it is
    // shown. An empty string from MenuClicks::choose is the expected result; any other text
    // appears in the failure message.
    template <class Window> Window* choose(const char* label, const wxString& title)
    {
        EXPECT_EQ("", MenuClicks::choose(frame.get(), {"Dev", label}));
        Window* window = nullptr;
        EventPump::until(
            [&] {
                window = dynamic_cast<Window*>(windowTitled(title));
                return window != nullptr && window->IsShown();
            },
            5000);
        EXPECT_NE(nullptr, window) << title;
        if (window)
        {
            EXPECT_EQ(wxPoint(50, 50), window->GetPosition());
            EXPECT_EQ(wxSize(450, 340), window->GetSize());
        }
        return window;
    }

    // Both window kinds say why they hold no table: all of the words, in a text shown whole
    // and drawn on the screen.
    template <class Window> void expectReasonShown(Window* window, const std::vector<wxString>& words)
    {
        EXPECT_NE("", window->getReason()) << "no reason given";
        for (const wxString& word : words)
            EXPECT_NE(wxNOT_FOUND, window->getReason().Find(word)) << "\"" << word << "\" not in: " << window->getReason();
        wxStaticText* text = window->getReasonText();
        ASSERT_NE(nullptr, text);
        // Wrapping turns blanks into line breaks.
        EXPECT_EQ(wordsOf(window->getReason()), wordsOf(text->GetLabel())) << "the text shown";
        // The pixel checks below read the screen itself, so the window must lie on top and have
        // had time to paint before they run.
        window->Raise();
        EventPump::forMs(300);
        EXPECT_EQ("", textNotShownWhole(text));
        const wxRect screen(0, 0, 1280, 800);
        EXPECT_TRUE(screen.Contains(window->GetScreenRect())) << "off a 1280 x 800 screen";
        // The two halves are counted apart: a line cut off at half its height would still leave
        // plenty of letter pixels in one of them.
        const std::pair<int, int> letters = letterPixels(text);
        EXPECT_GT(letters.first, 100) << "no letters drawn in the text's upper half";
        EXPECT_GT(letters.second, 100) << "no letters drawn in the text's lower half";
    }

    // The menu label and the window title are spelled differently, and each has to match the
    // program's own text exactly to be found.
    QUORRacesFrame* openRaces() { return open<QUORRacesFrame>("Race Analizer", "Races Analyzer Test"); }
    QUORMixtureViewFrame* openMixture() { return open<QUORMixtureViewFrame>("Mixture Table Test", "Mixture Table View Test"); }

    // Two pulls in a log below a subfolder of the chosen folder.
    void writeRaceLogs()
    {
        ASSERT_TRUE(wxFileName::Mkdir(logs.file("day1/a"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        std::string text = "race log\nTime\tRPM\tMAP\tlambda\tEGT #1\tSpark\n";
        // Samples 0 to 4 climb from 1000 to 4000 rpm and samples 5 to 9 from 1000 to 4400, at 0.1
        // s a step; the last value falls back to 1000 and so ends the second climb.
        const double rpms[] = {1000, 1300, 2000, 3000, 4000, 1000, 1300, 2200, 3300, 4400, 1000};
        for (int i = 0; i < 11; ++i)
            text += logLine({0.1 * i, rpms[i], 90, 0.9, 800, 20});
        TempDir::writeText(logs.file("day1/a/run.csv"), text);
        // Has usable columns but the wrong extension, so it must add nothing to the table.
        TempDir::writeText(logs.file("day1/a/notes.txt"), "x\nTime\tRPM\tMAP\n0\t1000\t90\n");
    }

    bool wasConsole;
    TempDir logs;
    ChooseLogFolder hook;
};

// The client point of the cell's middle in the grid's cell window.
wxPoint cellCentre(wxGrid* grid, int row, int col)
{
    const wxRect rect = grid->CellToRect(row, col);
    // CellToRect counts from the grid's unscrolled origin; without this conversion the point would
    // be off by the scroll distance as soon as the grid is scrolled.
    const wxPoint at = grid->CalcScrolledPosition(rect.GetPosition());
    return wxPoint(at.x + rect.width / 2, at.y + rect.height / 2);
}

void clickCell(wxGrid* grid, int row, int col, int button)
{
    // Scrolling comes before any coordinate is worked out, since it moves the cell within the
    // window.
    grid->MakeCellVisible(row, col);
    EventPump::forMs(50);
    // A synced move onto the pointer's own place would wait for a motion that never comes.
    static wxPoint pointer(-1, -1);
    const wxPoint at = grid->GetGridWindow()->ClientToScreen(cellCentre(grid, row, col));
    if (at != pointer)
    {
        ASSERT_TRUE(CanvasProbes::pointTo(grid->GetGridWindow(), cellCentre(grid, row, col)));
    }
    // Static, so the place is remembered across calls, and in screen coordinates, so the
    // comparison still holds when the grid has scrolled or another window is clicked. It is
    // updated only after the move succeeded.
    pointer = at;
    ASSERT_TRUE(CanvasProbes::xdotool("click " + std::to_string(button)));
    EventPump::forMs(150);
    // Kept apart, so that the next click is no double click.
    EventPump::until([] { return false; }, 400);
}
}

TEST(QUORRacesDataViewGears, ClicksStepTheGearRound)
{
    struct Case
    {
        const char* shown;
        bool up;
        int gear;
    };
    // Gears run from 1 to 6 and wrap: 6 up gives 1, and 1 down gives 6. Text that is no whole
    // number, such as "gear", "2x" or an empty cell, gives 1 in either direction. The twenty-digit
    // number exceeds a 64-bit integer and is expected to end at 1000000.
    const Case cases[] = {{"3", true, 4}, {"6", true, 1}, {"1", true, 2}, {"gear", true, 1}, {"", true, 1},
                          {"4", false, 3}, {"1", false, 6}, {"6", false, 5}, {"2x", false, 1},
                          {"99999999999999999999", true, 1000000}};
    for (const Case& c : cases)
        EXPECT_EQ(c.gear, QUORRacesDataView::nextGear(c.shown, c.up)) << c.shown << (c.up ? " up" : " down");
}

TEST_F(MainFrameRaceToolsTest, TheRacesGridShowsTheTableAndGearClicksStepTheGear)
{
    ASSERT_TRUE(loaded) << firmware.error();
    CanvasProbes::PointerLock pointer;
    writeRaceLogs();
    start();
    // The start-up's progress window holds every other window while it shows: a click then
    // reaches none of them. It shows longer on a loaded machine.
    const auto startedUp = [&] { return online() && !windowTitled(DeviceControllerProgressBarManager::kTitle); };
    ASSERT_TRUE(EventPump::until(startedUp, 30000)) << "not online, or the progress window still open";
    hook.folder = logs.path();
    // Starts before the window is opened, as the path line checked below is logged by the window's
    // constructor.
    LogCapture log;
    QUORRacesFrame* window = openRaces();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(frame.get(), window->GetParent());
    ASSERT_EQ(1u, hook.messages.size());
    EXPECT_EQ("Please choose the racelog directory (*.csv)", hook.messages[0]);
    EXPECT_TRUE(log.contains("QUORRacesFrame::QUORRacesFrame: path=" + DirHelper::getDir(DirHelper::DIR_ECU, true)));
    QUORRacesDataView* grid = window->getDataView();
    ASSERT_NE(nullptr, grid);
    // Two pulls were logged and the table has twenty rows: ten for each pull, with the gear cells
    // in column 3 of rows 0 and 10.
    ASSERT_EQ(20, grid->GetNumberRows());
    ASSERT_EQ(14, grid->GetNumberCols());
    EXPECT_EQ("Race nums", grid->GetColLabelValue(0));
    // The first range is wider than the others: from 1250 to 6750 there are 5500 rpm for the
    // eleven columns between, which fits steps of 500 like the last column's.
    EXPECT_EQ("(0-1250)", grid->GetColLabelValue(1));
    EXPECT_EQ("(6750-7250)", grid->GetColLabelValue(13));
    EXPECT_EQ(logs.file("day1/a/run.csv"), grid->GetCellValue(0, 1));
    EXPECT_EQ("Gear:", grid->GetCellValue(10, 2));
    EXPECT_TRUE(wxFileExists(RaceLogAnalyser::getRacesCsvPath()));

    window->Raise();
    EventPump::forMs(200);
    // Parks the cursor away from the gear cells, so that a click the grid handled itself would
    // show as a moved cursor.
    grid->SetGridCursor(1, 1);
    struct Click
    {
        int row;
        int col;
        int button;
        const char* before;
        const char* after;
    };
    // Button 1 is the left one and steps up, button 3 the right one and steps down. A null start
    // value keeps what the cell holds, here the initial gear 1. The order matters: row 0 ends at 6
    // and row 10 at 4, and the checks after reopening the window rely on both.
    const Click clicks[] = {
        {0, 3, 1, nullptr, "2"}, {0, 3, 1, "3", "4"}, {0, 3, 1, "6", "1"}, {0, 3, 1, "text", "1"},
        {0, 3, 3, "4", "3"},     {0, 3, 3, "1", "6"}, {10, 3, 1, "3", "4"},
    };
    for (const Click& c : clicks)
    {
        if (c.before)
            grid->SetCellValue(c.row, c.col, c.before);
        clickCell(grid, c.row, c.col, c.button);
        EXPECT_EQ(c.after, grid->GetCellValue(c.row, c.col)) << c.row << "," << c.col << " from " << (c.before ? c.before : "1");
        // Consumed: neither selected nor edited, the cursor stays.
        EXPECT_FALSE(grid->IsCellEditControlShown());
        EXPECT_FALSE(grid->IsInSelection(c.row, c.col));
        EXPECT_EQ(1, grid->GetGridCursorRow());
        EXPECT_EQ(1, grid->GetGridCursorCol());
    }
    // Five of the seven clicks are left and two are right, so the right ones are expected under
    // this log text as well.
    EXPECT_GE(log.countContaining("QUORRacesDataView::OnLeftClick: (gear select) "), 7u);
    EXPECT_EQ("6", grid->GetCellValue(0, 3));

    // A value cell and the "Gear:" cell are the grid's own: the cursor moves, no gear changes.
    for (const auto& cell : {std::make_pair(5, 3), std::make_pair(10, 2)})
    {
        // Cell (5, 3) shares the gears' column and cell (10, 2) the row of a gear, so neither the
        // column nor the row alone may make a cell a gear cell.
        const wxString gear0 = grid->GetCellValue(0, 3), gear1 = grid->GetCellValue(10, 3);
        clickCell(grid, cell.first, cell.second, 1);
        EXPECT_EQ(cell.first, grid->GetGridCursorRow());
        EXPECT_EQ(cell.second, grid->GetGridCursorCol());
        EXPECT_EQ(gear0, grid->GetCellValue(0, 3));
        EXPECT_EQ(gear1, grid->GetCellValue(10, 3));
    }
    EXPECT_TRUE(hook.unexpected.empty());

    // Closing keeps the gears for the next analysis of the folder.
    window->Destroy();
    // Destroy only queues a top-level window for deletion. The events must run before the next
    // lookup by title, which could otherwise find the old window.
    EventPump::forMs(100);
    QUORRacesFrame* again = openRaces();
    ASSERT_NE(nullptr, again);
    ASSERT_NE(nullptr, again->getDataView());
    EXPECT_EQ("6", again->getDataView()->GetCellValue(0, 3));
    EXPECT_EQ("4", again->getDataView()->GetCellValue(10, 3));
}

TEST_F(MainFrameRaceToolsTest, ARaceWindowWithoutLogsOrFolderHasNoTableAndWritesNoCsv)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    QUORRacesFrame* cancelled = openRaces();
    ASSERT_NE(nullptr, cancelled);
    EXPECT_EQ(nullptr, cancelled->getDataView());
    cancelled->Destroy();
    // The columns would do for a race log; only the extension keeps the file out.
    TempDir::writeText(logs.file("only.xls"), "x\nTime\tRPM\tMAP\n0\t1000\t90\n");
    hook.folder = logs.path();
    QUORRacesFrame* none = openRaces();
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(nullptr, none->getDataView());
    // Looked at after both windows, so it covers the cancelled chooser as well as the folder
    // without race logs.
    EXPECT_FALSE(wxFileExists(RaceLogAnalyser::getRacesCsvPath()));
    EXPECT_TRUE(hook.unexpected.empty());
}

TEST_F(MainFrameRaceToolsTest, TheMixtureTableShowsMeanLambdaPerCellInColour)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(wxFileName::Mkdir(logs.file("sub"), wxS_DIR_DEFAULT, 0));
    const std::string head = "mixture log\nRPM\tMAP\tlambda\tlambdaTarget\n";
    // RPM, MAP, lambda, target.
    TempDir::writeText(logs.file("sub/one.xls"), head + logLine({3000, 50, 1.0, 0.9}) + logLine({3100, 55, 1.0, 0.9}) +
                                                     logLine({8499, 259, 0.93, 0.9}) + logLine({8500, 100, 0.9, 0.9}) +
                                                     logLine({499.9, 10, 0.97, 0.9}) + logLine({1000, 30, 0.78, 0.9}));
    // The third sample of cell (5, 6) sits in a second file, so the mean has to be formed across
    // files: (1.0 + 1.0 + 0.7) / 3 = 0.90.
    TempDir::writeText(logs.file("sub/two.xls"), head + logLine({3499, 59.9, 0.7, 0.9}));
    // Would fall into cell (3, 2) if it were read, raising that mean from 0.78 to 2.89 and the
    // count to 2.
    TempDir::writeText(logs.file("sub/skip.csv"), head + logLine({1000, 30, 5, 0.9}));
    start();
    hook.folder = logs.path();
    QUORMixtureViewFrame* window = openMixture();
    ASSERT_NE(nullptr, window);
    // Unlike the races window, this one is no child of the main window, so wxWidgets does not
    // destroy it along with the frame.
    EXPECT_EQ(nullptr, window->GetParent());
    ASSERT_EQ(1u, hook.messages.size());
    EXPECT_EQ("Please choose the mixturelog directory (*.xls)", hook.messages[0]);
    QUORDataLogMixtureView* table = window->getTable();
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(26, table->GetNumberRows());
    ASSERT_EQ(17, table->GetNumberCols());
    EXPECT_EQ("0", table->GetColLabelValue(0));
    EXPECT_EQ("8000", table->GetColLabelValue(16));
    EXPECT_EQ("250", table->GetRowLabelValue(25));
    EXPECT_FALSE(table->IsEditable());
    EXPECT_EQ(table, WindowLookup::childOf<QUORDataLogMixtureView>(window));

    struct Cell
    {
        int row;
        int col;
        const char* text;
        wxColour colour;
    };
    const wxColour green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0);
    // The column is RPM / 500 and the row MAP / 10, both rounded down: 3499 and 59.9 still belong
    // to column 6, row 5, and 8499 and 259 to the last cell, while 8500 would need a column 17 and
    // is left out. The colour follows the distance from the target 0.90: 0.93 is still green, 0.97
    // is blue and 0.78 is red.
    const Cell cells[] = {
        {5, 6, "lambda=0.90\nCollected=3\nlambda_Target=0.90", green},
        {25, 16, "lambda=0.93\nCollected=1\nlambda_Target=0.90", green},
        {1, 0, "lambda=0.97\nCollected=1\nlambda_Target=0.90", blue},
        {3, 2, "lambda=0.78\nCollected=1\nlambda_Target=0.90", red},
    };
    std::vector<std::pair<int, int>> filled;
    for (const Cell& c : cells)
    {
        EXPECT_EQ(c.text, table->GetCellValue(c.row, c.col)) << c.row << "," << c.col;
        EXPECT_EQ(c.colour, table->GetCellBackgroundColour(c.row, c.col)) << c.row << "," << c.col;
        filled.emplace_back(c.row, c.col);
    }
    // Every other cell, the column-name rows' cell "0"/"0" included, stays blank and plain.
    for (int r = 0; r < 26; ++r)
        for (int col = 0; col < 17; ++col)
            if (std::find(filled.begin(), filled.end(), std::make_pair(r, col)) == filled.end())
            {
                // The sweep over the remaining 438 cells also shows that the 8500 rpm sample was
                // not pushed into the last column.
                EXPECT_EQ("", table->GetCellValue(r, col)) << r << "," << col;
                EXPECT_EQ(table->GetDefaultCellBackgroundColour(), table->GetCellBackgroundColour(r, col));
            }

    // On the screen too.
    window->Raise();
    table->MakeCellVisible(5, 6);
    EventPump::forMs(300);
    table->Refresh();
    table->Update();
    EventPump::forMs(200);
    // Taken after the scrolling above. The offset of three pixels keeps the probe off the grid
    // line and near the corner, where it should meet background rather than letters.
    const wxRect rect = table->CellToRect(5, 6);
    const wxPoint corner = table->CalcScrolledPosition(rect.GetPosition()) + wxPoint(3, 3);
    EXPECT_EQ(green, CanvasProbes::screenPixel(table->GetGridWindow(), corner));
    if (const char* shot = std::getenv("TB_RACE_TOOLS_SCREENSHOT"))
        std::system(("import -window root " + std::string(shot)).c_str());
    EXPECT_TRUE(hook.unexpected.empty());
}

// Without a table to show, each window says why and what it needs; the cases a user meets
// first: no folder chosen, a folder without logs, a log whose columns it cannot use.
struct NoTableCase
{
    const char* what;
    // Path below the chosen folder and the file's text; no folder is chosen without files.
    std::vector<std::pair<const char*, std::string>> files;
    // "<dir>" stands for the chosen folder.
    std::vector<const char*> words;
};

// The cases are written down before their temporary folders exist, so the real path can be put in
// only here, once per case.
std::vector<wxString> wordsIn(const std::vector<const char*>& words, const wxString& folder)
{
    std::vector<wxString> out;
    for (const char* word : words)
    {
        wxString w(word);
        w.Replace("<dir>", folder);
        out.push_back(w);
    }
    return out;
}

TEST_F(MainFrameRaceToolsTest, ARaceWindowWithoutATableSaysWhyAndWhatItNeeds)
{
    ASSERT_TRUE(loaded) << firmware.error();
    // Climbs from 1000 to 4300 rpm, enough for a race, so the absent title line is the only reason
    // for having no table. The column names are taken for the title, and the first data row, 0,
    // 1000, 90, 0.9, 800, 20, is then read as the names, which is what the message quotes.
    std::string withoutTitle = "Time\tRPM\tMAP\tlambda\tEGT #1\tSpark\n";
    // Has its title and columns but stays at 3000 rpm throughout, so it is readable and yet holds
    // no pull. It is written to two files so that the message has to count them.
    std::string flat = "race log\nTime\tRPM\tMAP\n";
    for (int i = 0; i < 12; ++i)
    {
        withoutTitle += logLine({0.1 * i, 1000.0 + 300 * i, 90, 0.9, 800, 20});
        flat += logLine({0.1 * i, 3000, 90});
    }
    const NoTableCase cases[] = {
        {"no folder chosen", {}, {"No folder was chosen, so there are no races to show.", "Time, RPM and MAP"}},
        {"a folder without race logs",
         {{"only.xls", "x\nTime\tRPM\tMAP\n0\t1000\t90\n"}},
         {"No race log (*.csv) was found in <dir> or in its subfolders.", "its first line is a title"}},
        // The first line of the log is gone: its column names are read as its title.
        {"a log without its title line",
         {{"run.csv", withoutTitle}},
         {"The log in <dir> names no column Time, RPM, MAP: the second line reads 0, 1000, 90, 0.9, 800, 20."}},
        {"a log without a pull",
         {{"sub/flat.csv", flat}, {"sub/flat2.csv", flat}},
         {"No race was found in the 2 logs in <dir>", "more than 1500 rpm"}},
    };
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    for (const NoTableCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir folder;
        for (const auto& file : c.files)
        {
            // Creates subfolders such as "sub"; with wxPATH_MKDIR_FULL a folder that already
            // exists is no error, so files lying directly in the chosen folder pass through the
            // same line.
            ASSERT_TRUE(wxFileName::Mkdir(wxFileName(folder.file(file.first)).GetPath(), wxS_DIR_DEFAULT,
                                          wxPATH_MKDIR_FULL));
            TempDir::writeText(folder.file(file.first), file.second);
        }
        hook.folder = c.files.empty() ? wxString() : folder.path();
        auto* window = choose<QUORRacesFrame>("Race Analizer", "Races Analyzer Test");
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(nullptr, window->getDataView());
        // Searches for the base class wxGrid, so a grid of another kind would be noticed too.
        EXPECT_EQ(nullptr, WindowLookup::childOf<wxGrid>(window)) << "an empty grid beside the reason";
        expectReasonShown(window, wordsIn(c.words, folder.path()));
        window->Destroy();
        // The next case finds its window by the same title, so the old one has to be gone by then.
        EventPump::until([] { return windowTitled("Races Analyzer Test") == nullptr; }, 3000);
    }

    // A folder whose path alone is wider than the window: the window widens to show it whole.
    TempDir folder;
    const wxString deep = folder.file("a-folder-of-race-logs-whose-name-alone-is-wider-than-the-races-window");
    ASSERT_TRUE(wxFileName::Mkdir(deep, wxS_DIR_DEFAULT, 0));
    TempDir::writeText(deep + "/notes.txt", "no log\n");
    hook.folder = deep;
    // Done without choose(), which expects a width of 450 and would fail on the widened window.
    EXPECT_EQ("", MenuClicks::choose(frame.get(), {"Dev", "Race Analizer"}));
    QUORRacesFrame* wide = nullptr;
    EventPump::until(
        [&] {
            wide = dynamic_cast<QUORRacesFrame*>(windowTitled("Races Analyzer Test"));
            return wide != nullptr && wide->IsShown();
        },
        5000);
    ASSERT_NE(nullptr, wide);
    EXPECT_GT(wide->GetSize().x, 450);
    // Only the width may grow; the height stays at the usual 340.
    EXPECT_EQ(340, wide->GetSize().y);
    expectReasonShown(wide, {"No race log (*.csv) was found in " + deep + " or in its subfolders."});
    EXPECT_TRUE(hook.unexpected.empty());
}

TEST_F(MainFrameRaceToolsTest, AMixtureWindowWithoutATableSaysWhyAndWhatItNeeds)
{
    ASSERT_TRUE(loaded) << firmware.error();
    // The second case has all four columns under the wrong extension, and the third the right
    // extension without lambdaTarget, so each leads to one reason only.
    const NoTableCase cases[] = {
        {"no folder chosen",
         {},
         {"No folder was chosen, so there is no mixture table to show.", "RPM, MAP, lambda and lambdaTarget"}},
        {"a folder without mixture logs",
         {{"run.csv", "t\nRPM\tMAP\tlambda\tlambdaTarget\n3000\t50\t1.0\t0.9\n"}},
         {"No mixture log (*.xls) was found in <dir> or in its subfolders.", "its first line is a title"}},
        {"a log without a column", {{"m.xls", "t\nRPM\tMAP\tlambda\n3000\t50\t1.0\n"}}, {"The log in <dir> names no column lambdaTarget."}},
    };
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    for (const NoTableCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir folder;
        // These files lie directly in the temporary folder, so no subfolder has to be made first.
        for (const auto& file : c.files)
            TempDir::writeText(folder.file(file.first), file.second);
        hook.folder = c.files.empty() ? wxString() : folder.path();
        auto* window = choose<QUORMixtureViewFrame>("Mixture Table Test", "Mixture Table View Test");
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(nullptr, window->getTable());
        EXPECT_EQ(nullptr, WindowLookup::childOf<wxGrid>(window)) << "an empty grid beside the reason";
        expectReasonShown(window, wordsIn(c.words, folder.path()));
        window->Destroy();
        EventPump::until([] { return windowTitled("Mixture Table View Test") == nullptr; }, 3000);
    }
    EXPECT_TRUE(hook.unexpected.empty());
}
