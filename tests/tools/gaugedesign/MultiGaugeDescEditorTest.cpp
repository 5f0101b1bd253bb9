/*
 * Exercises the multi-profile gauge descriptor editor against real SQLite files in a temporary
 * directory. The fixture fills one store for the columns gauge and one for the differential gauge,
 * and puts a counting probe gauge in a frame as the editor's parent. Tests then work the editor
 * through its own controls and compare three places that have to agree: the widgets, the profiles
 * held in the store's memory, and the rows read back from the file. Message boxes are caught by a
 * recorder that has to exist before the action that raises them. Failures are provoked with
 * database triggers, so rollback is checked on a real statement error.
 */
#include "tools/gaugedesign/MultiGaugeDescEditor.h"

#include "viewers/widgets/SqliteShell.h"
#include "DescriptorEditorSupport.h"
#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/wxVariantHashClientData.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "support/EngineGaugeDescriptors.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ProjectPictures.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <string>
#include <vector>

using namespace DescriptorEditorSupport;

namespace
{
// Stands in for the columns and differential gauges: counts what the editor tells it.
class ProbeGauge : public QuorWidgetBase
{
public:
    ProbeGauge(wxWindow* parent, GaugeGroupManagerIF* groups, GaugeDescManager* descriptors, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, groups, descriptors, record)
    {
    }

    void SetValue(double value) override { m_value = value; }
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(0, 0, 10, 10); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    // Counting is all that happens here, so a test can tell one notification from two, and a
    // refused save from a successful one.
    void descriptorChanged() override { ++changes; }

