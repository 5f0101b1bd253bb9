// The fuel table's grid on the running main window against the simulated K5, driven through X
// as a user drives it: every key of a fresh tree's profile, Shift+click and dragging, the value
// editor opened with Enter, and the popup menu's entries.
#include "tuning/tables/QUORCellEditorDialog.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/drawing/TitleBarWidth.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"
#include "ecudata/staticdata/SymbolCells.h"
#include "support/SampleK5Window.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// What the grid keeps to itself: its cursor, the toggles of two keys, the operating point.
struct CursorPeek : QUORTableEditor
{
    static int row(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_cursorRow); }
    static int column(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_cursorCol); }
    static bool helpShown(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_helpShown); }
    static bool followsLoad(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_autoFollowLoad); }
    static wxPoint markPixel(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_markPixel); }
    // Where the key list stands in the grid's window, and the rows of its key profile.
    static wxRect keyList(const QUORTableEditor& grid)
    {
        return (grid.*(&CursorPeek::helpRect))(grid.GetClientSize());
    }
    static wxHotKeyManager* keys(const QUORTableEditor& grid) { return grid.*(&CursorPeek::m_hotKeyManager); }
};

// Lets the value editor show, as a user sees it, and cancels it should nobody type into it;
// every other question goes to the window's hook.
class ShowTheCellEditor : public NameTheEcuHook
{
public:
    ShowTheCellEditor()
    {
        m_guard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_shown != nullptr && m_shown->IsModal())
            {
                unanswered = true;
                m_shown->EndModal(wxID_CANCEL);
            }
        });
    }

    int shown = 0;
    bool unanswered = false;
    bool open() const { return m_shown != nullptr; }
    // The editor as it showed: its title and whether its width holds the title bar's text.
    wxString title;
    bool titleFits = false;
    // The messages of the boxes that answered a refused value, each answered OK.
    std::vector<wxString> refusals;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog); box != nullptr && box->GetCaption() == "Error")
        {
            refusals.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (auto* editor = dynamic_cast<QUORCellEditorDialog*>(dialog))
        {
            ++shown;
            m_shown = editor;
            title = editor->GetTitle();
            titleFits = editor->GetSize().x >= titleBarWidth(*editor);
            m_guard.StartOnce(10000);
            return wxID_NONE;
        }
        return NameTheEcuHook::Enter(dialog);
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_shown)
        {
            m_guard.Stop();
            m_shown = nullptr;
        }
    }

private:
    wxTimer m_guard;
    wxDialog* m_shown = nullptr;
};

