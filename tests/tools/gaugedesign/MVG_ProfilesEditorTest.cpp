/*
 * Tests the window that lists descriptor and theme profiles: renaming, deleting after a usage
 * warning, and opening an editor on the selected entry. Buttons are pressed by id and list choices
 * are sent as events; the results are read from the lists, the recorded questions and the two
 * databases. The usage warning draws on the gauge groups, which a test has only after calling
 * attachGroups. Editor, store and group manager depend on one another, so TearDown takes them
 * apart in a fixed order.
 */
#include "GraphEditorsFixture.h"

#include "tools/gaugedesign/MVG_DescEditor.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"
#include "tools/gaugedesign/MVG_ThemeEditor.h"
#include "support/WindowLookup.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace
{
class ProfilesEditorTest : public GraphEditorsTest
{
protected:
    // The editor goes first, and the pump completes its deferred destruction while the store and
    // the group manager still exist. The store's pointer is cleared before the manager is freed,
    // and the manager is freed before the frame it was created with.
    void TearDown() override
    {
        if (m_editor)
            m_editor->Destroy();
        EventPump::forMs(30);
        m_store->m_groupManager = nullptr;
        m_groups.reset();
        if (m_groupsParent)
            m_groupsParent->Destroy();
        EventPump::forMs(10);
        GraphEditorsTest::TearDown();
    }

    // Groups Main (gauges on descriptor 1 and theme 2, twice) and Race (descriptor 1, theme 1).
    void attachGroups()
    {
        const wxString gauges = m_dir.file("gauges-1280x1024.db");
        const wxString groups = m_dir.file("k5groups.db");
        // group_id is the key of the groups table filled below, where Main is inserted first and
        // gets 1, and Race gets 2. Descriptor 1 is thus used by a and b in Main and by c in Race,
        // descriptor 2 by d alone, and theme 1 by c and d.
        sqliteShell(m_dir, gauges,
                    "CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type VARCHAR(32), x INTEGER,"
                    " y INTEGER, width INTEGER, height INTEGER, descriptor VARCHAR(32), theme VARCHAR(32),"
                    " group_id INTEGER);"
                    "INSERT INTO gauges (name,type,descriptor,theme,group_id) VALUES ('a','7','1','2',1),"
                    " ('b','7','1','2',1),('c','7','1','1',2),('d','7','2','1',2);");
        sqliteShell(m_dir, groups,
                    "CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16),"
                    " show_on_startup INTEGER(1) DEFAULT '0', show_on_startup_offline_cfg INTEGER(1) DEFAULT '0',"
                    " show_on_startup_online INTEGER(1) DEFAULT '0');"
                    "INSERT INTO groups (name,hotkey) VALUES ('Main',''),('Race','');");
        m_groupsParent = new wxFrame(nullptr, wxID_ANY, "groups");
        m_groups = std::make_unique<GaugeGroupManagerSQL>(m_groupsParent, nullptr, &m_data, nullptr);
        // A failed assertion leaves this helper before the store is given the manager.
        ASSERT_TRUE(m_groups->openDatabase(gauges, groups));
        m_store->m_groupManager = m_groups.get();
    }

    MVG_ProfilesEditor* open()
    {
        m_editor = new MVG_ProfilesEditor(nullptr, m_store.get());
        EventPump::forMs(20);
        return m_editor.get();
    }
    // The search is limited to this editor's children, so a control with the same id in another
    // open window is not hit.
    void press(int id) { click(wxWindow::FindWindowById(id, m_editor.get())); }
    static std::vector<wxString> entries(wxComboBox* list)
    {
        std::vector<wxString> shown;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            shown.push_back(list->GetString(i));
        return shown;
    }
    void select(wxComboBox* list, int index)
    {
        // SetSelection sends no event in wxWidgets, so the event a user's choice would raise is
        // built and sent by hand. Without it the title field and the buttons would stay on the old
        // entry.
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, list->GetId());
        event.SetString(list->GetString(static_cast<unsigned>(index)));
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
    }
    // Other windows the editor opened, of that class.
    template <class T> std::vector<T*> openWindows() const { return WindowLookup::topLevelsOf<T>(true); }

    // Turns null by itself when the window is destroyed, so TearDown can tell whether there is one
    // left.
    wxWeakRef<MVG_ProfilesEditor> m_editor;
    std::unique_ptr<GaugeGroupManagerSQL> m_groups;
    // Released through Destroy, as wxWidgets requires for its top-level windows, and not by a
    // smart pointer.
    wxFrame* m_groupsParent = nullptr;
};

