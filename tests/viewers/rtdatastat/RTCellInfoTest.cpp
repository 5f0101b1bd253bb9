/*
 * Drives the cell legend and its histogram window as real windows on a display. Values go in
 * through the setters, a repaint turns them into texts and pixels, and updateDistributions() hands
 * curves to the separate histogram window. The tests read back both what the legend says it drew
 * and a screenshot of it, so the recorded texts and the visible result are checked against each
 * other. The right-click tests send events directly as well as through a simulated pointer, which
 * is why the event loop has to be pumped between steps.
 */
#include "DistributionWindowFixture.h"

#include "viewers/rtdatastat/RTCellInfo.h"
#include "viewers/rtdatastat/RTDataStatDistributionWin.h"

#include <wx/frame.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <cmath>
#include <limits>

// Gives each test a shown frame with a 220 x 100 legend at its origin. The expected coordinates in
// the tests are derived from that size.
class RTCellInfoTest : public DistributionWindowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before any window is created here, and torn down only after
        // these windows are gone.
        DistributionWindowFixture::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "statistics", wxPoint(600, 100), wxSize(300, 200));
        m_legend = new RTCellInfo(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(220, 100));
        m_frame->Show(true);
        EventPump::forMs(100);
    }
    void TearDown() override
    {
        // The legend and the histogram window are children of the frame, so destroying the frame
        // takes them along. Destruction of a top-level window is deferred, hence the pumping
        // before the base fixture goes down.
        m_frame->Destroy();
        EventPump::forMs(20);
        DistributionWindowFixture::TearDown();
    }

    // Paints the legend and returns its texts.
    std::vector<wxString> painted()
    {
        // The order matters: the texts are read only after the screenshot has been taken, so they
        // belong to the fresh paint. The image stays in m_shot, where inked() and the pixel checks
        // look at it, so they describe the latest call of painted().
        m_legend->Refresh();
        m_shot = shot(m_legend);
        std::vector<wxString> out;
        for (const RTCellInfo::DrawnText& t : m_legend->drawnTexts())
            out.push_back(t.text);
        return out;
    }
    // Finds a text by its exact wording among those last drawn. A missing text records a failure
    // but lets the test go on.
    const RTCellInfo::DrawnText& text(const wxString& s) const
    {
        for (const RTCellInfo::DrawnText& t : m_legend->drawnTexts())
            if (t.text == s)
                return t;
        // Static because the function returns a reference, which must outlive the call. The
        // position -1, -1 matches no expected place.
        static const RTCellInfo::DrawnText none{"", wxPoint(-1, -1), wxSize(), 0};
        ADD_FAILURE() << "no text " << s;
        return none;
    }
    // Any pixel of the colour inside the text's box.
    bool inked(const RTCellInfo::DrawnText& t, const wxColour& c) const
    {
        // The box is clipped to the right and bottom edges of the image, so a text running past
        // the panel does not read outside it. The tolerance is 40, not the 0 used for plain areas,
        // because glyph edges may blend with the background.
        for (int y = t.at.y; y < t.at.y + t.extent.y && y < m_shot.GetHeight(); ++y)
            for (int x = t.at.x; x < t.at.x + t.extent.x && x < m_shot.GetWidth(); ++x)
                if (isColour(m_shot, x, y, c.Red(), c.Green(), c.Blue(), 40))
                    return true;
        return false;
    }
    // The legend with a normal cell: filtered 10..20, unfiltered 5..30.
    void fillCell()
    {
        // In order: count, dropped, outliers, minimum, maximum, mean and spread. The raw values
        // below have no dropped or outlier counts: count, minimum, maximum, mean and spread.
        m_legend->setCellValues(25, 3, 2, 10, 20, 15, 2);
        m_legend->setRawValues(30, 5, 30, 17, 5);
        // Thirty evenly spaced values, from 5 up to 5 + 29 * 25 / 30, about 29.17, so all of them
        // lie inside the histogram range 5..30.
        DoubleObjArray values;
        for (int i = 0; i < 30; ++i)
            values.Add(5 + i * 25.0 / 30, 1);
        m_legend->setHistogramValues(5, 30, values);
        // The setters come first, since the curves are computed from the values stored at this
        // moment.
        m_legend->updateDistributions();
    }

    wxFrame* m_frame = nullptr;
    RTCellInfo* m_legend = nullptr;
    wxImage m_shot;
};

