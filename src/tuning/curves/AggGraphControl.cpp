/*
 * Draws a curve in layers and lets its points be dragged or moved in steps. calculateLayout
 * derives the scales and origins that toPixelX and toPixelY use; drawGrid and drawLabels then fill
 * a background bitmap, and a copy of it receives the curve and the point squares. OnPaint shows
 * that copy and draws selection, cursor and live line straight on the paint DC, so these need no
 * rebuild. m_layoutDirty rebuilds both bitmaps, m_pointsDirty only the copy, and m_refreshPending
 * asks the timer for a repaint. Mouse handling is a two-state machine on m_dragState, which
 * reports to the parent through post.
 */
#include "tuning/curves/AggGraphControl.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/events/GeneralEvent.h"
#include "formats/filereaders/CSVConverter.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

// The id 0 in EVT_TIMER must match the id given to m_refreshTimer in the constructor, or no tick
// reaches OnTimer.
wxBEGIN_EVENT_TABLE(AggGraphControl, wxControl)
    EVT_SIZE(AggGraphControl::OnSize)
    EVT_PAINT(AggGraphControl::OnPaint)
    EVT_MOUSE_EVENTS(AggGraphControl::OnMouse)
    EVT_TIMER(0, AggGraphControl::OnTimer)
    EVT_KEY_DOWN(AggGraphControl::OnKeyDown)
wxEND_EVENT_TABLE()

namespace
{
// Lines sit on pixel centres.
double snapToPixel(double value)
{
    return std::round(value) + 0.5;
}

// A span that would make a scale or step infinite counts as one unit.
double usableSpan(double span)
{
    return std::isfinite(span) && span != 0.0 ? span : 1.0;
}

// A label count of one (or none) has no spacing: the single line sits at the minimum.
double gridStep(double span, double count)
{
    // The lines include both ends of the span, so a span of 100 with 11 labels gives 100 / 10 = 10
    // per step.
    return count > 1.0 ? span / (count - 1.0) : 0.0;
}

locale_t graphCLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

const wxColour kSelectionColour(255, 255, 0, 255);
const wxColour kCursorColour(255, 255, 128, 255);
} // namespace

AggGraphControl::AggGraphControl(wxWindow* parent) : m_refreshTimer(this, 0)
{
    createCursorBitmap();
    // No border: the plot's layout takes the whole window.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, wxControlNameStr);
    // Every pixel comes from the cached bitmaps.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_refreshTimer.Start(m_refreshInterval, wxTIMER_CONTINUOUS);
}

AggGraphControl::~AggGraphControl()
{
    m_refreshTimer.Stop();
}

wxString AggGraphControl::safeLabelFormat(const wxString& format)
{
    const std::string text = format.ToStdString();
    if (!text.empty() && CSVConverter::isFormatSafe(text, false))
        return format;
    return "%.0f";
}

wxString AggGraphControl::formatLabel(const wxString& format, double value)
{
    const std::string safe = safeLabelFormat(format).ToStdString();
    // The locale is switched for this thread only and restored right after the call; a locale with
    // a decimal comma would otherwise turn 2.5 into "2,5".
    const locale_t previous = uselocale(graphCLocale());
    char buffer[128];
    // snprintf is handed one double, which is why the format must have passed safeLabelFormat.
    // Text longer than 127 characters is cut to fit the buffer.
    const int length = std::snprintf(buffer, sizeof buffer, safe.c_str(), value);
    uselocale(previous);
    if (length < 0)
        return wxString();
    return wxString::FromAscii(buffer);
}

void AggGraphControl::addPoint(double x, double y)
{
    m_points.emplace_back(x, y);
    m_layoutDirty = true;
    // The repaint waits for the timer, so filling the curve with many points in a row does not
    // request one repaint per point.
    m_refreshPending = true;
}

double AggGraphControl::interpolate(double x) const
{
    const size_t n = m_points.size();
    if (n == 0)
        return m_yMin;
    if (x < m_points.front().first)
        return m_points.front().second;
    if (x > m_points.back().first)
        return m_points.back().second;
    // Finds the first point not left of x and interpolates from its predecessor, which relies on
    // the points being in ascending x. With (0, 0) and (10, 100), x = 4 gives 0 + 4 * 100 / 10 =
    // 40.
    for (size_t i = 0; i < n; ++i)
    {
        if (x > m_points[i].first)
            continue;
        // Taken when x equals the first point's x, and also for a NaN x, since comparisons with
        // NaN are false; there is no predecessor to read.
        if (i == 0)
            return m_points[0].second;
        const Point& a = m_points[i - 1];
        const Point& b = m_points[i];
        // Two points at one x: the later one's y, not a division by zero.
        if (b.first == a.first)
            return b.second;
        return a.second + (x - a.first) * (b.second - a.second) / (b.first - a.first);
    }
    return m_points.back().second;
}

