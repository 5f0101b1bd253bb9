// The sound player as the user opens it: Dev, "Sound player" on the main window of a fresh
// tree, on whatever sound devices the machine has.
#include "mainwindow/MainFrame.h"
#include "mainwindow/MainFrameCommands.h"

#include "sparktest/SoundPanel.h"

#include "BuildVariantMainFrameFixture.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <string>
#include <vector>

namespace
{
// The panel of each top-level window that hosts one.
std::vector<SoundPanel*> playerPanels()
{
    // Looks at direct children only. The player windows are themselves children of the main
    // window, but they are frames and not panels, so a panel is found once, through its own frame.
    // A closed window still counts until it is really destroyed.
    std::vector<SoundPanel*> found;
    for (wxWindow* window : wxTopLevelWindows)
        for (wxWindow* child : window->GetChildren())
            if (auto* panel = dynamic_cast<SoundPanel*>(child))
                found.push_back(panel);
    return found;
}

// Runs once per build variant; the parameter is true for the console build.
class MainFrameSoundPlayerTest : public BuildVariantMainFrameTest
{
};
}

TEST_P(MainFrameSoundPlayerTest, TheDevRowOpensANewPlayerWindowEachTimeInTheConsoleBuildOnly)
{
    const int item = WindowLookup::menuItem(frame, "&Dev", "Sound player");
    // Outside the console build both the titled row and the command id must be missing from the
    // menu bar, and there is nothing more to test.
    if (!GetParam())
    {
        EXPECT_EQ(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
        EXPECT_EQ(nullptr, frame->GetMenuBar()->FindItem(MF_SOUND_PLAYER));
        return;
    }
    ASSERT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
    ModalRecorder boxes;
    for (size_t opened = 1; opened <= 2; ++opened)
    {
        wxCommandEvent event(wxEVT_MENU, item);
        frame->ProcessWindowEvent(event);
        EXPECT_EQ("OnSoundPlayer", frame->getLastCommandHandler());
        EventPump::forMs(50);
        // Stops the test if a window is missing, since both panels are indexed below.
        ASSERT_EQ(opened, playerPanels().size()) << "every use opens another player";
    }
    const std::vector<SoundPanel*> panels = playerPanels();
    EXPECT_NE(panels[0]->GetParent(), panels[1]->GetParent());
    EXPECT_NE(&panels[0]->player(), &panels[1]->player()) << "each plays through a player of its own";
    for (SoundPanel* panel : panels)
    {
        auto* player = dynamic_cast<wxFrame*>(panel->GetParent());
        ASSERT_NE(nullptr, player);
        EXPECT_EQ("Sound player", player->GetTitle());
        EXPECT_EQ(frame, player->GetParent());
        EXPECT_TRUE(player->IsShown());
        EXPECT_EQ(wxPoint(50, 50), player->GetPosition());
        // Nothing of the panel is cut off: the window holds all of it.
        const wxSize best = panel->GetBestSize();
        EXPECT_GE(player->GetClientSize().GetWidth(), best.GetWidth());
        EXPECT_GE(player->GetClientSize().GetHeight(), best.GetHeight());
        EXPECT_GE(panel->GetSize().GetWidth(), best.GetWidth());
        EXPECT_GE(panel->GetSize().GetHeight(), best.GetHeight());

        wxNotebook* pages = panel->notebook();
        // Asserted before the page titles are read by index.
        ASSERT_EQ(3u, pages->GetPageCount());
        EXPECT_EQ("SignalGen", pages->GetPageText(0));
        EXPECT_EQ("Live Playback", pages->GetPageText(1));
        EXPECT_EQ("Audio I/O", pages->GetPageText(2));
        EXPECT_EQ(nullptr, panel->currentSound()) << "nothing plays until asked";
    }
    // No dialog may have come up, whatever sound devices were found.
    EXPECT_TRUE(boxes.shown.empty());

    // One closed by hand, the other with the main window.
    panels[0]->GetParent()->Close(true);
    // Close leaves the real destruction to the event loop, so the panel disappears some time later
    // and is waited for.
    EXPECT_TRUE(EventPump::until([] { return playerPanels().size() == 1; }, 5000));
    // The remaining player is a child of the main window and must go with it. The pointer is
    // cleared next, so the destroyed window is not used again.
    destroyMainFrame(frame);
    frame = nullptr;
    EXPECT_TRUE(EventPump::until([] { return playerPanels().empty(); }, 5000));
}

INSTANTIATE_TEST_SUITE_P(BuildVariants, MainFrameSoundPlayerTest, ::testing::Values(true, false),
                         MainFrameSoundPlayerTest::variantName);