    // Runs on for the life of the gauge; a test that opens several editors sets it back to zero
    // between them.
    int changes = 0;
};

// Fills the process-wide message catalogue. The work sits in the initializer of a static local, so
// it runs on the first call, and the calls from later SetUp runs do nothing.
void registerCatalogue()
{
    static bool done = [] {
        // The context is a singleton that other tests in the same binary may have created already,
        // so it is made only when absent.
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* messages = new QuorMessageHashClass;
        QuorContextHelper::setObject("QuorMessageHashClass", messages);
        messages->put(new QuorMessage(QuorMessage::MSG_WARNING, "symbol_not_found_1", "symbol missing", "missing"));
        messages->put(new QuorMessage(QuorMessage::MSG_WARNING, "gdesc_not_found_1", "descriptor missing", "missing"));
        return true;
    }();
    (void)done;
}

// Builds the profile a store holds apart from its stored ones: id 0 with a single rpm line. Tests
// compare its name literally and count that one line to show that the editor never writes into it,
// so changes here must be matched there.
MultiSymbolGaugeDesc defaultProfile()
{
    wxVariantHash props;
    // Id 0 is used by none of the stored rows below, which have 1, 2, 3 and 7.
    props["id"] = wxVariant(0L);
    props["name"] = wxVariant(wxS("dafault"));
    MultiSymbolGaugeDesc profile(props);
    wxVariantHash line;
    line["id"] = wxVariant(0L);
    line["profile_id"] = wxVariant(0L);
    line["symbol_name"] = wxVariant(wxS("rpm"));
    profile.symbols.Add(line);
    return profile;
}

// Three columns-gauge profiles, one without lines, and a differential one of another name.
const std::string kColumnsRows =
    "INSERT INTO profiles (id, name, min_value, max_value) VALUES (1, 'Boost', 0.123456789, 2.0),"
    " (2, 'afr', NULL, NULL), (3, 'Lambda', 0.7, 1.3);"
    "INSERT INTO symbols (id, profile_id, symbol_name, custom_symbol_title, color) VALUES"
    " (10, 1, 'rpm', NULL, '#FF0000'), (11, 1, 'map', 'Manifold', NULL), (12, 3, 'clt', NULL, NULL);";
// Id 7 does not occur among the columns profiles, so an editor working on the wrong store cannot
// find it there by chance.
const std::string kDiffRows = "INSERT INTO profiles (id, name, min_value, max_value) VALUES (7, 'Wideband', 0.8, 1.2);";

// Owns the stores, the files and the windows of one test. Windows are raw pointers because
// wxWidgets deletes them itself; TearDown only asks for it.
class ProfileEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerCatalogue();
        m_descriptors.reset(EngineGaugeDescriptors::create(m_data));
        m_columnsPath = m_dir.file("ColsGaugeDesc.db");
        m_diffPath = m_dir.file("DiffGaugeDesc.db");
        m_columns = loadStore(m_columnsPath, kColumnsRows);
        m_diff = loadStore(m_diffPath, kDiffRows);
        // A top-level window has no parent to delete it, so TearDown has to destroy it. The probe
        // gauge is its child and goes with it.
        m_frame = new wxFrame(nullptr, wxID_ANY, "dashboard", wxDefaultPosition, wxSize(300, 200));
        m_frame->Show();
        GaugeProperties record;
        record.name = "rpm";
        record.type = 13;
        record.width = 100;
        record.height = 60;
        m_gauge = new ProbeGauge(m_frame, &m_groups, m_descriptors.get(), record);
    }

    // Editors go first, then the frame with the gauge they point to. The stores are members and
    // are still alive here, so a window that is being torn down can still reach them.
    void TearDown() override
    {
        // The references are weak: an editor that a test has already closed reads as null and is
        // not destroyed twice.
        for (const wxWeakRef<wxWindow>& editor : m_editors)
            if (editor)
                editor->Destroy();
        m_frame->Destroy();
        // Destroy on a top-level window only queues the deletion; events must run for it to take
        // place before the members go.
        EventPump::forMs(30);
    }

    // Makes a store on a new file in three steps: load, insert, load again. The inserts need
    // tables that nothing else here creates, so the first load must come before them. Empty rows
    // give a store that has a file but no profiles.
    std::unique_ptr<MultiSymbolGaugeDescMgr> loadStore(const wxString& path, const std::string& rows)
    {
        auto store = std::make_unique<MultiSymbolGaugeDescMgr>(defaultProfile(), MultiSymbolGaugeDescMgr::profileTables());
        EXPECT_TRUE(store->LoadFromFile(path, "colsGaugeFile"));
        sqliteShell(m_dir, path, rows);
        // The rows were inserted behind the store's back, so only a second load brings them into
        // its memory.
        EXPECT_TRUE(store->LoadFromFile(path, "colsGaugeFile"));
        return store;
    }

    // Opens an editor in one of two modes. A profileId of -1 gives the list mode with all
    // profiles; any other id fixes the editor to that one profile. Without a store the columns
    // store is used.
    MultiGaugeDescEditor* open(int profileId = -1, MultiSymbolGaugeDescMgr* store = nullptr,
                               const wxString& title = "Columns gauge descriptor editor")
    {
        // The gauge is passed twice, once as the parent window and once as the gauge to be told of
        // changes.
        auto* editor = new MultiGaugeDescEditor(m_gauge, title, m_descriptors.get(), store ? store : m_columns.get(),
                                                profileId == -1, m_gauge, profileId);
        m_editors.emplace_back(editor);
        return editor;
    }

    // Queries the file without going through the store, so a result proves what was really
    // written. Fields come back separated by a bar and each row ends with a newline, which the
    // expected strings include.
    std::string shell(const std::string& sql, const wxString& path = wxString())
    {
        return sqliteShell(m_dir, path.empty() ? m_columnsPath : path, sql);
    }

    // Finds a control by line id and by its index within the line's own cells, not by grid column:
    // index 0 is the symbol chooser and 1 the title, although the title stands in grid column 2.
    // An unknown line or index gives null.
    static wxWindow* cell(MultiGaugeDescEditor* editor, long lineId, size_t column)
    {
        const auto line = editor->getLineRows().find(lineId);
        if (line == editor->getLineRows().end() || column >= line->second.size())
            return nullptr;
        return line->second[column].control;
    }

    // The editor maps button ids to line ids, so this searches the map backwards. It returns
    // wxID_NONE when the line has no button.
    static int deleteButtonIdOf(MultiGaugeDescEditor* editor, long lineId)
    {
        for (const auto& [id, line] : editor->getDeleteButtons())
            if (line == lineId)
                return id;
        return wxID_NONE;
    }

    // Looks the position up on each call, because saving, adding and removing profiles change the
    // list.
    static void selectProfile(MultiGaugeDescEditor* editor, const wxString& name)
    {
        click(editor->getProfileList(), indexOf(editor->getProfileList(), name));
    }

    SettingsDir m_settings;
    // The delete button's bitmap is compared with remove-16.png pixel by pixel, so that picture
    // has to be in this set.
    ProjectPictures m_pictures{DirHelper::DIR_ICONS, "icons/", {"remove-16.png", "colorize16c.png"}};
    // Declared before the stores and so destroyed after them: the directory outlives the objects
    // that work on its files.
    TempDir m_dir;
    MTConfigData m_data;
    // Built from m_data, which is declared above it and therefore is destroyed later.
    std::unique_ptr<GaugeDescManager> m_descriptors;
    GaugeGroupManager m_groups;
    wxString m_columnsPath;
    wxString m_diffPath;
    std::unique_ptr<MultiSymbolGaugeDescMgr> m_columns;
    std::unique_ptr<MultiSymbolGaugeDescMgr> m_diff;
    wxFrame* m_frame = nullptr;
    ProbeGauge* m_gauge = nullptr;
    std::vector<wxWeakRef<wxWindow>> m_editors;
};
} // namespace

