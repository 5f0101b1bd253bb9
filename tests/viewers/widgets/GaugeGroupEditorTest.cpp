/*
 * Drives the gauge group editor window against a real store and real SQLite files, and checks the
 * outcome both in its controls and in the files. The fixture writes the gauges file and attaches
 * the store to a docking main window; a test then creates the groups table, opens the editor and
 * works it through synthetic button, combo box and text events. ModalRecorder answers the
 * questions the editor asks and keeps their texts. The files are read back with separate SQL
 * calls, so a check sees what was stored and not what the editor holds in memory.
 */
#include "viewers/widgets/GaugeGroupEditor.h"

#include "toolkit/bitmapcanvas/wxCheckBoxEx.h"
#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "DockedStoreTest.h"
#include "PlainControl.h"
#include "SqliteShell.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

namespace
{
// Builds a bare control at the place and size of the record, enough for a group to be shown
// without the real gauge widgets.
class PlainFactory : public WidgetFactoryBase
{
public:
    class Control : public PlainControl
    {
    public:
        wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    };
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        auto* control = new Control;
        control->Create(carrier->m_parentWindow, wxID_ANY, wxPoint(properties.x, properties.y),
                        wxSize(properties.width, properties.height));
        // The row id goes into the control's group properties, while the carrier's map below is
        // keyed by the window id. The two numbers are unrelated.
        control->getGroupProperties().id = properties.id;
        carrier->m_widgets[control->GetId()] = control;
        return control;
    }
};

class GaugeGroupEditorTest : public DockedStoreTest
{
protected:
    void SetUp() override
    {
        // The table has an additional column with the default 5, and the rows hold 9 in it. The
        // duplicate test reads it to see whether a copied row took the value or the default.
        sqliteShell(dir, gauges,
                    DockedStoreSetUp::gaugesTable(", extra INTEGER DEFAULT 5") +
                    "INSERT INTO gauges (name, type, x, y, width, height, descriptor, theme, group_id, extra) VALUES "
                    "('rpm', 'Digital', 10, 20, 100, 60, 'rpmDesc', 'Dark', 2, 9),"
                    "('map', 'Text', 200, 20, 80, 40, NULL, NULL, 2, 9),"
                    "('tps', 'Text', 0, 0, 50, 50, '', '', 1, 9);");
        showDocking(factory, wxSize(700, 500));
        store = attach(new GaugeGroupManagerSQL(docking, view, &description, nullptr));
    }
    void TearDown() override
    {
        // The editor was built with a pointer to the store, so it goes first. The weak reference
        // is null when a test has already closed the window.
        if (editor)
            editor->Destroy();
        DockedStoreSetUp::release(store, view, docking);
    }
    // Alpha (id 1), Mid (id 2, two gauges) and Zeta, inserted out of order.
    void threeGroups()
    {
        groupsSql("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), short_name "
                  "VARCHAR(32), hotkey VARCHAR(16), sticked INTEGER(1) DEFAULT '0', theme VARCHAR(32), "
                  "show_on_startup INTEGER(1) DEFAULT '0', show_on_startup_offline_cfg INTEGER(1) DEFAULT '0', "
                  "show_on_startup_online INTEGER(1) DEFAULT '0', floated INTEGER(1) DEFAULT '1', "
                  "settofocus_gaugeid INTEGER DEFAULT '-1');"
                  "INSERT INTO groups (id, name, short_name, hotkey, sticked, theme, show_on_startup, "
                  "show_on_startup_offline_cfg, show_on_startup_online, floated) VALUES "
                  "(1, 'Alpha', 'A', 'Ctrl+F2', 1, 'Light', 0, 1, 0, 0),"
                  "(2, 'Mid', 'M', 'F5', 0, 'Dark', 1, 0, 1, 1),"
                  "(3, 'Zeta', '', '', 0, '', 0, 0, 0, 0);");
    }
    void openEditor()
    {
        // The groups file must have been made by the test before this call. A failed ASSERT leaves
        // just this helper, so the test goes on with a null editor.
        ASSERT_TRUE(store->openDatabase(gauges, groups));
        editor = new GaugeGroupEditor(docking, store);
        editor->createControls();
        editor->Show();
        EventPump::forMs(30);
    }
    std::string groupsSql(const std::string& sql) const { return sqliteShell(dir, groups, sql); }
    std::string gaugesSql(const std::string& sql) const { return sqliteShell(dir, gauges, sql); }
    std::vector<wxString> listItems() const
    {
        std::vector<wxString> items;
        for (unsigned i = 0; i < editor->getGroupList()->GetCount(); ++i)
            items.push_back(editor->getGroupList()->GetString(i));
        return items;
    }
    void button(int id)
    {
        // The event is handled before ProcessEvent() returns, so the files and controls can be
        // checked on the next line.
        wxCommandEvent click(wxEVT_BUTTON, id);
        editor->GetEventHandler()->ProcessEvent(click);
    }
    void pick(const wxString& name)
    {
        // Selecting from code sends no event in wxWidgets, so the selection event is made by hand
        // after it.
        editor->getGroupList()->SetStringSelection(name);
        wxCommandEvent selected(wxEVT_COMBOBOX, GaugeGroupEditor::ID_GROUP_LIST);
        selected.SetEventObject(editor->getGroupList());
        editor->GetEventHandler()->ProcessEvent(selected);
    }
    // As the user types: the field's text event marks the edit.
    void type(wxTextCtrl* field, const wxString& text)
    {
        // SetValue() sends a text event, which ChangeValue() would not; the Save button depends on
        // that event.
        field->SetValue(text);
        EventPump::forMs(10);
    }
    bool saveEnabled() const { return editor->getSaveButton()->IsEnabled(); }

