/*
 * Checks the table editor's commands without a shown window: how keys, key texts, symbols and
 * hot-key profiles map onto command indexes, and what the popup and range operations do to cells.
 * Tests call the editor directly or hand it built events, while the fixture's panel copies each
 * table event it receives into m_events. Those events are read after settle() has let the event
 * loop run. Profiles live in static state of wxHotKeyManager, so a test that sets one clears it
 * again at its end.
 */
#include "QUORTableEditorKeysProbe.h"

#include "support/FreshHotKeyTree.h"
#include "support/ModalRecorder.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <iterator>
#include <map>
#include <vector>

namespace
{
// The control in a hidden frame, its reports collected by the owner.
class TableEditorKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor commands", wxDefaultPosition, wxSize(500, 400));
        m_owner = new wxPanel(m_frame);
        // The handler captures this and writes to m_events, so the panel must not outlive the
        // fixture; TearDown sees to that.
        m_owner->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& event) {
            m_events.push_back({event.GetId(), event.getCellX(), event.getCellY(), event.getValue(), event.isFlag1()});
        });
        m_editor = new KeysProbedEditor(m_owner, &m_editMode);
        // 14 rows by 16 columns, so the last cell is (13, 15); the bounds tests below use row 14
        // as the first one outside.
        ASSERT_TRUE(m_editor->setTableSize(14, 16));
    }
    void TearDown() override
    {
        // Destroying a top-level window is deferred in wxWidgets. Pumping the loop here lets the
        // frame and its children go while m_editMode and m_events, which they refer to, still
        // exist.
        m_frame->Destroy();
        EventPump::forMs(10);
    }
    // Cell values change within the call, but the owner's events are looked at only after the loop
    // has had time to deliver them. A count taken without this wait could miss some, and a check
    // for no events could pass for the wrong reason.
    void settle() { EventPump::forMs(20); }

    // The cell editor a typed digit opens is answered with Cancel.
    ModalRecorder m_modals{wxID_CANCEL};
    SwitchableEditMode m_editMode;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    KeysProbedEditor* m_editor = nullptr;
    std::vector<PostedTableEvent> m_events;
};

// Builds a key-down event without a keyboard. Each modifier bit is tested on its own, so a
// combination such as wxMOD_CONTROL | wxMOD_SHIFT sets both flags and leaves Alt and Meta off.
wxKeyEvent keyEvent(int code, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetAltDown(modifiers & wxMOD_ALT);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetMetaDown(modifiers & wxMOD_META);
    return event;
}
} // namespace

