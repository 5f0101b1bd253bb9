// The table editor's drawing: geometry, the kept image, the operating-point marker, window events.
#include "tuning/tables/QUORTableEditor.h"


#include "toolkit/drawing/DrawHelper.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"
#include "viewers/widgets/FocusParentSinkerBase.h"
#include "viewers/widgets/SelectableWidgetBase.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/region.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{
// A translucent colour (GTK's tooltip fill is one) laid over the control's fill, so that a cell
// painted again and again over its own last image keeps one colour.
wxColour opaqueOver(const wxColour& colour, const wxColour& base)
{
    // An opaque colour is returned as it is, and other colours are mixed channel by channel into
    // one without transparency. With alpha 128, a channel of 200 over 100 gives (200 * 128 + 100 *
    // 127) / 255 = 150.
    const int alpha = colour.Alpha();
    if (alpha == wxALPHA_OPAQUE)
        return colour;
    auto mix = [alpha](int top, int bottom) { return (unsigned char)((top * alpha + bottom * (255 - alpha)) / 255); };
    return wxColour(mix(colour.Red(), base.Red()), mix(colour.Green(), base.Green()), mix(colour.Blue(), base.Blue()));
}
// A header frame's top and left lines reach one pixel beyond its right and its bottom edge.
wxRect headerPaintedRect(const wxRect& header)
{
    return wxRect(header.x, header.y, header.width + 1, header.height + 1);
}
} // namespace

// ---- Geometry ----

void QUORTableEditor::updateLayout()
{
    // An empty table keeps the geometry of the last layout.
    if (m_rowCount < 1 || m_colCount < 1)
        return;
    const wxSize client = GetClientSize();
    // The extra column and row are the header bands: a client width of 800 with 15 columns gives
    // cells 50 wide. The sizes stay fractional and are truncated only when a rectangle is made, so
    // rounding does not add up across the table.
    m_cellWidth = double(client.x) / (m_colCount + 1);
    m_cellHeight = double(client.y) / (m_rowCount + 1);
    m_originX = m_cellWidth;
    m_originY = m_cellHeight;
    m_gridRect = wxRect(truncated(m_cellWidth), truncated(m_cellHeight), truncated(m_colCount * m_cellWidth),
                        truncated(m_rowCount * m_cellHeight));
    m_bestSize = wxSize(truncated(m_gridRect.width + m_cellWidth) + 2, truncated(m_gridRect.height + m_cellHeight) + 2);
    // The window resizes whenever the frame around it lays out again (an edit sent to the ECU
    // does that): the cursor stays on the user's cell. setTableSize puts it on the first.
    if (!isCursorValid())
        m_cursorRow = m_cursorCol = 0;
    // Half the shorter side of a cell, less one pixel at each end: a cell of 50 by 22 gives a
    // radius of 10.
    m_markRadius = (std::min(m_cellWidth, m_cellHeight) - 2) * 0.5;
    m_markRect = m_gridRect;
    // A marker centred inside this smaller rectangle does not reach the header bands, which is
    // what addMarkerNeighbours tests against it.
    m_markRect.Deflate(truncated(m_markRadius));
}

// Position and size are truncated separately, so a pixel can lie between two cells. At a width of
// 50.6, column 0 covers pixels 50 to 99 and column 1 starts at 101. cellFillRect closes that gap.
wxRect QUORTableEditor::cellRect(int row, int column) const
{
    return wxRect(truncated((column - m_firstCol) * m_cellWidth + m_originX),
                  truncated((row - m_firstRow) * m_cellHeight + m_originY), truncated(m_cellWidth),
                  truncated(m_cellHeight));
}

// The header follows the vertical scroll only and stays at the window's left edge.
// columnHeaderRect does the same the other way round.
wxRect QUORTableEditor::rowHeaderRect(int row) const
{
    return wxRect(0, truncated((row - m_firstRow) * m_cellHeight + m_originY), truncated(m_originX),
                  truncated(m_cellHeight));
}

wxRect QUORTableEditor::columnHeaderRect(int column) const
{
    return wxRect(truncated((column - m_firstCol) * m_cellWidth + m_originX), 0, truncated(m_cellWidth),
                  truncated(m_originY));
}

// Tests each cell in turn and reports the first that holds the point. Either pointer may be null,
// and on a miss neither is written.
bool QUORTableEditor::cellAt(const wxPoint& point, int* row, int* column) const
{
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
        {
            double x = (c - m_firstCol) * m_cellWidth + m_originX;
            double y = (r - m_firstRow) * m_cellHeight + m_originY;
            double width = m_cellWidth;
            double height = m_cellHeight;
            // A scrolled cell may lie partly or wholly under the header bands. Only the part
            // beyond the origin counts, and a cell fully hidden is left with a width or height of
            // zero or less, which holds no point.
            if (m_originX > x)
            {
                width -= m_originX - x;
                x = m_originX;
            }
            if (m_originY > y)
            {
                height -= m_originY - y;
                y = m_originY;
            }
            if (!wxRect(truncated(x), truncated(y), truncated(width), truncated(height)).Contains(point))
                continue;
            if (row != nullptr)
                *row = r;
            if (column != nullptr)
                *column = c;
            return true;
        }
    return false;
}

namespace
{
// The first of count lines whose rectangle holds the point.
template <class RectOf>
bool lineAt(const wxPoint& point, int count, RectOf rectOf, int* index)
{
    for (int i = 0; i < count; ++i)
        if (rectOf(i).Contains(point))
        {
            if (index != nullptr)
                *index = i;
            return true;
        }
    return false;
}
} // namespace

bool QUORTableEditor::rowHeaderAt(const wxPoint& point, int* row) const
{
    return lineAt(point, m_rowCount, [this](int r) { return rowHeaderRect(r); }, row);
}

bool QUORTableEditor::columnHeaderAt(const wxPoint& point, int* column) const
{
    return lineAt(point, m_colCount, [this](int c) { return columnHeaderRect(c); }, column);
}

bool QUORTableEditor::isInCorner(const wxPoint& point) const
{
    return wxRect(0, 0, truncated(m_originX), truncated(m_originY)).Contains(point);
}

