// The Preferences menu's "Hotkey config" in the running main window on a fresh writable tree:
// one entry per hot-key target between two separators, each opening an editor window on its
// own target, and a hot-key store that cannot be read costing only the submenu.
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "tools/hotkeys/wxHotKeyProfileManager.h"
#include "application/mainwindow/MainFrame.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/EventPump.h"
#include "support/SampleK5Window.h"
#include "support/SqlScript.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/menu.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Builds the main window on a writable tree, finds the "Hotkey config" submenu by walking the live
// Preferences menu, and checks it together with the editor windows its entries open. A test that
// wants its own targets writes the stores first and calls startUp after, because the submenu is
// put in during the first turns of the event loop. entries and entryId dereference the submenu, so
// they may be called only once it is there. Menu, log and editors are looked up afresh on each
// call; nothing is cached between steps.
class MainFrameHotKeysTest : public SampleK5Window
{
protected:
    // File names are appended straight to this, so it has to end with a path separator.
    static wxString hotKeyDir() { return DirHelper::getDir(DirHelper::DIR_HOTKEYS, true); }

    wxMenu* preferences() const
    {
        wxMenuBar* bar = frame->GetMenuBar();
        return bar->GetMenu(bar->FindMenu("Preferences"));
    }
    // The position of "Hotkey config" in the Preferences menu; -1 when it is not there.
    int hotKeyPosition() const
    {
        const wxMenuItemList& items = preferences()->GetMenuItems();
        int position = 0;
        for (wxMenuItem* item : items)
        {
            if (item->GetItemLabelText() == "Hotkey config")
                return position;
            // Separators are counted too, so the result fits FindItemByPosition and its neighbours
            // stand at position - 1 and position + 1.
            ++position;
        }
        return -1;
    }
    wxMenu* hotKeyMenu() const
    {
        const int position = hotKeyPosition();
        // Null means the entry is missing; a store without targets gives a submenu with no items
        // instead.
        return position < 0 ? nullptr : preferences()->FindItemByPosition(position)->GetSubMenu();
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> labels;
        // Menu order, with duplicate titles kept. The label text comes without mnemonics, so "A&B"
        // is read back whole only if the menu escaped its ampersand.
        for (wxMenuItem* item : hotKeyMenu()->GetMenuItems())
            labels.push_back(item->GetItemLabelText().ToStdString());
        return labels;
    }
    // What the main window's log shows.
    wxString logText() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        // A missing pane or one of another type reads as an empty log, which keeps startUp
        // waiting.
        return pane ? pane->getLogWindow()->ToText() : wxString();
    }
    // The window and the steps it keeps for its first turns of the event loop, which put the
    // submenu in; a store that cannot be read says so in the window's log instead.
    void startUp()
    {
        start();
        // Either outcome ends the wait. Looking for the submenu alone would run into the timeout
        // when the store cannot be read.
        EXPECT_TRUE(EventPump::until([&] { return hotKeyPosition() >= 0 || logText().Contains("hot-key store"); }));
    }
    // Takes the position in the submenu, from 0, not the target id, and gives the command id of
    // that entry.
    int entryId(size_t index) const { return hotKeyMenu()->FindItemByPosition(index)->GetId(); }
    bool handlerOnChain() const
    {
        // Pushed handlers stand in front of the window, so the walk starts at the top one and ends
        // at the frame itself.
        for (wxEvtHandler* handler = frame->GetEventHandler(); handler != nullptr && handler != frame.get();
             handler = handler->GetNextHandler())
            if (dynamic_cast<wxHotKeyProfileManager*>(handler))
                return true;
        return false;
    }
    static std::vector<wxHotKeyManagerGUI*> editorsTitled(const wxString& title)
    {
        // A closed top-level window can stay in the list until it is deleted, so hidden and dying
        // editors are passed over.
        std::vector<wxHotKeyManagerGUI*> found;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* editor = dynamic_cast<wxHotKeyManagerGUI*>(window))
                if (editor->GetTitle() == title && editor->IsShown() && !editor->IsBeingDeleted())
                    found.push_back(editor);
        return found;
    }
    static wxString shownProfile(wxHotKeyManagerGUI* editor)
    {
        // Looked up inside the given editor, so two editors with the same title each answer for
        // themselves.
        return dynamic_cast<wxComboBox*>(editor->FindWindow(wxHotKeyManagerGUI::ID_PROFILES))->GetValue();
    }
    // Targets by id and title, each with one used profile titled after its id.
    void writeStores(const std::vector<std::pair<int, std::string>>& targets)
    {
        // Target {3, "A&B"} becomes the row (3, 'A&B', 'C3', 'ev.db') and a used profile 'P3' in
        // p3.db. Titles go between single quotes as they are, so they must not hold a quote.
        std::string targetRows;
        std::string profileRows;
        for (const auto& target : targets)
        {
            const std::string id = std::to_string(target.first);
            targetRows += "INSERT INTO targets VALUES (" + id + ", '" + target.second + "', 'C" + id + "', 'ev.db');";
            profileRows += "INSERT INTO profiles (target_id, title, filename, isuse) VALUES (" + id + ", 'P" + id +
                           "', 'p" + id + ".db', 1);";
            // Each profile file gets its table but no keys.
            SqlScript::run(hotKeyDir() + "p" + id + ".db", wxHotKeyManager::kHotKeysTableStatement);
        }
        // Without targets the row strings stay empty and the tables are created with no rows.
        SqlScript::run(hotKeyDir() + "targets.db",
                       "CREATE TABLE targets (id INTEGER PRIMARY KEY, title VARCHAR(255), class_symbol VARCHAR(255), "
                       "symboltablefile VARCHAR(255));" + targetRows);
        SqlScript::run(hotKeyDir() + "profiles.db",
                       "CREATE TABLE profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, target_id INTEGER, "
                       "title VARCHAR(255), filename VARCHAR(255), isuse INTEGER);" + profileRows);
        // One symbol table serves all the targets, since each target row names ev.db.
        SqlScript::run(hotKeyDir() + "ev.db",
                       "CREATE TABLE hotkeyevent (event_id INTEGER PRIMARY KEY, symbol VARCHAR(255), title VARCHAR(255));"
                       "INSERT INTO hotkeyevent VALUES (1, 'UP', 'Up');");
    }
};
}