TEST_F(TableEditorKeysTest, BuiltInKeysAreFoundWhateverTheLetterCaseAndMeta)
{
    // The expected command is an index into the editor's command list, or -1 when no binding fits.
    // Modifiers must match as a whole apart from Meta: Ctrl+L gives 19, yet Ctrl+Shift+L gives -1,
    // and E stops being command 0 once Alt is held.
    const struct
    {
        int code;
        int modifiers;
        int command;
    } rows[] = {
        {'e', 0, 0},
        {'E', 0, 0},
        {WXK_LEFT, wxMOD_SHIFT, 8},
        {WXK_LEFT, wxMOD_SHIFT | wxMOD_META, 8},
        {'L', wxMOD_CONTROL | wxMOD_SHIFT, -1},
        {'l', wxMOD_CONTROL, 19},
        {WXK_RIGHT, wxMOD_CONTROL, 13},
        {WXK_RETURN, 0, 22},
        {WXK_NUMPAD_DIVIDE, 0, 27},
        {WXK_SPACE, 0, 28},
        {'E', wxMOD_ALT, -1},
        {WXK_F5, 0, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(m_editor->findKeyBinding(row.code, row.modifiers), row.command);
    }
    // Tried in both orders, since a comparison that folds just one of its arguments could pass one
    // way and fail the other. The bracket pair below is 0x5B and 0x7B, 0x20 apart exactly as 'A'
    // and 'a' are, so folding by that distance alone would wrongly call them equal.
    EXPECT_FALSE(QUORTableEditor::isSameKey(WXK_UP, WXK_RIGHT));
    EXPECT_FALSE(QUORTableEditor::isSameKey(WXK_RIGHT, WXK_UP));
    // Only letters compare without case: '[' and '{' are no letters.
    EXPECT_FALSE(QUORTableEditor::isSameKey('[', '{'));
    // Meta is left out of the comparison, so Shift+Meta counts as plain Shift.
    EXPECT_TRUE(QUORTableEditor::isSameModifiers(wxMOD_SHIFT, wxMOD_SHIFT | wxMOD_META));
}

TEST_F(TableEditorKeysTest, KeyTextsNameModifiersThenTheKey)
{
    EXPECT_EQ(m_editor->getKeyBindingText(19), "Ctrl+L");
    EXPECT_EQ(m_editor->getKeyBindingText(0), "E");
    EXPECT_EQ(m_editor->getKeyBindingText(22), "Enter");
    EXPECT_EQ(m_editor->getKeyBindingText(8), "Shift+Left");
    EXPECT_EQ(m_editor->getKeyBindingText(26), "NUMPAD_MULTIPLY");
    EXPECT_EQ(m_editor->getKeyBindingText(35), "");
    // The last command is 34. Index 35 is the first outside and unsigned(-1) the largest value the
    // parameter can hold; both give an empty text instead of reading past the table.
    EXPECT_EQ(m_editor->getKeyBindingText(unsigned(-1)), "");

    const struct
    {
        int code;
        int modifiers;
        const char* text;
    } rows[] = {
        {WXK_F5, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT, "Ctrl+Alt+Shift+F5"},
        {WXK_SUBTRACT, 0, "Substract"},
        {WXK_EXECUTE, 0, "Executa"},
        {WXK_F24, wxMOD_ALT, "Alt+F24"},
        {WXK_NUMPAD7, 0, "NUMPAD7"},
        {WXK_NUMPAD_PAGEUP, wxMOD_SHIFT, "Shift+NUMPAD_PAGEUP"},
        {WXK_PAGEDOWN, 0, "PageDown"},
        {WXK_ESCAPE, 0, "Esc"},
        {'~', 0, "~"},
        {WXK_SHIFT, 0, "???"},
        {200, 0, "???"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Every row rebinds the same index 30, which lies beyond the 29 built-in keys, so each
        // binding replaces the one before it and the texts checked above stay untouched.
        ASSERT_TRUE(m_editor->setKeyBinding(30, row.code, row.modifiers));
        EXPECT_EQ(m_editor->getKeyBindingText(30), row.text);
    }
    // An index past the last command is refused, and reading its key code gives 0, so the refused
    // 'X' was not stored anywhere that can be read back.
    EXPECT_FALSE(m_editor->setKeyBinding(35, 'X', 0));
    EXPECT_EQ(m_editor->getKeyBindingKeyCode(35), 0);
}

TEST_F(TableEditorKeysTest, SymbolsNameTheirCommandIndex)
{
    EXPECT_EQ(m_editor->command("QUOR_TABLE_EDITOR_CHANGE_TABLE"), 29);
    EXPECT_EQ(m_editor->command("QUOR_TABLE_EDITOR_KEY_INC_SMALL"), 0);
    EXPECT_EQ(m_editor->command("QUOR_TABLE_EDITOR_KEY_DISPLAY_HELP"), 34);
    // -1 marks a symbol that names no command here: an empty one, one in the wrong letter case,
    // since symbols are compared exactly, and one with another prefix.
    EXPECT_EQ(m_editor->command(""), -1);
    EXPECT_EQ(m_editor->command("quor_table_editor_key_inc_small"), -1);
    EXPECT_EQ(m_editor->command("TABLE_EDITOR_3D_KEY_ROTATE_LEFT"), -1);
    // The round trip from index to name and back also shows that the names are distinct: if two
    // commands shared one, the lookup could return only one of the two indexes and the other would
    // fail.
    for (int index = 0; index < QUORTableEditor::kCommandCount; ++index)
        EXPECT_EQ(m_editor->command(QUORTableEditor::getCommandName(index)), index);
}

// Hot-key profiles store the symbols while the code runs commands by name: a name that no
// longer sits at its symbol's index would run another command for the user's key.
TEST(TableEditorCommandNamesTest, EachNamedCommandIsTheSymbolTheProfilesStore)
{
    // The symbols are spelled out as literals on purpose of the comparison: taking them from the
    // editor would compare its table with itself and let a renamed symbol pass.
    const struct
    {
        int command;
        const char* symbol;
    } rows[] = {
        {QUORTableEditor::kCmdIncSmall, "QUOR_TABLE_EDITOR_KEY_INC_SMALL"},
        {QUORTableEditor::kCmdIncLarge, "QUOR_TABLE_EDITOR_KEY_INC_LARGE"},
        {QUORTableEditor::kCmdDecSmall, "QUOR_TABLE_EDITOR_KEY_DEC_SMALL"},
        {QUORTableEditor::kCmdDecLarge, "QUOR_TABLE_EDITOR_KEY_DEC_LARGE"},
        {QUORTableEditor::kCmdNavigateLeft, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_LEFT"},
        {QUORTableEditor::kCmdNavigateRight, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_RIGHT"},
        {QUORTableEditor::kCmdNavigateUp, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_UP"},
        {QUORTableEditor::kCmdNavigateDown, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_DOWN"},
        {QUORTableEditor::kCmdCopyLeft, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_LEFT"},
        {QUORTableEditor::kCmdCopyRight, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_RIGHT"},
        {QUORTableEditor::kCmdCopyUp, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_UP"},
        {QUORTableEditor::kCmdCopyDown, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_DOWN"},
        {QUORTableEditor::kCmdHighlightLeft, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_LEFT"},
        {QUORTableEditor::kCmdHighlightRight, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT"},
        {QUORTableEditor::kCmdHighlightUp, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_UP"},
        {QUORTableEditor::kCmdHighlightDown, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_DOWN"},
        {QUORTableEditor::kCmdGridTopLeft, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_GRID_LEFTTOP_CORNER"},
        {QUORTableEditor::kCmdGridBottomRight, "QUOR_TABLE_EDITOR_KEY_NAVIGATE_GRID_RIGHTBOTTOM_CORNER"},
        {QUORTableEditor::kCmdLockCells, "QUOR_TABLE_EDITOR_KEY_LOCK_CELLS"},
        {QUORTableEditor::kCmdLockAllCells, "QUOR_TABLE_EDITOR_KEY_LOCK_ALL_CELLS"},
        {QUORTableEditor::kCmdUnlockAllCells, "QUOR_TABLE_EDITOR_KEY_UNLOCK_ALL_CELLS"},
        {QUORTableEditor::kCmdInterpolate, "QUOR_TABLE_EDITOR_KEY_INTERPOLATE_CELLS"},
        {QUORTableEditor::kCmdEditValue, "QUOR_TABLE_EDITOR_KEY_EDIT_VALUE"},
        {QUORTableEditor::kCmdHighlightAll, "QUOR_TABLE_EDITOR_KEY_HIGHLIGHT_ALL_CELLS"},
        {QUORTableEditor::kCmdUndoCell, "QUOR_TABLE_EDITOR_KEY_UNDO_CELL_MODIFICATION"},
        {QUORTableEditor::kCmdUndoAllCells, "QUOR_TABLE_EDITOR_KEY_UNDO_ALL_CELLS_MODIFICATION"},
        {QUORTableEditor::kCmdMultiply, "QUOR_TABLE_EDITOR_KEY_MULTIPLY_CELLS"},
        {QUORTableEditor::kCmdDivide, "QUOR_TABLE_EDITOR_KEY_DIVIDE_CELLS"},
        {QUORTableEditor::kCmdSelectLoad, "QUOR_TABLE_EDITOR_KEY_SELECT_LOAD"},
        {QUORTableEditor::kCmdChangeTable, "QUOR_TABLE_EDITOR_CHANGE_TABLE"},
        {QUORTableEditor::kCmdWrite, "QUOR_TABLE_EDITOR_WRITE_FW_CONFIG"},
        {QUORTableEditor::kCmdBurn, "QUOR_TABLE_EDITOR_BURN_FW_CONFIG"},
        {QUORTableEditor::kCmdRefresh, "QUOR_TABLE_EDITOR_REFRESH_FW_CONFIG"},
        {QUORTableEditor::kCmdAutoFollowLoad, "QUOR_TABLE_EDITOR_KEY_AUTO_FOLLOW_LOAD"},
        {QUORTableEditor::kCmdDisplayHelp, "QUOR_TABLE_EDITOR_KEY_DISPLAY_HELP"},
    };
    // Ties the table to the command count, so a command added to the editor without a row here
    // fails the test instead of going unchecked.
    ASSERT_EQ(std::size(rows), size_t(QUORTableEditor::kCommandCount));
    for (const auto& row : rows)
        EXPECT_EQ(QUORTableEditor::getCommandName(row.command), row.symbol) << row.command;
}

TEST_F(TableEditorKeysTest, TheBuiltInProfileResolvesEachBuiltInKey)
{
    const auto profile = QUORTableEditor::builtInHotKeys();
    // Commands 0 to 28 have a built-in key. The loop below relies on that count, as it asks the
    // editor for the key of each of these indexes.
    ASSERT_EQ(profile.size(), 29u);
    // Set before the manager is made, and under the same name, so that the manager works from this
    // profile.
    wxHotKeyManager::setProfile("QUORTableEditor", profile);
    wxHotKeyManager manager("QUORTableEditor");
    for (int index = 0; index < 29; ++index)
    {
        SCOPED_TRACE(index);
        // The event is built from the editor's own key codes and modifiers, while the manager
        // resolves it through the profile's key strings. The two descriptions of each key are
        // thereby checked against each other.
        const wxKeyEvent event = keyEvent(m_editor->getKeyBindingKeyCode(unsigned(index)),
                                          m_editor->getKeyBindingModifiers(unsigned(index)));
        EXPECT_EQ(manager.GetKeyEventString(event, wxString()), QUORTableEditor::getCommandName(index));
    }
    // The profile would otherwise stay in place for later tests in the same process, which expect
    // to start without one.
    wxHotKeyManager::clearProfiles();
}

TEST_F(TableEditorKeysTest, AFreshTreesProfileBindsEveryActingCommandOnceTitledAndKeysNoTwoCommands)
{
    // What a control made on a tree without a profile of its own works with.
    FreshHotKeyTree hotKeyTree;
    // Made only for what its construction does to the tree. It comes before the manager, which
    // then reads the bindings the control left there.
    auto* fresh = new KeysProbedEditor(m_owner, &m_editMode);
    wxHotKeyManager manager("QUORTableEditor");
    fresh->Destroy();
    const auto& bindings = manager.getBindings();
    // emplace keeps the first entry and returns an iterator to it, so on a clash the maps still
    // hold the earlier owner, and the failure message can name it.
    std::map<wxString, wxString> commandOfKey;
    std::map<wxString, wxString> symbolOfTitle;
    for (const auto& binding : bindings)
    {
        SCOPED_TRACE(binding.keys.ToStdString());
        EXPECT_FALSE(binding.keys.empty());
        // One key string for two commands would leave one of them unreachable.
        const auto key = commandOfKey.emplace(binding.keys, binding.symbol);
        EXPECT_TRUE(key.second) << "also " << key.first->second;
        // The key editor picks commands by title.
        const auto title = symbolOfTitle.emplace(binding.title, binding.symbol);
        // A command may have several keys, so its title may turn up again. That is allowed as long
        // as the title leads to the same symbol; two commands under one title are not.
        EXPECT_EQ(title.first->second, binding.symbol);
        // A symbol the editor does not know would take a key and then run nothing.
        EXPECT_GE(m_editor->command(binding.symbol), 0);
    }
    for (int index = 0; index < QUORTableEditor::kCommandCount; ++index)
    {
        const wxString symbol = QUORTableEditor::getCommandName(index);
        SCOPED_TRACE(symbol.ToStdString());
        // The change-table command does nothing in this control, so it takes no key; every
        // command has its title, so that a profile can bind it.
        EXPECT_EQ(manager.GetKeyStringsBySymbol(symbol).empty(), index == 29);
        // Asked for index 29 as well, so the titles have to reach further than the list of bound
        // keys does.
        EXPECT_FALSE(manager.GetHotKeyTitleBySymbol(symbol).empty());
    }
    // The built-in keys come first of their commands, as the menu shows them.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("QUOR_TABLE_EDITOR_KEY_INC_SMALL"), "E, +, Shift+=, NumPad Add");
    // Ctrl+Z and Ctrl+Y walk the edit history in every profile; putting back the accepted
    // values keeps its own key.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("QUOR_TABLE_EDITOR_KEY_UNDO_CELL_MODIFICATION"), "U");
    // The whole key list is compared, not just its start, so an additional key given to this
    // command would fail here too.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("QUOR_TABLE_EDITOR_KEY_EDIT_VALUE"), "Enter");

    // A profile the tree has of its own stays as it is.
    wxHotKeyManager::setProfile("QUORTableEditor", {{"X", "QUOR_TABLE_EDITOR_KEY_INC_SMALL", "Up"}});
    // A second control made while a one-entry profile is set. Had it put its defaults in place or
    // added to the entry, the count on the next line would be more than 1.
    auto* own = new KeysProbedEditor(m_owner, &m_editMode);
    EXPECT_EQ(wxHotKeyManager("QUORTableEditor").getBindings().size(), 1u);
    own->Destroy();
    wxHotKeyManager::clearProfiles();
}

TEST_F(TableEditorKeysTest, WithoutAProfileOnlyDigitsAndLettersPassOrOpen)
{
    // The tree's own profile binds nothing, so the built-in keys do not stand in.
    wxHotKeyManager::setProfile("QUORTableEditor", {});
    // Made after the empty profile is set, unlike m_editor from SetUp, so the control under test
    // is one that found a profile present but without bindings.
    auto* bare = new KeysProbedEditor(m_owner, &m_editMode);
    ASSERT_TRUE(bare->setTableSize(2, 2));
    wxKeyEvent step = keyEvent('E', 0);
    // 'E' is a built-in key for the small step. With nothing bound it must not step, and the empty
    // event list below shows that it did not.
    bare->GetEventHandler()->ProcessEvent(step);
    wxKeyEvent digit = keyEvent(WXK_NUMPAD_DECIMAL, 0);
    // The decimal key of the keypad counts as the start of a number, so it opens the cell editor
    // with "." already typed. m_modals answers the dialog with Cancel, which keeps the test from
    // waiting for a user.
    bare->GetEventHandler()->ProcessEvent(digit);
    settle();
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(bare->editorText(), ".");
    bare->Destroy();
    wxHotKeyManager::clearProfiles();
}

TEST_F(TableEditorKeysTest, HighlightRangeChecksItsBounds)
{
    // Locked first, so that the highlight has a cell to leave out.
    m_editor->lockCell(5, 5);
    EXPECT_TRUE(m_editor->highlightRange(0, 0, 13, 15));
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(m_editor->isCellHighlighted(r, c), !(r == 5 && c == 5));
    // The table counts as fully highlighted although the locked cell (5, 5) is not: locked cells
    // do not stand in the way of this flag.
    EXPECT_TRUE(m_editor->isAllHighlighted());

    m_editor->clearHighlight();
    // Rows run from 0 to 13, so row 14 is one too far, and column -1 one too few. Such a range is
    // refused whole and not trimmed to the table, as the missing highlight afterwards shows.
    EXPECT_FALSE(m_editor->highlightRange(0, 0, 14, 0));
    EXPECT_FALSE(m_editor->highlightRange(0, -1, 3, 3));
    EXPECT_FALSE(m_editor->hasHighlight());
    // Bounds in either order.
    EXPECT_TRUE(m_editor->highlightRange(3, 4, 1, 2));
    // The corners (3, 4) and (1, 2) are put in order first and cover rows 1 to 3 and columns 2 to
    // 4, so row 4 stays out.
    EXPECT_TRUE(m_editor->isCellHighlighted(1, 2));
    EXPECT_TRUE(m_editor->isCellHighlighted(3, 4));
    EXPECT_FALSE(m_editor->isCellHighlighted(4, 4));
}

TEST_F(TableEditorKeysTest, RowAndColumnFlagsCountLockedCellsAsHighlighted)
{
    m_editor->lockCell(2, 3);
    m_editor->highlightRow(2);
    // The cell and the row answer differently here: the locked cell keeps no highlight of its own,
    // but the row flag passes over it and still says yes.
    EXPECT_FALSE(m_editor->isCellHighlighted(2, 3));
    EXPECT_TRUE(m_editor->isRowHighlighted(2));
    // Only (2, 4) of this column is highlighted, and a column needs all its unlocked cells.
    EXPECT_FALSE(m_editor->isColumnHighlighted(4));
    // Row 14 does not exist, and the expected answer is true, so this flag cannot serve as a check
    // of the row number.
    EXPECT_TRUE(m_editor->isRowHighlighted(14));
    m_editor->unhighlightRow(2);
    EXPECT_FALSE(m_editor->hasHighlight());
    m_editor->highlightColumn(3);
    EXPECT_TRUE(m_editor->isColumnHighlighted(3));
    EXPECT_TRUE(m_editor->isCellHighlighted(0, 3));
    // Locking the highlight clears it.
    m_editor->lockHighlightedCells();
    EXPECT_FALSE(m_editor->hasHighlight());
    // The highlighted column was locked down to the last row, 13.
    EXPECT_TRUE(m_editor->isCellLocked(13, 3));
}

TEST_F(TableEditorKeysTest, PopupStepsRingOnALockedCellAndStopAtTheLimits)
{
    // Starts 0.1 below the upper limit of 200. The first step lands on the limit; the next two
    // have no room left and change nothing.
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 199.9));
    m_editor->popupCommand(2000);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 200.0);
    m_editor->popupCommand(2000);
    m_editor->popupCommand(2002);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 200.0);
    // Takes 0.1 off: 200.0 becomes 199.9. This is the second and last step in the test that
    // changes a value.
    m_editor->popupCommand(2003);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 199.9);
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 0.0));
    m_editor->popupCommand(2001);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.0);
    // Stopping at a limit is silent. The bell is kept for the locked cell below.
    EXPECT_EQ(m_editor->bells(), 0u);

    m_editor->popupCommand(2004);
    EXPECT_TRUE(m_editor->isCellLocked(0, 0));
    // The cell is locked now, so the step is refused with one bell, and the value is not reported.
    m_editor->popupCommand(2000);
    EXPECT_EQ(m_editor->bells(), 1u);
    m_editor->popupCommand(2005);
    EXPECT_FALSE(m_editor->isCellLocked(0, 0));
    settle();
    // A popup step that moved the cell is told to the owner as a step key's is (code 0, the
    // new value); one at a limit or on a locked cell tells nothing.
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].code, 0);
    EXPECT_EQ(m_events[0].row, 0);
    EXPECT_DOUBLE_EQ(m_events[0].value, 200.0);
    EXPECT_EQ(m_events[1].code, 0);
    EXPECT_DOUBLE_EQ(m_events[1].value, 199.9);
}

TEST_F(TableEditorKeysTest, AStepReachesALimitSinglePrecisionCannotHold)
{
    // 200.1 narrowed to single precision lies above 200.1.
    m_editor->setMaxValue(200.1);
    // The lower limit has the same trait: -0.3 in single precision lies slightly below -0.3. A
    // limit passed through a float would thus land outside the range at either end.
    m_editor->setMinValue(-0.3);
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 200.0));
    m_editor->incLarge();
    // EXPECT_DOUBLE_EQ allows only a few units in the last place of a double. The float nearest
    // 200.1 is about 0.000006 away, so a result that went through single precision would fail.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 200.1);
    ASSERT_TRUE(m_editor->setCellValue(0, 0, -0.2));
    m_editor->decLarge();
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), -0.3);
}

TEST_F(TableEditorKeysTest, RangeChangesSkipLockedCellsAndIgnoreOutsideBounds)
{
    ASSERT_TRUE(m_editor->setCellValue(1, 1, 199.95));
    m_editor->lockCell(0, 1);
    // The corners are given in reverse and cover (0, 0) to (1, 1). In the block, 199.95 + 0.1 is
    // cut back to 200.0, the locked cell (0, 1) stays at 0.0 and (0, 0) becomes 0.1.
    m_editor->changeRangeBy(1, 1, 0, 0, 0.1);
    settle();
    // One event with code 13 stands for the whole range, however many of its cells changed.
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 13);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 200.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.1);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 0.0);

    // One bound too high, then one too low. Both calls are dropped whole: the event count stays at
    // 1, and (0, 0) is not raised by the part of the range that lies inside.
    m_editor->changeRangeBy(0, 0, 14, 0, 1.0);
    m_editor->changeRangeBy(-1, 0, 0, 0, 1.0);
    settle();
    EXPECT_EQ(m_events.size(), 1u);
    // The return value says whether the cell moved: false for a locked cell, false at 200.0 with
    // no room above, true for 0.1 - 5.0, which ends on the lower limit 0.0.
    EXPECT_FALSE(m_editor->changeCellBy(0, 1, 1.0));
    EXPECT_FALSE(m_editor->changeCellBy(1, 1, 5.0));
    EXPECT_TRUE(m_editor->changeCellBy(0, 0, -5.0));
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.0);
}

