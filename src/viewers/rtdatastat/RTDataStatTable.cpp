/*
 * Draws a grid of cell statistics as a coloured table with headers, and lets the user select cells
 * by mouse and keyboard. Painting goes through an off-screen bitmap: background, headers, then
 * cells, where the value range is found first, the font size and number format next, and the cell
 * fills and texts last. The setters store their input and ask for a repaint, and some also drop
 * the cached range so that the next paint computes it anew. Selection is kept as an anchor cell
 * and an end cell, with a separate cursor cell for the keys. Menu choices and user selections are
 * reported to observers; the table does not change its statistic or mark cells fixed by itself.
 */
#include "viewers/rtdatastat/RTDataStatTable.h"

#include "toolkit/drawing/DrawHelper.h"
#include "viewers/rtdatastat/RTCellStatGrid.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/variant.h>
#include <wx/windowid.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The statistic and histogram entries of the context menu, the same for every grid.
struct StatMenuIds
{
    int count;
    int min;
    int max;
    int mean;
    int variance;
    int histogram;
};

// The ids are reserved once, on the first call, and then shared by the tables. That works because
// each table binds its handlers on itself, so a shared id still reaches the table whose menu was
// opened.
const StatMenuIds& statMenuIds()
{
    static const StatMenuIds ids{wxIdManager::ReserveId(), wxIdManager::ReserveId(), wxIdManager::ReserveId(),
                                 wxIdManager::ReserveId(), wxIdManager::ReserveId(), wxIdManager::ReserveId()};
    return ids;
}

// Held while the left button is down over a cell of any grid; one GUI thread drives them all.
bool s_dragging = false;

// Far above any cell; the fit of a text that limits nothing.
const int kLargestPointSize = 400;

const wxColour kGreyText(160, 160, 160);
// Room either side of a glyph copy for ink past its advance.
const int kGlyphMargin = 2;
const wxColour kSelectionFill(128, 128, 255);
const wxColour kFixedFill(0, 128, 0);

wxFont trialFont(int pointSize, bool bold)
{
    return wxFont(wxFontInfo(pointSize).Family(wxFONTFAMILY_SWISS).Bold(bold));
}

// A missing field or one that does not convert to a number counts as 0, so the font fitting in
// computeCellFontSize always has a number to format.
double variantAsDouble(const wxVariant& value)
{
    double number = 0;
    if (value.IsNull() || !value.Convert(&number))
        return 0;
    return number;
}

// Moves from a (f = 0) to b (f = 1), dropping the fraction of the step. From 32 to 224 with f =
// 0.4 the step is -76.8, cut to -76, which gives 108. With f within 0 to 1 the result stays
// between a and b, so the casts to unsigned char in the colour version cannot wrap.
int blend(int a, int b, double f)
{
    return a - static_cast<int>(f * (a - b));
}

wxColour blend(const wxColour& a, const wxColour& b, double f)
{
    return wxColour(static_cast<unsigned char>(blend(a.Red(), b.Red(), f)),
                    static_cast<unsigned char>(blend(a.Green(), b.Green(), f)),
                    static_cast<unsigned char>(blend(a.Blue(), b.Blue(), f)));
}
} // namespace

// A press matches both EVT_MOUSE_EVENTS and the button entries. OnMouse comes first, and
// OnLeftDown and OnRightDown are reached only because it calls Skip().
wxBEGIN_EVENT_TABLE(RTDataStatTable, wxPanel)
    EVT_PAINT(RTDataStatTable::OnPaint)
    EVT_SIZE(RTDataStatTable::OnSize)
    EVT_MOUSE_EVENTS(RTDataStatTable::OnMouse)
    EVT_RIGHT_DOWN(RTDataStatTable::OnRightDown)
    EVT_LEFT_DOWN(RTDataStatTable::OnLeftDown)
    EVT_KEY_DOWN(RTDataStatTable::OnKeyDown)
    EVT_SET_FOCUS(RTDataStatTable::OnSetFocus)
wxEND_EVENT_TABLE()

RTDataStatTable::RTDataStatTable(wxWindow* parent, const wxSize& size, const wxArrayString& columnLabels,
                                 const wxArrayString& rowLabels, const wxString& symbolName, bool fixMode)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, 0),
      m_symbolName(symbolName),
      m_fixMode(fixMode),
      // Counts past 255 would wrap and no longer match the labels.
      m_columns(static_cast<uint8_t>(std::min<size_t>(columnLabels.size(), 255))),
      m_rows(static_cast<uint8_t>(std::min<size_t>(rowLabels.size(), 255))),
      m_panelWidth(size.x),
      m_panelHeight(size.y),
      m_columnLabels(columnLabels),
      m_rowLabels(rowLabels),
      m_panelColour(GetBackgroundColour()),
      m_descManager(GaugeDescManager::getInstance())
{
    // paint() fills the whole client area, so the system need not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_fixedCells.init(m_rows, m_columns);
    // Needs m_rows and m_columns, which the initialiser list has already set.
    computeCellSize(size.x, size.y);
    setDefaultPalette();
}

RTDataStatTable::~RTDataStatTable()
{
    // PopupMenu does not take ownership, so the menu built by OnRightDown is released here;
    // deleting null is harmless if none was opened.
    delete m_menu;
    // The manager would otherwise keep calling a destroyed viewer.
    detachFromDataMgr();
}

