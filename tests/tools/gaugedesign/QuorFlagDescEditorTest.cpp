/*
 * Tests the editor for flags and their states on a real SQLite file. The store m_store is loaded
 * from that file and keeps its own copy in memory, and the editor shows a third view in its grid,
 * so most tests compare all three after an action. Adding and deleting take effect in file and
 * store at once; edits in cells wait for saveStates(), which writes all of them or none. The
 * shell() helper goes to the file by path, not through the store, to see what was really written
 * or to change rows behind the store's back.
 */
#include "tools/gaugedesign/QuorFlagDescEditor.h"

#include "viewers/widgets/SqliteShell.h"
#include "DescriptorEditorSupport.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <string>
#include <vector>

using namespace DescriptorEditorSupport;

namespace
{
// The schema the program ships, and flags in two groups: one without states, sorted first.
const std::string kFlagSchema =
    "CREATE TABLE groups (id INTEGER PRIMARY KEY, title VARCHAR(32));"
    "CREATE TABLE flags (id INTEGER PRIMARY KEY, name VARCHAR(64), title VARCHAR(32), autosize TINYINT DEFAULT '0',"
    " group_id INTEGER DEFAULT '1', help_file VARCHAR(255));"
    "CREATE TABLE states (id INTEGER PRIMARY KEY, flag_id INTEGER, value TINYINT, text VARCHAR(32), fgcolor"
    " VARCHAR(32), bgcolor VARCHAR(32), fgcolor2 VARCHAR(32), bgcolor2 VARCHAR(32), img VARCHAR(64), img2"
    " VARCHAR(64), flash_time_ms INTEGER DEFAULT '0');";

// The rows are chosen for their edge cases: afterstart has no states, isRunning has a gap between
// the values 1 and 3, its colours are written as names and in small letters, and state 30 has no
// colours at all. State ids differ from values, so mixing up the two shows.
const std::string kFlagRows =
    "INSERT INTO groups VALUES (1, 'Engine'), (2, 'Errors');"
    "INSERT INTO flags (id, name, title, group_id) VALUES (1, 'isRunning', 'Engine', 1), (2, 'afterstart', 'After',"
    " 1), (3, 'fan', 'Fan', 2), (4, 'launch', 'Launch', 2), (5, 'overheat', 'Hot', 2);"
    "INSERT INTO states (id, flag_id, value, text, fgcolor, bgcolor) VALUES"
    " (10, 1, 0, 'Stopped', '#FFFFFF', '#808080'), (11, 1, 1, 'Running', '#000000', '#00c000'),"
    " (12, 1, 3, 'Cranking', 'black', 'yellow'), (20, 3, 1, 'On', '#000000', '#FFFFFF'),"
    " (30, 4, 0, 'Off', NULL, NULL), (31, 4, 1, 'Armed', '#FFFFFF', '#0000FF'), (40, 5, 1, 'Hot', '#FFFFFF',"
    " '#FF0000');";

class FlagEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.file("QuorFlags.s3db");
        sqliteShell(m_dir, m_path, kFlagSchema + kFlagRows);
        // The store reads the file only here, so rows the shell changes later are unknown to it.
        ASSERT_TRUE(m_store.LoadDescriptorFromFile(m_path));
    }

    void TearDown() override
    {
        // Editors work on m_store through a bare pointer, so those still open are destroyed and
        // pumped away before the fixture's members go.
        for (const wxWeakRef<wxWindow>& editor : m_editors)
            if (editor)
                editor->Destroy();
        EventPump::forMs(30);
    }

    // No Show() is needed: the editor shows itself from its constructor, or refuses to if the
    // store has no flags.
    QuorFlagDescEditor* open()
    {
        auto* editor = new QuorFlagDescEditor(nullptr, &m_store);
        m_editors.emplace_back(editor);
        return editor;
    }

    std::string shell(const std::string& sql) { return sqliteShell(m_dir, m_path, sql); }

    // The cell of a state's column, by the state id.
    static wxWindow* cell(QuorFlagDescEditor* editor, long stateId, size_t column)
    {
        // Columns count as value 0, text 1, text colour 2 and background colour 3. A state without
        // a row, or a column past the last, gives null.
        const auto row = editor->getStateRows().find(stateId);
        if (row == editor->getStateRows().end() || column >= row->second.size())
            return nullptr;
        return row->second[column].control;
    }

    // The shown rows from the top: each row's value cell text.
    static std::vector<wxString> shownValues(QuorFlagDescEditor* editor)
    {
        std::vector<wxString> values;
        // Row 0 holds the labels and row 1 the separator line, so states start at row 2. With no
        // states the last row is 1 and the loop yields nothing.
        for (int row = 2; row <= editor->getLastStateRow(); ++row)
            values.push_back(cellText(cellAt(editor->getStateGrid(), row, 0)));
        return values;
    }

    static wxWindow* deleteButtonOf(QuorFlagDescEditor* editor, long stateId)
    {
        // The map leads from button id to state id, so finding the button of a state means
        // searching it by value.
        for (const auto& [id, state] : editor->getDeleteButtons())
            if (state == stateId)
                return editor->getStatesPanel()->FindWindow(id);
        return nullptr;
    }

    // The editor's deleteState() takes the id of the button, not of the state. An unknown state
    // gives wxID_NONE, which no button has.
    static int deleteButtonIdOf(QuorFlagDescEditor* editor, long stateId)
    {
        wxWindow* button = deleteButtonOf(editor, stateId);
        return button ? button->GetId() : wxID_NONE;
    }

    SettingsDir m_settings;
    ProjectPictures m_pictures{DirHelper::DIR_ICONS, "icons/", {"remove-16.png", "colorize16c.png"}};
    TempDir m_dir;
    wxString m_path;
    QuorFlagDescManager m_store;
    std::vector<wxWeakRef<wxWindow>> m_editors;
};
} // namespace