TEST_F(TableEditorKeysTest, TableWidePopupCommands)
{
    ASSERT_TRUE(m_editor->setCellValue(2, 2, 20.0));
    ASSERT_TRUE(m_editor->setCellValue(3, 3, 30.0));
    m_editor->highlightCell(2, 2);
    ASSERT_TRUE(m_editor->hasModifiedCells());
    // Command 2010 accepts the present values: nothing counts as modified any more, the highlight
    // goes, and the cells keep what they hold.
    m_editor->popupCommand(2010);
    EXPECT_FALSE(m_editor->hasModifiedCells());
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(3, 3), 30.0);

    m_editor->highlightCell(4, 4);
    // Command 2008 locks the whole table, 2009 unlocks it again; the far corner (13, 15) stands
    // for the rest in the first check.
    m_editor->popupCommand(2008);
    EXPECT_TRUE(m_editor->isCellLocked(13, 15));
    EXPECT_FALSE(m_editor->hasHighlight());
    m_editor->popupCommand(2009);
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 16; ++c)
            EXPECT_FALSE(m_editor->isCellLocked(r, c) || m_editor->isCellHighlighted(r, c));

    m_editor->popupCommand(2016);
    m_editor->popupCommand(2017);
    settle();
    // m_events was never cleared, so accepting, locking and unlocking posted nothing either. Only
    // the last two commands did.
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].code, 17);
    EXPECT_EQ(m_events[1].code, 18);
    // -1 in place of a row means that the event concerns no single cell.
    EXPECT_EQ(m_events[1].row, -1);
}