TEST_F(MainFrameHotKeysTest, TheShippedTargetsStandInTitleOrderBetweenTwoSeparators)
{
    ASSERT_TRUE(loaded);
    startUp();
    const int position = hotKeyPosition();
    // Also fails for -1, and keeps the look at position - 1 below inside the menu.
    ASSERT_GT(position, 0);
    EXPECT_TRUE(preferences()->FindItemByPosition(position - 1)->IsSeparator());
    ASSERT_LT(position + 1, static_cast<int>(preferences()->GetMenuItemCount()));
    EXPECT_TRUE(preferences()->FindItemByPosition(position + 1)->IsSeparator());
    EXPECT_EQ(preferences()->FindItemByPosition(position + 2)->GetItemLabelText(), "Automatic updates settings");
    EXPECT_EQ(entries(), (std::vector<std::string>{"3D table view", "Curve editor", "Differential gauge",
                                                   "GPS route gauge", "Graph", "Log graph", "Table editor"}));
    EXPECT_TRUE(handlerOnChain());

    // One entry chosen twice: two windows, each on the shipped profile in use.
    command(entryId(4));
    // Entry 4, counted from 0, is "Graph" in the list above.
    command(entryId(4));
    std::vector<wxHotKeyManagerGUI*> editors;
    // The list is rebuilt at each look, so it holds what the last look found.
    EXPECT_TRUE(EventPump::until([&] { return (editors = editorsTitled("HotKey managing for Graph")).size() == 2; }));
    ASSERT_EQ(editors.size(), 2u);
    // Choosing an entry again opens a second window and does not bring back the first.
    EXPECT_NE(editors[0], editors[1]);
    for (wxHotKeyManagerGUI* editor : editors)
    {
        EXPECT_EQ(shownProfile(editor), "Default");
        EXPECT_EQ(editor->GetParent(), frame.get());
    }
    // The shipped profile came into the writable tree to be shown.
    EXPECT_TRUE(wxFileExists(hotKeyDir() + "QuorGraphWidgetAgg_Default.db"));
}

