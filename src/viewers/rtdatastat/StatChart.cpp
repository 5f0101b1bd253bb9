/*
 * Draws line charts, histograms, pies, polar plots and surfaces on an off-screen canvas and copies
 * it as a bitmap to a device context. Series are gathered first with their extremes; a drawing
 * call then maps values to pixels through the value range and the plot rectangle, which axes, hit
 * test and overlays share. A changed range or size therefore needs computeLayout() before
 * positions agree again. drawSeries() uses the rectangle it finds, and drawHistogram() needs a
 * canvas that is already there. createCanvas() drops the earlier picture, and present() adds the
 * selection and the info box before it copies.
 */
#include "viewers/rtdatastat/StatChart.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "viewers/rtdatastat/SurfaceProjector.h"

#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
const double kPi = 3.14159265358979323846;
// Start values of the extremes searches; nothing the charts show comes near them.
const double kSeriesSearchStart = 9e35;
const double kCurveSearchStart = 9e25;
// Tick positions are walked by repeated steps; a residue this small still meets the edge.
const double kEdge = 1e-6;

// A default-constructed wxColour is not OK, which is how a caller leaves the choice to the chart's
// own colours.
bool isGiven(const wxColour& colour)
{
    return colour.IsOk();
}

wxColour chartColour(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    wxColour colour;
    colour.Set(r, g, b, a);
    return colour;
}

// The steps of one axis out from its zero line at z to both ends of the plot's span: a grid
// line at each step off the span's edges, and a label whose value grows to the end's value.
template <class Line, class Label>
void stepOutFromZero(double z, double start, double length, double step, double startValue, double endValue,
                     Line line, Label label)
{
    const double end = start + length;
    // A span of 0 to 100 showing -10 to 30 has its zero at 25. With a step of 20 this loop visits
    // 5 and labels it 20 / 25 * -10 = -8; the second visits 45, 65 and 85 and labels them 8, 16
    // and 24.
    for (double at = z - step; at >= start - kEdge; at -= step)
    {
        // A step that meets the edge gets its label but no line, because the plot's frame already
        // runs there.
        if (std::fabs(at - start) > kEdge)
            line(at);
        // With the zero line on the edge itself there is no distance to divide by.
        if (z != start)
            label((z - at) / (z - start) * startValue, at);
    }
    for (double at = z + step; at <= end + kEdge; at += step)
    {
        if (at < end - kEdge)
            line(at);
        if (end - z != 0)
            label((at - z) / (end - z) * endValue, at);
    }
}
}

StatChart::StatChart(wxDC* dc, wxWindow* window) : m_dc(dc), m_window(window)
{
    m_axisColour = chartColour(0, 0, 0, 255);
    m_fillColour = chartColour(255, 255, 255, 255);
    m_plotColour = chartColour(255, 255, 255, 255);
    m_selectionColour = chartColour(217, 228, 241, 128);
    m_gridColour = chartColour(200, 200, 200, 255);
    m_plotRect.Set(-1, -1, 0, 0, -1);
}

// The canvas is freed here; the device context and the window were handed in and are not deleted.
StatChart::~StatChart()
{
    m_series.Empty();
    deleteCanvas();
}

// One table serves all charts. Being local to the function, it is built on first use, so functions
// can be registered even while other static objects are being initialised.
StatChartFunctionHash& StatChart::functions()
{
    static StatChartFunctionHash table;
    return table;
}

void StatChart::clearSeries()
{
    m_series.Empty();
}

// The pointer is cleared because the drawing methods take null to mean that there is no canvas,
// and because the destructor deletes through here again.
void StatChart::deleteCanvas()
{
    delete m_canvas;
    m_canvas = nullptr;
}

// An existing canvas keeps its pixel size until createCanvas() runs, while computeLayout() and
// hitTest() work with the new size at once.
void StatChart::setSize(unsigned width, unsigned height)
{
    m_width = width;
    m_height = height;
}

void StatChart::setOrigin(int x, int y)
{
    m_originX = x;
    m_originY = y;
}

// The ends are stored as given, without a check of their order. Equal ends make drawAxes() and
// drawSeries() draw nothing, since the range is their divisor.
void StatChart::setRange(float xMin, float xMax, float yMin, float yMax)
{
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
}

// The vertical count comes first. Both are divisors later, hence at least 1; a count of 1 draws no
// steps on that axis.
void StatChart::setDivisions(int yDivisions, int xDivisions)
{
    m_yDivisions = std::max(1, yDivisions);
    m_xDivisions = std::max(1, xDivisions);
}

void StatChart::setAxisTitles(const wxString& xTitle, const wxString& yTitle)
{
    m_xTitle = xTitle;
    m_yTitle = yTitle;
}

void StatChart::setTitle(const wxString& title)
{
    m_title = title;
}

void StatChart::setInfoText(const wxString& text)
{
    m_infoText = text;
}

// Keeps the smaller end in m_selectionFrom, so (5, 2) is stored as 2 to 5. The selection is drawn
// only while both ends are 0 or more, so a negative end hides it.
void StatChart::setSelection(double a, double b)
{
    if (a < b)
    {
        m_selectionFrom = a;
        m_selectionTo = b;
    }
    else if (b <= a)
    {
        m_selectionFrom = b;
        m_selectionTo = a;
    }
    else
    {
        // Unordered (a not-a-number): b first.
        m_selectionFrom = b;
        m_selectionTo = a;
    }
}

// A name registered again takes the new function. A null pointer can be stored, and addFunction()
// then treats the name as unknown.
void StatChart::registerFunction(const wxString& name, StatChartFunction function)
{
    functions()[name] = function;
}

// The series goes in as it is, so its extremes must already be filled in: autoscaling in
// drawSeries() reads them and does not look at the points.
void StatChart::appendSeries(const StatChartSeries& series)
{
    m_series.Add(series);
}

