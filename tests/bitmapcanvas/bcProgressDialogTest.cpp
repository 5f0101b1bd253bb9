/*
 * Drives the progress dialog through its updates and checks the time rows, completion, cancel and
 * skip, the disabling of other windows and the style bits. Tests that need exact times use a
 * subclass whose clock they set; the others own a dialog through a pointer that ends it with
 * Destroy(). Update() is the centre: it moves the first bar, refreshes the texts and, at the
 * maximum, finishes the dialog unless a second bar, a cancel or a skip prevents it. Styles without
 * wxPD_AUTO_HIDE make that last call modal, so they need a closer set up first.
 */
#include "bitmapcanvas/bcProgressDialog.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{
const int kTimeRows = wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

// Reads the time rows against a clock the test sets.
class ClockedDialog : public bcProgressDialog
{
public:
    ClockedDialog(int maximum, int style) : bcProgressDialog("Work", "Working", maximum, nullptr, style, 200) {}
    // In milliseconds; it stands still until a test changes it.
    long now = 0;

protected:
    // Replaces the real clock once construction is over; a call from the base constructor would
    // still reach the base version, as C++ dispatches there.
    long elapsedMs() const override { return now; }
};

struct DialogDeleter
{
    // wx top-level windows are ended with Destroy(), which defers the deletion so that events
    // still pending do not reach a dead object; a plain delete would not.
    void operator()(bcProgressDialog* dialog) const { dialog->Destroy(); }
};
using DialogPtr = std::unique_ptr<bcProgressDialog, DialogDeleter>;

DialogPtr makeDialog(int style, int maximum = 100, wxWindow* parent = nullptr)
{
    return DialogPtr(new bcProgressDialog("Work", "Working", maximum, parent, style, 200));
}

void click(wxWindow* dialog, int id)
{
    auto* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    // A fatal assertion leaves only this helper; the calling test goes on. Cancel has id 1 and
    // Skip id 0.
    ASSERT_NE(button, nullptr);
    DialogTestSupport::click(button);
}

bool contains(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
}

