/*
 * Drives a shown table editor with real pointer and button events, and checks the cursor,
 * highlight, anchor, locks and menus that result. The fixture's mouse() moves the pointer, sends
 * the buttons and waits, and the click helpers are short forms of it. Popup menus and value
 * dialogs would block the test, so an editor subclass records them in vectors instead and can
 * answer a menu with a chosen command. A test therefore sets the wanted choice before its right
 * click and reads the records after it. The owner's editing flag switches the editor into edit
 * mode and can be changed in the middle of a test.
 */
#include "QUORTableEditorKeysProbe.h"

#include "support/ModalRecorder.h"
#include "tuning/tables/QUORCellEditorDialog.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "FocusedGrid.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace
{
const int kSeparator = wxID_SEPARATOR;
const int kOwnerEntry = 3001;

// A copy of one menu item, so that a test can look at the entry after the click has been handled
// without keeping hold of the menu itself.
struct MenuEntry
{
    int id;
    wxString label;
    bool enabled;
    bool checkable;
    wxString help;
};

// What the control showed when a popup or a value dialog would have opened.
struct ShownMenu
{
    std::vector<MenuEntry> entries;
    bool blockHighlighted;
};
// The picked header and the cursor at the moment the dialog would open. They have to be caught
// here because the editor drops the picked header again once the command is done.
struct ShownDialog
{
    wxString title;
    int selectedRow;
    int selectedCol;
    int cursorRow;
    int cursorCol;
};

// No popup menu nor dialog ever opens: each is recorded, a menu answered with the chosen entry.
class MouseProbedEditor : public KeysProbedEditor
{
public:
    using KeysProbedEditor::KeysProbedEditor;

    int selectedRowLabel() const { return m_selectedRowLabel; }
    int selectedColLabel() const { return m_selectedColLabel; }
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        KeysProbedEditor::Refresh(eraseBackground, rect);
    }

    std::vector<ShownMenu> menus;
    std::vector<ShownDialog> dialogs;
    // The id of the entry to pick in each menu that follows; 0 closes the menu without a choice.
    // It stays set until a test changes it.
    int choose = 0;
    // The block the chosen command should find highlighted: rows and columns, inclusive.
    wxRect block;
    unsigned refreshes = 0;

protected:
    void showPopupMenu(wxMenu& menu, const wxPoint& /*at*/) override
    {
        // Starts as true only if a block was given, and one cell without highlight turns it false.
        // In the rectangle x stands for columns and y for rows, and the bottom and right edges are
        // themselves part of it, which is why both loops use <=.
        ShownMenu shown{{}, !block.IsEmpty()};
        for (int r = block.GetTop(); r <= block.GetBottom() && !block.IsEmpty(); ++r)
            for (int c = block.GetLeft(); c <= block.GetRight(); ++c)
                shown.blockHighlighted = shown.blockHighlighted && isCellHighlighted(r, c);
        // GetItemLabel returns the whole text with the tab and the shortcut after it, so the label
        // tests can compare both parts at once.
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.entries.push_back({item->GetId(), item->GetItemLabel(), item->IsEnabled(), item->IsCheckable(),
                                     item->GetHelp()});
        menus.push_back(shown);
        if (choose == 0)
            return;
        // Picking an entry that is absent or disabled fails the test, as a user could not have
        // clicked it either.
        wxMenuItem* item = menu.FindItem(choose);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->IsEnabled());
        // The command is handled before this method returns, while the editor is still in the
        // middle of its right click. Its effects are therefore complete when mouse() comes back to
        // the test.
        wxCommandEvent event(wxEVT_MENU, choose);
        event.SetEventObject(&menu);
        GetEventHandler()->ProcessEvent(event);
    }
    // Recorded and then answered as cancelled, so the dialog is never shown and no value is
    // entered through it.
    int showCellDialog(QUORCellEditorDialog& dialog) override
    {
        dialogs.push_back({dialog.GetTitle(), m_selectedRowLabel, m_selectedColLabel, m_cursorRow, m_cursorCol});
        return wxID_CANCEL;
    }
};

