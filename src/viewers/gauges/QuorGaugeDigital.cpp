#include "viewers/gauges/QuorGaugeDigital.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Math.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/drawing/wxAgg.h"
#include "foundation/platform/CoveredPaints.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/fontenum.h>
#include <wx/imagpng.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

wxBEGIN_EVENT_TABLE(QuorGaugeDigital, QuorWidgetBase)
    EVT_PAINT(QuorGaugeDigital::OnPaint)
wxEND_EVENT_TABLE()

QuorGaugeDigital::QuorGaugeDigital(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                   GaugeDescManager* descManager, GaugeProperties& properties)
{
    m_layoutWatch.Start();
    m_borderUnit = 1.0;
    m_fittedHeightRatio = 0.5;
    // The theme decides the height before the window exists.
    if (m_themes == nullptr && descManager != nullptr)
        m_themes = descManager->getWidgetThemes();
    if (m_theme == nullptr)
        m_theme = getTheme(properties.theme);
    if (hasBitmapBorder())
        properties.height = static_cast<int>(properties.width * m_fittedHeightRatio);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, groupManager, descManager, properties);
    // Every paint clears the whole window first: what lies under it need not paint.
    CoveredPaints::markOpaque(this);
    if (hasBitmapBorder())
        m_aspectRatio = 2.0;
    initDisplay(properties.width, properties.height);
    // The first size event is served at once.
    m_layoutWatch.Start(51);
    Bind(wxEVT_SIZE, &QuorGaugeDigital::OnSize, this);
}

QuorGaugeDigital::~QuorGaugeDigital()
{
    delete m_frameBitmap;
    delete m_barBitmap;
}

bool QuorGaugeDigital::hasBitmapBorder() const
{
    return m_theme != nullptr && m_theme->m_bmpBorder != 0;
}

wxString QuorGaugeDigital::sevenSegmentFace()
{
    static const wxString face = [] {
        if (wxFontEnumerator::IsValidFacename(wxS("7 Segment")))
            return wxString(wxS("7 Segment"));
        if (wxFontEnumerator::IsValidFacename(wxS("DSEG7 Classic")))
            return wxString(wxS("DSEG7 Classic"));
        return wxString();
    }();
    return face;
}

wxString QuorGaugeDigital::backgroundImagePath()
{
    return DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + wxS("vgdBG.png");
}

wxColour QuorGaugeDigital::namedColour(const wxString& name) const
{
    if (m_theme != nullptr)
    {
        const auto found = m_theme->m_colorDefines.find(name);
        if (found != m_theme->m_colorDefines.end())
            return found->second;
    }
    return *wxBLACK;
}

void QuorGaugeDigital::initDisplay(int width, int height)
{
    m_valueFont = wxFont(static_cast<int>(width * 0.3 - 10), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                         wxFONTWEIGHT_NORMAL, false, sevenSegmentFace(), wxFONTENCODING_DEFAULT);
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const wxString path = backgroundImagePath();
    m_backgroundImage = wxImage();
    // Checked first: a failed load would put up the toolkit's error box.
    if (wxFileExists(path))
        m_backgroundImage.LoadFile(path, wxBITMAP_TYPE_PNG);
    delete m_frameBitmap;
    m_frameBitmap = nullptr;
    if (hasBitmapBorder())
    {
        if (m_backgroundImage.IsOk() && width > 0 && height > 0)
            m_frameBitmap = new wxBitmap(m_backgroundImage.Scale(width, height, wxIMAGE_QUALITY_BICUBIC));
        else
            m_frameBitmap = new wxBitmap;
    }
    else
    {
        m_frameBitmap = createFrameBitmap(width, height);
    }
    SetBackgroundColour(*wxWHITE);
    delete m_barBitmap;
    m_barBitmap = new wxBitmap;
    m_barDirty = true;
}

wxBitmap* QuorGaugeDigital::createFrameBitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return new wxBitmap;
    wxAgg agg(width, height);
    agg.clear(wxColour(0, 0, 0, 0));
    if (m_theme != nullptr)
        agg.setPenColour(m_theme->m_faceBorder);
    const double c = std::min(width, height) / 30.0;
    m_borderUnit = c;
    agg.drawRoundedRect(c / 2, c / 2, width - c, height - c, 3 * c, c);
    return agg.getBitmap();
}

void QuorGaugeDigital::updateWidget()
{
    // A size skipped here is laid out by the next paint that finds it.
    if (m_layoutWatch.Time() < 50)
        return;
    layOut();
}