void StatChart::appendCopied(unsigned count, const double* x, const double* y, const wxColour& colour,
                             const wxString& name, const wxString& label, bool filled, const wxColour& fillColour,
                             double lineWidth)
{
    std::vector<double> xs(x, x + count);
    std::vector<double> ys(y, y + count);
    StatChartSeries series;
    // These pointers lead into vectors that end with this call, so the series kept in the array
    // depends on Add() giving its copy points of its own.
    series.m_x = xs.data();
    series.m_y = ys.data();
    series.m_count = count;
    double xMin = kSeriesSearchStart, xMax = -kSeriesSearchStart;
    double yMin = kSeriesSearchStart, yMax = -kSeriesSearchStart;
    // A not-a-number fails each of these comparisons and so leaves the extremes alone.
    for (unsigned i = 0; i < count; ++i)
    {
        if (xs[i] < xMin)
            xMin = xs[i];
        if (xs[i] > xMax)
            xMax = xs[i];
        if (ys[i] < yMin)
            yMin = ys[i];
        if (ys[i] > yMax)
            yMax = ys[i];
    }
    series.m_xMin = xMin;
    series.m_xMax = xMax;
    series.m_yMin = yMin;
    series.m_yMax = yMax;
    series.m_name = name;
    series.m_label = label;
    series.m_filled = filled;
    series.m_lineWidth = lineWidth;
    // Missing colours are settled now, so a later change of the chart's default colours does not
    // reach series already added.
    series.m_colour = isGiven(colour) ? colour : m_axisColour;
    series.m_fillColour = isGiven(fillColour) ? fillColour : m_fillColour;
    m_series.Add(series);
}

// Samples a registered function about once per pixel of the plot's width and adds the result as a
// series. An unknown name does nothing.
void StatChart::addFunction(const wxString& name, double xFrom, double xTo, const wxColour& colour,
                            const wxString& label, bool filled, const wxColour& fillColour)
{
    const StatChartFunctionHash::const_iterator found = functions().find(name);
    if (found == functions().end() || found->second == nullptr)
        return;
    // The number of samples comes from the plot's width, which must match the present size first.
    computeLayout();
    // Two samples are the least that give a step, as n - 1 divides below. The negated test also
    // turns away a width that is not a number.
    if (!(m_plotRect.width >= 2.0))
        return;
    const unsigned n = static_cast<unsigned>(m_plotRect.width);
    // A plot 401 pixels wide over 0 to 4 gives 401 samples, 0.01 apart.
    const double step = (xTo - xFrom) / (n - 1);
    std::vector<double> xs(n), ys(n);
    double x = xFrom;
    double yMin = kSeriesSearchStart, yMax = -kSeriesSearchStart;
    for (unsigned i = 0; i < n; ++i)
    {
        xs[i] = x;
        ys[i] = found->second(x);
        x += step;
        if (ys[i] < yMin)
            yMin = ys[i];
        if (ys[i] > yMax)
            yMax = ys[i];
    }
    appendCopied(n, xs.data(), ys.data(), colour, name, label.empty() ? name : label, filled, fillColour, 1.0);
    StatChartSeries& added = m_series.Last();
    // The x extremes are the asked range, not the accumulated samples.
    added.m_xMin = xFrom;
    added.m_xMax = xTo;
    // The chart's range becomes this function's and is not merged with the earlier one;
    // drawSeries() widens it again for the other series when it rebuilds.
    m_xMin = static_cast<float>(xFrom);
    m_yMin = static_cast<float>(yMin);
    m_xMax = static_cast<float>(xTo);
    m_yMax = static_cast<float>(yMax);
}

// Draws the text and also records it with its box in m_texts, which describes the present canvas
// and is emptied by createCanvas(). Without a canvas nothing is recorded and the box is empty.
wxRealRect StatChart::putText(double x, double y, const wxString& text, double angle)
{
    if (m_canvas == nullptr)
        return wxRealRect(0, 0, 0, 0);
    StatChartText drawn;
    drawn.x = x;
    drawn.y = y;
    drawn.text = text;
    drawn.angle = angle;
    drawn.box = m_canvas->drawText(x, y, text, angle);
    m_texts.push_back(drawn);
    return drawn.box;
}

// Extents come from the canvas and its current font, so a font size has to be set before
// measuring. Without a canvas the extent is zero.
wxRealRect StatChart::measure(const wxString& text, double angle)
{
    if (m_canvas == nullptr)
        return wxRealRect(0, 0, 0, 0);
    return m_canvas->getTextExtent(text, angle, 0, 0);
}

// Places the plot inside the chart, with a left margin that follows the widest y label. For a
// chart of 600 by 400 with a label size of 20 and no measured labels, w is 16, so the plot starts
// at 27.2, 30 and is 552.8 wide and 320 high, which leaves 50 pixels below for labels and title.
void StatChart::computeLayout()
{
    const double L = m_labelSize;
    const double height = static_cast<double>(m_height) - 3.0 * L - 20.0;
    // Negative means that nothing was measured; the fallback further down relies on it.
    double w = -1.0;
    // Tick labels count only if the last plot was Cartesian and its canvas still exists. A layout
    // made earlier than that uses the fallback width.
    if (m_plotKind == PLOT_CARTESIAN && m_canvas != nullptr)
    {
        const double yMin = m_yMin;
        const double yMax = m_yMax;
        const double step = (yMax - yMin) / m_yDivisions;
        // An empty or reversed range has no ticks to measure; so many steps that the count
        // would not end is treated alike.
        if (step > 0.0 && std::isfinite(step))
        {
            const int limit = 2 * m_yDivisions + 4;
            auto widen = [&](double value) {
                const double width = measure(wxString::Format("%.5g", value), 0).width;
                if (width > w)
                    w = width;
            };
            // The count runs on from the downward loop into the upward one, which is why the
            // second bound is doubled. It ends the walk even where a step is too small to change
            // v.
            int n = 0;
            if (yMin * yMax < 0)
            {
                // For -2 to 8 in five divisions the step is 2: this loop measures 0 and -2, the
                // next one 2, 4, 6 and 8.
                for (double v = 0.0; v >= yMin && n < limit; v -= step, ++n)
                    widen(v);
                for (double v = step; v <= yMax && n < 2 * limit; v += step, ++n)
                    widen(v);
            }
            else
            {
                for (double v = yMin; v <= yMax && n < limit; v += step, ++n)
                    widen(v);
            }
        }
    }
    if (w < 0.0)
        w = 0.8 * L;
    // axisLabel() sets a label 1.2 of its width left of the plot, so a margin of 1.7 widths keeps
    // half a width free beside the widest one.
    const double x = 1.7 * w;
    m_plotRect.x = x;
    m_plotRect.y = 10.0 + L;
    m_plotRect.width = static_cast<double>(m_width) - x - 20.0;
    m_plotRect.height = height;
}

void StatChart::gridLine(double x1, double y1, double x2, double y2)
{
    // Set before the state is saved, so the grid colour stays in force after this call, while the
    // dashes and the width belong to the saved state. Callers that go on to draw something else
    // set their own colour, as axisLabel() does.
    m_canvas->setPenColour(m_gridColour);
    m_canvas->saveState();
    const double dashes[2] = {3.0, 3.0};
    wxAggPen* pen = m_canvas->getPen();
    pen->setStyle(wxAggPen::STYLE_USER_DASH);
    pen->setDashes(1, dashes);
    m_canvas->setPenWidth(1.0);
    m_canvas->drawLine(x1, y1, x2, y2);
    m_canvas->restoreState();
}

