/*
 * Drives the trigger log source dialog with real pointer clicks and checks which source and modal
 * result come back, then how its controls are laid out. showAndAct queues the user's action before
 * it enters ShowModal, so the action runs inside the modal loop, and its click or close request is
 * what makes ShowModal return. The pointer and the window search go through the X display, so the
 * tests need one, and xdotool as well.
 */
#include "viewers/triggerlog/TriggerLogSelector.h"

#include "support/EventPump.h"
#include "support/WindowLookup.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/timer.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
bool runXdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// A real click of the pointer in the middle of the button.
bool clickButton(wxButton* button)
{
    const wxRect rect = button->GetScreenRect();
    const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
    // The click is sent only after xdotool reports the pointer in place; a failed move skips it,
    // so no other spot gets clicked.
    return runXdotool("mousemove --sync " + std::to_string(centre.x) + " " + std::to_string(centre.y)) &&
           runXdotool("click 1");
}

// Shows the selector modally and, once it is on screen, does what a user would. A selector
// still open after ten seconds is ended with -1, so the test fails instead of hanging.
int showAndAct(TriggerLogSelector& selector, const std::function<void(unsigned long)>& act)
{
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // EndModal may be called only while the modal loop runs, hence the check.
        if (selector.IsModal())
            selector.EndModal(-1);
    });
    giveUp.StartOnce(10000);
    // The captured references stay valid because ShowModal blocks this function until the dialog
    // has ended.
    selector.CallAfter([&] {
        const unsigned long window =
            XWindows::waitForWindow("Trigger log source", getpid(), std::chrono::milliseconds(5000));
        // A failed assertion leaves just this lambda: act is not run, the dialog stays open and
        // the timer ends it with -1.
        ASSERT_NE(window, 0u);
        EventPump::until([&] { return selector.IsShownOnScreen(); }, 2000);
        EventPump::forMs(100);
        act(window);
    });
    return selector.ShowModal();
}
} // namespace

TEST(TriggerLogSelectorTest, TheButtonsAnswerTheSourceAndClosingCancels)
{
    struct Case
    {
        const char* what;
        const char* button;
        int result;
        int source;
    } cases[] = {
        {"K5", "K5", 1, 1},
        {"log file", "Log file", 2, 2},
        {"cancel", "Cancel", wxID_CANCEL, 0},
        {"close box", nullptr, wxID_CANCEL, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so that the source starts at 0 again whatever the case
        // before chose.
        TriggerLogSelector selector(nullptr);
        EXPECT_EQ(selector.getSource(), 0);
        const int result = showAndAct(selector, [&](unsigned long window) {
            if (c.button)
            {
                // The toolkit labels the stock Cancel button itself.
                auto* button = c.result == wxID_CANCEL ? dynamic_cast<wxButton*>(selector.FindWindow(wxID_CANCEL))
                                                        : WindowLookup::buttonLabelled(&selector, c.button);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(clickButton(button));
            }
            else
            {
                EXPECT_TRUE(XWindows::requestClose(window));
            }
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(selector.getSource(), c.source);
    }
}

TEST(TriggerLogSelectorTest, TheSourcesSitInTheirBoxAboveCancel)
{
    TriggerLogSelector selector(nullptr);
    EXPECT_EQ(selector.GetTitle(), "Trigger log source");
    EXPECT_TRUE(selector.HasFlag(wxCLOSE_BOX));
    auto* box = WindowLookup::childOf<wxStaticBox>(&selector);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Select source for trigger log");
    wxButton* k5 = WindowLookup::buttonLabelled(&selector, "K5");
    wxButton* file = WindowLookup::buttonLabelled(&selector, "Log file");
    auto* cancel = dynamic_cast<wxButton*>(selector.FindWindow(wxID_CANCEL));
    ASSERT_TRUE(k5 && file && cancel);
    EXPECT_EQ(k5->GetId(), TriggerLogSelector::ID_K5);
    EXPECT_EQ(file->GetId(), TriggerLogSelector::ID_LOG_FILE);
    EXPECT_NE(TriggerLogSelector::ID_K5, TriggerLogSelector::ID_LOG_FILE);
    EXPECT_EQ(cancel->GetId(), wxID_CANCEL);
    // Screen positions mean something only once the dialog has been laid out, so it is shown
    // without a modal loop and given 50 ms of events first.
    selector.Show();
    EventPump::forMs(50);
    // K5 left of Log file, both above Cancel; the dialog is no smaller than its content.
    EXPECT_LT(k5->GetScreenPosition().x, file->GetScreenPosition().x);
    // GetBottom is the last pixel row inside the button, so strictly less means the two rows do
    // not overlap.
    EXPECT_LT(file->GetScreenRect().GetBottom(), cancel->GetScreenPosition().y);
    EXPECT_GE(selector.GetClientSize().x, selector.GetSizer()->GetMinSize().x);
    selector.Hide();
}