void QuorGaugeDigital::layOut()
{
    m_layoutWatch.Start();
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    const bool bitmapBorder = hasBitmapBorder();
    if (bitmapBorder)
    {
        m_aspectRatio = 2.0;
        if (height > width * m_fittedHeightRatio)
            height = static_cast<int>(width * m_fittedHeightRatio);
        if (width * m_fittedHeightRatio > height)
            width = static_cast<int>(height / m_fittedHeightRatio);
        delete m_frameBitmap;
        // Without its picture the gauge still lays out, only without a frame.
        m_frameBitmap = m_backgroundImage.IsOk() && width > 0 && height > 0
                            ? new wxBitmap(m_backgroundImage.Scale(width, height, wxIMAGE_QUALITY_BOX_AVERAGE))
                            : new wxBitmap;
        m_borderUnit = width * 0.03;
    }
    else
    {
        m_aspectRatio = -1.0;
        delete m_frameBitmap;
        m_frameBitmap = createFrameBitmap(width, height);
    }
    ++m_layoutCount;
    double ratio = 0.0;
    if (m_gd != nullptr)
    {
        const auto found = m_gd->m_properties.find(wxS("TitleTextHeightDigi"));
        if (found != m_gd->m_properties.end() && !found->second.IsNull() && !found->second.Convert(&ratio))
            ratio = 0.0;
    }
    if (ratio < 0)
        ratio = 0.125;
    const double u = m_borderUnit;
    m_barX = static_cast<int>(4 * u);
    m_barY = static_cast<int>(1.5 * u);
    m_barWidth = static_cast<int>(width - 8 * u);
    m_barHeight = static_cast<int>(height * ratio);
    delete m_barBitmap;
    m_barBitmap = m_barWidth > 0 && m_barHeight > 0 ? new wxBitmap(m_barWidth, m_barHeight) : new wxBitmap;
    m_barDirty = true;
    if (bitmapBorder)
        SetSize(wxDefaultCoord, wxDefaultCoord, width, height, wxSIZE_USE_EXISTING);
    m_valuePointsCap = -1;
    const int fontSize = static_cast<int>(height - m_barY - m_barHeight - 4 * u);
    // A font cannot be made smaller than 1 point.
    m_valueFont.SetPointSize(std::max(1, fontSize));
    m_laidOutSize = GetClientSize();
    requestRepaint();
}

void QuorGaugeDigital::requestRepaint()
{
    ++m_repaintRequests;
    Refresh(false);
}

void QuorGaugeDigital::SetValue(double value)
{
    m_value = value;
    // A hidden gauge prints the value when it is drawn next.
    if (!IsShownOnScreen())
    {
        m_textStale = true;
        return;
    }
    // Both are taken: each keeps what it asked to show.
    const bool textChanged = takeText();
    if (takeBar() || textChanged)
        requestRepaint();
}

int QuorGaugeDigital::shownInactiveStart() const
{
    const int barEnd = m_barX + m_barWidth;
    return std::min(inactiveStart(), barEnd - 1);
}

bool QuorGaugeDigital::takeBar()
{
    if (m_graphicsQuality != 2)
        return false;
    const int start = shownInactiveStart();
    if (start == m_shownInactive)
        return false;
    m_shownInactive = start;
    return true;
}

bool QuorGaugeDigital::takeText()
{
    m_textStale = false;
    // "N/A " and the value's text swap with the validity, also over an unchanged value.
    const bool validityChanged = m_shownValid != m_valueValid;
    m_shownValid = m_valueValid;
    if (m_gd == nullptr)
    {
        if (m_valueText.empty())
            return validityChanged;
        m_valueText.clear();
        return true;
    }
    const wxString& text = m_printed.format(*m_gd, m_value);
    if (text == m_valueText)
        return validityChanged;
    m_valueText = text;
    return true;
}

