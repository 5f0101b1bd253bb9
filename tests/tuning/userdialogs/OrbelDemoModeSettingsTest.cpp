// The demo-mode panel opened through the dialog factory over an online configuration image:
// what the boxes, digits and LEDs show of the image, and the bytes each click writes.
#include "tuning/orbel/OrbelDemoModeSettings.h"

#include "tuning/orbel/LedClickEvent.h"
#include "tuning/orbel/OrbelDemoModeLedDisplay.h"

#include "OrbelPanelsFixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>

namespace
{
class OrbelDemoModeSettingsTest : public OrbelPanelsFixture
{
protected:
    OrbelDemoModeSettingsTest() { describe(); }

    OrbelDemoModeSettings* openDemo()
    {
        panel = openFromMenu<OrbelDemoModeSettings>("ledDisplayDemo");
        return panel;
    }
    void tick(int digit)
    {
        wxCheckBox* box = panel->getCheckBox(digit);
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void click(int id, int index, int segment, long state = -1)
    {
        LedClickEvent event(id);
        event.m_index = index;
        event.m_segment = segment;
        if (state >= 0)
            event.m_value = state;
        panel->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<int> ticked()
    {
        std::vector<int> boxes;
        for (int i = 0; i < OrbelDemoModeSettings::DIGIT_COUNT; ++i)
            boxes.push_back(panel->getCheckBox(i)->GetValue() ? 1 : 0);
        return boxes;
    }
    std::vector<int> leds()
    {
        std::vector<int> states;
        for (int n = 0; n < OrbelDemoModeSettings::LED_COUNT; ++n)
            states.push_back(panel->getDisplay()->getLedState(n));
        return states;
    }

    OrbelDemoModeSettings* panel = nullptr;
};
}

TEST_F(OrbelDemoModeSettingsTest, ShowsWhatTheMaskForcesAndTheSegmentsInTheirWiring)
{
    const struct
    {
        int mask;
        int segment0;
        int segment1;
        std::vector<int> ticked;
        int digit0;
        int digit1;
        bool ledsHidden;
    } rows[] = {
        // Nothing forced: boxes unticked, digits and LEDs hidden.
        {255, 0, 0, {0, 0, 0, 0, 0, 0, 0}, -1, -1, true},
        // Everything forced: byte bit 0 is segment g on even digits, b on odd ones.
        {0, 0x01, 0x01, {1, 1, 1, 1, 1, 1, 1}, 1 << 6, 1 << 1, false},
        // Digits free, LEDs forced.
        {0x7F, 0x01, 0x01, {0, 0, 0, 0, 0, 0, 0}, -1, -1, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mask);
        held("display_mask", row.mask);
        held("segment0", row.segment0);
        held("segment1", row.segment1);
        held("segment7", 0x09);  // LED 1 green (bit 0), LED 2 red (bit 3)
        held("segment10", 0x0C); // LED 0 both
        if (!panel)
        {
            ASSERT_NE(openDemo(), nullptr);
        }
        panel->update();
        EXPECT_EQ(ticked(), row.ticked);
        EXPECT_EQ(panel->getDisplay()->getDigitCode(0), row.digit0);
        EXPECT_EQ(panel->getDisplay()->getDigitCode(1), row.digit1);
        if (row.ledsHidden)
            EXPECT_EQ(leds(), std::vector<int>(6, -1));
        else
            EXPECT_EQ(leds(), (std::vector<int>{3, 1, 2, 0, 0, 0}));
    }
}

TEST_F(OrbelDemoModeSettingsTest, EachClickWritesOnlyItsOwnBits)
{
    held("display_mask", 255);
    held("segment0", 0);
    held("segment1", 0);
    held("segment8", 0x10);
    ASSERT_NE(openDemo(), nullptr);
    writes();

    // A box changes its own bit: the LEDs stay unforced (bit 7 kept).
    tick(2);
    EXPECT_EQ(writes(), (std::vector<SentCommand>{{"write", kPage, offsetOf("display_mask"), 255 - 4}}));
    EXPECT_EQ(value("display_mask"), 251);

    // The point of digit 0 is bit 4 of its byte, of digit 1 bit 7.
    click(ID_LED_SEGMENT_CLICK, 0, 7);
    click(ID_LED_SEGMENT_CLICK, 1, 7);
    EXPECT_EQ(value("segment0"), 0x10);
    EXPECT_EQ(value("segment1"), 0x80);
    click(ID_LED_SEGMENT_CLICK, 0, 7);
    EXPECT_EQ(value("segment0"), 0);
    writes();

    // LED 5 is bits 2 (green) and 3 (red) of segment8: red goes to both, both to none; the
    // other bits stay.
    click(ID_LED_LAMP_CLICK, 5, 0, 2);
    EXPECT_EQ(value("segment8"), 0x10 | 0x0C);
    click(ID_LED_LAMP_CLICK, 5, 0, 3);
    EXPECT_EQ(value("segment8"), 0x10);
    EXPECT_EQ(writes().size(), 2u);
    // Indices past the display index nothing.
    click(ID_LED_LAMP_CLICK, 6, 0, 1);
    click(ID_LED_SEGMENT_CLICK, 7, 0);
    click(ID_LED_SEGMENT_CLICK, 0, 9);
    EXPECT_TRUE(writes().empty());
}

TEST_F(OrbelDemoModeSettingsTest, DisableWritesTheMaskAndTheDigitsButNotTheLeds)
{
    held("display_mask", 0);
    for (int i = 0; i <= 10; ++i)
        held(wxString::Format("segment%d", i).ToStdString(), 1);
    ASSERT_NE(openDemo(), nullptr);
    writes();
    auto* disable = dynamic_cast<wxButton*>(panel->FindWindow(ID_DEMO_DISABLE));
    ASSERT_NE(disable, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, ID_DEMO_DISABLE);
    event.SetEventObject(disable);
    disable->GetEventHandler()->ProcessEvent(event);
    std::vector<SentCommand> expected = {{"write", kPage, offsetOf("display_mask"), 255}};
    for (int i = 0; i < 7; ++i)
        expected.push_back({"write", kPage, offsetOf(wxString::Format("segment%d", i).ToStdString()), 255});
    EXPECT_EQ(writes(), expected);
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(value(wxString::Format("segment%d", i).ToStdString()), 1);
}

TEST(OrbelDemoModeWiring, SegmentBitsOfBothWirings)
{
    // Each segment's bit, read back through the code: the two tables are each other's inverse.
    for (bool even : {true, false})
        for (int segment = 0; segment < 8; ++segment)
            EXPECT_EQ(OrbelDemoModeSettings::codeFromWiring(OrbelDemoModeSettings::wiringBit(segment, even), even),
                      1 << segment);
    EXPECT_EQ(OrbelDemoModeSettings::wiringBit(6, true), 1);  // g
    EXPECT_EQ(OrbelDemoModeSettings::wiringBit(1, false), 1); // b
    EXPECT_EQ(OrbelDemoModeSettings::wiringBit(8, true), 0);
}
