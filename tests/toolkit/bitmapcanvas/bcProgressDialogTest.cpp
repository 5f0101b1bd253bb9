/*
 * Makes progress dialogs in various styles, drives them through Update, UpdateBoth, Pulse and
 * setMessage, and checks the resulting state, texts, buttons and layout. Most dialogs sit in a
 * pointer that calls Destroy, while the time calculations use a subclass whose clock the test
 * sets. The event loop turns just where a test pumps it or where a dialog call lets the program
 * run. The tests for postponed drawing and for deletion during an update depend on that, and the
 * tests for the final wait must install a helper that ends the modal loop before they start it.
 */
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// What the program sets up before any drawn window: the fonts folder and the default theme.
class CanvasEnvironment : public ::testing::Environment
{
public:
    // Runs when the tests start, not when the environment object is built, which happens before
    // main while static objects are initialised.
    void SetUp() override
    {
        setDefaultTheme(-1);
    }

private:
    // Lives as long as the environment object, which gtest owns, so the tree outlasts each test.
    ShippedProgramTree m_tree;
};
::testing::Environment* const canvasEnvironment = ::testing::AddGlobalTestEnvironment(new CanvasEnvironment);

const int kTimeRows = wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME;

// Reads the time rows against a clock the test sets.
class ClockedDialog : public bcProgressDialog
{
public:
    ClockedDialog(int maximum, int style) : bcProgressDialog("Work", "Working", maximum, nullptr, style, 200) {}
    // In milliseconds. While the base constructor runs, a call to elapsedMs still reaches the base
    // version, so this field is not read before it is set.
    long now = 0;

protected:
    long elapsedMs() const override { return now; }
};

struct DialogDeleter
{
    // Top-level windows are given up through Destroy, which lets events still queued for the
    // window be dealt with before it is deleted.
    void operator()(bcProgressDialog* dialog) const { dialog->Destroy(); }
};
using DialogPtr = std::unique_ptr<bcProgressDialog, DialogDeleter>;

// The dialog is already shown when this returns; no test has to call Show(true).
DialogPtr makeDialog(int style, int maximum = 100, wxWindow* parent = nullptr)
{
    return DialogPtr(new bcProgressDialog("Work", "Working", maximum, parent, style, 200));
}

// Presses and releases the drawn button as the canvas hands a click on, then lets the click
// it posts reach the dialog.
void click(bcButton* button)
{
    // A failed assertion leaves this helper but not the test that called it.
    ASSERT_NE(button, nullptr);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    button->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    button->ProcessEvent(up);
    wxTheApp->ProcessPendingEvents();
}

std::vector<wxString> labelTextsOf(const bcProgressDialog* dialog)
{
    std::vector<wxString> texts;
    for (BitmapCanvasWidgetBase* widget : dialog->getChildren())
        if (auto* label = dynamic_cast<bcLabel*>(widget))
            texts.push_back(label->getText(0));
    return texts;
}

bool contains(const std::vector<wxString>& texts, const wxString& text)
{
    // Compares whole texts, so a row title has to be given with its space and colon.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
}