// Works out, for one direction, which line must come first so that the line at index is shown. The
// first line asks for 0 and the last for a view that ends with it; a line already inside the view
// leaves the scroll as it is.
int QUORTableEditor::firstShownFor(int index, int count, int first, int start, int size, int viewStart,
                                   int viewSize, double step)
{
    if (index == 0)
        return 0;
    if (index == count - 1)
    {
        const double t = count - viewSize / step;
        return t < 0 ? 0 : truncated(t);
    }
    if (start < viewStart)
    {
        const double t = first - ((viewStart - start) + step - 1) / step;
        return t < 0 ? 0 : truncated(t);
    }
    const int beyond = (start + size - 1) - (viewStart + viewSize - 1);
    if (beyond > 0)
        return truncated(std::min(count - viewSize / step, first + (beyond + step - 1) / step));
    return first;
}

// Only computes: the outputs receive the wanted first row and column, and the result tells whether
// they differ from the present ones. ensureCellVisible is what applies them.
bool QUORTableEditor::scrollPositionFor(int row, int column, int* firstRow, int* firstColumn) const
{
    const wxRect cell = cellRect(row, column);
    const wxPoint origin = GetClientAreaOrigin();
    const wxSize client = GetClientSize();
    const wxRect view(origin.x + truncated(m_originX), origin.y + truncated(m_originY),
                      truncated(client.x - m_originX), truncated(client.y - m_originY));
    // Without a measurable cell or view there is nothing to scroll by, and the outputs are left
    // untouched.
    if (cell.width < 1 || cell.height < 1 || view.width < 1 || view.height < 1)
        return false;
    const int newFirstCol =
        firstShownFor(column, m_colCount, m_firstCol, cell.x, cell.width, view.x, view.width, m_cellWidth);
    const int newFirstRow =
        firstShownFor(row, m_rowCount, m_firstRow, cell.y, cell.height, view.y, view.height, m_cellHeight);
    if (firstRow != nullptr)
        *firstRow = newFirstRow;
    if (firstColumn != nullptr)
        *firstColumn = newFirstCol;
    return newFirstRow != m_firstRow || newFirstCol != m_firstCol;
}

// Returns true when the scroll position changed. It neither marks anything for repainting nor
// calls Refresh, so that is left to the caller.
bool QUORTableEditor::ensureCellVisible(int row, int column)
{
    int firstRow = m_firstRow;
    int firstColumn = m_firstCol;
    if (!scrollPositionFor(row, column, &firstRow, &firstColumn))
        return false;
    m_firstRow = firstRow;
    m_firstCol = firstColumn;
    return true;
}

// ---- Window events ----

void QUORTableEditor::OnPaint(wxPaintEvent& /*event*/)
{
    // The paint DC has to be created on every paint event, even if there turns out to be nothing
    // to draw. The kept image is brought up to date first and then copied in one go.
    wxAutoBufferedPaintDC dc(this);
    paintIntoBuffer();
    if (m_bufferBitmap != nullptr && m_bufferBitmap->IsOk())
        dc.DrawBitmap(*m_bufferBitmap, 0, 0, false);
    // The selection shape goes over the table only, never into the kept image.
    drawSelectionShape(dc, true);
}

void QUORTableEditor::paintIntoBuffer()
{
    const wxSize client = GetClientSize();
    // The repaint flags and lists are left standing, so the work is done by the first paint with a
    // real size.
    if (client.x < 1 || client.y < 1)
        return;
    // OnSize throws the image away, so it is made anew here at the current size. A new bitmap has
    // no defined content, which is why m_repaintAll must be set along with dropping the old one.
    if (m_bufferBitmap == nullptr)
        m_bufferBitmap = new wxBitmap(client.x, client.y);

    std::vector<wxRect> damage;
    if (!m_repaintAll)
        damage = listedDamage();
    // The card's place is listed before and after it is rebuilt, since a smaller new card would
    // leave the edge of the old one on the image. An empty rectangle from a card not yet built is
    // dropped by mergedRegions.
    if (m_helpShown && (m_helpBitmap == nullptr || m_helpBitmapDirty))
    {
        damage.push_back(helpRect(client));
        buildHelpBitmap(client.y);
        m_helpBitmapDirty = false;
        damage.push_back(helpRect(client));
    }

    wxMemoryDC dc(*m_bufferBitmap);
    const wxRect window(wxPoint(0, 0), client);
    const bool paintedAll = m_repaintAll;
    if (m_repaintAll)
    {
        // The outer axis bounds that updateMarkCell relies on are renewed here in a full paint,
        // not in a partial one. A changed header therefore needs m_repaintAll, as the header
        // dialogs set it.
        updateAxisBounds();
        clearRepaintLists();
        m_paintClipped = false;
        paintArea(dc, window);
    }
    else
    {
        // Each region is painted whole from its background up, so regions that overlap give
        // the same pixels as one paint of everything. Regions near each other are painted as
        // one: the marker and the texts over it then are drawn once, not once per region.
        const std::vector<wxRect> painted = mergedRegions(damage, window);
        for (const wxRect& area : painted)
        {
            dc.SetClippingRegion(area);
            m_paintClipped = true;
            paintArea(dc, area);
            // Clipping regions set one after another are intersected, so without this the next
            // area would be cut down to its overlap with the last.
            dc.DestroyClippingRegion();
            m_paintClipped = false;
        }
    }
    // The bitmap must be released from the memory DC before OnPaint can draw it onto the window.
    dc.SelectObject(wxNullBitmap);
    // Remembered so that listedDamage can wipe the marker from where it was really drawn.
    m_paintedMarkRect = markerRect();

    rollRepaintLists(paintedAll);
    m_helpBitmapDirty = false;
    ++m_paintCount;
}