// A vertical label uses only y and a horizontal one only x; callers pass 0 for the other. Needs a
// canvas, which drawAxes() has checked.
void StatChart::axisLabel(double value, const wxString& format, double x, double y, bool vertical)
{
    // Steps away from zero pick up rounding residues; a tiny one is shown as a plain 0.
    if (std::fabs(value) < m_zeroEpsilon)
        value = 0.0;
    const wxString text = wxString::Format(format, value);
    const wxRealRect extent = measure(text, 0);
    m_canvas->setPenColour(m_axisColour);
    const double X = m_plotRect.x;
    const double Y = m_plotRect.y;
    const double H = m_plotRect.height;
    if (vertical)
        putText(X - 1.2 * extent.width, y + 0.5 * extent.height, text, 0);
    else
        putText(x - 0.5 * extent.width, Y + H + extent.height, text, 0);
}

// Grid lines and labels from the zero line outwards, or from the top without one.
void StatChart::drawYSteps(double zy, bool yZero)
{
    const double yMin = m_yMin, yMax = m_yMax;
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double sy = H / m_yDivisions;
    // A plot squeezed to nothing (or less) by a tiny chart has no steps to walk.
    if (m_yDivisions > 1 && sy > 0.0 && std::isfinite(sy))
    {
        if (yZero)
        {
            // The screen's y grows downwards: the top end is the largest value.
            stepOutFromZero(
                zy, Y, H, sy, yMax, yMin, [&](double y) { gridLine(X, y, X + W - 1, y); },
                [&](double value, double y) {
                    if (m_showYLabels)
                        axisLabel(value, m_yFormat, 0, y, true);
                });
        }
        else
        {
            // With 0 to 100 in five divisions over 300 pixels, y moves by 60 and the labels read
            // 100, 80, 60, 40, 20 and 0. The extra pixel in the bound lets the last step reach the
            // bottom despite rounding; the lines at both ends are left to the frame.
            for (double y = Y; y < Y + H + 1; y += sy)
            {
                if (y < Y + H - kEdge && y != Y)
                    gridLine(X, y, X + W - 1, y);
                if (H != 0 && m_showYLabels)
                    axisLabel(yMax - (y - Y) / H * (yMax - yMin), m_yFormat, 0, y, true);
            }
        }
    }
}

void StatChart::drawXSteps(double zx, bool xZero)
{
    const double xMin = m_xMin, xMax = m_xMax;
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double sx = W / m_xDivisions;
    if (m_xDivisions > 1 && sx > 0.0 && std::isfinite(sx))
    {
        if (xZero)
        {
            stepOutFromZero(
                zx, X, W, sx, xMin, xMax, [&](double x) { gridLine(x, Y, x, Y + H - 1); },
                [&](double value, double x) {
                    if (m_showXLabels)
                        axisLabel(value, m_xFormat, x, 0, false);
                });
        }
        else
        {
            // Starts one step in, so the left end has no label here: 0 to 10 in five divisions is
            // labelled 2, 4, 6, 8 and 10.
            for (double x = X + sx; x < X + W + 1; x += sx)
            {
                if (x < X + W - kEdge && x != X)
                    gridLine(x, Y, x, Y + H - 1);
                if (W != 0 && m_showXLabels)
                    axisLabel(xMin + (x - X) / W * (xMax - xMin), m_xFormat, x, 0, false);
            }
        }
    }
}

// Draws the plot's background and frame, then zero lines, steps and titles over it. It relies on
// the range and the plot rectangle being set, and does nothing for an empty range, which could not
// be scaled.
void StatChart::drawAxes()
{
    if (m_canvas == nullptr)
        return;
    const double xMin = m_xMin, xMax = m_xMax, yMin = m_yMin, yMax = m_yMax;
    if (xMax == xMin || yMax == yMin)
        return;
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double L = m_labelSize;

    // The filled frame comes first, as it would cover grid lines drawn before it.
    m_canvas->getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    m_canvas->setBrushColour(m_plotColour);
    m_canvas->setPenColour(m_axisColour);
    m_canvas->setPenWidth(m_lineWidth);
    m_canvas->drawRect(X, Y, W, H);

    m_canvas->setPenColour(m_gridColour);
    m_canvas->setTransparentBrush();

    double zx = -1.0, zy = -1.0;
    // Only a range with zero strictly inside gets a zero line. One that begins or ends at 0 is
    // stepped from the plot's edge instead.
    const bool xZero = xMin * xMax < 0;
    const bool yZero = yMin * yMax < 0;
    if (xZero)
    {
        // For -10 to 30 on a width of 400 the zero line lies 10 / 40 * 400 = 100 pixels from the
        // left edge.
        zx = X + std::fabs(xMin) / (xMax - xMin) * W;
        m_canvas->drawLine(zx, Y, zx, Y + H - 1);
        if (m_showXLabels)
        {
            m_canvas->setPenColour(m_axisColour);
            const wxRealRect extent = measure("0", 0);
            putText(zx - 0.5 * extent.width, Y + H + 0.5 * L, "0", 0);
        }
    }
    if (yZero)
    {
        // Measured from the top, so the upper value counts: -10 to 30 on a height of 320 puts zero
        // 30 / 40 * 320 = 240 pixels down.
        zy = Y + std::fabs(yMax) / (yMax - yMin) * H;
        m_canvas->setPenColour(m_gridColour);
        m_canvas->drawLine(X, zy, X + W - 1, zy);
        if (m_showYLabels)
        {
            m_canvas->setPenColour(m_axisColour);
            const wxRealRect extent = measure("0", 0);
            putText(X - 1.2 * extent.width, zy + 0.5 * extent.height, "0", 0);
        }
    }

    drawYSteps(zy, yZero);
    drawXSteps(zx, xZero);

    m_canvas->setPenColour(m_axisColour);
    if (!m_xTitle.empty() && m_showXLabels)
        putText(X + (W - measure(m_xTitle, 0).width) / 2, Y + H + L, m_xTitle, 0);
    if (!m_yTitle.empty() && m_showYLabels)
    {
        const double h = std::fabs(measure(m_yTitle, 270).height);
        putText(0.5 * L, Y + (H - h) / 2, m_yTitle, 270);
    }
    if (!m_title.empty())
        putText(X + (W - measure(m_title, 0).width) / 2, L, m_title, 0);
    // From here on hitTest() and computeLayout() treat the chart as Cartesian. The early returns
    // above leave the former kind in place.
    m_plotKind = PLOT_CARTESIAN;
}

