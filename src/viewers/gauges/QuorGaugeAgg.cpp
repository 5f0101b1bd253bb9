#include "viewers/gauges/QuorGaugeAgg.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg.h"
#include "foundation/platform/CoveredPaints.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

wxBEGIN_EVENT_TABLE(QuorGaugeAgg, QuorWidgetBase)
    EVT_PAINT(QuorGaugeAgg::OnPaint)
    EVT_SIZE(QuorGaugeAgg::OnSize)
wxEND_EVENT_TABLE()

namespace
{
constexpr double kNeedleHalfPi = 1.5707963267948966;
constexpr double kNeedlePi = 3.141592653589793;
// Ticks, labels and zones are counted in 16 bits.
constexpr long long kNeedleMaxCount = 65534;
// Points below which a text no longer reads: the capitals of 9 points are 9 pixels high.
// The descriptor's sizes are fractions of the dial, and on a small one they fall below it.
constexpr double kNeedleSmallestText = 9.0;
// A dial too small to hold its value, title and unit clear of each other at that size (one of
// under 200 pixels) draws them a point smaller rather than over each other.
constexpr double kNeedleCrowdedText = 8.0;
// The pixels a marker's label keeps from the numbers of the scale.
constexpr int kNeedlePeakLabelBerth = 2;
// A title wider than this goes along the arc.
constexpr int kNeedleMaxSideForLines = 1300;

double readablePoints(double size)
{
    return std::max(size, kNeedleSmallestText);
}

int needlePoints(double size)
{
    if (!(size >= 1.0))
        return 1;
    return static_cast<int>(std::min(size, 4096.0));
}

wxColour needleColour(const wxColour& colour)
{
    return colour.IsOk() ? colour : *wxBLACK;
}

// Pixels whose centres lie strictly inside the circle.
wxRegion needleDisc(double cx, double cy, double radius)
{
    wxRegion region;
    if (!(radius > 0.0))
        return region;
    const int top = static_cast<int>(std::floor(cy - radius));
    const int bottom = static_cast<int>(std::ceil(cy + radius));
    for (int y = top; y <= bottom; ++y)
    {
        const double dy = y + 0.5 - cy;
        const double rest = radius * radius - dy * dy;
        if (!(rest > 0.0))
            continue;
        const double half = std::sqrt(rest);
        const int first = static_cast<int>(std::floor(cx - half - 0.5)) + 1;
        const int last = static_cast<int>(std::ceil(cx + half - 0.5)) - 1;
        if (last >= first)
            region.Union(first, y, last - first + 1, 1);
    }
    return region;
}

// Whether the triangle and the rectangle share any point: no axis of either separates them.
bool triangleMeetsRect(const wxPoint (&triangle)[3], const wxRect& rect)
{
    const double left = rect.GetLeft();
    const double top = rect.GetTop();
    const double right = left + rect.GetWidth();
    const double bottom = top + rect.GetHeight();
    const double box[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    const auto separates = [&](double ax, double ay) {
        double lowT = 1e300, highT = -1e300, lowR = 1e300, highR = -1e300;
        for (const wxPoint& p : triangle)
        {
            const double d = ax * p.x + ay * p.y;
            lowT = std::min(lowT, d);
            highT = std::max(highT, d);
        }
        for (const auto& p : box)
        {
            const double d = ax * p[0] + ay * p[1];
            lowR = std::min(lowR, d);
            highR = std::max(highR, d);
        }
        return highT < lowR || highR < lowT;
    };
    if (separates(1.0, 0.0) || separates(0.0, 1.0))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        const wxPoint& a = triangle[i];
        const wxPoint& b = triangle[(i + 1) % 3];
        if (separates(-(b.y - a.y), b.x - a.x))
            return false;
    }
    return true;
}
} // namespace

QuorGaugeAgg::QuorGaugeAgg()
{
    initState();
}

QuorGaugeAgg::QuorGaugeAgg(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                           GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
    initState();
}

QuorGaugeAgg::~QuorGaugeAgg()
{
    delete m_background;
    delete m_cap;
    if (m_capLayer != nullptr)
        cairo_surface_destroy(m_capLayer);
    if (m_peakLayer != nullptr)
        cairo_surface_destroy(m_peakLayer);
}

void QuorGaugeAgg::initState()
{
    m_gradientAngle = 135.0;
    m_backgroundDirty = true;
    // The paint covers every pixel: nothing is erased first, and nothing under it shows.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CoveredPaints::markOpaque(this);
    m_lastValue = 0.0;
    m_firstValue = true;
    m_peakMax = 0.0;
    m_peakMin = 0.0;
    for (wxRealPoint& corner : m_needle)
        corner = wxRealPoint(0, 0);
    m_aspectRatio = 1.0;
}

const WidgetThemeTable& QuorGaugeAgg::theme() const
{
    return m_theme != nullptr ? *m_theme : builtInTheme();
}

void QuorGaugeAgg::requestRepaint()
{
    ++m_repaintRequests;
    Refresh(false);
}

void QuorGaugeAgg::applyTheme(const WidgetThemeTable* theme)
{
    m_backgroundDirty = true;
    if (theme != nullptr)
        m_theme = theme;
    updateGeometry();
    requestRepaint();
}

void QuorGaugeAgg::updateWidget()
{
    updateGeometry();
    m_backgroundDirty = true;
}

void QuorGaugeAgg::updateGeometry()
{
    if (m_gd == nullptr)
        return;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    m_side = std::max(0, std::min(width, height));
    m_centreX = m_side / 2;
    m_centreY = m_side / 2;
    const double r = std::min(m_centreX, m_centreY) - 2.0;
    m_outerRadius = r;
    const double k = 1.0 - theme().m_borderWidth;
    m_faceRadius = k * r;
    m_bezelRadius = m_faceRadius + (r - m_faceRadius) * 0.5;
    m_tickOuterRadius = r * (k * 0.95);
    m_tickInnerRadius = (k * 0.83) * r;
    m_labelRadius = m_gd->getReal("TickTextRadius") * r;
    m_labelHeight = m_gd->getReal("TickTextHeight") * r;
    m_capRadius = r * 0.15;
    m_capInnerRadius = r * 0.13;
    m_capLeft = m_centreX - m_capRadius;
    m_capTop = m_centreY - m_capRadius;
    m_unitTextHeight = m_gd->getReal("UnitTextHeight") * r;
    m_valueTextHeight = m_gd->getReal("ValueTextHeight") * r;
    const double title = m_gd->getReal("TitleTextHeight") * r;
    m_titleFontSize = std::isfinite(title) ? Math::pixelCoord(title) : 0;
    m_baseFont = wxFont(needlePoints(m_titleFontSize), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                        false, wxEmptyString, wxFONTENCODING_DEFAULT);
    m_needleHalfWidth = m_tickInnerRadius / 15.0;
    m_fitStale = true;
}

double QuorGaugeAgg::scaleFactor()
{
    if (m_gd == nullptr)
        return 0.0;
    const double range = m_gd->getHi() - m_gd->getLo();
    const double factor = m_gd->getSweepAngleRad() / range;
    // Hi = Lo leaves no angle per value: every value sits at the start.
    return range != 0.0 && std::isfinite(factor) ? factor : 0.0;
}

double QuorGaugeAgg::valueToAngle(double value)
{
    if (m_gd == nullptr)
        return 0.0;
    const double hi = m_gd->getHi();
    const double lo = m_gd->getLo();
    if (value > hi)
        value = hi;
    if (value < lo || std::isnan(value))
        value = lo;
    const double angle = (value - lo) * scaleFactor() + m_gd->getStartAngleRad();
    return std::isfinite(angle) ? angle : m_gd->getStartAngleRad();
}

void QuorGaugeAgg::needlePolygon(double value, double halfWidth, wxRealPoint corners[3])
{
    const double a = valueToAngle(value);
    corners[0] = wxRealPoint(m_centreX + std::cos(a) * m_tickOuterRadius, m_centreY + std::sin(a) * m_tickOuterRadius);
    corners[1] = wxRealPoint(m_centreX + std::cos(a + kNeedleHalfPi) * halfWidth,
                             m_centreY + std::sin(a + kNeedleHalfPi) * halfWidth);
    corners[2] = wxRealPoint(m_centreX + std::cos(a - kNeedleHalfPi) * halfWidth,
                             m_centreY + std::sin(a - kNeedleHalfPi) * halfWidth);
}

