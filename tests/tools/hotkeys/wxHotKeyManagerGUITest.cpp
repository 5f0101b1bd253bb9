// The hot-key editor window over a hot-key directory made by sqlite3: the shortcut list of a
// command, key capture with the command already holding the key, adding and removing keys,
// and the profile buttons, each read back from the databases.
#include "tools/hotkeys/wxHotKeyManagerGUI.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "foundation/platform/wxKeyBind.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/ShippedProgramTree.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Taken from the manager itself, so the stores made here have the columns it expects. As a
// std::string it can be joined with the INSERT literals below.
const std::string kHotKeysTable = wxHotKeyManager::kHotKeysTableStatement;

// Graph has two profiles (Default in use), Curve one, "Nobody used" two without a used one.
// Graph's commands: Zoom in (Ctrl+I, Alt+I), Zoom out (Ctrl+O), Help (F1), Reset view (none).
class HotKeyEditorTest : public ::testing::Test
{
protected:
    // The shipped tree is a member and so already stands when this body runs. The file names are
    // appended to dir as they are, so it has to end in a separator.
    HotKeyEditorTest()
    {
        wxHotKeyManager::clearProfiles();
        dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        // The editor is opened by title, while a wxHotKeyManager is made with the class_symbol.
        // Graph and Nobody used share one command store, and their profiles share the same two key
        // files.
        SqlScript::run(dir + "targets.db",
                       "CREATE TABLE targets (id INTEGER PRIMARY KEY, title VARCHAR(255), class_symbol VARCHAR(255), "
                       "symboltablefile VARCHAR(255));"
                       "INSERT INTO targets VALUES (1, 'Graph', 'QuorGraphWidgetAgg', 'graph_events.db');"
                       "INSERT INTO targets VALUES (2, 'Curve', 'CurveEditor', 'curve_events.db');"
                       "INSERT INTO targets VALUES (3, 'Nobody used', 'Nobody', 'graph_events.db');");
        // The ids run against the alphabet on purpose: Default before Alt, B before A. A list that
        // merely followed the ids would fail the checks for sorted titles.
        SqlScript::run(dir + "profiles.db",
                       "CREATE TABLE profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, target_id INTEGER, "
                       "title VARCHAR(255), filename VARCHAR(255), isuse INTEGER);"
                       "INSERT INTO profiles VALUES (1, 1, 'Default', 'graph_default.db', 1);"
                       "INSERT INTO profiles VALUES (2, 1, 'Alt', 'graph_alt.db', 0);"
                       "INSERT INTO profiles VALUES (3, 2, 'Only', 'curve_only.db', 1);"
                       "INSERT INTO profiles VALUES (4, 3, 'B', 'graph_alt.db', 0);"
                       "INSERT INTO profiles VALUES (5, 3, 'A', 'graph_default.db', 0);");
        SqlScript::run(dir + "graph_events.db",
                       "CREATE TABLE hotkeyevent (event_id INTEGER PRIMARY KEY, symbol VARCHAR(255), title VARCHAR(255));"
                       "INSERT INTO hotkeyevent VALUES (1, 'ZOOM_IN', 'Zoom in');"
                       "INSERT INTO hotkeyevent VALUES (2, 'ZOOM_OUT', 'Zoom out');"
                       "INSERT INTO hotkeyevent VALUES (3, 'TOGGLE_HELP', 'Help');"
                       "INSERT INTO hotkeyevent VALUES (4, 'RESET', 'Reset view');");
        // Zoom in's two keys are rows 1 and 3 with Zoom out's row between them, so a listing must
        // both filter by command and keep the order of the rows.
        SqlScript::run(dir + "graph_default.db",
                       kHotKeysTable + "INSERT INTO hotkeys (event_id, keystring) VALUES (1, 'Ctrl+I');"
                                       "INSERT INTO hotkeys (event_id, keystring) VALUES (2, 'Ctrl+O');"
                                       "INSERT INTO hotkeys (event_id, keystring) VALUES (1, 'Alt+I');"
                                       "INSERT INTO hotkeys (event_id, keystring) VALUES (3, 'F1');");
        // The one key here differs from those of graph_default.db, so Zoom in's list tells which
        // of the two files is loaded.
        SqlScript::run(dir + "graph_alt.db", kHotKeysTable + "INSERT INTO hotkeys (event_id, keystring) VALUES (1, 'Shift+I');");
        SqlScript::run(dir + "curve_events.db",
                       "CREATE TABLE hotkeyevent (event_id INTEGER PRIMARY KEY, symbol VARCHAR(255), title VARCHAR(255));"
                       "INSERT INTO hotkeyevent VALUES (1, 'UP', 'Up');");
        SqlScript::run(dir + "curve_only.db", kHotKeysTable);
    }
    // The order matters. Destroy may put off deleting a top-level window, so the yield lets that
    // happen before the connections close, and the directories go last, as members, after this
    // body. A test may have destroyed the editor itself, hence the check.
    ~HotKeyEditorTest() override
    {
        if (editor)
            editor->Destroy();
        wxTheApp->Yield(true);
        SQLiteRegistry::closeAll();
    }