void AggGraphControl::setSelectedPoint(int index)
{
    if (index >= 0 && index < int(m_points.size()))
        m_selectedIndex = index;
}

void AggGraphControl::moveSelectedLeft()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < int(m_points.size()))
    {
        double& x = m_points[size_t(m_selectedIndex)].first;
        // A step to the left can only pass the lower limit, so only that one is checked: x = 0.4
        // with a step of 1 and a limit of 0 stops at 0.
        x = std::max(x - m_keyStep, m_xDragMin);
        m_pointsDirty = true;
        postMoved(m_selectedIndex);
    }
    Refresh(true);
}

void AggGraphControl::moveSelectedRight()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < int(m_points.size()))
    {
        double& x = m_points[size_t(m_selectedIndex)].first;
        x = std::min(x + m_keyStep, m_xDragMax);
        m_pointsDirty = true;
        postMoved(m_selectedIndex);
    }
    Refresh(true);
}

void AggGraphControl::moveSelectedUp()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < int(m_points.size()))
    {
        double& y = m_points[size_t(m_selectedIndex)].second;
        y = std::min(y + m_keyStep, m_yDragMax);
        m_pointsDirty = true;
        postMoved(m_selectedIndex);
    }
    Refresh(true);
}

void AggGraphControl::moveSelectedDown()
{
    if (m_selectedIndex >= 0 && m_selectedIndex < int(m_points.size()))
    {
        double& y = m_points[size_t(m_selectedIndex)].second;
        y = std::max(y - m_keyStep, m_yDragMin);
        m_pointsDirty = true;
        postMoved(m_selectedIndex);
    }
    Refresh(true);
}

void AggGraphControl::post(const wxString& name, const Point* point, int index)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    GeneralEvent event(GetId());
    event.SetEventType(wxEVT_GENERAL);
    event.SetEventObject(this);
    event.setText(name);
    event.setSender(this);
    wxVariantHash& values = event.getValues();
    if (point != nullptr)
    {
        values["px"] = point->first;
        values["py"] = point->second;
    }
    if (index >= 0)
        values["idx"] = long(index);
    // AddPendingEvent queues a clone, so the local event may go out of scope before the parent
    // handles it.
    parent->GetEventHandler()->AddPendingEvent(event);
}

// Reads the point by index without a check, so callers must have tested the range; the coordinates
// sent are those after the move.
void AggGraphControl::postMoved(int index)
{
    post("point_moved", &m_points[size_t(index)], index);
}

void AggGraphControl::calculateLayout()
{
    const wxSize size = GetClientSize();
    m_width = size.x;
    m_height = size.y;
    const double m = m_margin;
    // Room for one x label, with an extra half label left over. A width of 400 with a margin of 5
    // and 11 labels gives floor(385 / 11.5) = 33 pixels.
    const double slot = std::floor((m_width - 3.0 * m) / (m_xLabelCount + 0.5));

    wxClientDC dc(this);
    wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxString());
    dc.SetFont(font);
    wxCoord tw = 0;
    wxCoord th = 0;
    dc.GetTextExtent("00000", &tw, &th);
    // Guards the division by the text width and rejects an infinite or NaN slot, which could not
    // be turned into an int font size.
    if (tw > 0 && double(tw) != slot && std::isfinite(slot))
    {
        // Scales the font in proportion to the slot: a sample 40 pixels wide in a 33-pixel slot
        // gives 10 * 33 / 40 = 8.25, cut to 8 points. The cap at 10 keeps a wide window from
        // enlarging the labels.
        int fontSize = int(double(dc.GetFont().GetPointSize()) * slot / double(tw));
        fontSize = std::min(fontSize, 10);
        // No font has a size below one point.
        fontSize = std::max(fontSize, 1);
        font.SetPointSize(fontSize);
        dc.SetFont(font);
        dc.GetTextExtent("00000", &tw, &th);
        m_labelFontSize = fontSize;
    }
    m_labelWidth = tw;
    m_labelHeight = th;

    m_xRange = m_xMax - m_xMin;
    m_yRange = m_yMax - m_yMin;
    // With a width of 400, a label width of 32 and a margin of 5 the plot is 400 - 48 - 15 = 337
    // wide and starts at 42, which leaves half a label and one margin on the right.
    m_plotWidth = m_width - 1.5 * tw - 3.0 * m;
    m_xOrigin = tw + 2.0 * m;
    m_xScale = m_plotWidth / usableSpan(m_xRange);
    m_xStep = gridStep(m_xRange, m_xLabelCount);
    m_plotHeight = m_height - th - 3.0 * m;
    m_yOrigin = m_height - 2.0 * m - th;
    m_yScale = m_plotHeight / usableSpan(m_yRange);
    m_yStep = gridStep(m_yRange, m_yLabelCount);
}