// Replaces the canvas by a transparent one of the present size and settles the label size, which
// is also the row height for text. At a height of 400 the base is 20: a negative size or 15 gives
// 20, while 25 exceeds it and gives 50.
void StatChart::createCanvas(double textSize)
{
    deleteCanvas();
    // The recorded texts belong to the picture just deleted.
    m_texts.clear();
    m_canvas = new wxAgg2(static_cast<int>(m_width), static_cast<int>(m_height), chartColour(0, 0, 0, 0));
    const float fromHeight = static_cast<float>(m_height) / 20.0f;
    if (textSize < 0)
        m_labelSize = fromHeight;
    else if (textSize > fromHeight)
        m_labelSize = static_cast<float>(2.0 * textSize);
    else
        m_labelSize = fromHeight;
    // The font is half the label size, so a requested 25 that doubled to 50 above is drawn at 25.
    m_canvas->setFont(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf", m_labelSize / 2.0, 0, 0);
}

void StatChart::addSeries(unsigned count, const double* x, const double* y, const wxColour& colour,
                          const wxString& name, bool filled, const wxColour& fillColour)
{
    if (count == 0 || x == nullptr || y == nullptr)
        return;
    appendCopied(count, x, y, colour, name, name, filled, fillColour, 1.0);
}

// Splits the points into the two arrays that the other overload takes. An empty list ends there,
// as its count is 0.
void StatChart::addSeries(const RealPointArray& points, const wxColour& colour, const wxString& name, bool filled,
                          const wxColour& fillColour)
{
    const size_t count = points.GetCount();
    std::vector<double> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i)
    {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
    }
    addSeries(static_cast<unsigned>(count), xs.data(), ys.data(), colour, name, filled, fillColour);
}

void StatChart::addCurve(double (*fx)(double), double (*fy)(double), double t0, double t1, unsigned count,
                         const wxColour& colour, const wxString& name, bool filled, const wxColour& fillColour)
{
    // The negated comparison rejects equal and reversed ends and also ends that are not numbers.
    if (!(t0 < t1) || count == 0 || fx == nullptr || fy == nullptr)
        return;
    // Dividing by count - 1 brings the last sample to t1: five samples over 0 to 1 lie 0.25 apart.
    // A single sample is taken at t0.
    const double step = count > 1 ? (t1 - t0) / (count - 1) : 0.0;
    std::vector<double> xs(count), ys(count);
    double xMin = kCurveSearchStart, xMax = -kCurveSearchStart;
    double yMin = kCurveSearchStart, yMax = -kCurveSearchStart;
    double t = t0;
    for (unsigned i = 0; i < count; ++i)
    {
        xs[i] = fx(t);
        ys[i] = fy(t);
        xMin = std::min(xMin, xs[i]);
        xMax = std::max(xMax, xs[i]);
        yMin = std::min(yMin, ys[i]);
        yMax = std::max(yMax, ys[i]);
        t += step;
    }
    // The chart takes over the curve's range, and the layout follows it at once, so drawSeries()
    // finds a plot rectangle that fits.
    m_xMin = static_cast<float>(xMin);
    m_yMin = static_cast<float>(yMin);
    m_xMax = static_cast<float>(xMax);
    m_yMax = static_cast<float>(yMax);
    computeLayout();
    appendCopied(count, xs.data(), ys.data(), colour, name, name, filled, fillColour, m_lineWidth);
}

// With rebuild the canvas and the axes are made anew; without it the series are drawn over what
// the canvas already holds. The plot rectangle must come from an earlier computeLayout().
void StatChart::drawSeries(bool rebuild, bool autoscale)
{
    m_showInfo = true;
    // Without a series there is nothing to scale to; the search's start values are no range.
    if (autoscale && m_series.GetCount() > 0)
    {
        double xMin = kCurveSearchStart, xMax = -kCurveSearchStart;
        double yMin = kCurveSearchStart, yMax = -kCurveSearchStart;
        for (size_t i = 0; i < m_series.GetCount(); ++i)
        {
            const StatChartSeries& s = m_series[i];
            xMin = std::min(xMin, s.m_xMin);
            yMin = std::min(yMin, s.m_yMin);
            xMax = std::max(xMax, s.m_xMax);
            yMax = std::max(yMax, s.m_yMax);
        }
        // Snapping a minimum such as -1e-17 to 0 keeps the axes from seeing a sign change and
        // drawing a zero line at the very edge, provided it is below the epsilon.
        if (std::fabs(xMin) < m_zeroEpsilon)
            xMin = 0;
        if (std::fabs(yMin) < m_zeroEpsilon)
            yMin = 0;
        setRange(static_cast<float>(xMin), static_cast<float>(xMax), static_cast<float>(yMin),
                 static_cast<float>(yMax));
    }
    if (m_xMin == m_xMax || m_yMin == m_yMax || m_width == 0 || m_height == 0 || !(m_plotRect.width >= 1.0) ||
        !(m_plotRect.height >= 1.0))
        return;
    if (rebuild)
    {
        createCanvas(-1);
        // The range only grows here, even without autoscaling: 0 to 10 with a series from 5 to 14
        // becomes 0 to 14. This must precede drawAxes(), so that labels and points use the same
        // scale.
        for (size_t i = 0; i < m_series.GetCount(); ++i)
        {
            const StatChartSeries& s = m_series[i];
            m_xMin = std::min(m_xMin, static_cast<float>(s.m_xMin));
            m_yMin = std::min(m_yMin, static_cast<float>(s.m_yMin));
            m_xMax = std::max(m_xMax, static_cast<float>(s.m_xMax));
            m_yMax = std::max(m_yMax, static_cast<float>(s.m_yMax));
        }
        drawAxes();
    }
    if (m_canvas == nullptr)
        return;
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double xMin = m_xMin, xMax = m_xMax, yMin = m_yMin, yMax = m_yMax;
    for (size_t i = 0; i < m_series.GetCount(); ++i)
    {
        const StatChartSeries& s = m_series[i];
        RealPointArray points;
        points.Alloc(s.m_count);
        for (unsigned k = 0; k < s.m_count; ++k)
        {
            // With the plot at 50 and 400 wide, 2.5 in a range of 0 to 10 lands at 150. The y term
            // is turned round because pixels count downwards.
            double px = X + (s.m_x[k] - xMin) / (xMax - xMin) * W;
            double py = Y + (yMax - s.m_y[k]) / (yMax - yMin) * H;
            // Points beyond the range are pulled to the plot's edge: in the same plot an x of 12
            // is drawn at 450. This matters when the range was not widened above.
            px = std::min(std::max(px, X), X + W);
            py = std::min(std::max(py, Y), Y + H);
            points.Add(wxRealPoint(px, py));
        }
        // Set outside the saved state, so the colour still holds for the series' label, which is
        // drawn after restoreState().
        m_canvas->setPenColour(s.m_colour);
        m_canvas->saveState();
        m_canvas->setPenWidth(s.m_lineWidth);
        if (s.m_filled)
        {
            m_canvas->setBrush(wxAggBrush(s.m_fillColour, wxAggBrush::STYLE_SOLID));
            // The area is closed for the fill only; its outline stays open.
            wxAggPen* pen = m_canvas->getPen();
            const int style = pen->getStyle();
            // The former style has to return before strokePath(), or the outline would be drawn
            // with the transparent pen too.
            pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
            m_canvas->drawPoints(points, false);
            pen->setStyle(style);
            m_canvas->strokePath(points, false);
        }
        else
        {
            m_canvas->setTransparentBrush();
            m_canvas->strokePath(points, false);
        }
        m_canvas->restoreState();
        // Labels stack downwards from the plot's upper left corner, one row for each series.
        putText(X + 4, Y + (i + 1) * m_labelSize, s.m_label, 0);
    }
    m_plotKind = PLOT_CARTESIAN;
    present();
}