TEST_F(FlagEditorTest, AStoreWithoutFlagsSaysSoAndNeverShowsTheWindow)
{
    const wxString empty = m_dir.file("empty.s3db");
    sqliteShell(m_dir, empty, kFlagSchema);
    QuorFlagDescManager loadedEmpty;
    ASSERT_TRUE(loadedEmpty.LoadDescriptorFromFile(empty));
    QuorFlagDescManager neverLoaded;
    // This store has no file behind it. A flag handed to it in that condition does not count, and
    // the editor turns it away just like the empty file.
    neverLoaded.addFlag("inMemoryOnly", "Engine");

    for (QuorFlagDescManager* store : {&loadedEmpty, &neverLoaded})
    {
        ModalRecorder boxes;
        // The message box comes up inside the constructor, so the recorder has to exist before
        // this line. The editor then destroys itself, which is why it is held only weakly.
        wxWeakRef<wxWindow> editor(new QuorFlagDescEditor(nullptr, store));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Not found any descriptor!\nYou should open a log or quorcfg, or connect an ECU.");
        EXPECT_EQ(boxes.shown[0].caption, "QuorFlag descriptor editor warning");
        EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
        EXPECT_TRUE(boxes.shown[0].style & wxOK);
        // The window may already be deleted or merely hidden at this point; either is fine as long
        // as it is not on screen.
        EXPECT_FALSE(editor && editor->IsShown());
        EXPECT_TRUE(destroyedSoon(editor));
    }
}

