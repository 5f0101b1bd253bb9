/*
 * Drives the cylinder order page of the setup wizard through its real controls and checks what it
 * enables, accepts, reports and logs. The fixture writes a small output database first, then
 * builds a whole wizard without a data manager and keeps pointers to the page and its two panels.
 * A test normally hands over a cylinder count before anything else, because the count decides
 * which rows are in use; it then fills the combos and asks for validation. Message texts are read
 * back from the list in the shared base fixture, which is emptied before a check that must see
 * only its own message.
 */
#include "tuning/setupwizard/CylinderOrderPage.h"

#include "foundation/config/OutputChannelSQL.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/PhysicalOrderPanel.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "SetupWizardTestSupport.h"
#include "support/LogCapture.h"
#include "support/WindowLookup.h"
#include "support/SqlScript.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <memory>
#include <ostream>

using namespace SetupWizardDriving;

namespace
{
// Ignition outputs: type 1 on channels 0-3, type 6 (told by letter) on channels 3 and 4, and
// a map row of type 9, which has no output type.
const char* const kOutputs = R"sql(
CREATE TABLE output_types (types_id INTEGER, name TEXT, title TEXT, type TEXT, connector_type INTEGER, current TEXT);
INSERT INTO output_types VALUES (1, 'ign', 'Ignition', 'Coil driver', 36, '0.02');
INSERT INTO output_types VALUES (6, 'cdi', 'CDI', 'Capacitive', 18, '1');
CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, pin TEXT);
INSERT INTO output_channels VALUES (1, 0, '30');
INSERT INTO output_channels VALUES (1, 1, '31');
INSERT INTO output_channels VALUES (1, 2, '32');
INSERT INTO output_channels VALUES (1, 3, '33');
INSERT INTO output_channels VALUES (6, 3, '40');
INSERT INTO output_channels VALUES (6, 4, '41');
CREATE TABLE ignitionmap (h2x INTEGER, dual INTEGER, type_id INTEGER, channel_id INTEGER);
INSERT INTO ignitionmap VALUES (0, 0, 1, 0);
INSERT INTO ignitionmap VALUES (1, 0, 1, 2);
INSERT INTO ignitionmap VALUES (2, 0, 6, 3);
INSERT INTO ignitionmap VALUES (3, 0, 9, 0);
INSERT INTO ignitionmap VALUES (4, 1, 1, 1);
INSERT INTO ignitionmap VALUES (5, 1, 1, 3);
INSERT INTO ignitionmap VALUES (6, 1, 6, 4);
CREATE TABLE symbols (name TEXT, fullname TEXT, s_order INTEGER);
)sql";

// Each test gets its own frame, wizard and freshly scripted tables, so no entry made by one test
// reaches the next.
class CylinderOrderPageTest : public SetupWizardTest
{
protected:
    CylinderOrderPageTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        // The cache is static and outlives a fixture. It is dropped before the script runs, so
        // that labels come from the tables written here and not from rows read earlier.
        OutputChannelSQL::clearCache();
        SqlScript::run(OutputChannelSQL::getDatabasePath(), kOutputs);
        frame->Show();
        wizard = std::make_unique<ECUSetupWizard>(frame, nullptr);
        page = dynamic_cast<CylinderOrderPage*>(wizard->getPage(CylinderOrderPage::kIndex));
        firing = page->getFiringOrderPanel();
        physical = page->getPhysicalOrderPanel();
    }
    ~CylinderOrderPageTest() override
    {
        // The wizard was given the frame as its parent, and a wx parent deletes its children. The
        // wizard therefore goes first; the other way round the frame and the unique_ptr would both
        // delete it.
        wizard.reset();
        frame->Destroy();
        // Destroy only schedules a top-level window for deletion, so events are pumped until the
        // frame is really gone. The databases are closed after that, when no window is left that
        // could read them.
        EventPump::forMs(10);
        SQLiteRegistry::closeAll();
        OutputChannelSQL::clearCache();
    }

    // A null variant leaves num_cylinders out of the hash altogether, which lets a test tell a
    // missing count from a count of 0.
    void handOver(const wxVariant& cylinders)
    {
        wxVariantHash parameters;
        if (!cylinders.IsNull())
            parameters["num_cylinders"] = cylinders;
        page->setParameters(parameters);
        page->applyParameters();
    }
    void fillFiringOrder(std::initializer_list<const char*> order, const wxString& first)
    {
        int row = 0;
        for (const char* cylinder : order)
            firing->getOrderCombo(row++)->SetValue(cylinder);
        firing->getFirstCylinderCombo()->SetValue(first);
    }
    // Returns the list entries in display order and ignores the text typed into the combo, so a
    // comparison covers order as well as content.
    static std::vector<wxString> items(wxComboBox* combo)
    {
        std::vector<wxString> texts;
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            texts.push_back(combo->GetString(i));
        return texts;
    }

    // A raw pointer, because wx top-level windows are disposed of with Destroy and not with
    // delete.
    wxFrame* frame;
    std::unique_ptr<ECUSetupWizard> wizard;
    // This pointer and the two panels below it belong to the wizard and dangle as soon as the
    // wizard is reset.
    CylinderOrderPage* page = nullptr;
    FiringOrderPanel* firing = nullptr;
    PhysicalOrderPanel* physical = nullptr;
};