    // Overwrites editor, so a test that opens a second window must destroy the first one itself.
    // The result of LoadTarget is ignored because some tests open targets that do not load fully.
    // The short pump lets events posted while loading be handled.
    void open(const wxString& target)
    {
        editor = new wxHotKeyManagerGUI(nullptr, "HotKey manager GUI");
        editor->Show();
        editor->LoadTarget(target);
        EventPump::forMs(20);
    }
    template <class T>
    T* control(int id) const
    {
        // Gives null when the id is missing or belongs to another kind of control. The helpers
        // below use the result unchecked.
        return dynamic_cast<T*>(editor->FindWindow(id));
    }
    wxListBox* commands() const { return control<wxListBox>(wxHotKeyManagerGUI::ID_COMMANDS); }
    wxListBox* shortcuts() const { return control<wxListBox>(wxHotKeyManagerGUI::ID_SHORTCUTS); }
    wxComboBox* profiles() const { return control<wxComboBox>(wxHotKeyManagerGUI::ID_PROFILES); }
    wxTextCtrlHotKey* entry() const { return control<wxTextCtrlHotKey>(wxHotKeyManagerGUI::ID_KEY_ENTRY); }
    bool enabled(int id) const { return control<wxButton>(id)->IsEnabled(); }
    void click(int id) const { WindowLookup::press(control<wxButton>(id)); }

    // The label under "Currently assigned to:".
    wxString assigned() const
    {
        // The label is recognised by its border, and the first bordered text in the window is
        // taken.
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(editor.get(), labels);
        for (wxStaticText* label : labels)
            if (label->HasFlag(wxSIMPLE_BORDER))
                return label->GetLabelText();
        // Differs from the empty text and from the two spaces, both of which are real states of
        // this label.
        return "(none)";
    }
    // The entry after "Title:", the one text entry that is no key entry.
    wxTextCtrl* titleEntry() const
    {
        std::vector<wxTextCtrl*> entries;
        WindowLookup::collect(editor.get(), entries);
        for (wxTextCtrl* text : entries)
            if (dynamic_cast<wxTextCtrlHotKey*>(text) == nullptr)
                return text;
        return nullptr;
    }
    // The start picks the label and the whole text comes back, so a test can compare the part that
    // varies, such as the profile title.
    wxString labelStartingWith(const wxString& start) const
    {
        std::vector<wxStaticText*> labels;
        WindowLookup::collect(editor.get(), labels);
        for (wxStaticText* label : labels)
            if (label->GetLabelText().StartsWith(start))
                return label->GetLabelText();
        return "(none)";
    }

    void chooseCommand(const wxString& title)
    {
        // Selecting from code sends no event, so one is built and processed here. The editor's
        // handler has run by the time this returns. A title that is not listed leaves the old
        // selection, and the event then carries that one.
        commands()->SetStringSelection(title);
        wxCommandEvent event(wxEVT_LISTBOX, wxHotKeyManagerGUI::ID_COMMANDS);
        event.SetEventObject(commands());
        event.SetInt(commands()->GetSelection());
        commands()->GetEventHandler()->ProcessEvent(event);
    }
    void chooseProfile(const wxString& title)
    {
        // As with the commands, the selection alone would go unnoticed by the editor. This event
        // carries no index, just the box as its source.
        profiles()->SetStringSelection(title);
        wxCommandEvent event(wxEVT_COMBOBOX, wxHotKeyManagerGUI::ID_PROFILES);
        event.SetEventObject(profiles());
        profiles()->GetEventHandler()->ProcessEvent(event);
    }
    // A press and release of the key with the modifiers, as the entry hears them.
    void type(int code, int modifiers)
    {
        for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP})
        {
            wxKeyEvent key(type);
            // The key code is set through the public member, since wxKeyEvent has no setter for
            // it. The modifiers are bit flags, so Shift and Alt can be given together.
            key.m_keyCode = code;
            key.SetControlDown(modifiers & wxKeyBind::MOD_CONTROL);
            key.SetAltDown(modifiers & wxKeyBind::MOD_ALT);
            key.SetShiftDown(modifiers & wxKeyBind::MOD_SHIFT);
            key.SetEventObject(entry());
            entry()->GetEventHandler()->ProcessEvent(key);
        }
    }
    // Takes the base class that list boxes and combo boxes share, so one helper reads shortcuts,
    // commands and profiles alike.
    std::vector<std::string> listed(const wxItemContainerImmutable* list) const
    {
        std::vector<std::string> items;
        for (const wxString& item : list->GetStrings())
            items.push_back(item.ToStdString());
        return items;
    }
    // Reads the file, not the editor, so it shows what was really stored. A row comes back as text
    // joined by bars, such as 1|Ctrl+I, in the order of insertion.
    std::vector<std::string> bindings(const wxString& file) const
    {
        return SqlScript::rows(dir + file, "SELECT event_id, keystring FROM hotkeys ORDER BY id;");
    }
    std::vector<std::string> graphProfiles() const
    {
        return SqlScript::rows(dir + "profiles.db",
                               "SELECT title, filename, isuse FROM profiles WHERE target_id=1 ORDER BY id;");
    }

    // Members go in reverse order, so the directories outlive the weak reference to the editor. It
    // must be weak because the window deletes itself after Destroy.
    ShippedProgramTree tree;
    TempDir elsewhere;
    wxString dir;
    wxWeakRef<wxHotKeyManagerGUI> editor;
};