    PlainFactory factory;
    GaugeGroupManagerSQL* store = nullptr;
    // Turns null by itself when the window is deleted, which is how the closing test sees that the
    // editor has gone.
    wxWeakRef<GaugeGroupEditor> editor;
};
} // namespace

TEST_F(GaugeGroupEditorTest, OpensOnTheFirstGroupByNameWithItsValuesAndNothingToSave)
{
    threeGroups();
    openEditor();
    EXPECT_EQ(editor->GetTitle(), "GaugeGroups Editor");
    EXPECT_TRUE(editor->GetWindowStyle() & wxSTAY_ON_TOP);
    EXPECT_EQ(listItems(), (std::vector<wxString>{"Alpha", "Mid", "Zeta"}));
    EXPECT_EQ(editor->getGroupList()->GetValue(), "Alpha");
    EXPECT_EQ(editor->getCurrentGroupName(), "Alpha");
    EXPECT_EQ(editor->getNameField()->GetValue(), "Alpha");
    EXPECT_EQ(editor->getShortNameField()->GetValue(), "A");
    EXPECT_EQ(editor->getThemeChoice()->GetValue(), "Light");
    EXPECT_EQ(editor->getHotKeyField()->GetValue(), "Ctrl+F2");
    const struct
    {
        const char* column;
        bool checked;
    } flags[] = {{"sticked", true},
                 {"show_on_startup", false},
                 {"show_on_startup_offline_cfg", true},
                 {"show_on_startup_online", false},
                 {"floated", false}};
    for (const auto& flag : flags)
    {
        // An unknown column would give a null box; the assert stops the test before the next line
        // uses it.
        ASSERT_NE(editor->getFlagBox(flag.column), nullptr) << flag.column;
        EXPECT_EQ(editor->getFlagBox(flag.column)->GetValue(), flag.checked) << flag.column;
    }
    EXPECT_FALSE(saveEnabled());
}

TEST_F(GaugeGroupEditorTest, AnEmptyGroupsFileGivesAnEmptyListAndAMissingFileNoControls)
{
    groupsSql("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), hotkey VARCHAR(16));");
    openEditor();
    EXPECT_TRUE(listItems().empty());
    EXPECT_TRUE(saveEnabled()) << "nothing was loaded";
    ModalRecorder boxes(wxID_YES);
    // With no group loaded Save has nothing to write: no question, no error box and no new row,
    // although the button is enabled.
    button(GaugeGroupEditor::ID_SAVE);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(groupsSql("SELECT COUNT(*) FROM groups;"), "0\n");
    EXPECT_TRUE(listItems().empty());
    editor->Destroy();
    // A top-level window is deleted later from the event loop, so the loop has to run before the
    // store under the editor is deleted.
    EventPump::forMs(10);

    // The store has no file open at all: the window stays empty, the reason goes to the user.
    store->closeAllGroups();
    delete store;
    store = new GaugeGroupManagerSQL(docking, view, &description, nullptr);
    // Built by hand and not through openEditor(), which would open the database first.
    editor = new GaugeGroupEditor(docking, store);
    editor->createControls();
    EXPECT_EQ(editor->getGroupList(), nullptr);
    EXPECT_TRUE(editor->GetChildren().empty());
}