void RTDataStatTable::computeCellSize(int width, int height)
{
    // Each column, and the header column with them, takes a cell plus 2 pixels of border. With 10
    // columns and a width of 464 this is (464 - 20 - 2) / 11 = 40, so eleven boxes of 42 fill 462
    // pixels. A small window can give zero or a negative size; paint() and cellAt() check for
    // that.
    m_cellWidth = (width - 2 * m_columns - 2) / (m_columns + 1);
    m_cellHeight = (height - 2 * m_rows - 2) / (m_rows + 1);
    m_textBox = wxRect(0, 0, m_cellWidth, m_cellHeight);
}

void RTDataStatTable::setStatGrid(RTCellStatGrid* grid)
{
    // Painting reads through this pointer and the destructor does not delete the grid, so it has
    // to stay alive while it is set here. Null is allowed and leaves only the headers.
    m_statGrid = grid;
    m_rangeValid = false;
    // The marks belong to the cells of the previous grid.
    m_fixedCells.clear();
    Refresh();
}

void RTDataStatTable::setStatistic(int statistic)
{
    // The range holds values of one statistic: limits found for counts would give meaningless
    // colours for means.
    m_rangeValid = false;
    m_statistic = static_cast<uint8_t>(statistic);
    Refresh();
}

void RTDataStatTable::setMinCount(int count, bool refresh)
{
    // With refresh false the limit is stored but the cached range stays as it is and no repaint is
    // asked for, which lets a caller follow up with another setter that does both.
    m_minCount = static_cast<uint32_t>(count);
    if (!refresh)
        return;
    m_rangeValid = false;
    Refresh();
}

void RTDataStatTable::setPanelColour(const wxColour& colour)
{
    m_panelColour = colour;
    Refresh();
}

void RTDataStatTable::markCellFixed(int row, int column)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_fixedCells.set(cellIndex(row, column), 1);
    Refresh();
}

bool RTDataStatTable::isCellFixed(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    return m_fixedCells.get(cellIndex(row, column)) != 0;
}

wxRect RTDataStatTable::cellRect(int row, int column) const
{
    // The + 1 on the indexes steps over the header row and column, the last + 1 over the border.
    // With cells 40 wide, column 0 starts at 43 and column 2 at 3 * 42 + 1 = 127. drawCentred
    // computes the same corner and must stay in step with it.
    return wxRect((column + 1) * (m_cellWidth + 2) + 1, (row + 1) * (m_cellHeight + 2) + 1, m_cellWidth, m_cellHeight);
}

bool RTDataStatTable::cellAt(const wxPoint& point, int& row, int& column) const
{
    // Guards the divisions below against a zero or negative box in a very small window.
    if (m_cellWidth + 2 <= 0 || m_cellHeight + 2 <= 0)
        return false;
    // Truncated toward zero as the division does: a point just left of the first cell maps to 0.
    column = (point.x - m_cellWidth - 2) / (m_cellWidth + 2);
    // The outputs are written before the range test, so they may hold indexes outside the table
    // when the result is false.
    row = (point.y - m_cellHeight - 2) / (m_cellHeight + 2);
    return column >= 0 && column < m_columns && row >= 0 && row < m_rows;
}

// Colour scale

void RTDataStatTable::setDefaultPalette()
{
    m_palette.Empty();
    m_palette.Add(wxColour(32, 64, 255));
    m_palette.Add(wxColour(32, 128, 32));
    m_palette.Add(wxColour(224, 224, 32));
    m_palette.Add(wxColour(128, 64, 0));
    m_palette.Add(wxColour(224, 128, 64));
    // Going back to the palette switches the map off but leaves its lists in place.
    m_useColourMap = false;
    if (m_statGrid != nullptr)
        Refresh();
}

void RTDataStatTable::setColourMap(const DoubleObjArray& thresholds, const DoubleObjArray& colours)
{
    // The lists are matched by position, and the search in colourFromMap relies on the thresholds
    // ascending.
    m_mapThresholds = thresholds;
    m_mapColours = colours;
    m_useColourMap = true;
    Refresh();
}

wxColour RTDataStatTable::cellColour(double value) const
{
    if (m_useColourMap)
        return colourFromMap(value);
    const size_t n = m_palette.GetCount();
    if (n == 0)
        return *wxRED;
    // Position within the range, 0 at the smallest value and 1 at the largest. If all counted
    // cells hold the same value this is 0 / 0, which is handled below as no number.
    float t = static_cast<float>((value - m_minValue) / (m_maxValue - m_minValue));
    // Cells left out of the range by their count can lie below it. drawCells paints those white
    // afterwards.
    if (t < 0)
        return *wxRED;
    // Never past the palette's end: above the range takes the last colour, and an empty
    // range (no number at all) the first.
    if (std::isnan(t))
        t = 0;
    else if (t > 1)
        t = 1;
    // Spreads the range over the gaps between palette colours. For 60 in a range of 0 to 100 with
    // five colours, c is 2.4, so colours 2 and 3 are mixed with a factor of 0.4: (224, 224, 32)
    // and (128, 64, 0) give (186, 160, 20).
    const double c = static_cast<double>(t) * static_cast<double>(n - 1);
    const size_t i = static_cast<size_t>(c);
    // At the top of the range i is already the last index; the limit keeps j inside the palette.
    const size_t j = std::min(i + 1, n - 1);
    return blend(m_palette[i], m_palette[j], c - static_cast<double>(i));
}