wxString QuorGaugeAgg::valueText()
{
    const wxString symbol = getSymbolName();
    if (m_gd == nullptr || symbol.empty() || m_manager == nullptr || !m_manager->isSymbolAvailable(symbol) ||
        !m_valueValid)
        return wxS("N/A");
    return m_gd->formatValue(m_value);
}

wxString QuorGaugeAgg::unitText()
{
    if (m_gd == nullptr)
        return wxString();
    wxString text = m_gd->getUnit();
    const int32_t scale = m_gd->getScale();
    if (scale != 1)
        text += wxString::Format(wxS(" x %i"), static_cast<int>(scale));
    return text;
}

wxString QuorGaugeAgg::splitTitle(const wxString& title)
{
    wxString text = title;
    const int blank = text.Find(' ');
    if (blank != wxNOT_FOUND)
        text[static_cast<size_t>(blank)] = '\n';
    return text;
}

wxPoint QuorGaugeAgg::placeText(int angle, int position, const wxSize& extent) const
{
    const double a = angle * kNeedlePi / 180.0;
    const double p = position / 100.0;
    return wxPoint(m_centreX + Math::pixelCoord(std::sin(a) * m_faceRadius * p - extent.GetWidth() / 2),
                   m_centreY + Math::pixelCoord(std::cos(a) * m_faceRadius * p - extent.GetHeight() / 2));
}

void QuorGaugeAgg::forgetEarlierInput()
{
    QuorWidgetBase::forgetEarlierInput();
    m_firstValue = true;
}

void QuorGaugeAgg::SetValue(double value)
{
    // A repeated value changes nothing, except the very first one and one whose validity
    // changed ("N/A" or its text).
    if (value == m_lastValue && !m_firstValue && m_valueValid == m_lastValid)
        return;
    if (m_gd == nullptr)
    {
        m_value = 0.0;
        return;
    }
    m_value = value;
    m_lastValue = value;
    m_lastValid = m_valueValid;
    m_firstValue = false;
    trackPeaks(value);
    // A move too small for a pixel (or, anti-aliased, for the rasterizer's sub-pixel step)
    // and the same text leave the picture as it is. Geometry still to be laid out is no
    // measure of that.
    std::vector<long> shown = shownMarks();
    if (!m_backgroundDirty && shown == m_requestedMarks)
        return;
    m_requestedMarks = std::move(shown);
    // On the plain face only the parts the value moved change: their old and new pixels are
    // all a repaint needs.
    MovingParts next;
    if (m_shownPartsKnown && !m_backgroundDirty && movingParts(next))
    {
        ++m_repaintRequests;
        ++m_partRepaints;
        for (int part = 0; part < kMovingParts; ++part)
            if (!next.same(m_shownParts, part))
                for (const wxRect& box : {m_shownParts.boxes[part], next.boxes[part]})
                    if (!box.IsEmpty())
                        RefreshRect(box, false);
        return;
    }
    requestRepaint();
}

bool QuorGaugeAgg::MovingParts::same(const MovingParts& other, int part) const
{
    return boxes[part] == other.boxes[part] && texts[part] == other.texts[part] &&
           std::equal(corners[part], corners[part] + 3, other.corners[part]);
}

bool QuorGaugeAgg::movingParts(MovingParts& parts)
{
    parts = MovingParts();
    // Where the texts go is worked out by a paint.
    if (m_gd == nullptr || m_graphicsQuality == 2 || m_fitStale)
        return false;
    const auto needle = [this, &parts](int part, double value, double halfWidth) {
        wxPoint* corners = parts.corners[part];
        plainNeedleCorners(value, halfWidth, corners);
        wxPoint low = corners[0];
        wxPoint high = corners[0];
        for (int i = 1; i < 3; ++i)
        {
            low = wxPoint(std::min(low.x, corners[i].x), std::min(low.y, corners[i].y));
            high = wxPoint(std::max(high.x, corners[i].x), std::max(high.y, corners[i].y));
        }
        // The outline's half pixel, the offset and the smoothing reach less than this beyond
        // the corners.
        parts.boxes[part] = wxRect(low, high).Inflate(3);
    };
    needle(kValueNeedle, m_value, m_needleHalfWidth);
    needle(kPeakMaxNeedle, m_peakMax, m_needleHalfWidth * 0.4);
    needle(kPeakMinNeedle, m_peakMin, m_needleHalfWidth * 0.4);
    wxRect valueBox;
    if (m_valueTextHeight != 0.0)
    {
        const wxString text = valueText();
        wxRect placed;
        const auto place = [this, &placed](const wxSize& extent) {
            placed = wxRect(placeText(m_valueAngle, m_valuePosition, extent), extent);
            return placed.GetPosition();
        };
        wxSize extent;
        if (!m_valueLayout.measureAhead(text, extent, parts.boxes[kValueText], place))
            return false;
        parts.texts[kValueText] = text;
        // The labels keep off the value's pixels, as a paint records them.
        valueBox = parts.boxes[kValueText];
    }
    if (!m_valueValid)
        return true;
    const wxString valueShown = m_gd->formatValue(m_value);
    const double peaks[] = {m_peakMax, m_peakMin};
    wxRect otherLabel;
    for (int i = 0; i < 2; ++i)
    {
        const wxString label = m_gd->formatValue(peaks[i]);
        if (label == valueShown)
            continue;
        bool found = false;
        wxRect box;
        wxRect ink;
        const auto place = [&](const wxSize& extent) {
            wxPoint at;
            found = placePeakLabel(peaks[i], extent, ink, valueBox, otherLabel, at);
            box = ink;
            box.Offset(at);
            return at;
        };
        const int part = kPeakMaxLabel + i;
        // Each size as drawPeakLabels tries it, in the layout kept for that size.
        for (int size = 0; size < peakLabelSizesTried() && !found; ++size)
        {
            wxSize extent;
            if (!m_peakLayouts[i][size].measureAhead(label, extent, ink, [](const wxSize&) { return wxPoint(0, 0); }) ||
                !m_peakLayouts[i][size].measureAhead(label, extent, parts.boxes[part], place))
                return false;
        }
        if (!found)
        {
            parts.boxes[part] = wxRect();
            continue;
        }
        parts.texts[part] = label;
        otherLabel = box;
    }
    return true;
}

bool QuorGaugeAgg::outsidePaint(int part) const
{
    const wxRect& box = m_paintParts.boxes[part];
    return m_paintRegion != nullptr && !box.IsEmpty() && m_paintRegion->Contains(box) == wxOutRegion;
}

std::vector<long> QuorGaugeAgg::shownMarks()
{
    std::vector<long> marks;
    const bool smooth = m_graphicsQuality == 2 && theme().m_pointerAA != 0;
    const auto mark = [smooth](double coordinate) {
        return smooth ? std::lround(std::max(-1e9, std::min(1e9, std::isnan(coordinate) ? 0.0 : coordinate * 256.0)))
                      : static_cast<long>(Math::pixelCoord(coordinate));
    };
    if (m_valueTextHeight != 0.0)
        for (const wxUniChar c : valueText())
            marks.push_back(static_cast<long>(c.GetValue()));
    marks.push_back(-1);
    const std::pair<double, double> needles[] = {
        {m_peakMax, m_needleHalfWidth * 0.4}, {m_peakMin, m_needleHalfWidth * 0.4}, {m_value, m_needleHalfWidth}};
    for (const auto& needle : needles)
    {
        wxRealPoint corners[3];
        needlePolygon(needle.first, needle.second, corners);
        for (const wxRealPoint& corner : corners)
        {
            marks.push_back(mark(corner.x));
            marks.push_back(mark(corner.y));
        }
    }
    if (!m_valueValid || m_gd == nullptr)
        return marks;
    // The peak labels: their text, and their place to half a pixel (a label is centred on it).
    const double radius = peakLabelRadius();
    const wxString valueShown = m_gd->formatValue(m_value);
    for (const double peak : {m_peakMax, m_peakMin})
    {
        const wxString label = m_gd->formatValue(peak);
        if (label == valueShown)
            continue;
        for (const wxUniChar c : label)
            marks.push_back(static_cast<long>(c.GetValue()));
        const double a = valueToAngle(peak);
        marks.push_back(Math::pixelCoord(std::floor(2.0 * (m_centreX + std::cos(a) * radius))));
        marks.push_back(Math::pixelCoord(std::floor(2.0 * (m_centreY + std::sin(a) * radius))));
        marks.push_back(-2);
    }
    return marks;
}

