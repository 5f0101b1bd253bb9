#include "toolkit/bitmapcanvas/ColorSetupPanel.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/drawing/VariantToString.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
const wxColour kNullBackground(255, 255, 153);
// Wins over the null background: a field that has been changed to no colour shows this one, while
// its font stays italic.
const wxColour kChangedBackground(255, 130, 130);

wxTextCtrl* textOf(ColorSetupPanel* panel)
{
    // Gives null if the control is of another class; the tests use the result unchecked.
    return wxDynamicCast(panel->m_control, wxTextCtrl);
}

class ColourPanelFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        // Has to run first, since m_panel is used on the next line.
        ShownPanelTest::SetUp();
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent& e) { m_notices.push_back(e.GetInt()); });
        show();
    }
    void TearDown() override
    {
        // The runner is set on the class, not on one panel, and its lambda holds this fixture.
        // Left in place, it would outlive the vector it writes to.
        ColorSetupPanel::setColourDialogRunner(nullptr);
        ShownPanelTest::TearDown();
    }

    ColorSetupPanel* make(const wxColour& colour)
    {
        // The parent window owns the panel and destroys it, so no test deletes it.
        auto* panel = new ColorSetupPanel(m_panel, colour, 4);
        EventPump::forMs(5);
        return panel;
    }

    // Answers the next colour dialog with the end code and colour; remembers its preset.
    void answerDialog(int code, const wxColour& chosen)
    {
        // The code and colour are captured by value because the runner is called after this
        // function has returned. It stays set until replaced and fills in the colour even for a
        // cancel, so the panel has to go by the returned code.
        ColorSetupPanel::setColourDialogRunner([this, code, chosen](wxWindow*, const wxColour& preset, wxColour& out) {
            m_presets.push_back(preset);
            out = chosen;
            return code;
        });
    }

    // Finds the button by its id 0 and sends it a click directly, without the pointer.
    // ProcessEvent returns after the handlers have run, so the dialog's result can be checked at
    // once. A failed ASSERT leaves this helper only, not the calling test.
    void clickButton(ColorSetupPanel* panel)
    {
        wxWindow* button = panel->FindWindow(0);
        ASSERT_NE(wxDynamicCast(button, wxBitmapButton), nullptr);
        wxCommandEvent click(wxEVT_BUTTON, 0);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    std::vector<int> m_notices;
    std::vector<wxColour> m_presets;
};
}