wxColour RTDataStatTable::colourFromRGB(double rgb)
{
    // A stored colour that is no number or out of range would make the conversion undefined.
    if (!(std::fabs(rgb) < 9.0e18))
        return *wxBLACK;
    // Red sits in the third byte from the bottom, green in the second and blue in the lowest:
    // 2113664 is 0x204080 and gives (32, 64, 128).
    const int64_t k = static_cast<int64_t>(rgb);
    return wxColour(static_cast<unsigned char>((k >> 16) & 255), static_cast<unsigned char>((k >> 8) & 255),
                    static_cast<unsigned char>(k & 255));
}

wxColour RTDataStatTable::colourFromMap(double value) const
{
    // Thresholds without a colour of their own are left out rather than read past the list.
    const size_t n = std::min(m_mapThresholds.GetCount(), m_mapColours.GetCount());
    if (n == 0)
        return *wxWHITE;
    // No number (a ratio of 0 over 0) has no place on the scale; blending it is undefined.
    if (std::isnan(value) || value <= m_mapThresholds[0])
        return colourFromRGB(m_mapColours[0]);
    if (value >= m_mapThresholds[n - 1])
        return colourFromRGB(m_mapColours[n - 1]);
    // Finds the last threshold not above the value, stopping at n - 2 so that b + 1 exists. For
    // thresholds 0, 10, 20 and the value 15, b becomes 1 and f is (15 - 10) / (20 - 10) = 0.5.
    // Both ends were returned above, so with ascending thresholds the divisor is greater than
    // zero.
    size_t b = 0;
    for (size_t i = 1; i + 2 <= n; ++i)
    {
        if (m_mapThresholds[i] > value)
            break;
        b = i;
    }
    const double f = (value - m_mapThresholds[b]) / (m_mapThresholds[b + 1] - m_mapThresholds[b]);
    return blend(colourFromRGB(m_mapColours[b]), colourFromRGB(m_mapColours[b + 1]), f);
}

// The one place that maps the chosen statistic to a number; the range and the cells both use it,
// so colours and texts agree. Apart from the count, callers must not pass an empty accumulator,
// whose minimum, maximum or mean says nothing about data.
double RTDataStatTable::shownValue(const RTCellAccumulator& acc) const
{
    namespace ba = boost::accumulators;
    switch (m_statistic)
    {
    case STAT_COUNT:
        return static_cast<double>(ba::count(acc));
    case STAT_MIN:
        return ba::min(acc);
    case STAT_MAX:
        return ba::max(acc);
    case STAT_VARIANCE:
        // The root brings the figure back to the unit of the values, so it can be shown with the
        // same number format as they are.
        return std::sqrt(static_cast<float>(ba::weighted_variance(acc)));
    default:
        return ba::weighted_mean(acc);
    }
}

void RTDataStatTable::computeValueRange()
{
    if (m_statGrid == nullptr)
        return;
    // Starts inverted so that the first counted cell replaces both limits. If no cell counts, the
    // limits stay inverted.
    m_minValue = 9000000000.0;
    m_maxValue = -9000000000.0;
    const unsigned rows = m_statGrid->getRows();
    const unsigned columns = m_statGrid->getColumns();
    for (unsigned i = 0; i < rows; ++i)
        for (unsigned j = 0; j < columns; ++j)
        {
            // Cells are addressed row by row with the grid's own width, which may differ from the
            // table's.
            const RTCellAccumulator* acc = m_statGrid->getCellAt(static_cast<int>(j + i * columns));
            const size_t n = boost::accumulators::count(*acc);
            // An empty cell has a count of 0 worth showing, but no other statistic.
            if (n == 0 && m_statistic != STAT_COUNT)
                continue;
            // Cells outside the count limits must not stretch the colour scale, as they are drawn
            // without a scale colour.
            if (n < m_minCount || n > m_maxCount)
                continue;
            const double v = shownValue(*acc);
            m_minValue = std::min(m_minValue, v);
            m_maxValue = std::max(m_maxValue, v);
        }
    m_rangeValid = true;
}

// Painting