TEST(bcProgressDialogTest, FormatTimeCountsHoursWithoutLimitAndKeepsTheSign)
{
    // 3725000 ms is 3725 s, or 3600 + 2 x 60 + 5, hence 1:02:05. Parts of a second are cut off, as
    // 999 shows. Division rounds towards zero, so -61 s splits into -1 minute and -1 second and
    // each part carries its own sign.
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
    // The estimate is elapsed time x maximum / value, and the remainder is that less the elapsed
    // time: 10 s at 25 of 100 gives 40 s and 30 s. At 125 the estimate is 8 s, and the remainder
    // of -2 s is raised to 0. A value of 0 gives nothing to divide by, so both rows stay unknown.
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
        // Past the maximum nothing remains, never a negative time.
        {125, 10000, "0:00:10", "0:00:00", "0:00:08"},
        {50, 3600000, "1:00:00", "1:00:00", "2:00:00"},
    };
    for (const auto& c : cases)
    {
        // A second bar keeps the values above the maximum from completing the dialog.
        ClockedDialog dialog(100, wxPD_AUTO_HIDE | kTimeRows | BCPD_SECOND_BAR);
        // Has to be set before Update, which works out the rows from it.
        dialog.now = c.now;
        EXPECT_TRUE(dialog.Update(c.value));
        EXPECT_EQ(dialog.getElapsedText(), c.elapsed) << c.value;
        EXPECT_EQ(dialog.getRemainingText(), c.remaining) << c.value;
        EXPECT_EQ(dialog.getEstimatedText(), c.estimated) << c.value;
        // These dialogs do not complete and so do not hide themselves; each is hidden before it
        // goes out of scope.
        dialog.Show(false);
    }
}

TEST(bcProgressDialogTest, ReachingTheMaximumLeavesNoRemainingTime)
{
    ClockedDialog dialog(100, wxPD_AUTO_HIDE | kTimeRows);
    dialog.now = 10000;
    dialog.Update(50);
    EXPECT_EQ(dialog.getRemainingText(), "0:00:10");
    // Half the work took 10 s, so 10 s were left. At the maximum the estimate becomes the time
    // really used, 20 s x 100 / 100.
    dialog.now = 20000;
    EXPECT_TRUE(dialog.Update(100));
    EXPECT_EQ(dialog.getRemainingText(), "0:00:00");
    EXPECT_EQ(dialog.getEstimatedText(), "0:00:20");
    EXPECT_TRUE(dialog.m_finished);
}

TEST(bcProgressDialogTest, OnlyTheRowsTheStyleAsksForAreShown)
{
    DialogPtr plain = makeDialog(wxPD_AUTO_HIDE);
    const std::vector<wxString> none = labelTextsOf(plain.get());
    EXPECT_FALSE(contains(none, "Elapsed time :"));
    EXPECT_FALSE(contains(none, "Unknown"));
    // A row that was not asked for reads as empty, which differs from the "Unknown" of a row that
    // has no estimate yet.
    EXPECT_EQ(plain->getElapsedText(), "");

    DialogPtr timed = makeDialog(wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    const std::vector<wxString> two = labelTextsOf(timed.get());
    EXPECT_TRUE(contains(two, "Elapsed time :"));
    EXPECT_TRUE(contains(two, "Remaining time :"));
    EXPECT_FALSE(contains(two, "Estimated time :"));
    EXPECT_EQ(timed->getRemainingText(), "Unknown");
}

TEST(bcProgressDialogTest, TheClockKeepsTheElapsedRowCountingBetweenUpdates)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    EXPECT_TRUE(dialog->IsShown());
    // Update is not called, so the dialog's own clock must refresh the row. The wanted text stands
    // for about a second, and the limit of 3 s leaves room to catch it.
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
    // An update without a message keeps the last one.
    EXPECT_EQ(dialog->getMessage(), "Almost");
    // After completion an update still answers true, so a caller's loop is not told to stop, but
    // neither the value nor the message is taken over.
    EXPECT_TRUE(dialog->Update(10, "Late"));
    EXPECT_EQ(dialog->getValue(), 100);
    EXPECT_EQ(dialog->getMessage(), "Almost");
}