TEST(bcProgressDialogTest, FormatTimeCountsHoursWithoutLimitAndKeepsTheSign)
{
    // Fractions of a second are dropped, so 999 ms is still 0:00:00, and 3725000 ms is 3725 s, or
    // 1 h 2 min 5 s. Hours are not wrapped into days. A negative time carries its sign in each
    // field that is not zero: -61000 ms splits into -1 minute and -1 second.
    const struct
    {
        int ms;
        const char* text;
    } cases[] = {
        {0, "0:00:00"},          {999, "0:00:00"},        {10000, "0:00:10"},
        {59999, "0:00:59"},      {60000, "0:01:00"},      {3725000, "1:02:05"},
        {360000000, "100:00:00"}, {-2000, "0:00:-2"},     {-61000, "0:-1:-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bcProgressDialog::formatTime(c.ms), c.text) << c.ms;
}

TEST(bcProgressDialogTest, TimeRowsExtrapolateTheFirstBarLinearly)
{
    const struct
    {
        int value;
        long now;
        const char* elapsed;
        const char* remaining;
        const char* estimated;
    } cases[] = {
        {25, 10000, "0:00:10", "0:00:30", "0:00:40"},
        {0, 10000, "0:00:10", "Unknown", "Unknown"},
        {125, 10000, "0:00:10", "0:00:-2", "0:00:08"},
        {50, 3600000, "1:00:00", "1:00:00", "2:00:00"},
    };
    for (const auto& c : cases)
    {
        // A second bar keeps the values above the maximum from completing the dialog.
        ClockedDialog dialog(100, wxPD_AUTO_HIDE | kTimeRows | BCPD_SECOND_BAR);
        // Set before Update(), which fills the rows from the clock.
        dialog.now = c.now;
        EXPECT_TRUE(dialog.Update(c.value));
        EXPECT_EQ(dialog.getElapsedText(), c.elapsed) << c.value;
        EXPECT_EQ(dialog.getRemainingText(), c.remaining) << c.value;
        EXPECT_EQ(dialog.getEstimatedText(), c.estimated) << c.value;
        // No case here finishes the dialog, so it is still up and is hidden by hand before it
        // leaves scope.
        dialog.Show(false);
    }
}

TEST(bcProgressDialogTest, ReachingTheMaximumKeepsTheLastRemainingTime)
{
    ClockedDialog dialog(100, wxPD_AUTO_HIDE | kTimeRows);
    dialog.now = 10000;
    dialog.Update(50);
    EXPECT_EQ(dialog.getRemainingText(), "0:00:10");
    dialog.now = 20000;
    EXPECT_TRUE(dialog.Update(100));
    // The formula would give 0:00:00 here, as 20 s have passed of an estimated 20 s; the row keeps
    // the value from the halfway update, while the estimate is still refreshed.
    EXPECT_EQ(dialog.getRemainingText(), "0:00:10");
    EXPECT_EQ(dialog.getEstimatedText(), "0:00:20");
    EXPECT_TRUE(dialog.m_finished);
}

TEST(bcProgressDialogTest, OnlyTheRowsTheStyleAsksForAreShown)
{
    DialogPtr plain = makeDialog(wxPD_AUTO_HIDE);
    const std::vector<wxString> none = DialogTestSupport::staticTextsOf(plain.get());
    EXPECT_FALSE(contains(none, "Elapsed time :"));
    EXPECT_FALSE(contains(none, "Unknown"));
    // A row that was not asked for reads as empty, whereas one that was asked for but has no
    // progress yet reads "Unknown".
    EXPECT_EQ(plain->getElapsedText(), "");

    DialogPtr timed = makeDialog(wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    const std::vector<wxString> two = DialogTestSupport::staticTextsOf(timed.get());
    EXPECT_TRUE(contains(two, "Elapsed time :"));
    EXPECT_TRUE(contains(two, "Remaining time :"));
    EXPECT_FALSE(contains(two, "Estimated time :"));
    EXPECT_EQ(timed->getRemainingText(), "Unknown");
}

TEST(bcProgressDialogTest, TheClockKeepsTheElapsedRowCountingBetweenUpdates)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    EXPECT_TRUE(dialog->IsShown());
    // No Update() is called, so only the dialog's own clock can change the text. The poll has to
    // catch the one second during which it reads 0:00:01.
    EXPECT_TRUE(EventPump::until([&] { return dialog->getElapsedText() == "0:00:01"; }, 3000))
        << dialog->getElapsedText();
}

TEST(bcProgressDialogTest, AutoHideDialogHidesOnCompletionAndIgnoresLaterUpdates)
{
    DialogPtr dialog = makeDialog(wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->Update(99, "Almost"));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_EQ(dialog->getMessage(), "Almost");
    EXPECT_TRUE(dialog->Update(100));
    EXPECT_TRUE(dialog->m_finished);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->getMessage(), "Almost");
    // Once finished, the dialog still answers true, so a caller's loop is not told to stop, but it
    // takes neither the value nor the message.
    EXPECT_TRUE(dialog->Update(10, "Late"));
    EXPECT_EQ(dialog->getValue(), 100);
    EXPECT_EQ(dialog->getMessage(), "Almost");
}

TEST(bcProgressDialogTest, WithoutAutoHideTheFinalUpdateWaitsUntilTheDialogIsClosed)
{
    DialogPtr dialog = makeDialog(wxPD_APP_MODAL | kTimeRows);
    bool closedWhileModal = false;
    // Update(100) runs a modal loop and returns only after the dialog is closed. The closer has to
    // be in place first, and it also checks that the modal dialog is this one and not another box.
    DialogTestSupport::WhenModal<> closer([&](wxDialog* d) {
        closedWhileModal = d == dialog.get();
        d->Close();
    });
    EXPECT_TRUE(dialog->Update(100));
    EXPECT_TRUE(closedWhileModal);
    EXPECT_TRUE(dialog->m_finished);
    EXPECT_FALSE(dialog->IsModal());
}

TEST(bcProgressDialogTest, AppModalDialogDisablesTheOtherWindowsUntilItHides)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    frame->Show();
    {
        DialogPtr dialog = makeDialog(wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        EXPECT_FALSE(frame->IsEnabled());
        EXPECT_TRUE(dialog->IsEnabled());
        // Completion hides the dialog, and hiding alone gives the frame back; the next block does
        // the same by destroying a dialog that never completed.
        dialog->Update(100);
        EXPECT_TRUE(frame->IsEnabled());
    }
    {
        DialogPtr dialog = makeDialog(wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        EXPECT_FALSE(frame->IsEnabled());
        dialog.reset();
        // Checked without running events in between, so the frame must be enabled by the time
        // Destroy() returns, not at the deferred deletion.
        EXPECT_TRUE(frame->IsEnabled());
    }
    frame->Destroy();
}

TEST(bcProgressDialogTest, WithoutAppModalOnlyTheParentsTopWindowIsDisabled)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent");
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other");
    auto* child = new wxButton(parent, wxID_ANY, "child");
    parent->Show();
    other->Show();
    // The parent handed over is a button; the window disabled is the frame that holds it.
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE, 100, child);
    EXPECT_FALSE(parent->IsEnabled());
    EXPECT_TRUE(other->IsEnabled());
    dialog->Show(false);
    EXPECT_TRUE(parent->IsEnabled());
    // Given up before its parent, because a wx window deletes its children and the pointer would
    // be left with a dead dialog.
    dialog.reset();
    parent->Destroy();
    other->Destroy();
}