class TableGridKeysEcuTest : public SampleK5Window
{
protected:
    // The fuel table open and online, its grid focused by a click on the cell.
    void openFuelTable(int row, int column)
    {
        ASSERT_TRUE(startedOnline());
        fuel = dynamic_cast<wxFrame*>(openDialog("Tuning", "Fuel table (VE)"));
        ASSERT_NE(fuel, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
        grid = dynamic_cast<QUORTableEditor*>(WindowLookup::childOf<TableEditor>(fuel)->getTableControl());
        ASSERT_NE(grid, nullptr);
        cells = MTConfigData::getGlobal()->getSymbol("v");
        ASSERT_NE(cells, nullptr);
        fuel->Raise();
        ASSERT_TRUE(EventPump::until([&] { return grid->IsShownOnScreen(); }, 5000));
        EventPump::forMs(200);
        ASSERT_TRUE(CanvasProbes::focusFrame(fuel));
        click(row, column);
        ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == grid; }, 3000));
        ASSERT_EQ(cursor(), (Cell{row, column}));
    }

    struct Cell
    {
        int row;
        int column;
        bool operator==(const Cell& other) const { return row == other.row && column == other.column; }
    };
    Cell cursor() const { return {CursorPeek::row(*grid), CursorPeek::column(*grid)}; }
    wxPoint centre(int row, int column) const
    {
        const wxRect rect = grid->cellRect(row, column);
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    void click(int row, int column, const std::string& modifier = std::string())
    {
        ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(row, column)));
        const std::string down = modifier.empty() ? std::string() : "keydown " + modifier + " ";
        const std::string up = modifier.empty() ? std::string() : " keyup " + modifier;
        ASSERT_TRUE(CanvasProbes::xdotool(down + "click 1" + up));
        EventPump::forMs(150);
    }
    void press(const std::string& keys)
    {
        ASSERT_TRUE(CanvasProbes::key(keys));
        EventPump::forMs(150);
    }
    // The grid shows the table's last row at the top.
    int tableRow(int gridRow) const { return grid->getRowCount() - 1 - gridRow; }
    double ecuValue(int gridRow, int column) const
    {
        return double(data()->getEcuValue(*cells, tableRow(gridRow), column));
    }
    double workingValue(int gridRow, int column) const
    {
        return double(data()->getValue(*cells, tableRow(gridRow), column));
    }
    // Types the text and Enter into the value dialog the keys open: it runs its own loop, so
    // the typing is queued first.
    void pressAndAnswer(const std::string& keys, const std::string& text, ShowTheCellEditor& dialogs)
    {
        const int shown = dialogs.shown;
        const std::string typing =
            "(sleep 1; xdotool type --delay 50 " + text + "; xdotool key Return) >/dev/null 2>&1 &";
        ASSERT_EQ(std::system(typing.c_str()), 0);
        press(keys);
        ASSERT_TRUE(EventPump::until([&] { return dialogs.shown > shown; }, 5000));
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.open(); }, 8000));
        EventPump::forMs(200);
        EXPECT_FALSE(dialogs.unanswered);
    }
    // Whether the ECU's mirror came to hold what the cell shows.
    bool ecuFollows(int gridRow, int column) const
    {
        return EventPump::until([&] { return ecuValue(gridRow, column) == grid->getCellValue(gridRow, column); },
                                5000);
    }
    std::vector<Cell> highlighted() const
    {
        std::vector<Cell> found;
        for (int r = 0; r < grid->getRowCount(); ++r)
            for (int c = 0; c < grid->getColumnCount(); ++c)
                if (grid->isCellHighlighted(r, c))
                    found.push_back({r, c});
        return found;
    }
    static std::vector<Cell> block(int row1, int column1, int row2, int column2)
    {
        std::vector<Cell> found;
        for (int r = row1; r <= row2; ++r)
            for (int c = column1; c <= column2; ++c)
                found.push_back({r, c});
        return found;
    }

    CanvasProbes::PointerLock pointer;
    wxFrame* fuel = nullptr;
    QUORTableEditor* grid = nullptr;
    const Symbol* cells = nullptr;
};
} // namespace