// The damaged regions within the window, those near each other joined into one.
std::vector<wxRect> QUORTableEditor::mergedRegions(const std::vector<wxRect>& damage, const wxRect& window) const
{
    std::vector<wxRect> painted;
    for (wxRect area : damage)
    {
        area.Intersect(window);
        if (area.IsEmpty())
            continue;
        // After each join the search starts over, because the larger area may now reach regions it
        // missed before. Each join removes one region from the list, so the loop ends.
        for (bool merged = true; merged;)
        {
            merged = false;
            // The margin of one cell is put on a copy and only widens the search; the painted area
            // itself does not grow by it. Cells less than one cell apart are joined, while two
            // cells with a whole cell between them stay separate.
            const wxRect reach = wxRect(area).Inflate(truncated(m_cellWidth), truncated(m_cellHeight));
            for (auto other = painted.begin(); other != painted.end(); ++other)
                if (reach.Intersects(*other))
                {
                    area.Union(*other);
                    // Erasing invalidates the iterator, so the inner loop has to be left at once.
                    painted.erase(other);
                    merged = true;
                    break;
                }
        }
        painted.push_back(area);
    }
    return painted;
}

// What was repainted now becomes what the next paint repaints again; the lists fill anew.
void QUORTableEditor::rollRepaintLists(bool paintedAll)
{
    m_repaintAll = false;
    if (m_cellsDirty)
    {
        m_prevDirtyCells = m_dirtyCells;
        m_dirtyCells.Empty();
        m_prevHeaderRows = m_headerRows;
        m_prevHeaderCols = m_headerCols;
        m_headerRows.Clear();
        m_headerCols.Clear();
        m_cellsDirty = false;
    }
    if (m_markDirty)
    {
        // The cells the marker covers now are the ones it will uncover when it moves, so the next
        // marker repaint includes them along with the new ones.
        m_prevMarkCells = m_markCells;
        m_markCells.Empty();
        m_prevHeaderRows = m_headerRows;
        m_prevHeaderCols = m_headerCols;
        m_headerRows.Clear();
        m_headerCols.Clear();
        m_markDirty = false;
    }
    m_prevDirtyCells.Empty();
    // A full paint empties the lists, but the cells under the marker still show it (their
    // texts are drawn over it, not from kept images): the marker's next move repaints them.
    if (paintedAll)
        m_prevMarkCells = m_markerCells;
}

// Collects the rectangles to repaint without changing the lists; emptying them is left to
// rollRepaintLists after the painting. Duplicates and overlaps do no harm, since mergedRegions
// joins them.
std::vector<wxRect> QUORTableEditor::listedDamage()
{
    std::vector<wxRect> damage;
    if (m_cellsDirty || m_markDirty)
    {
        for (const CellPositionArray* list : {&m_dirtyCells, &m_prevDirtyCells, &m_markCells, &m_prevMarkCells})
            for (size_t i = 0; i < list->GetCount(); ++i)
                if (insideTable((*list)[i].row, (*list)[i].col))
                    damage.push_back(cellPaintedRect((*list)[i].row, (*list)[i].col));
        for (const wxArrayInt* list : {&m_headerCols, &m_prevHeaderCols})
            for (size_t i = 0; i < list->GetCount(); ++i)
                damage.push_back(headerPaintedRect(columnHeaderRect((*list)[i])));
        for (const wxArrayInt* list : {&m_headerRows, &m_prevHeaderRows})
            for (size_t i = 0; i < list->GetCount(); ++i)
                damage.push_back(headerPaintedRect(rowHeaderRect((*list)[i])));
    }
    const wxRect marker = markerRect();
    // The comparison also catches a marker that went away or moved without its cells being listed.
    // If m_markSet was cleared, markerRect is empty and the old place alone is repainted.
    if (m_markDirty || marker != m_paintedMarkRect)
    {
        damage.push_back(m_paintedMarkRect);
        damage.push_back(marker);
    }
    return damage;
}

wxRect QUORTableEditor::markerRect() const
{
    if (!m_markSet || !insideTable(m_markCell.row, m_markCell.col))
        return wxRect();
    const int r = truncated(m_markRadius);
    // Two pixels wider than the ellipse on each side, for its outline and smoothed edge. With r =
    // 10 the ellipse spans 20 pixels from the centre less 10, and this rectangle runs from the
    // centre less 12 to the centre plus 12.
    return wxRect(m_markPixel.x - r - 2, m_markPixel.y - r - 2, 2 * r + 5, 2 * r + 5);
}

wxRect QUORTableEditor::helpRect(const wxSize& client) const
{
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return wxRect();
    return wxRect(helpOrigin(client), m_helpBitmap->GetSize());
}

int QUORTableEditor::helpScrollRange(const wxSize& client) const
{
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return 0;
    return std::max(0, m_helpBitmap->GetHeight() - client.y);
}

wxPoint QUORTableEditor::helpOrigin(const wxSize& client) const
{
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return wxPoint();
    const int x = (client.x - m_helpBitmap->GetWidth()) / 2;
    // A card that fits is centred in height as well.
    if (helpScrollRange(client) == 0)
        return wxPoint(x, (client.y - m_helpBitmap->GetHeight()) / 2);
    // Taller than the window: from its first row down, scrolled by the keys or the wheel.
    return wxPoint(x, -std::min(m_helpScroll, helpScrollRange(client)));
}

void QUORTableEditor::scrollHelp(int pixels)
{
    const int range = helpScrollRange(GetClientSize());
    // Held between 0 and the range. At either end a further step changes nothing and returns below
    // without a repaint.
    const int scroll = std::max(0, std::min(range, m_helpScroll + pixels));
    if (scroll == m_helpScroll)
        return;
    m_helpScroll = scroll;
    m_repaintAll = true;
    Refresh(false);
}

// Moved one pixel left and up to cover the gap that truncation can leave before a cell. The first
// column and row are not moved, as that would paint into the header bands.
wxRect QUORTableEditor::cellFillRect(int row, int column) const
{
    wxRect rect = cellRect(row, column);
    if (column > 0)
        rect.x -= 1;
    if (row > 0)
        rect.y -= 1;
    return rect;
}