TEST(bcProgressDialogTest, WithoutAutoHideTheFinalUpdateWaitsUntilTheDialogIsClosed)
{
    DialogPtr dialog = makeDialog(wxPD_APP_MODAL | kTimeRows);
    bool closedWhileModal = false;
    // Must exist before the final update: that call does not return until the dialog is closed,
    // and nothing else here would close it.
    DialogTestSupport::WhenModal<> closer([&](wxDialog* d) {
        // Records that the modal window was this dialog and not some other one.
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
        dialog->Update(100);
        EXPECT_TRUE(frame->IsEnabled());
    }
    {
        DialogPtr dialog = makeDialog(wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        EXPECT_FALSE(frame->IsEnabled());
        // Destroying an unfinished dialog must enable the other windows again at once, without
        // waiting for a turn of the loop.
        dialog.reset();
        EXPECT_TRUE(frame->IsEnabled());
    }
    frame->Destroy();
}

TEST(bcProgressDialogTest, WithoutAppModalOnlyTheParentsTopWindowIsDisabled)
{
    auto* parent = new wxFrame(nullptr, wxID_ANY, "Parent");
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other");
    // The dialog gets this button as its parent, so it has to find the top-level window around it
    // in order to disable it.
    auto* child = new wxButton(parent, wxID_ANY, "child");
    parent->Show();
    other->Show();
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE, 100, child);
    EXPECT_FALSE(parent->IsEnabled());
    EXPECT_TRUE(other->IsEnabled());
    // Hiding is enough to release the parent; the dialog still exists at this point.
    dialog->Show(false);
    EXPECT_TRUE(parent->IsEnabled());
    dialog.reset();
    parent->Destroy();
    other->Destroy();
}

TEST(bcProgressDialogTest, CancelMakesEveryUpdateAnswerFalseAndKeepsTheDialogUp)
{
    DialogPtr dialog = makeDialog(wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    EXPECT_TRUE(dialog->Update(10));
    click(dialog->getCancelButton());
    EXPECT_TRUE(dialog->m_cancelled);
    EXPECT_FALSE(dialog->Update(20));
    EXPECT_FALSE(dialog->Pulse());
    // Even the maximum does not complete a cancelled dialog, so wxPD_AUTO_HIDE does not take it
    // down either. The caller has to end it.
    EXPECT_FALSE(dialog->Update(100));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->IsShown());
}

TEST(bcProgressDialogTest, SkipIsReportedAndStopsTheDialogFromCompleting)
{
    DialogPtr dialog = makeDialog(wxPD_CAN_SKIP | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    // With both buttons present, Cancel is the one that has the focus.
    EXPECT_EQ(dialog->getFocusWidget(), dialog->getCancelButton());
    bool skip = false;
    dialog->Update(10, "", &skip);
    EXPECT_FALSE(skip);
    click(dialog->getSkipButton());
    // The click is remembered until an update reports it through the pointer. Skipping is not
    // cancelling, so the answer stays true, but the value 100 no longer completes the dialog.
    EXPECT_TRUE(dialog->Update(100, "", &skip));
    EXPECT_TRUE(skip);
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->IsShown());
}

TEST(bcProgressDialogTest, TheStyleChoosesTheButtons)
{
    DialogPtr none = makeDialog(wxPD_AUTO_HIDE);
    EXPECT_EQ(none->getSkipButton(), nullptr);
    EXPECT_EQ(none->getCancelButton(), nullptr);
    DialogPtr cancel = makeDialog(wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    ASSERT_NE(cancel->getCancelButton(), nullptr);
    EXPECT_EQ(cancel->getCancelButton()->getLabel(), "Cancel");
    EXPECT_EQ(cancel->getCancelButton()->getId(), 1);
    EXPECT_EQ(cancel->getSkipButton(), nullptr);
    DialogPtr both = makeDialog(wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_CAN_SKIP);
    ASSERT_NE(both->getSkipButton(), nullptr);
    EXPECT_EQ(both->getSkipButton()->getLabel(), "Skip");
    EXPECT_EQ(both->getSkipButton()->getId(), 0);
    // The flags are masked and compared with the full set, so all of these bits must be there
    // while others may be set as well.
    const long look = bcButton::BCB_STYLE_GLOW | bcButton::BCB_STYLE_FOCUS_RECT | bcButton::kStandardStyle;
    EXPECT_EQ(both->getSkipButton()->getFlags() & look, look);
}

TEST(bcProgressDialogTest, TwoBarDialogCompletesOnlyThroughTheSecondBar)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | BCPD_SECOND_BAR, 10);
    dialog->SetRange2(4);
    // The first bar is full at 10 of 10, yet the dialog goes on because the second is still short
    // of its 4.
    EXPECT_TRUE(dialog->Update(10));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_TRUE(dialog->UpdateBoth(10, 3));
    EXPECT_FALSE(dialog->m_finished);
    EXPECT_EQ(dialog->getValue2(), 3);
    // The first bar has gone back to 2 of 10, which does not matter: the second has reached its
    // end.
    EXPECT_TRUE(dialog->UpdateBoth(2, 4));
    EXPECT_TRUE(dialog->m_finished);
    EXPECT_FALSE(dialog->IsShown());

    DialogPtr single = makeDialog(wxPD_AUTO_HIDE);
    // False here does not mean cancelled: there is no second bar to update.
    EXPECT_FALSE(single->UpdateBoth(1, 1));
}