// Stands in for the window that owns the editor. Its separator and entry come at the end of a menu
// only where the editor asks for them, which lets the tests tell an extended menu from a plain
// one.
struct OwnerWithEntries : EditManagerIF
{
    bool isEditMode() override { return editing; }
    void extendPopupMenu(wxMenu* menu) override
    {
        menu->AppendSeparator();
        menu->Append(kOwnerEntry, "Arrange");
    }
    bool editing = false;
};

// Separators stay in the list with their own id, so comparing ids also checks how the menu is
// divided into groups.
std::vector<int> idsOf(const ShownMenu& menu)
{
    std::vector<int> ids;
    for (const auto& e : menu.entries)
        ids.push_back(e.id);
    return ids;
}

// A shown 6 x 6 grid focused on a display of its own, clicked through X. The hot-key store
// gives titles to some commands, two keys to one, and nothing to divide.
class TableEditorMouseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The profile is static state of the hot-key manager, not of this editor. It is set before
        // the editor is created and cleared again in TearDown, so that the titles and keys do not
        // reach other tests.
        wxHotKeyManager::setProfile("QUORTableEditor",
                                    {{"Ctrl+M", "QUOR_TABLE_EDITOR_KEY_MULTIPLY_CELLS", "Multiply"},
                                     {"Alt+M", "QUOR_TABLE_EDITOR_KEY_MULTIPLY_CELLS", "Multiply"},
                                     {"R", "QUOR_TABLE_EDITOR_KEY_INC_LARGE", "Up"},
                                     {"F", "QUOR_TABLE_EDITOR_KEY_DEC_LARGE", "Down"},
                                     {"E", "QUOR_TABLE_EDITOR_KEY_INC_SMALL", "Up"},
                                     {"W", "QUOR_TABLE_EDITOR_KEY_DEC_SMALL", "Down"},
                                     {"L", "QUOR_TABLE_EDITOR_KEY_LOCK_CELLS", "Lock"},
                                     {"Ctrl+L", "QUOR_TABLE_EDITOR_KEY_LOCK_ALL_CELLS", "Lock all"},
                                     {"Shift+L", "QUOR_TABLE_EDITOR_KEY_UNLOCK_ALL_CELLS", "Unlock all"},
                                     {"U", "QUOR_TABLE_EDITOR_KEY_UNDO_CELL_MODIFICATION", "Undo"},
                                     {"Ctrl+U", "QUOR_TABLE_EDITOR_KEY_UNDO_ALL_CELLS_MODIFICATION", "Undo all"}});

        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor mouse", wxPoint(0, 0), wxSize(500, 400));
        m_owner = new wxPanel(m_frame);
        m_editor = new MouseProbedEditor(m_owner, &m_ownerIF, wxID_ANY, wxPoint(0, 0), wxSize(340, 260));
        ASSERT_NO_FATAL_FAILURE(showFocused(m_frame, m_editor));
        // The last cell having an area shows that the grid has been laid out; the tests take all
        // their click positions from such rectangles.
        ASSERT_FALSE(m_editor->cellRect(5, 5).IsEmpty());
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        // Destroy only schedules a top-level window for deletion, and the event loop carries it
        // out. Pumping here lets the frame and the editor go while the owner interface they point
        // to, a member of this fixture, still exists.
        m_frame->Destroy();
        EventPump::forMs(10);
        wxHotKeyManager::clearProfiles();
    }
    static wxPoint centre(const wxRect& rect) { return rect.GetPosition() + rect.GetSize() / 2; }
    wxPoint cell(int row, int col) const { return centre(m_editor->cellRect(row, col)); }
    wxPoint rowHeader(int row) const { return centre(m_editor->rowHeaderRect(row)); }
    wxPoint colHeader(int col) const { return centre(m_editor->columnHeaderRect(col)); }
    // The pointer moved there, then the buttons as xdotool spells them; a pause after, so that
    // the next click at the same place is not read as part of a double click.
    void mouse(const wxPoint& at, const std::string& buttons)
    {
        // A synced move onto the pointer's own place would wait for a motion that never comes.
        if (at != m_pointer)
        {
            ASSERT_TRUE(CanvasProbes::pointTo(m_editor, at));
        }
        // Remembered so that the next call can tell whether a move is needed. Code that moves the
        // pointer by itself before calling mouse() has to update this as well, as the drag helper
        // does.
        m_pointer = at;
        ASSERT_TRUE(CanvasProbes::xdotool(buttons));
        EventPump::forMs(120);
        // The condition is never true, so this keeps handling events for its full limit instead of
        // ending early. Shortening it could join two clicks at one place into a double click.
        EventPump::until([] { return false; }, 400);
    }
    void leftClick(const wxPoint& at) { mouse(at, "click 1"); }
    void ctrlClick(const wxPoint& at) { mouse(at, "keydown ctrl click 1 keyup ctrl"); }
    void doubleClick(const wxPoint& at) { mouse(at, "click --repeat 2 --delay 60 1"); }
    void rightClick(const wxPoint& at) { mouse(at, "click 3"); }
    // Looks at all 36 cells, so a highlighted cell outside the block fails just as a missing one
    // inside it does. The corners are inclusive and must be given as top left, then bottom right,
    // whichever way the block was selected.
    void expectHighlight(int row1, int col1, int row2, int col2)
    {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
            {
                SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
                EXPECT_EQ(m_editor->isCellHighlighted(r, c), r >= row1 && r <= row2 && c >= col1 && c <= col2);
            }
    }

    // As the first of these members it is constructed before and destroyed after the others, so it
    // is held for the whole test, SetUp and TearDown included.
    CanvasProbes::PointerLock m_lock;
    // Any modal box nobody expected is answered at once, and seen.
    ModalRecorder m_modals{wxID_CANCEL};
    OwnerWithEntries m_ownerIF;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    MouseProbedEditor* m_editor = nullptr;
    // A place outside the editor, so the first call of mouse() always moves the pointer.
    wxPoint m_pointer{-1, -1};
};
} // namespace