// Counts the values into equal bars and draws these on the existing canvas, making none itself. An
// empty or reversed span, which would give no usable scale, ends the call.
void StatChart::drawHistogram(unsigned count, const double* values, double min, double max, unsigned bins,
                              bool normalise, bool unitScale)
{
    m_showInfo = false;
    if (count == 0 || values == nullptr || !(min < max) || bins == 0)
        return;
    std::vector<unsigned> counters(bins, 0);
    unsigned maxCount = 0;
    // For 0 to 10 in five bars the scale is 0.5: 7 gives 3.5 and goes into bar 3, and 10 gives 5
    // and is moved into bar 4. 11.9 also ends in bar 4 and -1.9 in bar 0, while 12 and -2 are
    // dropped.
    const double scale = bins / (max - min);
    for (unsigned i = 0; i < count; ++i)
    {
        const double index = (values[i] - min) * scale;
        // Truncation towards zero takes up to one bar below min into the first bar; the
        // same reach above max goes into the last one.
        if (!(index > -1.0) || !(index < bins + 1.0))
            continue;
        unsigned bar = static_cast<unsigned>(static_cast<long long>(index));
        if (bar == bins)
            bar = bins - 1;
        maxCount = std::max(maxCount, ++counters[bar]);
    }
    m_xMin = static_cast<float>(min);
    m_yMin = 0;
    m_xMax = static_cast<float>(max);
    // The top of the axis depends on the mode. If the fullest bar holds 8 of 20 values, it is 1 on
    // the unit scale, 0.4 when only normalised and 8 for plain counts. Dropped values still belong
    // to the 20, so the shares may add up to less than 1.
    if (normalise && unitScale)
        m_yMax = 1;
    else if (normalise)
        m_yMax = static_cast<float>(static_cast<double>(maxCount) / count);
    else
        m_yMax = static_cast<float>(maxCount);
    // The layout measures the y labels, so it has to follow the new range.
    computeLayout();
    drawAxes();
    if (m_canvas == nullptr)
        return;
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    m_canvas->setPenColour(m_axisColour);
    m_canvas->setBrush(wxAggBrush(m_fillColour, wxAggBrush::STYLE_SOLID));
    m_canvas->setPenWidth(m_lineWidth);
    const double bw = W / bins;
    // Bars start one pixel inside the frame and are drawn one pixel narrower than their pitch,
    // which leaves a gap between neighbours.
    double x = X + 1;
    for (unsigned i = 0; i < bins; ++i, x += bw)
    {
        // The heights match the axis top chosen above. In a plot 300 high, 8 of 20 values make a
        // bar of 120 on the unit scale; otherwise the fullest bar takes all 300.
        double h = 0;
        if (normalise && unitScale)
            h = static_cast<double>(counters[i]) / count * H;
        else if (maxCount > 0)
            h = static_cast<double>(counters[i]) / maxCount * H;
        m_canvas->drawRect(x, Y + H - h, bw - 1, h);
    }
    present();
}

void StatChart::drawHistogram(const DoubleObjArray& values, double min, double max, unsigned bins, bool normalise,
                              bool unitScale)
{
    if (values.GetCount() == 0)
        return;
    std::vector<double> copy(values.GetCount());
    for (size_t i = 0; i < values.GetCount(); ++i)
        copy[i] = values[i];
    drawHistogram(static_cast<unsigned>(copy.size()), copy.data(), min, max, bins, normalise, unitScale);
}

// Takes 100 from each channel and stops at 0, so 217, 90, 150 becomes 117, 0, 50. The result is
// opaque whatever the alpha passed in.
wxColour StatChart::rimColour(const wxColour& colour)
{
    auto darker = [](unsigned char c) { return static_cast<unsigned char>(c > 100 ? c - 100 : 0); };
    return chartColour(darker(colour.Red()), darker(colour.Green()), darker(colour.Blue()), 255);
}

