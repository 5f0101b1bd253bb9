// The console build's Torque config on a fresh tree: the shipped car data and gear ratios are
// its rows, and nothing is written before Save.
#include "foundation/common/BuildVariant.h"

#include "support/SampleK5Window.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

namespace
{
class MainFrameTorqueConfigTest : public SampleK5Window
{
protected:
    ~MainFrameTorqueConfigTest() override
    {
        // The windows close while the variant they were opened under is still set; the old value
        // goes back only afterwards, before the base destructor runs.
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    NameTheEcuHook dialogs;
    // Initialised with the fixture, so it holds the value found before the test body sets the
    // variant to true.
    bool wasConsole = BuildVariant::isConsole();
};
}

TEST_F(MainFrameTorqueConfigTest, AFreshTreeShowsTheShippedCarDataAndGearRatios)
{
    BuildVariant::setConsole(true);
    ASSERT_TRUE(startedOnline());
    const wxString settings = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
    // Taken once the program is online and before the dialog opens, so the comparison at the end
    // covers the opening alone.
    const std::string before = TempDir::readText(settings);
    ASSERT_NE(menuItem("Dev", "Torque config"), wxNOT_FOUND);
    wxTopLevelWindow* window = openDialog("Dev", "Torque config");
    if (!window)
        window = windowTitled("Torque Config");
    ASSERT_NE(window, nullptr) << WindowLookup::windowTitles();

    // Each row's field is made before its label.
    std::vector<wxStaticText*> labels;
    WindowLookup::collect(window, labels);
    std::map<wxString, wxString> rows;
    for (wxStaticText* label : labels)
    {
        wxWindowList& siblings = label->GetParent()->GetChildren();
        // Children are listed in order of creation, so the node before the label "1" holds the
        // field with "3.36*4.06". A first child has no predecessor, and a predecessor that is not
        // a text control adds no row.
        auto at = siblings.Find(label);
        if (at && at->GetPrevious())
            if (auto* field = dynamic_cast<wxTextCtrl*>(at->GetPrevious()->GetData()))
                rows[label->GetLabel()] = field->GetValue();
    }
    const std::map<wxString, wxString> shipped = {
        {"wheelRadius", "0.3"}, {"aNull", "0.2943"},   {"fNull", "500"},      {"mass", "1600"},
        {"1", "3.36*4.06"},     {"2", "2.05*4.06"},    {"3", "1.38*4.06"},    {"4", "1.03*4.06"},
        {"5", "0.82*4.06"},
    };
    for (const auto& row : shipped)
    {
        // Presence is asserted first, because operator[] on the next line would insert an empty
        // value for a missing label.
        ASSERT_TRUE(rows.count(row.first)) << row.first;
        EXPECT_EQ(rows[row.first], row.second) << row.first;
    }
    EXPECT_EQ(TempDir::readText(settings), before);
    EXPECT_TRUE(dialogs.unexpected.empty());
}
