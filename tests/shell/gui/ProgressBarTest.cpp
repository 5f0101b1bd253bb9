/*
 * Tests a drawn progress bar in three ways: which new values it accepts, how range and format
 * shape its text, and how many pixel columns it fills. The fixture starts with a range of 0 to
 * 100, a minimum step of 1 and one decimal place.
 */
#include "shell/gui/ProgressBar.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

namespace
{
class ProgressBarTest : public ::testing::Test
{
protected:
    ProgressBarTest() : frame(new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(300, 80)))
    {
        // The bar is a child of the frame, so destroying the frame destroys it as well.
        bar = new ProgressBar(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 20));
        bar->setTitle("%.1f");
        bar->setRange(0, 100, 1);
        frame->Show();
    }
    ~ProgressBarTest() override { frame->Destroy(); }

    wxFrame* frame;
    ProgressBar* bar;
};

TEST_F(ProgressBarTest, SmallChangesWaitForTheMinimumStepOrTheEnds)
{
    // The rows build on each other, as the step is measured from the last accepted value. After
    // 1.7, the value 2.5 is skipped and 2.7 is taken. With skipSmall off, 2.9 passes. Values
    // outside the range are ignored, and 100 is taken after 99.5 because it is the end.
    const struct
    {
        double value;
        bool skipSmall;
        const char* shown;
    } steps[] = {
        {0.8, true, "0.0"},    {1.7, true, "1.7"},   {2.5, true, "1.7"}, {2.7, true, "2.7"},  {2.9, false, "2.9"},
        {-1, false, "2.9"},    {100.5, true, "2.9"}, {0, true, "0.0"},   {99.5, true, "99.5"}, {99.9, true, "99.5"},
        {100, true, "100.0"},
    };
    for (const auto& step : steps)
    {
        bar->SetValue(step.value, step.skipSmall);
        EXPECT_EQ(bar->getText(), step.shown) << step.value;
    }
}

TEST_F(ProgressBarTest, RangeAndFormatDecideWhatIsShown)
{
    // A new range moves the value from 0 to the new minimum 10; the later 5 lies below it and is
    // ignored.
    bar->setRange(10, 20, 0);
    EXPECT_EQ(bar->getValue(), 10);
    bar->SetValue(5, false);
    EXPECT_EQ(bar->getValue(), 10);
    bar->SetValue(15, true);
    EXPECT_EQ(bar->getValue(), 15);
    // An empty range is refused.
    bar->setRange(5, 5, 1);
    EXPECT_EQ(bar->getMinimum(), 10);
    EXPECT_EQ(bar->getMaximum(), 20);
    bar->setTitle("%.0f%%");
    EXPECT_EQ(bar->getText(), "15%");
    bar->setTitle(wxString());
    EXPECT_EQ(bar->getText(), "");
}

// Reads the drawn bar back: the filled part grows with the value.
TEST_F(ProgressBarTest, FilledPartFollowsTheValue)
{
    const wxSize size(200, 20);
    const wxColour fill = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const auto filledColumns = [&](double value) {
        bar->SetValue(value, false);
        wxBitmap shot(size.x, size.y);
        {
            // The inner block ends the memory DC, which releases the bitmap before it is
            // converted.
            wxMemoryDC memory(shot);
            bar->draw(memory, size);
        }
        const wxImage image = shot.ConvertToImage();
        int columns = 0;
        // Counts along row 1 the pixels in the highlight colour. At a width of 200, the value 25
        // gives 50 columns.
        for (int x = 0; x < size.x; ++x)
            columns += wxColour(image.GetRed(x, 1), image.GetGreen(x, 1), image.GetBlue(x, 1)) == fill ? 1 : 0;
        return columns;
    };
    // Text drawn over the bar would cover fill pixels and spoil the count.
    bar->setTitle(wxString());
    EXPECT_EQ(filledColumns(0), 0);
    EXPECT_EQ(filledColumns(25), 50);
    EXPECT_EQ(filledColumns(75), 150);
    EXPECT_EQ(filledColumns(100), 200);
}
}
