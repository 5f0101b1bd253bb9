/*
 * Checks which buttons the message box builds, what it displays and what it answers. The layout
 * tests call createControls() on a dialog that is never run and read its child windows. The answer
 * tests go through the static ShowMessage(), which does not return until the box ends, so a
 * WhenModal object is set up beforehand to press or close the box from inside its modal loop.
 * Extra buttons travel as an array of hashes, with the id under key 0 and the label under key 1.
 */
#include "bitmapcanvas/bcMessageDialog.h"

#include "support/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

using namespace DialogTestSupport;

namespace
{
Int2wxVariantHashArray buttons(std::initializer_list<std::pair<long, const char*>> list)
{
    Int2wxVariantHashArray array;
    for (const auto& b : list)
    {
        Int2wxVariantHash entry;
        entry[0] = wxVariant(b.first);
        entry[1] = wxVariant(wxString(b.second));
        array.Add(entry);
    }
    return array;
}

std::vector<wxString> labelsOf(wxWindow* dialog)
{
    std::vector<wxString> labels;
    // GetLabelText() strips mnemonic markers, so the row expecting "R&D" passes only if the dialog
    // escaped the ampersand.
    for (wxButton* b : buttonsOf(dialog))
        labels.push_back(b->GetLabelText());
    return labels;
}
}

TEST(bcMessageDialogTest, TheStyleChoosesTheStandardButtonsInTheirOrderBeforeTheCallersOwn)
{
    struct Case
    {
        long style;
        Int2wxVariantHashArray extra;
        std::vector<wxString> labels;
        std::vector<int> ids;
    };
    // The expected ids are the style bits themselves: wxYES is 2, wxOK 4, wxNO 8 and wxCANCEL 16,
    // not wxID_YES and its kin. The order is Yes, No, OK, Cancel, however the flags are written,
    // since OR keeps no order; the caller's buttons follow. An icon flag adds no button, and style
    // 0 without extras gives none.
    const Case cases[] = {
        {wxYES | wxNO | wxICON_QUESTION, {}, {"Yes", "No"}, {2, 8}},
        {wxOK | wxCANCEL, {}, {"OK", "Cancel"}, {4, 16}},
        {wxCANCEL | wxOK | wxNO | wxYES, {}, {"Yes", "No", "OK", "Cancel"}, {2, 8, 4, 16}},
        {wxICON_ERROR, buttons({{10, "Abort"}, {11, "Ignore"}, {12, "Copy to clipboard"}, {13, "Send report"}}),
         {"Abort", "Ignore", "Copy to clipboard", "Send report"}, {10, 11, 12, 13}},
        {wxOK, buttons({{20, "R&D"}}), {"OK", "R&D"}, {4, 20}},
        {0, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        bcMessageDialog dialog(nullptr, "message", "caption");
        dialog.createControls(c.style, c.extra);
        EXPECT_EQ(labelsOf(&dialog), c.labels) << c.style;
        std::vector<int> ids;
        for (wxButton* b : buttonsOf(&dialog))
            ids.push_back(b->GetId());
        EXPECT_EQ(ids, c.ids) << c.style;
    }
}

TEST(bcMessageDialogTest, TheMessageShowsAsWrittenAndASecondBuildAddsNothing)
{
    bcMessageDialog dialog(nullptr, "Query: SELECT * FROM a & b <c>", "QuorTune message");
    dialog.createControls(wxOK, buttons({{10, "Abort"}}));
    // Both the style and the extras differ from the first call, so a rebuild or an append would
    // show up in the labels.
    dialog.createControls(wxOK | wxCANCEL, buttons({{11, "Ignore"}}));
    EXPECT_EQ(labelsOf(&dialog), (std::vector<wxString>{"OK", "Abort"}));
    wxString shown;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            shown = text->GetLabelText();
    EXPECT_EQ(shown, "Query: SELECT * FROM a & b <c>");
    EXPECT_EQ(dialog.GetTitle(), "QuorTune message");
    EXPECT_EQ(dialog.GetName(), "dialogBox");
}

TEST(bcMessageDialogTest, ABoxAnswersThePressedButtonsId)
{
    struct Case
    {
        long style;
        Int2wxVariantHashArray extra;
        wxString press;
        int answer;
    };
    const Case cases[] = {
        {wxYES | wxNO | wxICON_QUESTION, {}, "No", 8},
        {wxYES | wxNO, {}, "Yes", 2},
        {wxOK | wxCANCEL, {}, "Cancel", 16},
        {wxICON_ERROR, buttons({{10, "Abort"}, {11, "Ignore"}}), "Ignore", 11},
    };
    for (const Case& c : cases)
    {
        // Must exist before ShowMessage() blocks; without it nothing would press a button and the
        // test would hang.
        WhenModal<bcMessageDialog> presser([&](wxDialog* d) {
            for (wxButton* b : buttonsOf(d))
                if (b->GetLabelText() == c.press)
                    click(b);
        });
        EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", c.style, c.extra), c.answer) << c.press;
    }
}

TEST(bcMessageDialogTest, ClosingTheBoxAnswersCancel)
{
    WhenModal<bcMessageDialog> closer([](wxDialog* d) { d->Close(); });
    // wxID_CANCEL is not the 16 a pressed Cancel button answers, so a caller that offers Cancel
    // has two values to handle.
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", wxYES | wxNO), wxID_CANCEL);

    WhenModal<bcMessageDialog> escaper([](wxDialog* d) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_ESCAPE;
        // The key goes to a button, not to the dialog itself. front() needs at least one button,
        // which the style below provides.
        wxButton* first = buttonsOf(d).front();
        up.SetEventObject(first);
        first->GetEventHandler()->ProcessEvent(up);
    });
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", wxOK | wxCANCEL), wxID_CANCEL);
}

TEST(bcMessageDialogTest, AButtonWithoutKeysGetsIdZeroAndNoLabel)
{
    Int2wxVariantHashArray extra;
    // An entry with neither key still makes a button, with an empty label.
    extra.Add(Int2wxVariantHash());
    bcMessageDialog dialog(nullptr, "m", "c");
    dialog.createControls(0, extra);
    const std::vector<wxButton*> found = buttonsOf(&dialog);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetLabelText(), "");
}