// Runs the four combinations of store and mode through the same checks, then saves through each
// one to see that the value lands in the right file and the right memory.
TEST_F(ProfileEditorTest, EachOpenerGetsItsTitleItsStoreAndItsMode)
{
    const struct
    {
        const char* title;
        bool columns;
        int profileId;
        // The name expected on opening. For the columns list it is afr, which has neither the
        // lowest id nor the first place in a plain byte order, where capitals precede small
        // letters.
        const char* shown;
    } openers[] = {
        {"Columns gauge descriptor editor", true, -1, "afr"},
        {"Columns gauge descriptor editor", true, 3, "Lambda"},
        {"Differential gauge descriptor editor", false, -1, "Wideband"},
        {"Differential gauge descriptor editor", false, 7, "Wideband"},
    };
    for (const auto& opener : openers)
    {
        SCOPED_TRACE(std::string(opener.title) + " " + std::to_string(opener.profileId));
        ModalRecorder boxes;
        MultiGaugeDescEditor* editor = open(opener.profileId, opener.columns ? m_columns.get() : m_diff.get(), opener.title);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_TRUE(editor->IsShown());
        EXPECT_EQ(editor->GetTitle(), opener.title);
        EXPECT_EQ(editor->GetParent(), m_gauge);
        EXPECT_EQ(editor->getNameField()->GetValue(), opener.shown);
        // Everything that manages the list exists only in list mode. The list itself is merely
        // hidden otherwise, while the buttons, labels and name field are not created, hence the
        // null checks.
        const bool listed = opener.profileId == -1;
        EXPECT_EQ(editor->getProfileList()->IsShown(), listed);
        EXPECT_EQ(editor->FindWindow(MultiGaugeDescEditor::ID_SAVE_NEW) != nullptr, listed);
        EXPECT_EQ(editor->FindWindow(MultiGaugeDescEditor::ID_REMOVE_SELECTED) != nullptr, listed);
        EXPECT_EQ(editor->getNewNameField() != nullptr, listed);
        EXPECT_EQ(editor->FindWindowByLabel("New profile") != nullptr, listed);
        EXPECT_EQ(editor->FindWindowByLabel("Profiles") != nullptr, listed);
        auto* ok = dynamic_cast<wxButton*>(editor->FindWindow(MultiGaugeDescEditor::ID_OK));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetToolTipText(), "Save the changes and close");
        EXPECT_NE(editor->FindWindow(MultiGaugeDescEditor::ID_CLOSE), nullptr);

        // A save goes into the opener's own store and file.
        type(editor->getMaxField(), "9");
        ASSERT_TRUE(editor->saveProfileProperties());
        int id = 0;
        // In list mode the opener gave no id, so the editor is asked which profile it settled on:
        // 2 for afr, 7 for Wideband.
        ASSERT_TRUE(editor->getWorkingProfileId(id));
        EXPECT_EQ(shell("SELECT max_value FROM profiles WHERE id = " + std::to_string(id) + ";",
                        opener.columns ? m_columnsPath : m_diffPath),
                  "9.0\n");
        EXPECT_EQ((opener.columns ? m_columns : m_diff)->getDescriptor(id)->properties["max_value"].GetDouble(), 9.0);
        // The window must be gone before the next opener, as all of them share one gauge.
        editor->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(ProfileEditorTest, TheGridShowsTheLinesOfTheProfileWithTheirCells)
{
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Boost");
    wxGridBagSizer* grid = editor->getLineGrid();
    ASSERT_NE(grid, nullptr);
    auto* symbolLabel = dynamic_cast<wxStaticText*>(cellAt(grid, 0, 0));
    auto* titleLabel = dynamic_cast<wxStaticText*>(cellAt(grid, 0, 2));
    ASSERT_NE(symbolLabel, nullptr);
    ASSERT_NE(titleLabel, nullptr);
    EXPECT_EQ(symbolLabel->GetLabel(), "Symbol name");
    EXPECT_EQ(titleLabel->GetLabel(), "Custom symbol title");
    EXPECT_EQ(symbolLabel->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The colour column is not shown.
    EXPECT_EQ(cellAt(grid, 0, 1), nullptr);
    // Row 1 is a separator across all four columns, so header and separator take rows 0 and 1 and
    // the lines start at row 2.
    EXPECT_EQ(grid->FindItemAtPosition(wxGBPosition(1, 0))->GetSpan().GetColspan(), 4);
    auto* chooser = dynamic_cast<SymbolChooserPanel*>(cell(editor, 11, 0));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getVariantValue().GetString(), "map");
    EXPECT_EQ(rowOf(grid, chooser), 3);
    EXPECT_EQ(cellText(cell(editor, 11, 1)), "Manifold");
    // A null title is shown as the word NULL, which keeps it apart from an empty one.
    EXPECT_EQ(cellText(cell(editor, 10, 1)), "NULL");
    auto* remove = dynamic_cast<wxBitmapButton*>(editor->getLinesPanel()->FindWindow(deleteButtonIdOf(editor, 10)));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(columnOf(grid, remove), 3);
    EXPECT_EQ(remove->GetToolTipText(), "Delete symbol");
    EXPECT_TRUE(m_pictures.samePixels(remove->GetBitmapLabel().ConvertToImage(), "remove-16.png"));
    // The stored 0.123456789 is cut to three decimals for display only; the save tests check that
    // this short form does not reach the file.
    EXPECT_EQ(editor->getMinField()->GetValue(), "0.123");
    EXPECT_EQ(editor->getMaxField()->GetValue(), "2.000");
    // Filling the fields on load must not count as an edit.
    EXPECT_FALSE(editor->getSaveButton()->IsEnabled());
    EXPECT_NE(editor->getLinesPanel()->FindWindow(MultiGaugeDescEditor::ID_ADD_LINE), nullptr);
}

TEST_F(ProfileEditorTest, AnEmptyStoreSaysSoOnceAndShowsAnEmptyWindow)
{
    const wxString emptyPath = m_dir.file("empty.db");
    auto empty = loadStore(emptyPath, "");
    // This store has neither profiles nor a file, unlike the one above, which has a file with
    // empty tables. Both must look the same on opening and differ only when a profile is to be
    // added.
    auto neverLoaded = std::make_unique<MultiSymbolGaugeDescMgr>(defaultProfile(), MultiSymbolGaugeDescMgr::profileTables());
    ModalRecorder boxes;
    for (MultiSymbolGaugeDescMgr* store : {empty.get(), neverLoaded.get()})
    {
        // One recorder serves both stores, so the box of the first round has to be dropped before
        // counting again.
        boxes.shown.clear();
        MultiGaugeDescEditor* editor = open(-1, store);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Not found any profile!\nYou should open a log or quorcfg, or connect an ECU.");
        EXPECT_EQ(boxes.shown[0].caption, "Differential gauge descriptor editor warning");
        EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
        EXPECT_TRUE(editor->IsShown());
        EXPECT_FALSE(editor->getNameField()->IsShown());
        EXPECT_FALSE(editor->getMinField()->IsShown());
        // The button is not created at all without a profile, so callers must allow for null here.
        EXPECT_EQ(editor->getSaveButton(), nullptr);
        EXPECT_EQ(editor->getLinesPanel()->FindWindow(MultiGaugeDescEditor::ID_ADD_LINE), nullptr);
        EXPECT_FALSE(editor->saveProfileProperties());
    }

    // The loaded one can take a new profile; the one without a file has nowhere to put it.
    MultiGaugeDescEditor* withFile = open(-1, empty.get());
    withFile->getNewNameField()->SetValue("First");
    press(withFile, MultiGaugeDescEditor::ID_SAVE_NEW);
    EXPECT_EQ(withFile->getProfileList()->GetCount(), 1u);
    EXPECT_EQ(sqliteShell(m_dir, emptyPath, "SELECT name FROM profiles;"), "First\n");
    MultiGaugeDescEditor* withoutFile = open(-1, neverLoaded.get());
    EXPECT_FALSE(withoutFile->FindWindow(MultiGaugeDescEditor::ID_SAVE_NEW)->IsEnabled());
    EXPECT_TRUE(neverLoaded->descriptors.empty());
}

// Names are compared with regard to case: Boost is taken and refused, while boost is accepted next
// to it.
TEST_F(ProfileEditorTest, SaveNewRefusesAnExactlyTakenNameAndMakesAnEmptyProfile)
{
    MultiGaugeDescEditor* editor = open();
    wxListBox* list = editor->getProfileList();
    {
        ModalRecorder boxes;
        editor->getNewNameField()->SetValue("Boost");
        press(editor, MultiGaugeDescEditor::ID_SAVE_NEW);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "This name is engaged.\nPlease choose an other one.");
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
        EXPECT_EQ(list->GetCount(), 3u);
        editor->getNewNameField()->SetValue("");
        press(editor, MultiGaugeDescEditor::ID_SAVE_NEW);
        // An empty name is ignored silently: the count stays at the one box from the refusal
        // before.
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(list->GetCount(), 3u);
    }
    editor->getNewNameField()->SetValue("boost");
    press(editor, MultiGaugeDescEditor::ID_SAVE_NEW);
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(editor->getNewNameField()->GetValue(), "boost");
    const int position = indexOf(list, "boost");
    ASSERT_NE(position, wxNOT_FOUND);
    // Creating a profile does not switch to it. The editor stays on afr, so edits in progress
    // there are not replaced.
    EXPECT_FALSE(list->IsSelected(position));
    EXPECT_EQ(editor->getNameField()->GetValue(), "afr");
    auto* record = dynamic_cast<wxVariantHashClientData*>(list->GetClientObject(position));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetData()["name"].GetString(), "boost");
    const long id = record->GetData()["id"].GetLong();
    // The quote function prints a null as NULL and empty text as two quote marks, which plain
    // output would not tell apart.
    EXPECT_EQ(shell("SELECT name, quote(min_value), quote(max_value) FROM profiles WHERE id = " + std::to_string(id) + ";"),
              "boost|NULL|NULL\n");
    EXPECT_EQ(shell("SELECT count(*) FROM symbols WHERE profile_id = " + std::to_string(id) + ";"), "0\n");
    ASSERT_TRUE(m_columns->hasDescriptor(static_cast<int>(id)));
    EXPECT_EQ(m_columns->getDescriptor(static_cast<int>(id))->symbols.GetCount(), 0u);

    selectProfile(editor, "boost");
    EXPECT_EQ(editor->getNameField()->GetValue(), "boost");
    EXPECT_EQ(editor->getMinField()->GetValue(), "NULL");
    EXPECT_EQ(editor->getMaxField()->GetValue(), "NULL");
    EXPECT_TRUE(editor->getLineRows().empty());
    // Row 1 is the separator, so this value means there are no lines yet.
    EXPECT_EQ(editor->getLastLineRow(), 1);
}

