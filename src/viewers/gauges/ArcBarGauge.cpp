#include "viewers/gauges/ArcBarGauge.h"

#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "foundation/platform/CoveredPaints.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/arrstr.h>
#include <wx/pen.h>

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>

wxBEGIN_EVENT_TABLE(ArcBarGauge, QuorWidgetBase)
    EVT_PAINT(ArcBarGauge::OnPaint)
    EVT_SIZE(ArcBarGauge::OnSize)
wxEND_EVENT_TABLE()

namespace
{
constexpr double kArcBarRadiansPerDegree = 0.01745329252;
// Segment positions are 8-bit numbers, the tick loop a signed 8-bit one.
constexpr size_t kArcBarMaxSegments = 255;
constexpr int kArcBarMaxMajorDiv = 127;
constexpr size_t kArcBarMaxEntries = 65535;
constexpr int kArcBarResizeDebounceMs = 10;
// Points below which a caption or a label no longer reads: their capitals are 9 pixels high.
constexpr int kArcBarSmallestText = 9;

int arcBarPoints(double size)
{
    if (!(size >= 1.0))
        return 1;
    return static_cast<int>(std::min(size, 4096.0));
}

wxColour arcBarColour(const wxColour& colour)
{
    return colour.IsOk() ? colour : *wxBLACK;
}

// The smallest rectangle holding every pixel the context painted (alpha above 0).
wxRect paintedBox(const wxAgg& agg)
{
    const int width = agg.getWidth();
    const int height = agg.getHeight();
    const unsigned char* alpha = agg.getAlphaData();
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* row = alpha + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
        {
            if (row[x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}
} // namespace

ArcBarGauge::ArcBarGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                         GaugeDescManager* descManager, GaugeProperties& properties)
    : m_resizeTimer(this, wxNewId())
{
    Logger::logMessage(0, "ArcBarGauge CTOR START");
    m_value = 0.0;
    m_displayValue = 0.0;
    // The window is made in the gauge's own shape, so that record and window agree.
    properties.height = properties.width / 3;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, groupManager, descManager, properties);
    // Every paint clears the whole window first: what lies under it need not paint.
    CoveredPaints::markOpaque(this);
    m_valueFont = wxFont(arcBarPoints(properties.width / 10.6), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                         wxFONTWEIGHT_NORMAL, false, QuorGaugeDigital::sevenSegmentFace(), wxFONTENCODING_DEFAULT);
    if (m_graphicsQuality > 1)
        m_graphicsQuality = 1;
    m_startAngle = 65;
    m_endAngle = 118;
    m_litCount = 0;
    m_shownLitCount = 0;
    m_segmentCount = 53;
    m_segmentStep = 1.0;
    Bind(wxEVT_TIMER, &ArcBarGauge::OnResizeTimer, this, m_resizeTimer.GetId());
    CreateSegments();
    SetValue(0);
}

ArcBarGauge::~ArcBarGauge()
{
    m_resizeTimer.Stop();
    releaseStates();
}

void ArcBarGauge::releaseStates()
{
    m_stateCount = 0;
    m_keptStates.clear();
    m_patches.clear();
    m_stateCopies.clear();
    m_patchCopies.clear();
}

const WidgetThemeTable& ArcBarGauge::theme() const
{
    return m_theme != nullptr ? *m_theme : builtInTheme();
}

wxColour ArcBarGauge::namedColour(const wxString& name) const
{
    const ColourDefineHash& named = theme().m_colorDefines;
    const auto found = named.find(name);
    // A name the theme does not define draws as an unset colour does: black.
    return found != named.end() ? arcBarColour(found->second) : *wxBLACK;
}

void ArcBarGauge::drawState(wxDC& dc, size_t index) const
{
    const size_t kept = std::min(index / kKeptStateStep, m_keptStates.size() - 1);
    m_stateCopies.resize(m_keptStates.size());
    m_patchCopies.resize(m_patches.size());
    const wxBitmap& base = m_keptStates[kept];
    if (base.IsOk())
        m_stateCopies[kept].draw(dc, base, 0, 0, true);
    for (size_t k = kept * kKeptStateStep + 1; k <= index && k < m_patches.size(); ++k)
        if (m_patches[k].picture.IsOk())
            m_patchCopies[k].draw(dc, m_patches[k].picture, m_patches[k].at.x, m_patches[k].at.y, true);
}

wxBitmap ArcBarGauge::getStateBitmap(size_t index) const
{
    if (index >= m_stateCount || m_keptStates.empty() || !m_keptStates.front().IsOk())
        return wxBitmap();
    wxBitmap picture(m_keptStates.front().GetWidth(), m_keptStates.front().GetHeight());
    {
        wxMemoryDC dc(picture);
        drawState(dc, index);
    }
    return picture;
}

void ArcBarGauge::CreateSegments()
{
    m_segments.clear();
    const int mode = m_graphicsQuality >= 1 ? 1 : 0;
    if (m_segmentStep > 0.0)
    {
        for (double a = m_startAngle; a < m_endAngle && m_segments.size() < kArcBarMaxSegments; a += m_segmentStep)
            m_segments.push_back(std::make_unique<SegmentDesc>(a, m_startAngle, m_endAngle, mode));
    }
    Logger::logMessage(0, "ArcBarGauge::CreateSegments() AlphaInc=%0.2f,%i,%i", m_segmentStep, m_segmentCount,
                       static_cast<int>(m_segments.size()));
    m_segmentCount = static_cast<int>(m_segments.size());
}

bool ArcBarGauge::valuePosition(double value, double& position)
{
    const double hi = m_gd->getHi();
    const double lo = m_gd->getLo();
    if (lo <= 0.0)
    {
        // A scale that ends at or below 0 has no share of Hi to light.
        if (!(hi > 0.0))
            return false;
        position = m_segmentCount * value / hi;
    }
    else
    {
        const double range = hi - lo;
        if (!(range > 0.0))
            return false;
        position = m_segmentCount * (value - lo) / range;
    }
    return std::isfinite(position);
}

void ArcBarGauge::SetValue(double value)
{
    if (m_gd == nullptr)
    {
        Logger::logMessage(0, "m_gd is NULL !!");
        return;
    }
    m_value = value;
    const double hi = m_gd->getHi();
    const double lo = m_gd->getLo();
    double shown = value;
    if (shown > hi)
        shown = hi;
    if (shown < lo)
        shown = lo;
    m_displayValue = shown;
    int lit = 0;
    double position = 0.0;
    if (valuePosition(m_displayValue, position))
        lit = static_cast<int>(std::max(0.0, std::min(position, static_cast<double>(m_segmentCount))));
    if (lit >= m_segmentCount)
        lit = m_segmentCount - 1;
    if (lit < 0)
        lit = 0;
    m_litCount = static_cast<int16_t>(lit);
    if (m_litCount != m_shownLitCount)
    {
        m_shownLitCount = m_litCount;
        refreshAll();
    }
    updateValueText();
}

void ArcBarGauge::refreshAll()
{
    ++m_fullRefreshes;
    Refresh(false);
}

wxRect ArcBarGauge::getValueTextRect() const
{
    const int points = m_valueFont.GetPointSize();
    if (m_measuredPoints != points || m_measuredText != m_valueText)
    {
        // The layout the last paint drew the value with measures a new text of the same font
        // as the window would, without laying it out through the window's own context again.
        wxSize extent;
        wxRect ink;
        const auto place = [this](const wxSize& size) {
            return wxPoint(m_textCentreX - size.GetWidth() / 2, m_textBottom - size.GetHeight());
        };
        // The layout kept is the last paint's: after a resize, in the font of the old size.
        if (!m_valueLayout.holdsFont(m_valueFont) || !m_valueLayout.measureAhead(m_valueText, extent, ink, place))
        {
            int width = 0;
            int height = 0;
            GetTextExtent(m_valueText, &width, &height, nullptr, nullptr, &m_valueFont);
            extent = wxSize(width, height);
        }
        m_valueTextExtent = extent;
        m_measuredText = m_valueText;
        m_measuredPoints = points;
    }
    const int width = m_valueTextExtent.GetWidth();
    const int height = m_valueTextExtent.GetHeight();
    return wxRect(m_textCentreX - width / 2, m_textBottom - height, width, height);
}

void ArcBarGauge::updateValueText(bool placeAgain)
{
    if (m_segmentCount <= 0)
        return;
    // No value (none came yet, or the link went) is not printed as a number.
    const wxString text =
        m_gd != nullptr ? (m_valueValid ? m_gd->formatValue(m_value) : wxString(wxS("N/A"))) : m_valueText;
    if (!placeAgain && text == m_valueText)
        return;
    const wxRect before = getValueTextRect();
    m_valueText = text;
    const wxRect after = getValueTextRect();
    m_textX = after.x;
    m_textY = after.y;
    wxRect area = before;
    area.Union(after);
    ++m_textRefreshes;
    m_lastTextRefresh = area;
    Refresh(false, &area);
}

void ArcBarGauge::applyTheme(const WidgetThemeTable* theme)
{
    if (theme != nullptr)
        m_theme = theme;
    updateWidget();
}

void ArcBarGauge::updateWidget()
{
    const wxSize size = GetSize();
    m_textCentreX = size.GetWidth() / 2;
    m_textBottom = size.GetHeight() - 5;
    m_valueFont.SetPointSize(arcBarPoints(size.GetWidth() / 10.6));
    assignSegmentColours();
    updateSegmentGeometry();
    layoutScaleLabels();
    fitValueFont();
    updateValueText(true);
    refreshAll();
    CreateBmpStates();
    ++m_layoutCount;
}

void ArcBarGauge::assignSegmentColours()
{
    const int count = m_segmentCount;
    if (count <= 0)
        return;
    const wxColour normal = namedColour(wxS("normal"));
    const wxColour inactive = namedColour(wxS("inactive"));
    for (auto& segment : m_segments)
    {
        segment->m_activeColour = normal;
        segment->m_inactiveColour = inactive;
    }
    if (m_gd == nullptr)
        return;
    const double lo = m_gd->getLo();
    const double lowest = lo > 0.0 ? lo : 0.0;
    const ColourDefineHash& named = theme().m_colorDefines;
    const size_t areas = std::min(m_gd->m_coloredAreas.GetCount(), kArcBarMaxEntries);
    for (size_t i = 0; i < areas; ++i)
    {
        const ColoredArea& area = m_gd->m_coloredAreas[i];
        if (!(area.min >= lowest))
            continue;
        const auto found = named.find(area.colorname);
        if (found == named.end())
            continue;
        double from = 0.0;
        double to = 0.0;
        if (!valuePosition(area.min, from) || !valuePosition(area.max, to))
            continue;
        // Positions beyond the bar end at its end instead of wrapping round.
        const int first = static_cast<int>(std::max(0.0, std::min(from, static_cast<double>(count))));
        const int last = static_cast<int>(std::max(0.0, std::min(to, static_cast<double>(count))));
        // Where one area ends at the value the next begins, the shared position stays the
        // earlier area's.
        const int begin = i == 0 ? first : first + 1;
        const wxColour colour = arcBarColour(found->second);
        for (int j = begin; j <= last && j < count; ++j)
            m_segments[static_cast<size_t>(count - 1 - j)]->m_activeColour = colour;
    }
}

void ArcBarGauge::updateSegmentGeometry()
{
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    const int height = GetSize().GetHeight();
    m_radius = clientWidth;
    m_centreX = clientWidth / 2;
    m_centreY = static_cast<int>(clientWidth * 1.1);
    const double width = m_segmentStep * 0.8;
    const double t0 = height / 2.37;
    const int count = m_segmentCount;
    const double decrement = count > 0 ? (t0 - 2.6) / count : 0.0;
    for (size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->updateGeometry(m_centreX, m_centreY, m_radius, t0 - static_cast<double>(i + 1) * decrement,
                                      width);
}

wxFont ArcBarGauge::labelFont() const
{
    return wxFont(std::max(kArcBarSmallestText, arcBarPoints(GetSize().GetWidth() / 30)), wxFONTFAMILY_SWISS,
                  wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString, wxFONTENCODING_DEFAULT);
}

void ArcBarGauge::layoutScaleLabels()
{
    m_labelPlacements.clear();
    if (m_gd == nullptr)
        return;
    const wxFont font = labelFont();
    int divisions = m_gd->getMajorDiv();
    double angle = m_endAngle;
    const double r = 0.96 * m_radius;
    const size_t count = std::min(m_gd->m_scaleLabels.GetCount(), kArcBarMaxEntries);
    for (size_t i = 0; i < count; ++i)
    {
        const wxString& label = m_gd->m_scaleLabels[i];
        double number = 0.0;
        if (!wxString(label).Trim(true).Trim(false).ToCDouble(&number))
            number = 0.0;
        // A label of a negative value gives up its place.
        if (number < 0.0)
        {
            --divisions;
            continue;
        }
        int width = 0;
        int height = 0;
        GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
        const double a = angle * kArcBarRadiansPerDegree;
        const wxPoint at(Math::pixelCoord(m_centreX + r * std::cos(a) - width / 2),
                         Math::pixelCoord(m_centreY - r * std::sin(a) - height / 2));
        m_labelPlacements.push_back({label, angle, at, wxRect(at, wxSize(width, height))});
        // Without divisions left there is no further place on the arc.
        if (divisions <= 0)
            break;
        angle -= static_cast<double>(m_endAngle - m_startAngle) / divisions;
    }
}

bool ArcBarGauge::clearOfLabels(const wxRect& box, const std::vector<wxRect>& others) const
{
    if (!wxRect(GetSize()).Contains(box))
        return false;
    // A few pixels off the labels: a unit right beside the last number read as part of it.
    for (const LabelPlacement& label : m_labelPlacements)
        if (wxRect(label.box).Inflate(3).Intersects(box))
            return false;
    for (const wxRect& other : others)
        if (!other.IsEmpty() && wxRect(other).Inflate(1).Intersects(box))
            return false;
    return true;
}

wxRect ArcBarGauge::valueInkAt(const wxString& text) const
{
    int width = 0;
    int height = 0;
    GetTextExtent(text, &width, &height, nullptr, nullptr, &m_valueFont);
    if (width <= 0 || height <= 0)
        return wxRect();
    // The digits' face leaves much of its extent empty above and below them: what counts is
    // where they are drawn.
    wxBitmap picture(width, height, 24);
    {
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(m_valueFont);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, 0, 0);
    }
    const wxImage image = picture.ConvertToImage();
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.GetRed(x, y) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return wxRect();
    // A pixel of smoothing around it, at the value's place.
    wxRect ink = wxRect(wxPoint(left, top), wxPoint(right, bottom)).Inflate(1);
    ink.Offset(m_textCentreX - width / 2, m_textBottom - height);
    return ink;
}

// The Part's size of the digits reaches the labels near the middle of the arc on the shipped
// scales: the digits then take the largest face whose widest text stays clear of them.
void ArcBarGauge::fitValueFont()
{
    m_valueRoom = wxRect();
    if (m_gd == nullptr)
        return;
    const wxString widest[] = {m_gd->formatValue(m_gd->getLo()), m_gd->formatValue(m_gd->getHi()), wxS("N/A")};
    for (int points = m_valueFont.GetPointSize(); points >= 6; --points)
    {
        m_valueFont.SetPointSize(points);
        bool clear = true;
        wxRect room;
        for (const wxString& text : widest)
        {
            const wxRect ink = valueInkAt(text);
            room = room.IsEmpty() ? ink : ink.IsEmpty() ? room : room.Union(ink);
            clear = clear && clearOfLabels(ink, {});
        }
        m_valueRoom = room;
        if (clear)
            return;
    }
}

void ArcBarGauge::drawScaleLabels(wxDC& dc)
{
    dc.SetFont(labelFont());
    dc.SetTextForeground(arcBarColour(theme().m_textDiv));
    for (const LabelPlacement& label : m_labelPlacements)
        dc.DrawText(label.text, label.topLeft);
}

wxFont ArcBarGauge::captionFont(int points) const
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}