// Chooses a file in the open dialog and answers the title dialog with the titles in turn;
// Cancel once they are used up.
class BrowseAnswers : public wxModalDialogHook
{
public:
    // The hook works from construction to destruction, so a block around it limits which dialogs
    // it answers.
    BrowseAnswers(const wxString& file, std::vector<wxString> titles) : m_file(file), m_titles(std::move(titles))
    {
        Register();
    }
    ~BrowseAnswers() override { Unregister(); }

    // Counts the titles given out and serves as the index of the next one. A dialog cancelled for
    // want of titles is not counted.
    int titleDialogs = 0;
    int others = 0;

protected:
    // Whatever is returned here, other than wxID_NONE, becomes the result of ShowModal without the
    // dialog being shown, so the test never waits for a user.
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(files, m_file);
        if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog))
        {
            if (titleDialogs >= static_cast<int>(m_titles.size()))
                return wxID_CANCEL;
            // With the titles Alt and Extra the first dialog gets Alt, the second Extra, and a
            // third would be cancelled above.
            text->SetValue(m_titles[titleDialogs++]);
            return wxID_OK;
        }
        // An unexpected dialog is counted and cancelled, so it shows up in a check and does not
        // block the run.
        ++others;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_file;
    std::vector<wxString> m_titles;
};
}

TEST_F(HotKeyEditorTest, ATargetOpensOnItsUsedProfileWithSortedProfilesAndCommands)
{
    open("Graph");
    EXPECT_EQ(editor->GetTitle(), "HotKey managing for Graph");
    EXPECT_EQ(labelStartingWith("Add profile"), "Add profile for Graph");
    EXPECT_EQ(labelStartingWith("Edit profile"), "Edit profile: Default");
    EXPECT_EQ(labelStartingWith("Currently used"), "Currently used profile on Graph: Default");
    EXPECT_EQ(listed(profiles()), (std::vector<std::string>{"Alt", "Default"}));
    EXPECT_EQ(profiles()->GetValue(), "Default");
    EXPECT_EQ(listed(commands()), (std::vector<std::string>{"Help", "Reset view", "Zoom in", "Zoom out"}));
    EXPECT_EQ(editor->getCurrentTargetId(), 1);
    // Default is already the used profile, so there is nothing to activate. The other three
    // buttons need a command, and none is chosen yet.
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_ACTIVATE));
    for (int id : {wxHotKeyManagerGUI::ID_REMOVE, wxHotKeyManagerGUI::ID_REMOVE_ALL, wxHotKeyManagerGUI::ID_ADD})
        EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(HotKeyEditorTest, ACommandListsItsKeysInTheOrderTheyWereAdded)
{
    open("Graph");
    chooseCommand("Reset view");
    EXPECT_TRUE(listed(shortcuts()).empty());
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_REMOVE));
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_REMOVE_ALL));

    chooseCommand("Zoom in");
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Ctrl+I", "Alt+I"}));
    // The first key is selected for the user, which is why Remove can be pressed at once.
    EXPECT_EQ(shortcuts()->GetSelection(), 0);
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_REMOVE));
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_REMOVE_ALL));
}