TEST_F(FlagEditorTest, FlagsAreSortedAndTheFirstIsShownWithItsStatesByValue)
{
    QuorFlagDescEditor* editor = open();
    EXPECT_TRUE(editor->IsShown());
    EXPECT_EQ(editor->GetTitle(), "QuorFlagDescEditor");
    wxListBox* list = editor->getFlagList();
    // Five flags, sorted by name and not by id: afterstart has id 2 and comes first.
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetStrings(), wxArrayString(5, std::vector<wxString>{"afterstart", "fan", "isRunning", "launch",
                                                                         "overheat"}
                                                        .data()));
    wxArrayInt selected;
    list->GetSelections(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], 0);
    EXPECT_EQ(editor->getShownFlag(), "afterstart");
    EXPECT_EQ(editor->getNameField()->GetValue(), "afterstart");
    EXPECT_FALSE(editor->getNameField()->IsEnabled());
    EXPECT_FALSE(editor->getNameField()->m_changed);
    // afterstart has no states, so the separator in row 1 is the last row.
    EXPECT_EQ(editor->getLastStateRow(), 1);

    click(list, indexOf(list, "isRunning"));
    EXPECT_EQ(editor->getShownFlag(), "isRunning");
    EXPECT_EQ(shownValues(editor), (std::vector<wxString>{"0", "1", "3"}));
    wxGridBagSizer* grid = editor->getStateGrid();
    const char* labels[] = {"Value", "Text", "Text color", "Background color"};
    for (int column = 0; column < 4; ++column)
    {
        auto* label = dynamic_cast<wxStaticText*>(cellAt(grid, 0, column));
        ASSERT_NE(label, nullptr) << column;
        EXPECT_EQ(label->GetLabel(), labels[column]);
        EXPECT_EQ(label->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }
    wxGBSizerItem* line = grid->FindItemAtPosition(wxGBPosition(1, 0));
    ASSERT_NE(line, nullptr);
    // The line covers the four labelled columns and the unlabelled fifth one that holds the delete
    // buttons.
    EXPECT_EQ(line->GetSpan().GetColspan(), 5);
    // Colour text as the store holds it reads as the colour, shown in HTML form.
    EXPECT_EQ(cellText(cell(editor, 12, 1)), "Cranking");
    EXPECT_EQ(cellText(cell(editor, 12, 2)), "#000000");
    EXPECT_EQ(cellText(cell(editor, 12, 3)), "#FFFF00");
    EXPECT_EQ(cellText(cell(editor, 11, 3)), "#00C000");
    auto* remove = dynamic_cast<wxBitmapButton*>(deleteButtonOf(editor, 11));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(columnOf(grid, remove), 4);
    // State 11 is the second by value, so it sits in row 2 + 1 = 3.
    EXPECT_EQ(rowOf(grid, remove), 3);
    EXPECT_EQ(remove->GetToolTipText(), "Delete state");
    EXPECT_TRUE(m_pictures.samePixels(remove->GetBitmapLabel().ConvertToImage(), "remove-16.png"));
    EXPECT_FALSE(editor->getSaveButton()->IsEnabled());

    // The entry of the flag shown changes nothing; another one rebuilds the grid.
    EXPECT_FALSE(editor->showFlagStates("isRunning", true));
    // The same sizer pointer shows that the grid was left alone and not rebuilt with equal
    // content.
    EXPECT_EQ(editor->getStateGrid(), grid);
    click(list, indexOf(list, "launch"));
    EXPECT_EQ(shownValues(editor), (std::vector<wxString>{"0", "1"}));
    // A colour that is NULL in the file is shown as the word NULL, not as black or as an empty
    // cell.
    EXPECT_EQ(cellText(cell(editor, 30, 2)), "NULL");
}