void RTDataStatTable::OnPaint(wxPaintEvent&)
{
    // Created before the early return: a paint handler has to construct this DC even if it draws
    // nothing, or on some platforms the window keeps being asked to paint.
    wxPaintDC window(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // The bitmap is kept between paints and made anew only when the client size changes.
    if (!m_buffer.IsOk() || m_buffer.GetSize() != client)
        m_buffer.Create(client);
    wxMemoryDC buffer(m_buffer);
    paint(buffer);
    window.Blit(0, 0, client.x, client.y, &buffer, 0, 0);
}

void RTDataStatTable::OnSize(wxSizeEvent& event)
{
    m_panelWidth = event.GetSize().x;
    m_panelHeight = event.GetSize().y;
    // Cell sizes depend on the window size, so they must be current before the repaint reads them.
    computeCellSize(m_panelWidth, m_panelHeight);
    Refresh();
    event.Skip();
}

void RTDataStatTable::paint(wxDC& dc)
{
    dc.SetBackground(wxBrush(m_panelColour));
    dc.Clear();
    // Too small for a cell: nothing but the background.
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    const int boxW = m_cellWidth + 2;
    const int boxH = m_cellHeight + 2;
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    DrawHelper::drawRaisedFrame(dc, wxRect(0, 0, boxW * (m_columns + 1), boxH * (m_rows + 1)));
    // The white ground under all cells. Count cells within the limits are not filled by drawCells
    // and rely on it.
    dc.DrawRectangle(m_cellWidth + 3, m_cellHeight + 3, m_columns * boxW - 2, m_rows * boxH - 2);
    drawHeaders(dc);
    if (m_statGrid != nullptr)
        drawCells(dc);
}

// Tries sizes upward and returns the last one whose text is strictly smaller than both limits: if
// size 9 is the first to reach one, the result is 8. The result is 0 when even size 1 does not
// fit. The DC is left with the last trial font, so callers have to set their own font before
// drawing.
int RTDataStatTable::fitPointSize(wxDC& dc, const wxFont& font, const wxString& text, int widthLimit,
                                  int heightLimit) const
{
    // An empty text limits nothing (and never grows, so counting up would not end).
    if (text.empty())
        return kLargestPointSize;
    wxFont trial(font);
    for (int size = 1; size <= kLargestPointSize; ++size)
    {
        trial.SetPointSize(size);
        dc.SetFont(trial);
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(text, &w, &h);
        if (w >= widthLimit || h >= heightLimit)
            return size - 1;
    }
    return kLargestPointSize;
}

void RTDataStatTable::drawHeaders(wxDC& dc)
{
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int boxW = w + 2;
    const int boxH = h + 2;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), 1, wxPENSTYLE_SOLID));

    const wxFont font = trialFont(1, true);
    int size = kLargestPointSize;
    // Only the last label of each list is measured, so the common size suits the others as far as
    // they are no larger than that one. An empty list sets no limit.
    if (!m_columnLabels.empty())
        size = std::min(size, fitPointSize(dc, font, m_columnLabels.Last(), w, h));
    if (!m_rowLabels.empty())
        size = std::min(size, fitPointSize(dc, font, m_rowLabels.Last(), w, h));
    // Not even the smallest size fits: the headers go without their texts.
    const bool withText = size >= 1;
    if (withText)
        dc.SetFont(trialFont(size, true));

    // Index 0 is the corner box, which has no text; column i takes label i - 1.
    for (int i = 0; i <= m_columns; ++i)
    {
        const int x = i * boxW;
        DrawHelper::drawRaisedFrame(dc, wxRect(x, 0, boxW, boxH));
        dc.SetTextForeground(*wxBLACK);
        if (i > 0 && withText)
        {
            wxCoord tw = 0;
            wxCoord th = 0;
            dc.GetTextExtent(m_columnLabels[i - 1], &tw, &th);
            dc.DrawText(m_columnLabels[i - 1], x + (w - tw) / 2, (h - th) / 2);
        }
        // Draws the line to the right of column i, but not after the corner or the last column,
        // where frames already mark the edge. With 3 columns the lines stand at 2 and 3 boxes from
        // the left.
        if (i + 1 >= 2 && i + 1 <= m_columns)
            dc.DrawLine((i + 1) * boxW, boxH, (i + 1) * boxW, (m_rows + 1) * boxH - 1);
    }
    for (int j = 1; j <= m_rows; ++j)
    {
        const int y = j * boxH;
        DrawHelper::drawRaisedFrame(dc, wxRect(0, y, boxW, boxH));
        dc.SetTextForeground(*wxBLACK);
        if (withText)
        {
            wxCoord tw = 0;
            wxCoord th = 0;
            dc.GetTextExtent(m_rowLabels[j - 1], &tw, &th);
            dc.DrawText(m_rowLabels[j - 1], (w - tw) / 2, y + (h - th) / 2);
        }
        // The same rule for rows: lines between neighbouring rows only, starting right of the row
        // headers.
        if (j + 1 >= 2 && j + 1 <= m_rows)
            dc.DrawLine(boxW, (j + 1) * boxH, (m_columns + 1) * boxW - 1, (j + 1) * boxH);
    }
}

// Besides returning the size, this prepares m_checkedFormat, which drawCells uses for the cell
// texts, so it has to run before them. In count mode it needs m_maxValue, so the range must be
// computed first.
int RTDataStatTable::computeCellFontSize(wxDC& dc)
{
    const wxFont font = trialFont(1, false);
    const int tw = m_textBox.GetWidth();
    const int th = m_textBox.GetHeight();
    int n = fitPointSize(dc, font, "N/A", tw, th);
    // The largest count has the most digits, so if it fits, the smaller ones do too. Counts need
    // no gauge format, hence the early return.
    if (m_statistic == STAT_COUNT)
        return std::min(n, fitPointSize(dc, font, wxString::Format("%.0f", m_maxValue), tw, th));

    // An override wins; the symbol's own format is looked up only when the override is empty.
    m_numberFormat = m_formatOverride;
    double lo = 0;
    double hi = 0;
    if (m_descManager != nullptr)
    {
        if (m_numberFormat.empty())
            m_numberFormat = m_descManager->GetGaugeDescFieldBySymbolName(m_symbolName, "numformat").MakeString();
        // The gauge's end values stand in for the cell texts when fitting, so the size does not
        // jump as the data changes.
        lo = variantAsDouble(m_descManager->GetGaugeDescFieldBySymbolName(m_symbolName, "Lo"));
        hi = variantAsDouble(m_descManager->GetGaugeDescFieldBySymbolName(m_symbolName, "Hi"));
    }
    // Painting comes here each time; the format object is rebuilt only when its text has changed.
    if (m_numberFormat != m_checkedFormatText)
    {
        m_checkedFormatText = m_numberFormat;
        m_checkedFormat = GaugeNumberFormat(wxVariant(m_numberFormat), m_symbolName);
    }
    n = std::min(n, fitPointSize(dc, font, m_checkedFormat.format(lo), tw, th));
    return std::min(n, fitPointSize(dc, font, m_checkedFormat.format(hi), tw, th));
}

