/*
 * Drives a progress dialog through the observer interface: a start call opens it, number and text
 * calls update it, and finish and destroyDialog end it. A small subclass exposes the dialog held
 * by the observer, so the tests can read title, range, value and message directly. Cancel is
 * simulated with a button event, and a recording observer shows what is then passed on. The
 * fixture keeps a visible frame around as the possible parent and as a window whose enabled state
 * can be checked.
 */
#include "shell/gui/ProgressBarObserver.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
// Opens up the inherited m_dialog for reading. The destructor removes a dialog that is still open,
// so it does not carry over into the next test.
class ProgressBarUnderTest : public ProgressBarObserver
{
public:
    wxProgressDialog* dialog() const { return m_dialog; }
    ~ProgressBarUnderTest() override { destroyDialog(); }
};

// Separates the single-number notifications, which are kept in order, from two other kinds, which
// are merely counted. The using line keeps the remaining base overloads visible beside the
// overrides.
class NumberRecorder : public ObserverBase
{
public:
    using ObserverBase::notify;
    void notify(int value) override { numbers.push_back(value); }
    void notify(int value, int total) override { ++others; }
    void notify(const wxString& text) override { ++others; }
    std::vector<int> numbers;
    int others = 0;
};

// Looks at direct children and not deeper, and wants the whole label to match.
bool hasLabel(wxWindow* window, const wxString& label)
{
    for (wxWindow* child : window->GetChildren())
    {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text && text->GetLabel() == label)
            return true;
    }
    return false;
}

// Sends the click straight to the button's handlers, so neither mouse input nor a running event
// loop is needed. ASSERT_NE leaves this function early if the dialog has no Cancel button.
void pressCancel(wxProgressDialog* dialog)
{
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

class ProgressBarObserverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "progress owner");
        m_frame->Show();
    }
    // Destroy is the wxWidgets way to end a top-level window; it may delay the actual deletion, so
    // the frame is not deleted directly.
    void TearDown() override { m_frame->Destroy(); }

    wxFrame* m_frame = nullptr;
};
}