TEST_F(FlagEditorTest, ANewStateTakesTheHighestValuePlusOneAndHoldsOnlyItsFlagAndValue)
{
    QuorFlagDescEditor* editor = open();
    ASSERT_EQ(editor->getShownFlag(), "afterstart");
    press(editor, QuorFlagDescEditor::ID_ADD_STATE);
    // Right below the separator line.
    EXPECT_EQ(editor->getLastStateRow(), 2);
    ASSERT_EQ(shownValues(editor), std::vector<wxString>{"1"});
    // The id of the new state is not known beforehand. This flag has just one row, so the first
    // key is the one wanted.
    const long first = editor->getStateRows().begin()->first;
    EXPECT_EQ(cellText(cell(editor, first, 1)), "text");
    EXPECT_EQ(cellText(cell(editor, first, 2)), "#000000");
    EXPECT_EQ(cellText(cell(editor, first, 3)), "#000000");
    // Only flag and value are written. The text and the black colours seen in the cells are
    // defaults of the state object, while the file holds NULL for them and the schema's 0 for the
    // flash time.
    EXPECT_EQ(shell("SELECT flag_id, value, quote(text), quote(fgcolor), quote(bgcolor), quote(img), flash_time_ms"
                    " FROM states WHERE flag_id = 2;"),
              "2|1|NULL|NULL|NULL|NULL|0\n");
    // The store keeps a flag's states by value, not by id. This is a reference into the store, so
    // it follows the additions and deletions below.
    QuorFlagStateDescHash& states = *m_store.getFlagStates("afterstart");
    ASSERT_EQ(states.count(1), 1u);
    EXPECT_EQ(states[1].getText(), "text");
    EXPECT_EQ(states[1].getBgColour(), *wxBLACK);

    press(editor, QuorFlagDescEditor::ID_ADD_STATE);
    press(editor, QuorFlagDescEditor::ID_ADD_STATE);
    EXPECT_EQ(shownValues(editor), (std::vector<wxString>{"1", "2", "3"}));
    // Deleting a state in between or at the top: the next one still goes above the highest.
    const struct
    {
        long deleted;
        std::vector<wxString> after;
    } steps[] = {{2, {"1", "3", "4"}}, {4, {"1", "3", "4"}}};
    // First 2 goes from 1,2,3 and the next state gets 3 + 1 = 4, leaving the gap open. Then 4 goes
    // from 1,3,4, the highest is 3 again, and so 4 is handed out a second time.
    for (const auto& step : steps)
    {
        long stateId = 0;
        // The steps name a value while the delete button is looked up by state id, so the id is
        // fetched from the store's entry first.
        for (const auto& entry : states)
            if (entry.first == step.deleted)
                stateId = entry.second.properties.find("id")->second.GetLong();
        editor->deleteState(deleteButtonIdOf(editor, stateId));
        press(editor, QuorFlagDescEditor::ID_ADD_STATE);
        EXPECT_EQ(shownValues(editor), step.after) << step.deleted;
    }
    // The inner query sorts, so the joined text comes out in the order of the values.
    EXPECT_EQ(shell("SELECT group_concat(value) FROM (SELECT value FROM states WHERE flag_id = 2 ORDER BY value);"),
              "1,3,4\n");
    EXPECT_EQ(states.size(), 3u);
}

TEST_F(FlagEditorTest, DeletingAStateRemovesItsRowAndMovesTheLaterRowsUp)
{
    QuorFlagDescEditor* editor = open();
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
    wxWeakRef<wxWindow> doomedText(cell(editor, 10, 1));
    wxWeakRef<wxWindow> doomedButton(deleteButtonOf(editor, 10));
    // This cell belongs to a row that stays. The pointer has to remain good, because later rows
    // are moved in the grid and not built anew.
    wxWindow* laterText = cell(editor, 12, 1);

    editor->deleteState(deleteButtonIdOf(editor, 10));
    EXPECT_EQ(shell("SELECT count(*) FROM states WHERE id = 10;"), "0\n");
    EXPECT_EQ(m_store.getFlagStates("isRunning")->count(0), 0u);
    EXPECT_EQ(editor->getStateRows().count(10), 0u);
    EXPECT_EQ(editor->getDeleteButtons().size(), 2u);
    EXPECT_EQ(shownValues(editor), (std::vector<wxString>{"1", "3"}));
    // State 12 was in row 4; with the row of state 10 gone it moves up by one, and its delete
    // button has to move along.
    EXPECT_EQ(rowOf(editor->getStateGrid(), laterText), 3);
    EXPECT_EQ(rowOf(editor->getStateGrid(), deleteButtonOf(editor, 12)), 3);
    EXPECT_EQ(editor->getLastStateRow(), 3);
    // The cell is out of the sizer straight away, while the window itself is deleted only later by
    // the event loop.
    EXPECT_EQ(rowOf(editor->getStateGrid(), doomedText), -1);
    EXPECT_TRUE(destroyedSoon(doomedText));
    EXPECT_TRUE(destroyedSoon(doomedButton));

    // An unknown button does nothing.
    editor->deleteState(wxID_NONE);
    EXPECT_EQ(shownValues(editor), (std::vector<wxString>{"1", "3"}));
}