// Two targets share a title and two differ only by an ampersand, so an entry that found its target
// by title could open the wrong one.
TEST_F(MainFrameHotKeysTest, EachEntryOpensItsOwnTargetWhateverItsTitleHolds)
{
    ASSERT_TRUE(loaded);
    writeStores({{1, "Same"}, {2, "Same"}, {3, "A&B"}, {4, "AB"}});
    startUp();
    // Fatal, because the positions used below rest on this order: 0 is "A&B", 2 and 3 are the two
    // "Same".
    ASSERT_EQ(entries(), (std::vector<std::string>{"A&B", "AB", "Same", "Same"}));
    command(entryId(2));
    command(entryId(3));
    std::vector<wxHotKeyManagerGUI*> same;
    EXPECT_TRUE(EventPump::until([&] { return (same = editorsTitled("HotKey managing for Same")).size() == 2; }));
    ASSERT_EQ(same.size(), 2u);
    std::vector<std::string> shown{shownProfile(same[0]).ToStdString(), shownProfile(same[1]).ToStdString()};
    // Which "Same" entry comes first is left open, so the profiles are compared sorted.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"P1", "P2"}));

    command(entryId(0));
    std::vector<wxHotKeyManagerGUI*> amp;
    EXPECT_TRUE(EventPump::until([&] { return (amp = editorsTitled("HotKey managing for A&B")).size() == 1; }));
    ASSERT_EQ(amp.size(), 1u);
    EXPECT_EQ(shownProfile(amp[0]), "P3");
    // The id tells target 3 from target 4, "AB", without relying on any title.
    EXPECT_EQ(amp[0]->getCurrentTargetId(), 3);
}

// A readable store with no rows still gives the submenu and its handler, unlike one that cannot be
// opened.
TEST_F(MainFrameHotKeysTest, AnEmptyTargetTableGivesAnEmptySubmenu)
{
    ASSERT_TRUE(loaded);
    writeStores({});
    startUp();
    ASSERT_NE(hotKeyMenu(), nullptr);
    EXPECT_EQ(hotKeyMenu()->GetMenuItemCount(), 0u);
    EXPECT_TRUE(handlerOnChain());
}

TEST_F(MainFrameHotKeysTest, AProfileStoreThatCannotBeOpenedCostsOnlyTheSubmenu)
{
    ASSERT_TRUE(loaded);
    // A directory under the store's name cannot be opened as a database file. It has to stand
    // there before startUp.
    ASSERT_TRUE(wxMkdir(hotKeyDir() + "profiles.db"));
    {
        startUp();
        EXPECT_EQ(hotKeyPosition(), -1);
        EXPECT_FALSE(handlerOnChain());
        EXPECT_TRUE(logText().Contains("Cannot open the hot-key store " + hotKeyDir() + "profiles.db")) << logText();
        // No separators left standing side by side.
        const wxMenuItemList& items = preferences()->GetMenuItems();
        // Starting with true makes a separator at the very top of the menu fail as well as two in
        // a row.
        bool lastWasSeparator = true;
        for (wxMenuItem* item : items)
        {
            EXPECT_FALSE(lastWasSeparator && item->IsSeparator()) << item->GetItemLabelText();
            lastWasSeparator = item->IsSeparator();
        }
        // The rows after the place of the submenu are still in the menu.
        EXPECT_NE(menuItem("Preferences", "Automatic updates settings"), wxNOT_FOUND);
        closeWindows();
    }
}
