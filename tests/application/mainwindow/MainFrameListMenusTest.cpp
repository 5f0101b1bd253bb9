// The main window's list menus on a fresh tree: empty recent-file lists say so, View >
// ToolBars shows and hides each tool bar, and the working-directory submenu offers its chooser.
#include "application/mainwindow/MainFrameCommands.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/SampleK5Window.h"

#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

namespace
{
// Drives three of the running frame's menus the way a user would and checks the result against the
// frame's own state. Each test waits for the window to start, finds a submenu by its visible
// titles through the helpers below, then compares labels, check marks and enabled states before
// and after an action. Actions go in as menu commands or hand-made events, so the event loop is
// pumped where the effect may come later. Dialogs are answered by a hook, since nobody is there to
// close them.
class MainFrameListMenusTest : public SampleK5Window
{
};

// The submenu of a top-level menu's item.
wxMenu* submenuOf(wxFrame* frame, const wxString& menuTitle, const wxString& label)
{
    const int id = WindowLookup::menuItem(frame, menuTitle, label);
    // An unknown label and an item without a submenu both end as null, so callers assert on the
    // result before using it.
    wxMenuItem* item = id == wxNOT_FOUND ? nullptr : frame->GetMenuBar()->FindItem(id);
    return item ? item->GetSubMenu() : nullptr;
}
std::vector<wxString> labelsOf(wxMenu* menu)
{
    std::vector<wxString> labels;
    // GetItemLabelText drops mnemonics and accelerators, so the labels compare with plain text.
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    return labels;
}

// Cancels every dialog and remembers its title, or a folder chooser's message.
class CancelEveryDialog : public wxModalDialogHook
{
public:
    // The hook acts from construction to destruction, so its scope in a test decides which dialogs
    // are cancelled.
    CancelEveryDialog() { Register(); }
    ~CancelEveryDialog() override { Unregister(); }
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* chooser = dynamic_cast<wxDirDialog*>(dialog);
        titles.push_back(chooser ? chooser->GetMessage() : dialog->GetTitle());
        // Any value but wxID_NONE makes ShowModal return it at once, without showing the dialog.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

TEST_F(MainFrameListMenusTest, EmptyRecentListsSayNoneAndFilledOnesListTheirFiles)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    EventPump::forMs(200);
    for (const bool isLog : {true, false})
    {
        SCOPED_TRACE(isLog ? "logs" : "configs");
        wxMenu* menu = submenuOf(frame.get(), "File", isLog ? "Recent log files" : "Recent config files");
        ASSERT_NE(menu, nullptr);
        // Exactly one entry is required, which also makes position 0 valid below.
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenuItem* none = menu->FindItemByPosition(0);
        EXPECT_EQ(none->GetItemLabelText(), "(none)");
        EXPECT_FALSE(none->IsEnabled());

        const wxString path = writable.path() + (isLog ? "/a.quorlog" : "/a.quorcfg");
        RecentQuorFiles::updateFile(path, isLog);
        // The test passes 1 for the log list and 2 for the config list.
        frame->updateRecentMenus(isLog ? 1 : 2);
        // The menu is fetched again, so the check does not depend on the old pointer surviving the
        // update.
        menu = isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu();
        // An entry is its number from 1, two spaces and the full path, as in "1
        // /tmp/x/a.quorlog"; comparing the whole list also rules out a leftover "(none)".
        EXPECT_EQ(labelsOf(menu), std::vector<wxString>{"1  " + path}) << "no placeholder beside a file";
        RecentQuorFiles::deleteFile(path, isLog);
        frame->updateRecentMenus(isLog ? 1 : 2);
        EXPECT_EQ(labelsOf(isLog ? frame->getRecentLogMenu() : frame->getRecentConfigMenu()),
                  std::vector<wxString>{"(none)"});
    }
}

TEST_F(MainFrameListMenusTest, TheToolBarsMenuShowsAndHidesEachToolBar)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    FrameLayoutHandler* layout = frame->getFrameLayoutHandler();
    ASSERT_TRUE(EventPump::until([&] { return layout->getToolBars().size() >= 2; }, 10000))
        << "the shipped layout's tool bars";
    wxMenu* menu = submenuOf(frame.get(), "View", "ToolBars");
    ASSERT_NE(menu, nullptr);
    // Item i is paired with bar i below, so equal counts keep every position valid.
    ASSERT_EQ(menu->GetMenuItemCount(), layout->getToolBars().size());
    for (size_t i = 0; i < layout->getToolBars().size(); ++i)
    {
        wxMenuItem* item = menu->FindItemByPosition(i);
        wxToolBar* bar = layout->getToolBars()[i];
        SCOPED_TRACE(item->GetItemLabelText().ToStdString());
        EXPECT_TRUE(item->IsCheckable());
        EXPECT_TRUE(item->IsChecked());
        EXPECT_EQ(layout->getToolBar(item->GetItemLabelText()), bar) << "named after its bar";
        EXPECT_TRUE(bar->IsShown());

        // Check() changes the mark without sending an event, so the click's event is built by
        // hand, with 0 for unchecked.
        item->Check(false);
        wxCommandEvent hide(wxEVT_MENU, item->GetId());
        hide.SetInt(0);
        frame->GetEventHandler()->ProcessEvent(hide);
        EventPump::forMs(100);
        EXPECT_FALSE(bar->IsShown()) << "unchecked, the bar goes";
    }
    // Reset Toolbar Layout brings every bar back, and the menu says so.
    command(MF_RESET_TOOLBAR_LAYOUT);
    EventPump::forMs(100);
    menu = submenuOf(frame.get(), "View", "ToolBars");
    for (size_t i = 0; i < layout->getToolBars().size(); ++i)
    {
        EXPECT_TRUE(layout->getToolBars()[i]->IsShown()) << i;
        EXPECT_TRUE(menu->FindItemByPosition(i)->IsChecked()) << i;
    }
}

TEST_F(MainFrameListMenusTest, DefaultWorkingDirectorySettingsOffersTheChooser)
{
    ASSERT_TRUE(loaded) << firmware.error();
    start();
    EventPump::forMs(200);
    wxMenu* menu = submenuOf(frame.get(), "File", "Default working directory settings");
    ASSERT_NE(menu, nullptr);
    // Kept as the baseline for the comparison after the cancelled chooser.
    const std::vector<wxString> labels = labelsOf(menu);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0].StartsWith("Current working directory:")) << labels[0];
    EXPECT_FALSE(menu->FindItemByPosition(0)->IsEnabled());
    EXPECT_EQ(labels[1], "Set default working directory...");
    wxMenuItem* set = menu->FindItemByPosition(1);
    EXPECT_TRUE(set->IsEnabled());

    // Must exist before the command runs, or the modal chooser would block the test.
    CancelEveryDialog dialogs;
    command(set->GetId());
    EXPECT_EQ(dialogs.titles, std::vector<wxString>{"Set default working directory"});
    EXPECT_EQ(labelsOf(menu)[0], labels[0]) << "cancelled, the directory stays";
}
