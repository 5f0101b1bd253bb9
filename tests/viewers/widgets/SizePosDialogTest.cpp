/*
 * Checks a dialog that shows a position and size in four text fields and writes them to a window.
 * The tests build it over a real panel in a shown frame, fill the fields directly or through
 * setValues(), and read back the fields or the panel's rectangle after apply(). The dialog is
 * never shown, so plain method calls drive it.
 */
#include "viewers/widgets/SizePosDialog.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <string>

namespace
{
class SizePosDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "size and position", wxPoint(20, 20), wxSize(500, 400));
        m_target = new wxPanel(m_frame, wxID_ANY, wxPoint(30, 40), wxSize(120, 80));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() only queues a top-level window for deletion; the pump lets that happen before
        // the next test.
        EventPump::forMs(10);
    }
    wxFrame* m_frame = nullptr;
    wxPanel* m_target = nullptr;
};
} // namespace

TEST_F(SizePosDialogTest, ShowsItsTitleLabelsAndTheValuesAsWholeNumbers)
{
    SizePosDialog dialog(m_target);
    EXPECT_EQ(dialog.GetTitle(), "Set size and position");
    wxArrayString labels;
    for (wxWindow* child : dialog.GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            labels.Add(label->GetLabel());
    }
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0], "X Position");
    EXPECT_EQ(labels[1], "Y Position");
    EXPECT_EQ(labels[2], "Width");
    EXPECT_EQ(labels[3], "Height");
    for (wxTextCtrl* field : {dialog.m_xField, dialog.m_yField, dialog.m_widthField, dialog.m_heightField})
    {
        auto* validator = dynamic_cast<wxTextValidator*>(field->GetValidator());
        ASSERT_NE(validator, nullptr);
        EXPECT_TRUE(validator->HasFlag(wxFILTER_NUMERIC));
    }
    // A negative position and a zero size must survive the way into text and back through
    // getPosition() and getSize().
    dialog.setValues(30, -5, 120, 0);
    EXPECT_EQ(dialog.m_xField->GetValue(), "30");
    EXPECT_EQ(dialog.m_yField->GetValue(), "-5");
    EXPECT_EQ(dialog.m_widthField->GetValue(), "120");
    EXPECT_EQ(dialog.m_heightField->GetValue(), "0");
    EXPECT_EQ(dialog.getPosition(), wxPoint(30, -5));
    EXPECT_EQ(dialog.getSize(), wxSize(120, 0));
}

TEST_F(SizePosDialogTest, ApplyMovesThenSizesKeepingWhatMinusOneOrAnEmptyFieldLeaves)
{
    const struct
    {
        const char* what;
        const char* x;
        const char* y;
        const char* width;
        const char* height;
        // Result from a start of (30, 40, 120, 80). In the third row x and height are -1, so 30
        // and 80 stay; -7 and -2 are real coordinates.
        wxRect expected;
    } cases[] = {
        {"unchanged values", "30", "40", "120", "80", {30, 40, 120, 80}},
        {"all new", "5", "6", "70", "50", {5, 6, 70, 50}},
        {"-1 keeps x and height", "-1", "60", "90", "-1", {30, 60, 90, 80}},
        {"other negatives apply", "-7", "-2", "100", "80", {-7, -2, 100, 80}},
        {"empty fields keep", "", "12", "", " ", {30, 12, 120, 80}},
        {"the leading number of a text", "15px", "40", "120", "80", {15, 40, 120, 80}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The rows share one panel, so a kept value would otherwise come from the row before.
        m_target->SetSize(30, 40, 120, 80);
        SizePosDialog dialog(m_frame);
        // The validator filters typed keys only, so ChangeValue() can put in "15px" or a blank.
        dialog.m_xField->ChangeValue(c.x);
        dialog.m_yField->ChangeValue(c.y);
        dialog.m_widthField->ChangeValue(c.width);
        dialog.m_heightField->ChangeValue(c.height);
        dialog.apply(m_target);
        EXPECT_EQ(m_target->GetRect(), c.expected);
    }
}

TEST_F(SizePosDialogTest, WithoutATargetTheParentIsPlaced)
{
    SizePosDialog dialog(m_target);
    dialog.setValues(11, 12, 60, 30);
    dialog.apply(nullptr);
    EXPECT_EQ(m_target->GetRect(), wxRect(11, 12, 60, 30));
}