TEST_F(FlagEditorTest, AppendTakesTheDefaultsAndRefusesOnlyAnExactlyTakenName)
{
    QuorFlagDescEditor* editor = open();
    wxListBox* list = editor->getFlagList();
    // The four names cover a taken name, one that differs only in case and is accepted, an empty
    // one that adds nothing, and one with a blank in it.
    const struct
    {
        const char* name;
        bool added;
    } rows[] = {{"isRunning", false}, {"isrunning", true}, {"", false}, {"new flag", true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ModalRecorder boxes;
        const unsigned before = list->GetCount();
        editor->getNewFlagField()->SetValue(row.name);
        press(editor, QuorFlagDescEditor::ID_APPEND);
        EXPECT_EQ(list->GetCount(), before + (row.added ? 1 : 0));
        // The typed name stays in the field and the shown flag does not change, whether or not a
        // flag was added.
        EXPECT_EQ(editor->getNewFlagField()->GetValue(), row.name);
        EXPECT_EQ(editor->getShownFlag(), "afterstart");
        if (row.added)
        {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_NE(indexOf(list, row.name), wxNOT_FOUND);
            QuorFlagDesc* desc = m_store.getFlagDesc(row.name);
            ASSERT_EQ(desc->properties["name"].GetString(), row.name);
            const long id = desc->properties["id"].GetLong();
            EXPECT_EQ(desc->properties["autosize"].GetLong(), 0);
            EXPECT_TRUE(desc->states.empty());
            // Only the name comes from the editor. The 0 for autosize and the 1 for the group
            // match the defaults in the schema, and title and help file stay NULL.
            EXPECT_EQ(shell("SELECT name, quote(title), autosize, group_id, quote(help_file) FROM flags WHERE id = " +
                            std::to_string(id) + ";"),
                      std::string(row.name) + "|NULL|0|1|NULL\n");
        }
        else if (row.name[0] != 0)
        {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].message, "This name is engaged.\nPlease choose an other one.");
            EXPECT_EQ(boxes.shown[0].caption, "Warning");
        }
    }
    // Five flags to begin with plus the two that were accepted.
    EXPECT_EQ(shell("SELECT count(*) FROM flags;"), "7\n");
    wxArrayInt selected;
    list->GetSelections(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(list->GetString(selected[0]), "afterstart");
}

TEST_F(FlagEditorTest, RemovingSelectedFlagsAsksOnceAndDeletesThemWithTheirStates)
{
    QuorFlagDescEditor* editor = open();
    wxListBox* list = editor->getFlagList();
    selectOnly(list, {indexOf(list, "fan"), indexOf(list, "isRunning"), indexOf(list, "overheat")});
    {
        // Answers the question with No. The inner scope ends this recorder before the one that
        // answers Yes takes over.
        ModalRecorder no(wxID_NO);
        editor->removeFlags();
        ASSERT_EQ(no.shown.size(), 1u);
    }
    EXPECT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(shell("SELECT count(*) FROM flags;"), "5\n");

    ModalRecorder yes(wxID_YES);
    editor->removeFlags();
    ASSERT_EQ(yes.shown.size(), 1u);
    EXPECT_EQ(yes.shown[0].message, "Do you really want to delete the 3 selected flag(s)?");
    EXPECT_EQ(yes.shown[0].caption, "Confirm");
    EXPECT_TRUE(yes.shown[0].style & wxYES_NO);
    EXPECT_TRUE(yes.shown[0].style & wxICON_QUESTION);
    EXPECT_EQ(list->GetStrings(), wxArrayString(2, std::vector<wxString>{"afterstart", "launch"}.data()));
    EXPECT_EQ(shell("SELECT group_concat(name) FROM (SELECT name FROM flags ORDER BY name);"), "afterstart,launch\n");
    // The states are deleted together with their flags: three of isRunning, one of fan and one of
    // overheat. The two of launch stay.
    EXPECT_EQ(shell("SELECT count(*) FROM states WHERE flag_id IN (1, 3, 5);"), "0\n");
    EXPECT_EQ(shell("SELECT count(*) FROM states WHERE flag_id = 4;"), "2\n");
    for (const char* name : {"fan", "isRunning", "overheat"})
        EXPECT_EQ(m_store.editDescriptors().count(name), 0u) << name;
    wxArrayInt selected;
    list->GetSelections(selected);
    // The entries that were selected are gone, so the selection falls to the first flag left,
    // which is also the one shown.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], 0);
    EXPECT_EQ(editor->getShownFlag(), "afterstart");

    // Nothing selected: no question.
    list->SetSelection(wxNOT_FOUND);
    editor->removeFlags();
    // The count is still the one from the removal above, so this second call asked nothing.
    EXPECT_EQ(yes.shown.size(), 1u);
}