void QuorGaugeAgg::renderBackground()
{
    updateGeometry();
    delete m_background;
    m_background = nullptr;
    delete m_cap;
    m_cap = nullptr;
    ++m_backgroundRenders;
    m_zonesDrawn = 0;
    if (m_side <= 0 || !(m_outerRadius > 0.0))
        return;
    const WidgetThemeTable& look = theme();
    const wxColour begin = needleColour(look.m_faceBorderB);
    const wxColour end = needleColour(look.m_faceBorderE);

    wxAgg agg(m_side, m_side);
    agg.fillCircleGradient(begin, end, m_gradientAngle, m_centreX, m_centreY, m_outerRadius);
    agg.fillCircleGradient(end, begin, m_gradientAngle, m_centreX, m_centreY, m_bezelRadius);
    agg.setBrushColour(needleColour(look.m_faceBackground));
    agg.fillCircle(m_centreX, m_centreY, m_faceRadius);
    if (m_gd != nullptr)
    {
        drawZones(agg);
        drawTicks(&agg, nullptr);
    }
    m_background = agg.getBitmap();

    const int capSide = static_cast<int>(2.0 * m_capRadius);
    if (capSide <= 0)
        return;
    wxAgg cap(capSide, capSide);
    cap.fillCircleGradient(begin, end, m_gradientAngle, m_capRadius, m_capRadius, m_capRadius);
    cap.setBrushColour(wxAgg::blendColour(begin, end, 0.5));
    cap.fillCircle(m_capRadius, m_capRadius, m_capInnerRadius);
    m_cap = cap.getBitmap();
}

void QuorGaugeAgg::drawZones(wxAgg& agg)
{
    const double lo = m_gd->getLo();
    const double hi = m_gd->getHi();
    const double start = m_gd->getStartAngleRad();
    const double factor = scaleFactor();
    const double width = m_tickOuterRadius - m_tickInnerRadius;
    const double radius = m_tickInnerRadius + width * 0.5;
    const ColourDefineHash& named = theme().m_colorDefines;
    const size_t count = std::min<size_t>(m_gd->m_coloredAreas.GetCount(), kNeedleMaxCount);
    for (size_t i = 0; i < count; ++i)
    {
        const ColoredArea& area = m_gd->m_coloredAreas[i];
        const double from = area.min;
        const double to = area.max;
        // An area that reaches outside the scale is left out, not clipped.
        if (!std::isfinite(from) || !std::isfinite(to) || from > to || lo > from || to > hi || from == to)
            continue;
        const auto found = named.find(area.colorname);
        if (found == named.end())
            continue;
        agg.setPenColour(needleColour(found->second));
        agg.drawArc(m_centreX, m_centreY, radius, start + (from - lo) * factor, (to - from) * factor, width);
        ++m_zonesDrawn;
    }
}

void QuorGaugeAgg::drawTicks(wxAgg* agg, wxDC* dc)
{
    const int32_t major = m_gd->getMajorDiv();
    const int32_t minor = m_gd->getMinorDiv();
    // Without divisions there is no step between ticks.
    if (major < 1 || minor < 1)
        return;
    const long long count = static_cast<long long>(major) * minor;
    if (count > kNeedleMaxCount)
        return;
    const double start = m_gd->getStartAngleRad();
    const double step = m_gd->getSweepAngleRad() / static_cast<double>(count);
    const wxColour colour = needleColour(theme().m_faceDiv);
    if (agg != nullptr)
        agg->setPenColour(colour);
    if (dc != nullptr)
        dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    for (long long i = 0; i <= count; ++i)
    {
        const double a = start + static_cast<double>(i) * step;
        const double x1 = m_centreX + std::cos(a) * m_tickOuterRadius;
        const double y1 = m_centreY + std::sin(a) * m_tickOuterRadius;
        const double x2 = m_centreX + std::cos(a) * m_tickInnerRadius;
        const double y2 = m_centreY + std::sin(a) * m_tickInnerRadius;
        if (agg != nullptr)
            agg->drawLine(x1, y1, x2, y2, i % minor == 0 ? 3.0 : 1.0, 0);
        if (dc != nullptr)
            dc->DrawLine(Math::pixelCoord(x1), Math::pixelCoord(y1), Math::pixelCoord(x2), Math::pixelCoord(y2));
    }
}

void QuorGaugeAgg::drawGaugeNumbers(wxDC& dc)
{
    if (m_gd == nullptr)
    {
        Logger::logMessage(0, "QuorGaugeAgg::drawGaugeNumbers() - m_gd = NULL");
        return;
    }
    if (!(m_labelHeight > 1.0))
        return;
    const int32_t major = m_gd->getMajorDiv();
    if (major < 1)
        return;
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : m_baseFont;
    font.SetPointSize(needlePoints(readablePoints(m_labelHeight)));
    dc.SetFont(font);
    dc.SetTextForeground(needleColour(theme().m_textDiv));
    m_lastPaint.labelFont = font;
    const size_t count = std::min<size_t>(m_gd->m_scaleLabels.GetCount(), kNeedleMaxCount);
    for (size_t i = 0; i < count; ++i)
    {
        const wxString& label = m_gd->m_scaleLabels[i];
        const wxRect box = i < m_numeralRects.size() ? m_numeralRects[i] : wxRect();
        dc.DrawText(label, i < m_numeralCorners.size() ? m_numeralCorners[i] : box.GetPosition());
        m_lastPaint.labelRects.push_back(box);
        ++m_lastPaint.labels;
    }
}

void QuorGaugeAgg::useTextFont(wxDC& dc, double size, const wxColour& colour)
{
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : m_baseFont;
    font.SetPointSize(needlePoints(size));
    dc.SetFont(font);
    dc.SetTextForeground(needleColour(colour));
}

void QuorGaugeAgg::drawValueText(wxDC& dc)
{
    if (m_valueTextHeight == 0.0)
        return;
    useTextFont(dc, m_valuePoints, theme().m_textValue);
    const wxString text = valueText();
    const wxSize extent = m_valueLayout.measure(dc, text);
    const wxPoint at = placeText(m_valueAngle, m_valuePosition, extent);
    if (!outsidePaint(kValueText))
        m_valueLayout.draw(dc, text, at);
    m_lastPaint.valueFont = dc.GetFont();
    // Its pixels, as the texts around it were placed by theirs.
    m_lastPaint.valueRect = m_valueLayout.inked(dc, text, at);
    dc.SetFont(m_baseFont);
    m_lastPaint.value = true;
}

void QuorGaugeAgg::drawUnitText(wxDC& dc)
{
    if (m_unitTextHeight == 0.0)
        return;
    useTextFont(dc, m_unitPoints, theme().m_textSuffix);
    dc.DrawText(unitText(), m_unitCorner);
    m_lastPaint.unitFont = dc.GetFont();
    dc.SetFont(m_baseFont);
    m_lastPaint.unit = true;
    m_lastPaint.unitRect = m_unitBox;
}

void QuorGaugeAgg::drawTextsAndNeedles(wxDC& dc)
{
    if (m_gd != nullptr)
        drawValueText(dc);
    drawGaugeNumbers(dc);
    if (m_gd == nullptr)
        return;
    drawUnitText(dc);
    drawTitle(dc);
    drawNeedles(dc);
}

void QuorGaugeAgg::drawTitle(wxDC& dc)
{
    if (m_titleFontSize == 0)
        return;
    const wxString title = getTitle();
    m_lastPaint.title = true;
    if (m_side <= kNeedleMaxSideForLines)
    {
        useTextFont(dc, m_titlePoints, theme().m_textTitle);
        DrawHelper::drawMultiLineText(dc, m_titleText, m_titleCorner, wxALIGN_CENTER);
        m_lastPaint.titleText = m_titleText;
        m_lastPaint.titleRect = m_titleBox;
        m_lastPaint.titleFont = dc.GetFont();
    }
    else
    {
        useTextFont(dc, std::ceil(m_titleFontSize * 1.5), theme().m_textTitle);
        const wxSize size = dc.GetSize();
        const double spread = 360.0 - (static_cast<double>(m_gd->getEndAngle()) - m_gd->getStartAngle());
        const double maxHeight = std::ceil(m_titleFontSize * 1.7);
        DrawHelper::DrawArcText(dc, title,
                                wxPoint(static_cast<int>(size.GetWidth() * 0.5), static_cast<int>(size.GetHeight() * 0.5)),
                                m_faceRadius * 0.7 * 1.1, m_gd->getTitleAngle(), spread,
                                static_cast<int16_t>(std::max(-1.0, std::min(32767.0, maxHeight))));
        m_lastPaint.titleOnArc = true;
        m_lastPaint.titleText = title;
    }
    dc.SetFont(m_baseFont);
}

