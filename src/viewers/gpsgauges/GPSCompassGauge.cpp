/*
 * Draws a heading as an arrow over a compass card, with a printed reading beneath. SetValue
 * reduces a heading to the tenths of the reading and the whole degrees of the arrow, and asks for
 * a repaint only when one of them changes. render then stacks the backdrop, the cached card and a
 * fresh layer with arrow and reading. The card is reused until OnSize marks it dirty; OnSize also
 * holds the window to a fixed ratio, and is bound only once InitGauge has run.
 */
#include "viewers/gpsgauges/GPSCompassGauge.h"

#include "foundation/common/LiveValue.h"
#include "toolkit/drawing/AggVectorText.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg.h"
#include "foundation/geometry/RealPointArray.h"

#include <agg_bounding_rect.h>

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>

#include <cmath>
#include <limits>
#include <map>

namespace
{
// The card's angles use this rounded value, the arrow the full one.
constexpr double kCardPi = 3.1415926;
constexpr double kArrowPi = 3.141592653589793;
// Width over height. At this ratio the centre, 0.415 of the height down, is as far from the top as
// from the sides, which leaves the bottom free for the reading.
constexpr double kCardRatio = 0.83;
// The arrow's degrees while there is no heading to point at.
constexpr int kNoArrow = std::numeric_limits<int>::min();

double cardRadians(double degrees)
{
    return degrees * kCardPi / 180.0;
}

constexpr double kReadingStroke = 4;

// Where the strokes of a reading lie, from the point it is drawn at: the font's letters start a
// little right of it, and the strokes reach past the letters by half their breadth.
struct Ink
{
    double left = 0;
    double right = 0;
    double width() const { return right - left; }
};

Ink inkOf(const wxString& text, double height)
{
    Ink ink;
    AggVectorText::stroke(text, 0, 0, height, kReadingStroke, [&](agg::conv_stroke<agg::gsv_text>& strokes) {
        double top = 0, bottom = 0;
        if (!agg::bounding_rect_single(strokes, 0, &ink.left, &top, &ink.right, &bottom))
            ink = Ink();
    });
    return ink;
}

// The widest reading there is: the digit the font draws widest, in every place. The font's
// digits differ in width, and "999.9" is not the widest of them.
const wxString& widestReading()
{
    static const wxString widest = [] {
        wxString found = "Heading: N/A";
        for (char d = '0'; d <= '9'; ++d)
        {
            const wxString reading = wxString::Format("Heading: %c%c%c.%c", d, d, d, d);
            if (inkOf(reading, 10).width() > inkOf(found, 10).width())
                found = reading;
        }
        return found;
    }();
    return widest;
}

struct ReadingPlace
{
    double x = 0;
    double height = 0;
};

// The largest height at which the strokes of the widest reading lie inside a gauge that wide, a
// pixel from either edge, and where that reading starts: every reading starts there, so the text
// keeps its place while the digits change. Worked out once a width.
ReadingPlace readingPlace(int width)
{
    static std::map<int, ReadingPlace> known;
    const auto found = known.find(width);
    if (found != known.end())
        return found->second;
    ReadingPlace place;
    place.height = 0.1;
    // Tries the next step before taking it, so the height kept is the last that fits; a gauge too
    // narrow for any step stays at 0.1.
    while (inkOf(widestReading(), place.height + 0.3).width() + 2 < width)
        place.height += 0.3;
    const Ink widest = inkOf(widestReading(), place.height);
    // Centres the strokes, not the drawing point: at width 200 with ink from 3 to 183, x is 100 -
    // 90 - 3 = 7 and the strokes run from 10 to 190.
    place.x = width / 2.0 - widest.width() / 2 - widest.left;
    // Dragging a window edge can pass through many widths. Past 64 entries the table starts
    // afresh, and a forgotten width is merely worked out again.
    if (known.size() > 64)
        known.clear();
    known[width] = place;
    return place;
}
} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(GPSCompassGauge, QuorWidgetBase);

wxBEGIN_EVENT_TABLE(GPSCompassGauge, QuorWidgetBase)
    EVT_PAINT(GPSCompassGauge::OnPaint)
wxEND_EVENT_TABLE()

GPSCompassGauge::GPSCompassGauge() = default;

GPSCompassGauge::GPSCompassGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties)
    : QuorWidgetBase(parent, id, groupManager, descManager, properties)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

GPSCompassGauge::~GPSCompassGauge() = default;

void GPSCompassGauge::InitGauge()
{
    Bind(wxEVT_SIZE, &GPSCompassGauge::OnSize, this);
}

