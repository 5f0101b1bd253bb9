/*
 * Drives the dialog that adds a symbol, with its group, type and title, to the descriptor
 * database, and checks both what the widgets show and what reaches the file. SetUp parses a small
 * description, fills a fresh SQLite file and loads a manager from it; open() then builds dialogs
 * on that manager unless a test passes its own. Expectations on stored rows go through shell(),
 * which reads the file by its path and not through the manager. Dialogs hold a bare manager
 * pointer, so they have to be gone before the manager they were given.
 */
#include "tools/gaugedesign/NewGaugeDescriptorDialog.h"

#include "viewers/widgets/SqliteShell.h"
#include "DescriptorEditorSupport.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareVersion.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "viewers/widgets/GaugeDescManagerSQL.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

using namespace DescriptorEditorSupport;

namespace
{
// The UNIQUE on symbols.name matters to the tests: a second row for the same symbol name is
// refused by SQLite itself, which is how the refusal test provokes its constraint error.
const std::string kDescriptorSchema =
    "CREATE TABLE descriptors (id INTEGER PRIMARY KEY, name VARCHAR(64) UNIQUE, type VARCHAR(32), numformat "
    "VARCHAR(16), Lo NUMERIC, Hi NUMERIC, scale INTEGER, MajorDiv INTEGER, MinorDiv INTEGER, StartAngle INTEGER, "
    "EndAngle INTEGER, unit VARCHAR(16), VD INTEGER, LD INTEGER);"
    "CREATE TABLE colored_areas (id INTEGER PRIMARY KEY, min FLOAT, max FLOAT, colorname VARCHAR(64), desc_id INTEGER);"
    "CREATE TABLE symbolgroups (id INTEGER PRIMARY KEY, title VARCHAR(64));"
    "CREATE TABLE symbols (name VARCHAR(64) UNIQUE, type VARCHAR(32), title VARCHAR(64), group_id INTEGER);";

// rpm and speed have descriptors already; "volts" is a type only a symbol row names.
const std::string kDescriptorRows =
    "INSERT INTO descriptors (id, name, type) VALUES (1, 'speedo', 'rpm'), (2, 'bar', 'kpa');"
    "INSERT INTO symbolgroups (id, title) VALUES (1, 'Fuel'), (2, 'Engine');"
    "INSERT INTO symbols VALUES ('rpm', 'rpm', 'Engine speed', 2), ('speed', 'rpm', 'Speed', 2),"
    " ('battery', 'volts', 'Battery', 1);";

// Member order counts here: the manager is built on a pointer to m_data, and since members die in
// reverse order it goes before the description and before the temporary directories.
class NewDescriptorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserLog::setWindow(&m_userLog, 5);
        BoolHash defines;
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, which therefore
        // may not rely on m_manager being set.
        ASSERT_TRUE(MTConfigHelper::commonParse(defines, &m_data, wxString(TestPaths::dataDir()) + "/editors/descriptors.ini",
                                                FirmwareVersion(1, 4, 0)));
        m_path = SettingsDir::configDir() + "GaugeDesc.s3db";
        // The tables and rows have to be in the file before LoadDescriptors reads it below.
        sqliteShell(m_dir, m_path, kDescriptorSchema + kDescriptorRows);
        m_manager = std::make_unique<GaugeDescManagerSQL>(&m_data);
        ASSERT_TRUE(m_manager->LoadDescriptors(m_path));
    }

    void TearDown() override
    {
        // The weak references turn null when a window is deleted, so a dialog that a test has
        // already closed is skipped and not destroyed a second time.
        for (const wxWeakRef<wxWindow>& dialog : m_dialogs)
            if (dialog)
                dialog->Destroy();
        // Destroy() on a top-level window only queues the deletion. Running the event loop lets it
        // happen while the manager is still alive.
        EventPump::forMs(30);
        // The log holds a pointer to a member of this fixture, so it is taken back before that
        // member goes.
        UserLog::clearWindow();
    }

    // A null manager stands for the fixture's own. The caller gets a bare pointer and must not
    // delete it; TearDown destroys whatever is left.
    NewGaugeDescriptorDialog* open(GaugeDescManager* manager = nullptr)
    {
        auto* dialog = new NewGaugeDescriptorDialog(nullptr, manager ? manager : m_manager.get());
        dialog->Show();
        m_dialogs.emplace_back(dialog);
        return dialog;
    }

    std::string shell(const std::string& sql) { return sqliteShell(m_dir, m_path, sql); }

    static std::vector<wxString> entries(wxComboBox* box)
    {
        std::vector<wxString> out;
        for (unsigned i = 0; i < box->GetCount(); ++i)
            out.push_back(box->GetString(i));
        return out;
    }

    static void toggleFilter(NewGaugeDescriptorDialog* dialog, bool checked)
    {
        // SetValue() on a check box sends no event, so the one a user's click would cause is built
        // by hand and processed at once. The dialog has reacted by the time this returns.
        dialog->getFilterBox()->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, NewGaugeDescriptorDialog::ID_FILTER);
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(dialog->getFilterBox());
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    SettingsDir m_settings;
    TempDir m_dir;
    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    wxString m_path;
    std::unique_ptr<GaugeDescManagerSQL> m_manager;
    std::vector<wxWeakRef<wxWindow>> m_dialogs;
};
} // namespace