TEST_F(HotKeyEditorTest, TheKeyEntryShowsWhichCommandHoldsTheKeyAndEnablesAdd)
{
    open("Graph");
    // No command chosen: a key alone cannot be added to anything.
    type('K', wxKeyBind::MOD_CONTROL);
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_ADD));

    chooseCommand("Zoom out");
    struct Case
    {
        int code;
        int modifiers;
        const char* entry;
        // A free key gives two spaces, the padding around an empty title, while a press that makes
        // no combination leaves the label quite empty.
        const char* label;
        bool add;
    };
    // Ctrl+O already belongs to the chosen command, Zoom out, and can still be added. A key being
    // taken does not disable Add, it is just shown.
    const Case cases[] = {
        {'K', wxKeyBind::MOD_CONTROL, "Ctrl+K", "  ", true},
        {'I', wxKeyBind::MOD_CONTROL, "Ctrl+I", " Zoom in ", true},
        {'O', wxKeyBind::MOD_CONTROL, "Ctrl+O", " Zoom out ", true},
        {WXK_F1, 0, "F1", " Help ", true},
        // Modifiers alone are no combination.
        {WXK_CONTROL, wxKeyBind::MOD_CONTROL, "", "", false},
        {WXK_SHIFT, wxKeyBind::MOD_SHIFT | wxKeyBind::MOD_ALT, "", "", false},
    };
    // The cases run in one window, so each one starts from the last one's state. The modifier
    // cases come after F1 and thereby prove that entry, label and button are cleared.
    for (const Case& c : cases)
    {
        type(c.code, c.modifiers);
        EXPECT_EQ(entry()->GetValue(), c.entry) << c.entry;
        EXPECT_EQ(assigned(), c.label) << c.entry;
        EXPECT_EQ(enabled(wxHotKeyManagerGUI::ID_ADD), c.add) << c.entry;
    }

    type('I', wxKeyBind::MOD_CONTROL);
    // Changing the command leaves the typed key and its holder in place, so one key can be tried
    // on several commands.
    chooseCommand("Help");
    EXPECT_EQ(entry()->GetValue(), "Ctrl+I");
    EXPECT_EQ(assigned(), " Zoom in ");
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_ADD));
}

TEST_F(HotKeyEditorTest, AddAndRemoveChangeOnlyTheChosenCommandsKeys)
{
    open("Graph");
    chooseCommand("Zoom out");
    type('K', wxKeyBind::MOD_CONTROL);
    // Two clicks store two rows: adding does not look for a key the command already has.
    click(wxHotKeyManagerGUI::ID_ADD);
    click(wxHotKeyManagerGUI::ID_ADD);
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Ctrl+O", "Ctrl+K", "Ctrl+K"}));
    // Add keeps the entry and stays enabled.
    EXPECT_EQ(entry()->GetValue(), "Ctrl+K");
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_ADD));
    // Zoom in's Ctrl+I bound to Zoom out as well.
    type('I', wxKeyBind::MOD_CONTROL);
    click(wxHotKeyManagerGUI::ID_ADD);
    EXPECT_EQ(bindings("graph_default.db"),
              (std::vector<std::string>{"1|Ctrl+I", "2|Ctrl+O", "1|Alt+I", "3|F1", "2|Ctrl+K", "2|Ctrl+K", "2|Ctrl+I"}));

    // Both rows of a key bound twice go at once; another command holding the key keeps it.
    shortcuts()->SetSelection(1);
    click(wxHotKeyManagerGUI::ID_REMOVE);
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Ctrl+O", "Ctrl+I"}));
    shortcuts()->SetSelection(1);
    click(wxHotKeyManagerGUI::ID_REMOVE);
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Ctrl+O"}));
    // Zoom in still has its own Ctrl+I, so the deletion matched the command as well as the key.
    EXPECT_EQ(bindings("graph_default.db"), (std::vector<std::string>{"1|Ctrl+I", "2|Ctrl+O", "1|Alt+I", "3|F1"}));
}

TEST_F(HotKeyEditorTest, KeyStringsWithQuotesAreStoredFoundAndRemoved)
{
    open("Graph");
    // Put raw into a statement, the single quote would end the literal and the dashes would turn
    // the rest into a comment.
    const wxString quoted = "Ctrl+'\"; --";
    chooseCommand("Reset view");
    // ChangeValue sends no text event, so the editor has to be told through notify. Typing could
    // not produce this string.
    entry()->ChangeValue(quoted);
    editor->notify(1);
    EXPECT_EQ(assigned(), "  ");
    click(wxHotKeyManagerGUI::ID_ADD);
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{quoted.ToStdString()}));
    EXPECT_EQ(SqlScript::rows(dir + "graph_default.db", "SELECT event_id FROM hotkeys WHERE keystring=?;", quoted, true),
              (std::vector<std::string>{"4"}));

    // The stored key is looked up again by its text, this time while another command is chosen,
    // and must lead back to Reset view.
    chooseCommand("Help");
    editor->notify(1);
    EXPECT_EQ(assigned(), " Reset view ");
    chooseCommand("Reset view");
    click(wxHotKeyManagerGUI::ID_REMOVE);
    EXPECT_TRUE(listed(shortcuts()).empty());
    // The four rows from the setup remain, so removing the odd string touched nothing else.
    EXPECT_EQ(bindings("graph_default.db").size(), 4u);
}