TEST_F(TableGridKeysEcuTest, CursorKeysMoveTheCursorAndEveryStepKeyIsSentToTheEcu)
{
    ShowTheCellEditor dialogs;
    openFuelTable(5, 5);
    if (HasFatalFailure())
        return;
    const int last = grid->getRowCount() - 1;
    const int lastColumn = grid->getColumnCount() - 1;
    const struct
    {
        const char* keys;
        Cell to;
    } moves[] = {
        {"Right", {5, 6}}, {"Down", {6, 6}}, {"Left", {6, 5}}, {"Up", {5, 5}},
        {"End", {last, lastColumn}}, {"Home", {0, 0}},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.keys);
        press(move.keys);
        EXPECT_TRUE(EventPump::until([&] { return cursor() == move.to; }, 3000))
            << cursor().row << "," << cursor().column;
    }

    click(5, 5);
    ASSERT_EQ(cursor(), (Cell{5, 5}));
    // Away from the limits, so that every step changes the cell.
    ASSERT_GT(grid->getCellValue(5, 5), 20.0);
    ASSERT_LT(grid->getCellValue(5, 5), grid->getMaxValue() - 20.0);
    const struct
    {
        const char* keys;
        double by;
    } steps[] = {
        {"e", 1},     {"w", -1},         {"r", 5},      {"q", -5},
        {"plus", 1},  {"minus", -1},     {"KP_Add", 1}, {"KP_Subtract", -1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.keys);
        const double before = grid->getCellValue(5, 5);
        const size_t writes = persona->megatune().writes().size();
        press(step.keys);
        EXPECT_TRUE(EventPump::until([&] { return grid->getCellValue(5, 5) == before + step.by; }, 3000))
            << grid->getCellValue(5, 5) << " from " << before;
        EXPECT_EQ(cursor(), (Cell{5, 5}));
        EXPECT_TRUE(ecuFollows(5, 5)) << ecuValue(5, 5);
        EXPECT_GT(persona->megatune().writes().size(), writes);
    }

    // Smoothing: the cell takes the mean of its diagonal neighbours and that is sent too.
    const double stepped = grid->getCellValue(5, 5) + 10;
    press("r r");
    ASSERT_TRUE(EventPump::until([&] { return grid->getCellValue(5, 5) == stepped; }, 3000));
    const double mean = ((grid->getCellValue(4, 4) + grid->getCellValue(4, 6)) / 2 +
                         (grid->getCellValue(6, 4) + grid->getCellValue(6, 6)) / 2) / 2;
    ASSERT_NE(std::round(mean), grid->getCellValue(5, 5));
    press("i");
    EXPECT_TRUE(EventPump::until([&] { return grid->getCellValue(5, 5) == std::round(mean); }, 3000))
        << grid->getCellValue(5, 5) << " for " << mean;
    EXPECT_TRUE(ecuFollows(5, 5)) << ecuValue(5, 5);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableGridKeysEcuTest, EnterEditsTheCursorCellAndTheCursorStaysOnIt)
{
    ShowTheCellEditor dialogs;
    openFuelTable(7, 3);
    if (HasFatalFailure())
        return;
    // Twice, the second time from the cell the first edit left the cursor on.
    const double wanted = grid->getCellValue(7, 3) == 42.0 ? 43.0 : 42.0;
    for (const double value : {wanted, wanted + 3})
    {
        SCOPED_TRACE(value);
        pressAndAnswer("Return", std::to_string(int(value)), dialogs);
        EXPECT_TRUE(EventPump::until([&] { return grid->getCellValue(7, 3) == value; }, 8000))
            << grid->getCellValue(7, 3);
        EXPECT_TRUE(ecuFollows(7, 3)) << ecuValue(7, 3);
        // Whatever the window does after the value arrived, the cursor is where it was.
        EventPump::forMs(500);
        EXPECT_EQ(cursor(), (Cell{7, 3})) << cursor().row << "," << cursor().column;
        // The next key acts on the edited cell.
        press("e");
        EXPECT_TRUE(EventPump::until([&] { return grid->getCellValue(7, 3) == value + 1; }, 3000));
        EXPECT_TRUE(ecuFollows(7, 3)) << ecuValue(7, 3);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableGridKeysEcuTest, ShiftClickAndDragSelectABlockThatStepsUndoAndTheWriteKeyAct)
{
    ShowTheCellEditor dialogs;
    openFuelTable(2, 2);
    if (HasFatalFailure())
        return;
    // Shift+click grows the block from the clicked cell; so does Ctrl+click.
    click(4, 5, "shift");
    EXPECT_EQ(cursor(), (Cell{4, 5}));
    EXPECT_EQ(highlighted().size(), block(2, 2, 4, 5).size());
    click(3, 3, "ctrl");
    EXPECT_EQ(highlighted().size(), block(2, 2, 3, 3).size());

    // A drag from one cell to another highlights the block between them.
    ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(6, 1)));
    ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
    EventPump::forMs(100);
    ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(7, 2)));
    ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(8, 3)));
    ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1"));
    EventPump::forMs(150);
    const std::vector<Cell> dragged = block(6, 1, 8, 3);
    ASSERT_EQ(highlighted().size(), dragged.size());
    for (const Cell& cell : dragged)
        EXPECT_TRUE(grid->isCellHighlighted(cell.row, cell.column)) << cell.row << "," << cell.column;
    EXPECT_EQ(cursor(), (Cell{8, 3}));
    // Moving on without the button selects nothing more.
    ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(10, 6)));
    EXPECT_EQ(highlighted().size(), dragged.size());

    // A step acts on the whole block; it is stored, and sent with the write key.
    std::vector<double> before;
    for (const Cell& cell : dragged)
        before.push_back(grid->getCellValue(cell.row, cell.column));
    for (const char* undo : {"u", "ctrl+z"})
    {
        SCOPED_TRACE(undo);
        press("e");
        for (size_t i = 0; i < dragged.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(grid->getCellValue(dragged[i].row, dragged[i].column), before[i] + 1);
            EXPECT_DOUBLE_EQ(workingValue(dragged[i].row, dragged[i].column), before[i] + 1);
        }
        // Undo puts the block back, in the grid and in the working values alike.
        press(undo);
        for (size_t i = 0; i < dragged.size(); ++i)
        {
            EXPECT_DOUBLE_EQ(grid->getCellValue(dragged[i].row, dragged[i].column), before[i]);
            EXPECT_TRUE(EventPump::until(
                [&] { return workingValue(dragged[i].row, dragged[i].column) == before[i]; }, 3000));
        }
        EXPECT_TRUE(highlighted().empty());
        EXPECT_EQ(changedCells(), "");
        // The block again for the next round.
        ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(6, 1)));
        ASSERT_TRUE(CanvasProbes::xdotool("mousedown 1"));
        ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(8, 3)));
        ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1"));
        EventPump::forMs(150);
        ASSERT_EQ(highlighted().size(), dragged.size());
    }

    press("e");
    const size_t writes = persona->megatune().writes().size();
    press("ctrl+Return");
    for (size_t i = 0; i < dragged.size(); ++i)
        EXPECT_TRUE(EventPump::until([&] { return ecuValue(dragged[i].row, dragged[i].column) == before[i] + 1; },
                                     5000))
            << dragged[i].row << "," << dragged[i].column;
    EXPECT_GT(persona->megatune().writes().size(), writes);
    const int burns = persona->megatune().burns();
    press("ctrl+b");
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().burns() > burns; }, 10000));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableGridKeysEcuTest, LockHighlightCopyMovesInterpolationAndUndoAllByKey)
{
    ShowTheCellEditor dialogs;
    openFuelTable(3, 3);
    if (HasFatalFailure())
        return;
    // Ctrl+arrows highlight from the cell left behind.
    press("ctrl+Right ctrl+Right ctrl+Down ctrl+Down");
    EXPECT_EQ(cursor(), (Cell{5, 5}));
    const std::vector<Cell> square = block(3, 3, 5, 5);
    EXPECT_EQ(highlighted().size(), square.size());

    // Interpolation over the block: the centre takes the bilinear value of the corners.
    const double centre = grid->getCellValue(4, 4);
    press("i");
    EXPECT_TRUE(highlighted().empty());
    const auto axis = [&](bool columns, int index) {
        return double(columns ? grid->getColumnValue(index) : grid->getRowValue(index));
    };
    const double fx = (axis(true, 4) - axis(true, 3)) / (axis(true, 5) - axis(true, 3));
    const double fy = (axis(false, 4) - axis(false, 3)) / (axis(false, 5) - axis(false, 3));
    const double top = grid->getCellValue(3, 3) + fx * (grid->getCellValue(3, 5) - grid->getCellValue(3, 3));
    const double bottom = grid->getCellValue(5, 3) + fx * (grid->getCellValue(5, 5) - grid->getCellValue(5, 3));
    const double expected = std::round(top + fy * (bottom - top));
    EXPECT_NEAR(grid->getCellValue(4, 4), expected, 1.0) << "was " << centre;
    EXPECT_TRUE(EventPump::until([&] { return workingValue(4, 4) == grid->getCellValue(4, 4); }, 3000));

    // Ctrl+U puts every cell back to the ECU's values.
    press("ctrl+u");
    EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu() && changedCells().empty(); }, 5000))
        << changedCells();

    // L locks the cursor cell: steps leave it; Shift+L unlocks every cell again.
    const double held = grid->getCellValue(5, 5);
    press("l e");
    EXPECT_TRUE(grid->isCellLocked(5, 5));
    EXPECT_DOUBLE_EQ(grid->getCellValue(5, 5), held);
    press("shift+l e");
    EXPECT_FALSE(grid->isCellLocked(5, 5));
    EXPECT_DOUBLE_EQ(grid->getCellValue(5, 5), held + 1);
    EXPECT_TRUE(ecuFollows(5, 5));
    // Ctrl+L locks them all.
    press("ctrl+l");
    EXPECT_TRUE(grid->isCellLocked(0, 0) && grid->isCellLocked(11, 11));
    press("shift+l");

    // Shift+Right copies the value left behind into the next cell; it is stored.
    press("shift+Right");
    EXPECT_EQ(cursor(), (Cell{5, 6}));
    EXPECT_DOUBLE_EQ(grid->getCellValue(5, 6), held + 1);
    EXPECT_TRUE(EventPump::until([&] { return workingValue(5, 6) == held + 1; }, 3000));

    // Ctrl+A highlights every cell, and again clears it.
    press("ctrl+a");
    EXPECT_EQ(highlighted().size(), size_t(grid->getRowCount() * grid->getColumnCount()));
    press("ctrl+a");
    EXPECT_TRUE(highlighted().empty());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableGridKeysEcuTest, EveryPopupEntryShowsItsTitleAndItsKeys)
{
    ShowTheCellEditor dialogs;
    openFuelTable(4, 4);
    if (HasFatalFailure())
        return;
    // The cell menu as a right click on a changed cell builds it, every entry present.
    press("ctrl+Right");
    press("e");
    std::vector<wxString> entries;
    grid->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        // The menu is open now; its items are read, then it is closed unchosen.
        if (wxMenu* menu = event.GetMenu())
            for (wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    entries.push_back(item->GetItemLabel());
        grid->CallAfter([] { CanvasProbes::xdotool("key Escape"); });
    });
    ASSERT_TRUE(CanvasProbes::pointTo(grid, centre(4, 5)));
    ASSERT_TRUE(CanvasProbes::xdotool("click 3"));
    ASSERT_TRUE(EventPump::until([&] { return !entries.empty(); }, 5000));
    EventPump::forMs(200);

    // A single key the toolkit can show stands in the shortcut column; any other keys are
    // part of the text, as the toolkit would drop or misread them there.
    const char* const wanted[] = {
        "Multiply cells (NumPad Multiply)",
        "Divide cells (NumPad Divide)",
        "Lower by the large step  5\tQ",
        "Lower by the small step  1 (W, -, NumPad Subtract)",
        "Raise by the small step  1 (E, +, Shift+=, NumPad Add)",
        "Raise by the large step  5\tR",
        "Lock the highlight or toggle the cell's lock \tL",
        "Lock every cell \tCtrl+L",
        "Unlock every cell \tShift+L",
        "Interpolate the highlight or smooth the cell \tI",
        "Undo the changes of the highlight or the cell \tU",
        "Undo the changes of every unlocked cell \tCtrl+U",
        "Accept All Changes",
        "Import",
        "Remap",
    };
    ASSERT_EQ(entries.size(), std::size(wanted));
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i], wanted[i]) << i;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