void GPSCompassGauge::SetValue(double value)
{
    m_value = value;
    // The mark of a lost receiver is no direction: it would read "-1000000.0" and point
    // wherever that falls on the card. No heading is shown until a live one comes.
    m_hasHeading = LiveValue::isLive(value);
    if (m_hasHeading)
        m_heading = value;
    // The arrow turns by whole degrees and the reading shows tenths: a heading that changes
    // neither leaves the picture as it is.
    const wxString reading = headingText();
    // The same truncation as in drawArrow, so equal numbers mean an identical arrow. Going from
    // 45.71 to 45.74 keeps both 135 and "45.7", and nothing is repainted; going from 45.2 to 45.7
    // changes the reading alone, which is enough.
    const int arrow = m_hasHeading ? static_cast<int>(90.0 + m_heading) : kNoArrow;
    // The stored reading starts empty and headingText never is, so the first value always gets
    // through, even one that is not live.
    if (reading == m_requestedReading && arrow == m_requestedArrow)
        return;
    m_requestedReading = reading;
    m_requestedArrow = arrow;
    ++m_repaintRequests;
    Refresh(false);
}

wxString GPSCompassGauge::headingText() const
{
    if (!m_hasHeading)
        return "Heading: N/A";
    return wxString::Format("Heading: %.1f", m_heading);
}

wxRegion GPSCompassGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}

wxRegion GPSCompassGauge::GetBorderRegion()
{
    return wxRegion(wxRect(0, 0, 1, 1));
}

void GPSCompassGauge::applyTheme(const WidgetThemeTable* theme)
{
    QuorWidgetBase::applyTheme(theme);
    Refresh(false);
}

int GPSCompassGauge::pointingDegrees(double heading)
{
    return static_cast<int>(90.0 + heading) - 90;
}

int GPSCompassGauge::scaleNumber(int angle)
{
    // The card's angles run counter-clockwise from east, compass numbers clockwise from north: 30
    // gives 60, 120 gives 330 and 300 gives 150.
    return angle < 90 ? 90 - angle : 450 - angle;
}

// One side grows and neither shrinks: 100 by 100 becomes 100 by 120, and 50 by 100 becomes 83 by
// 100. A result put in again comes back unchanged, so the size event raised by SetSize in OnSize
// does not resize again.
wxSize GPSCompassGauge::keptSize(const wxSize& requested)
{
    int w = requested.x;
    int h = requested.y;
    if (w > kCardRatio * h)
        h = static_cast<int>(w / kCardRatio);
    if (h > w / kCardRatio)
        w = static_cast<int>(kCardRatio * h);
    return wxSize(w, h);
}

void GPSCompassGauge::OnSize(wxSizeEvent& event)
{
    m_faceDirty = true;
    const wxSize kept = keptSize(GetSize());
    if (kept != GetSize())
        SetSize(kept);
    Refresh(false);
    event.Skip();
}

wxColour GPSCompassGauge::backdropColour() const
{
    return m_theme != nullptr && m_theme->m_faceBackground.IsOk() ? m_theme->m_faceBackground : *wxBLACK;
}

wxColour GPSCompassGauge::divisionColour() const
{
    return m_theme != nullptr && m_theme->m_faceDiv.IsOk() ? m_theme->m_faceDiv : *wxWHITE;
}

wxColour GPSCompassGauge::valueColour() const
{
    return m_theme != nullptr && m_theme->m_textValue.IsOk() ? m_theme->m_textValue : *wxWHITE;
}

wxBitmap* GPSCompassGauge::drawCard(int width, int height) const
{
    wxAgg agg(width, height);
    const double g = width / 2.0;
    const double r = 0.86 * g;
    const double r2 = 0.59 * g;
    const double r3 = 0.55 * g;
    const double s = 0.1 * g;
    const double lh = s * 2 * 0.98 * 0.6;
    const double cx = width / 2;
    const double cy = static_cast<int>(height / (2 / kCardRatio));
    const double far = 0.98 * r;

    agg.fillCircleGradient(wxColour(20, 25, 14), wxColour(11, 11, 10), 90, cx, cy, r);
    agg.fillCircleGradient(wxColour(74, 69, 109), wxColour(255, 255, 255), 90, cx, cy, r2);
    agg.setBrushColour(*wxWHITE);
    agg.fillCircle(cx, cy, r3);

    agg.setPenColour(*wxWHITE);
    agg.setBrushColour(*wxWHITE);
    agg.fillCircle(cx, cy - far, s);
    agg.setPenColour(*wxBLACK);
    agg.setBrushColour(*wxBLACK);
    agg.drawVectorText("N", cx - wxAgg::getVectorTextWidth("N", lh) / 2, cy - far + lh / 2, -1, lh, 4);

    agg.fillCircle(cx, cy + far, s);
    agg.fillCircle(cx - far, cy, s);
    agg.fillCircle(cx + far, cy, s);
    agg.setPenColour(*wxWHITE);
    agg.setBrushColour(*wxWHITE);
    agg.drawVectorText("S", cx - wxAgg::getVectorTextWidth("S", lh) / 2, cy + far + lh / 2, -1, lh, 4);
    agg.drawVectorText("W", cx - far - wxAgg::getVectorTextWidth("W", lh) / 2, cy + lh / 2, -1, lh, 4);
    agg.drawVectorText("E", cx + far - wxAgg::getVectorTextWidth("E", lh) / 2, cy + lh / 2, -1, lh, 4);

    const double u = (r + r2) / 2;
    const double nh = lh * 0.4;
    // Takes every tenth degree except the four points, which have their discs: multiples of 30 get
    // a number, the other 24 angles a tick.
    for (int a = 10; a < 360; a += 10)
    {
        if (a % 90 == 0)
            continue;
        const double rad = cardRadians(a);
        if (a % 30 != 0)
        {
            agg.setPenColour(divisionColour());
            // The sine is added here but subtracted for the numbers below. The ticks lie
            // symmetrically about the horizontal, so they cover the same places either way.
            agg.drawLine(cx + r * std::cos(rad), cy + r * std::sin(rad), cx + u * std::cos(rad),
                         cy + u * std::sin(rad), 1, 0);
            continue;
        }
        const wxString number = wxString::Format("%d", scaleNumber(a));
        double x = cx + far * std::cos(rad);
        double y = cy - far * std::sin(rad);
        // Numbers extend inward from their point: those on the right move left by their width,
        // those in the upper half move down by their height. 30 gets both shifts and 210 neither.
        if (a < 90 || a > 270)
            x -= wxAgg::getVectorTextWidth(number, nh);
        if (a < 180)
            y += nh;
        agg.setPenColour(valueColour());
        agg.drawVectorText(number, x, y, -1, nh, 1.5);
    }
    return agg.getBitmap();
}