TEST_F(HotKeyEditorTest, RemoveAllTakesEveryKeyOfTheCommandTogetherOrNone)
{
    open("Graph");
    chooseCommand("Zoom in");
    // A third key puts one before and one after the row that will refuse deletion, so a partial
    // removal would show on either side.
    type('Z', wxKeyBind::MOD_CONTROL);
    click(wxHotKeyManagerGUI::ID_ADD);
    ASSERT_EQ(listed(shortcuts()), (std::vector<std::string>{"Ctrl+I", "Alt+I", "Ctrl+Z"}));

    // The second deletion fails: the first is undone and the list stays.
    SqlScript::run(dir + "graph_default.db",
                   "CREATE TRIGGER refuse BEFORE DELETE ON hotkeys WHEN old.keystring='Alt+I' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Called directly, so the exception comes straight to the test and does not pass through the
    // event dispatch of a button click.
    EXPECT_THROW(editor->RemoveAllShortcuts(), wxSQLite3Exception);
    EXPECT_EQ(SqlScript::rows(dir + "graph_default.db", "SELECT keystring FROM hotkeys WHERE event_id=1 ORDER BY id;"),
              (std::vector<std::string>{"Ctrl+I", "Alt+I", "Ctrl+Z"}));
    EXPECT_EQ(listed(shortcuts()).size(), 3u);
    // Nothing is left open on the connection: the next edit is seen by others at once.
    SqlScript::run(dir + "graph_default.db", "DROP TRIGGER refuse;");
    // With the trigger gone the same removal succeeds, and just the rows of command 1 disappear
    // from the store.
    click(wxHotKeyManagerGUI::ID_REMOVE_ALL);
    EXPECT_TRUE(listed(shortcuts()).empty());
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_REMOVE));
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_REMOVE_ALL));
    EXPECT_EQ(bindings("graph_default.db"), (std::vector<std::string>{"2|Ctrl+O", "3|F1"}));
}

TEST_F(HotKeyEditorTest, ActivatingAProfileLeavesItTheOnlyUsedOneOfItsTarget)
{
    open("Graph");
    chooseProfile("Alt");
    EXPECT_EQ(labelStartingWith("Edit profile"), "Edit profile: Alt");
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_ACTIVATE));
    chooseCommand("Zoom in");
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Shift+I"}));

    click(wxHotKeyManagerGUI::ID_ACTIVATE);
    // Two rows change together: Default gives up its mark and Alt gets it. The query below shows
    // that the used profile of Curve keeps its own.
    EXPECT_EQ(graphProfiles(), (std::vector<std::string>{"Default|graph_default.db|0", "Alt|graph_alt.db|1"}));
    EXPECT_EQ(SqlScript::rows(dir + "profiles.db", "SELECT isuse FROM profiles WHERE target_id=2;"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(labelStartingWith("Currently used"), "Currently used profile on Graph: Alt");
    // The button goes grey straight after the click, without the profile being chosen again, and
    // then follows the choice: enabled for Default, disabled for Alt.
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_ACTIVATE));
    chooseProfile("Default");
    EXPECT_TRUE(enabled(wxHotKeyManagerGUI::ID_ACTIVATE));
    chooseProfile("Alt");
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_ACTIVATE));

    // A manager made now reads the newly used profile.
    EXPECT_EQ(wxHotKeyManager("QuorGraphWidgetAgg").getHotKeyDbFile(), dir + "graph_alt.db");

    // A profile another window removed meanwhile does not take the use from the used one.
    chooseProfile("Default");
    SqlScript::run(dir + "profiles.db", "DELETE FROM profiles WHERE title='Default';");
    // The editor still shows Default, but its row is gone. Clearing Alt's mark before finding that
    // out would leave Graph with no used profile.
    click(wxHotKeyManagerGUI::ID_ACTIVATE);
    EXPECT_EQ(graphProfiles(), (std::vector<std::string>{"Alt|graph_alt.db|1"}));
    EXPECT_EQ(labelStartingWith("Currently used"), "Currently used profile on Graph: Alt");
}