// The part of the fill that the next column and row do not cover. With cells of exactly 50 and an
// origin of 50, column 0 runs from 50 and column 1 starts at 99, so column 0 shows 49 pixels. The
// rectangles do not overlap, and so paintFills may draw them in order of colour.
wxRect QUORTableEditor::visibleFillRect(int row, int column) const
{
    wxRect rect = cellFillRect(row, column);
    if (column + 1 < m_colCount)
        rect.width = std::min(rect.width, cellFillRect(row, column + 1).x - rect.x);
    if (row + 1 < m_rowCount)
        rect.height = std::min(rect.height, cellFillRect(row + 1, column).y - rect.y);
    return rect;
}

wxRect QUORTableEditor::cellPaintedRect(int row, int column)
{
    wxRect rect = visibleFillRect(row, column);
    // The text may reach beyond its cell, and wiping only the fill would leave its ends on the
    // neighbours.
    const CellText cell = cellText(row, column);
    if (cell.size.x > 0 && cell.size.y > 0)
        rect.Union(wxRect(cell.at, cell.size));
    return rect;
}

// Paints one area from the background up, and the order matters: the grid lines go over the fills,
// the marker over the grid, and the headers and texts over the marker, so numbers stay readable.
// The unsent frames and the help card come last.
void QUORTableEditor::paintArea(wxDC& dc, const wxRect& area)
{
    m_paintArea = area;
    const wxSize client = GetClientSize();
    // Fills alone, without outlines of the same colour: clipped, an outline's corners come out
    // smoothed.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_fillColour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(0, 0, client.x, client.y);

    // Columns and rows whose fills, and then whose texts (which may be wider than a cell),
    // reach into the area.
    std::vector<int> fillColumns;
    std::vector<int> textColumns;
    // These lists hold the candidates for the whole area, so the methods below need not go through
    // the entire table.
    reachingLines(area, true, fillColumns, textColumns);
    std::vector<int> fillRows;
    std::vector<int> textRows;
    reachingLines(area, false, fillRows, textRows);
    paintFills(dc, fillRows, fillColumns);

    paintGridLines(dc, area);
    if (m_markSet && markerRect().Intersects(area))
        drawMarker(dc);

    paintHeaders(dc, area);
    paintCellTexts(dc, area, textRows, textColumns);
    paintUnsentFrames(dc, fillRows, fillColumns);

    if (m_helpShown && helpRect(client).Intersects(area))
        paintHelp(dc);
}

void QUORTableEditor::reachingLines(const wxRect& area, bool columns, std::vector<int>& fills,
                                     std::vector<int>& texts) const
{
    const int from = columns ? area.x : area.y;
    const int to = columns ? area.GetRight() : area.GetBottom();
    // A text wider than its cell is taken to stick out by half the excess on each side, plus two
    // pixels. With a largest text of 70 in a cell of 50 this is 12. The two pixels also take in
    // the shifted fill, so a line listed for its fill is listed for its texts too.
    const int textReach = columns ? std::max(0, m_largestCellText.x - truncated(m_cellWidth)) / 2 + 2
                                  : std::max(0, m_largestCellText.y - truncated(m_cellHeight)) / 2 + 2;
    auto overlaps = [from, to](int start, int length) { return start <= to && start + length > from; };
    for (int i = columns ? m_firstCol : m_firstRow; i < (columns ? m_colCount : m_rowCount); ++i)
    {
        // A column's horizontal extent is the same in each row, and a row's vertical extent the
        // same in each column, so one cell stands for the whole line.
        const wxRect fill = columns ? visibleFillRect(m_firstRow, i) : visibleFillRect(i, m_firstCol);
        const wxRect cell = columns ? cellRect(m_firstRow, i) : cellRect(i, m_firstCol);
        if (columns ? overlaps(fill.x, fill.width) : overlaps(fill.y, fill.height))
            fills.push_back(i);
        if (columns ? overlaps(cell.x - textReach, cell.width + 2 * textReach)
                    : overlaps(cell.y - textReach, cell.height + 2 * textReach))
            texts.push_back(i);
    }
}

void QUORTableEditor::paintGridLines(wxDC& dc, const wxRect& area)
{
    if (m_rowCount <= 0 || m_colCount <= 0)
        return;
    dc.SetPen(wxPen(m_gridColour, 1, wxPENSTYLE_SOLID));
    // Held to the cell area, so a scrolled grid draws no lines over the header bands.
    const int x0 = std::max(truncated(m_originX - m_firstCol * m_cellWidth), truncated(m_originX));
    const int y0 = std::max(truncated(m_originY - m_firstRow * m_cellHeight), truncated(m_originY));
    const int xBase = truncated(m_originX - m_firstCol * m_cellWidth);
    const int yBase = truncated(m_originY - m_firstRow * m_cellHeight);
    const int x1 = truncated((m_colCount - 1 - m_firstCol) * m_cellWidth + m_originX) + truncated(m_cellWidth);
    const int y1 = truncated((m_rowCount - 1 - m_firstRow) * m_cellHeight + m_originY) + truncated(m_cellHeight) - 1;
    // A line cut short two pixels outside the area is the same line inside it; its round
    // ends smooth the pixel they end on, so uncut ends stay where they are.
    const int fromX = std::max(x0, area.x - 2);
    const int toX = std::min(x1, area.GetRight() + 2);
    const int fromY = std::max(y0, area.y - 2);
    const int toY = std::min(y1, area.GetBottom() + 2);
    if (fromX <= toX)
        for (int r = m_firstRow + 1; r <= m_rowCount; ++r)
        {
            const int y = yBase + truncated(r * m_cellHeight - 1);
            if (y >= area.y && y <= area.GetBottom())
                dc.DrawLine(fromX, y, toX, y);
        }
    if (fromY <= toY)
        for (int c = m_firstCol + 1; c <= m_colCount; ++c)
        {
            const int x = xBase + truncated(c * m_cellWidth - 1);
            if (x >= area.x && x <= area.GetRight())
                dc.DrawLine(x, fromY, x, toY);
        }
}