TEST_F(FlagEditorTest, ARemovalThatFailsPartWayKeepsEveryFlagInFileAndStore)
{
    QuorFlagDescEditor* editor = open();
    wxListBox* list = editor->getFlagList();
    // The row of one of them went away behind the store's back.
    shell("DELETE FROM flags WHERE id = 1;");
    // isRunning, whose row is gone, is removed together with two flags that still exist, so a
    // deletion can succeed before another one fails.
    selectOnly(list, {indexOf(list, "fan"), indexOf(list, "isRunning"), indexOf(list, "overheat")});
    ModalRecorder yes(wxID_YES);
    EXPECT_THROW(editor->removeFlags(), wxSQLite3Exception);
    // Four is what the file held after the shell took one away. Had the other two deletions stuck,
    // there would be fewer.
    EXPECT_EQ(shell("SELECT count(*) FROM flags;"), "4\n");
    EXPECT_EQ(shell("SELECT count(*) FROM states;"), "7\n");
    EXPECT_EQ(list->GetCount(), 5u);
    // The list and the store still have five, isRunning included, because the store changes
    // nothing in memory when the file refuses.
    EXPECT_EQ(m_store.getDescriptors().size(), 5u);
    // The connection is not left inside the failed transaction.
    editor->getNewFlagField()->SetValue("later");
    // Were a transaction still open, this insert would be stuck in it, and the query below, which
    // goes by the file's path, would not see the row.
    press(editor, QuorFlagDescEditor::ID_APPEND);
    EXPECT_EQ(shell("SELECT count(*) FROM flags WHERE name = 'later';"), "1\n");
}

TEST_F(FlagEditorTest, ASaveWritesOnlyTheChangedCellsAndTheStoreAnswersWithThemAtOnce)
{
    QuorFlagDescEditor* editor = open();
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
    EXPECT_FALSE(editor->hasUnsavedStates());
    // An emptied text is an edit like any other and has to be stored as an empty string, not as
    // NULL.
    type(cell(editor, 11, 1), "");
    EXPECT_TRUE(editor->getSaveButton()->IsEnabled());
    chooseColour(cell(editor, 11, 2), wxColour(255, 0, 0));
    EXPECT_EQ(cellText(cell(editor, 11, 2)), "#FF0000");
    type(cell(editor, 12, 0), "4");

    ASSERT_TRUE(editor->saveStates());
    EXPECT_FALSE(editor->getSaveButton()->IsEnabled());
    // Cells that were not edited keep their exact spelling: "#00c000" would come back as "#00C000"
    // if the whole row were written from the grid. The typeof column shows that the typed 4 is
    // stored as a number and not as text.
    EXPECT_EQ(shell("SELECT id, value, typeof(value), quote(text), fgcolor, bgcolor FROM states WHERE flag_id = 1"
                    " ORDER BY id;"),
              "10|0|integer|'Stopped'|#FFFFFF|#808080\n"
              "11|1|integer|''|#FF0000|#00c000\n"
              "12|4|integer|'Cranking'|black|yellow\n");
    // On a grid cell isValid() tells whether it holds an edit waiting to be saved. After a
    // successful save it is false again; after a failed one, tested further down, it stays true.
    for (long state : {11L, 12L})
        for (const GUIDescGUIItem& item : editor->getStateRows().at(state))
            EXPECT_FALSE(item.isValid()) << state << " " << item.key;

    QuorFlagStateDescHash& states = *m_store.getFlagStates("isRunning");
    EXPECT_EQ(flagStateForReading(states, 1)->getText(), "");
    EXPECT_EQ(flagStateForReading(states, 1)->getFgColour(), wxColour(255, 0, 0));
    EXPECT_EQ(flagStateForReading(states, 4)->getText(), "Cranking");
    // State 12 moved from 3 to 4, so the store has to drop the old key. A lookup of 3 then falls
    // back to the shared default state.
    EXPECT_EQ(flagStateForReading(states, 3), QuorFlagStateDesc::getDefaultState());
    EXPECT_EQ(m_store.getStateDescById(12)->getValue(), 4);

    // A later reload reads what was written.
    QuorFlagDescManager reloaded;
    ASSERT_TRUE(reloaded.LoadDescriptorFromFile(m_path));
    EXPECT_EQ(flagStateForReading(*reloaded.getFlagStates("isRunning"), 4)->getText(), "Cranking");
    EXPECT_EQ(flagStateForReading(*reloaded.getFlagStates("isRunning"), 1)->getFgColour(), wxColour(255, 0, 0));
}