void AggGraphControl::drawGrid()
{
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.clear(*wxBLACK);
    agg.setPenColour(*wxGREEN);
    const double m = m_margin;
    for (int i = 0; i < m_xLabelCount; ++i)
    {
        const double x = snapToPixel(i * m_xStep * m_xScale + m_xOrigin);
        // The line runs one margin below the y origin, which leaves a tick under the axis.
        agg.drawLine(x, m, x, 2.0 * m + m_plotHeight, 0.5, 0);
    }
    for (int j = 0; j < m_yLabelCount; ++j)
    {
        const double y = snapToPixel(m_yOrigin - j * m_yStep * m_yScale);
        agg.drawLine(m_xOrigin - m, y, m_xOrigin + m_plotWidth, y, 0.5, 0);
    }
    m_backgroundBitmap.reset(agg.getBitmap());
}

void AggGraphControl::drawLabels()
{
    // Emptied before the early returns, so the getters never report texts from an earlier layout
    // that is no longer drawn.
    m_xLabels.clear();
    m_yLabels.clear();
    if (!m_backgroundBitmap || !m_backgroundBitmap->IsOk())
        return;
    wxAgg2 agg(*m_backgroundBitmap);
    if (!agg.isValid())
        return;
    agg.setPenColour(*wxWHITE);
    const wxString fontFile = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
    // Without the shipped face the labels fall back to the built-in vector font.
    const bool face = agg.setFont(fontFile, m_labelFontSize, 0, 0);
    const double m = m_margin;
    const double size = m_labelFontSize;
    for (int i = 0; i < m_xLabelCount; ++i)
    {
        const wxString text = formatLabel(m_xLabelFormat, i * m_xStep + m_xMin);
        m_xLabels.push_back(text);
        const double w = std::max(0.0, wxAgg2::getVectorTextWidth(text, size));
        const double x = i * m_xStep * m_xScale + m_xOrigin - 0.25 * w;
        const double y = size + m + m_yOrigin;
        if (face)
            agg.drawText(x, y, text, 0);
        else
            agg.drawVectorText(text, x, y, 0, size, 1.0);
    }
    for (int j = 0; j < m_yLabelCount; ++j)
    {
        const wxString text = formatLabel(m_yLabelFormat, j * m_yStep + m_yMin);
        m_yLabels.push_back(text);
        double w = 0;
        double h = size;
        if (face)
        {
            const wxRealRect extent = agg.getTextExtent(text, 0, 0, 0);
            w = extent.width;
            h = extent.height;
        }
        else
        {
            w = std::max(0.0, wxAgg2::getVectorTextWidth(text, size));
        }
        const double x = m_labelWidth - w;
        const double y = m_yOrigin - j * m_yStep * m_yScale - 0.5 * h + size;
        if (face)
            agg.drawText(x, y, text, 0);
        else
            agg.drawVectorText(text, x, y, 0, size, 1.0);
    }
    if (wxBitmap* drawn = agg.getBitmap(wxDefaultRect))
        m_backgroundBitmap.reset(drawn);
}