// Only headers whose painted rectangle meets the area are drawn, starting with the first one
// scrolled into view. The list of line ends is emptied first, so none from an earlier area are
// drawn again.
void QUORTableEditor::paintHeaders(wxDC& dc, const wxRect& area)
{
    dc.SetFont(m_headerFont);
    dc.SetPen(wxPen(m_headerColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_headerColour, wxBRUSHSTYLE_SOLID));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(m_headerTextColour);
    // Line ends of the column headers and of the row headers each lie on pixels of their own,
    // but one of each kind meet at the grid's corner.
    m_frameLineEnds.clear();
    for (int column = m_firstCol; column < m_colCount; ++column)
        if (headerPaintedRect(columnHeaderRect(column)).Intersects(area))
            paintColHeader(dc, column);
    drawFrameLineEnds(dc);
    for (int row = m_firstRow; row < m_rowCount; ++row)
        if (headerPaintedRect(rowHeaderRect(row)).Intersects(area))
            paintRowHeader(dc, row);
    drawFrameLineEnds(dc);
    // The bands below and beside the grid and the corner, over the ends of the last headers'
    // frame lines.
    dc.SetPen(wxPen(m_headerColour, 1, wxPENSTYLE_SOLID));
    for (const wxRect& band : {wxRect(0, m_gridRect.y + m_gridRect.height, m_gridRect.x + m_gridRect.width + 4, 5),
                               wxRect(m_gridRect.x + m_gridRect.width, 0, 5, m_gridRect.y + m_gridRect.height + 4),
                               wxRect(0, 0, truncated(m_originX), truncated(m_originY))})
        if (band.Intersects(area))
            dc.DrawRectangle(band);
}

void QUORTableEditor::paintCellTexts(wxDC& dc, const wxRect& area, const std::vector<int>& rows,
                                     const std::vector<int>& columns)
{
    for (int row : rows)
        for (int column : columns)
        {
            // Taken by reference because the flag is cleared in the table itself. paintFills sets
            // it when one image supplied both fill and text; the text must then not be drawn
            // again, and only the cursor frame is still due.
            CellLook& look = m_cellLooks[size_t(flagIndex(row, column))];
            if (look.textWithFill)
            {
                look.textWithFill = false;
                paintCursorFrame(dc, row, column);
                continue;
            }
            const CellText cell = cellText(row, column);
            // The lists are based on the largest text in the table, so this checks the cell's own
            // rectangle and its own text before drawing.
            if (cellRect(row, column).Intersects(area) || wxRect(cell.at, cell.size).Intersects(area))
                paintCellText(dc, row, column);
        }
}

// Empties the lists but leaves m_cellsDirty and m_markDirty alone; rollRepaintLists resets those
// at the end of the paint.
void QUORTableEditor::clearRepaintLists()
{
    m_dirtyCells.Empty();
    m_prevDirtyCells.Empty();
    m_markCells.Empty();
    m_prevMarkCells.Empty();
    m_headerRows.Clear();
    m_prevHeaderRows.Clear();
    m_headerCols.Clear();
    m_prevHeaderCols.Clear();
}

// Spreads the range from m_minValue to m_maxValue over the ramp and mixes the two nearest colours.
// With 5 colours and a range of 0 to 100, a value of 30 gives p = 1.2, a fifth of the way from
// colour 1 to colour 2.
wxColour QUORTableEditor::getCellColour(int row, int column)
{
    const size_t count = m_colourRamp.GetCount();
    if (count == 0)
        return *wxRED;
    const double value = getCellValue(row, column);
    // Equal limits leave no range to spread the ramp over.
    if (m_maxValue == m_minValue)
        return m_colourRamp[0];
    const float t = float((value - m_minValue) / (m_maxValue - m_minValue));
    // Values below the minimum show as plain red. Those above the maximum need no such test,
    // because both indexes are then held at the last colour.
    if (t < 0)
        return *wxRED;
    const float p = t * float(count - 1);
    const size_t i = std::min(size_t(p), count - 1);
    const size_t j = std::min(i + 1, count - 1);
    const float f = p - float(i);
    const wxColour& lo = m_colourRamp[i];
    const wxColour& hi = m_colourRamp[j];
    // Also works for a falling channel, as the difference carries the sign: from 100 to 200 at a
    // fifth gives 100 + 20 = 120.
    auto channel = [f](int low, int high) { return (unsigned char)(low - int(f * float(low - high))); };
    return wxColour(channel(lo.Red(), hi.Red()), channel(lo.Green(), hi.Green()), channel(lo.Blue(), hi.Blue()),
                    255);
}

bool QUORTableEditor::containsCell(const CellPositionArray& cells, int row, int column)
{
    for (size_t i = 0; i < cells.GetCount(); ++i)
        if (cells[i].row == row && cells[i].col == column)
            return true;
    return false;
}

// A highlight hides a lock, and a lock hides the value's colour.
wxColour QUORTableEditor::cellFillColour(int row, int column)
{
    wxColour colour;
    if (isCellHighlighted(row, column))
        colour = m_highlightColour;
    else if (isCellLocked(row, column))
        colour = m_lockedColour;
    else
    {
        // The white entry is added to the member and stays there, so the ramp is no longer empty
        // for later calls. Without it getCellColour would return red for each cell.
        if (m_colourRamp.IsEmpty())
            m_colourRamp.Add(*wxWHITE);
        colour = getCellColour(row, column);
    }
    // The base is itself made opaque over white first, so the result has no transparency even when
    // both colours do.
    return opaqueOver(colour, opaqueOver(m_fillColour, *wxWHITE));
}

void QUORTableEditor::paintUnsentFrames(wxDC& dc, const std::vector<int>& rows, const std::vector<int>& columns)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_unsentColour, wxBRUSHSTYLE_SOLID));
    // Two pixels inside the cell's fill, in four bars, so that the frame is the same whatever
    // the pen's ends do.
    for (int row : rows)
        for (int column : columns)
        {
            if (!isCellUnsent(row, column))
                continue;
            const wxRect rect = visibleFillRect(row, column);
            // Two bars of two pixels need at least one pixel between them, or the frame would fill
            // the cell.
            if (rect.width < 5 || rect.height < 5)
                continue;
            dc.DrawRectangle(rect.x, rect.y, rect.width, 2);
            // GetBottom is the last row inside the rectangle, so a bar two pixels high has to
            // start one above it. The right-hand bar is placed in the same way.
            dc.DrawRectangle(rect.x, rect.GetBottom() - 1, rect.width, 2);
            dc.DrawRectangle(rect.x, rect.y, 2, rect.height);
            dc.DrawRectangle(rect.GetRight() - 1, rect.y, 2, rect.height);
        }
}