// The value's place at the bottom centre and the scale's ends leave the lower corners free:
// the title goes into the left one, split at its first blank like the dial's, and the unit
// into the right one, so a glance tells one bar from another. Each takes the place nearest its
// corner, and the largest face, that leaves it clear of the labels and the value.
void ArcBarGauge::drawTitleAndUnit(wxDC& dc)
{
    m_titleRect = wxRect();
    m_unitRect = wxRect();
    const wxSize size = GetSize();
    const int margin = std::max(2, size.GetWidth() / 60);
    // Never smaller than the scale's labels, nor too small to read.
    const int points = std::max(10, arcBarPoints(size.GetWidth() / 30));
    const int smallest = kArcBarSmallestText;
    // The widest value the range shows, so that the texts keep clear of it as it changes.
    const wxRect valueRoom = m_valueRoom.IsEmpty() ? getValueTextRect() : m_valueRoom;
    // From the corner along the bottom edge towards the value.
    const auto place = [&](const wxString& text, bool fromRight, const std::vector<wxRect>& others, wxRect& box) {
        for (int pts = points; pts >= smallest; --pts)
        {
            dc.SetFont(captionFont(pts));
            const wxSize extent = dc.GetMultiLineTextExtent(text);
            for (int offset = 0; offset <= size.GetWidth(); ++offset)
            {
                const int x = fromRight ? size.GetWidth() - margin - extent.GetWidth() - offset : margin + offset;
                box = wxRect(wxPoint(x, size.GetHeight() - 2 - extent.GetHeight()), extent);
                if (fromRight ? box.GetLeft() <= valueRoom.GetRight() : box.GetRight() >= valueRoom.GetLeft())
                    break;
                if (clearOfLabels(box, others))
                    return true;
            }
        }
        return false;
    };
    const wxString unit = m_gd != nullptr ? m_gd->getUnit() : wxString();
    if (!unit.empty() && place(unit, true, {valueRoom}, m_unitRect))
    {
        dc.SetTextForeground(arcBarColour(theme().m_textSuffix));
        dc.DrawText(unit, m_unitRect.GetTopLeft());
        m_unitFont = dc.GetFont();
    }
    else
        m_unitRect = wxRect();
    wxString title = getTitle();
    if (title.empty())
        return;
    const int blank = title.Find(' ');
    if (blank != wxNOT_FOUND)
        title[static_cast<size_t>(blank)] = '\n';
    wxRect box;
    bool placed = place(title, false, {valueRoom, m_unitRect}, box);
    if (!placed)
    {
        // What finds no room at the smallest size loses the ends of its lines rather than
        // running into the labels or the value.
        dc.SetFont(captionFont(smallest));
        for (int room = valueRoom.GetLeft() - 2 * margin; room > 0 && !placed; room -= 4)
        {
            wxString fitted;
            for (wxString line : wxSplit(title, '\n', '\0'))
            {
                if (dc.GetTextExtent(line).GetWidth() > room)
                {
                    while (!line.empty() && dc.GetTextExtent(line + wxS("\u2026")).GetWidth() > room)
                        line.RemoveLast();
                    line += wxS("\u2026");
                }
                fitted += (fitted.empty() ? wxS("") : wxS("\n")) + line;
            }
            placed = place(fitted, false, {valueRoom, m_unitRect}, box);
            if (placed)
                title = fitted;
        }
    }
    if (!placed)
        return;
    // The caption's font is the one the place was found with.
    m_titleRect = box;
    m_titleFont = dc.GetFont();
    dc.SetTextForeground(arcBarColour(theme().m_textTitle));
    dc.DrawText(title, m_titleRect.GetTopLeft());
}