TEST_F(TableEditorMouseTest, CornerAndEmptyAreaChangeNothingForAnyButton)
{
    const wxSize client = m_editor->GetClientSize();
    // The bottom right pixel of the client area. The checks below make sure that it belongs to no
    // cell and no header, since otherwise the cases would test something else.
    const wxPoint empty(client.x - 1, client.y - 1);
    int row = -1;
    int col = -1;
    ASSERT_FALSE(m_editor->cellAt(empty, &row, &col));
    ASSERT_FALSE(m_editor->rowHeaderAt(empty, &row));
    ASSERT_FALSE(m_editor->columnHeaderAt(empty, &col));
    ASSERT_TRUE(m_editor->isInCorner(wxPoint(3, 3)));

    struct Case
    {
        const char* name;
        wxPoint at;
        std::string buttons;
        // A single left click outside cells and headers keeps the anchor, while a double click or
        // a right click there drops it to -1.
        bool anchorKept;
    };
    const Case cases[] = {
        {"left in corner", wxPoint(3, 3), "click 1", true},
        {"left in empty area", empty, "click 1", true},
        {"double in corner", wxPoint(3, 3), "click --repeat 2 --delay 60 1", false},
        {"double in empty area", empty, "click --repeat 2 --delay 60 1", false},
        {"right in corner", wxPoint(3, 3), "click 3", false},
        {"right in empty area", empty, "click 3", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from the same block, rows 1 to 2 and columns 1 to 3, with the anchor at
        // its first cell and the cursor at its last.
        leftClick(cell(1, 1));
        ctrlClick(cell(2, 3));
        ASSERT_EQ(m_editor->anchorRow(), 1);
        // Read after the two clicks, which may repaint for good reason, so that only the click
        // under test is measured.
        const unsigned refreshes = m_editor->refreshes;
        mouse(c.at, c.buttons);
        EXPECT_EQ(m_editor->cursorRow(), 2);
        EXPECT_EQ(m_editor->cursorCol(), 3);
        expectHighlight(1, 1, 2, 3);
        EXPECT_EQ(m_editor->anchorRow(), c.anchorKept ? 1 : -1);
        EXPECT_EQ(m_editor->refreshes, refreshes);
        EXPECT_TRUE(m_editor->menus.empty());
        EXPECT_TRUE(m_editor->dialogs.empty());
        EXPECT_EQ(m_editor->selectedRowLabel(), -1);
        EXPECT_EQ(m_editor->selectedColLabel(), -1);
    }
    EXPECT_TRUE(m_modals.shown.empty());
}

TEST_F(TableEditorMouseTest, ALockedCellTakesTheCursorAndClearsTheHighlightButRingsOnDoubleClick)
{
    // The lock keeps the cell out of any highlight, but it can still hold the cursor and the
    // anchor.
    m_editor->lockCell(3, 4);
    leftClick(cell(0, 0));
    ctrlClick(cell(1, 1));
    expectHighlight(0, 0, 1, 1);

    leftClick(cell(3, 4));
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_EQ(m_editor->anchorRow(), 3);
    EXPECT_EQ(m_editor->anchorCol(), 4);

    // A Ctrl + click from there highlights the block but not the locked anchor cell.
    ctrlClick(cell(4, 5));
    EXPECT_FALSE(m_editor->isCellHighlighted(3, 4));
    EXPECT_TRUE(m_editor->isCellHighlighted(3, 5));
    EXPECT_TRUE(m_editor->isCellHighlighted(4, 4));
    EXPECT_TRUE(m_editor->isCellHighlighted(4, 5));

    // The bell is compared with its count just before the double click, so earlier rings do not
    // matter. It takes the place of the dialog, and the focus has to stay on the editor.
    const unsigned long bells = m_editor->bells();
    doubleClick(cell(3, 4));
    EXPECT_EQ(m_editor->bells(), bells + 1);
    EXPECT_TRUE(m_editor->dialogs.empty());
    EXPECT_EQ(wxWindow::FindFocus(), m_editor);
}

TEST_F(TableEditorMouseTest, HeaderClicksHighlightOnlyTheUnlockedCellsOfTheLine)
{
    // Row 2 is locked from end to end, so it also takes one cell out of each column case. Column 3
    // loses rows 0 and 2, and column 1 loses rows 2 and 4.
    for (int c = 0; c < 6; ++c)
        m_editor->lockCell(2, c);
    m_editor->lockCell(4, 1);
    m_editor->lockCell(0, 3);

    struct Case
    {
        const char* name;
        bool row;
        int index;
        std::vector<std::pair<int, int>> highlighted;
    };
    // A line with nothing to highlight still clears the old block: for row 2 the expected list is
    // empty, so (5, 4) and (5, 5) must have lost their highlight as well.
    const Case cases[] = {
        {"row all locked", true, 2, {}},
        {"row one locked", true, 4, {{4, 0}, {4, 2}, {4, 3}, {4, 4}, {4, 5}}},
        {"column with locks", false, 3, {{1, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {"column one lock", false, 1, {{0, 1}, {1, 1}, {3, 1}, {5, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A block from an earlier click is replaced, and the cursor stays.
        leftClick(cell(5, 5));
        ctrlClick(cell(5, 4));
        leftClick(c.row ? rowHeader(c.index) : colHeader(c.index));
        EXPECT_EQ(m_editor->cursorRow(), 5);
        EXPECT_EQ(m_editor->cursorCol(), 4);
        // A header click leaves no anchor behind, although the cursor stays where the last cell
        // click put it.
        EXPECT_EQ(m_editor->anchorRow(), -1);
        EXPECT_EQ(m_editor->anchorCol(), -1);
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 6; ++col)
            {
                SCOPED_TRACE(testing::Message() << "cell " << r << "," << col);
                bool expected = false;
                for (const auto& p : c.highlighted)
                    expected = expected || (p.first == r && p.second == col);
                EXPECT_EQ(m_editor->isCellHighlighted(r, col), expected);
            }
    }
}

TEST_F(TableEditorMouseTest, CtrlClickRightAfterADoubleClickMakesTheAnchor)
{
    leftClick(cell(1, 1));
    doubleClick(cell(2, 2));
    ASSERT_EQ(m_editor->dialogs.size(), 1u);
    EXPECT_EQ(m_editor->dialogs[0].cursorRow, 2);
    EXPECT_EQ(m_editor->dialogs[0].cursorCol, 2);
    EXPECT_EQ(m_editor->editorText(), "");
    // The double click leaves the editor without an anchor, so the next Ctrl + click has nothing
    // to span a block from. It sets the anchor and the cursor and highlights nothing.
    EXPECT_EQ(m_editor->anchorRow(), -1);

    ctrlClick(cell(4, 3));
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_EQ(m_editor->anchorRow(), 4);
    EXPECT_EQ(m_editor->anchorCol(), 3);
    EXPECT_EQ(m_editor->cursorRow(), 4);
    EXPECT_EQ(m_editor->cursorCol(), 3);

    // From that anchor a second Ctrl + click replaces the block by a new one.
    ctrlClick(cell(5, 5));
    expectHighlight(4, 3, 5, 5);
    // The block is spanned anew from the anchor (4, 3) to the clicked cell, here up and to the
    // left, so rows 3 to 4 and columns 2 to 3. The cells down to (5, 5) lose their highlight, and
    // the anchor does not move.
    ctrlClick(cell(3, 2));
    expectHighlight(3, 2, 4, 3);
    EXPECT_EQ(m_editor->anchorRow(), 4);
    EXPECT_EQ(m_editor->anchorCol(), 3);
}

TEST_F(TableEditorMouseTest, ADragHighlightsFromThePressedCellAndSkipsLockedCells)
{
    m_editor->lockCell(2, 2);
    // Down on one cell, through another, up on a third: the block from the first to the last.
    const auto drag = [this](const wxPoint& from, const wxPoint& through, const wxPoint& to) {
        // The button goes down in one call and up in another, with two moves between them, so the
        // editor sees motion while the button is held.
        mouse(from, "mousedown 1");
        ASSERT_TRUE(CanvasProbes::pointTo(m_editor, through));
        ASSERT_TRUE(CanvasProbes::pointTo(m_editor, to));
        // The moves above went past mouse(), so the new place is noted by hand. Otherwise the
        // release would first move the pointer onto its own place and wait for a motion.
        m_pointer = to;
        mouse(to, "mouseup 1");
    };
    drag(cell(1, 1), cell(2, 3), cell(3, 4));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(m_editor->isCellHighlighted(r, c), r >= 1 && r <= 3 && c >= 1 && c <= 4 && !(r == 2 && c == 2))
                << r << "," << c;
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    EXPECT_EQ(m_editor->anchorRow(), 1);
    EXPECT_EQ(m_editor->anchorCol(), 1);

    // Back onto the pressed cell the block shrinks to it; the pointer moving on with the
    // button up changes nothing.
    drag(cell(4, 4), cell(5, 5), cell(4, 4));
    expectHighlight(4, 4, 4, 4);
    ASSERT_TRUE(CanvasProbes::pointTo(m_editor, cell(0, 0)));
    expectHighlight(4, 4, 4, 4);
    EXPECT_EQ(m_editor->cursorRow(), 4);

    // Shift + click grows the block from the anchor as Ctrl + click does.
    leftClick(cell(0, 0));
    mouse(cell(1, 3), "keydown shift click 1 keyup shift");
    expectHighlight(0, 0, 1, 3);

    // In edit mode a drag selects nothing.
    m_ownerIF.editing = true;
    leftClick(cell(5, 0));
    drag(cell(5, 0), cell(4, 1), cell(3, 2));
    expectHighlight(0, 0, 1, 3);
    m_ownerIF.editing = false;
    EXPECT_TRUE(m_modals.shown.empty());
}

TEST_F(TableEditorMouseTest, ARightClickKeepsTheBlockForTheMenuCommand)
{
    leftClick(cell(1, 1));
    ctrlClick(cell(2, 3));
    // The points are column first, then row: columns 1 to 3 in rows 1 to 2, the same block as the
    // two clicks above.
    m_editor->block = wxRect(wxPoint(1, 1), wxPoint(3, 2));
    // The entry that locks cells. The locks afterwards show which cells the command worked on: the
    // six of the block, not just the one under the pointer.
    m_editor->choose = 2004;
    rightClick(cell(2, 2));
    ASSERT_EQ(m_editor->menus.size(), 1u);
    EXPECT_TRUE(m_editor->menus[0].blockHighlighted);
    EXPECT_EQ(m_editor->cursorRow(), 2);
    EXPECT_EQ(m_editor->cursorCol(), 2);
    EXPECT_EQ(m_editor->anchorRow(), -1);
    // The anchor is gone and the cursor has moved inside the block, yet the highlight was still
    // whole when the menu opened.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
        {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            EXPECT_EQ(m_editor->isCellLocked(r, c), r >= 1 && r <= 2 && c >= 1 && c <= 3);
        }
}

TEST_F(TableEditorMouseTest, TheCellMenuFollowsTheCursorCellsLockAndChange)
{
    const std::vector<int> head = {2014, 2015, kSeparator};
    const std::vector<int> steps = {2001, 2003, 2002, 2000, kSeparator};
    const std::vector<int> tail = {2007, kSeparator, 2010, kSeparator, 2016, 2017};
    // The interpolation of the highlight, or the smoothing of the cell, with or without a lock.
    const int kInterpolate = 2018;
    // Joins the groups in order, so that each case spells out only the middle part in which the
    // menus differ.
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case
    {
        const char* name;
        bool locked;
        bool modified;
        bool highlightElsewhere;
        std::vector<int> ids;
    };
    // A locked cell loses the step entries and gets 2005 in place of 2004. A highlight elsewhere
    // brings 2004 back, but not the steps. 2006 appears only for a cell that is changed and not
    // locked.
    const std::vector<Case> cases = {
        {"plain", false, false, false, join({head, steps, {2004, 2008, 2009, kSeparator, kInterpolate, kSeparator}, tail})},
        {"modified", false, true, false, join({head, steps, {2004, 2008, 2009, kSeparator, kInterpolate, kSeparator, 2006}, tail})},
        {"locked", true, false, false, join({head, {2005, 2008, 2009, kSeparator, kInterpolate, kSeparator}, tail})},
        {"locked and modified", true, true, false, join({head, {2005, 2008, 2009, kSeparator, kInterpolate, kSeparator}, tail})},
        {"locked with a highlight", true, true, true, join({head, {2004, 2008, 2009, kSeparator, kInterpolate, kSeparator}, tail})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_editor->menus.clear();
        // Undoes what the previous case left behind, as all cases share one editor and one cell.
        // The value is also set each time, with 0.0 standing for an unchanged cell.
        m_editor->unlockAllCells();
        m_editor->clearHighlight();
        ASSERT_TRUE(m_editor->setCellValue(3, 3, c.modified ? 5.0 : 0.0));
        if (c.locked)
            m_editor->lockCell(3, 3);
        if (c.highlightElsewhere)
            m_editor->highlightCell(0, 0);
        rightClick(cell(3, 3));
        ASSERT_EQ(m_editor->menus.size(), 1u);
        EXPECT_EQ(idsOf(m_editor->menus[0]), c.ids);
        for (const auto& e : m_editor->menus[0].entries)
        {
            SCOPED_TRACE(e.id);
            EXPECT_TRUE(e.enabled);
            EXPECT_FALSE(e.checkable);
        }
    }
}

TEST_F(TableEditorMouseTest, EntryTextsAreTitleSuffixTabAndKeysWithStepsInTheValueFormat)
{
    // Six wide with two decimals: 12.50 is padded with one space and 0.50 with two. The gap after
    // the title in the expected texts comes from this padding alone.
    ASSERT_TRUE(m_editor->setDigits(6, 2));
    ASSERT_TRUE(m_editor->setSmallStep(0.5));
    ASSERT_TRUE(m_editor->setLargeStep(12.5));
    rightClick(cell(1, 1));
    ASSERT_EQ(m_editor->menus.size(), 1u);
    std::vector<std::pair<int, wxString>> labels;
    for (const auto& e : m_editor->menus[0].entries)
    {
        if (e.id == kSeparator)
            continue;
        labels.emplace_back(e.id, e.label);
        EXPECT_EQ(e.help, "") << e.id;
    }
    // Entry 2006 is missing although its key is in the profile, because the clicked cell has not
    // been changed.
    const std::vector<std::pair<int, wxString>> expected = {
        // Two keys are more than the shortcut column shows: they are part of the text.
        {2014, "Multiply (Ctrl+M, Alt+M)"},
        // No title and no key: the menu keeps no empty shortcut text.
        {2015, " "},
        {2001, "Down 12.50\tF"},
        {2003, "Down  0.50\tW"},
        {2002, "Up  0.50\tE"},
        {2000, "Up 12.50\tR"},
        {2004, "Lock \tL"},
        {2008, "Lock all \tCtrl+L"},
        {2009, "Unlock all \tShift+L"},
        {2018, " "},
        {2007, "Undo all \tCtrl+U"},
        {2010, "Accept All Changes"},
        {2016, "Import"},
        {2017, "Remap"},
    };
    EXPECT_EQ(labels, expected);

    // The three-wide, one-decimal format of the built-in digits.
    m_editor->menus.clear();
    // At three wide 1.0 fills the field, so the number follows the title without a space. 0.25 is
    // exact in binary and lies halfway, and it is expected as 0.2 with one decimal.
    ASSERT_TRUE(m_editor->setDigits(3, 1));
    ASSERT_TRUE(m_editor->setSmallStep(0.25));
    ASSERT_TRUE(m_editor->setLargeStep(1.0));
    rightClick(cell(2, 2));
    ASSERT_EQ(m_editor->menus.size(), 1u);
    // Positions 3 and 4 are the first two step entries, after two commands and a separator.
    ASSERT_GT(m_editor->menus[0].entries.size(), 4u);
    EXPECT_EQ(m_editor->menus[0].entries[3].label, "Down1.0\tF");
    EXPECT_EQ(m_editor->menus[0].entries[4].label, "Down0.2\tW");
}

TEST_F(TableEditorMouseTest, TheHeaderMenuDisablesInsertForRowZeroAndTheLastColumn)
{
    struct Case
    {
        const char* name;
        bool row;
        int index;
        bool insert;
    };
    // The insert entry is still listed where it cannot be used, only disabled. Rows lose it at
    // their first index and columns at their last, so the neighbours 1 and 4 are tried as well.
    const Case cases[] = {
        {"row 0", true, 0, false},   {"row 1", true, 1, true},      {"row 5", true, 5, true},
        {"column 0", false, 0, true}, {"column 4", false, 4, true}, {"column 5", false, 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_editor->menus.clear();
        rightClick(c.row ? rowHeader(c.index) : colHeader(c.index));
        ASSERT_EQ(m_editor->menus.size(), 1u);
        const auto& entries = m_editor->menus[0].entries;
        ASSERT_EQ(idsOf(m_editor->menus[0]), (std::vector<int>{2011, 2012, 2013}));
        EXPECT_EQ(entries[0].label, "Edit");
        EXPECT_EQ(entries[1].label, "Move");
        EXPECT_EQ(entries[2].label, "Insert");
        EXPECT_TRUE(entries[0].enabled);
        EXPECT_TRUE(entries[1].enabled);
        EXPECT_EQ(entries[2].enabled, c.insert);
        // Closed without a choice: the picked header stays.
        EXPECT_EQ(m_editor->selectedRowLabel(), c.row ? c.index : -1);
        EXPECT_EQ(m_editor->selectedColLabel(), c.row ? -1 : c.index);
    }
    EXPECT_TRUE(m_editor->dialogs.empty());
}

TEST_F(TableEditorMouseTest, EditAfterAColumnDoubleClickOpensTheRowDialogOfTheRightClickedRow)
{
    // Leaves a column as the last header used. The row dialog opened next must not find it still
    // picked, or it could not tell which of the two to edit.
    doubleClick(colHeader(2));
    ASSERT_EQ(m_editor->dialogs.size(), 1u);
    EXPECT_EQ(m_editor->dialogs[0].selectedCol, 2);
    EXPECT_EQ(m_editor->dialogs[0].selectedRow, -1);

    // The Edit entry of the header menu, picked by the right click that follows.
    m_editor->choose = 2011;
    rightClick(rowHeader(4));
    ASSERT_EQ(m_editor->dialogs.size(), 2u);
    EXPECT_EQ(m_editor->dialogs[1].selectedRow, 4);
    EXPECT_EQ(m_editor->dialogs[1].selectedCol, -1);
    // Once the dialog has been answered neither header stays picked, unlike after a menu closed
    // without a choice.
    EXPECT_EQ(m_editor->selectedRowLabel(), -1);
    EXPECT_EQ(m_editor->selectedColLabel(), -1);
}

TEST_F(TableEditorMouseTest, InEditModeLeftButtonsDoNothingAndTheCellMenuEndsWithTheOwnersEntries)
{
    leftClick(cell(1, 1));
    ctrlClick(cell(2, 2));
    m_ownerIF.editing = true;
    // Taken once the block is in place; from here none of the five left-button actions may cause a
    // repaint.
    const unsigned refreshes = m_editor->refreshes;
    leftClick(cell(4, 4));
    ctrlClick(cell(5, 5));
    doubleClick(cell(3, 0));
    leftClick(rowHeader(5));
    doubleClick(colHeader(4));
    EXPECT_EQ(m_editor->refreshes, refreshes);
    EXPECT_EQ(m_editor->cursorRow(), 2);
    EXPECT_EQ(m_editor->cursorCol(), 2);
    EXPECT_EQ(m_editor->anchorRow(), 1);
    expectHighlight(1, 1, 2, 2);
    EXPECT_TRUE(m_editor->dialogs.empty());
    EXPECT_EQ(m_editor->selectedColLabel(), -1);

    // The right button still works in edit mode: it moves the cursor and opens the menus.
    rightClick(cell(4, 4));
    EXPECT_EQ(m_editor->cursorRow(), 4);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    rightClick(rowHeader(3));
    ASSERT_EQ(m_editor->menus.size(), 2u);
    const auto cellIds = idsOf(m_editor->menus[0]);
    // Needed before stepping back four entries from the end, which a shorter list would not allow.
    ASSERT_GE(cellIds.size(), 4u);
    EXPECT_EQ(std::vector<int>(cellIds.end() - 4, cellIds.end()),
              (std::vector<int>{2016, 2017, kSeparator, kOwnerEntry}));
    // The header menu is not offered to the owner, even in edit mode.
    EXPECT_EQ(idsOf(m_editor->menus[1]), (std::vector<int>{2011, 2012, 2013}));

    // Out of edit mode the owner adds nothing.
    m_ownerIF.editing = false;
    rightClick(cell(0, 0));
    ASSERT_EQ(m_editor->menus.size(), 3u);
    EXPECT_EQ(idsOf(m_editor->menus[2]).back(), 2017);
}
