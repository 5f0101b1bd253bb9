// The 2D table editor with the keys the program installs, typed and dragged through X: Shift
// with the arrows and with a drag highlights a block, the highlight interpolates by key and by
// popup entry, Ctrl+Z and Ctrl+Y take edits back and do them again, and the page keys move
// the cursor inside the grid.
#include "QUORTableEditorKeysProbe.h"

#include "CellDialogAnswer.h"
#include "FocusedGrid.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

namespace
{
class TableEditorShippedKeysXTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxHotKeyManager::setProfile("QUORTableEditor", QUORTableEditor::defaultHotKeys());
        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor shipped keys", wxPoint(0, 0), wxSize(500, 400));
        m_owner = new wxPanel(m_frame);
        m_owner->Bind(wxEVT_TABLE_EDITOR, [this](TableEditorEvent& event) { m_codes.push_back(event.GetId()); });
        m_editor = new KeysProbedEditor(m_owner, &m_editMode, wxID_ANY, wxPoint(0, 0), wxSize(340, 260));
        m_editor->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
            m_passedOn.push_back(event.GetKeyCode());
            event.Skip();
        });
        ASSERT_NO_FATAL_FAILURE(showFocused(m_frame, m_editor));
        // Axes of even steps, so that an interpolation along them is plain arithmetic.
        QuorMatrix<double> rows(1, 6, 0.0);
        QuorMatrix<double> columns(1, 6, 0.0);
        for (unsigned i = 0; i < 6; ++i)
        {
            rows.setValue(0, i, 100.0 * i);
            columns.setValue(0, i, 1000.0 * i);
        }
        m_editor->setRowAxisValues(rows);
        m_editor->setColAxisValues(columns);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
        wxHotKeyManager::clearProfiles();
    }
    void press(const std::string& keys)
    {
        ASSERT_TRUE(CanvasProbes::key(keys));
        EventPump::forMs(20);
    }
    void expectBlock(int row1, int col1, int row2, int col2)
    {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
            {
                SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
                EXPECT_EQ(m_editor->isCellHighlighted(r, c), r >= row1 && r <= row2 && c >= col1 && c <= col2);
            }
    }
    wxPoint centreOf(int row, int col) const
    {
        const wxRect rect = m_editor->cellRect(row, col);
        return rect.GetPosition() + rect.GetSize() / 2;
    }

    CanvasProbes::PointerLock m_lock;
    SwitchableEditMode m_editMode;
    wxFrame* m_frame = nullptr;
    wxPanel* m_owner = nullptr;
    KeysProbedEditor* m_editor = nullptr;
    std::vector<int> m_codes;
    std::vector<int> m_passedOn;
};
} // namespace

TEST_F(TableEditorShippedKeysXTest, ShiftArrowsHighlightABlockThatTheInterpolationKeyFillsAndAltArrowsCopy)
{
    ASSERT_TRUE(m_editor->setCellValue(1, 1, 10.0));
    ASSERT_TRUE(m_editor->setCellValue(1, 4, 40.0));
    ASSERT_TRUE(m_editor->setCellValue(2, 1, 10.0));
    ASSERT_TRUE(m_editor->setCellValue(2, 4, 40.0));
    m_editor->placeCursor(1, 1);
    press("shift+Right shift+Right shift+Right shift+Down");
    expectBlock(1, 1, 2, 4);
    EXPECT_EQ(m_editor->cursorRow(), 2);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    // Highlighting copies nothing.
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 4), 40.0);

    // Straight lines from 10 at column 1 to 40 at column 4, in steps of 1000 along the axis.
    press("i");
    EXPECT_FALSE(m_editor->hasHighlight());
    for (int row : {1, 2})
    {
        EXPECT_DOUBLE_EQ(m_editor->getCellValue(row, 2), 20.0);
        EXPECT_DOUBLE_EQ(m_editor->getCellValue(row, 3), 30.0);
    }

    // The move with a copy of the value has Alt.
    press("alt+Right");
    EXPECT_EQ(m_editor->cursorCol(), 5);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(2, 5), 40.0);
    EXPECT_FALSE(m_editor->hasHighlight());
    EXPECT_TRUE(m_passedOn.empty());
}