double QuorGaugeAgg::hubRadius() const
{
    if (m_graphicsQuality == 2)
        return m_capRadius;
    const int penWidth = Math::pixelCoord(m_outerRadius - m_faceRadius);
    return m_capRadius + std::max(0, penWidth) / 2.0 + 1.0;
}

bool QuorGaugeAgg::faceClear(const wxRect& box, const std::vector<wxRect>& others, bool hub, const double* span)
{
    if (box.IsEmpty())
        return true;
    // Inside the face, which the bezel rings.
    double farthest = 0.0;
    const wxPoint corners[] = {box.GetTopLeft(), box.GetTopRight(), box.GetBottomLeft(), box.GetBottomRight()};
    for (const wxPoint& corner : corners)
        farthest = std::max(farthest, std::hypot(corner.x + 0.5 - m_centreX, corner.y + 0.5 - m_centreY));
    if (farthest >= m_faceRadius - 1.0)
        return false;
    // A marker's label close beside a number of the scale reads as one of them: it keeps a
    // wider berth.
    const int berth = span != nullptr ? kNeedlePeakLabelBerth : 1;
    for (const wxRect& numeral : m_numeralRects)
        if (wxRect(numeral).Inflate(berth).Intersects(box))
            return false;
    for (const wxRect& other : others)
        if (!other.IsEmpty() && wxRect(other).Inflate(1).Intersects(box))
            return false;
    // The hub: the nearest point of the box to the centre lies outside it.
    const double nx = std::max<double>(box.GetLeft(), std::min<double>(m_centreX, box.GetRight() + 1));
    const double ny = std::max<double>(box.GetTop(), std::min<double>(m_centreY, box.GetBottom() + 1));
    if (hub && std::hypot(nx - m_centreX, ny - m_centreY) < hubRadius())
        return false;
    const wxRect margin = wxRect(box).Inflate(1);
    if (triangleMeetsRect(m_restCorners, margin))
        return false;
    // Nowhere the needle goes: a text it passes over is hidden at some reading.
    const double start = m_gd->getStartAngleRad();
    if (span != nullptr ? onNeedlePath(box, span[0], span[1])
                        : onNeedlePath(box, start, start + m_gd->getSweepAngleRad()))
        return false;
    // The ticks, where the box reaches their ring.
    const int32_t major = m_gd->getMajorDiv();
    const int32_t minor = m_gd->getMinorDiv();
    if (farthest < m_tickInnerRadius || major < 1 || minor < 1)
        return true;
    const long long count = static_cast<long long>(major) * minor;
    if (count > kNeedleMaxCount)
        return true;
    const double step = m_gd->getSweepAngleRad() / static_cast<double>(count);
    for (long long i = 0; i <= count; ++i)
    {
        const double a = start + static_cast<double>(i) * step;
        const wxPoint outer(Math::pixelCoord(m_centreX + std::cos(a) * m_tickOuterRadius),
                            Math::pixelCoord(m_centreY + std::sin(a) * m_tickOuterRadius));
        const wxPoint inner(Math::pixelCoord(m_centreX + std::cos(a) * m_tickInnerRadius),
                            Math::pixelCoord(m_centreY + std::sin(a) * m_tickInnerRadius));
        const wxPoint tick[3] = {outer, inner, inner};
        if (triangleMeetsRect(tick, margin))
            return false;
    }
    return true;
}