TEST_F(TableEditorKeysTest, MultiplyAndDivideKeepCellsThatWouldLeaveTheLimits)
{
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 100.0));
    ASSERT_TRUE(m_editor->setCellValue(0, 1, 150.0));
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 50.0));
    m_editor->highlightRange(0, 0, 0, 1);
    // 100 * 1.5 gives 150. 150 * 1.5 would give 225, above the limit of 200, so that cell keeps
    // 150 and is not cut back to 200 as a step would be. The 50 lies outside the highlight.
    m_editor->multiplyHighlighted(1.5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 150.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 150.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 2), 50.0);
    // A zero divisor changes nothing. Dividing by -1 would give -150, below the lower limit of 0,
    // so the cells keep their value there as well.
    m_editor->divideHighlighted(0.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 150.0);
    m_editor->divideHighlighted(-1.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 150.0);
    m_editor->divideHighlighted(3.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 50.0);
    settle();
    // Unlike a step over a range, multiplying and dividing report nothing, so an owner does not
    // learn of these changes through the event.
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TableEditorKeysTest, CopyIntoTheCursorCell)
{
    ASSERT_TRUE(m_editor->setCellValue(5, 5, 42.0));
    m_editor->placeCursor(1, 1);
    // The arguments name the source cell; the target is wherever the cursor stands, here (1, 1).
    m_editor->copyToCursor(5, 5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 42.0);
    m_editor->lockCell(1, 1);
    ASSERT_TRUE(m_editor->setCellValue(5, 5, 7.0));
    // The source now holds 7.0 but the target is locked, so the copy rings, leaves 42.0 in place
    // and posts nothing.
    m_editor->copyToCursor(5, 5);
    EXPECT_EQ(m_editor->bells(), 1u);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 42.0);
    settle();
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].code, 8);
    // The event carries the target cell, not the source at (5, 5).
    EXPECT_EQ(m_events[0].row, 1);
    EXPECT_DOUBLE_EQ(m_events[0].value, 42.0);
}