void QUORTableEditor::paintCellFill(wxDC& dc, int row, int column)
{
    // The fill alone covers what fill and outline of one colour do, without the costly
    // outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(cellFillColour(row, column), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(cellFillRect(row, column));
    ++m_fillCount;
}

// Draws the fills in as few calls as there are colours: cells of one colour are gathered into one
// path and filled together. Cells with a ready image of fill and text are copied instead and
// marked for paintCellTexts.
void QUORTableEditor::paintFills(wxDC& dc, const std::vector<int>& rows, const std::vector<int>& columns)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc == nullptr)
    {
        // paintCellFill draws the uncut rectangles, which overlap by a pixel, so the rising order
        // is needed for each cell to cover its neighbour's excess.
        for (int row : rows)
            for (int column : columns)
                paintCellFill(dc, row, column);
        return;
    }
    std::vector<std::pair<wxUint32, wxRect>> fills;
    fills.reserve(rows.size() * columns.size());
    for (int row : rows)
        for (int column : columns)
        {
            const wxRect rect = visibleFillRect(row, column);
            ++m_fillCount;
            if (rect.width < 1 || rect.height < 1)
                continue;
            if (const wxBitmap* image = filledTextImage(row, column, rect))
            {
                dc.DrawBitmap(*image, rect.x, rect.y, false);
                m_cellLooks[size_t(flagIndex(row, column))].textWithFill = true;
                continue;
            }
            fills.emplace_back(cellFillColour(row, column).GetRGBA(), rect);
        }
    // Brings equal colours next to each other, so the loop below can take each run as one path.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t first = 0; first < fills.size();)
    {
        wxGraphicsPath path = gc->CreatePath();
        size_t next = first;
        for (; next < fills.size() && fills[next].first == fills[first].first; ++next)
        {
            const wxRect& rect = fills[next].second;
            path.AddRectangle(rect.x, rect.y, rect.width, rect.height);
        }
        wxColour colour;
        colour.SetRGBA(fills[first].first);
        // The brush is set on the DC, and its graphics context then fills the path with it.
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        gc->FillPath(path);
        first = next;
    }
}

void QUORTableEditor::paintHelp(wxDC& dc)
{
    const wxSize client = GetClientSize();
    // Builds the card only if it does not exist yet or is out of date. The place is worked out
    // afterwards, as it depends on the card's size.
    if (m_helpBitmap == nullptr || m_helpBitmapDirty)
        buildHelpBitmap(client.y);
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return;
    const wxPoint at = helpOrigin(client);
    dc.DrawBitmap(*m_helpBitmap, at.x, at.y, true);
    const int range = helpScrollRange(client);
    if (range == 0)
        return;
    // A bar at the list's right edge tells that it goes on, and where the window stands in it.
    const int height = m_helpBitmap->GetHeight();
    // The thumb has the same share of the window as the window has of the card, but at least 8
    // pixels. For a window of 600 and a card of 900 it is 400 high, and at a scroll of 150 out of
    // 300 it stands at 200 * 150 / 300 = 100.
    const int thumb = std::max(8, client.y * client.y / height);
    const int top = (client.y - thumb) * std::min(m_helpScroll, range) / range;
    const int x = at.x + m_helpBitmap->GetWidth() - 6;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 0, 0, 60)));
    dc.DrawRectangle(x, 0, 4, client.y);
    dc.SetBrush(wxBrush(wxColour(0, 0, 0, 200)));
    dc.DrawRectangle(x, top, 4, thumb);
}

// Divides the height left inside the margins among the rows and converts it by the factor, held
// between 5 and 9.5. A height of 300 with 20 rows, a margin of 10 and a factor of 1.5 gives 278 /
// 20 / 1.5, about 9.27.
double QUORTableEditor::helpFontSize(int height, int count, int margin, double factor)
{
    // Written as a negation so that a factor that is not a number is turned away too, along with
    // zero and negative ones.
    if (count < 1 || !(factor > 0))
        return 9.5;
    const double size = (height - 2.0 * margin - 2.0) / count / factor;
    return std::min(std::max(size, 5.0), 9.5);
}

// The same help card as the graphs draw, whatever the window's height: a card of many rows
// is cut at the window's edges.
void QUORTableEditor::buildHelpBitmap(int /*height*/)
{
    replaceHotKeyHelpBitmap(m_helpBitmap, m_hotKeyManager);
}

// m_markRect depends on the radius and must be renewed with it. The next updateLayout computes the
// radius from the cell size again and replaces the one set here.
void QUORTableEditor::setMarkRadius(double radius)
{
    m_markRadius = radius;
    m_markRect = m_gridRect;
    m_markRect.Deflate(truncated(m_markRadius));
}