bool QuorGaugeAgg::onNeedlePath(const wxRect& box, double from, double to) const
{
    if (box.IsEmpty() || !(to >= from) || !std::isfinite(from) || !std::isfinite(to))
        return false;
    const double sweep = std::min(to - from, 2.0 * kNeedlePi);
    // The needle is widest at its root: the box grows by the needle's half width where it
    // comes nearest the centre, and a pixel.
    const double cx = m_centreX + 0.5;
    const double cy = m_centreY + 0.5;
    const double nx = std::max<double>(box.GetLeft(), std::min<double>(cx, box.GetRight() + 1));
    const double ny = std::max<double>(box.GetTop(), std::min<double>(cy, box.GetBottom() + 1));
    const double nearest = std::hypot(nx - cx, ny - cy);
    const double reach = m_tickOuterRadius;
    if (nearest > reach)
        return false;
    const double grow = m_needleHalfWidth * std::max(0.0, 1.0 - nearest / reach) + 1.0;
    const double left = box.GetLeft() - grow - cx;
    const double top = box.GetTop() - grow - cy;
    const double right = box.GetRight() + 1 + grow - cx;
    const double bottom = box.GetBottom() + 1 + grow - cy;
    if (left <= 0.0 && right >= 0.0 && top <= 0.0 && bottom >= 0.0)
        return true;
    // The angles the box's part inside the needle's reach takes, seen from the centre: they
    // lie at its corners inside that reach and where its edges cross the reach's circle.
    std::vector<double> angles;
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (const auto& corner : corners)
        if (std::hypot(corner[0], corner[1]) <= reach)
            angles.push_back(std::atan2(corner[1], corner[0]));
    const auto crossings = [&](double fixed, double low, double high, bool vertical) {
        if (std::fabs(fixed) > reach)
            return;
        const double half = std::sqrt(reach * reach - fixed * fixed);
        for (const double along : {-half, half})
            if (along >= low && along <= high)
                angles.push_back(vertical ? std::atan2(along, fixed) : std::atan2(fixed, along));
    };
    crossings(left, top, bottom, true);
    crossings(right, top, bottom, true);
    crossings(top, left, right, false);
    crossings(bottom, left, right, false);
    if (angles.empty())
        return false;
    // Less than half a turn wide, as the centre lies outside: measured from the first.
    double low = 0.0;
    double high = 0.0;
    for (const double a : angles)
    {
        const double d = std::remainder(a - angles.front(), 2.0 * kNeedlePi);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    const double first = std::fmod(std::fmod(angles.front() + low - from, 2.0 * kNeedlePi) + 2.0 * kNeedlePi,
                                   2.0 * kNeedlePi);
    return first <= sweep || first + (high - low) >= 2.0 * kNeedlePi;
}

std::vector<int> QuorGaugeAgg::placeAngles(int asked) const
{
    std::vector<int> angles = {asked};
    if (m_gd == nullptr)
        return angles;
    const double sweep = m_gd->getSweepAngle();
    if (!(sweep < 360.0 && sweep > 0.0))
        return angles;
    // The gap's middle in window degrees, then as a text's angle (from straight below,
    // counter-clockwise as the window sees it).
    const double middle = m_gd->getStartAngle() + sweep + (360.0 - sweep) / 2.0;
    const int gap = static_cast<int>(std::lround(std::fmod(std::fmod(90.0 - middle, 360.0) + 360.0, 360.0)));
    for (const int beside : {0, 10, -10, 20, -20, 30, -30})
    {
        const int angle = (gap + beside + 360) % 360;
        if (std::find(angles.begin(), angles.end(), angle) == angles.end())
            angles.push_back(angle);
    }
    return angles;
}

QuorGaugeAgg::TextInk QuorGaugeAgg::measureInk(wxDC& dc, const wxString& text, bool lines)
{
    TextInk measured;
    if (!lines)
    {
        measured.extent = dc.GetTextExtent(text);
        measured.ink = m_inkProbe.inked(dc, text, wxPoint(0, 0));
        return measured;
    }
    measured.extent = dc.GetMultiLineTextExtent(text);
    for (const auto& line : DrawHelper::multiLineTextPlaces(dc, text, wxPoint(0, 0), wxALIGN_CENTER))
    {
        const wxRect ink = m_inkProbe.inked(dc, line.first, line.second);
        measured.ink = measured.ink.IsEmpty() ? ink : ink.IsEmpty() ? measured.ink : measured.ink.Union(ink);
    }
    return measured;
}

QuorGaugeAgg::PlacedInk QuorGaugeAgg::placedInk(const TextInk& text) const
{
    return [this, text](int angle, int position) {
        wxRect ink = text.ink;
        if (!ink.IsEmpty())
            ink.Offset(placeText(angle, position, text.extent));
        return ink;
    };
}

bool QuorGaugeAgg::fitPlaceAnywhere(int angle, int position, const PlacedInk& inkAt, const std::vector<wxRect>& others,
                                    wxRect& box, int& chosenAngle, int& chosen, bool hub)
{
    for (const int tried : placeAngles(angle))
        if (fitPlace(tried, position, inkAt, others, box, chosen, hub))
        {
            chosenAngle = tried;
            return true;
        }
    chosenAngle = angle;
    return fitPlace(angle, position, inkAt, others, box, chosen, hub);
}

bool QuorGaugeAgg::fitPlace(int angle, int position, const PlacedInk& inkAt, const std::vector<wxRect>& others,
                            wxRect& box, int& chosen, bool hub)
{
    // The nearest place first, on either side of the one asked for, out to both ends.
    for (int step = 0; step <= 200; ++step)
    {
        const int at = position + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
        if (at < 0 || at > 100)
            continue;
        box = inkAt(angle, at);
        chosen = at;
        if (faceClear(box, others, hub))
            return true;
    }
    box = inkAt(angle, position);
    chosen = position;
    return false;
}

// The descriptor's places and sizes hold where they leave the texts clear of each other and of
// the scale; where they do not (a two-line title on the hub, a wide value over the needle's
// rest) a text moves to the nearest clear place and, failing that, takes a smaller face down
// to one that still reads.
void QuorGaugeAgg::fitTexts(wxDC& dc)
{
    const wxString title = getTitle();
    const wxString unit = unitText();
    if (!m_fitStale && title == m_fitTitle && unit == m_fitUnit)
        return;
    m_fitStale = false;
    m_fitTitle = title;
    m_fitUnit = unit;
    m_smallestText = kNeedleSmallestText;
    m_numeralRects.clear();
    m_numeralCorners.clear();
    m_unitBox = wxRect();
    m_titleBox = wxRect();
    m_titleText = splitTitle(title);
    m_unitPoints = readablePoints(std::ceil(m_unitTextHeight));
    m_valuePoints = readablePoints(m_valueTextHeight);
    m_titlePoints = readablePoints(std::ceil(m_titleFontSize * 1.5));
    if (m_gd == nullptr)
        return;
    m_valuePosition = m_gd->getValuePos();
    m_valueAngle = m_gd->getValueAngle();
    plainNeedleCorners(m_gd->getLo(), m_needleHalfWidth, m_restCorners);
    const wxFont before = dc.GetFont();
    dc.SetFont(m_baseFont.IsOk() ? m_baseFont : *wxNORMAL_FONT);
    const int32_t major = m_gd->getMajorDiv();
    if (m_labelHeight > 1.0 && major >= 1)
    {
        useTextFont(dc, readablePoints(m_labelHeight), theme().m_textDiv);
        const double start = m_gd->getStartAngleRad();
        const double step = m_gd->getSweepAngleRad() / major;
        const size_t count = std::min<size_t>(m_gd->m_scaleLabels.GetCount(), kNeedleMaxCount);
        for (size_t i = 0; i < count; ++i)
        {
            const double a = start + static_cast<double>(i) * step;
            const int x = Math::pixelCoord(m_centreX + std::cos(a) * m_labelRadius);
            const int y = Math::pixelCoord(m_centreY + std::sin(a) * m_labelRadius);
            const wxSize extent = dc.GetTextExtent(m_gd->m_scaleLabels[i]);
            const wxPoint corner(x - extent.GetWidth() / 2, y - extent.GetHeight() / 2);
            m_numeralCorners.push_back(corner);
            m_numeralRects.push_back(m_inkProbe.inked(dc, m_gd->m_scaleLabels[i], corner));
        }
        dc.SetFont(m_baseFont);
    }
    std::vector<wxRect> taken;
    int chosen = 0;
    // A size is tried at every place before the next smaller one.
    int chosenAngle = 0;
    const auto fit = [&](double largest, double smallest, int angle, int position,
                         const std::function<PlacedInk(double)>& measure, double& points, wxRect& box, int& chosenAngle,
                         int& chosen) {
        for (double size = largest; size >= smallest; size -= 1.0)
            if (fitPlaceAnywhere(angle, position, measure(size), taken, box, chosenAngle, chosen))
            {
                points = size;
                return true;
            }
        points = largest;
        chosenAngle = angle;
        fitPlace(angle, position, measure(largest), taken, box, chosen);
        return false;
    };
    // Room for the widest text the value shows, so that it keeps its place as it changes: each
    // is placed by its own extent, as the paint places it.
    const wxString widest[] = {m_gd->formatValue(m_gd->getLo()), m_gd->formatValue(m_gd->getHi()), wxS("N/A")};
    const auto valueInk = [&](double size) -> PlacedInk {
        useTextFont(dc, size, theme().m_textValue);
        std::vector<PlacedInk> texts;
        for (const wxString& text : widest)
            texts.push_back(placedInk(measureInk(dc, text, false)));
        return [texts](int angle, int position) {
            wxRect all;
            for (const PlacedInk& text : texts)
            {
                const wxRect ink = text(angle, position);
                all = all.IsEmpty() ? ink : ink.IsEmpty() ? all : all.Union(ink);
            }
            return all;
        };
    };
    const auto unitInk = [&](double size) {
        useTextFont(dc, size, theme().m_textSuffix);
        return measureInk(dc, unit, false);
    };
    // The value first, as large as leaves room, then the title, then the unit, the smallest
    // and easiest placed: the gap the needle leaves them seldom holds all three where the
    // descriptor puts them, and a smaller value leaves the others room.
    const double valueLargest = readablePoints(m_valueTextHeight);
    const double valueSmallest = m_smallestText;
    const wxString askedTitle = m_titleText;
    const auto layOut = [&]() {
        bool whole = true;
        for (double valueSize = valueLargest;; valueSize -= 1.0)
        {
            const bool last = !(valueSize - 1.0 >= valueSmallest);
            taken.clear();
            m_unitBox = wxRect();
            m_titleBox = wxRect();
            m_titleText = askedTitle;
            whole = true;
            if (m_valueTextHeight != 0.0)
            {
                wxRect box;
                m_valueAngle = m_gd->getValueAngle();
                m_valuePosition = askedPosition(m_gd->getValuePos());
                whole = fit(valueSize, valueSize, m_gd->getValueAngle(), m_valuePosition, valueInk, m_valuePoints,
                            box, m_valueAngle, m_valuePosition);
                taken.push_back(box);
            }
            // The unit around whatever else has a place, as large as it can be.
            bool unitPlaced = false;
            const auto placeUnit = [&](const std::vector<wxRect>& around) {
                if (m_unitTextHeight == 0.0)
                    return true;
                const std::vector<wxRect> before = taken;
                taken = around;
                const double largest = readablePoints(std::ceil(m_unitTextHeight));
                const bool placed = fit(
                    largest, m_smallestText, m_gd->getUnitAngle(), askedPosition(m_gd->getUnitPos()),
                    [&](double size) { return placedInk(unitInk(size)); }, m_unitPoints, m_unitBox, chosenAngle,
                    chosen);
                m_unitCorner = placeText(chosenAngle, chosen, unitInk(m_unitPoints).extent);
                taken = before;
                unitPlaced = true;
                return placed;
            };
            if ((whole || last) && m_titleFontSize != 0 && m_side <= kNeedleMaxSideForLines)
            {
                bool placed = false;
                // A title form and size that leave the unit a place before one that does not.
                m_titleBox = fitTitle(dc, m_titleText, taken, &placed, [&](const wxRect& title) {
                    std::vector<wxRect> around = taken;
                    around.push_back(title);
                    return placeUnit(around);
                });
                // The unit was placed around the title's box only where that box was taken.
                unitPlaced = placed;
                if (!placed)
                {
                    m_titleText = askedTitle;
                    m_titleBox = fitTitle(dc, m_titleText, taken, &placed);
                }
                m_titlePoints = needlePoints(dc.GetFont().GetPointSize());
                taken.push_back(m_titleBox);
                whole = whole && placed;
            }
            if ((whole || last) && !unitPlaced)
                whole = placeUnit(taken) && whole;
            if (!m_unitBox.IsEmpty())
                taken.push_back(m_unitBox);
            if (whole || last || m_valueTextHeight == 0.0)
                break;
        }
        return whole;
    };
    // Where the descriptor's places leave no room, the texts are packed down the gap from the
    // hub, each at the first place clear of those before it: a small dial holds all three in
    // faces that read only that way.
    const auto layOutAnyway = [&]() {
        if (layOut())
            return true;
        m_packTexts = true;
        const bool packed = layOut();
        m_packTexts = false;
        return packed;
    };
    // Where that fails too, a point smaller; and failing that the descriptor's places stand.
    if (!layOutAnyway())
    {
        m_smallestText = kNeedleCrowdedText;
        if (!layOutAnyway())
            layOut();
    }
    dc.SetFont(before);
}

// A title placed where it would run into the numbers, the ticks, the hub or the other texts
// moves to the nearest clear place; one too wide for the free middle takes a line per word and
// a smaller face, down to one that still reads. Leaves the dc with the title's font and
// m_titleCorner where the title is drawn; the result is the title's pixels.
wxRect QuorGaugeAgg::fitTitle(wxDC& dc, wxString& text, const std::vector<wxRect>& others, bool* placed,
                              const std::function<bool(const wxRect&)>& rest)
{
    if (placed != nullptr)
        *placed = true;
    const double largest = readablePoints(std::ceil(m_titleFontSize * 1.5));
    const double smallest = m_smallestText;
    const int position = askedPosition(m_gd->getTitlePos());
    const int angle = m_gd->getTitleAngle();
    const wxString asked = text;
    wxString oneLine = asked;
    oneLine.Replace("\n", " ");
    wxString perWord = oneLine;
    perWord.Replace(" ", "\n");
    // Where the two lines find no room (a small dial has little between its hub and the
    // numbers at the top), one line may, and failing that a line per word.
    // Two lines of about one width, broken at the blank nearest the middle.
    wxString balanced = oneLine;
    size_t best = wxString::npos;
    for (size_t i = 0; i < oneLine.length(); ++i)
        if (oneLine[i] == ' ' &&
            (best == wxString::npos || std::labs(long(2 * i) - long(oneLine.length())) <
                                           std::labs(long(2 * best) - long(oneLine.length()))))
            best = i;
    if (best != wxString::npos)
        balanced[best] = '\n';
    std::vector<wxString> forms = {asked};
    for (const wxString& form : {balanced, oneLine, perWord})
        if (std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(form);
    wxRect box;
    // On a dial too small for any of them between its hub and its numbers the title may reach
    // the hub rather than the scale.
    for (const bool hub : {true, false})
        for (const wxString& form : forms)
        {
            text = form;
            for (double size = largest; size >= smallest; size -= 1.0)
            {
                useTextFont(dc, size, theme().m_textTitle);
                const TextInk title = measureInk(dc, text, true);
                // Each angle in turn: a title a little to one side may leave the texts still to
                // come the room that one straight below takes.
                for (const int tried : placeAngles(angle))
                {
                    int chosen = 0;
                    if (!fitPlace(tried, position, placedInk(title), others, box, chosen, hub))
                        continue;
                    m_titleCorner = placeText(tried, chosen, title.extent);
                    if (!rest)
                        return box;
                    // The texts still to come placed around this one; the title's font kept.
                    const wxFont font = dc.GetFont();
                    const bool room = rest(box);
                    dc.SetFont(font);
                    if (room)
                        return box;
                }
            }
        }
    if (placed != nullptr)
        *placed = false;
    text = asked;
    useTextFont(dc, smallest, theme().m_textTitle);
    const TextInk title = measureInk(dc, text, true);
    m_titleCorner = placeText(angle, position, title.extent);
    return placedInk(title)(angle, position);
}

double QuorGaugeAgg::peakLabelSize() const
{
    return readablePoints(std::ceil(m_labelHeight * 0.8));
}

int QuorGaugeAgg::peakLabelSizesTried() const
{
    int sizes = 0;
    while (sizes < kPeakLabelSizes && peakLabelSize() - sizes >= m_smallestText)
        ++sizes;
    return sizes;
}

double QuorGaugeAgg::peakLabelRadius() const
{
    return std::max(m_labelRadius, m_tickInnerRadius - peakLabelSize() * 1.2);
}

// On its needle or beside it, from the numbers' ring inwards, nearest the needle first; the
// side of higher values before the other.
bool QuorGaugeAgg::placePeakLabel(double peak, const wxSize& extent, const wxRect& ink, const wxRect& valueBox,
                                  const wxRect& otherLabel, wxPoint& at)
{
    const double a = valueToAngle(peak);
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    std::vector<wxRect> others = {m_unitBox, m_titleBox, valueBox, otherLabel};
    // Off the needle's path between the markers, the markers' own needles with it: the value's
    // needle goes there, and a label on a needle does not read. Beyond its own marker a label
    // stays clear until the marker moves on. The markers' angles as their tips' pixels give
    // them, which is what tells a repaint whether a label moved.
    const double start = m_gd->getStartAngleRad();
    const auto tipAngle = [&](double value) {
        wxPoint corners[3];
        plainNeedleCorners(value, m_needleHalfWidth * 0.4, corners);
        const double a = std::atan2(corners[0].y - m_centreY, corners[0].x - m_centreX);
        return start + std::fmod(std::fmod(a - start, 2.0 * kNeedlePi) + 2.0 * kNeedlePi, 2.0 * kNeedlePi);
    };
    const double low = tipAngle(m_peakMin);
    const double high = tipAngle(m_peakMax);
    const double span[2] = {std::min(low, high), std::max(low, high)};
    const double outer = peakLabelRadius();
    const double inner = hubRadius();
    const double reach = extent.GetWidth() + extent.GetHeight();
    for (double r = outer; r >= inner; r -= 2.0)
        for (double side = 0.0; side <= reach; side += 2.0)
            for (const double sign : {1.0, -1.0})
            {
                if (side == 0.0 && sign < 0.0)
                    continue;
                const double x = m_centreX + ux * r - uy * side * sign;
                const double y = m_centreY + uy * r + ux * side * sign;
                const wxPoint corner(Math::pixelCoord(x - extent.GetWidth() / 2.0),
                                     Math::pixelCoord(y - extent.GetHeight() / 2.0));
                wxRect box = ink;
                box.Offset(corner);
                if (!faceClear(box, others, true, span))
                    continue;
                at = corner;
                return true;
            }
    at = wxPoint(Math::pixelCoord(m_centreX + ux * outer - extent.GetWidth() / 2.0),
                 Math::pixelCoord(m_centreY + uy * outer - extent.GetHeight() / 2.0));
    return false;
}

// Each peak needle that stands apart from the value's needle carries its value beside it, clear
// of the scale and the other texts, so the reading needs no guess against the scale; one with
// no clear place left keeps only its needle.
void QuorGaugeAgg::drawPeakLabels(wxDC& dc)
{
    if (!m_valueValid || m_gd == nullptr)
        return;
    const double peaks[] = {m_peakMax, m_peakMin};
    wxRect otherLabel;
    for (int i = 0; i < 2; ++i)
    {
        const double peak = peaks[i];
        if (m_gd->formatValue(peak) == m_gd->formatValue(m_value))
            continue;
        const wxString text = m_gd->formatValue(peak);
        // A crowded small dial leaves no room for the label's own size: a smaller one, down to
        // the texts' smallest, rather than a marker without its reading; below that it would
        // not read.
        wxSize extent;
        wxRect ink;
        wxPoint at;
        int size = 0;
        bool placed = false;
        for (; size < peakLabelSizesTried(); ++size)
        {
            useTextFont(dc, peakLabelSize() - size, theme().m_textDiv);
            extent = m_peakLayouts[i][size].measure(dc, text);
            ink = m_peakLayouts[i][size].inked(dc, text, wxPoint(0, 0));
            placed = placePeakLabel(peak, extent, ink, m_lastPaint.valueRect, otherLabel, at);
            if (placed)
                break;
        }
        if (!placed)
            continue;
        if (!outsidePaint(kPeakMaxLabel + i))
            m_peakLayouts[i][size].draw(dc, text, at);
        ink.Offset(at);
        m_lastPaint.peakLabels.push_back(text);
        m_lastPaint.peakLabelRects.push_back(ink);
        m_lastPaint.peakLabelFonts.push_back(dc.GetFont());
        otherLabel = ink;
    }
    dc.SetFont(m_baseFont);
}

void QuorGaugeAgg::drawNeedles(wxDC& dc, bool peaks)
{
    wxRealPoint valueNeedle[3];
    needlePolygon(m_value, m_needleHalfWidth, valueNeedle);
    m_lastPaint.valueNeedle.clear();
    for (const wxRealPoint& corner : valueNeedle)
        m_lastPaint.valueNeedle.emplace_back(Math::pixelCoord(corner.x), Math::pixelCoord(corner.y));
    const WidgetThemeTable& look = theme();
    const wxColour peak = look.getMixedPointerColour();
    const struct
    {
        double value;
        double halfWidth;
        wxColour colour;
    } needles[] = {{m_peakMax, m_needleHalfWidth * 0.4, peak},
                   {m_peakMin, m_needleHalfWidth * 0.4, peak},
                   {m_value, m_needleHalfWidth, needleColour(look.m_facePointer)}};
    if (m_graphicsQuality == 2 && look.m_pointerAA != 0)
    {
        wxAgg agg(m_side, m_side);
        for (const auto& needle : needles)
        {
            needlePolygon(needle.value, needle.halfWidth, m_needle);
            RealPointArray points;
            for (const wxRealPoint& corner : m_needle)
                points.Add(corner);
            agg.setBrushColour(needle.colour);
            agg.fillPolygon(points);
        }
        agg.blitTo(dc);
        drawPeakLabels(dc);
        return;
    }
    const int parts[] = {kPeakMaxNeedle, kPeakMinNeedle, kValueNeedle};
    for (int i = 0; i < 3; ++i)
        if ((peaks || i == 2) && !outsidePaint(parts[i]))
            drawPlainNeedle(dc, needles[i].value, needles[i].halfWidth, needles[i].colour);
    drawPeakLabels(dc);
}

void QuorGaugeAgg::plainNeedleCorners(double value, double halfWidth, wxPoint corners[3])
{
    needlePolygon(value, halfWidth, m_needle);
    for (int i = 0; i < 3; ++i)
        corners[i] = wxPoint(Math::pixelCoord(m_needle[i].x), Math::pixelCoord(m_needle[i].y));
}

void QuorGaugeAgg::drawPlainNeedle(wxDC& dc, double value, double halfWidth, const wxColour& colour)
{
    wxPoint corners[3];
    plainNeedleCorners(value, halfWidth, corners);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawPolygon(3, corners, 0, 0, wxODDEVEN_RULE);
}

wxRect QuorGaugeAgg::valueTextInk(wxDC& dc)
{
    if (m_gd == nullptr || m_valueTextHeight == 0.0)
        return wxRect();
    useTextFont(dc, m_valuePoints, theme().m_textValue);
    const wxString text = valueText();
    const wxSize extent = m_valueLayout.measure(dc, text);
    const wxRect ink = m_valueLayout.inked(dc, text, placeText(m_valueAngle, m_valuePosition, extent));
    dc.SetFont(m_baseFont);
    return ink;
}

bool QuorGaugeAgg::peakLayer(wxDC& dc, const wxBitmap& face)
{
    wxGraphicsContext* target = dc.GetGraphicsContext();
    auto* cr = target != nullptr ? static_cast<cairo_t*>(target->GetNativeContext()) : nullptr;
    double scaleX = 0.0;
    double scaleY = 0.0;
    dc.GetUserScale(&scaleX, &scaleY);
    if (cr == nullptr || dc.GetDeviceOrigin() != wxPoint() || dc.GetLogicalOrigin() != wxPoint() || scaleX != 1.0 ||
        scaleY != 1.0 || dc.GetSize() != face.GetSize())
    {
        m_lastPeakKeySet = false;
        return false;
    }
    cairo_surface_t* surface = cairo_get_target(cr);
    const wxColour colour = theme().getMixedPointerColour();
    const double halfWidth = m_needleHalfWidth * 0.4;
    PeakKey key = {static_cast<long>(m_faceRenders),
                   target->OffsetEnabled() ? 1L : 0L,
                   static_cast<long>(target->GetAntialiasMode()),
                   static_cast<long>(colour.GetRGBA()),
                   static_cast<long>(cairo_surface_get_type(surface)),
                   static_cast<long>(cairo_surface_get_content(surface))};
    wxPoint corners[2][3];
    const double peaks[] = {m_peakMax, m_peakMin};
    size_t at = 6;
    for (int i = 0; i < 2; ++i)
    {
        plainNeedleCorners(peaks[i], halfWidth, corners[i]);
        for (const wxPoint& corner : corners[i])
        {
            key[at++] = corner.x;
            key[at++] = corner.y;
        }
    }
    const bool still = m_lastPeakKeySet && key == m_lastPeakKey;
    m_lastPeakKey = key;
    m_lastPeakKeySet = true;
    if (!still)
        return false;
    // The outline's half pixel, the offset and the smoothing reach less than this beyond the
    // corners.
    const wxRect ink = valueTextInk(dc).Inflate(3);
    for (const auto& needle : corners)
        if (!ink.IsEmpty() && triangleMeetsRect(needle, ink))
            return false;
    if (!m_peakLayerKeySet || key != m_peakLayerKey || m_peakLayer == nullptr)
    {
        if (m_peakLayer != nullptr)
            cairo_surface_destroy(m_peakLayer);
        m_peakLayer = nullptr;
        const wxSize size = face.GetSize();
        cairo_surface_t* layer = cairo_surface_create_similar(surface, cairo_surface_get_content(surface),
                                                              size.GetWidth() + 2, size.GetHeight() + 2);
        if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(layer);
            return false;
        }
        // A window's paint is always clipped to its part of the buffer, and a clipped fill on
        // the display's surfaces rounds its edges apart from an unclipped one: the layer is
        // drawn clipped too, on a surface larger than the clip so that the clip stays.
        cairo_t* layerCr = cairo_create(layer);
        cairo_rectangle(layerCr, 0, 0, size.GetWidth(), size.GetHeight());
        cairo_clip(layerCr);
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
        wxGraphicsContext* context = renderer != nullptr ? renderer->CreateContextFromNativeContext(layerCr) : nullptr;
        if (context != nullptr)
        {
            // The same DC drawing as onto the paint, which rasterizes alike on a like surface.
            context->EnableOffset(target->OffsetEnabled());
            context->SetAntialiasMode(target->GetAntialiasMode());
            wxGCDC under(context);
            under.DrawBitmap(face, 0, 0, false);
            for (const double peak : peaks)
                drawPlainNeedle(under, peak, halfWidth, colour);
        }
        cairo_destroy(layerCr);
        if (context == nullptr)
        {
            cairo_surface_destroy(layer);
            return false;
        }
        cairo_surface_flush(layer);
        m_peakLayer = layer;
        m_peakLayerSize = size;
        m_peakLayerKey = key;
        m_peakLayerKeySet = true;
        ++m_peakLayerRenders;
    }
    ++m_peakLayerPaints;
    return true;
}

void QuorGaugeAgg::drawPeakLayer(wxDC& dc)
{
    auto* cr = static_cast<cairo_t*>(dc.GetGraphicsContext()->GetNativeContext());
    cairo_save(cr);
    cairo_set_source_surface(cr, m_peakLayer, 0, 0);
    cairo_rectangle(cr, 0, 0, m_peakLayerSize.GetWidth(), m_peakLayerSize.GetHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

void QuorGaugeAgg::render(wxDC& dc)
{
    m_lastPaint = PaintRecord();
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(m_baseFont.IsOk() ? m_baseFont : *wxNORMAL_FONT);
    if (m_graphicsQuality == 2)
    {
        if (m_backgroundDirty)
            renderBackground();
        if (m_gd != nullptr)
            fitTexts(dc);
        if (m_background != nullptr && m_background->IsOk())
            dc.DrawBitmap(*m_background, 0, 0, true);
        try
        {
            drawTextsAndNeedles(dc);
        }
        catch (const std::bad_alloc&)
        {
            Logger::logMessage(0, "QuorGaugeAgg::OnPaint() - Error allocating memory!");
        }
        if (m_cap != nullptr && m_cap->IsOk())
            dc.DrawBitmap(*m_cap, static_cast<int>(m_capLeft), static_cast<int>(m_capTop), true);
    }
    else
    {
        if (m_backgroundDirty)
            updateGeometry();
        if (m_gd != nullptr)
            fitTexts(dc);
        bool ringShown = false;
        if (const wxBitmap* face = faceLayer(dc.GetSize(), dc.GetFont()))
        {
            ringShown = m_faceHasRing;
            // The ticks, numbers, unit and title stay as they were drawn; a frame draws only
            // what its value moves.
            const bool peaksUnder = m_gd != nullptr && peakLayer(dc, *face);
            if (peaksUnder)
                drawPeakLayer(dc);
            else
                m_faceCopy.draw(dc, *face, 0, 0, false);
            m_lastPaint = m_facePaint;
            try
            {
                if (m_gd != nullptr)
                {
                    drawValueText(dc);
                    drawNeedles(dc, !peaksUnder);
                }
            }
            catch (const std::bad_alloc&)
            {
                Logger::logMessage(0, "QuorGaugeAgg::OnPaint() - Error allocating memory!");
            }
        }
        else
        {
            if (m_gd != nullptr)
                drawTicks(nullptr, &dc);
            drawTextsAndNeedles(dc);
        }
        if (ringShown)
            drawCap(dc);
        else
            drawBezel(dc, true, true);
    }
    m_backgroundDirty = false;
    m_lastPaint.hubCentre = wxPoint(m_centreX, m_centreY);
    m_lastPaint.hubRadius = hubRadius();
    if (m_gd != nullptr)
    {
        wxPoint rest[3];
        plainNeedleCorners(m_gd->getLo(), m_needleHalfWidth, rest);
        m_lastPaint.restNeedle.assign(rest, rest + 3);
    }
    drawBackground(dc);
}

void QuorGaugeAgg::drawBezel(wxDC& dc, bool ring, bool cap)
{
    const wxColour border = needleColour(theme().m_faceBorderB);
    const int penWidth = Math::pixelCoord(m_outerRadius - m_faceRadius);
    if (!(m_bezelRadius >= 1.0 && penWidth >= 1))
        return;
    dc.SetPen(wxPen(border, penWidth, wxPENSTYLE_SOLID));
    if (ring)
    {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(m_centreX, m_centreY, Math::pixelCoord(m_bezelRadius));
    }
    if (cap && m_capRadius >= 1.0)
    {
        dc.SetBrush(wxBrush(border, wxBRUSHSTYLE_SOLID));
        dc.DrawCircle(m_centreX, m_centreY, Math::pixelCoord(m_capRadius));
    }
}

void QuorGaugeAgg::makeCapLayer(const wxGraphicsContext& target)
{
    m_capCopy.reset();
    if (m_capLayer != nullptr)
        cairo_surface_destroy(m_capLayer);
    m_capLayer = nullptr;
    m_capOffset = target.OffsetEnabled();
    m_capAntialias = static_cast<int>(target.GetAntialiasMode());
    const int penWidth = Math::pixelCoord(m_outerRadius - m_faceRadius);
    // Under a thin outline the disc's smoothed edge shows through, and blending the two on a
    // layer first rounds apart from blending them on the picture: such a cap is drawn there.
    if (!(m_bezelRadius >= 1.0 && penWidth >= 4 && m_capRadius >= 1.0))
        return;
    // The outline's half width and a pixel of smoothing beyond the cap's radius.
    const int reach = Math::pixelCoord(m_capRadius) + penWidth / 2 + 2;
    m_capBox = wxRect(m_centreX - reach, m_centreY - reach, 2 * reach + 1, 2 * reach + 1);
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_capBox.width, m_capBox.height);
    if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(layer);
        return;
    }
    cairo_t* cr = cairo_create(layer);
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    wxGraphicsContext* context = renderer != nullptr ? renderer->CreateContextFromNativeContext(cr) : nullptr;
    if (context != nullptr)
    {
        // The same DC drawing as onto the window, moved by whole pixels, which rasterize alike.
        context->EnableOffset(target.OffsetEnabled());
        context->SetAntialiasMode(target.GetAntialiasMode());
        wxGCDC dc(context);
        dc.SetDeviceOrigin(-m_capBox.x, -m_capBox.y);
        drawBezel(dc, false, true);
    }
    cairo_destroy(cr);
    if (context == nullptr)
    {
        cairo_surface_destroy(layer);
        return;
    }
    cairo_surface_flush(layer);
    m_capLayer = layer;
}

void QuorGaugeAgg::drawCap(wxDC& dc)
{
    wxGraphicsContext* context = dc.GetGraphicsContext();
    auto* cr = context != nullptr ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (cr != nullptr && (m_capStale || m_capOffset != context->OffsetEnabled() ||
                          m_capAntialias != static_cast<int>(context->GetAntialiasMode())))
    {
        makeCapLayer(*context);
        m_capStale = false;
    }
    if (m_capLayer == nullptr || cr == nullptr)
    {
        drawBezel(dc, false, true);
        return;
    }
    m_capCopy.fill(cr, m_capLayer, m_capBox.x, m_capBox.y);
}

const wxBitmap* QuorGaugeAgg::faceLayer(const wxSize& size, const wxFont& font)
{
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return nullptr;
    const wxString title = getTitle();
    // The unit's parts, not its text: formatting the scale into it at every paint cost more
    // than the look-ups.
    const wxString unit = m_gd != nullptr ? m_gd->getUnit() : wxString();
    const int32_t scale = m_gd != nullptr ? m_gd->getScale() : 1;
    const bool current = !m_backgroundDirty && m_face.IsOk() && m_face.GetSize() == size && m_faceTitle == title &&
                         m_faceUnit == unit && m_faceScale == scale;
    if (current)
        return &m_face;
    wxBitmap face(size);
    if (!face.IsOk())
        return nullptr;
    const PaintRecord frame = m_lastPaint;
    m_lastPaint = PaintRecord();
    {
        wxMemoryDC layer(face);
        layer.SetBackground(*wxBLACK_BRUSH);
        layer.Clear();
        layer.SetFont(font.IsOk() ? font : *wxNORMAL_FONT);
        if (m_gd != nullptr)
            drawTicks(nullptr, &layer);
        drawGaugeNumbers(layer);
        if (m_gd != nullptr)
        {
            drawUnitText(layer);
            drawTitle(layer);
        }
        // Needles that stay inside the face never meet the ring, which can then lie under
        // them; the cap over their root is drawn with them.
        m_faceHasRing = m_tickOuterRadius + 1.0 < m_faceRadius;
        if (m_faceHasRing)
            drawBezel(layer, true, false);
    }
    m_facePaint = m_lastPaint;
    m_lastPaint = frame;
    m_capStale = true;
    m_face = face;
    m_faceTitle = title;
    m_faceUnit = unit;
    m_faceScale = scale;
    ++m_faceRenders;
    return &m_face;
}

void QuorGaugeAgg::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    ++m_windowPaints;
    const wxRegion update = GetUpdateRegion();
    const bool whole = update.Contains(GetClientRect()) == wxInRegion;
    // A part of the window: the moving parts outside it are left as they are.
    const bool partsBefore = !whole && !m_backgroundDirty && movingParts(m_paintParts);
    if (partsBefore)
        m_paintRegion = &update;
    const unsigned faces = m_faceRenders;
    render(dc);
    m_paintRegion = nullptr;
    if (!whole && faces != m_faceRenders)
    {
        // A face drawn anew shows only where this paint reached.
        m_shownPartsKnown = false;
        requestRepaint();
        return;
    }
    // The state stays as it was while a paint with a known geometry draws.
    MovingParts drawn;
    bool known = false;
    if (partsBefore)
    {
        drawn = m_paintParts;
        known = m_face.IsOk();
    }
    else
        known = m_face.IsOk() && movingParts(drawn);
    // A part that moved beyond what this paint updated still shows as it was.
    if (known && !whole && m_shownPartsKnown)
        for (int part = 0; part < kMovingParts; ++part)
            if (!drawn.same(m_shownParts, part))
                for (const wxRect& box : {m_shownParts.boxes[part], drawn.boxes[part]})
                    if (!box.IsEmpty() && update.Contains(box) != wxInRegion)
                        RefreshRect(box, false);
    m_shownParts = drawn;
    m_shownPartsKnown = known && (whole || m_shownPartsKnown);
}