TEST_F(TableEditorKeysTest, AFreshTreeReadsTheInstalledBindingsFromTheDatabases)
{
    FreshHotKeyTree hotKeyTree;
    // Needed only while it is being made: after that the databases are in the fresh tree, and the
    // manager reads them there.
    auto* fresh = new KeysProbedEditor(m_owner, &m_editMode);
    wxHotKeyManager manager("QUORTableEditor");
    fresh->Destroy();
    // Read from the copies in the writable tree, not from a table in memory.
    EXPECT_EQ(manager.getHotKeyDbFile(), FreshHotKeyTree::hotKeyDir() + "QUORTableEditor_Default.db");
    EXPECT_TRUE(wxFileExists(manager.getHotKeyDbFile()));
    // Rules out that the bindings compared below came from a profile set in memory, which would
    // make the check of the files worthless.
    EXPECT_FALSE(wxHotKeyManager::hasProfile("QUORTableEditor"));

    const auto installed = QUORTableEditor::defaultHotKeys();
    const auto& read = manager.getBindings();
    // An ASSERT, because the loop indexes both lists with the same i and would run past the
    // shorter one if the sizes differed. Matching entry by entry also fixes the order of the
    // bindings.
    ASSERT_EQ(read.size(), installed.size());
    for (size_t i = 0; i < read.size(); ++i)
    {
        SCOPED_TRACE(installed[i].keys.ToStdString());
        EXPECT_EQ(read[i].keys, installed[i].keys);
        EXPECT_EQ(read[i].symbol, installed[i].symbol);
        EXPECT_EQ(read[i].title, installed[i].title);
    }
    // Every built-in key answers its own command.
    // Every built-in key answers its own command, but Shift with an arrow: that highlights,
    // as in other grids, and the move with a copy goes to Alt with the arrow.
    for (const auto& builtIn : QUORTableEditor::builtInHotKeys())
    {
        SCOPED_TRACE(builtIn.keys.ToStdString());
        EXPECT_EQ(manager.GetHotKeyTitleBySymbol(builtIn.symbol), builtIn.title);
        // The "+L" ending keeps Shift+L in the check, while Shift+Left and the other arrows, which
        // end differently, are skipped. The title above is checked for those as well.
        if (builtIn.keys.StartsWith("Shift+") && !builtIn.keys.EndsWith("+L"))
            continue;
        // The built-in key must come first in the command's list; further keys may follow it.
        EXPECT_TRUE(manager.GetKeyStringsBySymbol(builtIn.symbol).StartsWith(builtIn.keys));
    }
    // The highlight commands keep their built-in Ctrl+arrow in front and gain Shift+arrow. The
    // copy commands are left with Alt+arrow alone, as one key string cannot serve two commands.
    const struct
    {
        const char* symbol;
        const char* keys;
    } arrows[] = {
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_LEFT", "Alt+Left"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_RIGHT", "Alt+Right"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_UP", "Alt+Up"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_COPY_DOWN", "Alt+Down"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_LEFT", "Ctrl+Left, Shift+Left"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT", "Ctrl+Right, Shift+Right"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_UP", "Ctrl+Up, Shift+Up"},
        {"QUOR_TABLE_EDITOR_KEY_NAVIGATE_AND_HIGHLIGHT_DOWN", "Ctrl+Down, Shift+Down"},
    };
    for (const auto& arrow : arrows)
    {
        SCOPED_TRACE(arrow.symbol);
        EXPECT_EQ(manager.GetKeyStringsBySymbol(arrow.symbol), arrow.keys);
    }
}
