#include "support/DialogTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/evtloop.h>

#include <chrono>
#include <memory>
#include <thread>

// The dialog's loop yields as the action comes due, as it does when a progress window opens
// over the dialog: the action runs once that yield is over, where its own pumping reaches the
// events it posts, and it runs only once.
TEST(WhenModalTest, AnActionDueInsideAYieldOfTheDialogsLoopRunsAfterItAndPumpsEvents)
{
    wxDialog dialog(nullptr, wxID_ANY, "Asked");
    struct
    {
        int runs = 0;
        bool insideYield = true;
        bool pumped = false;
        bool yieldSawNoRun = false;
    } seen;
    std::unique_ptr<DialogTestSupport::WhenModal<wxDialog>> answer;
    DialogTestSupport::ModalGuard guard(dialog, 10000);
    const int code = DialogTestSupport::runModal(dialog, [&] {
        answer = std::make_unique<DialogTestSupport::WhenModal<wxDialog>>([&](wxDialog* shown) {
            ++seen.runs;
            const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
            seen.insideYield = loop != nullptr && loop->IsYielding();
            bool handled = false;
            shown->CallAfter([&handled] { handled = true; });
            seen.pumped = EventPump::until([&handled] { return handled; }, 2000);
            shown->EndModal(wxID_OK);
        });
        // Past the action's first tick, so the yield below runs that tick.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        wxTheApp->Yield(true);
        seen.yieldSawNoRun = seen.runs == 0;
    });
    EXPECT_FALSE(guard.fired) << "the action ended the dialog";
    EXPECT_EQ(code, wxID_OK);
    EXPECT_TRUE(seen.yieldSawNoRun) << "the action ran inside the yield";
    EXPECT_EQ(seen.runs, 1);
    EXPECT_FALSE(seen.insideYield);
    EXPECT_TRUE(seen.pumped) << "the action's pumping ran the dialog's events";
}
