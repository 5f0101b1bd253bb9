/*
 * Types real keys through X into a shown, focused table editor and checks the cell values, cursor,
 * highlight and events that follow. Each key is resolved by the hot-key profile set in SetUp,
 * which has to be in place before the editor is made. Events to the owner are gathered in
 * m_events, and keys the control lets through appear in m_passedOn. The press() helper runs the
 * event loop after typing, so results can be read as soon as it returns.
 */
#include "QUORTableEditorKeysProbe.h"

#include "support/ModalRecorder.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "FocusedGrid.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace
{
// A shown frame with the control focused, on a display of its own, its keys typed through X
// and resolved through a hot-key profile: the built-in keys plus three function keys.
class TableEditorKeysXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto profile = QUORTableEditor::builtInHotKeys();
        profile.push_back({"F5", "QUOR_TABLE_EDITOR_WRITE_FW_CONFIG", ""});
        profile.push_back({"F6", "QUOR_TABLE_EDITOR_BURN_FW_CONFIG", ""});
        profile.push_back({"F7", "QUOR_TABLE_EDITOR_REFRESH_FW_CONFIG", ""});
        // Binds a command that has no action in this control, for the test that such a key is
        // passed on.
        profile.push_back({"F8", "QUOR_TABLE_EDITOR_CHANGE_TABLE", ""});
        wxHotKeyManager::setProfile("QUORTableEditor", profile);

        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor keys", wxPoint(0, 0), wxSize(500, 400));
        m_owner = new wxPanel(m_frame);
        m_owner->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& event) {
            m_events.push_back({event.GetId(), event.getCellX(), event.getCellY(), event.getValue(), event.isFlag1()});
        });
        // No table size is set, so tests that do not call setTableSize work on the editor's own
        // starting table, whose last column is 5.
        m_editor = new KeysProbedEditor(m_owner, &m_editMode, wxID_ANY, wxPoint(0, 0), wxSize(340, 260));
        // A key the control passes on comes back as a character.
        m_editor->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
            m_passedOn.push_back(event.GetKeyCode());
            event.Skip();
        });
        // Ends SetUp when showFocused fails, as keys typed without the focus would go elsewhere.
        ASSERT_NO_FATAL_FAILURE(showFocused(m_frame, m_editor));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
        wxHotKeyManager::clearProfiles();
    }
    // Takes one or more keys separated by spaces. A failed ASSERT in here leaves only this helper,
    // not the calling test.
    void press(const std::string& keys)
    {
        ASSERT_TRUE(CanvasProbes::key(keys));
        EventPump::forMs(20);
    }
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const auto& e : m_events)
            out.push_back(e.code);
        return out;
    }

    CanvasProbes::PointerLock m_lock;
    // The cell editor the digits open is answered with Cancel.
    ModalRecorder m_modals{wxID_CANCEL};
    SwitchableEditMode m_editMode;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    KeysProbedEditor* m_editor = nullptr;
    std::vector<PostedTableEvent> m_events;
    std::vector<int> m_passedOn;
};
} // namespace

TEST_F(TableEditorKeysXTest, StepOnTheCursorCellPostsOncePerPressAndNothingAtTheLimit)
{
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 10.0));
    press("e e w");
    // Each press posts one event with code 0 and the value after that step: 10.0 goes to 10.1,
    // then 10.2, and back to 10.1.
    ASSERT_EQ(codes(), (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(m_events[0].value, 10.1);
    EXPECT_DOUBLE_EQ(m_events[1].value, 10.2);
    EXPECT_DOUBLE_EQ(m_events[2].value, 10.1);
    EXPECT_EQ(m_events[0].row, 0);
    EXPECT_EQ(m_events[0].col, 0);
    EXPECT_FALSE(m_events[0].flag);

    // A held key repeats key-down events without key-up: each one steps.
    m_events.clear();
    ASSERT_TRUE(CanvasProbes::xdotool("keydown e"));
    EventPump::forMs(40);
    wxKeyEvent repeat(wxEVT_KEY_DOWN);
    repeat.m_keyCode = 'E';
    // Stands in for the repeat while the key is still down. The typed press gave 10.2, so this one
    // has to give 10.3.
    m_editor->GetEventHandler()->ProcessEvent(repeat);
    ASSERT_TRUE(CanvasProbes::xdotool("keyup e"));
    EventPump::forMs(60);
    ASSERT_EQ(codes(), (std::vector<int>{0, 0}));
    EXPECT_DOUBLE_EQ(m_events[1].value, 10.3);

    // The large step reaches the upper limit and then stops there, without a bell.
    m_events.clear();
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 199.9));
    press("r");
    ASSERT_EQ(codes(), (std::vector<int>{0}));
    // The step is cut short at the limit: only 0.1 of it fits between 199.9 and 200.0.
    EXPECT_DOUBLE_EQ(m_events[0].value, 200.0);
    press("r");
    EXPECT_EQ(m_events.size(), 1u);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 200.0);
    EXPECT_EQ(m_editor->bells(), 0u);
}