TEST_F(ProfileEditorTest, RemovingSelectedProfilesDeletesThemWithTheirLinesInOneGo)
{
    MultiGaugeDescEditor* editor = open();
    wxListBox* list = editor->getProfileList();
    selectOnly(list, {indexOf(list, "Boost"), indexOf(list, "Lambda")});
    ModalRecorder yes(wxID_YES);
    // A statement that fails on the way undoes the others and leaves the store alone.
    shell("CREATE TRIGGER refuse BEFORE DELETE ON symbols WHEN old.profile_id = 1 BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // The trigger fires only for lines of Boost, yet Lambda must survive as well: all deletions
    // share one transaction. The exception reaches the caller, and memory and list are changed
    // only after success.
    EXPECT_THROW(editor->removeSelectedProfiles(), wxSQLite3Exception);
    EXPECT_EQ(shell("SELECT count(*) FROM profiles;"), "3\n");
    EXPECT_EQ(m_columns->descriptors.size(), 3u);
    EXPECT_EQ(list->GetCount(), 3u);

    shell("DROP TRIGGER refuse;");
    selectOnly(list, {indexOf(list, "Boost"), indexOf(list, "Lambda")});
    editor->removeSelectedProfiles();
    // The failed attempt had asked too, so the second question is at index 1.
    ASSERT_EQ(yes.shown.size(), 2u);
    EXPECT_EQ(yes.shown[1].message, "Do you really want to delete the 2 selected profile(s)?");
    EXPECT_EQ(yes.shown[1].caption, "Confirm");
    EXPECT_TRUE(yes.shown[1].style & wxICON_QUESTION);
    EXPECT_EQ(shell("SELECT group_concat(name) FROM profiles;"), "afr\n");
    EXPECT_EQ(shell("SELECT count(*) FROM symbols;"), "0\n");
    EXPECT_FALSE(m_columns->hasDescriptor(1));
    EXPECT_FALSE(m_columns->hasDescriptor(3));
    EXPECT_EQ(list->GetStrings(), wxArrayString(1, std::vector<wxString>{"afr"}.data()));
    // The shown profile was among the deleted ones, so the editor must move on to one that still
    // exists.
    EXPECT_TRUE(list->IsSelected(0));
    EXPECT_EQ(editor->getNameField()->GetValue(), "afr");
}

TEST_F(ProfileEditorTest, LinesAreAddedAsRpmAtOnceAndDeletedWithTheirRow)
{
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Lambda");
    ASSERT_EQ(editor->getLineRows().size(), 1u);
    // Taken before the deletion, since the line's entry in the row map is gone afterwards and the
    // control could no longer be found.
    wxWeakRef<wxWindow> doomed(cell(editor, 12, 1));

    // The only line goes; the next one takes its place below the separator.
    editor->deleteSymbolLine(deleteButtonIdOf(editor, 12));
    // Deleting and adding lines takes effect without a save, so the gauge is told right away, once
    // for each action.
    EXPECT_EQ(m_gauge->changes, 1);
    EXPECT_EQ(shell("SELECT count(*) FROM symbols WHERE profile_id = 3;"), "0\n");
    EXPECT_EQ(m_columns->getDescriptor(3)->symbols.GetCount(), 0u);
    EXPECT_EQ(editor->getLastLineRow(), 1);
    EXPECT_TRUE(destroyedSoon(doomed));

    press(editor->getLinesPanel(), MultiGaugeDescEditor::ID_ADD_LINE);
    EXPECT_EQ(m_gauge->changes, 2);
    ASSERT_EQ(editor->getLineRows().size(), 1u);
    const long added = editor->getLineRows().begin()->first;
    EXPECT_EQ(rowOf(editor->getLineGrid(), cell(editor, added, 0)), 2);
    EXPECT_EQ(shell("SELECT profile_id, symbol_name, quote(custom_symbol_title), quote(color) FROM symbols WHERE id = " +
                    std::to_string(added) + ";"),
              "3|rpm|NULL|NULL\n");
    const wxVariantHash& line = m_columns->getDescriptor(3)->symbols[0];
    EXPECT_EQ(line.find("symbol_name")->second.GetString(), "rpm");
    EXPECT_EQ(line.find("profile_id")->second.GetLong(), 3);
    // The id in memory must be the one the database assigned, or a later save or deletion would
    // miss the row.
    EXPECT_EQ(line.find("id")->second.GetLong(), added);
    EXPECT_EQ(dynamic_cast<SymbolChooserPanel*>(cell(editor, added, 0))->getVariantValue().GetString(), "rpm");

    press(editor->getLinesPanel(), MultiGaugeDescEditor::ID_ADD_LINE);
    // Two lines in rows 2 and 3.
    EXPECT_EQ(editor->getLastLineRow(), 3);
    // Closing without saving keeps them: they were written at once.
    wxWeakRef<wxWindow> window(editor);
    editor->Close();
    EXPECT_TRUE(destroyedSoon(window));
    EXPECT_EQ(shell("SELECT count(*) FROM symbols WHERE profile_id = 3;"), "2\n");
}

TEST_F(ProfileEditorTest, ASaveWritesTheRangeWithSixDecimalsAndTheChangedCells)
{
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Boost");
    ASSERT_EQ(editor->getNameField()->GetValue(), "Boost");
    // Stored with six decimals: 1.23456789 becomes 1.234568, and the next load shows 1.235.
    type(editor->getMinField(), "1.23456789");
    EXPECT_TRUE(editor->getSaveButton()->IsEnabled());
    type(editor->getMaxField(), "");
    type(editor->getNameField(), "Boost 2");
    type(cell(editor, 11, 1), "");
    dynamic_cast<SymbolChooserPanel*>(cell(editor, 11, 0))->setSymbol("clt", true);

    ASSERT_TRUE(editor->saveProfileProperties());
    EXPECT_EQ(m_gauge->changes, 1);
    EXPECT_FALSE(editor->getSaveButton()->IsEnabled());
    EXPECT_EQ(shell("SELECT name, min_value, typeof(min_value), quote(max_value) FROM profiles WHERE id = 1;"),
              "Boost 2|1.234568|real|NULL\n");
    // The untouched line keeps its row as it was; an emptied title is empty text.
    EXPECT_EQ(shell("SELECT id, symbol_name, quote(custom_symbol_title), quote(color) FROM symbols WHERE profile_id = 1"
                    " ORDER BY id;"),
              "10|rpm|NULL|'#FF0000'\n11|clt|''|NULL\n");
    MultiSymbolGaugeDesc* profile = m_columns->getDescriptor(1);
    EXPECT_EQ(profile->getName(), "Boost 2");
    EXPECT_DOUBLE_EQ(profile->properties["min_value"].GetDouble(), 1.234568);
    EXPECT_TRUE(profile->properties["max_value"].IsNull());
    EXPECT_TRUE(profile->getSymbol(11)["custom_symbol_title"].IsNull());
    EXPECT_EQ(profile->getSymbol(11)["symbol_name"].GetString(), "clt");
    wxListBox* list = editor->getProfileList();
    EXPECT_NE(indexOf(list, "Boost 2"), wxNOT_FOUND);
    EXPECT_EQ(indexOf(list, "Boost"), wxNOT_FOUND);
    // The renamed entry stays selected, so the editor and the list still point at the same
    // profile.
    EXPECT_TRUE(list->IsSelected(indexOf(list, "Boost 2")));

    // The next load shows three decimals and the empty maximum as null.
    selectProfile(editor, "afr");
    // Going to another profile and back makes the editor fill its fields anew from the store.
    selectProfile(editor, "Boost 2");
    EXPECT_EQ(editor->getMinField()->GetValue(), "1.235");
    EXPECT_EQ(editor->getMaxField()->GetValue(), "NULL");
    EXPECT_EQ(cellText(cell(editor, 11, 1)), "NULL");

    // Saving again without touching the range keeps its stored digits.
    type(editor->getMaxField(), "7");
    ASSERT_TRUE(editor->saveProfileProperties());
    EXPECT_EQ(shell("SELECT name, min_value, max_value FROM profiles WHERE id = 1;"), "Boost 2|1.234568|7.0\n");
}

TEST_F(ProfileEditorTest, AnEmptiedNameIsRefusedAndTheWindowStaysWithIt)
{
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Boost");
    type(editor->getMinField(), "1");
    type(editor->getNameField(), "");
    // A copy of the whole table, so that a partial write to any column or profile would show at
    // the end.
    const std::string before = shell("SELECT * FROM profiles ORDER BY id;");
    ModalRecorder boxes(wxID_YES);
    EXPECT_FALSE(editor->saveProfileProperties());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "The profile needs a name.\nNothing has been saved.");
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_EQ(m_columns->getDescriptor(1)->getName(), "Boost");

    // OK, or a Yes on closing: the refused save keeps the window open.
    wxWeakRef<wxWindow> window(editor);
    press(editor, MultiGaugeDescEditor::ID_OK);
    EventPump::forMs(50);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(window && window->IsShown());
    editor->Close();
    EventPump::forMs(50);
    // Closing adds two boxes: the question, answered with Yes, and the refusal from the save it
    // starts. With one from the direct save and one from OK that makes four.
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[2].message, "Do you want to save the changes?");
    EXPECT_EQ(boxes.shown[3].message, "The profile needs a name.\nNothing has been saved.");
    EXPECT_TRUE(window && window->IsShown());
    EXPECT_EQ(shell("SELECT * FROM profiles ORDER BY id;"), before);
    EXPECT_EQ(m_gauge->changes, 0);
}