TEST(bcProgressDialogTest, UpdateRemainingCountsDownFromTheMaximum)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE, 10);
    // 3 left of 10 makes the value 7. After the range grows to 20, nothing left means 20, which
    // completes the dialog.
    EXPECT_TRUE(dialog->UpdateRemaining(3));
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
    // Pulsing must outlast many turns of the loop, since it ends with an update and not after a
    // time.
    EventPump::forMs(250);
    EXPECT_TRUE(dialog->isPulsing());
    dialog->Update(5);
    EXPECT_FALSE(dialog->isPulsing());
    EXPECT_EQ(dialog->getMessage(), "Waiting");
}

// A download sets a line count for every line it receives, thousands between two turns of the
// loop: each was drawn and laid out at once, which held the download up for minutes.
TEST(bcProgressDialogTest, MessagesSetBetweenTwoTurnsOfTheLoopAreKeptAtOnceAndDrawnOnceItTurns)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE);
    // Lets the first layout settle, so that the width read below belongs to the starting message.
    EventPump::forMs(20);
    const bcLabel* label = dialog->getMessageLabel();
    // The label's width shows whether a text has been laid out: a longer message widens it, but
    // not before the loop turns.
    const int before = label->getRect().width;
    for (int line = 1; line <= 5000; ++line)
        dialog->setMessage(wxString::Format("Line: %d of a long download", line));
    // The getter gives the newest message at once, although the label still has its old width.
    EXPECT_EQ(dialog->getMessage(), "Line: 5000 of a long download");
    EXPECT_EQ(label->getRect().width, before);

    EventPump::forMs(20);
    EXPECT_GT(label->getRect().width, before);
    // And so at every later turn.
    const int drawn = label->getRect().width;
    // A shorter text shows that later messages are postponed too, and that the label can shrink
    // again.
    dialog->setMessage("Done");
    EXPECT_EQ(label->getRect().width, drawn);
    EventPump::forMs(20);
    EXPECT_LT(label->getRect().width, drawn);
}

// What an update's yield runs can end the work and delete the window, as a download's last
// packet does; the update then leaves the window alone and the work goes on.
TEST(bcProgressDialogTest, AWindowDeletedWhileAnUpdateLetsTheProgramRunIsNotTouchedAfterwards)
{
    using Step = std::function<bool(bcProgressDialog&)>;
    // Covers the three ways through an update: pulsing, a value part of the way, and the value
    // that completes the dialog and hides it.
    const std::vector<Step> steps = {
        [](bcProgressDialog& dialog) { return dialog.Pulse("Line: 2"); },
        [](bcProgressDialog& dialog) { return dialog.Update(50, "Half"); },
        [](bcProgressDialog& dialog) { return dialog.Update(100, "Done"); },
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        // A plain pointer, because the queued call deletes the dialog and an owning pointer would
        // then destroy it a second time.
        auto* dialog = new bcProgressDialog("Work", "Working", 100, nullptr, wxPD_AUTO_HIDE, 200);
        // Becomes null when the window is destroyed, so it can be asked about the dialog after the
        // plain pointer has gone stale.
        wxWeakRef<bcProgressDialog> watched(dialog);
        // Queued, not run: the deletion takes place when the step below lets pending events
        // through.
        dialog->CallAfter([dialog] { delete dialog; });
        // The answer must be true even though the window is gone by then, or the caller would take
        // it for a cancel.
        EXPECT_TRUE(steps[i](*dialog));
        EXPECT_FALSE(watched) << "the queued deletion ran inside the update";
        if (watched)
            watched->Destroy();
    }
}