TEST(bcProgressDialogTest, CancelMakesEveryUpdateAnswerFalseAndKeepsTheDialogUp)
{
    DialogPtr dialog = makeDialog(wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    EXPECT_TRUE(dialog->Update(10));
    click(dialog.get(), 1);
    EXPECT_TRUE(dialog->m_cancelled);
    // Cancel is not cleared by later calls, and even reaching the maximum neither finishes nor
    // hides the dialog. A caller that sees false has to take the dialog down itself.
    EXPECT_FALSE(dialog->Update(20));
    EXPECT_FALSE(dialog->Pulse());
    EXPECT_FALSE(dialog->Update(100));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->IsShown());
}

TEST(bcProgressDialogTest, SkipIsReportedAndStopsTheDialogFromCompleting)
{
    DialogPtr dialog = makeDialog(wxPD_CAN_SKIP | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    // With both buttons present, Cancel has the focus at the start.
    EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(1));
    bool skip = false;
    dialog->Update(10, "", &skip);
    EXPECT_FALSE(skip);
    click(dialog.get(), 0);
    // Unlike Cancel, Skip leaves the answer true and is reported only through the flag, so a
    // caller that passes no flag cannot learn of it here.
    EXPECT_TRUE(dialog->Update(100, "", &skip));
    EXPECT_TRUE(skip);
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->IsShown());
}

TEST(bcProgressDialogTest, TheStyleChoosesTheButtons)
{
    DialogPtr none = makeDialog(wxPD_AUTO_HIDE);
    EXPECT_EQ(none->FindWindow(0), nullptr);
    EXPECT_EQ(none->FindWindow(1), nullptr);
    DialogPtr cancel = makeDialog(wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    ASSERT_NE(cancel->FindWindow(1), nullptr);
    EXPECT_EQ(cancel->FindWindow(1)->GetLabel(), "Cancel");
    EXPECT_EQ(cancel->FindWindow(0), nullptr);
}

TEST(bcProgressDialogTest, TwoBarDialogCompletesOnlyThroughTheSecondBar)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | BCPD_SECOND_BAR, 10);
    dialog->SetRange2(4);
    // The first bar is full at 10 of 10, but with a second bar that does not finish the dialog.
    EXPECT_TRUE(dialog->Update(10));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->UpdateBoth(10, 3));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_EQ(dialog->getValue2(), 3);
    // Finishes with the first bar at only 2 of 10, since the second has reached its range of 4.
    EXPECT_TRUE(dialog->UpdateBoth(2, 4));
    EXPECT_TRUE(dialog->m_finished);
    EXPECT_FALSE(dialog->IsShown());

    DialogPtr single = makeDialog(wxPD_AUTO_HIDE);
    // A dialog built without the second bar refuses the call.
    EXPECT_FALSE(single->UpdateBoth(1, 1));
}