void AggGraphControl::drawCurve()
{
    if (!m_graphBitmap || !m_graphBitmap->IsOk())
        return;
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.setPenColour(*wxWHITE);
    const size_t n = m_points.size();
    for (size_t i = 1; i < n; ++i)
    {
        agg.drawLine(snapToPixel(toPixelX(m_points[i - 1].first)), snapToPixel(toPixelY(m_points[i - 1].second)),
                     snapToPixel(toPixelX(m_points[i].first)), snapToPixel(toPixelY(m_points[i].second)), 1.0, 0);
    }
    // The curve is held flat from the plot's left edge to the first point, matching what
    // interpolate returns there; a first point left of m_xMin needs no such line.
    if (n > 0 && m_points.front().first >= m_xMin)
    {
        const double y = snapToPixel(toPixelY(m_points.front().second));
        agg.drawLine(snapToPixel(m_xOrigin), y, snapToPixel(toPixelX(m_points.front().first)), y, 1.0, 0);
    }
    if (n > 0 && m_xMax >= m_points.back().first)
    {
        const double y = snapToPixel(toPixelY(m_points.back().second));
        agg.drawLine(snapToPixel(toPixelX(m_points.back().first)), y, snapToPixel(toPixelX(m_xMax)), y, 1.0, 0);
    }
    wxMemoryDC dc(*m_graphBitmap);
    agg.blitTo(dc);
}

void AggGraphControl::drawPoints()
{
    if (!m_graphBitmap || !m_graphBitmap->IsOk())
        return;
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.setBrushColour(*wxRED);
    const double half = m_pointSize / 2.0;
    for (const Point& point : m_points)
        agg.fillRect(snapToPixel(toPixelX(point.first) - half), snapToPixel(toPixelY(point.second) - half),
                     m_pointSize, m_pointSize);
    wxMemoryDC dc(*m_graphBitmap);
    agg.blitTo(dc);
}

void AggGraphControl::createCursorBitmap()
{
    // Twice the half size gives a 10-pixel square; drawCursor subtracts a fixed 5.0 to centre it,
    // so the two must change together.
    const int side = int(2.0 * m_cursorHalfSize);
    wxAgg agg(side, side);
    agg.setPenColour(kCursorColour);
    agg.drawLine(0, 0, side, side, 2.0, 0);
    agg.drawLine(side, 0, 0, side, 2.0, 0);
    m_cursorBitmap.reset(agg.getBitmap());
}

// Starting again from a fresh copy erases the curve at its old position, so moving a point costs
// no new grid or labels.
void AggGraphControl::rebuildGraphBitmap()
{
    if (!m_backgroundBitmap || !m_backgroundBitmap->IsOk())
    {
        m_graphBitmap.reset();
        return;
    }
    // Shares the background's data until the memory DC draws on it.
    m_graphBitmap = std::make_unique<wxBitmap>(*m_backgroundBitmap);
    drawCurve();
    drawPoints();
}

void AggGraphControl::drawSelection(wxDC& dc)
{
    const Point& point = m_points[size_t(m_selectedIndex)];
    const double c = m_pointSize + 4.0;
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.setPenColour(kSelectionColour);
    agg.outlineRect(snapToPixel(toPixelX(point.first) - c / 2.0), snapToPixel(toPixelY(point.second) - c / 2.0), c,
                    c, 2.0);
    agg.blitTo(dc);
}

void AggGraphControl::drawCursor(wxDC& dc)
{
    const double px = toPixelX(m_cursorX);
    const double py = toPixelY(m_cursorY);
    if (m_cursorBitmap && m_cursorBitmap->IsOk())
        dc.DrawBitmap(*m_cursorBitmap, int(std::round(px - 5.0)), int(std::round(py - 5.0)), true);
    if (!m_showHorizontalHelpLine && !m_showVerticalHelpLine)
        return;
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.setPenColour(kSelectionColour);
    if (m_showHorizontalHelpLine)
        agg.drawLine(m_xOrigin, snapToPixel(py), snapToPixel(px), snapToPixel(py), 1.0, 0);
    if (m_showVerticalHelpLine)
        agg.drawLine(snapToPixel(px), snapToPixel(py), snapToPixel(px), m_yOrigin, 1.0, 0);
    agg.blitTo(dc);
}

void AggGraphControl::drawLiveLine(wxDC& dc)
{
    wxAgg agg(std::max(m_width, 1), std::max(m_height, 1));
    agg.setPenColour(*wxRED);
    const double y = snapToPixel(toPixelY(m_liveLineY));
    // The right end equals m_xOrigin + m_plotWidth written out, so the line spans the plot plus
    // one margin on the left.
    agg.drawLine(m_xOrigin - m_margin, y, m_width - m_margin - 0.5 * m_labelWidth, y, 2.0, 0);
    agg.blitTo(dc);
}