TEST_F(GaugeGroupEditorTest, SwitchingWithUnsavedEditsAsksAndYesStoresThemUnderThePreviousName)
{
    threeGroups();
    openEditor();
    // The list still says "Alpha" while the name field says "Alpha 2". On the switch the edit has
    // to reach the row loaded before, id 1, and not the row of the newly picked name.
    type(editor->getNameField(), "Alpha 2");
    type(editor->getShortNameField(), "A2");
    ASSERT_TRUE(saveEnabled());
    {
        ModalRecorder yes(wxID_YES);
        pick("Zeta");
        ASSERT_EQ(yes.shown.size(), 1u);
        EXPECT_EQ(yes.shown[0].message, "Do you want to save the changes?");
        EXPECT_EQ(yes.shown[0].caption, "Question");
        EXPECT_TRUE(yes.shown[0].style & wxICON_QUESTION);
    }
    // The hot key was not edited and keeps its value, so the save does not blank the other
    // columns.
    EXPECT_EQ(groupsSql("SELECT name, short_name, hotkey FROM groups WHERE id = 1;"), "Alpha 2|A2|Ctrl+F2\n");
    EXPECT_EQ(listItems(), (std::vector<wxString>{"Alpha 2", "Mid", "Zeta"}));
    EXPECT_EQ(editor->getNameField()->GetValue(), "Zeta");
    EXPECT_FALSE(saveEnabled());

    type(editor->getShortNameField(), "dropped");
    {
        ModalRecorder no(wxID_NO);
        pick("Mid");
        EXPECT_EQ(no.shown.size(), 1u);
    }
    // A lone line break is the empty short name of Zeta: answering No dropped the typed text.
    EXPECT_EQ(groupsSql("SELECT short_name FROM groups WHERE id = 3;"), "\n");
    EXPECT_EQ(editor->getShortNameField()->GetValue(), "M");

    // Without edits nothing is asked.
    ModalRecorder none;
    pick("Zeta");
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(GaugeGroupEditorTest, SaveRenamesTheSelectedItemAndRefusesEmptyOrTakenNames)
{
    threeGroups();
    openEditor();
    pick("Mid");
    // Typing the name is what enables Save; the flag below is changed from code and goes out with
    // the same save.
    type(editor->getNameField(), "Middle");
    editor->getFlagBox("floated")->SetValue(false);
    button(GaugeGroupEditor::ID_SAVE);
    EXPECT_EQ(listItems(), (std::vector<wxString>{"Alpha", "Middle", "Zeta"}));
    EXPECT_EQ(editor->getGroupList()->GetStringSelection(), "Middle");
    // Only `floated` went from 1 to 0; `show_on_startup` was left alone and is still 1.
    EXPECT_EQ(groupsSql("SELECT name, floated, show_on_startup FROM groups WHERE id = 2;"), "Middle|0|1\n");
    EXPECT_FALSE(saveEnabled());

    // Groups are found by name: a second "Zeta" or a nameless group would lose one of them.
    for (const char* name : {"Zeta", ""})
    {
        SCOPED_TRACE(name);
        // The second turn starts from the refused "Zeta" still standing in the field, and empties
        // it.
        type(editor->getNameField(), name);
        ModalRecorder boxes(wxID_OK);
        button(GaugeGroupEditor::ID_SAVE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
        EXPECT_EQ(groupsSql("SELECT name FROM groups ORDER BY id;"), "Alpha\nMiddle\nZeta\n");
        EXPECT_TRUE(saveEnabled()) << "the edit is kept";
    }
}

TEST_F(GaugeGroupEditorTest, DuplicateCopiesThemeFlagsAndGaugeRowsButNotShortNameOrHotKey)
{
    threeGroups();
    openEditor();
    pick("Mid");
    ModalRecorder boxes(wxID_OK);
    // The name for the copy is still empty, so the request is dropped without a message; the check
    // of `boxes` further down covers this call too.
    button(GaugeGroupEditor::ID_DUPLICATE);
    EXPECT_EQ(groupsSql("SELECT COUNT(*) FROM groups;"), "3\n") << "no name, no copy";

    type(editor->getDuplicateNameField(), "Mid copy");
    button(GaugeGroupEditor::ID_DUPLICATE);
    EXPECT_TRUE(boxes.shown.empty());
    // The two 1s after the name are the answers to IS NULL: short name and hot key are absent in
    // the copy. The other values equal those of row 2.
    EXPECT_EQ(groupsSql("SELECT id, name, short_name IS NULL, hotkey IS NULL, sticked, theme, show_on_startup, "
                        "show_on_startup_offline_cfg, show_on_startup_online, floated FROM groups WHERE id > 3;"),
              "4|Mid copy|1|1|0|Dark|1|0|1|1\n");
    // The last column is 5 where the source rows hold 9: the copy takes the known columns and
    // leaves others to the table's default. The NULL descriptor and theme of "map" print as empty.
    EXPECT_EQ(gaugesSql("SELECT name, type, x, y, width, height, descriptor, theme, extra FROM gauges WHERE "
                        "group_id = 4 ORDER BY name;"),
              "map|Text|200|20|80|40|||5\nrpm|Digital|10|20|100|60|rpmDesc|Dark|5\n");
    EXPECT_EQ(gaugesSql("SELECT COUNT(*) FROM gauges WHERE group_id = 2;"), "2\n") << "the source keeps its gauges";
    EXPECT_EQ(editor->getDuplicateNameField()->GetValue(), "");
    EXPECT_EQ(editor->getGroupList()->GetStringSelection(), "Mid copy");
    EXPECT_EQ(editor->getNameField()->GetValue(), "Mid copy");

    // A name in use is refused.
    type(editor->getDuplicateNameField(), "Alpha");
    button(GaugeGroupEditor::ID_DUPLICATE);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(groupsSql("SELECT COUNT(*) FROM groups WHERE name = 'Alpha';"), "1\n");
}

TEST_F(GaugeGroupEditorTest, RemoveAsksClosesTheGroupAndDeletesItsRows)
{
    threeGroups();
    openEditor();
    // The group is opened first, so that the removal has a window to close as well as rows to
    // delete.
    ASSERT_EQ(store->showGroup("Mid"), 1);
    ASSERT_TRUE(store->isGroupShown("Mid"));
    wxWeakRef<wxWindow> page(dynamic_cast<GaugeCarrierAuiMDIChildFrame*>(store->findGroupCarrier("Mid")));
    ASSERT_TRUE(page);
    pick("Mid");
    {
        ModalRecorder no(wxID_NO);
        button(GaugeGroupEditor::ID_REMOVE);
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_EQ(no.shown[0].message, "Dou you really want to delete the selected group?");
        EXPECT_EQ(no.shown[0].caption, "Confirm");
    }
    EXPECT_EQ(groupsSql("SELECT COUNT(*) FROM groups;"), "3\n");
    EXPECT_TRUE(store->isGroupShown("Mid"));

    ModalRecorder yes(wxID_YES);
    button(GaugeGroupEditor::ID_REMOVE);
    EXPECT_FALSE(store->isGroupShown("Mid"));
    EXPECT_TRUE(EventPump::until([&] { return !page; }, 2000)) << "its window closed";
    EXPECT_EQ(groupsSql("SELECT name FROM groups ORDER BY id;"), "Alpha\nZeta\n");
    // "tps" belongs to group 1 and stays; the two rows of group 2 are gone from the gauges file,
    // which is a different file from the groups.
    EXPECT_EQ(gaugesSql("SELECT name FROM gauges ORDER BY id;"), "tps\n");
    EXPECT_EQ(listItems(), (std::vector<wxString>{"Alpha", "Zeta"}));
    EXPECT_EQ(editor->getNameField()->GetValue(), "Alpha") << "the first group is loaded";
    EXPECT_FALSE(store->toggleGroupByHotKey("F5")) << "its hot key is gone";
}

TEST_F(GaugeGroupEditorTest, OwnerLabelNamesTheGroupOfATypedHotKey)
{
    threeGroups();
    openEditor();
    const struct
    {
        const char* key;
        int code;
        const char* label;
    } cases[] = {
        {"F5", 1, " Mid "}, {"Ctrl+F2", 1, " Alpha "}, {"Alt+Q", 1, "  "}, {"F5", 1, " Mid "}, {"", 2, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // ChangeValue() sends no text event, so the label can change through notify() alone.
        editor->getHotKeyField()->ChangeValue(c.key);
        editor->notify(c.code);
        EXPECT_EQ(editor->getOwnerLabel()->GetLabel(), c.label);
    }
}

TEST_F(GaugeGroupEditorTest, TwoShowsWithinHalfASecondShowTheGroupOnce)
{
    threeGroups();
    openEditor();
    pick("Mid");
    button(GaugeGroupEditor::ID_SHOW);
    EXPECT_TRUE(store->isGroupShown("Mid"));
    // Without the throttle a second show would close the open group, as showGroup() does for a
    // group in the selected page.
    button(GaugeGroupEditor::ID_SHOW);
    EXPECT_TRUE(store->isGroupShown("Mid")) << "the second request was refused, not taken as a toggle";
    EXPECT_EQ(docking->GetNotebook()->GetPageCount(), 1u);
    EXPECT_TRUE(editor->IsShown());
}

TEST_F(GaugeGroupEditorTest, ClosingWithUnsavedEditsAsks)
{
    threeGroups();
    openEditor();
    type(editor->getShortNameField(), "kept");
    {
        ModalRecorder cancel(wxID_CANCEL);
        editor->Close();
        ASSERT_EQ(cancel.shown.size(), 1u);
    }
    // Time for a wrongly accepted close to delete the window; the weak reference would then be
    // null.
    EventPump::forMs(20);
    ASSERT_TRUE(editor);
    {
        ModalRecorder yes(wxID_YES);
        // The cancelled close kept the edit, so closing again asks again, and Yes writes it before
        // the window goes.
        editor->Close();
    }
    EXPECT_TRUE(EventPump::until([&] { return !editor; }, 2000));
    EXPECT_EQ(groupsSql("SELECT short_name FROM groups WHERE id = 1;"), "kept\n");
}