TEST_F(HotKeyEditorTest, MakeCopiesTheShownProfileUnderAFreeFileName)
{
    open("Graph");
    wxTextCtrl* title = titleEntry();
    ASSERT_NE(title, nullptr);
    ModalRecorder boxes;
    // The name is built from the target title and the profile title without its space and
    // punctuation. The three titles differ but all shrink to Mykeys, so the second file gets -0
    // and the third -1.
    const char* const expected[] = {"Graph_Mykeys.db", "Graph_Mykeys-0.db", "Graph_Mykeys-1.db"};
    const char* const titles[] = {"My keys!", "My keys", "My keys?"};
    for (int i = 0; i < 3; ++i)
    {
        title->SetValue(titles[i]);
        click(wxHotKeyManagerGUI::ID_MAKE);
        EXPECT_TRUE(wxFileExists(dir + expected[i])) << expected[i];
        // Default is the shown profile, so the copy must equal its file in full, keys included.
        EXPECT_EQ(TempDir::readText(dir + expected[i]), TempDir::readText(dir + "graph_default.db"));
        // The title is cleared after a success. After the refusal further down it stays, so the
        // user can correct it.
        EXPECT_EQ(title->GetValue(), "");
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(graphProfiles(),
              (std::vector<std::string>{"Default|graph_default.db|1", "Alt|graph_alt.db|0",
                                        "My keys!|Graph_Mykeys.db|0", "My keys|Graph_Mykeys-0.db|0",
                                        "My keys?|Graph_Mykeys-1.db|0"}));
    EXPECT_EQ(profiles()->GetCount(), 5u);
    // The shown profile stays.
    EXPECT_EQ(profiles()->GetValue(), "Default");

    // This title is taken, unlike the earlier ones, which merely shared a file name. The refusal
    // comes before a file is made, hence no -2 file.
    title->SetValue("My keys!");
    click(wxHotKeyManagerGUI::ID_MAKE);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "This title is alredy exists!\nPlease select an other one.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(title->GetValue(), "My keys!");
    EXPECT_FALSE(wxFileExists(dir + "Graph_Mykeys-2.db"));

    // A copy that cannot be written adds no profile.
    ASSERT_TRUE(wxMkdir(dir + "Graph_Broken.db"));
    // A directory now sits under the very name the copy would get, so writing fails. Neither the
    // store nor the list may gain a profile from it.
    title->SetValue("Broken");
    click(wxHotKeyManagerGUI::ID_MAKE);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].message.StartsWith("The profile could not be copied")) << boxes.shown[1].message;
    EXPECT_EQ(graphProfiles().size(), 5u);
    EXPECT_EQ(profiles()->GetCount(), 5u);
}

TEST_F(HotKeyEditorTest, BrowseRegistersAFileByItsBareNameAndCopiesOneFromElsewhereIn)
{
    open("Graph");
    // This file already lies in the hot-key directory, so it is registered in place as extra.db
    // and no copy is needed.
    SqlScript::run(dir + "extra.db", kHotKeysTable);
    {
        // A title the target has is asked for again.
        BrowseAnswers answers(dir + "extra.db", {"Alt", "Extra"});
        click(wxHotKeyManagerGUI::ID_BROWSE);
        // Alt is taken by a Graph profile, so the first answer is turned down and the dialog comes
        // a second time.
        EXPECT_EQ(answers.titleDialogs, 2);
        EXPECT_EQ(answers.others, 0);
    }
    // Shares its name with the file of the profile Alt but has other contents. The copy must
    // therefore get a new name, graph_alt-0.db, and leave the existing file alone.
    const wxString outside = elsewhere.file("graph_alt.db");
    SqlScript::run(outside, kHotKeysTable + "INSERT INTO hotkeys (event_id, keystring) VALUES (2, 'Alt+O');");
    {
        BrowseAnswers answers(outside, {"Outside"});
        click(wxHotKeyManagerGUI::ID_BROWSE);
    }
    {
        // Cancelled at the title: nothing is added.
        BrowseAnswers answers(outside, {});
        click(wxHotKeyManagerGUI::ID_BROWSE);
    }
    EXPECT_EQ(graphProfiles(), (std::vector<std::string>{"Default|graph_default.db|1", "Alt|graph_alt.db|0",
                                                         "Extra|extra.db|0", "Outside|graph_alt-0.db|0"}));
    EXPECT_EQ(TempDir::readText(dir + "graph_alt-0.db"), TempDir::readText(outside));
    EXPECT_EQ(profiles()->GetCount(), 4u);
    // Alt+O proves that the copy is loaded, since graph_alt.db holds no key for Zoom out.
    chooseProfile("Outside");
    chooseCommand("Zoom out");
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Alt+O"}));
}