// Where the glyphs cannot be copied (a DC without a graphics context) the text is drawn as is.
void RTDataStatTable::drawCentred(wxDC& dc, const wxString& text, int row, int column, const wxColour& colour)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const int left = (column + 1) * (m_cellWidth + 2) + 1;
    const int top = (row + 1) * (m_cellHeight + 2) + 1;
    if (gc == nullptr)
    {
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(text, &tw, &th);
        dc.SetTextForeground(colour);
        dc.DrawText(text, left + (m_cellWidth - tw) / 2, top + (m_cellHeight - th) / 2);
        return;
    }
    // This first pass also puts the glyphs into the cache and thereby sets m_lineHeight, which the
    // vertical position below needs.
    int tw = 0;
    for (const wxUniChar c : text)
        tw += glyph(dc, c, colour).advance;
    int x = left + (m_cellWidth - tw) / 2;
    const int y = top + (m_cellHeight - m_lineHeight) / 2;
    for (const wxUniChar c : text)
    {
        const Glyph& g = glyph(dc, c, colour);
        // The bitmap starts one margin left of the pen position because the character was drawn
        // that far into it. Only the advance moves x, so the margins of neighbours overlap instead
        // of spreading the text.
        gc->DrawBitmap(g.bitmap, x - kGlyphMargin, y, g.width, m_lineHeight);
        x += g.advance;
    }
}

// Returns the cached picture of one character in one colour, making it on first use. The font is
// not part of the key, so the cache must be emptied when the size changes, as drawCells does. The
// DC must already carry the cell font and have a graphics context.
const RTDataStatTable::Glyph& RTDataStatTable::glyph(wxDC& dc, wxUniChar c, const wxColour& colour)
{
    const auto key = std::make_pair(c.GetValue(), static_cast<wxUint32>(colour.GetRGB()));
    const auto found = m_glyphs.find(key);
    if (found != m_glyphs.end())
        return found->second;

    const wxString text(c);
    wxCoord advance = 0;
    wxCoord height = 0;
    dc.GetTextExtent(text, &advance, &height);
    m_lineHeight = height;
    Glyph& g = m_glyphs[key];
    g.advance = advance;
    g.width = advance + 2 * kGlyphMargin;
    // Black on white, turned into coverage: the copy then blends with any fill as the text would.
    wxBitmap black(std::max(g.width, 1), std::max(height, 1));
    {
        wxMemoryDC mdc(black);
        mdc.SetBackground(*wxWHITE_BRUSH);
        mdc.Clear();
        mdc.SetFont(dc.GetFont());
        mdc.SetTextForeground(*wxBLACK);
        mdc.DrawText(text, kGlyphMargin, 0);
    }
    wxImage image = black.ConvertToImage();
    image.InitAlpha();
    const int n = image.GetWidth() * image.GetHeight();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < n; ++i)
    {
        // The darkest channel decides: white paper gives 0, full ink 255, and a smoothed edge of
        // (100, 140, 180) gives 155. Taking one value for the three channels also removes the
        // colour fringes of subpixel smoothing.
        alpha[i] = static_cast<unsigned char>(255 - std::min({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}));
        rgb[3 * i] = colour.Red();
        rgb[3 * i + 1] = colour.Green();
        rgb[3 * i + 2] = colour.Blue();
    }
    g.bitmap = dc.GetGraphicsContext()->CreateBitmapFromImage(image);
    return g;
}

