// The "Start here" page of the real main window on the shipped tree: its buttons reach the
// window's own commands, command 9 closes it, and checking it again builds a fresh page.
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/QuorWelcomeScreen.h"

#include "support/CanvasDialogSupport.h"
#include "support/SampleK5Window.h"

#include <wx/filedlg.h>
#include <wx/gbsizer.h>

namespace
{
// Cancels the file dialogs that come and keeps their wildcards.
class CancelFileDialogs : public NameTheEcuHook
{
public:
    std::vector<wxString> wildcards;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        wildcards.push_back(files->GetWildcard());
        return wxID_CANCEL;
    }
};

class MainFrameStartPageTest : public SampleK5Window
{
protected:
    QuorWelcomeScreen* page() const { return WindowLookup::childOf<QuorWelcomeScreen>(frame.get()); }
    wxMenu* fixedTabs() const { return frame->getFrameLayoutHandler()->getFixedTabMenu(); }
    // The window menu's "Start here", as a click on it does.
    void toggleStartHere()
    {
        wxMenuItem* item = fixedTabs()->FindItem(FrameLayoutHandler::ID_START_TAB_ITEM);
        item->Check(!item->IsChecked());
        fixedTabs()->SendEvent(FrameLayoutHandler::ID_START_TAB_ITEM, item->IsChecked() ? 1 : 0);
        wxTheApp->Yield(true);
    }
    static int recentConfigLinks(QuorWelcomeScreen* shown)
    {
        int links = 0;
        for (wxSizerItem* item : shown->getRecentGrid()->GetChildren())
            links += static_cast<wxGBSizerItem*>(item)->GetPos().GetCol() == 3 ? 1 : 0;
        return links;
    }
};
}

TEST_F(MainFrameStartPageTest, ThePageReachesTheWindowAndComesBackFresh)
{
    ASSERT_TRUE(loaded && opened);
    CancelFileDialogs hook;
    start();
    QuorWelcomeScreen* shown = page();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCommandTarget(), frame.get());
    // The page fills its scrolled window.
    wxSizerItem* place = shown->GetParent()->GetSizer()->GetItem(shown);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetProportion(), 1);
    EXPECT_TRUE(place->GetFlag() & wxEXPAND);
    // Built before the window had its size, it is laid out at that size once shown.
    const wxSize room = shown->GetParent()->GetClientSize();
    EXPECT_GT(room.GetWidth(), 400);
    EXPECT_GE(shown->GetSize().GetWidth(), room.GetWidth());
    EXPECT_GE(shown->GetSize().GetHeight(), room.GetHeight());
    const int recentBefore = recentConfigLinks(shown);

    CanvasDialogSupport::pressLabelled(shown, "Open config");
    ASSERT_TRUE(EventPump::until([&] { return !hook.wildcards.empty(); }, 5000)) << "no open dialog";
    EXPECT_NE(hook.wildcards[0].Find("*.quorcfg"), wxNOT_FOUND) << hook.wildcards[0];

    QuorGUICommandEvent close(kGuiCommandCloseStartTab);
    frame->GetEventHandler()->ProcessEvent(close);
    EventPump::until([&] { return page() == nullptr; }, 2000);
    EXPECT_EQ(frame->FindWindow(FrameLayoutHandler::ID_START_TAB), nullptr);
    EXPECT_FALSE(fixedTabs()->IsChecked(FrameLayoutHandler::ID_START_TAB_ITEM));

    // Opened meanwhile: only a page made afterwards lists it.
    RecentQuorFiles::updateFile(writable.file("since.quorcfg"), false);
    toggleStartHere();
    QuorWelcomeScreen* fresh = page();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fixedTabs()->IsChecked(FrameLayoutHandler::ID_START_TAB_ITEM));
    EXPECT_EQ(fresh->getCommandTarget(), frame.get());
    EXPECT_EQ(recentConfigLinks(fresh), std::min(recentBefore + 1, 5));
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}

// Files opened in an earlier session are on the first page of the next start, in the order
// last opened first, before any file is opened in this one.
TEST_F(MainFrameStartPageTest, TheFirstPageListsTheFilesOfEarlierSessions)
{
    ASSERT_TRUE(loaded && opened);
    RecentQuorFiles::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    RecentQuorFiles::updateFile(writable.file("first.quorcfg"), false);
    RecentQuorFiles::updateFile(writable.file("second.quorcfg"), false);
    // A new program knows no store until its window opens one.
    RecentQuorFiles::setDatabaseDir(wxString());
    ASSERT_TRUE(RecentQuorFiles::getList(false, 5).empty());

    start();
    QuorWelcomeScreen* shown = page();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(recentConfigLinks(shown), 2);
    const wxArrayString listed = RecentQuorFiles::getList(false, 5);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0].EndsWith("second.quorcfg")) << listed[0];
}