TEST_F(ProfilesEditorTest, ListsStartOnTheFirstProfileAndDeleteNeedsASecondOne)
{
    attachGroups();
    open();
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph descriptor and theme profiles editor");
    EXPECT_EQ(entries(m_editor->getDescriptorList()), (std::vector<wxString>{"Main", "Spare"}));
    EXPECT_EQ(entries(m_editor->getThemeList()), (std::vector<wxString>{"Dark", "Light"}));
    EXPECT_EQ(m_editor->getDescriptorTitle()->GetValue(), "Main");
    EXPECT_TRUE(m_editor->getDeleteDescriptorButton()->IsEnabled());

    // One gauge of Race shows Spare.
    select(m_editor->getDescriptorList(), 1);
    EXPECT_EQ(m_editor->getDescriptorTitle()->GetValue(), "Spare");
    EditorAnswers answers;
    // wxYES confirms the delete and wxOK accepts the usage warning. Both are needed before the row
    // goes.
    answers.answers = {wxYES, wxOK};
    press(MVG_ProfilesEditor::ID_DELETE_DESCRIPTOR);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[0].message, "Dou you really want to delete the selected profile?");
    EXPECT_EQ(answers.asked[0].caption, "Confirm");
    EXPECT_EQ(answers.asked[1].message,
              "This descriptor profile are using in next groups:\nRace: 1 gauge(s)\n\n\nRealy want to delete?");
    EXPECT_EQ(entries(m_editor->getDescriptorList()), (std::vector<wxString>{"Main"}));
    // The deleted entry was at index 1, so the selection has to move to the one that remains.
    EXPECT_EQ(m_editor->getDescriptorList()->GetSelection(), 0);
    // The last profile cannot be deleted, so the button goes off as soon as one is left.
    EXPECT_FALSE(m_editor->getDeleteDescriptorButton()->IsEnabled());
    EXPECT_EQ(desc("select id from profiles;"), "1\n");
}

TEST_F(ProfilesEditorTest, RenamedProfileMovesToItsPlaceAndStaysSelected)
{
    // Set in the database before the window opens, so that the list starts in a known title order.
    desc("update profiles set title='Alpha' where id=1; update profiles set title='Beta' where id=2;");
    open();
    EXPECT_EQ(m_editor->getDescriptorTitle()->GetValue(), "Alpha");
    EditorAnswers none;
    // The title is unchanged here: nothing is asked and both stored titles stay as they are.
    press(MVG_ProfilesEditor::ID_SET_DESCRIPTOR);
    EXPECT_EQ(desc("select title from profiles order by id;"), "Alpha\nBeta\n");

    m_editor->getDescriptorTitle()->ChangeValue("Zulu");
    press(MVG_ProfilesEditor::ID_SET_DESCRIPTOR);
    // The list is kept in title order. Profile 1 moves from index 0 as Alpha to index 1 as Zulu,
    // behind Beta, and the selection has to follow the profile and not the index.
    EXPECT_EQ(entries(m_editor->getDescriptorList()), (std::vector<wxString>{"Beta", "Zulu"}));
    EXPECT_EQ(m_editor->getDescriptorList()->GetSelection(), 1);
    EXPECT_EQ(m_editor->getDescriptorTitle()->GetValue(), "Zulu");
    EXPECT_EQ(desc("select title from profiles where id=1;"), "Zulu\n");
    EXPECT_TRUE(none.asked.empty());
}