void QuorGaugeAgg::OnSize(wxSizeEvent& event)
{
    int width = 0;
    int height = 0;
    GetSize(&width, &height);
    const double q = m_aspectRatio;
    if (q > 0.0 && std::isfinite(q))
    {
        if (height > width * q)
            height = static_cast<int>(width * q);
        if (width * q > height)
            width = static_cast<int>(height / q);
        if (wxSize(width, height) != GetSize())
            SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
    }
    m_backgroundDirty = true;
    requestRepaint();
    event.Skip();
}

wxRegion QuorGaugeAgg::GetShape()
{
    const wxSize size = GetSize();
    const int half = std::min(size.GetWidth(), size.GetHeight()) / 2;
    // Inside the ellipse of the box (1, 1, 2 half - 2, 2 half - 2) without its outline.
    wxRegion shape = needleDisc(half, half, half - 2.0);
    shape.Offset(-2, -2);
    return shape;
}

wxRegion QuorGaugeAgg::GetBorderRegion()
{
    const wxSize size = GetSize();
    const int side = std::min(size.GetWidth(), size.GetHeight());
    Logger::logMessage(0, " QuorGaugeAgg::GetBorderRegion() - size : %i", side);
    const int half = side / 2;
    wxRegion ring = needleDisc(half, half, half - 4.0);
    const double inner = std::trunc(m_faceRadius - 3.0);
    if (inner > 0.0)
        ring.Subtract(needleDisc(half, half, inner));
    return ring;
}