wxBitmap* GPSCompassGauge::drawArrow(int width, int height) const
{
    wxAgg agg(width, height);
    const wxColour green(88, 160, 32);
    agg.setPenColour(green);
    agg.setBrushColour(green);
    const double cx = width / 2.0;
    const double cy = height / (2 / kCardRatio);
    const double rn = 0.59 * width / 2;
    // Heading 0 gives 90 degrees and a tip straight above the centre. Heading 90 gives 180
    // degrees, and as the cosine is subtracted the tip lies to the right, at east.
    const double m = static_cast<int>(90.0 + m_heading) * kArrowPi / 180.0;
    const wxRealPoint tip(cx - 1.1 * rn * std::cos(m), cy - 1.1 * rn * std::sin(m));
    const wxRealPoint tail(cx + 0.8 * rn * std::cos(m), cy + 0.8 * rn * std::sin(m));
    const double l = std::hypot(tip.x - tail.x, tip.y - tail.y);
    const double theta = std::atan2(tail.y - tip.y, tip.x - tail.x);
    const wxRealPoint n(std::sin(theta), std::cos(theta));
    const wxRealPoint d(std::cos(theta), -std::sin(theta));
    // At a width of 200 the arrow is about 112 long: the shaft reaches about 6 to either side, and
    // the head, which starts at 85% of the length, about 12.
    const double b = 0.055 * l;
    const wxRealPoint e = tail + d * (0.85 * l);
    const double h = 0.18 * l * std::tan(0.5255);
    RealPointArray polygon;
    polygon.Add(tail + n * b);
    polygon.Add(tail + n * b + d * (0.85 * l));
    polygon.Add(e + n * h);
    polygon.Add(tip);
    polygon.Add(e - n * h);
    polygon.Add(tail - n * b + d * (0.85 * l));
    polygon.Add(tail - n * b);
    // Without a heading the geometry is still worked out, because the hub below takes its radius
    // from the length, which does not depend on the direction.
    if (m_hasHeading)
        agg.drawPolygon(polygon, 1);
    agg.setPenColour(*wxBLACK);
    agg.setBrushColour(*wxBLACK);
    agg.fillCircle(cx, cy, 0.044 * l);

    const ReadingPlace place = readingPlace(width);
    agg.setPenColour(valueColour());
    agg.drawVectorText(headingText(), place.x, 2.2 * cy, -1, place.height, kReadingStroke);
    return agg.getBitmap();
}

void GPSCompassGauge::render(wxDC& dc)
{
    dc.SetBackground(wxBrush(backdropColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    const wxSize size = GetSize();
    // A window without area gets the backdrop alone and leaves the cached card untouched.
    if (size.x <= 0 || size.y <= 0)
        return;
    // The flag starts false, so it is the missing bitmap that triggers the first card.
    if (!m_faceBitmap || m_faceDirty)
    {
        m_faceBitmap.reset(drawCard(size.x, size.y));
        m_faceDirty = false;
        ++m_cardRenders;
    }
    if (m_faceBitmap && m_faceBitmap->IsOk())
        dc.DrawBitmap(*m_faceBitmap, 0, 0, true);
    std::unique_ptr<wxBitmap> arrow(drawArrow(size.x, size.y));
    if (arrow && arrow->IsOk())
        dc.DrawBitmap(*arrow, 0, 0, true);
    drawBackground(dc);
}

void GPSCompassGauge::OnPaint(wxPaintEvent& /*event*/)
{
    // The layers go to an off-screen buffer that is copied to the window when dc is destroyed, so
    // they do not flicker one after another.
    wxBufferedPaintDC dc(this);
    render(dc);
}
