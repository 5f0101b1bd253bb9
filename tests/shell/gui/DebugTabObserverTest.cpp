/*
 * Attaches an observer to a real multi-line text control and compares the control's whole value
 * after notify() and clear() calls. The fixture owns the frame, the frame owns the control, and
 * the observer is a local of each test that works on the control by pointer.
 */
#include "shell/gui/DebugTabObserver.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace
{
class DebugTabObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "debug tab");
        m_text = new wxTextCtrl(m_frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_text = nullptr;
};
}

TEST_F(DebugTabObserverTest, TheControlGetsASmallFixedPitchFont)
{
    DebugTabObserver observer(m_text);
    const wxFont font = m_text->GetFont();
    EXPECT_EQ(font.GetPointSize(), 8);
    EXPECT_TRUE(font.IsFixedWidth()) << font.GetFaceName();
}

TEST_F(DebugTabObserverTest, EachTextBecomesALineAndAnEmptyTextNothing)
{
    DebugTabObserver observer(m_text);
    observer.notify(wxString(""));
    EXPECT_EQ(m_text->GetValue(), "");
    observer.notify(wxString("abc"));
    EXPECT_EQ(m_text->GetValue(), "abc\n");
    observer.notify(wxString(""));
    // The percent sign must come out unchanged, which it would not if the text were used as a
    // format string.
    observer.notify(wxString("100% done"));
    EXPECT_EQ(m_text->GetValue(), "abc\n100% done\n");
}

TEST_F(DebugTabObserverTest, NumbersAndStartsAddNothing)
{
    DebugTabObserver observer(m_text);
    // Called through the base class because a notify() declared in the derived class hides the
    // base overloads it does not repeat.
    ObserverBase& base = observer;
    base.notify(3);
    base.notify(3, 7);
    base.notify("title", "message", 10);
    base.notify(1, &observer);
    EXPECT_EQ(m_text->GetValue(), "");
}

TEST_F(DebugTabObserverTest, ClearEmptiesTheControl)
{
    DebugTabObserver observer(m_text);
    observer.notify(wxString("one"));
    observer.notify(wxString("two"));
    observer.clear();
    EXPECT_EQ(m_text->GetValue(), "");
    // Clearing must leave the observer usable, with the next text starting on the first line.
    observer.notify(wxString("three"));
    EXPECT_EQ(m_text->GetValue(), "three\n");
}