void ArcBarGauge::drawScale(wxDC& dc)
{
    const wxSize size = GetSize();
    wxAgg agg(size);
    agg.setPenColour(wxColour(0, 255, 0));
    const double tick = size.GetWidth() / 100.0;
    const double radius = m_radius - 0.9 * tick;
    agg.drawArc(m_centreX, m_centreY, radius, m_startAngle * kArcBarRadiansPerDegree + 3.09,
                (m_endAngle - m_startAngle) * kArcBarRadiansPerDegree, 1.5);
    const int divisions = m_gd != nullptr ? m_gd->getMajorDiv() : 0;
    if (divisions >= 1 && divisions <= kArcBarMaxMajorDiv)
    {
        for (int j = 0; j <= divisions; ++j)
        {
            const double angle = m_startAngle + j * static_cast<double>(m_endAngle - m_startAngle) / divisions;
            const wxRealPoint inner = SegmentDesc::polarToPoint(m_centreX, m_centreY, radius - tick, angle);
            const wxRealPoint outer = SegmentDesc::polarToPoint(m_centreX, m_centreY, radius, angle);
            agg.drawLine(inner.x, inner.y, outer.x, outer.y, 1.5, 0);
        }
    }
    agg.blitTo(dc);
}

void ArcBarGauge::CreateBmpStates()
{
    const int count = m_segmentCount;
    if (count <= 0)
        return;
    FunctionTimeLogger timer(wxS("ArcBarGauge::CreateBmpStates()"), false);
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    releaseStates();
    if (width <= 0 || height <= 0)
        return;
    const wxBrush background(arcBarColour(theme().m_faceBackground), wxBRUSHSTYLE_SOLID);

    wxBitmap scale(width, height);
    {
        wxMemoryDC dc(scale);
        dc.SetBackground(background);
        dc.Clear();
        drawScaleLabels(dc);
        drawScale(dc);
        drawTitleAndUnit(dc);
    }

    wxAgg agg(width, height);
    const wxColour clear(0, 0, 0, 0);
    agg.clear(clear);
    RealPointArray corners;
    auto fillSegment = [&agg, &corners](const SegmentDesc& segment, const wxColour& colour) {
        corners.Clear();
        for (int i = 0; i < 4; ++i)
            corners.Add(segment.getRealCorners()[i]);
        agg.setBrushColour(colour);
        agg.fillPolygon(corners);
    };
    for (const auto& segment : m_segments)
        fillSegment(*segment, segment->m_inactiveColour);
    // The state being built, drawn onto as each position lights; kept whole now and then.
    wxBitmap state(width, height);
    {
        wxMemoryDC dc(state);
        dc.SetBackground(background);
        dc.Clear();
        dc.DrawBitmap(scale, 0, 0, true);
        agg.blitTo(dc);
    }
    m_keptStates.push_back(state);
    m_patches.resize(static_cast<size_t>(count));

    // State k adds the segment at value position k to state k - 1; the one at position 0
    // never lights. Laid over a state below, a segment cut to its own pixels gives the very
    // pixels of the whole layer, which is clear around it.
    for (int k = 1; k < count; ++k)
    {
        agg.clear(clear);
        const SegmentDesc& segment = *m_segments[static_cast<size_t>(count - 1 - k)];
        fillSegment(segment, segment.m_activeColour);
        const wxRect box = paintedBox(agg);
        if (!box.IsEmpty())
        {
            const std::unique_ptr<wxImage> part(agg.getImage(box));
            m_patches[static_cast<size_t>(k)] = SegmentPatch{wxBitmap(*part, 32), box.GetTopLeft()};
        }
        if (static_cast<size_t>(k) % kKeptStateStep != 0)
            continue;
        wxBitmap next(width, height);
        {
            wxMemoryDC dc(next);
            dc.SetBackground(background);
            dc.Clear();
            dc.DrawBitmap(m_keptStates.back(), 0, 0, true);
            for (int j = k - static_cast<int>(kKeptStateStep) + 1; j <= k; ++j)
            {
                const SegmentPatch& patch = m_patches[static_cast<size_t>(j)];
                if (patch.picture.IsOk())
                    dc.DrawBitmap(patch.picture, patch.at.x, patch.at.y, true);
            }
        }
        m_keptStates.push_back(next);
    }
    m_stateCount = static_cast<size_t>(count);
}

