/*
 * Checks how the table editor treats the keyboard focus: it reports gaining and losing it to an
 * optional sink, and ignores a cursor move made by code while it has it. The tests pass the focus
 * between the editor and a button, which needs a shown and active frame.
 */
#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"
#include "viewers/widgets/FocusParentSinkerBase.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include "NoEditMode.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace
{
// A shown frame with the control and a button to take the focus away, on a display of its own.
class TableEditorFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "table editor focus", wxPoint(0, 0), wxSize(500, 400));
        auto* panel = new wxPanel(m_frame);
        m_editor = new QUORTableEditor(panel, &m_editManager, wxID_ANY, wxPoint(0, 0), wxSize(340, 260));
        m_other = new wxButton(panel, wxID_ANY, "other", wxPoint(360, 10));
        ASSERT_TRUE(m_editor->setTableSize(12, 16));
        m_editor->SetSize(340, 260);
        m_frame->Show();
        EventPump::forMs(50);
        ASSERT_TRUE(CanvasProbes::focusFrame(m_frame));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
    }
    // True once the toolkit names the window as focused, false after two seconds. Events are
    // pumped meanwhile, as the change may arrive through them.
    bool focus(wxWindow* window)
    {
        window->SetFocus();
        return EventPump::until([window] { return wxWindow::FindFocus() == window; }, 2000);
    }

    NoEditMode m_editManager;
    wxFrame* m_frame = nullptr;
    QUORTableEditor* m_editor = nullptr;
    wxButton* m_other = nullptr;
};
} // namespace

TEST_F(TableEditorFocusTest, GainingAndLosingTheFocusReachTheSink)
{
    // No sink: the focus moves and nothing fails.
    ASSERT_TRUE(focus(m_editor));
    ASSERT_TRUE(focus(m_other));

    RecordingSink sink;
    m_editor->setFocusParentSink(&sink);
    ASSERT_TRUE(focus(m_editor));
    // Leaves time for a report that comes after the toolkit already names the new focus window.
    EventPump::forMs(30);
    ASSERT_EQ(sink.reports, std::vector<bool>{true});
    ASSERT_TRUE(focus(m_other));
    EventPump::forMs(30);
    EXPECT_EQ(sink.reports, (std::vector<bool>{true, false}));
    // The sink ends with this test body but the editor lives on until TearDown(), so it must not
    // keep the pointer.
    m_editor->setFocusParentSink(nullptr);
}

TEST_F(TableEditorFocusTest, TheCursorStaysWhereTheUserPutItWhileFocused)
{
    int position[2] = {5, 4};
    ASSERT_TRUE(focus(m_editor));
    m_editor->highlightCell(2, 2);
    m_editor->moveCursorToPosition(position);
    // The highlight would have gone with a move.
    EXPECT_TRUE(m_editor->isCellHighlighted(2, 2));

    // The same call goes through once the button has the focus.
    ASSERT_TRUE(focus(m_other));
    m_editor->moveCursorToPosition(position);
    EXPECT_FALSE(m_editor->isCellHighlighted(2, 2));
}