TEST_F(NewDescriptorDialogTest, TheFourStepsListTheLiveAndCalculatedSymbolsGroupsAndTypes)
{
    NewGaugeDescriptorDialog* dialog = open();
    EXPECT_EQ(dialog->GetTitle(), "Create symbol descriptor");
    for (const char* label : {"1. Available symbols:", "2. Select a symbol group:", "3. Gauge Descriptor types:",
                              "4. Symbol title:"})
        EXPECT_NE(dialog->FindWindowByLabel(label), nullptr) << label;
    EXPECT_EQ(dialog->getFilterBox()->GetLabel(), "Symbols without descriptor.");
    EXPECT_FALSE(dialog->getFilterBox()->GetValue());
    EXPECT_EQ(dialog->FindWindow(NewGaugeDescriptorDialog::ID_CREATE)->GetLabel(), "Create");
    EXPECT_EQ(dialog->FindWindow(NewGaugeDescriptorDialog::ID_CLOSE)->GetLabel(), "Close");

    // Page 1's live symbols (the firmware version's among them) and every calculated one; the
    // GPS page's live symbol is not one.
    EXPECT_EQ(entries(dialog->getSymbolsBox()), (std::vector<wxString>{"fw_build", "fw_major", "fw_minor", "heading",
                                                                       "map", "rpm", "speed", "tps"}));
    EXPECT_EQ(dialog->getSymbolsBox()->GetSelection(), 0);
    // Groups are sorted by title, not by id: Engine has id 2 and still comes before Fuel with id
    // 1.
    EXPECT_EQ(entries(dialog->getGroupsBox()), (std::vector<wxString>{"Engine", "Fuel"}));
    EXPECT_EQ(dialog->getGroupsBox()->GetStringSelection(), "Engine");
    // The types are gathered from both tables without duplicates: kpa and rpm come from
    // descriptors, volts only from the battery symbol, and rpm, found in both, is listed once.
    EXPECT_EQ(entries(dialog->getTypesBox()), (std::vector<wxString>{"kpa", "rpm", "volts"}));
    EXPECT_EQ(dialog->getTypesBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog->getTitleField()->GetValue(), "");
}

TEST_F(NewDescriptorDialogTest, TheFilterLeavesOutTheKnownSymbolsAndSelectsTheFirst)
{
    NewGaugeDescriptorDialog* dialog = open();
    // Index 3 is heading, which the filter keeps. The selection going to fw_build below is thus a
    // reset to the first entry, not a result of the selected one dropping out.
    dialog->getSymbolsBox()->SetSelection(3);
    toggleFilter(dialog, true);
    // Only rpm and speed leave the eight entries, because they have rows in the symbols table. The
    // battery row changes nothing, as that symbol is not in the box.
    EXPECT_EQ(entries(dialog->getSymbolsBox()),
              (std::vector<wxString>{"fw_build", "fw_major", "fw_minor", "heading", "map", "tps"}));
    EXPECT_EQ(dialog->getSymbolsBox()->GetStringSelection(), "fw_build");
    toggleFilter(dialog, false);
    EXPECT_EQ(entries(dialog->getSymbolsBox()).size(), 8u);
    EXPECT_EQ(dialog->getSymbolsBox()->GetStringSelection(), "fw_build");

    // Without a description the box is left as it is.
    GaugeDescManagerSQL noDescription(nullptr);
    NewGaugeDescriptorDialog* empty = open(&noDescription);
    EXPECT_TRUE(entries(empty->getSymbolsBox()).empty());
    toggleFilter(empty, true);
    EXPECT_TRUE(entries(empty->getSymbolsBox()).empty());
    // noDescription is a local and dies at the end of this test, before TearDown runs, so its
    // dialog has to be destroyed and pumped away here.
    empty->Destroy();
    EventPump::forMs(20);
}