void StatChart::drawPie(const DoubleObjArray& values, const ColourArray& colours, const wxArrayString& labels)
{
    // A pie has no axes, so hitTest() answers false with zeros until another kind of plot is
    // drawn.
    m_plotKind = PLOT_NONE;
    m_showInfo = false;
    const size_t n = values.GetCount();
    // Every label row needs a value and a colour of its own.
    if (n > colours.GetCount() || labels.GetCount() > n)
        return;
    wxArrayString rows(labels);
    // Missing labels are made up from the position, counted from 1, so a third unnamed value
    // becomes "Data 3".
    for (size_t i = rows.GetCount(); i < n; ++i)
        rows.Add(wxString::Format("Data %d", static_cast<int>(i + 1)));
    if (n == 0 || m_width == 0 || m_height == 0)
        return;
    double total = 0;
    for (size_t i = 0; i < n; ++i)
        total += values[i];
    // Without a positive sum there are no angles to give the slices.
    if (!(total > 0) || !std::isfinite(total))
        return;
    setRange(0, static_cast<float>(m_width - 1), 0, static_cast<float>(m_height - 1));
    createCanvas(-1);

    std::vector<double> starts(n), ends(n);
    double sum = 0;
    double previous = 0;
    // Each slice ends at the running share rounded down to a whole degree, and the next one starts
    // there, so no gaps build up. Values 1, 1 and 5 end at 51, 102 and 360 degrees. The last end
    // reaches 360 because sum repeats the additions that made total, in the same order.
    for (size_t i = 0; i < n; ++i)
    {
        sum += values[i];
        const double end = std::floor(sum / total * 360.0);
        starts[i] = previous * kPi / 180.0;
        ends[i] = end * kPi / 180.0;
        previous = end;
    }
    const double cx = m_width / 2;
    const double cy = m_height / 2;
    const double rx = m_width / 3.5;
    const double ry = m_height / 3.5;
    // The pie's thickness is fifteen darker copies, drawn from the lowest upwards so that each
    // covers the one before. The bright faces come last, on top.
    for (double y = cy + 15; y >= cy + 1; y -= 1)
        for (size_t i = 0; i < n; ++i)
        {
            if (starts[i] == ends[i])
                continue;
            const wxColour rim = rimColour(colours[i]);
            m_canvas->setBrush(wxAggBrush(rim, wxAggBrush::STYLE_SOLID));
            m_canvas->setPenColour(rim);
            m_canvas->drawEllipsePie(cx, y, rx, ry, starts[i], ends[i] - starts[i]);
        }
    for (size_t i = 0; i < n; ++i)
    {
        // A slice too small to reach the next whole degree has no sweep and is left out, but its
        // row in the legend remains.
        if (starts[i] == ends[i])
            continue;
        m_canvas->setBrush(wxAggBrush(colours[i], wxAggBrush::STYLE_SOLID));
        m_canvas->setPenColour(colours[i]);
        m_canvas->drawEllipsePie(cx, cy, rx, ry, starts[i], ends[i] - starts[i]);
    }

    m_canvas->setBrushColour(chartColour(250, 250, 250, 250));
    m_canvas->setPenColour(chartColour(0, 0, 0, 255));
    const double fontSize = m_canvas->getFontSize();
    // Enlarged before the rows are measured, so that the box is sized for the font the rows are
    // drawn in.
    m_canvas->setFontSize(1.2 * fontSize);
    double widest = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // A value of 2 out of a total of 8 adds "(2.000, 25.00 %)" to its label.
        rows[i] += wxString::Format("(%.3f, %.2f %%)", values[i], 100.0 * values[i] / total);
        widest = std::max(widest, measure(rows[i], 0).width);
    }
    const double L = m_labelSize;
    m_canvas->setPenWidth(1.2);
    m_canvas->drawRoundedRect(5, 5, 1.3 * widest, (L + 2) * n, 5);
    for (size_t i = 0; i < n; ++i)
    {
        m_canvas->setPenColour(colours[i]);
        putText(8, 5 + (i + 1) * L, rows[i], 0);
    }
    m_canvas->setFontSize(fontSize);
    m_canvas->setPenColour(m_axisColour);
    m_canvas->setFontSize(14);
    if (!m_title.empty())
        putText((m_width - measure(m_title, 0).width) / 2, L, m_title, 0);
    // Brings back the size createCanvas() gave the font, after the title's fixed 14.
    m_canvas->setFontSize(L / 2);
    present();
}

// Samples r over the angles, in radians, and draws the curve about the plot's centre at one scale
// for both directions.
void StatChart::drawPolar(double (*r)(double), double theta0, double theta1, unsigned count)
{
    m_plotKind = PLOT_POLAR;
    // One sample has no angle step, and a curve through the centre alone no radius.
    if (count < 2 || r == nullptr)
        return;
    const double step = (theta1 - theta0) / (count - 1);
    std::vector<double> xs(count), ys(count);
    double xMin = kCurveSearchStart, xMax = -kCurveSearchStart;
    double yMin = kCurveSearchStart, yMax = -kCurveSearchStart;
    for (unsigned i = 0; i < count; ++i)
    {
        const double theta = theta0 + i * step;
        const double rho = r(theta);
        xs[i] = std::cos(theta) * rho;
        ys[i] = std::sin(theta) * rho;
        xMin = std::min(xMin, xs[i]);
        xMax = std::max(xMax, xs[i]);
        yMin = std::min(yMin, ys[i]);
        yMax = std::max(yMax, ys[i]);
    }
    // The largest coordinate in either direction serves as the limit on all four sides, which puts
    // the origin in the middle. A curve from -1 to 3 across and 0 to 2 up gets -3 to 3 on both
    // axes. The test below also rejects a limit that turns into 0 as a float, since the range
    // would be empty.
    const double R = std::max(std::max(std::fabs(xMin), std::fabs(xMax)), std::max(std::fabs(yMin), std::fabs(yMax)));
    if (!(R > 0) || !std::isfinite(R) || static_cast<float>(R) == 0.0f)
        return;
    m_xMin = m_yMin = static_cast<float>(-R);
    m_xMax = m_yMax = static_cast<float>(R);
    // The canvas comes first because the layout uses the label size set there.
    createCanvas(-1);
    computeLayout();
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double L = m_labelSize;
    const double rxMin = m_xMin, rxMax = m_xMax, ryMin = m_yMin, ryMax = m_yMax;

    m_canvas->setBrush(wxAggBrush(m_plotColour, wxAggBrush::STYLE_SOLID));
    m_canvas->setPenColour(m_axisColour);
    m_canvas->setPenWidth(m_lineWidth);
    m_canvas->drawRect(X, Y, W, H);

    m_canvas->setPenColour(chartColour(200, 200, 200, 255));
    m_canvas->setPenWidth(1.0);
    const double cx = X + std::fabs(rxMin) / (rxMax - rxMin) * W;
    const double cy = Y + std::fabs(ryMax) / (ryMax - ryMin) * H;
    m_canvas->drawLine(cx, Y, cx, Y + H - 1);
    m_canvas->drawLine(X, cy, X + W - 1, cy);

    drawPolarGrid(cx, cy);

    m_canvas->setPenColour(m_axisColour);
    RealPointArray points;
    points.Alloc(count);
    // Both terms scale with the width, so that circles stay round in a plot that is not square:
    // with a limit of 2 and a width of 400, one unit is 100 pixels either way. hitTest() reverses
    // this with the same width.
    for (unsigned i = 0; i < count; ++i)
        points.Add(wxRealPoint(X + (xs[i] - rxMin) / (rxMax - rxMin) * W, cy - ys[i] / (ryMax - ryMin) * W));
    m_canvas->getPen()->setStyle(wxAggPen::STYLE_SOLID);
    m_canvas->setPenWidth(m_lineWidth);
    m_canvas->strokePath(points, false);
    // Lifts the clipping left by drawPolarGrid(), as the titles lie outside the plot.
    m_canvas->setClip(wxDefaultRect);

    m_canvas->setPenColour(m_axisColour);
    if (!m_xTitle.empty())
        putText(X + (W - measure(m_xTitle, 0).width) / 2, Y + H + L, m_xTitle, 0);
    if (!m_yTitle.empty())
    {
        const double h = std::fabs(measure(m_yTitle, 270).height);
        putText(L / 2, Y + (H - h) / 2, m_yTitle, 270);
    }
    if (!m_title.empty())
        putText(X + (W - measure(m_title, 0).width) / 2, L, m_title, 0);
    present();
}