TEST_F(ProgressBarObserverTest, TheStartHookOpensAnAbortableTimedDialogUnderTheParent)
{
    ProgressBarUnderTest progress;
    // The parent has to be set before the start call, since the dialog is created there.
    progress.setParent(m_frame);
    progress.notify("Packing report", "Packed entries", 50);
    wxProgressDialog* dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Packing report");
    EXPECT_EQ(dialog->GetMessage(), "");
    EXPECT_EQ(dialog->GetRange(), 50);
    EXPECT_EQ(dialog->GetParent(), m_frame);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_NE(dialog->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_TRUE(hasLabel(dialog, "Elapsed time:"));
    EXPECT_TRUE(hasLabel(dialog, "Estimated time:"));
    EXPECT_TRUE(hasLabel(dialog, "Remaining time:"));
}

TEST_F(ProgressBarObserverTest, ValueAndTotalMoveTheGaugeAndShowTheTotal)
{
    ProgressBarUnderTest progress;
    progress.notify("Packing report", "Packed entries", 50);
    // The first number moves the gauge and the second is appended to the message given at the
    // start: 3 and 7 give value 3 and "Packed entries 7". The total does not change the position.
    progress.notify(3, 7);
    EXPECT_EQ(progress.dialog()->GetValue(), 3);
    EXPECT_EQ(progress.dialog()->GetMessage(), "Packed entries 7");
}

TEST_F(ProgressBarObserverTest, AValueBeyondTheRangeStopsAtItsEnd)
{
    ProgressBarUnderTest progress;
    progress.notify("Packing report", "Packed", 10);
    // With a range of 10, the value -4 is held at 0 and the value 12 at 10, even though the second
    // call names a total of 12.
    progress.notify(-4, 10);
    EXPECT_EQ(progress.dialog()->GetValue(), 0);
    progress.notify(12, 12);
    EXPECT_EQ(progress.dialog()->GetValue(), 10);
}

TEST_F(ProgressBarObserverTest, APulseDialogShowsItsMessageUnchangedBeforeTheNumber)
{
    ProgressBarUnderTest progress;
    // The percent sign in the message must survive, so the text cannot serve as a format string.
    // The trailing space is kept too, and the number 7 is placed directly behind it.
    progress.startPulse("Searching", "50% done, step ");
    wxProgressDialog* dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Searching");
    EXPECT_EQ(dialog->GetMessage(), "50% done, step ");
    EXPECT_EQ(dialog->GetRange(), 1000);
    EXPECT_NE(dialog->FindWindow(wxID_CANCEL), nullptr);
    EXPECT_FALSE(hasLabel(dialog, "Elapsed time:"));

    progress.notify(7);
    EXPECT_EQ(dialog->GetMessage(), "50% done, step 7");
    // A text replaces the whole message, including the prefix from startPulse.
    progress.notify(wxString("Reading sector 12"));
    EXPECT_EQ(dialog->GetMessage(), "Reading sector 12");
}

TEST_F(ProgressBarObserverTest, AfterCancelTheNumberAndTextHooksTellTheObserversZero)
{
    ProgressBarUnderTest progress;
    NumberRecorder first, second;
    progress.addObserver(&first);
    progress.addObserver(&second);
    progress.notify("Download", "Bytes", 100);
    // Before Cancel a plain number updates the dialog and tells the observers nothing.
    progress.notify(5);
    EXPECT_TRUE(first.numbers.empty());

    pressCancel(progress.dialog());
    // The value-and-total hook does not look at Cancel.
    progress.notify(10, 100);
    EXPECT_TRUE(first.numbers.empty());

    // Cancel is noticed at the next number or text call. The observers then get 0 instead of the
    // 11, and the later text sends another 0, so the signal repeats with each such call.
    progress.notify(11);
    EXPECT_EQ(first.numbers, (std::vector<int>{0}));
    EXPECT_EQ(second.numbers, (std::vector<int>{0}));
    progress.notify(wxString("still cancelled"));
    EXPECT_EQ(first.numbers, (std::vector<int>{0, 0}));
    EXPECT_EQ(second.numbers, (std::vector<int>{0, 0}));
    EXPECT_EQ(first.others, 0);
}

TEST_F(ProgressBarObserverTest, WithoutADialogEveryHookDoesNothing)
{
    ProgressBarUnderTest progress;
    NumberRecorder recorder;
    progress.addObserver(&recorder);
    // No start call came before, so each call must cope with a null dialog, and none may be
    // mistaken for a cancel.
    progress.notify(1);
    progress.notify(1, 2);
    progress.notify(wxString("text"));
    progress.finish();
    progress.destroyDialog();
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_TRUE(recorder.numbers.empty());
}

TEST_F(ProgressBarObserverTest, ANewStartReplacesTheDialogStillHeld)
{
    ProgressBarUnderTest progress;
    progress.notify("First", "one", 10);
    wxProgressDialog* first = progress.dialog();
    progress.startPulse("Second", "two");
    ASSERT_NE(progress.dialog(), nullptr);
    // The old dialog is still awaiting deletion at this point, so its address cannot have been
    // reused and comparing the pointers is meaningful.
    EXPECT_NE(progress.dialog(), first);
    EXPECT_EQ(progress.dialog()->GetTitle(), "Second");
    // The old one does not stay behind, modal and disabling the windows.
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(first));
    EXPECT_FALSE(first->IsShown());
}

TEST_F(ProgressBarObserverTest, FinishThenDestroyReleasesTheDialog)
{
    ProgressBarUnderTest progress;
    progress.notify("Packing", "entries", 4);
    progress.notify(2, 4);
    wxProgressDialog* dialog = progress.dialog();
    // An open progress dialog disables the other windows of the program, here the fixture's frame,
    // although it was not set as parent.
    EXPECT_FALSE(m_frame->IsEnabled());
    progress.finish();
    // finish leaves the dialog in place; destroyDialog is the step that clears the pointer,
    // schedules the deletion and enables the frame again.
    EXPECT_EQ(progress.dialog(), dialog);
    progress.destroyDialog();
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(dialog));
    EXPECT_TRUE(m_frame->IsEnabled());
}