TEST(bcProgressDialogTest, ValueFormatShowsOrHidesTheBarValue)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | BCPD_SECOND_BAR);
    dialog->Update(12);
    EXPECT_EQ(dialog->getGauge()->getDisplayText(), "12.0");
    // A new format shows at once, without another update; an empty one hides the value.
    dialog->setValueFormat("%0.0f %%");
    EXPECT_EQ(dialog->getGauge()->getDisplayText(), "12 %");
    dialog->setValueFormat("");
    EXPECT_EQ(dialog->getGauge()->getDisplayText(), "");
    dialog->setValueFormat2("%0.1f %%");
    dialog->UpdateBoth(12, 7);
    EXPECT_EQ(dialog->getGauge2()->getDisplayText(), "7.0 %");
}

TEST(bcProgressDialogTest, FramelessStyleReplacesTheWindowStyleByStayOnTop)
{
    DialogPtr frameless = makeDialog(wxPD_AUTO_HIDE | wxPD_APP_MODAL | BCPD_FRAMELESS_ON_TOP);
    // Tests for equality, not for one bit: the usual caption, border and close box must all be
    // gone.
    EXPECT_EQ(frameless->GetWindowStyleFlag(), static_cast<long>(wxSTAY_ON_TOP));
    // getStyle still gives the dialog's own style as passed in, 0x2 for wxPD_APP_MODAL, 0x4 for
    // wxPD_AUTO_HIDE and the frameless flag, apart from the window style above.
    EXPECT_EQ(frameless->getStyle(), 0x406);

    DialogPtr framed = makeDialog(wxPD_AUTO_HIDE);
    const long style = framed->GetWindowStyleFlag();
    // Checked one by one so that a failure names the missing bit. The casts give the list a single
    // type.
    for (long bit : {static_cast<long>(wxCAPTION), static_cast<long>(wxSYSTEM_MENU),
                     static_cast<long>(wxCLOSE_BOX), static_cast<long>(wxRESIZE_BORDER),
                     static_cast<long>(wxSTAY_ON_TOP)})
        EXPECT_EQ(style & bit, bit) << bit;
    EXPECT_EQ(framed->GetTitle(), "Work");
}

TEST(bcProgressDialogTest, CancelInTheFinalWaitEndsItLikeTheCloseBox)
{
    DialogPtr dialog = makeDialog(wxPD_APP_MODAL | wxPD_CAN_ABORT);
    bool wasModal = false;
    // Without wxPD_AUTO_HIDE the final update waits in a modal loop, so the click has to come from
    // inside that loop.
    DialogTestSupport::WhenModal<> canceller([&](wxDialog* d) {
        // By the time of this wait the close box must already be enabled.
        wasModal = d == dialog.get() && dialog->isCloseButtonEnabled();
        click(dialog->getCancelButton());
    });
    // The work was done before Cancel was pressed, so the answer is true and the dialog counts as
    // finished as well as cancelled. A cancel before the end makes updates answer false instead.
    EXPECT_TRUE(dialog->Update(100));
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(dialog->m_cancelled);
    EXPECT_TRUE(dialog->m_finished);
    EXPECT_FALSE(dialog->IsModal());
}