TEST_F(FlagEditorTest, ASaveRefusesCellsItCannotStoreAndValuesTwoStatesWouldShare)
{
    // Each row breaks one rule: text that is only partly a number, a word that is no colour, and
    // the value 1 for state 12 while state 11 still has it. The message names the column by its
    // label.
    const struct
    {
        const char* what;
        long state;
        size_t column;
        const char* text;
        const char* message;
    } rows[] = {
        {"no number", 11, 0, "1-2", "\"1-2\" is no valid Value.\nNothing has been saved."},
        {"no colour", 11, 3, "bluish", "\"bluish\" is no valid Background color.\nNothing has been saved."},
        {"taken value", 12, 0, "1", "The value 1 is taken by another state of this flag.\nNothing has been saved."},
    };
    QuorFlagDescEditor* editor = open();
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
    const std::string before = shell("SELECT * FROM states ORDER BY id;");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Going to another flag and back rebuilds the grid from the store, which drops the refused
        // edits of the previous row. Otherwise the first bad cell would be reported again each
        // time.
        click(editor->getFlagList(), indexOf(editor->getFlagList(), "fan"));
        click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
        // This edit is fine on its own. It has to stay unsaved too, since one bad cell stops the
        // whole save.
        type(cell(editor, 10, 1), "edited");
        type(cell(editor, row.state, row.column), row.text);
        ModalRecorder boxes;
        EXPECT_FALSE(editor->saveStates());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, row.message);
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
        EXPECT_TRUE(editor->hasUnsavedStates());
        EXPECT_EQ(shell("SELECT * FROM states ORDER BY id;"), before);
        EXPECT_EQ(m_store.getStateDescById(10)->getText(), "Stopped");
    }

    // Two states trading their values is no clash.
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "fan"));
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
    // States 10 and 11 swap 0 and 1. Each new value is taken while the edits are applied one by
    // one, so the check has to look at the values as they will be after all edits.
    type(cell(editor, 10, 0), "1");
    type(cell(editor, 11, 0), "0");
    ASSERT_TRUE(editor->saveStates());
    QuorFlagStateDescHash& states = *m_store.getFlagStates("isRunning");
    EXPECT_EQ(flagStateForReading(states, 0)->getText(), "Running");
    EXPECT_EQ(flagStateForReading(states, 1)->getText(), "Stopped");
    // In the store the states are kept by value, so moving them singly would let one overwrite the
    // other. Three entries show that both survived the swap.
    EXPECT_EQ(states.size(), 3u);
}

