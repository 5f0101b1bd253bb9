// The table editor's texts: the cells' formatted values and the headers, each kept as an image
// until what it shows changes.
#include "tuning/tables/QUORTableEditor.h"

#include "toolkit/drawing/DrawHelper.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

namespace
{
// Compares the bytes instead of using ==, because a NaN never equals itself and would make its
// cell look changed at each call, while 0.0 and -0.0 are equal yet can format differently.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// Gives what is needed to draw a cell's text: string, colour, size and position. The costly part
// is kept in the cell's look and redone only when the value, the accepted value, the origin or the
// look stamp differs; the position, the highlight and the marker are worked out anew each time.
QUORTableEditor::CellText QUORTableEditor::cellText(int row, int column)
{
    // A reference, as the updates below must stay in the kept look. The returned CellText points
    // into it as well, so it is meant for immediate use.
    CellLook& look = m_cellLooks[size_t(flagIndex(row, column))];
    const double value = getCellValue(row, column);
    const double accepted = m_acceptedValues.getValue(unsigned(row), unsigned(column));
    const double origin = originOrNone(row, column);
    // The accepted value and the origin count too, since a cell's modified state can change while
    // its value doesn't.
    if (look.stamp != m_lookStamp || !sameBits(look.value, value) || !sameBits(look.accepted, accepted) ||
        !sameBits(look.origin, origin))
    {
        look.stamp = m_lookStamp;
        look.value = value;
        look.accepted = accepted;
        look.origin = origin;
        look.text = formatValue(value);
        look.modified = isCellModified(row, column);
        // Extents are shared by text, so cells that show the same digits are measured once.
        const std::wstring key = look.text.ToStdWstring();
        auto extent = m_cellTextExtents.find(key);
        if (extent == m_cellTextExtents.end())
        {
            // Edits keep making new texts; a few tables' worth is plenty.
            if (m_cellTextExtents.size() > 4096)
                m_cellTextExtents.clear();
            wxCoord width = 0;
            wxCoord height = 0;
            GetTextExtent(look.text, &width, &height, nullptr, nullptr, &m_cellFont);
            extent = m_cellTextExtents.emplace(key, wxSize(width, height)).first;
            // These maxima only grow, even when the extents are dropped, until
            // forgetCellTextImages sets them back to zero.
            m_largestCellText.x = std::max(m_largestCellText.x, int(width));
            m_largestCellText.y = std::max(m_largestCellText.y, int(height));
        }
        look.size = extent->second;
        // The images belong to the old text; without this the checks in cellTextImage and
        // filledTextImage, which compare colours, stamps and placement but not the text, would go
        // on showing it.
        look.image = nullptr;
        look.filled = nullptr;
    }
    CellText cell;
    cell.text = &look.text;
    cell.foreground = m_textColour;
    // The changed colour wins over the highlight colour, so a modified cell stays recognisable
    // inside a highlighted block.
    if (look.modified)
        cell.foreground = m_changedColour;
    else if (isCellHighlighted(row, column))
        cell.foreground = m_highlightTextColour;
    cell.size = look.size;
    const wxRect rect = cellRect(row, column);
    // Centres the text: one 30 wide in a cell 60 wide starts 15 pixels in. A text wider than the
    // cell gets a negative offset and sticks out on both sides.
    cell.at = wxPoint(rect.x + (rect.width - cell.size.x) / 2, rect.y + (rect.height - cell.size.y) / 2);
    // The kept image of a text holds its cell's fill behind it, so it serves only where
    // nothing else lies under the text: not under the marker, not over the grid lines.
    if (cell.size.x > 0 && cell.size.y > 0 && cell.size.x <= rect.width - 1 && cell.size.y <= rect.height - 1 &&
        !(m_markSet && containsCell(m_markerCells, row, column)))
    {
        cell.background = cellFillColour(row, column);
        // Setting the look is what permits the use of an image. Where it stays null, both image
        // methods return null and paintCellText draws the text directly.
        cell.look = &look;
    }
    return cell;
}

// Finds the image of the text on its cell's fill, trying the pointer in the look first and the
// shared map second. Cells with equal text and colours share one image.
const wxBitmap* QUORTableEditor::cellTextImage(const CellText& cell)
{
    CellLook* look = cell.look;
    if (look == nullptr)
        return nullptr;
    const wxUint32 foreground = cell.foreground.GetRGBA();
    const wxUint32 background = cell.background.GetRGBA();
    // The stamp must be checked before the pointer is used: a changed stamp means the maps may
    // have been emptied, and the pointer may then lead to a destroyed bitmap.
    if (look->image != nullptr && look->imageStamp == m_imageStamp && look->foreground == foreground &&
        look->background == background)
        return look->image;
    // Both colours take a fixed eight hex digits at the end, so no text can be mistaken for part
    // of them.
    const std::wstring key = look->text.ToStdWstring() +
                             wxString::Format(L"/%08x/%08x", unsigned(foreground), unsigned(background)).ToStdWstring();
    look->image = &keptTextImage(m_cellTextImages, key, cell, cell.size, wxPoint(0, 0));
    // Read after the call above, which may itself empty the map and raise the stamp; a stamp taken
    // earlier would make the new image look outdated.
    look->imageStamp = m_imageStamp;
    look->foreground = foreground;
    look->background = background;
    return look->image;
}

// Returns an image of a whole fill rectangle with the text already in place, or null where
// anything besides the fill and this text could show in it, such as a grid line, the marker or a
// neighbouring header's text.
const wxBitmap* QUORTableEditor::filledTextImage(int row, int column, const wxRect& fill)
{
    // The first row and column lie beside the headers, whose texts may reach into them.
    if (row == m_firstRow || column == m_firstCol)
        return nullptr;
    const CellText cell = cellText(row, column);
    if (cell.look == nullptr)
        return nullptr;
    const wxRect text(cell.at, cell.size);
    const wxRect rect = cellRect(row, column);
    // The text must lie wholly within both the fill and the cell, off the cell's first pixel row
    // and column, inside the grid and clear of the marker.
    if (!wxRect(fill).Intersect(rect).Contains(text) || text.x <= rect.x || text.y <= rect.y ||
        text.GetRight() >= m_gridRect.x + m_gridRect.width || text.GetBottom() >= m_gridRect.y + m_gridRect.height ||
        text.Intersects(markerRect()))
        return nullptr;
    // The grid lines on the cell's four sides.
    const int xBase = truncated(m_originX - m_firstCol * m_cellWidth);
    const int yBase = truncated(m_originY - m_firstRow * m_cellHeight);
    // The text must fall strictly between the lines. With a base of 40, cells 50 wide and column
    // 2, the lines are at 139 and 189, so the text may cover 140 to 188.
    if (text.x <= xBase + truncated(column * m_cellWidth - 1) ||
        text.GetRight() >= xBase + truncated((column + 1) * m_cellWidth - 1) ||
        text.y <= yBase + truncated(row * m_cellHeight - 1) ||
        text.GetBottom() >= yBase + truncated((row + 1) * m_cellHeight - 1))
        return nullptr;

    CellLook& look = *cell.look;
    const wxUint32 foreground = cell.foreground.GetRGBA();
    const wxUint32 background = cell.background.GetRGBA();
    // The text's place is relative to the fill: a fill at 100,40 with the text at 112,45 gives
    // 12,5. It belongs in the key, because the same text in a fill of another size or offset is
    // another picture.
    const wxPoint textAt = cell.at - fill.GetTopLeft();
    if (look.filled != nullptr && look.filledStamp == m_imageStamp && look.filledForeground == foreground &&
        look.filledBackground == background && look.filledSize == fill.GetSize() && look.textAt == textAt)
        return look.filled;
    const std::wstring key = wxString::Format(L"%dx%d/%d,%d/%08x/%08x/", fill.width, fill.height, textAt.x, textAt.y,
                                              unsigned(foreground), unsigned(background))
                                 .ToStdWstring() +
                             look.text.ToStdWstring();
    look.filled = &keptTextImage(m_filledTextImages, key, cell, fill.GetSize(), textAt);
    look.filledStamp = m_imageStamp;
    look.filledForeground = foreground;
    look.filledBackground = background;
    look.filledSize = fill.GetSize();
    look.textAt = textAt;
    return look.filled;
}

// Returns the image under the key, drawing it first if there is none. The key has to cover all
// that the picture depends on except the font; forgetCellTextImages is there to drop the images
// when that changes.
const wxBitmap& QUORTableEditor::keptTextImage(std::unordered_map<std::wstring, wxBitmap>& images,
                                               const std::wstring& key, const CellText& cell, const wxSize& size,
                                               const wxPoint& at)
{
    const auto found = images.find(key);
    if (found != images.end())
        return found->second;
    // Edits keep making new texts; a few tables' worth is plenty.
    if (images.size() > 4096)
    {
        // Emptying the map destroys bitmaps that looks still point to, so the stamp goes up with
        // it. Both maps share the stamp; looks that used the other map merely search it again by
        // key.
        images.clear();
        ++m_imageStamp;
    }
    wxBitmap drawn(size.x, size.y, 24);
    {
        // The inner block ends the memory DC before the bitmap is copied into the map, as a bitmap
        // shouldn't be used elsewhere while a DC has it selected.
        wxMemoryDC textDc(drawn);
        textDc.SetBackground(wxBrush(cell.background, wxBRUSHSTYLE_SOLID));
        textDc.Clear();
        textDc.SetFont(m_cellFont);
        textDc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        textDc.SetTextForeground(cell.foreground);
        textDc.DrawText(*cell.text, at.x, at.y);
    }
    // An unordered_map doesn't move its elements when it grows, so the address stays good until
    // the map is cleared.
    return images.emplace(key, drawn).first->second;
}

// Raising both stamps makes each look measure its text again and give up its image pointers, which
// the cleared maps have just made invalid.
void QUORTableEditor::forgetCellTextImages()
{
    m_cellTextExtents.clear();
    m_cellTextImages.clear();
    m_filledTextImages.clear();
    m_largestCellText = wxSize(0, 0);
    ++m_lookStamp;
    ++m_imageStamp;
}

void QUORTableEditor::paintCellText(wxDC& dc, int row, int column)
{
    const CellText cell = cellText(row, column);
    if (const wxBitmap* image = cellTextImage(cell))
    {
        dc.DrawBitmap(*image, cell.at.x, cell.at.y, false);
    }
    else
    {
        dc.SetFont(m_cellFont);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(cell.foreground);
        dc.DrawText(*cell.text, cell.at.x, cell.at.y);
    }
    // Comes last, because the text image is opaque and would cover the frame where they meet.
    paintCursorFrame(dc, row, column);
}

void QUORTableEditor::paintCursorFrame(wxDC& dc, int row, int column)
{
    if (row != m_cursorRow || column != m_cursorCol)
        return;
    const wxRect rect = cellRect(row, column);
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(m_cursorColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Two nested outlines make a frame two pixels thick: a cell of 60 by 20 gets one of 59 by 19
    // and, inside it, one of 57 by 17. The pen is put back afterwards, but the brush stays
    // transparent.
    wxRect frame(rect.x, rect.y, rect.width - 1, rect.height - 1);
    dc.DrawRectangle(frame);
    frame.Deflate(1);
    dc.DrawRectangle(frame);
    dc.SetPen(previous);
}

void QUORTableEditor::paintColHeader(wxDC& dc, int column)
{
    // The last column has no next header; the empty rectangle contains no point, so both of its
    // frame line ends get recorded.
    const wxRect next = column + 1 < m_colCount ? columnHeaderRect(column + 1) : wxRect();
    paintHeader(dc, columnHeaderRect(column), next, isColAxisValueModified(column), getColumnValue(column));
}

void QUORTableEditor::paintRowHeader(wxDC& dc, int row)
{
    const wxRect next = row + 1 < m_rowCount ? rowHeaderRect(row + 1) : wxRect();
    paintHeader(dc, rowHeaderRect(row), next, isRowAxisValueModified(row), getRowValue(row));
}

void QUORTableEditor::paintHeader(wxDC& dc, const wxRect& rect, const wxRect& next, bool modified, int value)
{
    const wxColour colour = modified ? m_changedColour : m_textColour;
    const wxString text = wxString::Format("%d", value);
    // Must come before headerImage: on a new header font this call drops the old header images,
    // whose keys don't name the font.
    const wxSize extent = headerTextExtent(dc, text);
    const wxPoint at((rect.width - extent.x) / 2, (rect.height - extent.y) / 2);
    if (const wxBitmap* image = headerImage(rect.GetSize(), text, colour, at, extent))
    {
        dc.DrawBitmap(*image, rect.x, rect.y, false);
        // The frame's top and left lines end one pixel beyond the cell, which shows unless the
        // next header, painted after this one, lies over it.
        const wxPoint right(rect.x + rect.width, rect.y);
        const wxPoint below(rect.x, rect.y + rect.height);
        // For a header at x 10 and 40 wide, the top line's end is the pixel at x 50. It is
        // recorded with a short run-up from x 48, for drawFrameLineEnds to draw later.
        if (!next.Contains(right))
            m_frameLineEnds.emplace_back(wxPoint(right.x - 2, right.y), right);
        if (!next.Contains(below))
            m_frameLineEnds.emplace_back(wxPoint(below.x, below.y - 2), below);
        dc.SetTextForeground(colour);
        return;
    }
    fillHeader(dc, rect);
    DrawHelper::drawRaisedFrame(dc, rect);
    dc.SetTextForeground(colour);
    dc.DrawText(text, rect.x + at.x, rect.y + at.y);
}

// Fills with whatever brush the DC holds, so the caller has to select the header colour first.
void QUORTableEditor::fillHeader(wxDC& dc, const wxRect& rect)
{
    // The frame is drawn over the border, so the fill alone does, without the costly outline.
    const wxPen previous = dc.GetPen();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetPen(previous);
}

const wxBitmap* QUORTableEditor::headerImage(const wxSize& size, const wxString& text, const wxColour& colour,
                                             const wxPoint& at, const wxSize& extent)
{
    // Over a fill that lets the background through, or with a text wider than the cell, the
    // image would not hold what the window shows.
    if (m_headerColour.Alpha() != wxALPHA_OPAQUE || size.x < 2 || size.y < 2 || at.x < 0 || at.y < 0 ||
        at.x + extent.x > size.x || at.y + extent.y > size.y)
        return nullptr;
    const std::wstring key = wxString::Format(L"%dx%d/%08x/%08x/", size.x, size.y, unsigned(colour.GetRGBA()),
                                              unsigned(m_headerColour.GetRGBA()))
                                 .ToStdWstring() +
                             text.ToStdWstring();
    const auto found = m_headerImages.find(key);
    if (found != m_headerImages.end())
        return &found->second;
    if (m_headerImages.size() > 4096)
        m_headerImages.clear();
    wxBitmap drawn(size.x, size.y, 24);
    {
        wxMemoryDC headerDc(drawn);
        headerDc.SetFont(m_headerFont);
        headerDc.SetBrush(wxBrush(m_headerColour, wxBRUSHSTYLE_SOLID));
        headerDc.SetPen(wxPen(m_headerColour, 1, wxPENSTYLE_SOLID));
        const wxRect rect(wxPoint(0, 0), size);
        fillHeader(headerDc, rect);
        DrawHelper::drawRaisedFrame(headerDc, rect);
        headerDc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        headerDc.SetTextForeground(colour);
        headerDc.DrawText(text, at.x, at.y);
    }
    return &m_headerImages.emplace(key, drawn).first->second;
}

// Draws the line ends that paintHeader collected, so it has to run after the headers. The list is
// emptied on every way out, or the ends would turn up again in the next paint.
void QUORTableEditor::drawFrameLineEnds(wxDC& dc)
{
    wxRegion ends;
    for (const auto& line : m_frameLineEnds)
    {
        wxRect end(line.second, wxSize(1, 1));
        // During a partial paint, ends outside the painted area are dropped; drawing them again
        // over what is already on screen would darken their smoothed pixels.
        if (m_paintClipped)
            end.Intersect(m_paintArea);
        if (!end.IsEmpty())
            ends.Union(end);
    }
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (ends.IsEmpty() || gc == nullptr)
    {
        m_frameLineEnds.clear();
        return;
    }
    // Only the ends' pixels are drawn: the same end of a shorter line smooths them alike.
    const wxPen previous = dc.GetPen();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1, wxPENSTYLE_SOLID));
    // Setting a clipping region narrows the one in force, so the old one is removed first.
    // Afterwards the paint area is set again for whatever is drawn next.
    dc.DestroyClippingRegion();
    dc.SetDeviceClippingRegion(ends);
    wxGraphicsPath path = gc->CreatePath();
    for (const auto& line : m_frameLineEnds)
    {
        path.MoveToPoint(line.first.x, line.first.y);
        path.AddLineToPoint(line.second.x, line.second.y);
    }
    gc->StrokePath(path);
    dc.DestroyClippingRegion();
    if (m_paintClipped)
        dc.SetClippingRegion(m_paintArea);
    dc.SetPen(previous);
    m_frameLineEnds.clear();
}

wxSize QUORTableEditor::headerTextExtent(wxDC& dc, const wxString& text)
{
    // Measured in the header font the DC holds; a new font measures anew.
    if (!(m_headerExtentFont == m_headerFont))
    {
        m_headerTextExtents.clear();
        m_headerImages.clear();
        m_headerExtentFont = m_headerFont;
    }
    const std::wstring key = text.ToStdWstring();
    const auto found = m_headerTextExtents.find(key);
    if (found != m_headerTextExtents.end())
        return found->second;
    if (m_headerTextExtents.size() > 4096)
        m_headerTextExtents.clear();
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &width, &height);
    return m_headerTextExtents.emplace(key, wxSize(width, height)).first->second;
}