// Rings at each division with their radii, and the angles every 30 degrees, about (cx, cy);
// leaves the canvas clipped to the plot.
void StatChart::drawPolarGrid(double cx, double cy)
{
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    const double rxMax = m_xMax;
    // The pixels between rings, worth twice the limit over the divisions: a limit of 2 with 8
    // divisions on a width of 400 gives rings 50 pixels and 0.5 apart.
    const double d = W / m_xDivisions;
    const double hw = W / 2, hh = H / 2;
    const double q = std::min(hw, hh);
    m_canvas->setPenColour(chartColour(180, 180, 180, 255));
    m_canvas->setTransparentBrush();
    m_canvas->setClip(wxRect(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(W), static_cast<int>(H)));
    m_canvas->setPenWidth(1.0);
    // This is 15 degrees in radians, the same angle the ring labels are turned by. As y grows
    // downwards, they run to the lower right of the centre.
    const double labelAngle = 0.2617993950843811;
    double outer = 0;
    if (d > 0 && std::isfinite(d))
    {
        double radius = d;
        // Goes one ring beyond the longer half of the plot, and the clipping cuts off what lies
        // outside. With rings 50 apart in a plot of 400 by 300 the last radius is 250, which the
        // dashed spokes then use as their length.
        for (int k = 1; radius <= d + hw || radius <= d + hh; ++k, radius += d)
        {
            m_canvas->drawCircle(cx, cy, radius);
            const wxString label = wxString::Format("%.2g", k * 2.0 * rxMax / m_xDivisions);
            const double width = measure(label, 15).width;
            putText(cx + std::cos(labelAngle) * radius - width / 2, cy + std::sin(labelAngle) * radius, label, 15);
            outer = radius;
        }
    }
    m_canvas->saveState();
    for (int a = 0; a < 360; a += 30)
    {
        const double rad = a * kPi / 180.0;
        putText(cx + std::cos(rad) * q, cy - std::sin(rad) * q, wxString::Format(L"%d\u00B0", a), 0);
        // The four right angles get only a label, as drawPolar() has already drawn the lines
        // through the centre.
        if (a % 90 != 0)
        {
            m_canvas->getPen()->setStyle(wxAggPen::STYLE_SHORT_DASH);
            m_canvas->drawLine(cx, cy, cx + std::cos(rad) * outer, cy - std::sin(rad) * outer);
        }
    }
    m_canvas->restoreState();
}

// A position outside the chart is ignored. A size above 0 holds for this text alone, and any other
// value keeps the current font size.
void StatChart::drawTextAt(const wxString& text, unsigned x, unsigned y, double fontSize)
{
    if (m_canvas == nullptr || x >= m_width || y >= m_height)
        return;
    if (fontSize > 0)
    {
        const double size = m_canvas->getFontSize();
        m_canvas->setFontSize(fontSize);
        putText(x, y, text, 0);
        m_canvas->setFontSize(size);
    }
    else
        putText(x, y, text, 0);
}

// Marks a value with a vertical line over the plot's full height. The value is not clamped, so one
// outside the range falls beside the plot. The line is only on the canvas until present() or
// paintTo() copies it.
void StatChart::drawMarkerLine(double x, const wxColour& colour)
{
    if (m_canvas == nullptr)
        return;
    m_canvas->saveState();
    m_canvas->setPenColour(colour);
    m_canvas->setPenWidth(1.5);
    const double px = m_plotRect.x + (x - m_xMin) * m_plotRect.width / (m_xMax - m_xMin);
    m_canvas->drawLine(px, m_plotRect.y, px, m_plotRect.y + m_plotRect.height);
    m_canvas->restoreState();
}

void StatChart::present()
{
    if (m_dc == nullptr || m_canvas == nullptr)
        return;
    // The selection and the info box are drawn into the canvas itself and stay there until
    // createCanvas() replaces it.
    if (m_selectionFrom >= 0 && m_selectionTo >= 0)
        drawSelection();
    if (m_showInfo)
        drawInfoBox();
    // getBitmap() hands over the bitmap, which is released here once it has been copied.
    std::unique_ptr<wxBitmap> bitmap(m_canvas->getBitmap(wxDefaultRect));
    if (bitmap)
        m_dc->DrawBitmap(*bitmap, m_originX, m_originY, true);
}

// Copies the canvas to another device context at its top left corner, without the chart's origin
// and without adding an info box.
void StatChart::paintTo(wxDC* dc)
{
    if (dc == nullptr || m_canvas == nullptr)
        return;
    if (m_selectionFrom >= 0 && m_selectionTo >= 0)
        drawSelection();
    std::unique_ptr<wxBitmap> bitmap(m_canvas->getBitmap(wxDefaultRect));
    if (bitmap)
        dc->DrawBitmap(*bitmap, 0, 0, true);
}

// Shades the plot's full height between the two selected values. The default colour is half
// transparent, so the curves stay visible beneath it.
void StatChart::drawSelection()
{
    if (m_canvas == nullptr)
        return;
    const double X = m_plotRect.x, W = m_plotRect.width;
    const double range = static_cast<double>(m_xMax) - m_xMin;
    m_canvas->saveState();
    m_canvas->setBrush(wxAggBrush(m_selectionColour, wxAggBrush::STYLE_SOLID));
    m_canvas->setPenColour(m_selectionColour);
    const double left = m_selectionFrom < m_xMin ? 0.0 : X + (m_selectionFrom - m_xMin) * W / range;
    const double right = X + (m_selectionTo - m_xMin) * W / range;
    m_canvas->drawRect(left, m_plotRect.y, right - left, m_plotRect.height);
    m_canvas->restoreState();
}