// One handed-over count and the number of rows that must be in use afterwards.
struct CountRow
{
    // May hold a number, a text or nothing; a null value stands for the parameter being absent.
    wxVariant given;
    int rows;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// CountRow. The null case is printed separately to show up as missing and not as an empty text.
void PrintTo(const CountRow& row, std::ostream* out)
{
    *out << "num_cylinders " << (row.given.IsNull() ? std::string("missing") : row.given.GetString().ToStdString());
}

class HandedCount : public CylinderOrderPageTest, public ::testing::WithParamInterface<CountRow>
{
};

// The cylinder choices 1 to n as texts: 3 gives "1", "2", "3", and 0 gives an empty list.
std::vector<wxString> numbers(int n)
{
    std::vector<wxString> texts;
    for (int i = 1; i <= n; ++i)
        texts.push_back(wxString::Format("%d", i));
    return texts;
}
}

// Looks at every row of both panels, not just those in use. With 4 cylinders, rows 0 to 3 are
// enabled and offer "1" to "4" and "Injector 0" to "Injector 3", while the remaining rows must be
// disabled and empty.
TEST_P(HandedCount, FillsAndEnablesAsManyRowsAsCylinders)
{
    const CountRow& row = GetParam();
    handOver(row.given);
    EXPECT_EQ(firing->getCylinderCount(), row.rows);
    EXPECT_EQ(physical->getCylinderCount(), row.rows);
    std::vector<wxString> injectors;
    for (int i = 0; i < row.rows; ++i)
        injectors.push_back(wxString::Format("Injector %d", i));
    for (int r = 0; r < FiringOrderPanel::kRows; ++r)
    {
        const bool used = r < row.rows;
        EXPECT_EQ(firing->getOrderCombo(r)->IsEnabled(), used) << r;
        EXPECT_EQ(items(firing->getOrderCombo(r)), used ? numbers(row.rows) : std::vector<wxString>()) << r;
        EXPECT_EQ(physical->getInjectorCombo(r)->IsEnabled(), used) << r;
        EXPECT_EQ(physical->getIgnitionCombo(r)->IsEnabled(), used) << r;
        EXPECT_EQ(items(physical->getInjectorCombo(r)), used ? injectors : std::vector<wxString>()) << r;
        // The number of ignition outputs does not depend on the cylinder count. The map has four
        // single rows, and the one of type 9 drops out, which leaves 3.
        EXPECT_EQ(physical->getIgnitionCombo(r)->GetCount(), used ? 3u : 0u) << r;
    }
    // Unlike the order rows, this combo stays enabled even for 0 cylinders, when its list is
    // empty.
    EXPECT_TRUE(firing->getFirstCylinderCombo()->IsEnabled());
    EXPECT_EQ(items(firing->getFirstCylinderCombo()), numbers(row.rows));
}

// Counts above 8 end at 8, and so does -1. The text "6" is taken as a number, while "six" and a
// missing parameter both give 0 rows.
INSTANTIATE_TEST_SUITE_P(Counts, HandedCount,
                         ::testing::Values(CountRow{wxVariant(0L), 0}, CountRow{wxVariant(1L), 1},
                                           CountRow{wxVariant(4L), 4}, CountRow{wxVariant(8L), 8},
                                           CountRow{wxVariant(9L), 8}, CountRow{wxVariant(12L), 8},
                                           CountRow{wxVariant(-1L), 8}, CountRow{wxVariant("6"), 6},
                                           CountRow{wxVariant("six"), 0}, CountRow{wxVariant(), 0}));