TEST_F(ColourPanelFixture, TheStartingColourIsShownInItsTextForm)
{
    struct Case
    {
        wxColour colour;
        const char* text;
        bool null;
    };
    // Opaque colours read as hex, so 10, 20, 30 gives 0A, 14, 1E, and an explicit alpha of 255
    // changes nothing. Any lower alpha gives the rgba form; alpha 0 is still a colour, not null.
    const Case cases[] = {
        {wxNullColour, "NULL", true},
        {wxColour(10, 20, 30), "#0A141E", false},
        {wxColour(255, 0, 128, 255), "#FF0080", false},
        {wxColour(10, 20, 30, 40), "rgba(10,20,30,40)", false},
        {wxColour(0, 0, 0, 0), "rgba(0,0,0,0)", false},
    };
    for (const Case& c : cases)
    {
        ColorSetupPanel* panel = make(c.colour);
        EXPECT_EQ(panel->getText(), c.text);
        EXPECT_EQ(panel->isNull(), c.null) << c.text;
        // Comparing two booleans checks both directions: italic for the null case and upright for
        // the others.
        EXPECT_EQ(textOf(panel)->GetFont().GetStyle() == wxFONTSTYLE_ITALIC, c.null) << c.text;
        EXPECT_EQ(textOf(panel)->GetBackgroundColour() == kNullBackground, c.null) << c.text;
        EXPECT_EQ(panel->getColour().IsOk(), !c.null) << c.text;
        if (!c.null)
        {
            EXPECT_EQ(panel->getColour(), c.colour) << c.text;
        }
        EXPECT_FALSE(panel->m_changed);
    }
    // Building a panel with a starting value must not count as a change.
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(ColourPanelFixture, TypedRgbaReadsBackWithItsAlpha)
{
    ColorSetupPanel* panel = make(wxNullColour);
    wxTextCtrl* text = textOf(panel);
    // Entering the field clears the null text; otherwise the typed colour would be appended to
    // "NULL".
    wxFocusEvent in(wxEVT_SET_FOCUS, text->GetId());
    text->GetEventHandler()->ProcessEvent(in);
    EXPECT_EQ(text->GetValue(), "");
    text->AppendText("rgba(10, 20, 30, 40)");
    EXPECT_EQ(m_notices, std::vector<int>{1});
    const wxColour read = wxColourFromVariant(panel->getVariantValue());
    EXPECT_EQ(read, wxColour(10, 20, 30, 40));
    EXPECT_EQ(read.Alpha(), 40);
    EXPECT_FALSE(panel->isNull());
    EXPECT_EQ(text->GetBackgroundColour(), kChangedBackground);
}

TEST_F(ColourPanelFixture, EveryWriteNotifiesBeforeItReturns)
{
    ColorSetupPanel* panel = make(wxColour(1, 2, 3));
    struct Write
    {
        const char* what;
        std::function<void()> act;
        const char* text;
    };
    // The writes run in order on one panel. The last one repeats the colour already there and must
    // still give a notice.
    const Write writes[] = {
        {"setColour", [&] { panel->setColour(wxColour(200, 100, 50)); }, "#C86432"},
        {"setColour with alpha", [&] { panel->setColour(wxColour(200, 100, 50, 128)); }, "rgba(200,100,50,128)"},
        {"setText", [&] { panel->setText("red"); }, "red"},
        {"setVariantValue",
         [&] {
             wxVariant v;
             v << wxColour(0, 255, 0);
             panel->setVariantValue(v);
         },
         "#00FF00"},
        {"setVariantValue with the same colour",
         [&] {
             wxVariant v;
             v << wxColour(0, 255, 0);
             panel->setVariantValue(v);
         },
         "#00FF00"},
    };
    size_t expected = 0;
    for (const Write& w : writes)
    {
        w.act();
        ++expected;
        // Checked right after the write with no event pumping between, so a notice that was merely
        // queued would be missing here.
        EXPECT_EQ(m_notices.size(), expected) << w.what;
        EXPECT_EQ(panel->getText(), w.text) << w.what;
        // Nothing in this loop resets the flag, so after the first write this shows that it stays
        // set.
        EXPECT_TRUE(panel->m_changed) << w.what;
    }
    EXPECT_EQ(panel->getColour(), wxColour(0, 255, 0));
}

// No colour has an empty text form: the field is null by its emptiness and shows the null text
// again once it is left.
TEST_F(ColourPanelFixture, AVariantWithoutAColourWritesTheEmptyTextAndMarksTheChange)
{
    ColorSetupPanel* panel = make(wxColour(1, 2, 3));
    // A variant holding a number has no colour to offer and is taken as a missing one, not
    // ignored.
    panel->setVariantValue(wxVariant(42L));
    EXPECT_EQ(panel->getText(), "");
    EXPECT_TRUE(panel->isNull());
    EXPECT_TRUE(panel->m_changed) << "the owner must save the missing colour";
    EXPECT_EQ(m_notices, std::vector<int>{1});
    EXPECT_FALSE(panel->getColour().IsOk());
    EXPECT_FALSE(wxColourFromVariant(panel->getVariantValue()).IsOk());
    EXPECT_TRUE(textOf(panel)->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
    EXPECT_EQ(textOf(panel)->GetBackgroundColour(), kChangedBackground);

    // Leaving the field is what brings the null text back; until then it stays empty.
    wxFocusEvent out(wxEVT_KILL_FOCUS, textOf(panel)->GetId());
    textOf(panel)->GetEventHandler()->ProcessEvent(out);
    EXPECT_EQ(panel->getText(), "NULL");
    EXPECT_TRUE(panel->isNull());
    EXPECT_EQ(m_notices.size(), 1u) << "showing the null text is no change";

    panel->setColour(wxColour(4, 5, 6));
    panel->setColour(wxNullColour);
    EXPECT_EQ(panel->getText(), "");
    EXPECT_TRUE(panel->isNull());
    // One notice from the variant plus one for each of the two setColour calls, the null colour
    // included.
    EXPECT_EQ(m_notices.size(), 3u);
}

// What a field without a colour holds now (nothing) and what it held before (the null text)
// both hand the owner no colour, which its store keeps as the empty colour text.
TEST_F(ColourPanelFixture, BothTextsOfNoColourReadBackAsNoColour)
{
    for (const char* text : {"", "NULL"})
    {
        SCOPED_TRACE(text);
        // A new panel for each text, so the changed flag can only come from this setText.
        ColorSetupPanel* panel = make(wxColour(1, 2, 3));
        panel->setText(text);
        const wxVariant value = panel->getVariantValue();
        // The variant keeps the colour type even though the colour in it is not valid.
        EXPECT_EQ(value.GetType(), "wxColour");
        EXPECT_FALSE(wxColourFromVariant(value).IsOk());
        EXPECT_EQ(VariantToString(value), "");
        EXPECT_FALSE(panel->getColour().IsOk());
        EXPECT_TRUE(panel->m_changed);
    }
}

TEST_F(ColourPanelFixture, TheColourDialogKeepsTheAlphaOfTheField)
{
    ColorSetupPanel* panel = make(wxColour(10, 20, 30, 40));
    // The dialog's answer is opaque, yet the field keeps its own alpha of 40, giving
    // rgba(200,100,50,40).
    answerDialog(wxID_OK, wxColour(200, 100, 50));
    clickButton(panel);
    ASSERT_EQ(m_presets.size(), 1u);
    EXPECT_EQ(m_presets[0], wxColour(10, 20, 30, 40));
    EXPECT_EQ(panel->getText(), "rgba(200,100,50,40)");
    EXPECT_EQ(m_notices.size(), 1u);

    answerDialog(wxID_CANCEL, wxColour(1, 1, 1));
    clickButton(panel);
    EXPECT_EQ(panel->getText(), "rgba(200,100,50,40)") << "cancel changes nothing";
    EXPECT_EQ(m_notices.size(), 1u);
}

TEST_F(ColourPanelFixture, TheColourDialogOnANullFieldGivesAnOpaqueColour)
{
    ColorSetupPanel* panel = make(wxNullColour);
    answerDialog(wxID_OK, wxColour(1, 2, 3));
    clickButton(panel);
    ASSERT_EQ(m_presets.size(), 1u);
    // A null field hands the dialog an invalid preset. With no alpha to keep, the result is opaque
    // and takes the hex form.
    EXPECT_FALSE(m_presets[0].IsOk());
    EXPECT_EQ(panel->getText(), "#010203");
    EXPECT_EQ(panel->getColour().Alpha(), 255);
    EXPECT_FALSE(panel->isNull());
    EXPECT_EQ(m_notices.size(), 1u);
}

TEST_F(ColourPanelFixture, LeavingAnEmptiedFieldShowsNullAgain)
{
    ColorSetupPanel* panel = make(wxColour(1, 2, 3));
    wxTextCtrl* text = textOf(panel);
    text->SetValue("");
    wxFocusEvent out(wxEVT_KILL_FOCUS, text->GetId());
    text->GetEventHandler()->ProcessEvent(out);
    EXPECT_EQ(text->GetValue(), "NULL");
    EXPECT_TRUE(panel->isNull());
    // The null text is back, but the field was emptied by an edit, so it keeps the changed look.
    EXPECT_EQ(text->GetBackgroundColour(), kChangedBackground);
}

TEST_F(ColourPanelFixture, TheButtonSaysWhatItDoes)
{
    ColorSetupPanel* panel = make(wxNullColour);
    wxWindow* button = panel->FindWindow(0);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetToolTip(), nullptr);
    EXPECT_EQ(button->GetToolTip()->GetTip(), "Open color dialog");
}

TEST(ColorSetupPanelRegistry, IsCreatableByNameWithoutAWindow)
{
    const wxClassInfo* info = wxClassInfo::FindClass("ColorSetupPanel");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxPanelWithCtrlExBase");
    // Made without a parent window, so the test has to delete it itself.
    std::unique_ptr<wxObject> made(info->CreateObject());
    auto* panel = wxDynamicCast(made.get(), ColorSetupPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetHandle(), nullptr);
    EXPECT_EQ(panel->getText(), "");
    // Passes by returning: the setter has to cope with a panel whose window was never created.
    panel->setColour(wxColour(1, 2, 3));
}