TEST_F(TableEditorKeysXTest, StepOverTheWholeTablePostsTheRangeCodeOnce)
{
    ASSERT_TRUE(m_editor->setCellValue(3, 3, 50.0));
    press("ctrl+a");
    EXPECT_TRUE(m_editor->isAllHighlighted());
    press("e");
    // One event for the whole table and none per cell; it names (0, 0), while the values checked
    // below show that cells elsewhere were raised.
    ASSERT_EQ(codes(), (std::vector<int>{13}));
    EXPECT_EQ(m_events[0].row, 0);
    EXPECT_EQ(m_events[0].col, 0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(3, 3), 50.1);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(5, 5), 0.1);

    // Every cell locked: the range code still, no value changed.
    m_events.clear();
    press("ctrl+l");
    EXPECT_FALSE(m_editor->hasHighlight());
    press("e");
    ASSERT_EQ(codes(), (std::vector<int>{13}));
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(3, 3), 50.1);
    press("shift+l");
    EXPECT_FALSE(m_editor->isCellLocked(3, 3));
}

TEST_F(TableEditorKeysXTest, AHighlightWithoutAnchorRefusesTheStepOnItsCells)
{
    // As a click on a row header leaves it: the row highlighted, no anchor.
    m_editor->highlightRow(2);
    // With this gone, the highlighted cells no longer form a block that a step could work on.
    m_editor->resetAnchor();
    m_editor->placeCursor(2, 3);
    press("e");
    EXPECT_TRUE(m_events.empty());
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 3), 0.0);

    // Outside the highlighted row the step works on the cursor cell alone, posted with code 0, and
    // leaves row 2 as it was.
    m_editor->placeCursor(4, 3);
    press("e");
    ASSERT_EQ(codes(), (std::vector<int>{0}));
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(4, 3), 0.1);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 3), 0.0);
}

TEST_F(TableEditorKeysXTest, AnEmptyTableTakesNoStep)
{
    ASSERT_TRUE(m_editor->setTableSize(0, 0));
    // With no rows or columns the cursor has no cell to stand on; the steps and the highlighting
    // in between must not post or touch anything.
    press("e r w q ctrl+a e");
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TableEditorKeysXTest, SmoothingTakesTheDiagonalMeanAndRingsOnTheBorder)
{
    ASSERT_TRUE(m_editor->setTableSize(3, 3));
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 1));
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 3));
    ASSERT_TRUE(m_editor->setCellValue(2, 0, 5));
    ASSERT_TRUE(m_editor->setCellValue(2, 2, 7));
    m_editor->placeCursor(1, 1);
    press("i");
    // (1 + 3 + 5 + 7) / 4 = 4. The four cells beside the centre are 0 and do not count: with them
    // the mean of eight would be 2.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 4.0);
    EXPECT_EQ(m_editor->bells(), 0u);
    for (int col = 0; col < 3; ++col)
    {
        m_editor->placeCursor(0, col);
        press("i");
        // A cell in the top row lacks two of its diagonal neighbours, so each try rings once and
        // the count grows with the column.
        EXPECT_EQ(m_editor->bells(), unsigned(col + 1));
    }
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 0.0);
}