// Turns a window position into chart values: x and y for a Cartesian plot, radius and degrees for
// a polar one. Either pointer may be null. A miss outside the plot leaves both outputs untouched.
bool StatChart::hitTest(unsigned x, unsigned y, double* valueX, double* valueY)
{
    if (m_plotKind == PLOT_NONE)
    {
        if (valueX != nullptr)
            *valueX = 0;
        if (valueY != nullptr)
            *valueY = 0;
        return false;
    }
    // Brings the plot rectangle up to the present size and range; m_plotRect is changed for later
    // users as well.
    computeLayout();
    // Left of or above the chart wraps round to a large value, which lies outside.
    const double dx = static_cast<std::uint32_t>(x - static_cast<std::uint32_t>(m_originX));
    const double dy = static_cast<std::uint32_t>(y - static_cast<std::uint32_t>(m_originY));
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width, H = m_plotRect.height;
    if (dx < X || dx > X + W || dy < Y || dy > Y + H)
        return false;
    const double xMin = m_xMin, xMax = m_xMax, yMin = m_yMin, yMax = m_yMax;
    if (m_plotKind == PLOT_CARTESIAN)
    {
        // The reverse of the mapping in drawSeries(), with y again counted from the top.
        if (valueX != nullptr)
            *valueX = xMin + (dx - X) / W * (xMax - xMin);
        if (valueY != nullptr)
            *valueY = yMax - (dy - Y) / H * (yMax - yMin);
        return true;
    }
    if (m_plotKind == PLOT_POLAR)
    {
        const double cy = Y + std::fabs(yMax) / (yMax - yMin) * H;
        const double px = xMin + (dx - X) / W * (xMax - xMin);
        const double py = (yMax - yMin) * (cy - dy) / W;
        double theta = std::atan2(py, px);
        // atan2() answers from -180 to 180 degrees; adding a full turn to the negative half makes
        // -90 read as 270, in line with the labels on the grid.
        if (theta < 0)
            theta += 2 * kPi;
        if (valueX != nullptr)
            *valueX = std::sqrt(px * px + py * py);
        if (valueY != nullptr)
            *valueY = theta * 180.0 / kPi;
        return true;
    }
    // For the remaining kinds a hit is reported without values, and the outputs keep what the
    // caller put in them.
    return true;
}

// Only stores the position; the box appears when the refreshed window draws the chart again. A
// negative coordinate keeps it hidden.
void StatChart::setCursorPosition(int x, int y)
{
    m_cursorX = x;
    m_cursorY = y;
    if (m_window != nullptr)
        m_window->Refresh(false);
}

void StatChart::drawInfoBox()
{
    // A surface view has no values under the cursor to show.
    if (m_canvas == nullptr || m_plotKind == PLOT_NONE || m_plotKind == PLOT_SURFACE || m_cursorX < 0 ||
        m_cursorY < 0)
        return;
    double x = 0, y = 0;
    if (!hitTest(static_cast<unsigned>(m_cursorX), static_cast<unsigned>(m_cursorY), &x, &y))
        return;
    wxString text;
    if (m_plotKind == PLOT_POLAR)
        text = wxString::Format(L"r = %.3g, \u03B8 = %.1f\u00B0", x, y);
    else
    {
        // The axis formats are joined into one format string, so each must consume exactly one
        // double.
        if (m_showXLabels && m_showYLabels)
            text = wxString::Format("x = " + m_xFormat + ", y = " + m_yFormat, x, y);
        else if (m_showXLabels)
            text = wxString::Format("x = " + m_xFormat, x);
        else if (m_showYLabels)
            text = wxString::Format("y = " + m_yFormat, y);
        // Only a selection with some length is reported, as the distance between its ends.
        if (m_selectionFrom >= 0 && m_selectionTo > m_selectionFrom)
            text += wxString::Format("\nSelection:" + m_xFormat, m_selectionTo - m_selectionFrom);
        if (!m_infoText.empty())
            text += "\n" + m_infoText;
    }
    if (text.empty())
        return;
    const wxRealRect extent = measure(text, 0);
    m_canvas->getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    m_canvas->setBrushColour(chartColour(255, 255, 59, 143));
    m_canvas->setPenColour(chartColour(0, 0, 0, 255));
    const double X = m_plotRect.x, Y = m_plotRect.y, W = m_plotRect.width;
    // At least two divisions wide, 80 pixels for 10 divisions on a width of 400, so short texts do
    // not make the box shrink and jump as the cursor moves.
    const double bw = std::max(extent.width + 2, 2 * W / m_xDivisions);
    const double bh = extent.height + 2;
    const double bx = X + W - bw - 4;
    const double by = Y + 4;
    m_canvas->drawRoundedRect(bx, by, bw, bh, 1);
    putText(bx + 2, by + m_labelSize / 2, text, 0);
}

// A position the projector cannot use is refused and the former one stays. A new one asks for a
// repaint.
bool StatChart::setCamera(double x, double y, double z)
{
    if (!SurfaceProjector::isUsableCamera(x, y, z))
        return false;
    m_cameraX = x;
    m_cameraY = y;
    m_cameraZ = z;
    if (m_window != nullptr)
        m_window->Refresh(false);
    return true;
}

void StatChart::drawFunctionSurface(double (*f)(double, double), double xFrom, double xTo, double yFrom, double yTo)
{
    // Set before the layout, which then skips measuring tick labels, and before present(), which
    // shows no info box for a surface.
    m_plotKind = PLOT_SURFACE;
    createCanvas(-1);
    computeLayout();
    // The x and y of setCamera() are kept, but the height is put back to 40 for each drawing.
    m_cameraZ = 40;
    // The surface is projected onto the whole canvas and not into the plot rectangle.
    SurfaceProjector projector(m_cameraX, m_cameraY, m_cameraZ, 0, 0, static_cast<int>(m_width),
                               static_cast<int>(m_height));
    projector.setFunction(f);
    projector.setRange(xFrom, yFrom, xTo, yTo);
    projector.drawFunction(m_canvas);
    present();
}

void StatChart::drawTableSurface(const QuorMatrix<double>& table, const wxArrayInt& rowAxis,
                                 const wxArrayInt& columnAxis, double zMin, double zMax)
{
    m_plotKind = PLOT_SURFACE;
    createCanvas(-1);
    computeLayout();
    // Tables are shown from one fixed position. It is stored in the members and so replaces
    // whatever setCamera() had set.
    m_cameraX = 1500;
    m_cameraY = 160;
    m_cameraZ = 40;
    SurfaceProjector projector(m_cameraX, m_cameraY, m_cameraZ, 0, 0, static_cast<int>(m_width),
                               static_cast<int>(m_height));
    projector.drawTable(m_canvas, table, rowAxis, columnAxis, zMin, zMax);
    present();
}
