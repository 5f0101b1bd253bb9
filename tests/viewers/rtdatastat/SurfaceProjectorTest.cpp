/*
 * Checks the surface projection twice, first on a bare SurfaceProjector and then through the chart
 * that draws with it. Projected points and ramp colours are compared with fixed numbers, while
 * surfaces are judged by the returned cell count and by the ink left on a transparent canvas. The
 * chart test relies on the same 600 x 400 view and default camera, so it can locate a surface
 * point with a projector of its own.
 */
#include "StatChartFixture.h"

#include "viewers/rtdatastat/SurfaceProjector.h"

#include <cmath>

namespace
{
double plane(double x, double y)
{
    return x + y;
}

class SurfaceProjectorTest : public StatChartFixture
{
};
}

TEST_F(SurfaceProjectorTest, CameraProjectsOntoTheViewCentre)
{
    const SurfaceProjector projector(1500, 160, 40, 0, 0, 600, 400);
    struct Case
    {
        double x, y, z, sx, sy;
    };
    // Screen y grows downwards, so a height of 100 lifts the point by 92.96, from 200 to 107.04.
    // The same distance along y moves it right by 92.96 and slightly down, because the camera
    // stands a little off the x axis.
    for (const Case& c : {Case{0, 0, 0, 300, 200}, Case{0, 0, 100, 300, 107.04}, Case{0, 100, 0, 392.96, 200.26}})
    {
        const wxRealPoint p = projector.project(c.x, c.y, c.z);
        EXPECT_NEAR(p.x, c.sx, 0.01) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(p.y, c.sy, 0.01) << c.x << " " << c.y << " " << c.z;
    }
    // Looking straight down, the camera has no horizontal distance to derive an azimuth from, so
    // sine 0 and cosine 1 are expected.
    const SurfaceProjector above(0, 0, 50, 0, 0, 600, 400);
    EXPECT_DOUBLE_EQ(above.m_sinAzimuth, 0);
    EXPECT_DOUBLE_EQ(above.m_cosAzimuth, 1);
    // A camera at the origin has no direction: the default one stands in.
    const SurfaceProjector nowhere(0, 0, 0, 0, 0, 600, 400);
    const wxRealPoint p = nowhere.project(0, 0, 100);
    EXPECT_NEAR(p.y, 107.04, 0.01);
}

TEST_F(SurfaceProjectorTest, RampRunsFromRedToYellowAndHoldsItsEnds)
{
    struct Case
    {
        int index;
        int green;
    };
    // The green steps are uneven: a constant step of 4 would give 44 at index 11, not 45. Indexes
    // outside 0 to 63 take the nearer end.
    for (const Case& c : {Case{0, 0}, Case{10, 40}, Case{11, 45}, Case{63, 253}, Case{-5, 0}, Case{64, 253}, Case{900, 253}})
        EXPECT_EQ(SurfaceProjector::rampColour(c.index), wxColour(255, c.green, 0, 255)) << c.index;
}