void AggGraphControl::OnPaint(wxPaintEvent& /*event*/)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (m_layoutDirty)
    {
        m_graphBitmap.reset();
        m_backgroundBitmap.reset();
        // The order matters: the layout sets the scales the grid needs, the labels are drawn over
        // the grid, and the graph bitmap copies the result.
        calculateLayout();
        drawGrid();
        drawLabels();
        rebuildGraphBitmap();
    }
    else if (m_pointsDirty)
    {
        rebuildGraphBitmap();
    }
    m_layoutDirty = false;
    m_pointsDirty = false;
    if (m_graphBitmap && m_graphBitmap->IsOk())
        dc.DrawBitmap(*m_graphBitmap, 0, 0, true);
    if (m_selectedIndex >= 0 && m_selectedIndex < int(m_points.size()))
        drawSelection(dc);
    if (m_showCursor)
        drawCursor(dc);
    if (m_showLiveLine)
        drawLiveLine(dc);
}

void AggGraphControl::beginDrag(int mx, int my)
{
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        // The hit area reaches 5 pixels to each side of the point, edges included: a point at
        // pixel 100 answers to 95 through 105.
        const double left = std::round(toPixelX(m_points[i].first) - 5.0);
        const double top = std::round(toPixelY(m_points[i].second) - 5.0);
        if (mx < left || mx > left + 10.0 || my < top || my > top + 10.0)
            continue;
        m_dragSavedPoint = m_points[i];
        m_dragIndex = int(i);
        m_selectedIndex = int(i);
        post("point_selected", nullptr, m_selectedIndex);
        SetCursor(wxCursor(wxCURSOR_HAND));
        m_dragState = 1;
        Refresh(true);
    }
}

void AggGraphControl::dragTo(int mx, int my)
{
    if (m_dragIndex < 0 || m_dragIndex >= int(m_points.size()))
        return;
    // Inverse of toPixelX and toPixelY. With an origin of 42, a scale of 3.37 and m_xMin at 0,
    // pixel 379 gives 337 / 3.37 = 100. A zero scale falls back to the minimum instead of dividing
    // by zero.
    double x = m_xScale != 0.0 ? (mx - m_xOrigin) / m_xScale + m_xMin : m_xMin;
    double y = m_yScale != 0.0 ? m_yMin - (my - m_yOrigin) / m_yScale : m_yMin;
    if (x > m_xDragMax)
        x = m_xDragMax;
    else if (x < m_xDragMin)
        x = m_xDragMin;
    if (y > m_yDragMax)
        y = m_yDragMax;
    else if (y < m_yDragMin)
        y = m_yDragMin;
    m_points[size_t(m_dragIndex)] = Point(x, y);
    m_pointsDirty = true;
    m_refreshPending = true;
    postMoved(m_dragIndex);
}

void AggGraphControl::cancelDrag()
{
    if (m_dragIndex >= 0 && m_dragIndex < int(m_points.size()))
    {
        m_points[size_t(m_dragIndex)] = m_dragSavedPoint;
        m_pointsDirty = true;
        m_refreshPending = true;
        // The parent may already have been told of moves in this drag, so it gets the restored
        // position as one more "point_moved"; no "point_dropped" follows.
        postMoved(m_dragIndex);
    }
    SetCursor(wxCursor(wxCURSOR_ARROW));
    m_dragState = 0;
}

void AggGraphControl::OnMouse(wxMouseEvent& event)
{
    const wxPoint at = event.GetPosition();
    if (m_dragState == 0)
    {
        if (event.LeftDown())
            beginDrag(at.x, at.y);
        return;
    }
    if (event.GetEventType() == wxEVT_MOTION)
    {
        dragTo(at.x, at.y);
    }
    else if (event.LeftUp())
    {
        post("point_dropped", nullptr, -1);
        SetCursor(wxCursor(wxCURSOR_ARROW));
        m_dragState = 0;
    }
    else if (event.Leaving())
    {
        // Leaving the window during a drag undoes it, since the button might be released where
        // this control does not see it.
        cancelDrag();
    }
}

void AggGraphControl::OnTimer(wxTimerEvent& /*event*/)
{
    // Runs on each 20 ms tick and turns however many changes came since the last one into a single
    // repaint.
    if (m_refreshPending)
        Refresh(false);
    m_refreshPending = false;
}

void AggGraphControl::OnSize(wxSizeEvent& /*event*/)
{
    m_layoutDirty = true;
    m_refreshPending = true;
}

void AggGraphControl::OnKeyDown(wxKeyEvent& /*event*/)
{
    Refresh(true);
}
