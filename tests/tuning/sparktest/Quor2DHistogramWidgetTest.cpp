/*
 * Drives a histogram view with counts, samples and mouse events, then reads pixels back from two
 * images. The canvas keeps axes, grid and cells from paint to paint; the screen shows that picture
 * with the magnifier on top. The cell of row r and phase p is the one pixel at x = 35 + p, y = 265
 * - r. Counts go straight into the fixture's histogram and become visible through the first paint
 * that has a histogram, or when a sample lands in their cell. The order of setHistogram, count,
 * paint and sample therefore decides what a test shows.
 */
#include "tuning/sparktest/Quor2DHistogramWidget.h"

#include "foundation/common/LiveValue.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <memory>
#include <ostream>
#include <thread>

namespace
{
// The channels are ints because wxImage and wxColour return unsigned chars, which a stream would
// write as characters instead of numbers.
struct Rgb
{
    int r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// gtest finds this through argument-dependent lookup, as it shares Rgb's namespace, so a failed
// comparison prints (255,128,0) and not raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

Rgb pixel(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

Rgb rgbOf(const wxColour& colour)
{
    return {colour.Red(), colour.Green(), colour.Blue()};
}

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kGrid{240, 240, 240};
// Blue is held at 200 or below for a counted cell, so that even a single count stands out from the
// white of an empty one.
const Rgb kPale{255, 255, 200};

// The expected colours follow g = count * 767 / largest in whole numbers. Blue falls first, as 255
// - g, then green as 255 - (g - 256), then red as 255 - (g - 512). For 50 of 100, g is 383 and the
// colour (255, 128, 0). The rows around 255 and 511 pin the edges between the bands.
TEST(Quor2DHistogramColourTest, CountsMapOntoTheBandsOfTheScale)
{
    // The last row wraps twice: 200 * 767 = 153400 keeps 22328 in 16 bits, and red becomes 255 -
    // (22328 - 512) = -21561, whose low 8 bits are 199.
    struct Case
    {
        uint16_t count, largest;
        Rgb colour;
    };
    // With the largest count 767 the scale position g equals the count.
    const Case cases[] = {
        {0, 100, kWhite},
        {1, 100, kPale},
        {55, 767, kPale},
        {56, 767, {255, 255, 199}},
        {200, 767, {255, 255, 55}},
        {255, 767, {255, 255, 0}},
        {256, 767, {255, 255, 0}},
        {257, 767, {255, 254, 0}},
        {511, 767, {255, 0, 0}},
        {512, 767, {255, 0, 0}},
        {513, 767, {254, 0, 0}},
        {766, 767, {1, 0, 0}},
        {767, 767, kBlack},
        {100, 100, kBlack},
        {65535, 65535, kBlack},
        // A count read ahead of its largest: g keeps its low 16 bits only.
        {200, 1, {199, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgbOf(Quor2DHistogramWidget::countColour(c.count, c.largest)), c.colour)
            << c.count << " of " << c.largest;
}

// The view in its 800 by 300 frame, and a histogram the test fills.
class Quor2DHistogramWidgetTest : public ::testing::Test
{
protected:
    // No histogram is attached here, so a test chooses whether setHistogram comes before or after
    // the first paint.
    void SetUp() override
    {
        histogram = std::make_unique<Histogram>();
        frame = new wxFrame(nullptr, wxID_ANY, "new widget test", wxPoint(50, 50), wxSize(800, 300));
        view = new Quor2DHistogramWidget(frame, wxID_ANY, wxDefaultPosition, wxSize(800, 300));
        frame->Show();
    }
    // wx deletes a top-level window later, from the event loop, so the pump gives it time to go
    // and take its child view along. The histogram is a fixture member and is released only after
    // this method.
    void TearDown() override
    {
        frame->Destroy();
        EventPump::forMs(20);
    }

    // The first pump lets samples handed over for the GUI thread arrive before the repaint.
    // Refresh(false) then marks the view dirty without erasing it, and Update paints at once
    // instead of at some later event.
    void paint()
    {
        EventPump::forMs(10);
        view->Refresh(false);
        view->Update();
        EventPump::forMs(10);
    }

    // Changes the histogram only; the view is not told. Row comes before phase here, while
    // sample() takes the phase first.
    void count(int row, int phase, int times)
    {
        for (int i = 0; i < times; ++i)
            histogram->add(uint16_t(row), uint16_t(phase));
    }

    // A sample through the viewer interface, as the consumer thread hands it over.
    void sample(double phase, double amplitude)
    {
        table.clear();
        table["phase"] = phase;
        table["ampl"] = amplitude;
        view->refresh(&table);
        paint();
    }

    // The event goes straight to the view's handler, so the result does not depend on the real
    // pointer or the focus, and both the handler and a repaint have run on return. Positions are
    // in the same pixels as the two images.
    void middleDown(int x, int y)
    {
        wxMouseEvent down(wxEVT_MIDDLE_DOWN);
        down.SetPosition(wxPoint(x, y));
        down.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(down);
        paint();
    }
    // Turns one notch, a rotation of -120 at a delta of 120. The direction is the same in every
    // call, yet the factor is expected to go from 4 to 8 and back.
    void wheel()
    {
        wxMouseEvent turn(wxEVT_MOUSEWHEEL);
        turn.m_wheelRotation = -120;
        turn.m_wheelDelta = 120;
        turn.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(turn);
        paint();
    }
    void motion(int x, int y)
    {
        wxMouseEvent moved(wxEVT_MOTION);
        moved.SetPosition(wxPoint(x, y));
        moved.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(moved);
        paint();
    }

    bool sameImage(const wxImage& a, const wxImage& b) const
    {
        // The size check must come first: it stops the byte comparison, three bytes per pixel,
        // from running over a shorter buffer.
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    }

    std::unique_ptr<Histogram> histogram;
    wxFrame* frame = nullptr;
    Quor2DHistogramWidget* view = nullptr;
    DoubleHash table;
};

TEST_F(Quor2DHistogramWidgetTest, WithoutAHistogramOnlyAxesGridAndLabelsAndUpdatesAreIgnored)
{
    LogCapture log;
    paint();
    const wxImage bare = view->getCanvasImage();
    // The canvas keeps 400 rows although the view is created 300 high, which lets other tests work
    // at points such as y = 360.
    ASSERT_EQ(bare.GetSize(), wxSize(800, 400));
    EXPECT_EQ(log.count(">>>> Quor2DHistogramWidget::PaintBackGround() END"), 1u);
    EXPECT_EQ(pixel(bare, 35, 100), kBlack) << "amplitude axis";
    EXPECT_EQ(pixel(bare, 35, 290), kBlack) << "it reaches below the phase axis";
    EXPECT_EQ(pixel(bare, 400, 266), kBlack) << "phase axis";
    EXPECT_EQ(pixel(bare, 763, 266), kBlack);
    EXPECT_EQ(pixel(bare, 32, 9), kBlack) << "end tick of the amplitude axis";
    EXPECT_EQ(pixel(bare, 755, 262), kBlack) << "end tick of the phase axis";
    EXPECT_EQ(pixel(bare, 445, 269), kBlack) << "phase tick";
    EXPECT_EQ(pixel(bare, 445, 100), kGrid) << "vertical grid line";
    EXPECT_EQ(pixel(bare, 100, 255), kGrid) << "horizontal grid line";
    EXPECT_EQ(pixel(bare, 100, 15), kGrid) << "the top grid line";
    EXPECT_EQ(pixel(bare, 100, 5), kWhite) << "none above it";
    EXPECT_EQ(pixel(bare, 400, 100), kWhite);
    // Glyph shapes vary with the font, so the box under the last tick is only searched for some
    // ink, not compared pixel by pixel.
    int labelInk = 0;
    for (int x = 745; x < 770; ++x)
        for (int y = 271; y < 285; ++y)
            labelInk += pixel(bare, x, y) == kWhite ? 0 : 1;
    EXPECT_GT(labelInk, 5) << "the \"720\" label";
    // Off the grid lines the cell area stays white.
    for (int x = 36; x < 755; ++x)
        for (int y = 10; y < 266; ++y)
            if ((x - 45) % 10 != 0 && (y - 15) % 10 != 0)
            {
                // Grid lines lie where a coordinate ends in 5. Column 35, the place of phase 0, is
                // left out of the scan because the amplitude axis runs through it.
                ASSERT_EQ(pixel(bare, x, y), kWhite) << x << "," << y;
            }

    count(100, 100, 5);
    sample(100, 100);
    EXPECT_TRUE(sameImage(view->getCanvasImage(), bare)) << "no histogram, no point";
    EXPECT_EQ(log.count(">>>> Quor2DHistogramWidget::PaintBackGround() END"), 1u) << "axes are painted once";
}

TEST_F(Quor2DHistogramWidgetTest, TheFirstPaintDrawsEveryCountedCell)
{
    // The largest count is 100, at row 255 and phase 719, the top right cell (754, 10). Against
    // it, 50 at row 10 and phase 300 gives g = 383 at (335, 255), and 75 gives g = 575, hence
    // (192, 0, 0).
    count(0, 0, 1);
    count(10, 300, 50);
    count(255, 719, 100);
    // On a grid line: the cell covers it.
    count(250, 10, 75);
    view->setHistogram(histogram.get());
    paint();
    const wxImage canvas = view->getCanvasImage();
    EXPECT_EQ(pixel(canvas, 35, 265), kPale) << "count 1 of 100";
    EXPECT_EQ(pixel(canvas, 335, 255), rgbOf(Quor2DHistogramWidget::countColour(50, 100)));
    EXPECT_EQ(pixel(canvas, 335, 255), (Rgb{255, 128, 0}));
    EXPECT_EQ(pixel(canvas, 754, 10), kBlack) << "the largest count";
    EXPECT_EQ(pixel(canvas, 45, 15), rgbOf(Quor2DHistogramWidget::countColour(75, 100)));
    EXPECT_EQ(pixel(canvas, 36, 265), kWhite) << "an empty cell";
    EXPECT_EQ(pixel(canvas, 45, 100), kGrid);

    // The picture is kept: later paints draw no cells of their own but keep them.
    count(20, 20, 100);
    // Row 20 and phase 20 meet at (55, 245), a crossing of grid lines, so finding the grid colour
    // there shows that the cell was left undrawn.
    paint();
    EXPECT_EQ(pixel(view->getCanvasImage(), 55, 245), kGrid) << "not placed by a sample";
    EXPECT_EQ(pixel(view->getCanvasImage(), 754, 10), kBlack);
}

TEST_F(Quor2DHistogramWidgetTest, AHistogramAttachedAfterTheFirstPaintIsDrawnWhole)
{
    // Paints the axes with no histogram, so attaching one later must still lead to a full drawing
    // of its cells. Row 5 and phase 5 give (40, 260), black as 3 of 3.
    paint();
    count(5, 5, 3);
    view->setHistogram(histogram.get());
    paint();
    EXPECT_EQ(pixel(view->getCanvasImage(), 40, 260), kBlack);
}

TEST_F(Quor2DHistogramWidgetTest, SamplesLandAtTheirPhaseAndRow)
{
    struct Case
    {
        double phase, amplitude;
        int x, y;
    };
    // Fractions are cut: 719.9 and 17.6 become 719 and 17. Phase 800 is held at the last column,
    // 719. Phase -1 turns into 65535 in 16 bits and ends in the same column, as does -1.5, which
    // is cut to -1 first. Phase 65586 wraps to 50, so x is 85.
    const Case cases[] = {
        {10, 3, 45, 262},
        {0, 0, 35, 265},
        {719, 255, 754, 10},
        {719.9, 17.6, 754, 248},
        {800, 40, 754, 225},
        {-1, 41, 754, 224},
        {-1.5, 42, 754, 223},
        {65536 + 50, 43, 85, 222},
    };
    // Each sample's cell holds half the largest count.
    const Rgb half = rgbOf(Quor2DHistogramWidget::countColour(50, 100));
    // Fixes the largest count at 100 for the whole loop. Each case adds 50 to a cell of its own;
    // two cases sharing a cell would bring it to 100 and turn it black instead of half. The
    // additions follow the paint, so only the sample can draw them.
    count(128, 360, 100);
    view->setHistogram(histogram.get());
    paint();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", ampl " << c.amplitude);
        count(int(c.amplitude), c.x - 35, 50);
        sample(c.phase, c.amplitude);
        EXPECT_EQ(pixel(view->getCanvasImage(), c.x, c.y), half);
        EXPECT_EQ(pixel(view->getScreenImage(), c.x, c.y), half);
    }
}

TEST_F(Quor2DHistogramWidgetTest, SamplesAboveTheTopRowChangeNothing)
{
    view->setHistogram(histogram.get());
    count(255, 100, 3);
    paint();
    // Counted after the paint and then placed by a sample, so the view is known to accept samples
    // before the refused amplitudes start. 256 is the first value past the top row, 255.
    count(0, 100, 3);
    sample(100, 0);
    const wxImage before = view->getCanvasImage();
    for (double amplitude : {256.0, 300.0, -1.0, 65535.0})
    {
        sample(300, amplitude);
        EXPECT_TRUE(sameImage(view->getCanvasImage(), before)) << "ampl " << amplitude;
    }
}

TEST_F(Quor2DHistogramWidgetTest, AnAbsentAmplitudeReadsAsRowZeroAndIsAddedToTheSet)
{
    view->setHistogram(histogram.get());
    paint();
    count(0, 200, 1);
    table.clear();
    table["phase"] = 200;
    // Calls refresh directly because sample() would fill in the amplitude. Looking up a missing
    // name with operator[] inserts it as 0.0, which explains both the new entry and the use of row
    // 0.
    view->refresh(&table);
    EXPECT_EQ(table.count("ampl"), 1u);
    EXPECT_EQ(table["ampl"], 0.0);
    paint();
    EXPECT_EQ(pixel(view->getCanvasImage(), 235, 265), kBlack);
}

// A lost input's mark is no phase: read as one it would land on the last column.
TEST_F(Quor2DHistogramWidgetTest, ASampleOfALostInputIsNotPlaced)
{
    view->setHistogram(histogram.get());
    paint();
    // Counted after the paint: only a sample placed on the last column shows it.
    count(5, 719, 3);
    const wxImage before = view->getCanvasImage();
    // Row 5 and phase 719 meet at (754, 260), which would turn black as 3 of 3; in the cases with
    // amplitude 5 the comparison would catch that change.
    const struct
    {
        double phase, amplitude;
    } cases[] = {{LiveValue::kNone, 5}, {100, LiveValue::kNone}, {LiveValue::kNone - 7, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", ampl " << c.amplitude);
        sample(c.phase, c.amplitude);
        EXPECT_TRUE(sameImage(view->getCanvasImage(), before));
    }
}

TEST_F(Quor2DHistogramWidgetTest, APlacedCellKeepsItsColourWhenTheLargestCountGrows)
{
    view->setHistogram(histogram.get());
    paint();
    // The canvas holds colours, not counts, so a new largest count recolours nothing by itself.
    // This cell is black as 1 of 1, stays black once another holds 100, and only its next sample
    // computes 2 * 767 / 100 = 15, which is in the palest band.
    count(50, 50, 1);
    sample(50, 50);
    EXPECT_EQ(pixel(view->getCanvasImage(), 85, 215), kBlack) << "1 of 1";
    count(60, 60, 100);
    sample(60, 60);
    EXPECT_EQ(pixel(view->getCanvasImage(), 85, 215), kBlack) << "now 1 of 100, as it was drawn";
    count(50, 50, 1);
    sample(50, 50);
    EXPECT_EQ(pixel(view->getCanvasImage(), 85, 215), kPale) << "recoloured when a sample lands in it";
}

TEST_F(Quor2DHistogramWidgetTest, ASampleWhileTheMagnifierIsOnShowsInItAndNeverInThePicture)
{
    const Rgb mid = rgbOf(Quor2DHistogramWidget::countColour(1, 2));
    view->setHistogram(histogram.get());
    count(0, 0, 2);
    paint();
    // The region starts at (275, 125) and is drawn doubled from (250, 100). Canvas pixel (300,
    // 150) therefore fills columns 300 and 301 and rows 150 and 151 of the screen; as a cell it is
    // phase 300 - 35 = 265 and row 265 - 150 = 115.
    middleDown(300, 150);
    ASSERT_EQ(view->getZoomState(), 1);
    // The cell under the centre: (phase 265, row 115).
    count(115, 265, 1);
    sample(265, 115);
    const wxImage screen = view->getScreenImage();
    const wxImage canvas = view->getCanvasImage();
    // 50 x 50 enlarged to 100 x 100 around the centre: the cell covers 2 x 2 pixels there.
    for (const wxPoint at : {wxPoint(300, 150), wxPoint(301, 151)})
        EXPECT_EQ(pixel(screen, at.x, at.y), mid) << at.x << "," << at.y;
    EXPECT_EQ(pixel(canvas, 300, 150), mid) << "the sample itself";
    EXPECT_EQ(pixel(canvas, 301, 151), kWhite) << "not its enlargement";
    // The frame, 2 pixels out, in the pen of the point drawn in this paint.
    EXPECT_EQ(pixel(screen, 248, 120), mid);
    // The left side stands at 250 - 2 = 248 and the right side 103 further on, at 351.
    EXPECT_EQ(pixel(screen, 351, 120), mid);
    EXPECT_EQ(pixel(canvas, 248, 120), kWhite);
    EXPECT_EQ(pixel(canvas, 351, 120), kWhite);

    middleDown(300, 150);
    // The screen image is cut to 800 by 400 below because sameImage rejects images of unequal
    // size.
    EXPECT_EQ(view->getZoomState(), 0);
    EXPECT_TRUE(sameImage(view->getScreenImage().GetSubImage(wxRect(0, 0, 800, 400)), view->getCanvasImage()))
        << "off again, the screen shows the picture alone";
}

TEST_F(Quor2DHistogramWidgetTest, TheMagnifierTakesTheRegionAroundItsCentre)
{
    view->setHistogram(histogram.get());
    // Corners of the region from (35, 5), 50 x 50, and a cell just outside it.
    count(220, 1, 4);
    count(216, 49, 4);
    count(215, 50, 4);
    paint();
    middleDown(60, 30);
    // A screen position is the drawing origin plus twice the distance from the region's corner.
    // Canvas (36, 45) gives 10 + 2 * 1 = 12 and -20 + 2 * 40 = 60. The last column taken, 84, ends
    // at 109, and column 85 would start at 110, just inside the frame at 111.
    const wxImage screen = view->getScreenImage();
    // Drawn at (10, -20), each pixel twice in each direction.
    EXPECT_EQ(pixel(screen, 12, 60), kBlack) << "canvas (36, 45)";
    EXPECT_EQ(pixel(screen, 13, 61), kBlack);
    EXPECT_EQ(pixel(screen, 14, 62), kWhite);
    EXPECT_EQ(pixel(screen, 108, 68), kBlack) << "canvas (84, 49)";
    EXPECT_EQ(pixel(screen, 109, 69), kBlack);
    EXPECT_EQ(pixel(screen, 110, 70), kWhite) << "canvas (85, 50) lies outside";
    EXPECT_EQ(pixel(screen, 111, 70), kBlack) << "the frame";
}

TEST_F(Quor2DHistogramWidgetTest, AMagnifierNearAnEdgeDrawsItsFrameAndTextsOnly)
{
    // The cases come in pairs one pixel apart. A centre at y = 25 puts the region's top at 0 and
    // is enlarged; y = 24 puts it at -1 and is not. The same holds for x. With centre (25, 290)
    // the axis appears at -25 + 2 * 35 = 45 and 46.
    struct Case
    {
        wxPoint centre;
        // The amplitude axis (x 35, down to y 295) as the enlargement would show it.
        wxPoint axis;
        bool enlarged;
    };
    // Region (x - 25, y - 25), 50 x 50, drawn doubled at (x - 50, y - 50).
    const Case cases[] = {
        {{60, 25}, {10, 16}, true},
        {{60, 24}, {10, 16}, false},
        {{25, 290}, {46, 290}, true},
        {{24, 290}, {46, 290}, false},
    };
    paint();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre.x << "," << c.centre.y);
        middleDown(c.centre.x, c.centre.y);
        ASSERT_EQ(view->getZoomState(), 1);
        const wxImage screen = view->getScreenImage();
        const int left = c.centre.x - 50;
        const int top = c.centre.y - 50;
        EXPECT_EQ(pixel(screen, left - 2 + 103, top + 40), kBlack) << "the frame's right side";
        EXPECT_EQ(pixel(screen, c.axis.x, c.axis.y) == kBlack, c.enlarged);
        if (!c.enlarged)
        {
            EXPECT_EQ(pixel(screen, left + 50, top + 40), kWhite) << "inside the frame";
        }
        // A second press switches the magnifier off, so that the next case's press switches it on
        // again.
        middleDown(c.centre.x, c.centre.y);
    }
}

TEST_F(Quor2DHistogramWidgetTest, MiddleButtonSwitchesTheMagnifierAndTheWheelItsFactor)
{
    paint();
    wheel();
    EXPECT_EQ(view->getZoomFactor(), 4) << "the wheel does nothing while it is off";
    middleDown(300, 150);
    EXPECT_EQ(view->getZoomState(), 1);
    EXPECT_EQ(view->getZoomCentre(), wxPoint(300, 150));
    wheel();
    EXPECT_EQ(view->getZoomFactor(), 8);
    wheel();
    EXPECT_EQ(view->getZoomFactor(), 4);
    // Leaves the factor at 8 before switching off. If the later turn made while off counted, the
    // factor would be back at 4 when the magnifier returns.
    wheel();
    middleDown(310, 160);
    // The press that switches off still records its position as the centre.
    EXPECT_EQ(view->getZoomState(), 0);
    EXPECT_EQ(view->getZoomCentre(), wxPoint(310, 160));
    wheel();
    motion(400, 200);
    EXPECT_EQ(view->getZoomCentre(), wxPoint(310, 160)) << "motion does nothing while it is off";
    middleDown(320, 170);
    EXPECT_EQ(view->getZoomFactor(), 8) << "the factor survives switching off and on";
    LogCapture log;
    motion(400, 200);
    EXPECT_EQ(view->getZoomCentre(), wxPoint(400, 200));
    EXPECT_TRUE(log.contains("Quor2DHistogramWidget::makeZoomFrame"));
    EXPECT_TRUE(log.contains("Quor2DHistogramWidget::OnPaint state = 1"));
}

// The text as the toolkit draws it at the origin over the backdrop, against the screen, pixel
// by pixel over the area.
int textMismatches(const wxImage& screen, const wxImage& backdrop, const wxString& text, const wxFont* font,
                   const wxPoint& origin, const wxRect& area)
{
    wxBitmap drawn(backdrop);
    {
        // The inner block ends the memory DC's hold on the bitmap before the bitmap is converted
        // to an image. Without a font the DC's default one is used.
        wxMemoryDC dc(drawn);
        if (font != nullptr)
            dc.SetFont(*font);
        dc.DrawText(text, origin.x, origin.y);
    }
    const wxImage expected = drawn.ConvertToImage();
    int mismatches = 0;
    // GetBottom and GetRight name the last pixel inside the rectangle, hence the <= in both loops.
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
            if (!(pixel(expected, x, y) == pixel(screen, x, y)))
                ++mismatches;
    return mismatches;
}

TEST_F(Quor2DHistogramWidgetTest, TheMagnifierLabelsItsFactorAndPhase)
{
    paint();
    // Centre (400, 360): the enlargement of a white region at (350, 310), its frame 2 pixels out.
    middleDown(400, 360);
    wxImage screen = view->getScreenImage();
    const wxImage canvas = view->getCanvasImage();
    // Serves as backdrop for the phase text, which stands on the enlargement of an empty region
    // and not on the picture itself.
    wxImage white(800, 400);
    white.SetRGB(wxRect(0, 0, 800, 400), 255, 255, 255);
    // Above the frame's top line the label stands over the picture.
    const wxRect above(300, 280, 300, 28);
    EXPECT_EQ(textMismatches(screen, canvas, "4XZOOM", wxSMALL_FONT, wxPoint(335, 295), above), 0);
    EXPECT_GT(textMismatches(screen, canvas, "8XZOOM", wxSMALL_FONT, wxPoint(335, 295), above), 0)
        << "the comparison tells the labels apart";
    EXPECT_EQ(textMismatches(screen, white, "Sparkphase =365", wxSMALL_FONT, wxPoint(348, 308),
                             wxRect(349, 309, 100, 40)),
              0);

    // At factor 8 the frame's corner moves to (298, 258), so the label's rectangle now stops at y
    // = 257.
    wheel();
    screen = view->getScreenImage();
    // At factor 8 the region is drawn 200 x 200 at (300, 260), in the default font.
    EXPECT_EQ(textMismatches(screen, canvas, "8XZOOM", nullptr, wxPoint(280, 240), wxRect(260, 225, 300, 33)), 0);
    EXPECT_EQ(textMismatches(screen, white, "Sparkphase =365", nullptr, wxPoint(298, 258), wxRect(299, 259, 150, 40)),
              0);
}

TEST_F(Quor2DHistogramWidgetTest, RightButtonOpensAnEmptyFrame)
{
    paint();
    wxMouseEvent down(wxEVT_RIGHT_DOWN);
    down.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(down);
    EventPump::forMs(50);
    wxFrame* opened = nullptr;
    // Searches by parent because the test's own frame has the same title but no parent.
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetParent() == view)
            opened = dynamic_cast<wxFrame*>(window);
    ASSERT_NE(opened, nullptr) << "a child of the view";
    EXPECT_EQ(opened->GetTitle(), "new widget test");
    EXPECT_TRUE(opened->IsShown());
    EXPECT_EQ(opened->GetSize(), wxSize(320, 120));
    EXPECT_TRUE(opened->GetChildren().empty());
}