TEST_F(TableEditorKeysXTest, DigitsOpenTheCellEditorAndUnboundKeysAreConsumedOrPassedOn)
{
    press("ctrl+5");
    EXPECT_EQ(m_editor->editorOpened(), 0u);
    // Ctrl+5 is neither a digit to enter nor a bound command, yet it is consumed and does not come
    // back as a character.
    EXPECT_TRUE(m_passedOn.empty());

    press("5");
    EXPECT_EQ(m_editor->editorOpened(), 1u);
    EXPECT_EQ(m_editor->editorText(), "5");
    EXPECT_TRUE(m_passedOn.empty());

    press("Return");
    EXPECT_EQ(m_editor->editorOpened(), 2u);
    // Return opens the editor with no text, where a digit puts itself in as the first character.
    EXPECT_EQ(m_editor->editorText(), "");

    // A bound key without an action of its own here reads as no command: it passes on too.
    press("F8");
    EXPECT_EQ(m_editor->editorOpened(), 2u);

    press("z");
    EXPECT_EQ(m_passedOn, (std::vector<int>{WXK_F8, 'z'}));
    EXPECT_EQ(m_editor->editorOpened(), 2u);

    // A locked cell rings instead.
    m_editor->lockCell(0, 0);
    press("7 Return");
    EXPECT_EQ(m_editor->editorOpened(), 2u);
    // One bell for the digit and one for Return, and the editor opened by neither.
    EXPECT_EQ(m_editor->bells(), 2u);
    // The dialogs opened earlier must have handed the focus back, or the later keys would not have
    // arrived here.
    EXPECT_EQ(wxWindow::FindFocus(), m_editor);
}

TEST_F(TableEditorKeysXTest, KeypadMovesTheOperatingPointWithNumLockOff)
{
    // The vertical value comes first: y is 100 and x is 1000.
    m_editor->setMarkPoint(100, 1000);
    press("ctrl+KP_Prior");
    // With Ctrl the point moves by 10 and 100, without it by 1 and 10. Page Up raises both axes at
    // once and End lowers both.
    EXPECT_DOUBLE_EQ(m_editor->markY(), 110);
    EXPECT_DOUBLE_EQ(m_editor->markX(), 1100);
    press("KP_Prior");
    EXPECT_DOUBLE_EQ(m_editor->markY(), 111);
    EXPECT_DOUBLE_EQ(m_editor->markX(), 1110);
    press("KP_End");
    EXPECT_DOUBLE_EQ(m_editor->markY(), 110);
    EXPECT_DOUBLE_EQ(m_editor->markX(), 1100);
    press("KP_Left KP_Down");
    EXPECT_DOUBLE_EQ(m_editor->markY(), 109);
    EXPECT_DOUBLE_EQ(m_editor->markX(), 1090);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(TableEditorKeysXTest, InEditModeOnlyEscapeAndTheKeypadActThenTheKeyPassesOn)
{
    m_editMode.editing = true;
    m_editor->setMarkPoint(100, 1000);
    press("e 5 KP_Up");
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_editor->editorOpened(), 0u);
    EXPECT_DOUBLE_EQ(m_editor->markY(), 101);
    // All three keys are passed on, even KP_Up, which has moved the point from 100 to 101 before.
    EXPECT_EQ(m_passedOn.size(), 3u);
    press("Escape");
    // Escape gives the focus away, so no further key can be typed into the control after this.
    EXPECT_NE(wxWindow::FindFocus(), m_editor);
}