TEST_F(TableGridKeysEcuTest, MultiplyDivideOperatingPointRefreshHelpFollowAndEscapeByKey)
{
    ShowTheCellEditor dialogs;
    openFuelTable(6, 6);
    if (HasFatalFailure())
        return;
    // The keypad's * and / ask for a factor and a divisor; the result is sent like a step.
    const double value = grid->getCellValue(6, 6);
    ASSERT_LE(value * 2, grid->getMaxValue());
    pressAndAnswer("KP_Multiply", "2", dialogs);
    EXPECT_DOUBLE_EQ(grid->getCellValue(6, 6), value * 2);
    EXPECT_TRUE(ecuFollows(6, 6)) << ecuValue(6, 6);
    pressAndAnswer("KP_Divide", "2", dialogs);
    EXPECT_DOUBLE_EQ(grid->getCellValue(6, 6), value);
    EXPECT_TRUE(ecuFollows(6, 6)) << ecuValue(6, 6);

    // F5 reads the table from the ECU again.
    const int reads = persona->megatune().pageReads(cells->m_pageNo);
    press("F5");
    EXPECT_TRUE(EventPump::until([&] { return persona->megatune().pageReads(cells->m_pageNo) > reads; }, 10000));

    // Space puts the cursor on the cell under the operating point, which the ECU's live data
    // place; F has the cursor follow it.
    int row = -1;
    int column = -1;
    ASSERT_TRUE(EventPump::until(
        [&] { return grid->cellAt(CursorPeek::markPixel(*grid), &row, &column) && !(cursor() == Cell{row, column}); },
        10000));
    // The point moves with the engine: where it stood when the key arrived is what counts.
    Cell underThePoint{-1, -1};
    grid->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE)
            grid->cellAt(CursorPeek::markPixel(*grid), &underThePoint.row, &underThePoint.column);
        event.Skip();
    });
    press("space");
    ASSERT_NE(underThePoint.row, -1);
    EXPECT_EQ(cursor(), underThePoint);
    press("f");
    EXPECT_TRUE(CursorPeek::followsLoad(*grid));
    press("f");
    EXPECT_FALSE(CursorPeek::followsLoad(*grid));

    // F1 shows the key list over the grid and hides it again.
    press("F1");
    EXPECT_TRUE(CursorPeek::helpShown(*grid));
    press("F1");
    EXPECT_FALSE(CursorPeek::helpShown(*grid));

    // Escape closes the table's window as its Close button does.
    press("Escape");
    EXPECT_TRUE(EventPump::until([&] { return windowTitled("Fuel table (VE)") == nullptr; }, 5000));
    grid = nullptr;
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

