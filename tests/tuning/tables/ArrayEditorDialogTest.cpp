/*
 * Drives the dialog that inserts rows into an array of header values. Choosing an index in the
 * combo box inserts a value there at once, but only in the dialog's own copy, which
 * getEditedValues() shows; the caller's array changes when OK ends the dialog. The tests act as
 * the user through choose() and through button events sent by hand, then compare the edited
 * values, the rows shown and the choices offered.
 */
#include "tuning/tables/ArrayEditorDialog.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
wxArrayInt ints(std::initializer_list<int> values)
{
    wxArrayInt out;
    for (int v : values)
        out.push_back(v);
    return out;
}

// As a std::vector the values can be compared and printed by gtest.
std::vector<int> plain(const wxArrayInt& values)
{
    return std::vector<int>(values.begin(), values.end());
}

// The user picks a choice of the row-index combo box.
void choose(ArrayEditorDialog& dialog, const wxString& choice)
{
    // SetSelection() sends no event, so the one a user's pick would cause is built by hand and
    // sent through the combo box, from where it travels up to the dialog. A choice that is not
    // offered fails the test, but the ASSERT leaves only this function.
    wxComboBox* combo = dialog.getRowIndexCombo();
    const int index = combo->FindString(choice);
    ASSERT_NE(index, wxNOT_FOUND) << choice;
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, ArrayEditorDialog::kRowIndexComboId);
    event.SetEventObject(combo);
    event.SetInt(index);
    event.SetString(choice);
    combo->GetEventHandler()->ProcessEvent(event);
}

// Labels and field texts of the header group, in row order.
std::vector<std::pair<wxString, wxString>> headerRows(const ArrayEditorDialog& dialog)
{
    std::vector<std::pair<wxString, wxString>> rows;
    wxFlexGridSizer* grid = dialog.getGroup("Current RPM/MAT headers");
    if (grid == nullptr)
        return rows;
    const wxSizerItemList& items = grid->GetChildren();
    // The grid holds label and field in turn, so each round takes two items. The step inside the
    // loop is checked against the end too, in case the last label has no field. A pair of other
    // controls ends the walk, and the rows found so far are returned.
    for (auto it = items.begin(); it != items.end(); ++it)
    {
        auto* label = dynamic_cast<wxStaticText*>((*it)->GetWindow());
        if (++it == items.end())
            break;
        auto* field = dynamic_cast<wxTextCtrl*>((*it)->GetWindow());
        if (label == nullptr || field == nullptr)
            break;
        // The fields only display values; they must not take input.
        EXPECT_FALSE(field->IsEnabled());
        rows.emplace_back(label->GetLabel(), field->GetValue());
    }
    return rows;
}

std::vector<wxString> choices(const ArrayEditorDialog& dialog)
{
    std::vector<wxString> out;
    for (unsigned i = 0; i < dialog.getRowIndexCombo()->GetCount(); ++i)
        out.push_back(dialog.getRowIndexCombo()->GetString(i));
    return out;
}

class ArrayEditorDialogTest : public ::testing::Test
{
protected:
    ArrayEditorDialogTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "headers");
        frame->Show();
    }
    ~ArrayEditorDialogTest() override
    {
        // Destroy() on a frame only schedules the deletion, which happens once events are
        // processed; the pumping lets it finish before the next test.
        frame->Destroy();
        EventPump::forMs(10);
    }
    wxFrame* frame = nullptr;
};
} // namespace