TEST_F(ProfilesEditorTest, UsageWarningCountsEachKindByItsOwnColumnAndNoOrCancelDeleteNothing)
{
    attachGroups();
    open();
    // Both lists stand on profile id 1, so the warnings differ only by the column that is counted.
    // Descriptor 1 gives 2 gauges in Main and 1 in Race; theme 1 gives 2 in Race and leaves Main
    // out.
    struct Case
    {
        int deleteId;
        std::deque<int> answers;
        size_t questions;
        // Null where the first question already ends the delete, so that there is no second
        // message to compare.
        const char* warning;
    } cases[] = {
        {MVG_ProfilesEditor::ID_DELETE_DESCRIPTOR, {wxNO}, 1, nullptr},
        {MVG_ProfilesEditor::ID_DELETE_DESCRIPTOR, {wxYES, wxCANCEL}, 2,
         "This descriptor profile are using in next groups:\nMain: 2 gauge(s)\nRace: 1 gauge(s)\n\n\nRealy want to "
         "delete?"},
        {MVG_ProfilesEditor::ID_DELETE_THEME, {wxYES, wxCANCEL}, 2,
         "This theme profile are using in next groups:\nRace: 2 gauge(s)\n\n\nRealy want to delete?"},
    };
    for (const Case& c : cases)
    {
        EditorAnswers answers;
        answers.answers = c.answers;
        press(c.deleteId);
        ASSERT_EQ(answers.asked.size(), c.questions);
        if (c.warning)
        {
            EXPECT_EQ(answers.asked[1].message, c.warning);
            EXPECT_EQ(answers.asked[1].caption, "Warning");
        }
    }
    EXPECT_EQ(desc("select count(*) from profiles;"), "2\n");
    EXPECT_EQ(theme("select count(*) from profiles;"), "2\n");
    // The selection has not moved either, so each case acted on the same first profile.
    EXPECT_EQ(m_editor->getDescriptorList()->GetSelection(), 0);
}

TEST_F(ProfilesEditorTest, AFailedUsageQueryOrAnOpenEditorDeletesNothing)
{
    open();
    EditorAnswers answers;
    answers.answers = {wxYES, wxOK};
    // No groups are attached yet, so the usage cannot be found out. Unknown usage has to stop the
    // delete even though the first question was answered with wxYES.
    press(MVG_ProfilesEditor::ID_DELETE_DESCRIPTOR);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_TRUE(answers.asked[1].message.Contains("Nothing was deleted"));
    EXPECT_EQ(desc("select count(*) from profiles;"), "2\n");

    // With the groups in place the usage query works, so the next refusal can come only from the
    // open editor.
    attachGroups();
    press(MVG_ProfilesEditor::ID_OPEN_THEME);
    ASSERT_EQ(openWindows<MVG_ThemeEditor>().size(), 1u);
    // Emptied so that the indexes and the count below refer to the second delete alone.
    answers.asked.clear();
    answers.answers = {wxYES, wxOK};
    press(MVG_ProfilesEditor::ID_DELETE_THEME);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_TRUE(answers.asked[1].message.Contains("open in an editor"));
    EXPECT_EQ(theme("select count(*) from profiles;"), "2\n");
    // The theme also has to stay loaded in the store, because the open editor works on it.
    EXPECT_NE(store()->themes.count(1), 0u);
}

TEST_F(ProfilesEditorTest, EachEntryOfTwoEqualTitlesActsOnItsOwnProfile)
{
    desc("update profiles set title='Same';");
    open();
    ASSERT_EQ(entries(m_editor->getDescriptorList()), (std::vector<wxString>{"Same", "Same"}));
    std::vector<long> opened;
    for (int index : {0, 1})
    {
        select(m_editor->getDescriptorList(), index);
        // The id is noted for each index, since the titles alone cannot tell the two entries
        // apart.
        opened.push_back(m_editor->selectedDescriptorId());
        press(MVG_ProfilesEditor::ID_OPEN_DESCRIPTOR);
    }
    std::vector<long> editors;
    for (MVG_DescEditor* editor : openWindows<MVG_DescEditor>())
        editors.push_back(editor->getProfileId());
    // The order of equal titles and of the windows is left open. Sorting makes the check ask only
    // that each profile got one editor.
    std::sort(editors.begin(), editors.end());
    EXPECT_EQ(editors, (std::vector<long>{1, 2}));
    EXPECT_NE(opened[0], opened[1]);

    select(m_editor->getDescriptorList(), 0);
    // Which profile stands at index 0 is read from the editor and not assumed to be 1. It is read
    // before the rename, which can move the entry.
    const long first = m_editor->selectedDescriptorId();
    m_editor->getDescriptorTitle()->ChangeValue("First");
    press(MVG_ProfilesEditor::ID_SET_DESCRIPTOR);
    EXPECT_EQ(desc(wxString::Format("select title from profiles where id=%ld;", first).ToStdString()), "First\n");
    // One Same is left, so the update went by id; an update by title would have renamed both rows
    // and left 0.
    EXPECT_EQ(desc("select count(*) from profiles where title='Same';"), "1\n");
}
} // namespace