TEST_F(SurfaceProjectorTest, FunctionAndTableSurfacesPaintTheirCells)
{
    wxAgg2 canvas(600, 400, wxColour(0, 0, 0, 0));
    SurfaceProjector projector(1500, 160, 40, 0, 0, 600, 400);
    EXPECT_EQ(projector.drawFunction(&canvas), 0u);
    projector.setFunction(plane);
    EXPECT_EQ(projector.drawFunction(nullptr), 0u);
    projector.setRange(0, 0, 1, 1);
    EXPECT_EQ(projector.drawFunction(&canvas), 4u);
    EXPECT_FALSE(inkedBox(imageOf(canvas)).IsEmpty());
    projector.setStep(0);
    EXPECT_EQ(projector.drawFunction(&canvas), 0u);

    // Heights run from 0 to 23: inside the range 0 to 30, wholly below 100 to 101 and wholly above
    // -100 to -99.
    QuorMatrix<double> table(3, 4, 0.0);
    for (unsigned r = 0; r < 3; ++r)
        for (unsigned c = 0; c < 4; ++c)
            table.setValue(r, c, 10.0 * r + c);
    wxArrayInt rows, columns, one;
    for (int v : {0, 50, 100})
        rows.Add(v);
    for (int v : {0, 40, 80, 120})
        columns.Add(v);
    one.Add(0);
    wxAgg2 tableCanvas(600, 400, wxColour(0, 0, 0, 0));
    // A single column position encloses no cell. This must precede the successful draws, which ink
    // the same canvas.
    EXPECT_EQ(projector.drawTable(&tableCanvas, table, rows, one, 0, 30), 0u);
    EXPECT_TRUE(inkedBox(imageOf(tableCanvas)).IsEmpty());
    // Values sit on grid corners, so 3 x 4 of them enclose 2 x 3 = 6 cells. The zero step set
    // earlier does not affect tables.
    EXPECT_EQ(projector.drawTable(&tableCanvas, table, rows, columns, 0, 30), 6u);
    // Heights far outside the colour range still take an entry of the ramp.
    EXPECT_EQ(projector.drawTable(&tableCanvas, table, rows, columns, 100, 101), 6u);
    EXPECT_EQ(projector.drawTable(&tableCanvas, table, rows, columns, -100, -99), 6u);
}

TEST_F(SurfaceProjectorTest, ChartSurfacesUseTheirCameraAndShowNoReadOut)
{
    auto chart = makeChart(600, 400);
    EXPECT_DOUBLE_EQ(chart->m_cameraX, 1500);
    EXPECT_DOUBLE_EQ(chart->m_cameraY, 160);
    EXPECT_DOUBLE_EQ(chart->m_cameraZ, 40);
    EXPECT_FALSE(chart->setCamera(0, 0, 0));
    EXPECT_DOUBLE_EQ(chart->m_cameraX, 1500);
    EXPECT_TRUE(chart->setCamera(900, -300, 500));

    chart->drawFunctionSurface(plane, 0, 1, 0, 1);
    EXPECT_EQ(chart->m_plotKind, StatChart::PLOT_SURFACE);
    EXPECT_DOUBLE_EQ(chart->m_cameraX, 900);
    // The height of 500 passed to setCamera is not in force after the draw, although the x of 900
    // is.
    EXPECT_DOUBLE_EQ(chart->m_cameraZ, 40);
    const wxRect ink = inkedBox(imageOf(*chart->m_canvas));
    EXPECT_FALSE(ink.IsEmpty());
    // The surface sits round the view centre; the chart draws no axes around it.
    EXPECT_TRUE(ink.Contains(300, 200));
    EXPECT_TRUE(chart->drawnTexts().empty());

    const wxRealRect& p = chart->m_plotRect;
    chart->setCursorPosition(static_cast<int>(p.x + 10), static_cast<int>(p.y + 10));
    presented(*chart);
    EXPECT_TRUE(chart->drawnTexts().empty());

    QuorMatrix<double> table(2, 2, 5.0);
    wxArrayInt axis;
    axis.Add(0);
    axis.Add(100);
    chart->drawTableSurface(table, axis, axis, 5, 5);
    EXPECT_DOUBLE_EQ(chart->m_cameraX, 1500);
    EXPECT_DOUBLE_EQ(chart->m_cameraY, 160);
    // A flat table takes the first ramp entry.
    const wxImage image = imageOf(*chart->m_canvas);
    // The table draw has put the default camera back, so this projector finds the middle of the 0
    // to 100 axes at height 5.
    const wxRealPoint middle = SurfaceProjector(1500, 160, 40, 0, 0, 600, 400).project(50, 50, 5);
    EXPECT_EQ(pixelAt(image, static_cast<int>(middle.x), static_cast<int>(middle.y)), (Rgba{255, 0, 0, 255}));
}