TEST_F(NewDescriptorDialogTest, CreateRecordsTheSymbolAndKeepsEverySelection)
{
    NewGaugeDescriptorDialog* dialog = open();
    dialog->getSymbolsBox()->SetStringSelection("map");
    dialog->getGroupsBox()->SetStringSelection("Fuel");
    dialog->getTypesBox()->SetStringSelection("kpa");
    dialog->getTitleField()->SetValue("Manifold");
    {
        ModalRecorder boxes;
        press(dialog, NewGaugeDescriptorDialog::ID_CREATE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "The new descriptor has been created.");
        EXPECT_EQ(boxes.shown[0].caption, wxMessageBoxCaptionStr);
        EXPECT_TRUE(boxes.shown[0].style & wxOK);
    }
    // The group title is turned back into its id: Fuel is the second entry in the box but is
    // stored as 1.
    EXPECT_EQ(shell("SELECT name, type, title, group_id FROM symbols WHERE name = 'map';"), "map|kpa|Manifold|1\n");
    // The type kpa already has the descriptor 'bar', so only a symbol row is added and the count
    // stays at two.
    EXPECT_EQ(shell("SELECT count(*) FROM descriptors;"), "2\n");
    EXPECT_EQ(dialog->getSymbolsBox()->GetStringSelection(), "map");
    EXPECT_EQ(dialog->getGroupsBox()->GetStringSelection(), "Fuel");
    EXPECT_EQ(dialog->getTypesBox()->GetStringSelection(), "kpa");
    EXPECT_EQ(dialog->getTitleField()->GetValue(), "Manifold");
    EXPECT_EQ(entries(dialog->getSymbolsBox()).size(), 8u);

    // A type typed in is taken as it stands and gets a descriptor of its own.
    dialog->getSymbolsBox()->SetStringSelection("tps");
    dialog->getTypesBox()->SetValue("throttle");
    ModalRecorder boxes;
    EXPECT_TRUE(dialog->createDescriptor());
    EXPECT_EQ(shell("SELECT type FROM symbols WHERE name = 'tps';"), "throttle\n");
    // The new descriptor's name is put together from symbol, type and a fixed ending: "tps" +
    // "throttle" + "Gauge".
    EXPECT_EQ(shell("SELECT name, type FROM descriptors WHERE type = 'throttle';"), "tpsthrottleGauge|throttle\n");
}

TEST_F(NewDescriptorDialogTest, ARefusalShowsTheErrorAndTheHintOnlyForAConstraintViolation)
{
    NewGaugeDescriptorDialog* dialog = open();
    // rpm already has a row in symbols, so the insert breaks the UNIQUE rule on the name.
    dialog->getSymbolsBox()->SetStringSelection("rpm");
    dialog->getTypesBox()->SetStringSelection("rpm");
    {
        ModalRecorder boxes;
        EXPECT_FALSE(dialog->createDescriptor());
        ASSERT_EQ(boxes.shown.size(), 1u);
        // 19 is SQLite's SQLITE_CONSTRAINT. The hint about an existing name hangs on this code.
        EXPECT_EQ(m_manager->lastErrorCode, 19);
        EXPECT_EQ(boxes.shown[0].message,
                  "An error occured while creating new type.\nMaybe the symbol name is alredy exists.");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
    }
    EXPECT_EQ(dialog->getSymbolsBox()->GetStringSelection(), "rpm");

    // With the table gone the insert fails for another reason, and the message has to come without
    // the hint.
    shell("DROP TABLE symbols;");
    dialog->getSymbolsBox()->SetStringSelection("tps");
    ModalRecorder boxes;
    EXPECT_FALSE(dialog->createDescriptor());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(m_manager->lastErrorCode, 19);
    EXPECT_EQ(boxes.shown[0].message, "An error occured while creating new type.");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(NewDescriptorDialogTest, CloseClosesTheWindow)
{
    // The window deletes itself, so it is held by a weak reference that can be asked whether it is
    // gone.
    wxWeakRef<wxWindow> dialog(open());
    press(dialog, NewGaugeDescriptorDialog::ID_CLOSE);
    EXPECT_TRUE(destroyedSoon(dialog));
}