// Sets a trial size, measures the widest number expected at that size, and scales it to the room
// in a cell. The cell sizes must be current, so updateLayout has to run first, as it does in
// OnSize.
void QUORTableEditor::updateFonts(const wxSize& size)
{
    if (m_rowCount < 1 || m_colCount < 1 || size.x < 1 || size.y < 1)
        return;
    const bool wide = double(size.x) / size.y > (double(m_colCount) / m_rowCount) * 24.0 / 11.0;
    const double scale = 15.5 * 15 / m_colCount;
    // A point size of 0 is no font; the smallest window still gets a readable one.
    const int base = std::max(1, wide ? truncated(size.y / 350.0 * scale) : truncated(size.x / 780.0 * scale));
    const int headerSize = std::max(1, truncated(base * 0.75));

    m_cellFont.SetPointSize(base);
    // With 3 digits before the point and 1 after it, the sample is "999.9".
    const wxString sample = wxString('9', size_t(m_digitsWidth)) + "." + wxString('9', size_t(m_digitsPrecision));
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    GetTextExtent(sample, &textWidth, &textHeight, nullptr, nullptr, &m_cellFont);
    // In a wide window the height is the tighter measure, otherwise the width with a fifth added
    // as margin. A trial size of 10 whose sample is 30 wide measures 36, and in a cell 54 wide the
    // size becomes 15.
    const int measure = wide ? textHeight : truncated(textWidth * 1.2);
    const int room = wide ? truncated(m_cellHeight) : truncated(m_cellWidth);
    // Nothing measured, nothing to fit to: the base size stands.
    const int cellSize = measure > 0 ? std::max(1, truncated(double(base) * room / measure)) : base;

    // The kept text images were made with the old font size and no longer match.
    forgetCellTextImages();
    m_cellFontSize = cellSize;
    m_headerFontSize = headerSize;
    m_cellFont.SetPointSize(cellSize);
    m_boldFont.SetPointSize(cellSize);
    m_headerFont.SetPointSize(headerSize);
    setFontWeightBySize(m_cellFont, 10, 20);
    setFontWeightBySize(m_headerFont, 10, 20);
}

// ---- Operating-point marker ----

void QUORTableEditor::updateAxisBounds()
{
    // One value is a bin of its own; one step either side keeps the reads inside the axis.
    auto bounds = [](const QuorMatrix<int>& axis, int count, double* first, double* last) {
        if (count < 1)
            return;
        const double a0 = axis.getValue(0u);
        const double an = axis.getValue(unsigned(count - 1));
        // The outer edges lie half a step beyond the end values. An axis of 500, 1000, 1500 gives
        // 250 and 1750. A falling row axis of 100, 80, 60 has negative steps, so the first bound
        // is 110 and the last 50.
        const double firstStep = count > 1 ? double(axis.getValue(1u)) - a0 : 1.0;
        const double lastStep = count > 1 ? an - double(axis.getValue(unsigned(count - 2))) : 1.0;
        *first = a0 - firstStep * 0.5;
        *last = an + lastStep * 0.5;
    };
    bounds(m_colAxis, m_colCount, &m_colAxisLowBound, &m_colAxisHighBound);
    bounds(m_rowAxis, m_rowCount, &m_rowAxisFirstBound, &m_rowAxisLastBound);
}

namespace
{
// The first index whose bin (midpoints to both neighbours, the ends mirrored outward) holds
// the value, with the bin; -1 when none does.
int findBin(const QuorMatrix<int>& axis, int count, double value, double* low, double* high)
{
    for (int i = 0; i < count; ++i)
    {
        const double a = axis.getValue(unsigned(i));
        // An end value has only one neighbour, so the other is mirrored: for 500 followed by 1000
        // it is 0, and the bin runs from 250 to 750. A single value gets neighbours one away.
        // These edges agree with those from updateAxisBounds.
        const double below = i > 0 ? double(axis.getValue(unsigned(i - 1)))
                                   : (count > 1 ? 2 * a - axis.getValue(1u) : a - 1.0);
        const double above = i < count - 1 ? double(axis.getValue(unsigned(i + 1)))
                                           : (count > 1 ? 2 * a - axis.getValue(unsigned(count - 2)) : a + 1.0);
        const double m1 = (a + below) / 2;
        const double m2 = (a + above) / 2;
        // On a falling axis the midpoint above is the smaller one, so the two are put in order.
        // Both ends count as inside, and a value exactly between two bins goes to the lower index.
        const double lo = std::min(m1, m2);
        const double hi = std::max(m1, m2);
        if (value >= lo && value <= hi)
        {
            *low = lo;
            *high = hi;
            return i;
        }
    }
    return -1;
}

// A share of half a cell; an empty half-bin (equal axis values) gives none.
double share(double half, double part, double whole)
{
    return whole != 0 ? half * part / whole : 0.0;
}
} // namespace

// Turns the operating point into a cell, a pixel and a colour, and lists what the marker touches
// for repainting. Points off the axes are held at the nearest edge of the grid.
void QUORTableEditor::updateMarkCell()
{
    // Emptied before the early returns, so that cells from the previous point are not taken as
    // still covered.
    m_markerCells.Empty();
    if (m_colAxisHighBound == 0.0 || m_rowCount < 1 || m_colCount < 1)
        return;
    const double x = m_markX;
    const double y = m_markY;
    double colLow = 0.0;
    double colHigh = 0.0;
    double rowLow = 0.0;
    double rowHigh = 0.0;
    int column = 0;
    if (x < m_colAxisLowBound)
        column = 0;
    else if (x > m_colAxisHighBound)
        column = m_colCount - 1;
    else
        column = findBin(m_colAxis, m_colCount, x, &colLow, &colHigh);
    int row = 0;
    // Row values fall from top to bottom, so the last bound is the smallest. A point below it
    // belongs to the bottom row, and one above the first bound to row 0.
    if (y < m_rowAxisLastBound)
        row = m_rowCount - 1;
    else if (y > m_rowAxisFirstBound)
        row = 0;
    else
        row = findBin(m_rowAxis, m_rowCount, y, &rowLow, &rowHigh);
    // Stored even when findBin returned -1, because markerRect and drawMarker check this cell and
    // show no marker when it is outside the table.
    m_markCell = CellPosition(row, column);
    // Axes that do not run one way leave the point in no cell: no marker, nothing to repaint.
    if (!insideTable(row, column))
        return;

    m_markColour = DrawHelper::invertColour(getCellColour(row, column), 2);

    const wxRect cell = cellRect(row, column);
    const int hw = cell.width / 2;
    const int hh = cell.height / 2;
    double px = 0.0;
    if (x < m_colAxisLowBound)
        px = m_gridRect.x;
    else if (x > m_colAxisHighBound)
        px = m_gridRect.x + m_gridRect.width - 1;
    else
    {
        // The header's value sits at the middle of its cell, and each half is scaled on its own,
        // since the axis steps may differ. With a cell at 100, 50 wide, and headers 500, 1000,
        // 1500, a point at 1125 lands at 100 + 25 + 25 * 125 / 250, truncated to 137.
        const double a = m_colAxis.getValue(unsigned(column));
        px = x < a ? cell.x + share(hw, x - colLow, a - colLow) : cell.x + hw + share(hw, x - a, colHigh - a);
    }
    double py = 0.0;
    if (y < m_rowAxisLastBound)
        py = m_gridRect.y + m_gridRect.height - 1;
    else if (y > m_rowAxisFirstBound)
        py = m_gridRect.y;
    else
    {
        // Pixels grow downwards while the values grow upwards, so a smaller value goes below the
        // middle. With a cell at 44, 22 high, a header of 80 and a bin starting at 70, a point at
        // 75 lands at 44 + 11 + 11 * 5 / 10, truncated to 60.
        const double b = m_rowAxis.getValue(unsigned(row));
        py = y < b ? cell.y + hh + share(hh, b - y, b - rowLow) : cell.y + hh - share(hh, y - b, rowHigh - b);
    }
    m_markPixel = wxPoint(truncated(px), truncated(py));

    addMarkerNeighbours(row, column, cell);
}