TEST_F(HotKeyEditorTest, RemovingTheUsedProfilePassesUseToTheFirstByTitle)
{
    open("Curve");
    {
        // The recorder would answer Yes, so the profile survives because the editor refuses and
        // not because a question was declined.
        ModalRecorder boxes(wxID_YES);
        click(wxHotKeyManagerGUI::ID_REMOVE_PROFILE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "You can't remove the only profile for Curve");
    }
    EXPECT_EQ(SqlScript::rows(dir + "profiles.db", "SELECT title FROM profiles WHERE target_id=2;"),
              (std::vector<std::string>{"Only"}));
    // The next open overwrites the reference, after which the destructor could no longer reach
    // this window.
    editor->Destroy();

    open("Graph");
    {
        // One box asks, and No leaves both profiles in the store.
        ModalRecorder no(wxID_NO);
        click(wxHotKeyManagerGUI::ID_REMOVE_PROFILE);
        EXPECT_EQ(no.shown.size(), 1u);
    }
    EXPECT_EQ(graphProfiles().size(), 2u);
    {
        ModalRecorder yes(wxID_YES);
        click(wxHotKeyManagerGUI::ID_REMOVE_PROFILE);
        ASSERT_EQ(yes.shown.size(), 1u);
        EXPECT_EQ(yes.shown[0].message, "Do you really want to delete the selected profile?");
        EXPECT_EQ(yes.shown[0].caption, "Confirm");
    }
    // The used profile was removed, so the mark passes to Alt and the target is not left without
    // one.
    EXPECT_EQ(graphProfiles(), (std::vector<std::string>{"Alt|graph_alt.db|1"}));
    // Removal deletes the row but not the key file. Profile A of another target refers to the same
    // file.
    EXPECT_TRUE(wxFileExists(dir + "graph_default.db"));
    EXPECT_EQ(listed(profiles()), (std::vector<std::string>{"Alt"}));
    EXPECT_EQ(profiles()->GetValue(), "Alt");
    EXPECT_EQ(labelStartingWith("Edit profile"), "Edit profile: Alt");
    chooseCommand("Zoom in");
    EXPECT_EQ(listed(shortcuts()), (std::vector<std::string>{"Shift+I"}));
}

TEST_F(HotKeyEditorTest, ATargetWithoutAUsedProfileShowsItsProfilesAndNoCommands)
{
    // Has to exist before the window opens, because the message is logged while the target loads.
    LogCapture log;
    open("Nobody used");
    EXPECT_EQ(listed(profiles()), (std::vector<std::string>{"A", "B"}));
    // The titles are listed, but with no used profile none is picked, so no key file is loaded and
    // the commands stay empty.
    EXPECT_EQ(profiles()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(log.contains("wxHotKeyManagerGUI::LoadFile tables not exists"));
    EXPECT_EQ(commands()->GetCount(), 0u);
    // Choosing a profile by hand is enough to fill the commands, even though it is not marked as
    // used.
    chooseProfile("B");
    EXPECT_EQ(listed(commands()), (std::vector<std::string>{"Help", "Reset view", "Zoom in", "Zoom out"}));
}

TEST_F(HotKeyEditorTest, EveryProfileButtonOfAnUnknownTargetOnlyLogsTheGuard)
{
    LogCapture log;
    open("Ghost");
    EXPECT_EQ(editor->GetTitle(), "HotKey managing for Ghost");
    EXPECT_EQ(profiles()->GetCount(), 0u);
    ModalRecorder boxes;
    // Comparing the whole file catches a change to the store that a query on chosen columns might
    // miss.
    const std::string before = TempDir::readText(dir + "profiles.db");
    for (int id : {wxHotKeyManagerGUI::ID_ACTIVATE, wxHotKeyManagerGUI::ID_MAKE, wxHotKeyManagerGUI::ID_BROWSE,
                   wxHotKeyManagerGUI::ID_REMOVE_PROFILE})
        click(id);
    // The fifth guarded call after the four buttons, which makes up the five log lines. Opening
    // the unknown target adds none of them.
    editor->LoadProfile("Default");
    EXPECT_EQ(log.countContaining("m_currTargetId = -1 !"), 5u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(TempDir::readText(dir + "profiles.db"), before);
}

// Each edit of the editor holds at once for a manager made before it, as for one made after
// it, and the manager's widget hears of it: a window open at the time needs no reopening.
TEST_F(HotKeyEditorTest, EveryEditHoldsAtOnceForAManagerMadeBeforeItAsForOneMadeAfter)
{
    open("Graph");
    // Made before the edits and kept through them, so it has to learn of each change while in use.
    wxHotKeyManager before("QuorGraphWidgetAgg");
    int heard = 0;
    // The listener refers to heard, which is declared before the manager and so outlives it.
    before.setReloadListener([&] { ++heard; });
    // Asks a manager which command symbol a key press stands for. An empty string means that the
    // key is not bound. Alt is left out because no step below uses it.
    const auto symbolOf = [](const wxHotKeyManager& manager, int code, int modifiers) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetControlDown(modifiers & wxKeyBind::MOD_CONTROL);
        key.SetShiftDown(modifiers & wxKeyBind::MOD_SHIFT);
        return manager.GetKeyEventString(key, wxString()).ToStdString();
    };
    struct Key
    {
        int code;
        int modifiers;
        const char* symbol;
    };
    // One edit made through the window, and the keys that both managers must then agree on.
    struct Step
    {
        const char* what;
        std::function<void()> edit;
        std::vector<Key> keys;
    };
    const int ctrl = wxKeyBind::MOD_CONTROL;
    const int shift = wxKeyBind::MOD_SHIFT;
    // The steps build on one another: the second removes the key added by the first, and the third
    // starts from Default with its original keys.
    const Step steps[] = {
        {"Ctrl+K added to Help",
         [&] {
             chooseCommand("Help");
             type('K', ctrl);
             click(wxHotKeyManagerGUI::ID_ADD);
         },
         {{'K', ctrl, "TOGGLE_HELP"}, {WXK_F1, 0, "TOGGLE_HELP"}, {'I', ctrl, "ZOOM_IN"}}},
        {"Ctrl+K removed from Help",
         [&] {
             // Selecting without an event is enough here, since Remove reads the selection from
             // the list when it is clicked.
             shortcuts()->SetStringSelection("Ctrl+K");
             click(wxHotKeyManagerGUI::ID_REMOVE);
         },
         {{'K', ctrl, ""}, {WXK_F1, 0, "TOGGLE_HELP"}}},
        {"the profile Alt made the used one",
         [&] {
             chooseProfile("Alt");
             click(wxHotKeyManagerGUI::ID_ACTIVATE);
         },
         {{'I', ctrl, ""}, {WXK_F1, 0, ""}, {'I', shift, "ZOOM_IN"}}},
    };
    int edits = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.edit();
        ++edits;
        // Exactly one notice per step: choosing a command or a profile, or typing a key, must not
        // count as an edit.
        EXPECT_EQ(heard, edits);
        // Built anew in each step, so it reads the store as it is after that edit and serves as
        // the measure for the older manager.
        wxHotKeyManager after("QuorGraphWidgetAgg");
        for (const Key& key : step.keys)
        {
            SCOPED_TRACE(key.code);
            EXPECT_EQ(symbolOf(before, key.code, key.modifiers), key.symbol);
            EXPECT_EQ(symbolOf(after, key.code, key.modifiers), key.symbol);
        }
    }
}