TEST_F(RTCellInfoTest, ItsTooltipAndItsHiddenHistogramWindow)
{
    ASSERT_NE(m_legend->GetToolTip(), nullptr);
    EXPECT_EQ(m_legend->GetToolTip()->GetTip(),
              "Top-left: min. value in the cell\nTop-right: max. value in the cell\nCenter: mean\n"
              "Bottom-left: # of values (# of filtered out values)\nBottom-right: variance\n\n"
              "RIGHT CLICK: Display histogram");
    RTDataStatDistributionWin* win = m_legend->distributionWindow();
    ASSERT_NE(win, nullptr);
    // The window exists from the start but stays hidden until the histogram is asked for.
    EXPECT_FALSE(win->IsShown());
    EXPECT_EQ(win->GetParent(), m_frame);
    EXPECT_EQ(win->GetSize(), wxSize(400, 400));
    EXPECT_EQ(win->GetTitle(), "Real-time data - Histogram & distributions");
}

// Walks through the displays in order of precedence: a cell without values shows "N/A" even when
// fixed, a fixed cell with values shows "Fixed", and the numbers appear only when neither applies.
TEST_F(RTCellInfoTest, ThreeDisplays)
{
    // No values: "N/A" in grey on white, even when the cell is fixed.
    m_legend->m_fixed = true;
    EXPECT_EQ(painted(), std::vector<wxString>{"N/A"});
    EXPECT_EQ(text("N/A").pointSize, 48);
    EXPECT_TRUE(inked(text("N/A"), wxColour(160, 160, 160)));
    EXPECT_TRUE(isColour(m_shot, 3, 3, 255, 255, 255, 0));
    // The outline of the 220 x 100 rectangle.
    EXPECT_TRUE(isColour(m_shot, 0, 50, 160, 160, 160, 0));
    EXPECT_TRUE(isColour(m_shot, 219, 50, 160, 160, 160, 0));

    // Fixed: "Fixed" on green in the text colour.
    m_legend->setTextColour(wxColour(255, 255, 0));
    // A count of 5 is what ends the "N/A" display; the other numbers are not shown while the cell
    // is fixed.
    m_legend->setCellValues(5, 0, 0, 1, 2, 1.5, 0.1);
    EXPECT_EQ(painted(), std::vector<wxString>{"Fixed"});
    EXPECT_EQ(text("Fixed").pointSize, 36);
    EXPECT_TRUE(isColour(m_shot, 3, 3, 0, 128, 0, 0));
    EXPECT_TRUE(inked(text("Fixed"), wxColour(255, 255, 0)));

    // Normal: the five numbers on the cell colour.
    m_legend->m_fixed = false;
    m_legend->setCellColour(wxColour(200, 50, 50));
    m_legend->setTextColour(wxColour(0, 0, 255));
    // The longer setter takes the table value, 97, before the spread. With it the mean is rounded
    // to a whole number, 101.4 to 101, and the table value follows in brackets.
    m_legend->setCellValues(25, 3, 2, 10, 20, 101.4, 97, 1.234);
    EXPECT_EQ(painted(), (std::vector<wxString>{"10.00", "min", "20.00", "max", "25 (3 / 2)", "# (dropped / outliers)",
                                                "1.23", "var", "101 (97)"}));
    EXPECT_TRUE(isColour(m_shot, 15, 50, 200, 50, 50, 0));
    EXPECT_TRUE(inked(text("101 (97)"), wxColour(0, 0, 255)));
    EXPECT_EQ(text("101 (97)").pointSize, 32);
    EXPECT_EQ(text("10.00").pointSize, 12);
    EXPECT_EQ(text("min").pointSize, 8);

    // Places: corners at 5 pixels, labels under or over their values, the mean centred.
    const wxSize maxExtent = text("20.00").extent;
    const wxSize countExtent = text("25 (3 / 2)").extent;
    const wxSize spreadExtent = text("1.23").extent;
    EXPECT_EQ(text("10.00").at, wxPoint(5, 5));
    EXPECT_EQ(text("min").at, wxPoint(5, 18));
    EXPECT_EQ(text("20.00").at, wxPoint(220 - maxExtent.x - 5, 5));
    // The labels on the right start at a fixed 24 pixels from the edge, whatever their width,
    // unlike the values, which end 5 pixels from it.
    EXPECT_EQ(text("max").at, wxPoint(220 - 24, 18));
    EXPECT_EQ(text("25 (3 / 2)").at, wxPoint(5, 100 - countExtent.y - 5));
    EXPECT_EQ(text("# (dropped / outliers)").at, wxPoint(5, 100 - countExtent.y - 16));
    EXPECT_LT(text("# (dropped / outliers)").at.y, text("25 (3 / 2)").at.y);
    EXPECT_EQ(text("1.23").at, wxPoint(220 - spreadExtent.x - 5, 100 - spreadExtent.y - 5));
    EXPECT_EQ(text("var").at, wxPoint(220 - 24, 100 - spreadExtent.y - 16));
    const wxSize meanExtent = text("101 (97)").extent;
    EXPECT_EQ(text("101 (97)").at, wxPoint((220 - meanExtent.x) / 2, (100 - meanExtent.y) / 2));

    // A table value of 0 leaves the mean alone with two decimals; so does the shorter setter.
    m_legend->setCellValues(25, 3, 2, 10, 20, 101.4, 0, 1.234);
    EXPECT_EQ(painted().back(), "101.40");
    m_legend->setCellValues(25, 3, 2, 10, 20, 101.456, 1.234);
    EXPECT_EQ(painted().back(), "101.46");

    // A larger panel keeps every text where the size given at construction put it.
    const std::vector<RTCellInfo::DrawnText> before = m_legend->drawnTexts();
    m_legend->SetSize(280, 160);
    painted();
    ASSERT_EQ(m_legend->drawnTexts().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(m_legend->drawnTexts()[i].at, before[i].at) << before[i].text;
    // Outside the constructed size it is the button face.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_TRUE(isColour(m_shot, 250, 130, face.Red(), face.Green(), face.Blue(), 0));
}

TEST_F(RTCellInfoTest, CurvesWithAndWithoutFilteringOverTheWholeRange)
{
    fillCell();
    RTDataStatDistributionWin* win = m_legend->distributionWindow();
    ASSERT_EQ(win->seriesCount(), 2u);
    EXPECT_TRUE(win->hasData());
    EXPECT_EQ(win->m_xMin, 5);
    EXPECT_EQ(win->m_xMax, 30);
    EXPECT_EQ(win->values().GetCount(), 30u);
    EXPECT_EQ(win->seriesLabel(0), "With filtering");
    EXPECT_EQ(win->seriesColour(0), wxColour(0, 102, 153));
    EXPECT_EQ(win->seriesLabel(1), "Without filtering");
    EXPECT_EQ(win->seriesColour(1), wxColour(255, 0, 0));
    // x from 5 in steps of 25/300; the densities against python3's normal density.
    for (size_t s = 0; s < 2; ++s)
    {
        const RealPointArray& points = win->series(s);
        ASSERT_EQ(points.GetCount(), 300u);
        EXPECT_EQ(points[0].x, 5);
        EXPECT_NEAR(points[1].x - points[0].x, 25.0 / 300, 1e-12);
        EXPECT_NEAR(points[299].x, 30 - 25.0 / 300, 1e-9);
        EXPECT_NEAR(points[150].x, 17.5, 1e-9);
    }
    EXPECT_NEAR(win->series(0)[0].y, 7.433597573671489e-07, 1e-15);
    EXPECT_NEAR(win->series(1)[0].y, 0.00447890605896858, 1e-12);
    // The spread enters the density as the standard deviation. For mean 15 and spread 2, the point
    // 17.5 lies 1.25 deviations out, which gives 0.0913; for mean 17 and spread 5 it lies 0.1 out,
    // which gives 0.0794.
    EXPECT_NEAR(win->series(0)[150].y, 0.09132454269450954, 1e-9);
    EXPECT_NEAR(win->series(1)[150].y, 0.07939050949540231, 1e-9);

    // The window shown brings the histogram with both curves.
    m_legend->showHistogram();
    EXPECT_TRUE(win->IsShown());
    const wxImage image = shot(win);
    EXPECT_FALSE(nonWhite(image).IsEmpty());
    // Counts strongly red pixels, the colour of the curve without filtering, to show that it was
    // really painted and not just stored.
    int red = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            red += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
    EXPECT_GT(red, 100);

    // Only one side with a spread: only its curve.
    m_legend->setCellValues(25, 3, 2, 10, 20, 15, 0);
    m_legend->updateDistributions();
    ASSERT_EQ(win->seriesCount(), 1u);
    EXPECT_EQ(win->seriesLabel(0), "Without filtering");
}

TEST_F(RTCellInfoTest, NoCurveGivesNoData)
{
    RTDataStatDistributionWin* win = m_legend->distributionWindow();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double min, mean, spread, rawMean, rawSpread;
    };
    // All values of the cell equal; then means, spreads and edges that are not finite, which
    // the density refuses with an exception that must not leave the legend.
    const Case cases[] = {{"both spreads 0", 10, 15, 0, 15, 0},
                          {"mean NaN", 10, nan, 2, 17, 5},
                          {"raw spread inf", 10, 15, 2, 17, inf},
                          {"minimum NaN", nan, 15, 2, 17, 5},
                          {"raw mean -inf", 10, 15, 2, -inf, 5}};
    for (const Case& c : cases)
    {
        // Refilled in each round so that there is data to lose; otherwise a case could pass merely
        // on the empty state left by the one before.
        fillCell();
        ASSERT_TRUE(win->hasData());
        m_legend->setCellValues(25, 3, 2, c.min, 20, c.mean, c.spread);
        m_legend->setRawValues(30, 5, 30, c.rawMean, c.rawSpread);
        EXPECT_NO_THROW(m_legend->updateDistributions()) << c.what;
        EXPECT_FALSE(win->hasData()) << c.what;
        EXPECT_EQ(win->seriesCount(), 0u) << c.what;
    }
    win->Show(true);
    const wxImage image = shot(win);
    const wxRect ink = nonWhite(image);
    // Without curves the window still paints something, and its ink must be centred horizontally
    // to within 4 pixels.
    EXPECT_NEAR(ink.x + ink.width / 2.0, win->GetSize().GetWidth() / 2.0, 4);
}