void RTDataStatTable::drawCells(wxDC& dc)
{
    if (!m_rangeValid)
        computeValueRange();
    // One point below the fitted size leaves some air around the text, so a fit of 1 already means
    // no text at all.
    const int pointSize = computeCellFontSize(dc) - 1;
    // A cell too small for any text keeps its colour only.
    const bool withText = pointSize >= 1;
    if (withText)
        dc.SetFont(trialFont(pointSize, false));
    // Cached glyphs were drawn in the old size and would no longer match the new layout.
    if (pointSize != m_glyphPointSize)
    {
        m_glyphs.clear();
        m_glyphPointSize = pointSize;
    }

    const auto fill = [&dc](const wxRect& rect, const wxColour& brush, const wxColour& pen) {
        dc.SetBrush(wxBrush(brush));
        dc.SetPen(wxPen(pen, 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(rect);
    };

    // Kept apart from the clipped column count because it is the row stride. If the grid has 12
    // columns and the table 10, cell (1, 0) is number 12, not 10.
    const unsigned gridColumns = m_statGrid->getColumns();
    // A grid larger than the table would be drawn over the headers' neighbours and read
    // fixed marks that do not exist.
    const unsigned rows = std::min<unsigned>(m_statGrid->getRows(), m_rows);
    const unsigned columns = std::min<unsigned>(gridColumns, m_columns);
    for (unsigned i = 0; i < rows; ++i)
        for (unsigned j = 0; j < columns; ++j)
        {
            const int row = static_cast<int>(i);
            const int column = static_cast<int>(j);
            const RTCellAccumulator* acc = m_statGrid->getCellAt(static_cast<int>(j + i * gridColumns));
            const bool fixed = m_fixedCells.get(cellIndex(row, column)) != 0;
            const size_t n = boost::accumulators::count(*acc);
            const bool inSelection = isInSelection(row, column);
            const wxRect rect = cellRect(row, column);
            wxString text;
            wxColour textColour = *wxBLACK;
            if (n > 0 || m_statistic == STAT_COUNT)
            {
                const double v = shownValue(*acc);
                if (m_statistic == STAT_COUNT)
                    text = wxString::Format("%.0f", v);
                else
                {
                    wxColour colour = cellColour(v);
                    if (fixed)
                    {
                        // A fixed cell shows this text in place of its number, on a fill that
                        // ignores the scale.
                        text = "OK";
                        colour = kFixedFill;
                    }
                    else
                        text = m_checkedFormat.format(v);
                    // Comes after the fixed colour, so selection wins over it.
                    if (inSelection)
                        colour = kSelectionFill;
                    fill(rect, colour, colour);
                }
                // Paints over the scale colour just laid down: cells with too few or too many
                // samples keep their text, but grey on white. The text is drawn further below, so
                // this fill does not cover it.
                if (n < m_minCount || n > m_maxCount)
                {
                    textColour = kGreyText;
                    fill(rect, inSelection ? kSelectionFill : *wxWHITE, *wxWHITE);
                }
            }
            else
            {
                textColour = kGreyText;
                fill(rect, inSelection ? kSelectionFill : *wxWHITE, *wxWHITE);
                text = "N/A";
            }
            if (withText && !text.empty())
                drawCentred(dc, text, row, column, textColour);
        }
    // Drawn last, because the fill of a later cell would cover parts of the frame.
    drawSelectionFrame(dc);
}

void RTDataStatTable::drawSelectionFrame(wxDC& dc) const
{
    if (m_anchorRow < 0 || m_anchorRow >= m_rows || m_anchorColumn < 0 || m_anchorColumn >= m_columns)
        return;
    const wxPen keptPen = dc.GetPen();
    const wxBrush keptBrush = dc.GetBrush();
    dc.SetPen(wxPen(*wxBLACK, 2, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // These points hold the row in x and the column in y, so the horizontal position below is
    // taken from first.y.
    wxPoint first;
    wxPoint last;
    getSelection(first, last);
    const int boxW = m_cellWidth + 2;
    const int boxH = m_cellHeight + 2;
    const int x = (first.y + 1) * boxW + 1;
    const int y = (first.x + 1) * boxH + 1;
    // Both corner cells belong to the frame. For columns 2 to 4 with boxes of 42 the width is 2 *
    // 42 + 42 = 126.
    const int width = first.y == last.y ? boxW : (last.y - first.y) * boxW + boxW;
    const int height = first.x == last.x ? boxH : (last.x - first.x) * boxH + boxH;
    dc.DrawRectangle(x - 1, y - 1, width, height);
    dc.SetPen(keptPen);
    dc.SetBrush(keptBrush);
}

// Selection

void RTDataStatTable::getSelection(wxPoint& first, wxPoint& last) const
{
    // The anchor may lie below or right of the end after a drag upward or to the left; sorting
    // each axis alone gives the true top left and bottom right cells. Points carry the row in x
    // and the column in y.
    first = wxPoint(std::min(m_anchorRow, m_endRow), std::min(m_anchorColumn, m_endColumn));
    last = wxPoint(std::max(m_anchorRow, m_endRow), std::max(m_anchorColumn, m_endColumn));
}

bool RTDataStatTable::isInSelection(int row, int column) const
{
    if (m_anchorRow < 0 || m_anchorColumn < 0)
        return false;
    wxPoint first;
    wxPoint last;
    getSelection(first, last);
    // A single cell is not treated as a filled selection: it keeps its scale colour and gets only
    // the frame.
    if (first == last)
        return false;
    return row >= first.x && row <= last.x && column >= first.y && column <= last.y;
}

// All four indexes must be inside the table, otherwise nothing changes. The cursor stays where it
// is and observers are not told, unlike with moveCursorToPosition.
void RTDataStatTable::setSelection(int anchorRow, int anchorColumn, int endRow, int endColumn)
{
    const auto inRows = [this](int r) { return r >= 0 && r < m_rows; };
    const auto inColumns = [this](int c) { return c >= 0 && c < m_columns; };
    if (!inRows(anchorRow) || !inRows(endRow) || !inColumns(anchorColumn) || !inColumns(endColumn))
        return;
    m_anchorRow = anchorRow;
    m_anchorColumn = anchorColumn;
    m_endRow = endRow;
    m_endColumn = endColumn;
    Refresh();
}

// Takes the column first, unlike most methods here. It drops any range, puts cursor, anchor and
// end on the one cell and reports it.
void RTDataStatTable::moveCursorToPosition(int column, int row)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    m_rangeMode = false;
    m_cursorRow = m_anchorRow = m_endRow = row;
    m_cursorColumn = m_anchorColumn = m_endColumn = column;
    notifyObservers(STATTABLE_CELL_SELECTED, cellIndex(row, column));
    // Makes the next OnSetFocus hand the focus back, so that moving the cursor from another window
    // does not pull the keyboard away from it.
    m_cursorFromOutside = true;
    Refresh();
}

void RTDataStatTable::notifyRange()
{
    wxPoint first;
    wxPoint last;
    getSelection(first, last);
    const long long cells = static_cast<long long>(m_rows) * m_columns;
    // Packs both corners into one number, first corner times cell count plus last corner. With 100
    // cells, the indexes 12 and 34 give 1234; a receiver gets them back by division and remainder.
    // The product is formed in 64 bits.
    const long long value = cellIndex(first.x, first.y) * cells + cellIndex(last.x, last.y);
    notifyObservers(STATTABLE_RANGE_SELECTED, static_cast<int>(value));
}

void RTDataStatTable::OnMouse(wxMouseEvent& event)
{
    int row = 0;
    int column = 0;
    if (!cellAt(event.GetPosition(), row, column))
    {
        event.Skip();
        return;
    }
    if (event.LeftIsDown())
    {
        // The first event with the button down starts the drag at its cell; each further one over
        // a cell moves the end and reports the range again.
        if (s_dragging)
        {
            m_endRow = row;
            m_endColumn = column;
            notifyRange();
        }
        else
        {
            s_dragging = true;
            m_anchorRow = row;
            m_anchorColumn = column;
        }
        Refresh();
    }
    else
        s_dragging = false;
    // Passes the event on to the button handlers, which would not be called otherwise.
    event.Skip();
}

void RTDataStatTable::OnLeftDown(wxMouseEvent& event)
{
    int row = 0;
    int column = 0;
    if (!cellAt(event.GetPosition(), row, column))
    {
        event.Skip();
        return;
    }
    if (event.ShiftDown())
    {
        m_cursorRow = m_endRow = row;
        m_cursorColumn = m_endColumn = column;
        if (m_anchorRow < 0 || m_anchorColumn < 0)
            m_anchorRow = m_anchorColumn = 0;
        notifyRange();
    }
    else
    {
        m_cursorRow = m_anchorRow = m_endRow = row;
        m_cursorColumn = m_anchorColumn = m_endColumn = column;
        notifyObservers(STATTABLE_CELL_SELECTED, cellIndex(row, column));
    }
    Refresh();
}

void RTDataStatTable::showMenu(wxMenu* menu, const wxPoint& at)
{
    PopupMenu(menu, at);
}

void RTDataStatTable::OnRightDown(wxMouseEvent& event)
{
    if (!m_fixMode)
    {
        // Built on the first right click and kept, so the radio mark survives between openings and
        // the handlers are bound only once.
        if (m_menu == nullptr)
        {
            const StatMenuIds& ids = statMenuIds();
            m_menu = new wxMenu;
            m_menu->AppendRadioItem(ids.count, "Count", "Count");
            m_menu->AppendRadioItem(ids.min, "Min", "Min");
            m_menu->AppendRadioItem(ids.max, "Max", "Max");
            m_menu->AppendRadioItem(ids.mean, "Mean", "Mean");
            m_menu->AppendRadioItem(ids.variance, "Variance", "Variance");
            // The five radio items in a row form one group, which the separator closes; checking
            // one clears the others.
            m_menu->Check(ids.mean, true);
            m_menu->AppendSeparator();
            m_menu->Append(ids.histogram, "Show Histogram", "Show Histogram");
            for (int id : {ids.count, ids.min, ids.max, ids.mean, ids.variance})
                Bind(wxEVT_MENU, &RTDataStatTable::OnStatisticMenu, this, id);
            Bind(wxEVT_MENU, &RTDataStatTable::OnShowHistogram, this, ids.histogram);
        }
        showMenu(m_menu, event.GetPosition());
        return;
    }
    if (m_menu == nullptr)
    {
        const int fixId = wxIdManager::ReserveId();
        m_menu = new wxMenu;
        m_menu->Append(fixId, "Fix selected cells\tT", "");
        m_menu->Bind(wxEVT_MENU, &RTDataStatTable::OnFixSelected, this, fixId);
    }
    int row = 0;
    int column = 0;
    if (!cellAt(event.GetPosition(), row, column))
    {
        event.Skip();
        return;
    }
    // With nothing selected yet, the clicked cell becomes the selection, so the menu command has
    // something to act on. An existing selection stays, even if the click falls outside it.
    if (m_anchorRow < 0 || m_anchorColumn < 0)
    {
        m_cursorRow = m_anchorRow = m_endRow = row;
        m_cursorColumn = m_anchorColumn = m_endColumn = column;
        notifyObservers(STATTABLE_CELL_SELECTED, cellIndex(row, column));
        Refresh();
    }
    showMenu(m_menu, event.GetPosition());
}

void RTDataStatTable::OnStatisticMenu(wxCommandEvent& event)
{
    const StatMenuIds& ids = statMenuIds();
    const int id = event.GetId();
    int statistic = -1;
    if (id == ids.count)
        statistic = STAT_COUNT;
    else if (id == ids.min)
        statistic = STAT_MIN;
    else if (id == ids.max)
        statistic = STAT_MAX;
    else if (id == ids.mean)
        statistic = STAT_MEAN;
    else if (id == ids.variance)
        statistic = STAT_VARIANCE;
    if (statistic < 0)
    {
        event.Skip();
        return;
    }
    // Only reports the choice; the displayed statistic changes when setStatistic is called.
    notifyObservers(STATTABLE_STATISTIC, statistic);
}

void RTDataStatTable::OnFixSelected(wxCommandEvent&)
{
    // The 0 carries no information. Cells show as fixed only after markCellFixed has been called
    // for them.
    notifyObservers(STATTABLE_FIX_CELLS, 0);
    Refresh();
}

void RTDataStatTable::OnShowHistogram(wxCommandEvent& event)
{
    if (m_cursorColumn < 0 || m_cursorColumn >= m_columns || m_cursorRow < 0 || m_cursorRow >= m_rows)
    {
        wxMessageBox("Select a cell first", "Error", wxOK | wxICON_ERROR);
        event.Skip();
        return;
    }
    // The explicit cast hands over the table as an untyped pointer, so a receiver must cast it
    // back to exactly RTDataStatTable.
    notifyObservers(STATTABLE_SHOW_HISTOGRAM, static_cast<void*>(this));
}

void RTDataStatTable::OnKeyDown(wxKeyEvent& event)
{
    // Without a cursor cell there is nothing to move or extend from, so the keys go on to others.
    if (m_cursorColumn < 0 || m_cursorColumn >= m_columns || m_cursorRow < 0 || m_cursorRow >= m_rows)
    {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    // Key-down events report letters as capitals whether or not Shift is held.
    if (key == 'T')
    {
        if (!m_fixMode)
        {
            event.Skip();
            return;
        }
        notifyObservers(STATTABLE_FIX_CELLS, 0);
        return;
    }

    bool changed = false;
    if (key == 'A')
    {
        if (event.ControlDown())
        {
            wxPoint first;
            wxPoint last;
            getSelection(first, last);
            // Ctrl+A works as a toggle: if the whole table is already selected, the selection
            // shrinks back to the cursor cell. This works because selecting everything leaves the
            // cursor in place.
            if (first.x == 0 && first.y == 0 && last.x == m_rows - 1 && last.y == m_columns - 1)
            {
                m_rangeMode = false;
                m_anchorRow = m_endRow = m_cursorRow;
                m_anchorColumn = m_endColumn = m_cursorColumn;
            }
            else
            {
                m_anchorRow = m_anchorColumn = 0;
                m_endRow = m_rows - 1;
                m_endColumn = m_columns - 1;
                m_rangeMode = true;
            }
            changed = true;
        }
    }
    else if (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN || key == WXK_HOME ||
             key == WXK_END)
    {
        const bool shift = event.ShiftDown();
        // The first shifted step pins the anchor to the cursor's old cell, so it must happen
        // before stepCursor moves it. Later shifted steps keep that anchor and move only the end.
        if (shift && !m_rangeMode)
        {
            m_rangeMode = true;
            m_anchorRow = m_cursorRow;
            m_anchorColumn = m_cursorColumn;
        }
        const bool moved = stepCursor(key);
        if (shift)
        {
            if (moved)
            {
                m_endRow = m_cursorRow;
                m_endColumn = m_cursorColumn;
            }
        }
        else
        {
            m_rangeMode = false;
            m_anchorRow = m_endRow = m_cursorRow;
            m_anchorColumn = m_endColumn = m_cursorColumn;
        }
        changed = moved;
    }

    if (changed)
    {
        if (m_rangeMode)
            notifyRange();
        else
            notifyObservers(STATTABLE_CELL_SELECTED, cellIndex(m_cursorRow, m_cursorColumn));
        Refresh();
    }
    event.Skip();
}

// The cursor one cell, or to a corner, by the key; false where it stands there already.
bool RTDataStatTable::stepCursor(int key)
{
    bool moved = false;
    // Home and End go to the first and last cell of the whole table, not of the row. OnKeyDown
    // lets only six keys through, so the default branch is End; a key added there needs its own
    // case here.
    switch (key)
    {
    case WXK_LEFT:
        if (m_cursorColumn > 0)
        {
            --m_cursorColumn;
            moved = true;
        }
        break;
    case WXK_RIGHT:
        if (m_cursorColumn < m_columns - 1)
        {
            ++m_cursorColumn;
            moved = true;
        }
        break;
    case WXK_UP:
        if (m_cursorRow > 0)
        {
            --m_cursorRow;
            moved = true;
        }
        break;
    case WXK_DOWN:
        if (m_cursorRow < m_rows - 1)
        {
            ++m_cursorRow;
            moved = true;
        }
        break;
    case WXK_HOME:
        if (m_cursorColumn > 0 || m_cursorRow > 0)
        {
            m_cursorRow = m_cursorColumn = 0;
            moved = true;
        }
        break;
    default:
        if (m_cursorRow != m_rows - 1 || m_cursorColumn != m_columns - 1)
        {
            m_cursorRow = m_rows - 1;
            m_cursorColumn = m_columns - 1;
            moved = true;
        }
        break;
    }
    return moved;
}

void RTDataStatTable::OnSetFocus(wxFocusEvent& event)
{
    const bool fromOutside = m_cursorFromOutside;
    // Cleared whichever way the handler goes on, so one outside move returns the focus at most
    // once.
    m_cursorFromOutside = false;
    wxWindow* previous = event.GetWindow();
    // The event names the window that just lost the focus. It is null when there is none to go
    // back to, and the table then keeps the focus.
    if (previous != nullptr && fromOutside)
    {
        previous->SetFocus();
        return;
    }
    event.Skip();
}