// The order is checked before the first cylinder: the row with 3 assigned twice also has an empty
// first cylinder, yet only the duplicate is reported. The first cylinder may be typed freely, so "
// 2" and "2x" pass while "x2", "0" and "5" are refused for 4 cylinders. With one cylinder the
// message names 1 and not a range.
TEST_F(CylinderOrderPageTest, FiringOrderChecksEveryRowThenTheFirstCylinder)
{
    struct Row
    {
        int cylinders;
        std::vector<const char*> order;
        const char* first;
        // Null means that validation passes and no box appears.
        const char* message;
    };
    const Row rows[] = {
        {0, {}, "", "First cylinder after sync should be between 1 and 0"},
        {0, {}, "1", "First cylinder after sync should be between 1 and 0"},
        {1, {"1"}, "1", nullptr},
        {1, {"1"}, "2", "First cylinder after sync should be 1"},
        {4, {"1", "3", "4", "2"}, " 2", nullptr},
        {4, {"1", "3", "4", "2"}, "2x", nullptr},
        {4, {"1", "3", "4", "2"}, "4", nullptr},
        {4, {"1", "3", "4", "2"}, "x2", "First cylinder after sync should be between 1 and 4"},
        {4, {"1", "3", "4", "2"}, "5", "First cylinder after sync should be between 1 and 4"},
        {4, {"1", "3", "4", "2"}, "0", "First cylinder after sync should be between 1 and 4"},
        {4, {"1", "3", "3", "2"}, "", "One cylinder can be assigned only to one order!"},
        {4, {"1", "3", "", "2"}, "1", "Please select value for all orders"},
    };
    for (const Row& row : rows)
    {
        // All rows share one page, so the count is handed over anew before the combos are filled.
        handOver(wxVariant(long(row.cylinders)));
        int r = 0;
        for (const char* cylinder : row.order)
            firing->getOrderCombo(r++)->SetValue(cylinder);
        firing->getFirstCylinderCombo()->SetValue(row.first);
        // Leaves only what this one validation reports; otherwise the messages of earlier rows
        // would be compared too.
        boxes.shown.clear();
        EXPECT_EQ(page->validatePage(), row.message == nullptr) << row.cylinders << " '" << row.first << "'";
        EXPECT_EQ(boxes.shown, row.message ? std::vector<wxString>{row.message} : std::vector<wxString>())
            << row.cylinders << " '" << row.first << "'";
        if (row.message)
        {
            EXPECT_EQ(boxes.captions.back(), "Error");
        }
    }
}

TEST_F(CylinderOrderPageTest, SwitchButtonsToggleTheViewAndOnlyTheShownOneIsChecked)
{
    // Two cylinders are enough: the untouched firing order stays incomplete, while two selections
    // per column complete the physical order.
    handOver(wxVariant(2L));
    ASSERT_TRUE(page->isFiringOrderShown());
    EXPECT_FALSE(physical->IsShown());
    // The firing order is incomplete, the physical order complete.
    physical->getInjectorCombo(0)->SetSelection(0);
    physical->getInjectorCombo(1)->SetSelection(1);
    // Both cylinders use the same ignition output on purpose, as only injector outputs have to be
    // unique.
    physical->getIgnitionCombo(0)->SetSelection(0);
    physical->getIgnitionCombo(1)->SetSelection(0);
    EXPECT_FALSE(page->validatePage());

    click(WindowLookup::buttonLabelled(firing, "Switch to Physical order view"));
    EXPECT_FALSE(page->isFiringOrderShown());
    EXPECT_TRUE(physical->IsShown());
    EXPECT_FALSE(firing->IsShown());
    // The refused check of the firing order has left its message here, which would spoil the test
    // for an empty list.
    boxes.shown.clear();
    EXPECT_TRUE(page->validatePage()) << "only the shown view counts";
    EXPECT_TRUE(boxes.shown.empty());

    click(WindowLookup::buttonLabelled(physical, "Switch to Firing order view"));
    EXPECT_TRUE(page->isFiringOrderShown());
    EXPECT_TRUE(firing->IsShown());
    EXPECT_EQ(physical->getInjectorCombo(1)->GetSelection(), 1) << "the hidden view keeps its entries";
}

