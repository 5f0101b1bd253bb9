/*
 * Checks the required fuel figure of the injector page: how typed entries are read, how the result
 * is shown and when the page lets the user go on. A table of entries runs through one
 * parameterised test, where a negative figure marks the rows that must give no result. Further
 * tests cover the start state, an update after each change, a configuration that is not there, and
 * the reading of numbers by itself.
 */
#include "tuning/setupwizard/InjectorSizePage.h"

#include "tuning/setupwizard/ECUSetupWizard.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "SetupWizardTestSupport.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <climits>
#include <memory>
#include <ostream>

using namespace SetupWizardDriving;

namespace
{
class InjectorSizePageTest : public SetupWizardTest
{
protected:
    InjectorSizePageTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        frame->Show();
        wizard = std::make_unique<ECUSetupWizard>(frame, &manager);
        page = dynamic_cast<InjectorSizePage*>(wizard->getPage(InjectorSizePage::kIndex));
    }
    ~InjectorSizePageTest() override
    {
        // The wizard is deleted before its parent frame, which would otherwise delete it too; the
        // pump then completes the frame's delayed destruction.
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    // What a user enters; an empty count leaves the list unchosen.
    void enter(int cylinders, const wxString& displacement, const wxString& flow, const wxString& fuel)
    {
        // The list starts at 1, so 4 cylinders is index 3. With 0 the combo keeps its unselected
        // state.
        if (cylinders > 0)
            choose(page->getCylindersCombo(), cylinders - 1);
        // Chosen by name, so the text must match an entry of the fuel list exactly apart from
        // case.
        choose(page->getFuelTypeCombo(), page->getFuelTypeCombo()->FindString(fuel));
        page->getDisplacementText()->SetValue(displacement);
        page->getInjectorFlowText()->SetValue(flow);
    }

    // Declared ahead of the wizard, which holds its address, so it is built earlier and outlives
    // it.
    STDataMgrFacade manager;
    wxFrame* frame;
    std::unique_ptr<ECUSetupWizard> wizard;
    InjectorSizePage* page = nullptr;
};

// One set of entries with the label, colour and tooltip it must lead to.
struct ResultRow
{
    int cylinders;
    const char* displacement;
    const char* flow;
    const char* fuel;
    // The label text, rounded to one decimal, or the marker for no result.
    const char* shown;
    wxColour colour;
    const char* tooltip;
    // displacement / cylinders / flow x 6.49 (x 1.3 for E85) of the figures read, or -1 when
    // there is no result.
    double reqFuel;
};

void PrintTo(const ResultRow& row, std::ostream* out)
{
    *out << row.cylinders << " cyl, '" << row.displacement << "' cc, '" << row.flow << "' cc/min, " << row.fuel;
}

// Green marks a figure within the valid range, orange one that is calculated but lies outside it;
// red goes with no result.
const wxColour kGreen(0, 160, 0);
const wxColour kOrange(255, 133, 51);

class InjectorResult : public InjectorSizePageTest, public ::testing::WithParamInterface<ResultRow>
{
};
}

// Being out of range is only a warning: 324.5 is orange, yet it counts as calculated and
// validation passes. Only a missing result stops the user, with one message box.
TEST_P(InjectorResult, ShowsTheRequiredFuelOrNotApplicable)
{
    const ResultRow& row = GetParam();
    ASSERT_NE(page, nullptr);
    enter(row.cylinders, row.displacement, row.flow, row.fuel);
    EXPECT_EQ(page->getResultLabel()->GetLabel(), row.shown);
    EXPECT_EQ(page->getResultLabel()->GetForegroundColour(), row.colour);
    EXPECT_EQ(page->getResultLabel()->GetToolTipText(), row.tooltip);
    EXPECT_EQ(page->isCalculated(), row.reqFuel >= 0);
    if (row.reqFuel >= 0)
    {
        // Allows for a few units in the last place only, so the table spells out its formula in
        // full and does not give rounded figures.
        EXPECT_DOUBLE_EQ(page->getReqFuel(), row.reqFuel);
        EXPECT_EQ(page->getCylinders(), row.cylinders);
        EXPECT_TRUE(page->validatePage());
        EXPECT_TRUE(boxes.shown.empty());
    }
    else
    {
        EXPECT_EQ(page->getReqFuel(), -1.0);
        EXPECT_FALSE(page->validatePage());
        EXPECT_EQ(boxes.shown, std::vector<wxString>{"Please fill all values correctly!"});
    }
}