TEST(bcProgressDialogTest, UpdateRemainingCountsDownFromTheMaximum)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE, 10);
    EXPECT_TRUE(dialog->UpdateRemaining(3));
    // The value is the maximum less what remains: 10 - 3 = 7. After the range grows to 20, nothing
    // remaining means 20, which completes the dialog.
    EXPECT_EQ(dialog->getValue(), 7);
    dialog->SetRange(20);
    EXPECT_EQ(dialog->getMaximum(), 20);
    EXPECT_TRUE(dialog->UpdateRemaining(0));
    EXPECT_EQ(dialog->getValue(), 20);
    EXPECT_TRUE(dialog->m_finished);
}

TEST(bcProgressDialogTest, PulseRunsTheStripesUntilTheNextUpdate)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE);
    EXPECT_TRUE(dialog->Pulse("Waiting"));
    EXPECT_TRUE(dialog->isPulsing());
    EXPECT_EQ(dialog->getMessage(), "Waiting");
    // Events run for a while to show that the stripes do not stop by themselves.
    EventPump::forMs(250);
    EXPECT_TRUE(dialog->isPulsing());
    dialog->Update(5);
    EXPECT_FALSE(dialog->isPulsing());
    // An Update() without a message keeps the last one.
    EXPECT_EQ(dialog->getMessage(), "Waiting");
}

TEST(bcProgressDialogTest, ValueFormatShowsOrHidesTheBarValue)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | BCPD_SECOND_BAR);
    dialog->Update(12);
    // One decimal is the format when none has been set.
    EXPECT_TRUE(contains(DialogTestSupport::staticTextsOf(dialog.get()), "12.0"));
    dialog->setValueFormat("%0.0f %%");
    // A new format is applied to the value already shown, with no Update() in between; "%%" prints
    // one percent sign, and an empty format takes the text away.
    EXPECT_TRUE(contains(DialogTestSupport::staticTextsOf(dialog.get()), "12 %"));
    dialog->setValueFormat("");
    EXPECT_FALSE(contains(DialogTestSupport::staticTextsOf(dialog.get()), "12 %"));
    dialog->setValueFormat2("%0.1f %%");
    dialog->UpdateBoth(12, 7);
    EXPECT_TRUE(contains(DialogTestSupport::staticTextsOf(dialog.get()), "7.0 %"));
}

TEST(bcProgressDialogTest, FramelessStyleReplacesTheWindowStyleByStayOnTop)
{
    DialogPtr frameless = makeDialog(wxPD_AUTO_HIDE | wxPD_APP_MODAL | BCPD_FRAMELESS_ON_TOP);
    EXPECT_EQ(frameless->GetWindowStyleFlag(), static_cast<long>(wxSTAY_ON_TOP));
    // The dialog's own style is kept apart from the window style: wxPD_APP_MODAL (0x2) and
    // wxPD_AUTO_HIDE (0x4) are still in it, though the window carries only wxSTAY_ON_TOP.
    EXPECT_EQ(frameless->getStyle(), 0x406);

    DialogPtr framed = makeDialog(wxPD_AUTO_HIDE);
    const long style = framed->GetWindowStyleFlag();
    // Tested bit by bit, so other bits may be set and a failure names the one that is absent.
    for (long bit : {static_cast<long>(wxCAPTION), static_cast<long>(wxSYSTEM_MENU),
                     static_cast<long>(wxCLOSE_BOX), static_cast<long>(wxRESIZE_BORDER),
                     static_cast<long>(wxSTAY_ON_TOP)})
        EXPECT_EQ(style & bit, bit) << bit;
    EXPECT_EQ(framed->GetTitle(), "Work");
}