TEST_F(FlagEditorTest, AFailingSaveRollsBackEveryUpdateAndKeepsTheEdits)
{
    QuorFlagDescEditor* editor = open();
    click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
    // The trigger refuses only state 12. ABORT undoes just the failing statement, so an update of
    // state 11 made before it goes away only if the editor rolls back the transaction.
    shell("CREATE TRIGGER refuse BEFORE UPDATE ON states WHEN old.id = 12 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    type(cell(editor, 11, 1), "Idle");
    type(cell(editor, 12, 1), "Starting");
    EXPECT_THROW(editor->saveStates(), wxSQLite3Exception);
    EXPECT_EQ(shell("SELECT group_concat(text) FROM (SELECT text FROM states WHERE flag_id = 1 ORDER BY id);"),
              "Stopped,Running,Cranking\n");
    EXPECT_EQ(m_store.getStateDescById(11)->getText(), "Running");
    EXPECT_TRUE(editor->hasUnsavedStates());
    // The edited cell keeps its mark, so the user can try again without typing anything anew.
    EXPECT_TRUE(editor->getStateRows().at(11)[1].isValid());

    shell("DROP TRIGGER refuse;");
    // Nothing was typed since the failure: the edits kept in the grid are what gets written now.
    ASSERT_TRUE(editor->saveStates());
    EXPECT_EQ(shell("SELECT group_concat(text) FROM (SELECT text FROM states WHERE flag_id = 1 ORDER BY id);"),
              "Stopped,Idle,Starting\n");
    EXPECT_EQ(m_store.getStateDescById(11)->getText(), "Idle");
}

TEST_F(FlagEditorTest, ClosingWithUnsavedStatesAsksWhetherToSaveThem)
{
    const struct
    {
        int answer;
        const char* stored;
    } rows[] = {{wxID_YES, "Idle"}, {wxID_NO, "Running"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.answer);
        // The first round stores "Idle". Putting "Running" back lets the second round show that
        // answering No writes nothing.
        shell("UPDATE states SET text = 'Running' WHERE id = 11;");
        QuorFlagDescEditor* editor = open();
        click(editor->getFlagList(), indexOf(editor->getFlagList(), "isRunning"));
        type(cell(editor, 11, 1), "Idle");
        wxWeakRef<wxWindow> window(editor);
        ModalRecorder boxes(row.answer);
        editor->Close();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Do you want to save the changes?");
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
        EXPECT_TRUE(boxes.shown[0].style & wxYES_NO);
        EXPECT_TRUE(destroyedSoon(window));
        // The row is read after the window is gone, so a save made at any point while closing
        // would show here.
        EXPECT_EQ(shell("SELECT text FROM states WHERE id = 11;"), std::string(row.stored) + "\n");
    }

    ModalRecorder none;
    wxWeakRef<wxWindow> untouched(open());
    untouched->Close();
    // With no edits there is nothing to ask, and the window closes right away.
    EXPECT_TRUE(none.shown.empty());
    EXPECT_TRUE(destroyedSoon(untouched));
}

TEST_F(FlagEditorTest, TwoEditorsOnOneStoreWriteTheirOwnChangesAndDoNotRefreshEachOther)
{
    QuorFlagDescEditor* first = open();
    QuorFlagDescEditor* second = open();
    for (QuorFlagDescEditor* editor : {first, second})
        click(editor->getFlagList(), indexOf(editor->getFlagList(), "launch"));
    press(first, QuorFlagDescEditor::ID_ADD_STATE);
    EXPECT_EQ(shownValues(first), (std::vector<wxString>{"0", "1", "2"}));
    // The second editor still shows what it read when launch was selected; an addition made
    // elsewhere does not reach its grid.
    EXPECT_EQ(shownValues(second), (std::vector<wxString>{"0", "1"}));
    press(second, QuorFlagDescEditor::ID_ADD_STATE);
    // The next value is worked out from the store, not from the rows on screen. The first editor
    // has taken 2, so this one gets 3 and its grid skips the 2.
    EXPECT_EQ(shownValues(second), (std::vector<wxString>{"0", "1", "3"}));
    EXPECT_EQ(shell("SELECT group_concat(value) FROM (SELECT value FROM states WHERE flag_id = 4 ORDER BY value);"),
              "0,1,2,3\n");
    EXPECT_EQ(m_store.getFlagStates("launch")->size(), 4u);

    type(cell(first, 31, 1), "Ready");
    ASSERT_TRUE(first->saveStates());
    // The file already says Ready, but the second grid goes on showing Armed, as it is not
    // refreshed by the other editor's save.
    EXPECT_EQ(cellText(cell(second, 31, 1)), "Armed");
    EXPECT_EQ(shell("SELECT text FROM states WHERE id = 31;"), "Ready\n");
}