namespace
{
// The simulated ECU's bytes of one cell of the fuel table, as its page holds them.
std::vector<uint8_t> ecuCellBytes(ConnectionPersona& simulated, const Symbol& cells, int tableRow, int column)
{
    const auto page = simulated.megatune().pageImage(cells.m_pageNo);
    std::vector<uint8_t> bytes;
    for (const int64_t offset : cellByteOffsets(cells, tableRow, column))
        bytes.push_back(offset >= 0 && size_t(offset) < page.size() ? page[size_t(offset)] : 0);
    return bytes;
}
} // namespace

// Each way the grid changes a cell, by the keys of a fresh tree's profile: the cell shows as
// changed, and the undo key its key list names puts the value back, in the grid, in the working
// configuration and, where the change had gone to the ECU, in the ECU's page too.
TEST_F(TableGridKeysEcuTest, EveryChangeOfACellIsMarkedAndTheUndoKeysTakeItBackFromTheEcu)
{
    ShowTheCellEditor dialogs;
    openFuelTable(5, 5);
    if (HasFatalFailure())
        return;
    const struct
    {
        const char* what;
        Cell at;
        // Keys that change the cell under the cursor, or the text typed into the value editor.
        const char* keys;
        const char* typed;
        // The cell that changed, and whether the change goes to the ECU at once.
        Cell changed;
        bool sent;
        const char* undo;
    } cases[] = {
        {"stepped twice with +", {5, 5}, "plus plus", nullptr, {5, 5}, true, "u"},
        {"stepped with -", {5, 6}, "minus", nullptr, {5, 6}, true, "ctrl+u"},
        {"stepped with E and R", {6, 7}, "e r", nullptr, {6, 7}, true, "u"},
        {"typed into the value editor", {6, 5}, "Return", "42", {6, 5}, true, "u"},
        {"typed, then every cell undone", {7, 5}, "Return", "43", {7, 5}, true, "ctrl+u"},
        {"smoothed after a neighbour's step", {7, 7}, "r r r Down Right i", nullptr, {8, 8}, true, "ctrl+u"},
        {"copied by a move", {9, 3}, "e e alt+Right", nullptr, {9, 4}, false, "u"},
    };
    for (const auto& edit : cases)
    {
        SCOPED_TRACE(edit.what);
        if (!(cursor() == edit.at))
            click(edit.at.row, edit.at.column);
        ASSERT_EQ(cursor(), edit.at);
        const int r = edit.changed.row;
        const int c = edit.changed.column;
        ASSERT_FALSE(grid->isCellModified(r, c));
        const double original = grid->getCellValue(r, c);
        ASSERT_EQ(original, ecuValue(r, c));
        const std::vector<uint8_t> originalBytes = ecuCellBytes(*persona, *cells, tableRow(r), c);
        if (edit.typed != nullptr)
        {
            ASSERT_NE(std::to_string(int(original)), edit.typed);
            pressAndAnswer(edit.keys, edit.typed, dialogs);
        }
        else
            press(edit.keys);
        ASSERT_TRUE(EventPump::until([&] { return grid->getCellValue(r, c) != original; }, 5000))
            << "the keys did not change the cell";
        const double edited = grid->getCellValue(r, c);
        if (edit.sent)
        {
            EXPECT_TRUE(EventPump::until([&] { return ecuCellBytes(*persona, *cells, tableRow(r), c) != originalBytes; },
                                         5000))
                << "not sent";
            EXPECT_TRUE(ecuFollows(r, c));
        }
        // Sent or not, and after the window took the ECU's answer in, the change shows.
        EventPump::forMs(300);
        EXPECT_DOUBLE_EQ(grid->getCellValue(r, c), edited);
        EXPECT_TRUE(grid->isCellModified(r, c)) << "not marked as changed";
        EXPECT_TRUE(grid->hasModifiedCells());

        // The cursor on the changed cell; a click where the pointer already is would wait for it.
        if (!(cursor() == edit.changed))
            click(r, c);
        ASSERT_EQ(cursor(), edit.changed);
        press(edit.undo);
        EXPECT_TRUE(EventPump::until([&] { return grid->getCellValue(r, c) == original; }, 5000))
            << grid->getCellValue(r, c) << " after " << edit.undo << ", was " << original;
        EXPECT_TRUE(EventPump::until([&] { return workingValue(r, c) == original; }, 5000)) << workingValue(r, c);
        EXPECT_TRUE(EventPump::until([&] { return ecuCellBytes(*persona, *cells, tableRow(r), c) == originalBytes; },
                                     5000))
            << "the ECU keeps the change";
        EventPump::forMs(300);
        EXPECT_FALSE(grid->isCellModified(r, c)) << "still marked after the undo";
        // Nothing left to store; what was sent stays to be burned.
        EXPECT_TRUE(data()->getChangedCells().empty());
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Escape in the table's window closes it as its Close button does; the keys typed next reach
// neither the table nor the main window, whose tab stays where it was.
TEST_F(TableGridKeysEcuTest, EscapeClosesTheTableWindowAndLeavesTheMainWindowsTab)
{
    ShowTheCellEditor dialogs;
    openFuelTable(4, 4);
    if (HasFatalFailure())
        return;
    wxAuiMDIClientWindow* tabs = frame->GetClientWindow();
    ASSERT_NE(tabs, nullptr);
    ASSERT_GE(tabs->GetPageCount(), 2u);
    const int tab = tabs->GetSelection();
    const double value = grid->getCellValue(4, 4);
    const int row = tableRow(4);
    press("Escape");
    EXPECT_TRUE(EventPump::until([&] { return windowTitled("Fuel table (VE)") == nullptr; }, 5000))
        << "the window stays open";
    // The ECU still holds the table as it was: Escape changed nothing.
    EXPECT_DOUBLE_EQ(double(data()->getValue(*cells, row, 4)), value);
    grid = nullptr;
    press("Right");
    press("Right");
    EXPECT_EQ(tabs->GetSelection(), tab) << "the keys went on to the main window";
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// F1 shows the key list over the grid, however many keys the profile binds: in a window as
// large as the screen, every row of the list is shown, the list scrolling with the arrow keys
// where it is taller than the window.
TEST_F(TableGridKeysEcuTest, TheKeyListShowsEveryKeyScrollingWhereItMust)
{
    ShowTheCellEditor dialogs;
    openFuelTable(3, 3);
    if (HasFatalFailure())
        return;
    HotKeyPairArray rows;
    ASSERT_NE(CursorPeek::keys(*grid), nullptr);
    CursorPeek::keys(*grid)->LoadHotKeys(rows, nullptr);
    // The keys a tuner looks for, at the end of the list as its titles sort.
    for (const char* title : {"Undo the changes of the highlight or the cell", "Undo the changes of every unlocked cell",
                              "Unlock every cell", "Write the table to the ECU"})
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const HotKeyPair& row) { return row.title == title; }))
            << title;

    // As the window opens, where the list is taller than the grid, and as large as the screen.
    for (const bool whole : {false, true})
    {
        SCOPED_TRACE(whole ? "as large as the screen" : "as opened");
        if (whole)
        {
            fuel->SetSize(wxGetClientDisplayRect());
            EventPump::forMs(500);
        }
        if (!(cursor() == Cell{3, 3}))
            click(3, 3);
        press("F1");
        ASSERT_TRUE(CursorPeek::helpShown(*grid));
        ASSERT_TRUE(EventPump::until([&] { return !CursorPeek::keyList(*grid).IsEmpty(); }, 3000));
        const HotKeyHelpGeometry geometry = lastHotKeyHelpGeometry();
        ASSERT_EQ(geometry.titles.size(), rows.size());
        const wxSize client = grid->GetClientSize();
        const bool scrolls = CursorPeek::keyList(*grid).height > client.y;
        if (!whole)
        {
            ASSERT_TRUE(scrolls) << "the list fits the window as it opens: " << client.y;
        }
        EXPECT_LE(CursorPeek::keyList(*grid).width, client.x) << "the list is wider than the window";
        // A row shows when its text, from a line above its base to below it, lies in the window.
        std::vector<bool> seen(rows.size(), false);
        const auto look = [&] {
            const wxRect list = CursorPeek::keyList(*grid);
            for (size_t i = 0; i < rows.size(); ++i)
            {
                const double base = list.y + geometry.titles[i].y;
                if (base - geometry.unit >= 0 && base + 0.3 * geometry.unit <= client.y)
                    seen[i] = true;
            }
            return list.y;
        };
        int top = look();
        for (int step = 0; scrolls && step < 200; ++step)
        {
            press("Down");
            const int now = look();
            if (now == top)
                break;
            top = now;
        }
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_TRUE(seen[i]) << "never shown: " << rows[i].title << " " << rows[i].keystring;
        if (scrolls)
        {
            // Home goes back to the first row.
            press("Home");
            EXPECT_EQ(CursorPeek::keyList(*grid).y, 0);
        }
        // F1 again hides the list and the arrows move the cursor again.
        press("F1");
        EXPECT_FALSE(CursorPeek::helpShown(*grid));
        const Cell before = cursor();
        press("Down");
        EXPECT_EQ(cursor(), (Cell{before.row + 1, before.column}));
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The value editor's title reads whole in its title bar, and a value it refuses is answered
// with the range it takes.
TEST_F(TableGridKeysEcuTest, TheValueEditorShowsItsWholeTitleAndARefusalNamesTheRange)
{
    ShowTheCellEditor dialogs;
    openFuelTable(2, 6);
    if (HasFatalFailure())
        return;
    const double value = grid->getCellValue(2, 6);
    // The fuel table's cells take 0 to 150, shown without decimals.
    pressAndAnswer("Return", "151", dialogs);
    EXPECT_EQ(dialogs.title, "Enter a value between 0 and 150");
    EXPECT_TRUE(dialogs.titleFits) << "the title bar cuts the title";
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.refusals.empty(); }, 5000));
    EXPECT_EQ(dialogs.refusals.front(), "Value is incorrect or out of range\n\nEnter a value between 0 and 150.");
    EXPECT_DOUBLE_EQ(grid->getCellValue(2, 6), value);
    EXPECT_EQ(ecuValue(2, 6), value);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