TEST_F(TableEditorShippedKeysXTest, CtrlZAndCtrlYTakeBackAndRedoTypedSteppedAndInterpolatedEdits)
{
    CellDialogAnswer answers({"42"});
    ASSERT_TRUE(m_editor->setCellValue(0, 0, 10.0));
    ASSERT_TRUE(m_editor->setCellValue(0, 2, 30.0));
    m_editor->placeCursor(0, 1);
    // Typed: the digit opens the box, which asks for a value between the limits.
    press("4");
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].title, "Enter a value between 0.0 and 200.0");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.0);
    // Stepped.
    press("e");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.1);
    // Interpolated over the highlight from the left end to the right one.
    m_editor->placeCursor(0, 0);
    press("shift+Right shift+Right i");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 20.0);

    m_codes.clear();
    press("ctrl+z");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.1);
    press("ctrl+z");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.0);
    press("ctrl+z");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 0.0);
    // The owner hears of each as of a change of many cells, so it stores and sends them.
    EXPECT_EQ(m_codes, (std::vector<int>{13, 13, 13}));
    // Nothing older: the bell, and nothing changes.
    press("ctrl+z");
    EXPECT_EQ(m_editor->bells(), 1u);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 0), 10.0);

    press("ctrl+y");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.0);
    press("ctrl+shift+z");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.1);
    press("ctrl+y");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 20.0);
    press("ctrl+y");
    EXPECT_EQ(m_editor->bells(), 2u);

    // A new edit after an undo drops what could be redone.
    press("ctrl+z");
    m_editor->placeCursor(0, 1);
    press("w");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.0);
    press("ctrl+y");
    EXPECT_EQ(m_editor->bells(), 3u);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(0, 1), 42.0);
    EXPECT_TRUE(m_passedOn.empty());
}

TEST_F(TableEditorShippedKeysXTest, ThePopupEntryInterpolatesTheHighlightAndCtrlZTakesItBack)
{
    ASSERT_TRUE(m_editor->setCellValue(3, 0, 0.0));
    ASSERT_TRUE(m_editor->setCellValue(5, 0, 100.0));
    m_editor->placeCursor(3, 0);
    press("shift+Down shift+Down");
    expectBlock(3, 0, 5, 0);
    // The entry of the cell menu, as a click on it sends it.
    m_editor->popupCommand(2018);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(4, 0), 50.0);
    EXPECT_FALSE(m_editor->hasHighlight());
    press("ctrl+z");
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(4, 0), 0.0);
}

TEST_F(TableEditorShippedKeysXTest, ShiftDragHighlightsTheBlockFromTheAnchor)
{
    // A second press read as a double click would open the value box: none may stay open.
    CellDialogAnswer answers;
    ASSERT_TRUE(CanvasProbes::clickAt(m_editor, centreOf(1, 1)));
    EventPump::until([] { return false; }, 600);
    ASSERT_TRUE(CanvasProbes::xdotool("keydown shift mousedown 1"));
    EventPump::forMs(80);
    ASSERT_TRUE(CanvasProbes::pointTo(m_editor, centreOf(2, 2)));
    ASSERT_TRUE(CanvasProbes::pointTo(m_editor, centreOf(3, 4)));
    ASSERT_TRUE(CanvasProbes::xdotool("mouseup 1 keyup shift"));
    EventPump::forMs(120);
    expectBlock(1, 1, 3, 4);
    EXPECT_EQ(m_editor->cursorRow(), 3);
    EXPECT_EQ(m_editor->cursorCol(), 4);
    EXPECT_DOUBLE_EQ(m_editor->getCellValue(3, 4), 0.0);
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(TableEditorShippedKeysXTest, PageKeysMoveTheCursorInsideTheGridAndGoNoFurther)
{
    ASSERT_TRUE(m_editor->setTableSize(14, 4));
    m_editor->SetSize(340, 260);
    EventPump::forMs(50);
    m_editor->SetFocus();
    m_editor->placeCursor(0, 2);
    press("Next");
    EXPECT_GT(m_editor->cursorRow(), 0);
    EXPECT_EQ(m_editor->cursorCol(), 2);
    for (int i = 0; i < 14; ++i)
        press("Next");
    EXPECT_EQ(m_editor->cursorRow(), 13);
    press("Prior");
    EXPECT_LT(m_editor->cursorRow(), 13);
    for (int i = 0; i < 14; ++i)
        press("Prior");
    EXPECT_EQ(m_editor->cursorRow(), 0);
    EXPECT_EQ(m_editor->cursorCol(), 2);
    // The keys stay with the grid: nothing went on to the dialog around it.
    EXPECT_TRUE(m_passedOn.empty());
    EXPECT_EQ(wxWindow::FindFocus(), m_editor);
}