// The cells and headers the marker at m_markPixel reaches into besides its own cell, then
// its cell; all are repainted when it moves.
void QUORTableEditor::addMarkerNeighbours(int row, int column, const wxRect& cell)
{
    const int r = truncated(m_markRadius);
    const int mx = m_markPixel.x;
    const int my = m_markPixel.y;
    // Each side counts as touched when the centre is within the radius of it. In a cell from 100,
    // 50 wide, with a radius of 10, that means up to 110 on the left and from 140 on the right.
    const bool left = mx <= cell.x + r;
    const bool right = mx >= cell.x + cell.width - r;
    const bool top = my <= cell.y + r;
    const bool bottom = my >= cell.y + cell.height - r;
    if (left)
        addMarkCell(row, column - 1);
    if (right)
        addMarkCell(row, column + 1);
    if (top)
        addMarkCell(row - 1, column);
    if (bottom)
        addMarkCell(row + 1, column);
    // A corner neighbour is listed when both of its sides are touched, even if the round marker
    // just misses it. Positions outside the table need no check here, because addMarkCell refuses
    // them.
    if (left && top)
        addMarkCell(row - 1, column - 1);
    if (left && bottom)
        addMarkCell(row + 1, column - 1);
    if (right && top)
        addMarkCell(row - 1, column + 1);
    if (right && bottom)
        addMarkCell(row + 1, column + 1);
    // So close to the left edge the marker reaches into the row headers, so these are repainted as
    // well. The test for the column headers below works the same way at the top edge.
    if (mx < m_markRect.x)
    {
        addRowHeader(row);
        if (top)
            addRowHeader(row - 1);
        if (bottom)
            addRowHeader(row + 1);
    }
    if (my < m_markRect.y)
    {
        addColHeader(column);
        if (left)
            addColHeader(column - 1);
        if (right)
            addColHeader(column + 1);
    }
    addMarkCell(row, column);
}

void QUORTableEditor::drawMarker(wxDC& dc)
{
    if (!insideTable(m_markCell.row, m_markCell.col))
        return;
    const int r = truncated(m_markRadius);
    dc.SetPen(wxPen(m_markColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(m_markColour, wxBRUSHSTYLE_SOLID));
    dc.DrawEllipse(m_markPixel.x - r, m_markPixel.y - r, 2 * r, 2 * r);
}

// Lists the cell for the next partial paint. The flag is needed too, since listedDamage looks at
// the lists only when it or m_markDirty is set. Refresh is not called here.
bool QUORTableEditor::addDirtyCell(int row, int column)
{
    if (!insideTable(row, column))
        return false;
    m_dirtyCells.Add(CellPosition(row, column));
    m_cellsDirty = true;
    return true;
}

bool QUORTableEditor::addPrevDirtyCell(int row, int column)
{
    if (!insideTable(row, column))
        return false;
    m_prevDirtyCells.Add(CellPosition(row, column));
    m_cellsDirty = true;
    return true;
}

bool QUORTableEditor::addMarkCell(int row, int column)
{
    if (!insideTable(row, column))
        return false;
    // Points can come faster than paints (or with no paint at all while hidden): the list
    // holds each cell once.
    if (!containsCell(m_markCells, row, column))
        m_markCells.Add(CellPosition(row, column));
    if (!containsCell(m_markerCells, row, column))
        m_markerCells.Add(CellPosition(row, column));
    m_markDirty = true;
    return true;
}

// Returns true for a header that is already listed as well. It sets no dirty flag, so the header
// is repainted only together with a cell or marker change that does.
bool QUORTableEditor::addRowHeader(int row)
{
    if (row < m_firstRow || row >= m_rowCount)
        return false;
    if (m_headerRows.Index(row) == wxNOT_FOUND)
        m_headerRows.Add(row);
    return true;
}

bool QUORTableEditor::addColHeader(int column)
{
    if (column < m_firstCol || column >= m_colCount)
        return false;
    if (m_headerCols.Index(column) == wxNOT_FOUND)
        m_headerCols.Add(column);
    return true;
}

void QUORTableEditor::OnErase(wxEraseEvent& /*event*/)
{
    // Painting covers the whole window; erasing first would only flicker.
}

void QUORTableEditor::OnSize(wxSizeEvent& /*event*/)
{
    // Set before the size check, so the help card is rebuilt even if the rest of the layout is
    // skipped.
    m_helpBitmapDirty = true;
    const wxSize size = GetSize();
    // A window this narrow keeps its last layout, fonts and image.
    if (size.x <= 149)
        return;
    // The order counts: updateFonts fits the text to the cell sizes that updateLayout has just
    // computed.
    updateLayout();
    updateFonts(size);
    m_repaintAll = true;
    delete m_bufferBitmap;
    // Null tells paintIntoBuffer to create an image of the new size, and m_repaintAll makes it
    // fill that image completely.
    m_bufferBitmap = nullptr;
    reshapeSelection();
    Refresh(false);
}