// The live path: the manager's pushes come from a worker thread; the samples they carry are
// placed on the GUI thread.
TEST_F(Quor2DHistogramWidgetTest, PushesFromAWorkerThreadArePlacedOnTheGuiThread)
{
    RTDataMgrFacade manager;
    view->m_manager = &manager;
    manager.registerViewer(view);
    manager.purgeViewers();
    view->setHistogram(histogram.get());
    paint();
    // Counted after the paint, so these cells can appear only through the samples pushed below.
    for (int phase = 100; phase < 110; ++phase)
        count(phase - 80, phase, 1);
    std::thread worker([&] {
        DoubleHash& values = *manager.getValueMap();
        for (int phase = 100; phase < 110; ++phase)
        {
            values["phase"] = phase;
            values["ampl"] = phase - 80;
            manager.pushValues();
        }
    });
    // All pushes are done before the GUI thread handles any. The shared map then holds only phase
    // 109 and amplitude 29, so the other nine cells appear only if each push carried its own
    // values.
    worker.join();
    // Waits for the last sample: phase 109 gives x = 144 and row 29 gives y = 236. The earlier
    // ones must be in place by then.
    EXPECT_TRUE(EventPump::until([&] {
        view->Update();
        return pixel(view->getCanvasImage(), 144, 236) == kBlack;
    }));
    for (int phase = 100; phase < 110; ++phase)
        EXPECT_EQ(pixel(view->getCanvasImage(), phase + 35, 265 - (phase - 80)), kBlack) << "phase " << phase;
    // The manager is local and ends before TearDown destroys the view, so the two have to be
    // separated here.
    manager.unregisterViewer(view);
    view->m_manager = nullptr;
}

TEST_F(Quor2DHistogramWidgetTest, ClosingLeavesTheManagersViewerList)
{
    RTDataMgrFacade manager;
    view->m_manager = &manager;
    manager.registerViewer(view);
    manager.purgeViewers();
    ASSERT_TRUE(view->m_registered);
    // Only the view goes; its frame stays for TearDown. The purge that follows must drop the
    // entry, or the last push would call into a deleted window.
    view->Destroy();
    EventPump::forMs(20);
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 0);
    // A push now calls nobody.
    (*manager.getValueMap())["phase"] = 10;
    manager.pushValues();
}
}