void ArcBarGauge::render(wxDC& dc)
{
    const WidgetThemeTable& look = theme();
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxBrush background(arcBarColour(look.m_faceBackground), wxBRUSHSTYLE_SOLID);
    dc.SetBrush(background);
    dc.SetBackground(background);
    dc.Clear();
    const size_t lit = static_cast<size_t>(std::max<int16_t>(0, m_litCount));
    if (lit < m_stateCount && !m_keptStates.empty())
        drawState(dc, lit);
    dc.SetFont(m_valueFont);
    dc.SetTextForeground(arcBarColour(look.m_textValue));
    m_valueLayout.draw(dc, m_valueText, wxPoint(m_textX, m_textY));
    m_valueInk = m_valueText.empty() ? wxRect() : m_valueLayout.inked(dc, m_valueText, wxPoint(m_textX, m_textY));
    drawBackground(dc);
}

void ArcBarGauge::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void ArcBarGauge::OnSize(wxSizeEvent& event)
{
    // Within the debounce time the size is only noted; the layout follows when it ends.
    if (m_resizeTimer.IsRunning())
    {
        m_resizePending = true;
        return;
    }
    updateWidget();
    m_resizeTimer.StartOnce(kArcBarResizeDebounceMs);
    event.Skip();
}

void ArcBarGauge::OnResizeTimer(wxTimerEvent& /*event*/)
{
    if (!m_resizePending)
        return;
    m_resizePending = false;
    // The base's size handling missed the dropped events too.
    if (isSelected())
        updateSelectionShape(wxRect(wxPoint(0, 0), GetSize()));
    updateWidget();
    m_resizeTimer.StartOnce(kArcBarResizeDebounceMs);
}

wxRegion ArcBarGauge::GetShape()
{
    return wxRegion(wxRect(wxPoint(0, 0), GetSize()));
}