TEST_F(TableEditorKeysXTest, PlainAndCopyMovesReportTheirCells)
{
    m_editor->highlightCell(4, 4);
    press("Right");
    // A plain move posts code 19 with the cell it arrives at, and drops the highlight.
    ASSERT_EQ(codes(), (std::vector<int>{19}));
    EXPECT_EQ(m_events[0].row, 0);
    EXPECT_EQ(m_events[0].col, 1);
    EXPECT_FALSE(m_editor->hasHighlight());

    // Copying 12.5 right onto a cell accepted at 10.0, then onto one accepted at 12.5.
    m_events.clear();
    m_editor->placeCursor(1, 0);
    ASSERT_TRUE(m_editor->setCellValue(1, 0, 12.5));
    ASSERT_TRUE(m_editor->setCellValue(1, 1, 10.0));
    ASSERT_TRUE(m_editor->setCellValue(1, 2, 12.5));
    // Makes the values just set the accepted ones, so the copies below start from cells without
    // changes.
    m_editor->acceptAllCells();
    // Shift+Right copies here because the profile holds the built-in keys; in the installed
    // bindings the same key highlights.
    press("shift+Right");
    ASSERT_EQ(codes(), (std::vector<int>{8}));
    EXPECT_EQ(m_events[0].row, 1);
    EXPECT_EQ(m_events[0].col, 1);
    EXPECT_DOUBLE_EQ(m_events[0].value, 12.5);
    press("shift+Right");
    // The target already held 12.5, so nothing is posted, but the cursor moves on to it.
    EXPECT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_editor->cursorCol(), 2);

    // Onto a locked cell: the bell, the value kept, the cursor moved all the same.
    m_editor->lockCell(1, 3);
    press("shift+Right");
    EXPECT_EQ(m_editor->bells(), 1u);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 3), 0.0);
    EXPECT_EQ(m_editor->cursorCol(), 3);
    EXPECT_EQ(m_events.size(), 1u);

    // At the last column nothing moves and nothing is posted.
    m_editor->placeCursor(1, 5);
    press("Right shift+Right ctrl+Right");
    EXPECT_EQ(m_editor->cursorCol(), 5);
    EXPECT_EQ(m_events.size(), 1u);
}

TEST_F(TableEditorKeysXTest, HighlightMovesGrowTheBlockFromTheAnchor)
{
    m_editor->placeCursor(2, 2);
    press("ctrl+Right ctrl+Right ctrl+Down");
    // The first highlighting move fixes the anchor at its starting cell (2, 2). The cursor then
    // goes two right and one down to (3, 4), and the block spans the two corners.
    EXPECT_EQ(m_editor->anchorRow(), 2);
    EXPECT_EQ(m_editor->anchorCol(), 2);
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
        {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(m_editor->isCellHighlighted(r, c), r >= 2 && r <= 3 && c >= 2 && c <= 4);
        }
    EXPECT_TRUE(m_events.empty());
    // A plain move forgets both.
    press("Left");
    EXPECT_FALSE(m_editor->hasHighlight());
    // -1 means no anchor, so the next highlighting move starts a new block.
    EXPECT_EQ(m_editor->anchorRow(), -1);
}

TEST_F(TableEditorKeysXTest, RequestsToTheOwnerAndUndoAll)
{
    LogCapture log;
    press("F5 F6 F7");
    EXPECT_EQ(codes(), (std::vector<int>{14, 15, 16}));
    for (const auto& e : m_events)
    {
        // These requests concern the whole table, so they carry -1 and no cell.
        EXPECT_EQ(e.row, -1);
        EXPECT_EQ(e.col, -1);
    }
    EXPECT_TRUE(log.contains("QUOR_TABLE_EDITOR_REFRESH_FW_CONFIG"));

    m_events.clear();
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 30.0));
    ASSERT_TRUE(m_editor->setCellValue(1, 1, 40.0));
    m_editor->lockCell(1, 1);
    press("ctrl+u");
    EXPECT_EQ(codes(), (std::vector<int>{10}));
    // Nothing was accepted after the edit, so the cell returns to its starting 0.0, while the
    // locked cell keeps its 40.0.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 1), 40.0);

    // Undo of the cursor cell alone, told to the owner as a change of that cell.
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 30.0));
    press("u");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 0.0);
    // The first entry is still the code 10 from undoing all; setting the cell again has added
    // none.
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].code, 0);
    EXPECT_EQ(m_events[1].row, 0);
    EXPECT_EQ(m_events[1].col, 0);
    EXPECT_DOUBLE_EQ(m_events[1].value, 0.0);
}