// 1600 / 4 / 440 x 6.49 gives 5.9, and x 1.3 for E85 gives 7.67, shown as 7.7. The row with 2550
// and 649 lands on 25.5, the upper limit, which still counts as valid. Decimals are cut off, so
// "1598.7" is calculated as 1598 and "440,5" as 440. Zero, negative or unreadable entries and an
// unchosen cylinder count give no result.
INSTANTIATE_TEST_SUITE_P(
    Entries, InjectorResult,
    ::testing::Values(ResultRow{4, "1600", "440", "Petrol", "5.9", kGreen, "", 1600.0 / 4 / 440 * 6.49},
                      ResultRow{4, "1600", "440", "E85", "7.7", kGreen, "", 1600.0 / 4 / 440 * 6.49 * 1.3},
                      ResultRow{1, "5000", "100", "Petrol", "324.5\n(seems to be invalid)", kOrange,
                                "req_fuel valid range: 0 - 25.5", 5000.0 / 1 / 100 * 6.49},
                      ResultRow{1, "2550", "649", "Petrol", "25.5", kGreen, "", 2550.0 / 1 / 649 * 6.49},
                      ResultRow{4, "1598.7", "440", "Petrol", "5.9", kGreen, "", 1598.0 / 4 / 440 * 6.49},
                      ResultRow{4, "1600", "440,5", "Petrol", "5.9", kGreen, "", 1600.0 / 4 / 440 * 6.49},
                      ResultRow{4, "", "440", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{4, "0", "440", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{4, "-1600", "440", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{4, ".", "440", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{4, "1600", "", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{4, "1600", "0", "Petrol", "- N/A -", *wxRED, "", -1},
                      ResultRow{0, "1600", "440", "Petrol", "- N/A -", *wxRED, "", -1}));

// Every change is followed by a look at the label without pressing any button. Clearing the
// displacement must also withdraw the earlier 7.7, so that an outdated figure cannot pass
// validation.
TEST_F(InjectorSizePageTest, StartsEmptyAndFollowsEveryChangeAtOnce)
{
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCylindersCombo()->GetCount(), 16u);
    EXPECT_EQ(page->getCylindersCombo()->GetString(15), "16");
    EXPECT_EQ(page->getCylindersCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->getFuelTypeCombo()->GetValue(), "Petrol");
    EXPECT_EQ(page->getCurrentReqFuelLabel()->GetLabel(), "Currently set req_fuel = ?");
    EXPECT_FALSE(page->getCurrentReqFuelLabel()->IsEnabled());
    EXPECT_EQ(page->getResultLabel()->GetLabel(), "- N/A -");
    EXPECT_EQ(page->getResultLabel()->GetFont().GetPointSize(), 12);

    enter(4, "1600", "440", "Petrol");
    EXPECT_EQ(page->getResultLabel()->GetLabel(), "5.9");
    choose(page->getFuelTypeCombo(), page->getFuelTypeCombo()->FindString("E85"));
    EXPECT_EQ(page->getResultLabel()->GetLabel(), "7.7");
    page->getDisplacementText()->SetValue(wxString());
    EXPECT_EQ(page->getResultLabel()->GetLabel(), "- N/A -");
    EXPECT_FALSE(page->validatePage());
}

// Asks for the configuration explicitly, so the fields stay empty because there is nothing to read
// and not because reading was switched off.
TEST_F(InjectorSizePageTest, ReadsNothingFromAnImageWithoutConfiguration)
{
    ASSERT_NE(page, nullptr);
    page->setUseConfig(true);
    page->loadFromConfig();
    EXPECT_EQ(page->getCylindersCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(page->getInjectorFlowText()->GetValue(), "");
    EXPECT_EQ(page->getCurrentReqFuelLabel()->GetLabel(), "Currently set req_fuel = ?");
}

// Needs no wizard, as the function is static. Leading blanks and a sign are accepted and reading
// stops at the first other character. Text without a leading number gives 0, the same as a typed
// zero, and figures too large for a long stop at LONG_MAX or LONG_MIN.
TEST(InjectorSizeNumbers, ReadTheLeadingIntegerAsTyped)
{
    const std::pair<const char*, long> rows[] = {{"1598.7", 1598}, {"440,5", 440}, {" 2", 2}, {"2x", 2},
                                                 {"x2", 0},        {"", 0},         {".", 0},  {"-5", -5},
                                                 {"+7", 7},        {"0012", 12},
                                                 {"\t 3", 3},      {"99999999999999999999", LONG_MAX},
                                                 {"-99999999999999999999", LONG_MIN}};
    for (const auto& row : rows)
        EXPECT_EQ(ECUSetupWizardPageBase::leadingInteger(row.first), row.second) << row.first;
    // A character the C locale cannot convert after the digits leaves the number as it is.
    EXPECT_EQ(ECUSetupWizardPageBase::leadingInteger(wxString::FromUTF8("1600\xd0\xa9")), 1600);
}
