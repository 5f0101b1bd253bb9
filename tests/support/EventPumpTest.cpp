#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
bool living(const wxWindow* w)
{
    return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end();
}
} // namespace

// A test thread the machine keeps from running past the whole wait, as a loaded one does: the
// events already queued and the windows already destroyed are still dealt with.
TEST(EventPumpTest, AWaitWhoseTimeWentBeforeItsFirstLookStillRunsTheLoopOnce)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "pumped");
    frame->Show();
    bool called = false;
    frame->CallAfter([&called] { called = true; });
    frame->Destroy();
    ASSERT_TRUE(living(frame));
    bool first = true;
    const bool held = EventPump::until(
        [&first] {
            if (first)
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            first = false;
            return false;
        },
        5);
    EXPECT_FALSE(held);
    EXPECT_TRUE(called) << "the queued call did not run";
    EXPECT_FALSE(living(frame)) << "the destroyed window is still there";
}

// What the wait waits for, once it holds, ends the wait at once; one that comes only with the
// loop's last pass still counts.
TEST(EventPumpTest, AConditionMetByTheLastPassCounts)
{
    bool flag = false;
    wxTheApp->CallAfter([&flag] { flag = true; });
    bool first = true;
    EXPECT_TRUE(EventPump::until(
        [&] {
            if (first)
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            first = false;
            return flag;
        },
        5));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(EventPump::until([] { return true; }, 5000));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}