// Repeating an ignition output is accepted, even 0 for all four cylinders, but a repeated injector
// is refused. A selection of -1 means nothing is chosen, and each column has its own message for
// that.
TEST_F(CylinderOrderPageTest, PhysicalOrderWantsEveryOutputAndEachInjectorOnce)
{
    struct Row
    {
        // Selection indexes into the combo lists, one for each cylinder; -1 clears the combo.
        std::vector<int> injectors;
        std::vector<int> ignitions;
        const char* message;
        long icon;
    };
    const Row rows[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 0}, nullptr, 0},
        {{0, 1, 2, 3}, {0, 0, 0, 0}, nullptr, 0},
        {{0, 1, 1, 3}, {0, 1, 2, 0}, "One injector output can be used only for one cylinder", wxICON_INFORMATION},
        {{0, 1, -1, 3}, {0, 1, 2, 0}, "Set injector output for all cylinders", wxICON_INFORMATION},
        {{0, 1, 2, 3}, {0, 1, -1, 0}, "Set ignition output for all cylinders", wxICON_ERROR},
    };
    for (const Row& row : rows)
    {
        handOver(wxVariant(4L));
        for (int r = 0; r < 4; ++r)
        {
            physical->getInjectorCombo(r)->SetSelection(row.injectors[r]);
            physical->getIgnitionCombo(r)->SetSelection(row.ignitions[r]);
        }
        boxes.shown.clear();
        EXPECT_EQ(physical->validate(), row.message == nullptr);
        EXPECT_EQ(boxes.shown, row.message ? std::vector<wxString>{row.message} : std::vector<wxString>());
    }
    handOver(wxVariant(0L));
    EXPECT_TRUE(physical->validate()) << "no cylinders, nothing to assign";
}

// A dual row in the map names the higher channel of its pair: type 1 with channel 1 becomes "0+1"
// with pins 30 and 31, and type 6 with channel 4 becomes "A+B" with pins 40 and 41. The two blanks
// before "pin" in the dual texts are part of the expected label.
TEST_F(CylinderOrderPageTest, IgnitionOutputsAreLabelledFromTheDatabaseSingleAndDual)
{
    const std::vector<wxString> single = {"Ignition 0 (0.02A) Coil driver, EC36 pin 30",
                                          "Ignition 2 (0.02A) Coil driver, EC36 pin 32",
                                          "CDI A (1A) Capacitive, EC18 pin 40"};
    const std::vector<wxString> dual = {"Ignition 0+1 (0.02A) Coil driver, EC36  pin 30, 31",
                                        "Ignition 2+3 (0.02A) Coil driver, EC36  pin 32, 33",
                                        "CDI A+B (1A) Capacitive, EC18  pin 40, 41"};
    const wxArrayString singleLabels = PhysicalOrderPanel::ignitionOutputLabels(false);
    EXPECT_EQ(std::vector<wxString>(singleLabels.begin(), singleLabels.end()), single)
        << "in the map's order; the type without a description is left out";
    const wxArrayString dualLabels = PhysicalOrderPanel::ignitionOutputLabels(true);
    EXPECT_EQ(std::vector<wxString>(dualLabels.begin(), dualLabels.end()), dual);

    handOver(wxVariant(3L));
    // Sorting puts "CDI A" first although it comes last in the map, so a combo index must not be
    // taken for a map position.
    std::vector<wxString> sorted = single;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items(physical->getIgnitionCombo(0)), sorted) << "the list sorts its entries";
    // One choice in each column, to show which of them survives the change to dual outputs.
    physical->getInjectorCombo(0)->SetSelection(2);
    physical->getIgnitionCombo(0)->SetSelection(1);

    tick(physical->getDualCheckBox(), true);
    sorted = dual;
    std::sort(sorted.begin(), sorted.end());
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(items(physical->getIgnitionCombo(r)), sorted) << r;
    EXPECT_TRUE(items(physical->getIgnitionCombo(3)).empty()) << "a row out of use stays empty";
    EXPECT_EQ(physical->getIgnitionCombo(0)->GetSelection(), wxNOT_FOUND) << "the old choice is dropped";
    EXPECT_EQ(physical->getInjectorCombo(0)->GetSelection(), 2) << "the injectors stay";
}

// Each of the two calls must leave its own line in the log, and neither may lead to a done mark.
TEST_F(CylinderOrderPageTest, SendAndBurnStoreNothingAndMarkNothingDone)
{
    handOver(wxVariant(4L));
    LogCapture log;
    page->sendData();
    page->burnData();
    // Gives posted events time to arrive, so that a missing mark is not just the result of looking
    // too early.
    EventPump::forMs(50);
    EXPECT_EQ(log.countContaining("not stored in the ECU"), 2u);
    auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
    ASSERT_NE(finalize, nullptr);
    // Mark 1 is the cylinder order row; the rows count from 0 while the page itself has index 2.
    EXPECT_FALSE(finalize->getDoneMark(1)->GetBitmap().IsOk());
}
