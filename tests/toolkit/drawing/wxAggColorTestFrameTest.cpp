/*
 * Tests the frame with four colour sliders and the pane that shows the chosen colour over a
 * checked board. The fixture opens a real frame and lets events run, then paints the pane into a
 * bitmap through paintScene(), so the checks do not depend on what is visible on screen. Slider
 * moves are imitated by setting a value and sending the scroll event to the frame, which passes
 * the colour on to the pane.
 */
#include "toolkit/drawing/wxAggColorTestFrame.h"

#include "toolkit/drawing/ColorWindow.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>

namespace
{
class wxAggColorTestFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxAggColorTestFrame(nullptr);
        // Large enough for the pane to hold the points sampled by the tests, which reach down to y
        // = 260.
        m_frame->SetClientSize(600, 400);
        m_frame->Show();
        EventPump::forMs(30);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() only schedules the deletion of a frame; running the event loop gives it the
        // chance to happen before the next test.
        EventPump::forMs(10);
    }
    wxImage paneImage()
    {
        ColorWindow* pane = m_frame->getColorWindow();
        const wxSize size = pane->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner block ends the DC before the bitmap is converted, since a bitmap should
            // not be read while a DC still has it selected.
            wxMemoryDC dc(bitmap);
            pane->paintScene(dc);
        }
        return bitmap.ConvertToImage();
    }
    wxAggColorTestFrame* m_frame = nullptr;
};
} // namespace

TEST_F(wxAggColorTestFrameTest, BuildsTitleSlidersAndPane)
{
    EXPECT_EQ(m_frame->GetTitle(), "agg color test frame");
    // The ids do not follow the order red, green, blue: blue has 1 and green has 2.
    const std::pair<wxSlider*, int> ids[] = {{m_frame->getRedSlider(), 0},
                                             {m_frame->getGreenSlider(), 2},
                                             {m_frame->getBlueSlider(), 1},
                                             {m_frame->getAlphaSlider(), 3}};
    for (const auto& [slider, id] : ids)
    {
        EXPECT_EQ(slider->GetId(), id);
        EXPECT_EQ(slider->GetValue(), 128);
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 255);
    }
    // The pane starts with its own colour, which differs from the sliders' 128, 128, 128. The
    // slider values reach it once a slider is moved.
    EXPECT_EQ(m_frame->getColorWindow()->getColour(), wxColour(255, 0, 0, 128));
}

TEST_F(wxAggColorTestFrameTest, ShowsBoardSceneAndSliderColour)
{
    ASSERT_GE(m_frame->getColorWindow()->GetClientSize().y, 310);
    const wxImage before = paneImage();
    // Board: grey at (5, 5), white square at (15, 5).
    EXPECT_EQ(before.GetRed(5, 5), 158);
    EXPECT_EQ(before.GetRed(15, 5), 255);
    // The dark red brush inside the rectangle and the circle.
    EXPECT_NEAR(before.GetRed(70, 120), 128, 3);
    EXPECT_NEAR(before.GetGreen(70, 120), 0, 3);
    EXPECT_NEAR(before.GetRed(180, 120), 128, 3);

    const std::pair<wxSlider*, int> moves[] = {{m_frame->getRedSlider(), 0},
                                               {m_frame->getGreenSlider(), 0},
                                               {m_frame->getBlueSlider(), 255},
                                               {m_frame->getAlphaSlider(), 255}};
    for (const auto& [slider, value] : moves)
    {
        slider->SetValue(value);
        // SetValue() sends no event, so the scroll event is built by hand. ProcessEvent() handles
        // it at once, and the colour can be read right after the loop.
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value);
        event.SetEventObject(slider);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(m_frame->getColorWindow()->getColour(), wxColour(0, 0, 255, 255));
    const wxImage after = paneImage();
    // At alpha 255 the slider colour hides the board completely, so nearly pure blue is expected
    // here.
    EXPECT_NEAR(after.GetBlue(180, 260), 255, 2);
    EXPECT_NEAR(after.GetRed(180, 260), 0, 2);
    // The rectangle keeps its fixed dark red whatever the sliders say.
    EXPECT_NEAR(after.GetRed(70, 120), 128, 3);
}

TEST(ColorWindowTest, EmptyPaneDrawsOnlyTheBackground)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pane");
    ColorWindow* pane = new ColorWindow(frame);
    pane->SetSize(0, 0);
    wxBitmap bitmap(4, 4, 24);
    {
        wxMemoryDC dc(bitmap);
        // Black first, so that the grey 158 below can come only from paintScene().
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        pane->paintScene(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(image.GetRed(2, 2), 158);
    frame->Destroy();
}