TEST_F(ProfileEditorTest, WithoutAStoredProfileThereIsNothingToSave)
{
    // The gauge shows the store's built-in default profile.
    const std::string before = shell("SELECT * FROM profiles ORDER BY id;");
    // Id 0 belongs to the default profile, which is not in the file. The editor opens without
    // fields or lines and leaves that profile alone.
    MultiGaugeDescEditor* editor = open(0);
    EXPECT_FALSE(editor->getNameField()->IsShown());
    EXPECT_TRUE(editor->getLineRows().empty());
    EXPECT_EQ(editor->getSaveButton(), nullptr);
    EXPECT_FALSE(editor->saveProfileProperties());
    press(editor, MultiGaugeDescEditor::ID_OK);
    EXPECT_EQ(m_gauge->changes, 0);
    EXPECT_EQ(m_columns->defaultDescriptor.getName(), "dafault");
    EXPECT_EQ(m_columns->defaultDescriptor.symbols.GetCount(), 1u);
    EXPECT_EQ(shell("SELECT * FROM profiles ORDER BY id;"), before);

    // A listed profile that went from the store meanwhile is no better.
    MultiGaugeDescEditor* listed = open();
    selectProfile(listed, "Boost");
    // Removes the profile from memory only. Its row stays in the file, so an update slipping
    // through would change the comparison below.
    m_columns->descriptors.erase(1);
    type(listed->getMinField(), "5");
    EXPECT_FALSE(listed->saveProfileProperties());
    selectProfile(listed, "Boost");
    EXPECT_FALSE(listed->getNameField()->IsShown());
    press(listed->getLinesPanel(), MultiGaugeDescEditor::ID_ADD_LINE);
    // With the profile gone, the new line must not end up in the default profile, which would then
    // count two.
    EXPECT_EQ(m_columns->defaultDescriptor.symbols.GetCount(), 1u);
    EXPECT_EQ(shell("SELECT * FROM profiles ORDER BY id;"), before);
}