bool QuorGaugeDigital::drawScaleBar()
{
    if (m_gd == nullptr || m_barBitmap == nullptr || !m_barBitmap->IsOk())
        return false;
    wxMemoryDC dc(*m_barBitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const double lo = m_gd->getLo();
    m_valueRange = m_gd->getHi() - lo;
    const wxColour normal = namedColour(wxS("normal"));
    dc.SetPen(wxPen(normal, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(normal, wxBRUSHSTYLE_SOLID));
    const wxPoint whole[] = {{0, 0}, {m_barWidth, 0}, {m_barWidth, m_barHeight}, {0, m_barHeight}};
    dc.DrawPolygon(4, whole);
    // An empty range has nowhere to put the areas.
    if (m_valueRange != 0.0 && std::isfinite(m_valueRange))
    {
        const double offset = -(lo / m_valueRange) * m_barWidth;
        for (size_t i = 0; i < m_gd->m_coloredAreas.GetCount(); ++i)
        {
            const ColoredArea& area = m_gd->m_coloredAreas[i];
            const auto found = m_theme != nullptr ? m_theme->m_colorDefines.find(area.colorname)
                                                  : ColourDefineHash::const_iterator();
            if (m_theme == nullptr || found == m_theme->m_colorDefines.end())
                continue;
            const int x1 = static_cast<int>(area.min / m_valueRange * m_barWidth + offset);
            const int x2 = static_cast<int>(area.max / m_valueRange * m_barWidth + offset);
            dc.SetPen(wxPen(found->second, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(found->second, wxBRUSHSTYLE_SOLID));
            const wxPoint part[] = {{x1, 0}, {x2, 0}, {x2, m_barHeight}, {x1, m_barHeight}};
            dc.DrawPolygon(4, part);
        }
    }
    dc.SelectObject(wxNullBitmap);
    return true;
}

int QuorGaugeDigital::inactiveStart() const
{
    const int barEnd = m_barX + m_barWidth;
    if (m_gd == nullptr || m_valueRange == 0.0 || !std::isfinite(m_valueRange))
        return barEnd + 1;
    const double perUnit = m_barWidth / m_valueRange;
    const double position = m_barX + m_barWidth - (m_gd->getHi() - m_value) * perUnit + 1;
    // Far outside the bar a value is as good as at its edge.
    return std::isnan(position) ? -Math::kPixelLimit : Math::pixelCoord(position);
}

wxString QuorGaugeDigital::shownText() const
{
    return m_valueValid && m_gd != nullptr ? m_valueText : wxString(wxS("N/A "));
}

int QuorGaugeDigital::valueGap(int points)
{
    // At 10 points the formula has no value; no gap then.
    if (points == 10)
        return 0;
    return static_cast<int>(std::fabs(45.0 / (points - 10)));
}

void QuorGaugeDigital::render(wxDC& dc)
{
    // Sized again soon after a layout: the layout of the size before would draw the title
    // and the digits for that one, over each other.
    if (GetClientSize() != m_laidOutSize)
        layOut();
    if (m_textStale)
        takeText();
    const WidgetThemeTable* theme = m_theme != nullptr ? m_theme : &builtInTheme();
    const wxSize size = GetSize();
    const int width = size.GetWidth();
    const int height = size.GetHeight();
    dc.SetBackground(wxBrush(theme->m_faceBackground, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (m_graphicsQuality == 2)
    {
        if (m_barDirty)
            m_barDirty = !drawScaleBar();
        if (m_barBitmap != nullptr && m_barBitmap->IsOk())
            dc.DrawBitmap(*m_barBitmap, m_barX, m_barY, true);
        const int xv = inactiveStart();
        m_shownInactive = shownInactiveStart();
        const int barEnd = m_barX + m_barWidth;
        if (xv < barEnd - 1)
        {
            const wxColour inactive = namedColour(wxS("inactive"));
            dc.SetPen(wxPen(inactive, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(inactive, wxBRUSHSTYLE_SOLID));
            const wxPoint part[] = {
                {xv, m_barY}, {barEnd, m_barY}, {barEnd, m_barY + m_barHeight - 1}, {xv, m_barY + m_barHeight - 1}};
            dc.DrawPolygon(4, part);
        }
        if (m_frameBitmap != nullptr && m_frameBitmap->IsOk())
            dc.DrawBitmap(*m_frameBitmap, 0, 0, true);
    }
    const double u = m_borderUnit;
    wxFont font = dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT;
    font.SetPointSize(std::max(1, static_cast<int>(m_barHeight * 0.65 + 2)));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(255, 255, 255));
    const wxString title = getTitle();
    // A long title on a narrow gauge takes a smaller face rather than run past its frame.
    int titleWidth = m_titleLayout.measure(dc, title).GetWidth();
    const int titleRoom = static_cast<int>(width - 2 * u);
    while (titleWidth > titleRoom && font.GetPointSize() > 1)
    {
        font.SetPointSize(font.GetPointSize() - 1);
        dc.SetFont(font);
        titleWidth = m_titleLayout.measure(dc, title).GetWidth();
    }
    const wxPoint titleAt((width - titleWidth) / 2, static_cast<int>(m_barY * 0.7));
    m_titleLayout.draw(dc, title, titleAt);
    m_drawnTitle = title.empty() ? wxRect() : m_titleLayout.inked(dc, title, titleAt);
    m_titleFont = font;

    font.SetPointSize(std::max(1, static_cast<int>(height * 0.1 + 1)));
    dc.SetFont(font);
    dc.SetTextForeground(theme->m_textSuffix);
    const wxString unit = m_gd != nullptr ? m_gd->getUnit() : wxString();
    const wxSize unitExtent = unit.empty() ? wxSize(0, 0) : m_unitLayout.measure(dc, unit);
    const wxPoint unitAt(static_cast<int>(width - unitExtent.GetWidth() - 1.2 * u),
                         static_cast<int>(height - 1.5 * u - unitExtent.GetHeight()));
    m_drawnUnit = wxRect();
    if (!unit.empty())
    {
        m_unitLayout.draw(dc, unit, unitAt);
        m_drawnUnit = m_unitLayout.inked(dc, unit, unitAt);
        m_unitFont = font;
    }

    dc.SetTextForeground(theme->m_textValue);
    const wxString text = shownText();
    // The size that fills the height can be too wide for the digits (a font without the
    // narrow seven-segment face, or more digits than usual): then it shrinks until they fit
    // inside the frame, and no leading digit is cut.
    wxFont valueFont = m_valueFont;
    dc.SetFont(valueFont);
    int valueWidth = m_valueLayout.measure(dc, text).GetWidth();
    // The digits end a gap before the unit begins. The value's own offset from the right
    // (the gap formula with the unit's width) is smaller than the unit's margin at the sizes
    // the shipped gauges have, which ran the last digit into the unit.
    const int unitLeft = unit.empty() ? static_cast<int>(width - 1.2 * u) : unitAt.x;
    const auto gapAt = [u](int points) { return std::max(valueGap(points), static_cast<int>(std::ceil(u))); };
    const int room = static_cast<int>(unitLeft - 1.8 * u);
    while (valueFont.GetPointSize() > 1 && valueWidth + gapAt(valueFont.GetPointSize()) > room)
    {
        valueFont.SetPointSize(std::max(1, std::min(valueFont.GetPointSize() - 1,
                                                     valueFont.GetPointSize() * room / std::max(1, valueWidth))));
        dc.SetFont(valueFont);
        valueWidth = m_valueLayout.measure(dc, text).GetWidth();
    }
    // The digits stay below the title: the size that fills the height reaches into the title's
    // band on a gauge wider than its stored shape. Found once for the layout, and kept.
    if (m_valuePointsCap > 0 && valueFont.GetPointSize() > m_valuePointsCap)
    {
        valueFont.SetPointSize(m_valuePointsCap);
        dc.SetFont(valueFont);
        valueWidth = m_valueLayout.measure(dc, text).GetWidth();
    }
    const auto valueAtFor = [&](int points) {
        return wxPoint(unitLeft - gapAt(points) - valueWidth,
                       static_cast<int>(height - 1.14 * points - 1.5 * u - 0.05 * height));
    };
    wxPoint valueAt = valueAtFor(valueFont.GetPointSize());
    m_drawnValue = m_valueLayout.inked(dc, text, valueAt);
    if (m_valuePointsCap < 0 && !m_drawnTitle.IsEmpty())
    {
        while (valueFont.GetPointSize() > 1 && !m_drawnValue.IsEmpty() &&
               m_drawnValue.GetTop() <= m_drawnTitle.GetBottom() + 2)
        {
            valueFont.SetPointSize(valueFont.GetPointSize() - 1);
            dc.SetFont(valueFont);
            valueWidth = m_valueLayout.measure(dc, text).GetWidth();
            valueAt = valueAtFor(valueFont.GetPointSize());
            m_drawnValue = m_valueLayout.inked(dc, text, valueAt);
        }
        m_valuePointsCap = valueFont.GetPointSize();
    }
    m_valueLayout.draw(dc, text, valueAt);
    drawBackground(dc);
}

void QuorGaugeDigital::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

wxRegion QuorGaugeDigital::GetShape()
{
    if (m_frameBitmap == nullptr || !m_frameBitmap->IsOk())
        return wxRegion();
    wxRegion region(*m_frameBitmap, wxColour(100, 0, 0), 0);
    region.Offset(-2, -2);
    return region;
}

wxRegion QuorGaugeDigital::GetBorderRegion()
{
    return wxRegion();
}

void QuorGaugeDigital::applyTheme(const WidgetThemeTable* theme)
{
    m_theme = theme;
    m_barDirty = true;
    updateWidget();
    requestRepaint();
}

void QuorGaugeDigital::OnSize(wxSizeEvent& event)
{
    updateWidget();
    event.Skip();
}