// A damaged store costs the editor its lists, never the program: every read that meets one
// logs it and leaves nothing listed from that store.
TEST_F(HotKeyEditorTest, ADamagedStoreLeavesEmptyListsAndALogLine)
{
    struct Case
    {
        const char* name;
        const char* damaged;
        // The expected result of LoadTarget. Just the damaged profile store makes it false; with
        // the other two files the target loads and its profiles are still listed.
        bool loads;
        std::vector<std::string> profileTitles;
        const char* logged;
    };
    const Case cases[] = {
        {"the profile store", "profiles.db", false, {}, "wxHotKeyManagerGUI::LoadTarget sqllite exception"},
        {"the used profile", "graph_default.db", true, {"Alt", "Default"}, "wxHotKeyManagerGUI::LoadFile sqllite exception"},
        {"the command store", "graph_events.db", true, {"Alt", "Default"}, "wxHotKeyManagerGUI::LoadFile sqllite exception"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string kept = TempDir::readText(dir + c.damaged);
        // Text of this kind has no SQLite header, so reading the file as a database raises an
        // exception. The good contents were kept above for the next case.
        TempDir::writeText(dir + c.damaged, std::string(4096, 'x'));
        LogCapture log;
        // Not done through open, because the result of LoadTarget is checked here.
        editor = new wxHotKeyManagerGUI(nullptr, "HotKey manager GUI");
        editor->Show();
        EXPECT_EQ(editor->LoadTarget("Graph"), c.loads);
        EventPump::forMs(20);
        EXPECT_EQ(listed(profiles()), c.profileTitles);
        EXPECT_EQ(commands()->GetCount(), 0u);
        EXPECT_EQ(log.countContaining(c.logged), 1u);
        // The window goes first, then the connections, and then the good file is written back. A
        // connection left open could carry the damaged state into the next case.
        editor->Destroy();
        wxTheApp->Yield(true);
        SQLiteRegistry::closeAll();
        TempDir::writeText(dir + c.damaged, kept);
    }
}

// A profile file damaged after its commands were listed lists no keys for a command.
TEST_F(HotKeyEditorTest, ACommandOfAProfileDamagedSinceItWasListedShowsNoKeys)
{
    open("Graph");
    ASSERT_EQ(commands()->GetCount(), 4u);
    // The commands come from another store and stay listed. The damage is met when a command is
    // chosen and its keys are read.
    TempDir::writeText(dir + "graph_default.db", std::string(4096, 'x'));
    LogCapture log;
    chooseCommand("Zoom in");
    // The failed read must leave an empty list with Remove disabled, though Zoom in had two keys
    // before.
    EXPECT_TRUE(listed(shortcuts()).empty());
    EXPECT_FALSE(enabled(wxHotKeyManagerGUI::ID_REMOVE));
    EXPECT_EQ(log.countContaining("wxHotKeyManagerGUI::LoadShortcuts sqllite exception"), 1u);
}