TEST(bcProgressDialogTest, TheCloseBoxIsOffUntilTheWorkIsDone)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
    EXPECT_FALSE(dialog->isCloseButtonEnabled());
    dialog->Update(50);
    dialog->Pulse();
    // Neither a partial value nor pulsing enables the close box; reaching the maximum does.
    EXPECT_FALSE(dialog->isCloseButtonEnabled());
    dialog->Update(100);
    EXPECT_TRUE(dialog->isCloseButtonEnabled());
}

TEST(bcProgressDialogTest, PartsAreDrawnWidgetsLaidOutThroughWrappers)
{
    DialogPtr dialog = makeDialog(wxPD_AUTO_HIDE | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | BCPD_SECOND_BAR);
    bcProgressBar* bar = dialog->getGauge();
    bcProgressBar* bar2 = dialog->getGauge2();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar2, nullptr);
    const wxRect message = dialog->getMessageLabel()->getRect();
    const wxRect first = bar->getRect();
    const wxRect second = bar2->getRect();
    const wxRect cancel = dialog->getCancelButton()->getRect();
    for (BitmapCanvasWidgetBase* widget : dialog->getChildren())
        EXPECT_NE(dynamic_cast<bcWrapper*>(widget->getWrapper()), nullptr);
    // Message, first bar, second bar, time row, buttons: top to bottom, 10 pixels apart.
    EXPECT_EQ(message.GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(first.x, 10);
    // GetBottom is the last row inside a rectangle, so 1 leads to the first row below it. The gap
    // under the message is 20, and the one between the bars is 10.
    EXPECT_EQ(first.y, message.GetBottom() + 1 + 20);
    EXPECT_GE(first.width, 200);
    EXPECT_EQ(first.height, 18);
    EXPECT_EQ(second.y, first.GetBottom() + 1 + 10);
    EXPECT_EQ(second.width, first.width);
    EXPECT_GT(cancel.y, second.GetBottom());
    EXPECT_DOUBLE_EQ(bar->getMaximum(), 100);
    EXPECT_TRUE(bar->getFlags() & BCPB_SHOW_VALUE);
    // The bar has been drawn already, before any update.
    EXPECT_TRUE(bar->getImage() != nullptr && bar->getImage()->IsOk());
    // The dialog is as wide as its widest part and its borders.
    EXPECT_GE(dialog->GetClientSize().GetWidth(), 220);

    // Pulsing turns just the first bar into a striped one and starts its timer; the next update
    // must undo both and set the value.
    dialog->Pulse();
    EXPECT_TRUE(bar->getFlags() & BCPB_ANIMATED);
    EXPECT_TRUE(bar->isTimerRunning());
    EXPECT_FALSE(bar2->getFlags() & BCPB_ANIMATED);
    dialog->Update(40);
    EXPECT_FALSE(bar->getFlags() & BCPB_ANIMATED);
    EXPECT_FALSE(bar->isTimerRunning());
    EXPECT_DOUBLE_EQ(bar->getValue(), 40);
}

TEST(bcProgressDialogTest, AnEmptyRangeNeverCompletesOnItsOwnNorDividesTheTime)
{
    ClockedDialog dialog(0, wxPD_AUTO_HIDE | kTimeRows | BCPD_SECOND_BAR);
    dialog.now = 5000;
    // 0 is already the maximum of the first bar, yet the second bar keeps the dialog open.
    EXPECT_TRUE(dialog.Update(0));
    // The first bar at its end of 0: the second bar's end is the one that completes.
    EXPECT_FALSE(dialog.m_finished);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.getElapsedText(), "0:00:05");
    // With a value of 0 there is no share to extrapolate from, so the rows stay unknown while the
    // elapsed time still counts.
    EXPECT_EQ(dialog.getRemainingText(), "Unknown");
    EXPECT_EQ(dialog.getEstimatedText(), "Unknown");
    dialog.Show(false);
}