TEST_F(ArrayEditorDialogTest, InsertBetweenTwoValuesTakesTheirMeanAndGrowsRowsAndChoices)
{
    wxArrayInt values = ints({500, 1000, 2000});
    ArrayEditorDialog dialog(&values, frame, wxID_ANY);
    EXPECT_EQ(dialog.GetName(), "id");
    EXPECT_EQ(dialog.getRowIndexCombo()->GetName(), "ADD_LINE_COMBO");
    EXPECT_EQ(dialog.getRowIndexCombo()->GetValue(), "Select row index");
    // Three values have four places for a new one: before each of them and after the last.
    EXPECT_EQ(choices(dialog), (std::vector<wxString>{"0", "1", "2", "3"}));
    EXPECT_NE(dialog.getGroup("Insert row"), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);

    LogCapture log;
    choose(dialog, "1");
    EXPECT_EQ(plain(dialog.getEditedValues()), (std::vector<int>{500, 750, 1000, 2000}));
    EXPECT_EQ(log.count("ArrayEditorDialog::OnComboBoxSelected() idx:1, value:750"), 1u);
    const std::vector<std::pair<wxString, wxString>> rows{
        {"[0]", "500"}, {"[1]", "750"}, {"[2]", "1000"}, {"[3]", "2000"}};
    EXPECT_EQ(headerRows(dialog), rows);
    EXPECT_EQ(choices(dialog), (std::vector<wxString>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(dialog.getRowIndexCombo()->GetValue(), "1") << "the chosen index stays shown";
}

TEST_F(ArrayEditorDialogTest, NewValueComesFromTheNeighboursOrTheEnds)
{
    struct Case
    {
        std::vector<int> values;
        const char* choice;
        std::vector<int> expected;
    };
    // At either end the nearest value is repeated. In between, the mean is cut toward zero: -3 and
    // 0 give -1, 7 and 8 give 7. In the last case the sum, 4294967292, does not fit into a 32-bit
    // int, so adding the two as ints would not give the mean.
    const Case cases[] = {
        {{500, 1000, 2000}, "0", {500, 500, 1000, 2000}},
        {{500, 1000, 2000}, "3", {500, 1000, 2000, 2000}},
        {{-3, 0}, "1", {-3, -1, 0}},
        {{7, 8}, "1", {7, 7, 8}},
        {{2147483647, 2147483645}, "1", {2147483647, 2147483646, 2147483645}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.choice);
        wxArrayInt values;
        for (int v : c.values)
            values.push_back(v);
        ArrayEditorDialog dialog(&values, frame, wxID_ANY);
        choose(dialog, c.choice);
        EXPECT_EQ(plain(dialog.getEditedValues()), c.expected);
    }
}

TEST_F(ArrayEditorDialogTest, OkWritesTheInsertsBackAndCancelKeepsTheCallersArray)
{
    for (int button : {wxID_OK, wxID_CANCEL})
    {
        SCOPED_TRACE(button);
        wxArrayInt values = ints({500, 1000, 2000});
        // On the heap because it is ended with Destroy(), and shown so that the later IsShown()
        // check means something.
        auto* dialog = new ArrayEditorDialog(&values, frame, wxID_ANY);
        dialog->Show();
        choose(*dialog, "2");
        // The order matters for the result: index 2 first puts 1500 between 1000 and 2000, then
        // index 0 repeats the 500 in front and moves the rest up by one.
        choose(*dialog, "0");
        EXPECT_EQ(plain(values), (std::vector<int>{500, 1000, 2000})) << "nothing before the dialog ends";
        wxCommandEvent press(wxEVT_BUTTON, button);
        press.SetEventObject(dialog->FindWindow(button));
        dialog->FindWindow(button)->GetEventHandler()->ProcessEvent(press);
        EXPECT_FALSE(dialog->IsShown()) << "the button ends the dialog";
        if (button == wxID_OK)
            EXPECT_EQ(plain(values), (std::vector<int>{500, 500, 1000, 1500, 2000}));
        else
            EXPECT_EQ(plain(values), (std::vector<int>{500, 1000, 2000}));
        dialog->Destroy();
        // Deletes the dialog while the array it was given still exists, since that array ends with
        // this round of the loop.
        EventPump::forMs(10);
    }
}

TEST_F(ArrayEditorDialogTest, EmptyArrayRefusesTheInsert)
{
    wxArrayInt values;
    ArrayEditorDialog dialog(&values, frame, wxID_ANY);
    EXPECT_EQ(choices(dialog), std::vector<wxString>{"0"});
    // There is no neighbour to take a value from, so the choice changes nothing and index 0 is
    // still offered afterwards.
    choose(dialog, "0");
    EXPECT_TRUE(dialog.getEditedValues().empty());
    EXPECT_TRUE(headerRows(dialog).empty());
    EXPECT_EQ(choices(dialog), std::vector<wxString>{"0"});
}