TEST_F(RTCellInfoTest, RightClicks)
{
    RTDataStatDistributionWin* win = m_legend->distributionWindow();
    // Without raw values the click passes on and opens nothing.
    m_legend->setCellValues(25, 3, 2, 10, 20, 15, 2);
    {
        // ProcessEvent() runs the handlers before it returns, so the skipped flag can be read from
        // the event directly afterwards.
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetEventObject(m_legend);
        m_legend->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSkipped());
    }
    wxUIActionSimulator pointer;
    // The middle of the 220 x 100 legend, in screen coordinates as the simulator needs them.
    pointer.MouseMove(m_legend->GetScreenRect().GetLeftTop() + wxPoint(110, 50));
    EventPump::forMs(30);
    pointer.MouseClick(wxMOUSE_BTN_RIGHT);
    EventPump::forMs(300);
    EXPECT_FALSE(win->IsShown());

    // With raw values a click shows the window and is consumed.
    fillCell();
    {
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetEventObject(m_legend);
        m_legend->GetEventHandler()->ProcessEvent(event);
        EXPECT_FALSE(event.GetSkipped());
    }
    EXPECT_TRUE(win->IsShown());
    ASSERT_TRUE(EventPump::until([&] { return win->IsShownOnScreen(); }, 3000));
    EventPump::forMs(100);
    // Closing only hides this window: the same pointer is used again below, and the next click
    // shows it once more.
    win->Close();
    EventPump::forMs(50);
    ASSERT_FALSE(win->IsShown());
    pointer.MouseMove(m_legend->GetScreenRect().GetLeftTop() + wxPoint(110, 50));
    EventPump::forMs(30);
    pointer.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(EventPump::until([&] { return win->IsShownOnScreen(); }, 3000));
    const wxImage before = shot(win);
    const wxRect where = win->GetScreenRect();

    // Again on the visible window: it stays where and as it is.
    pointer.MouseMove(m_legend->GetScreenRect().GetLeftTop() + wxPoint(110, 50));
    EventPump::forMs(30);
    pointer.MouseClick(wxMOUSE_BTN_RIGHT);
    EventPump::forMs(300);
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(win->GetScreenRect(), where);
    // Tolerance 0: a second click may not change a single pixel of the window.
    EXPECT_TRUE(nearImages(before, shot(win), 0));
}