TEST_F(ProfileEditorTest, ClosingWithChangesAsksOnceAndEitherAnswerCloses)
{
    const struct
    {
        int answer;
        const char* stored;
        int told;
    } rows[] = {{wxID_YES, "3.0", 1}, {wxID_NO, "2.0", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.answer);
        // The Yes round leaves 3.0 behind. Both the file and the store are set back, since the
        // editor reads the store and the check reads the file.
        shell("UPDATE profiles SET max_value = 2.0 WHERE id = 1;");
        m_columns->getDescriptor(1)->setProperty("max_value", wxVariant(2.0));
        m_gauge->changes = 0;
        MultiGaugeDescEditor* editor = open();
        selectProfile(editor, "Boost");
        type(editor->getMaxField(), "3");
        wxWeakRef<wxWindow> window(editor);
        ModalRecorder boxes(row.answer);
        press(editor, MultiGaugeDescEditor::ID_CLOSE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Do you want to save the changes?");
        EXPECT_EQ(boxes.shown[0].caption, "Warning");
        EXPECT_TRUE(boxes.shown[0].style & wxYES_NO);
        EXPECT_TRUE(destroyedSoon(window));
        EXPECT_EQ(shell("SELECT max_value FROM profiles WHERE id = 1;"), std::string(row.stored) + "\n");
        EXPECT_EQ(m_gauge->changes, row.told);
    }

    // OK saves without asking, also when nothing changed.
    m_gauge->changes = 0;
    ModalRecorder none;
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Boost");
    wxWeakRef<wxWindow> window(editor);
    press(editor, MultiGaugeDescEditor::ID_OK);
    EXPECT_TRUE(none.shown.empty());
    // OK tells the gauge even when no field was edited.
    EXPECT_EQ(m_gauge->changes, 1);
    EXPECT_TRUE(destroyedSoon(window));
    // The minimum keeps all its digits although the field showed 0.123, as untouched fields are
    // not written from their text.
    EXPECT_EQ(shell("SELECT name, min_value, max_value FROM profiles WHERE id = 1;"), "Boost|0.123456789|2.0\n");
}

TEST_F(ProfileEditorTest, AFailingSaveRollsBackTheLinesAndKeepsTheProfile)
{
    MultiGaugeDescEditor* editor = open();
    selectProfile(editor, "Boost");
    // Refuses the update of the profile row while leaving the line updates possible, so the new
    // title must be undone by the rollback.
    shell("CREATE TRIGGER refuse BEFORE UPDATE ON profiles BEGIN SELECT RAISE(ABORT, 'no'); END;");
    type(cell(editor, 11, 1), "Pressure");
    type(editor->getMinField(), "4");
    EXPECT_THROW(editor->saveProfileProperties(), wxSQLite3Exception);
    EXPECT_EQ(shell("SELECT custom_symbol_title FROM symbols WHERE id = 11;"), "Manifold\n");
    // Memory follows the file only after the whole save has succeeded, so both still hold the old
    // title and minimum.
    EXPECT_EQ(m_columns->getDescriptor(1)->getSymbol(11)["custom_symbol_title"].GetString(), "Manifold");
    EXPECT_DOUBLE_EQ(m_columns->getDescriptor(1)->properties["min_value"].GetDouble(), 0.123456789);
    // The typed values stay in the fields and still count as unsaved, which lets the second save
    // below succeed without typing them again.
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_EQ(m_gauge->changes, 0);

    shell("DROP TRIGGER refuse;");
    ASSERT_TRUE(editor->saveProfileProperties());
    EXPECT_EQ(shell("SELECT custom_symbol_title FROM symbols WHERE id = 11;"), "Pressure\n");
    EXPECT_EQ(shell("SELECT min_value FROM profiles WHERE id = 1;"), "4.0\n");
}
