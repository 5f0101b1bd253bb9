// The main window's minimise and its way back from the tray, on the running window against
// the simulated K5: minimised where no tray shows the program's icon, nothing is hidden; the
// windows hidden through the window's registry come back with the tray's "Restore" and the
// activation that follows, those the user had hidden stay hidden.
#include "application/mainwindow/QuorTaskBarIcon.h"
#include "shell/gui/WindowReg.h"

#include "support/SampleK5Window.h"

#include <wx/frame.h>
#include <wx/taskbar.h>

#include <vector>

namespace
{
class MainFrameTrayTest : public SampleK5Window
{
protected:
    // A box nobody would answer is a failure.
    void TearDown() override { EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front(); }

    NameTheEcuHook dialogs;
    void activate(bool active)
    {
        wxActivateEvent event(wxEVT_ACTIVATE, active, frame->GetId());
        event.SetEventObject(frame.get());
        frame->GetEventHandler()->ProcessEvent(event);
    }
    void restoreFromTray()
    {
        wxCommandEvent restore(wxEVT_MENU, QuorTaskBarIcon::ID_RESTORE);
        frame->getTaskBarIcon()->ProcessEvent(restore);
    }
    void openTwoDialogs()
    {
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 20000));
        fuel = openDialog("Tuning", "Fuel table (VE)");
        idle = openDialog("Settings", "Idle and fan");
    }

    wxWeakRef<wxTopLevelWindow> fuel;
    wxWeakRef<wxTopLevelWindow> idle;
};
} // namespace

TEST_F(MainFrameTrayTest, MinimisedWithoutATrayIconNothingIsHidden)
{
    ASSERT_TRUE(loaded && opened);
    start();
    if (wxTaskBarIcon::IsAvailable())
        GTEST_SKIP() << "this display has a tray: the window would go to it";
    openTwoDialogs();
    ASSERT_TRUE(fuel && idle);
    EXPECT_FALSE(frame->isInTray()) << "the toolkit takes the icon, but no tray shows it";

    // What the window manager sends when the user minimises the window.
    wxIconizeEvent minimised(frame->GetId(), true);
    minimised.SetEventObject(frame.get());
    frame->GetEventHandler()->ProcessEvent(minimised);
    EXPECT_FALSE(frame->hideToTray());
    for (wxTopLevelWindow* window : std::vector<wxTopLevelWindow*>{frame.get(), fuel, idle})
        EXPECT_TRUE(window->IsShown()) << window->GetTitle();
    EXPECT_FALSE(frame->getTaskBarIcon()->IsRestored());
}

TEST_F(MainFrameTrayTest, TheTrayRestoreBringsBackWhatWasShownAndMaximisesAgain)
{
    ASSERT_TRUE(loaded && opened);
    start();
    openTwoDialogs();
    ASSERT_TRUE(fuel && idle);
    idle->Hide();
    // Hidden before the toolkit had mapped it, the map still to come shows it again; the user
    // would hide it once more.
    if (EventPump::until([&] { return idle->IsShown(); }, 1000))
        idle->Hide();
    fuel->Maximize(true);
    EventPump::until([&] { return fuel->IsMaximized(); }, 2000);
    const bool fuelMaximised = fuel->IsMaximized();

    // What the hide tool does with the window's registry.
    WindowReg* registry = frame->getWindowReg();
    ASSERT_NE(registry, nullptr);
    registry->registerWindow(fuel);
    registry->UpdateList();
    registry->Minimize();
    for (wxTopLevelWindow* window : std::vector<wxTopLevelWindow*>{frame.get(), fuel, idle})
        EXPECT_FALSE(window->IsShown()) << window->GetTitle();

    // An activation before the restore was asked for brings nothing back.
    activate(true);
    EXPECT_FALSE(fuel->IsShown());

    restoreFromTray();
    EXPECT_TRUE(frame->IsShown()) << "the tray's Restore shows the main window at once";
    EXPECT_TRUE(frame->getTaskBarIcon()->IsRestored());
    // A deactivation is not the way back.
    activate(false);
    EXPECT_FALSE(fuel->IsShown());
    EXPECT_TRUE(frame->getTaskBarIcon()->IsRestored());

    activate(true);
    EXPECT_FALSE(frame->getTaskBarIcon()->IsRestored()) << "the request is used up";
    EXPECT_TRUE(fuel->IsShown());
    EXPECT_FALSE(idle->IsShown()) << "hidden by the user before, it stays hidden";
    if (fuelMaximised)
    {
        EXPECT_TRUE(fuel->IsMaximized());
    }

    // A later activation brings back nothing the user hid since.
    fuel->Hide();
    activate(true);
    EXPECT_FALSE(fuel->IsShown());
}

TEST_F(MainFrameTrayTest, ARegistryKeepsOneEntryPerWindowAndDropsThoseGone)
{
    ASSERT_TRUE(loaded && opened);
    start();
    WindowReg* registry = frame->getWindowReg();
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->isRegistered(frame.get())) << "the main window from its start";
    const size_t atStart = registry->count();
    openTwoDialogs();
    ASSERT_TRUE(fuel && idle);
    registry->registerWindow(fuel);
    registry->registerWindow(fuel);
    registry->registerWindow(idle);
    EXPECT_EQ(registry->count(), atStart + 2);

    wxWeakRef<wxTopLevelWindow> scratch(new wxFrame(frame.get(), wxID_ANY, "scratch"));
    registry->registerWindow(scratch);
    EXPECT_EQ(registry->count(), atStart + 3);
    scratch->Destroy();
    EventPump::until([&] { return !scratch; }, 5000);
    ASSERT_FALSE(scratch);
    registry->registerWindow(fuel);
    EXPECT_EQ(registry->count(), atStart + 2) << "the window gone is dropped";
}
