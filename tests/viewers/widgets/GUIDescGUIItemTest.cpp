/*
 * Checks the binding between a described field and the control that edits it, on real controls in
 * a shown frame. A value written through the item appears as text in the control, and reading it
 * back yields either the typed value or the caller's default. The default comes back for untouched
 * text, for text that is no number in a number field, and for an item without a control.
 */
#include "viewers/widgets/GUIDescGUIItem.h"

#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "support/LogCapture.h"

#include <wx/colour.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

namespace
{
class FieldBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "binding");
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    // The control is a child of m_frame and is destroyed with it, so no test deletes it.
    wxTextCtrlNullEx* text(const wxString& value)
    {
        return new wxTextCtrlNullEx(m_frame, wxID_ANY, value, "NULL");
    }

    wxFrame* m_frame = nullptr;
    const wxVariant m_default = wxVariant(wxString("default"));
};

TEST_F(FieldBindingTest, UnchangedTextGivesTheDefault)
{
    wxTextCtrlNullEx* control = text("abc");
    GUIDescGUIItem item("key", FieldText, control);
    EXPECT_EQ(item.getValue(m_default).GetString(), "default");
    control->AppendText("d");
    EXPECT_EQ(item.getValue(m_default).GetString(), "abcd");
    // Removing the range from 3 up to 4 turns "abcd" back into "abc". The default returns, so the
    // current text counts, not the fact that an edit took place.
    control->Remove(3, 4);
    EXPECT_EQ(item.getValue(m_default).GetString(), "default");

    GUIDescGUIItem empty("key", FieldText, text(""));
    EXPECT_EQ(empty.getValue(m_default).GetString(), "default");
}

TEST_F(FieldBindingTest, NumberFieldReadsOnlyWholeNumbers)
{
    struct Case
    {
        const char* text;
        bool number;
    };
    // All three texts differ from the initial "1", so a default returned here comes from the
    // failed number parsing and not from the unchanged check.
    for (const Case& c : {Case{"12.5", true}, Case{"12,5", false}, Case{"", false}})
    {
        SCOPED_TRACE(c.text);
        wxTextCtrlNullEx* control = text("1");
        GUIDescGUIItem item("key", FieldNumber, control);
        control->SetValue(c.text);
        const wxVariant value = item.getValue(m_default);
        if (c.number)
            EXPECT_DOUBLE_EQ(value.GetDouble(), 12.5);
        else
            EXPECT_EQ(value.GetString(), "default");
    }
}

TEST_F(FieldBindingTest, ColoursShowInHtmlOrRgbaForm)
{
    wxTextCtrlNullEx* control = text("");
    GUIDescGUIItem item("key", FieldColour, control);
    wxVariant red;
    red << wxColour(255, 0, 0);
    item.SetValue(red);
    EXPECT_EQ(control->GetValue(), "#FF0000");
    wxVariant halfRed;
    halfRed << wxColour(255, 0, 0, 128);
    item.SetValue(halfRed);
    EXPECT_EQ(control->GetValue(), "rgba(255,0,0,128)");
    wxColour back;
    // The control started empty, so the rgba text counts as a change and is parsed back with its
    // alpha of 128.
    back << item.getValue(m_default);
    EXPECT_EQ(back, wxColour(255, 0, 0, 128));
}

TEST_F(FieldBindingTest, ComboLogsOnceAndChangeStateFollowsEdits)
{
    auto* combo = new wxComboBoxNullEx(m_frame, wxID_ANY, "a", "NULL");
    GUIDescGUIItem comboItem("key", FieldText, combo);
    {
        // The capture lives only in this block, so the count covers this single SetValue.
        LogCapture log;
        comboItem.SetValue(wxVariant(wxString("b")));
        EXPECT_EQ(log.countContaining("GUIDescGUIItem::SetValue="), 1u);
    }
    EXPECT_EQ(comboItem.getValue(m_default).GetString(), "b");

    wxTextCtrlNullEx* control = text("x");
    GUIDescGUIItem item("key", FieldText, control);
    // After validate(), isValid() is false until the text changes again: "x" to "xy" turns it
    // true, and the next validate() turns it off.
    item.validate();
    EXPECT_FALSE(item.isValid());
    control->AppendText("y");
    EXPECT_TRUE(item.isValid());
    item.validate();
    EXPECT_FALSE(item.isValid());
    item.SetValue(wxVariant(wxString("z")));
    EXPECT_TRUE(item.isValid());
    // A value set by code counts as a change just like typing, since "z" differs from the initial
    // "x".
    EXPECT_FALSE(item.isUnchanged());

    GUIDescGUIItem none("key", FieldText, nullptr);
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(none.isUnchanged());
    EXPECT_EQ(none.getValue(m_default).GetString(), "default");
}
} // namespace
