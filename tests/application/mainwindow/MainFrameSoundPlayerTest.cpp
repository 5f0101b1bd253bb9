// The sound player as the user opens it: Dev, "Sound player" on the main window of a fresh
// tree, on whatever sound devices the machine has; what it writes goes into the writable tree.
#include "application/mainwindow/MainFrame.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "foundation/common/DirHelper.h"
#include "tuning/sparktest/SoundPanel.h"

#include "BuildVariantMainFrameFixture.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/notebook.h>

#include <string>
#include <vector>

namespace
{
// The panel of each top-level window that hosts one.
std::vector<SoundPanel*> playerPanels()
{
    std::vector<SoundPanel*> found;
    // Looks only at direct children, so a panel nested deeper would not be found. A window stays
    // in this list until it is really deleted, so one that was closed but still awaits deletion is
    // counted too.
    for (wxWindow* window : wxTopLevelWindows)
        for (wxWindow* child : window->GetChildren())
            if (auto* panel = dynamic_cast<SoundPanel*>(child))
                found.push_back(panel);
    return found;
}

// Adds nothing to the fixture; it gives these tests their own suite name, which the parameter list
// at the end is bound to.
class MainFrameSoundPlayerTest : public BuildVariantMainFrameTest
{
};
}

TEST_P(MainFrameSoundPlayerTest, TheDevRowOpensANewPlayerWindowEachTimeInTheConsoleBuildOnly)
{
    const int item = WindowLookup::menuItem(frame, "&Dev", "Sound player");
    // The parameter is true for the console build. Otherwise the row must be missing both by its
    // label and by its command id, so a relabelled row would still be caught.
    if (!GetParam())
    {
        EXPECT_EQ(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
        EXPECT_EQ(nullptr, frame->GetMenuBar()->FindItem(MF_SOUND_PLAYER));
        return;
    }
    ASSERT_NE(wxNOT_FOUND, item) << WindowLookup::menuTitles(frame);
    ModalRecorder boxes;
    // The counter doubles as the expected number of panels: 1 after the first command, 2 after the
    // second. A handler that merely raised the existing window would leave 1 and stop the test on
    // the second pass.
    for (size_t opened = 1; opened <= 2; ++opened)
    {
        // The id found by label is sent straight to the frame, so the row's text, its id and the
        // handler are checked as one chain.
        wxCommandEvent event(wxEVT_MENU, item);
        frame->ProcessWindowEvent(event);
        EXPECT_EQ("OnSoundPlayer", frame->getLastCommandHandler());
        EventPump::forMs(50);
        ASSERT_EQ(opened, playerPanels().size()) << "every use opens another player";
    }
    // The ASSERT in the loop has proved there are two entries, which makes indexing 0 and 1 valid
    // below.
    const std::vector<SoundPanel*> panels = playerPanels();
    EXPECT_NE(panels[0]->GetParent(), panels[1]->GetParent());
    EXPECT_NE(&panels[0]->player(), &panels[1]->player()) << "each plays through a player of its own";
    for (SoundPanel* panel : panels)
    {
        auto* player = dynamic_cast<wxFrame*>(panel->GetParent());
        ASSERT_NE(nullptr, player);
        EXPECT_EQ("Sound player", player->GetTitle());
        // Being a child of the main window is what makes a player go away with it, as the end of
        // this test relies on.
        EXPECT_EQ(frame, player->GetParent());
        EXPECT_TRUE(player->IsShown());
        EXPECT_EQ(wxPoint(50, 50), player->GetPosition());
        // Nothing of the panel is cut off: the window holds all of it.
        const wxSize best = panel->GetBestSize();
        // Client size is compared because borders and title bar take up part of the outer size.
        // With a best width of 600, a client width of 600 passes and 599 fails.
        EXPECT_GE(player->GetClientSize().GetWidth(), best.GetWidth());
        EXPECT_GE(player->GetClientSize().GetHeight(), best.GetHeight());
        EXPECT_GE(panel->GetSize().GetWidth(), best.GetWidth());
        EXPECT_GE(panel->GetSize().GetHeight(), best.GetHeight());

        wxNotebook* pages = panel->notebook();
        ASSERT_EQ(3u, pages->GetPageCount());
        EXPECT_EQ("SignalGen", pages->GetPageText(0));
        EXPECT_EQ("Live Playback", pages->GetPageText(1));
        EXPECT_EQ("Audio I/O", pages->GetPageText(2));
        EXPECT_EQ(nullptr, panel->currentSound()) << "nothing plays until asked";
    }
    EXPECT_TRUE(boxes.shown.empty());

    // One closed by hand, the other with the main window.
    panels[0]->GetParent()->Close(true);
    // Closing a frame only queues its deletion, which happens once events run, hence the wait of
    // up to 5000 ms. From here on the stored panel pointers must not be used.
    EXPECT_TRUE(EventPump::until([] { return playerPanels().size() == 1; }, 5000));
    destroyMainFrame(frame);
    // The inherited pointer would otherwise keep the address of a destroyed window.
    frame = nullptr;
    EXPECT_TRUE(EventPump::until([] { return playerPanels().empty(); }, 5000));
}

// The generated sound went into the working directory, which is where the program was started
// from: often its own tree.
TEST_P(MainFrameSoundPlayerTest, GenerateFileWritesInTheWritableTreeNeverInTheWorkingDirectory)
{
    if (!GetParam())
        GTEST_SKIP() << "the windowed build has no player";
    const int item = WindowLookup::menuItem(frame, "&Dev", "Sound player");
    ASSERT_NE(wxNOT_FOUND, item);
    TempDir startedIn;
    // The working directory belongs to the whole process, so the old one is kept to be put back
    // for whatever runs next.
    const wxString before = wxGetCwd();
    wxSetWorkingDirectory(startedIn.path());
    ModalRecorder boxes;
    wxCommandEvent open(wxEVT_MENU, item);
    frame->ProcessWindowEvent(open);
    ASSERT_EQ(1u, playerPanels().size());
    SoundPanel* panel = playerPanels()[0];
    wxCommandEvent press(wxEVT_BUTTON, SoundPanel::ID_GENERATE_FILE);
    press.SetEventObject(panel->FindWindow(SoundPanel::ID_GENERATE_FILE));
    // ProcessEvent runs the handler before it returns, so the file can be looked for without
    // pumping events.
    panel->GetEventHandler()->ProcessEvent(press);
    wxSetWorkingDirectory(before);
    // The file name is appended directly, so the directory has to end in a separator.
    const wxString written = DirHelper::getDir(DirHelper::DIR_ECU, true) + "c004_180-1740_1_15-30_100-1000_1000-900.wav";
    EXPECT_TRUE(wxFileExists(written)) << written;
    wxDir left(startedIn.path());
    EXPECT_FALSE(left.HasFiles()) << "nothing in " << startedIn.path();
    // A file left behind would let a later run pass without anything being written.
    wxRemoveFile(written);
    EXPECT_TRUE(boxes.shown.empty());
}

// Each test runs once per value; with false, the first checks that the row is absent and the
// second is skipped.
INSTANTIATE_TEST_SUITE_P(BuildVariants, MainFrameSoundPlayerTest, ::testing::Values(true, false),
                         MainFrameSoundPlayerTest::variantName);
