/*
 * Paints a table of values as coloured cells, with optional axis headers and a disc that marks an
 * operating point. A full redraw renders the table into m_agg and keeps the result in m_bitmap;
 * later paints redraw just the cells in m_dirtyCells on that bitmap and copy it to the screen.
 * Setters change state and flags, and the drawing waits for the paint event. A cell's weight
 * decides whether it has data, and its value's place in the value range, or on a custom scale,
 * gives the colour.
 */
#include "viewers/rtdatastat/TablePanelBase.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace
{
const wxColour kPanelGrey(160, 160, 160, 255);
const wxColour kPanelBlack(0, 0, 0, 255);
const wxColour kPanelClear(0, 0, 0, 0);

// Division rounded down, where C++ rounds towards zero. hitTest needs it for points in the header:
// with a pitch of 12, x = 5 becomes -7 after the header is taken off; plain division gives column
// 0, this gives -1, which is no cell.
int pitchFloor(int value, int divisor)
{
    int q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

// Row x column count + column in unsigned arithmetic: (-1, c) gives an index whose row lies
// beyond any table, (r, -1) the last cell of row r - 1, which is then only drawn once more.
int panelCellIndex(int row, int column, int columnCount)
{
    return static_cast<int>(static_cast<unsigned>(row) * static_cast<unsigned>(columnCount) +
                            static_cast<unsigned>(column));
}

// Moves from c1 towards c2 by the share f, cut to a whole number: from 32 to 224 with f = 0.5 the
// step is -96 and the result 128. A step that is infinite or not a number leaves c1, since casting
// it to int would be undefined.
int scaleChannel(int c1, int c2, double f)
{
    const double step = (c1 - c2) * f;
    return c1 - (std::isfinite(step) ? static_cast<int>(step) : 0);
}

wxColour scaleBetween(const wxColour& c1, const wxColour& c2, double f)
{
    return wxColour(static_cast<unsigned char>(scaleChannel(c1.Red(), c2.Red(), f)),
                    static_cast<unsigned char>(scaleChannel(c1.Green(), c2.Green(), f)),
                    static_cast<unsigned char>(scaleChannel(c1.Blue(), c2.Blue(), f)), 255);
}
} // namespace

template <typename T>
TablePanelBase<T>::TablePanelBase(wxWindow* parent, int width, int height, const wxArrayInt& xAxis,
                                  const wxArrayInt& yAxis, bool showHeaders, bool drawCellBorders)
    : wxPanel(),
      m_drawCellBorders(drawCellBorders),
      m_noDataText("N/A"),
      m_valueFormat(std::is_floating_point<T>::value ? "%.0f" : "%d"),
      m_panelWidth(width),
      m_panelHeight(height),
      m_rowCount(static_cast<int>(yAxis.GetCount())),
      m_columnCount(static_cast<int>(xAxis.GetCount())),
      m_showHeaders(showHeaders),
      m_xAxis(xAxis),
      m_yAxis(yAxis)
{
    for (TableCell& cell : m_cursorCells)
        cell = NO_TABLE_CELL;
    // A null source makes an owned matrix of zeros, so both matrices exist from here on. The row
    // and column counts must already be set, as they give its size.
    setValues(nullptr, false);
    setWeights(nullptr, false);
    // Painted wholly by the handler; no background erase in between.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS keeps the arrow keys coming to the panel as key events; with tab traversal
    // alone they could be taken for moving the focus between windows.
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(width, height), wxTAB_TRAVERSAL | wxWANTS_CHARS);
    computeCellSize();
    m_minMaxValid = false;
    m_headerColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // Holds the text colour of the cells, black until setCellColour changes it.
    m_cellColourMatrix = new QuorMatrix<wxColour>(static_cast<unsigned>(std::max(m_rowCount, 0)),
                                                  static_cast<unsigned>(std::max(m_columnCount, 0)), kPanelBlack);
    for (int i = 0; i < m_rowCount * m_columnCount; ++i)
        m_cellColourMatrix->setValue(static_cast<unsigned>(i), kPanelBlack);
    // Comes after Create because it calls Refresh, which needs the window.
    setDefaultColourScale();
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) { OnPaint(event); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) { OnSize(event); });
}

// A matrix taken over without a copy belongs to the caller and is left alone; the ownership flags
// set by replaceMatrix tell the two cases apart.
template <typename T>
TablePanelBase<T>::~TablePanelBase()
{
    delete m_cellColourMatrix;
    if (m_ownsValues)
        delete m_valueMatrix;
    if (m_ownsWeights)
        delete m_weightMatrix;
    delete m_agg;
    delete m_bitmap;
}

// Shares the panel among the columns and rows, keeping 2 pixels per cell for its border, so that
// cells repeat at a pitch of size + 2. For a width of 120 and n = 10 the cell is (120 - 20) / 10 =
// 10 wide and the pitch 12. The lower limit of 1 on n and m avoids a division by zero for an empty
// axis.
template <typename T>
void TablePanelBase<T>::computeCellSize()
{
    const int n = std::max(1, m_columnCount + headerOffset());
    const int m = std::max(1, m_rowCount + headerOffset());
    // Never below 0: the hit test divides by the pitch.
    m_cellWidth = std::max(0, (m_panelWidth - 2 * n) / n);
    m_cellHeight = std::max(0, (m_panelHeight - 2 * m) / m);
}

// Puts a matrix of exactly the table's shape into target and returns whether the source already
// had that shape. A source of the right shape is borrowed unless copy is set, and the caller must
// then keep it alive while the panel uses it. A source of another shape is copied whatever copy
// says, as far as the two overlap: 3 rows given to a table of 5 leave the last 2 rows at zero.
// Null gives zeros and counts as the right shape.
template <typename T>
bool TablePanelBase<T>::replaceMatrix(QuorMatrix<T>*& target, bool& owns, QuorMatrix<T>* source, bool copy)
{
    const unsigned rows = static_cast<unsigned>(std::max(m_rowCount, 0));
    const unsigned columns = static_cast<unsigned>(std::max(m_columnCount, 0));
    // Handing back the matrix in use changes nothing; deleting it first would lose it.
    if (source != nullptr && source == target && !copy)
        return source->getRows() == rows && source->getColumns() == columns;
    QuorMatrix<T>* replacement = nullptr;
    bool sameShape = true;
    if (source == nullptr)
        replacement = new QuorMatrix<T>(rows, columns, T());
    else if (source->getRows() != rows || source->getColumns() != columns)
    {
        sameShape = false;
        replacement = new QuorMatrix<T>(rows, columns, T());
        for (unsigned i = 0; i < std::min(rows, source->getRows()); ++i)
            for (unsigned j = 0; j < std::min(columns, source->getColumns()); ++j)
                replacement->setValue(i, j, source->getValue(i, j));
    }
    else if (copy)
    {
        replacement = new QuorMatrix<T>(rows, columns, T());
        for (unsigned i = 0; i < rows * columns; ++i)
            replacement->setValue(i, source->getValue(i));
    }
    // The old matrix goes only after the copy is made, since with copy set the source may be that
    // same matrix.
    if (owns && target != nullptr)
        delete target;
    if (replacement != nullptr)
    {
        target = replacement;
        owns = true;
    }
    else
    {
        target = source;
        owns = false;
    }
    return sameShape;
}

// Both flags are set before the matrix is looked at, so handing in the matrix already in use still
// brings a new value range and a full redraw. No Refresh is called here; the new picture appears
// with the next paint.
template <typename T>
bool TablePanelBase<T>::setValues(QuorMatrix<T>* values, bool copy)
{
    m_minMaxValid = false;
    m_fullRedraw = true;
    return replaceMatrix(m_valueMatrix, m_ownsValues, values, copy);
}

// Weights take no part in the value range, so m_minMaxValid stays as it is.
template <typename T>
bool TablePanelBase<T>::setWeights(QuorMatrix<T>* weights, bool copy)
{
    return replaceMatrix(m_weightMatrix, m_ownsWeights, weights, copy);
}

// Finds the range that scaleColour maps to colours, over the whole matrix, including cells whose
// weight is too small to count as data.
template <typename T>
QuorMatrix<T>* TablePanelBase<T>::updateMinMax()
{
    if (m_valueMatrix == nullptr)
        return nullptr;
    if (std::is_floating_point<T>::value)
    {
        // The search starts with the ends swapped so that the first value replaces both. For
        // floating types this holds for values between -9e9 and 9e9.
        m_minValue = static_cast<T>(9e9);
        m_maxValue = static_cast<T>(-9e9);
    }
    else
    {
        m_minValue = static_cast<T>(INT_MAX);
        m_maxValue = static_cast<T>(INT_MIN);
    }
    for (unsigned row = 0; row < m_valueMatrix->getRows(); ++row)
        for (unsigned column = 0; column < m_valueMatrix->getColumns(); ++column)
        {
            const T value = m_valueMatrix->getValue(row, column);
            // Two separate tests rather than an else: the first value has to set the minimum and
            // the maximum. A value that is not a number fails both and leaves the range alone.
            if (value < m_minValue)
                m_minValue = value;
            if (value > m_maxValue)
                m_maxValue = value;
        }
    m_minMaxValid = true;
    return m_valueMatrix;
}

// Sets the colour of the text that cellLook uses for a cell with data; the fill comes from
// setCellFill or the scale. Cells outside the table are ignored.
template <typename T>
void TablePanelBase<T>::setCellColour(unsigned row, unsigned column, const wxColour& colour)
{
    if (row < static_cast<unsigned>(m_rowCount) && column < static_cast<unsigned>(m_columnCount))
        m_cellColourMatrix->setValue(row, column, colour);
}

// Takes over copies of the lists. The values must be in ascending order, because customScaleColour
// stops its search at the first one above the cell's value. Entry i of rgb is the colour at value
// i, packed as rgbToColour unpacks it.
template <typename T>
void TablePanelBase<T>::setColourScale(const DoubleObjArray& values, const DoubleObjArray& rgb)
{
    m_scaleValues.Empty();
    for (size_t i = 0; i < values.GetCount(); ++i)
        m_scaleValues.Add(values[i]);
    m_scaleRgb.Empty();
    for (size_t i = 0; i < rgb.GetCount(); ++i)
        m_scaleRgb.Add(rgb[i]);
    m_customScale = true;
    m_fullRedraw = true;
    Refresh(false);
}

// The five colours sit at equal steps over the value range, at 0, 25, 50, 75 and 100 percent. This
// also switches off a custom scale.
template <typename T>
void TablePanelBase<T>::setDefaultColourScale()
{
    m_scaleColours.Empty();
    m_scaleColours.Add(wxColour(32, 64, 255, 255));
    m_scaleColours.Add(wxColour(32, 128, 32, 255));
    m_scaleColours.Add(wxColour(224, 224, 32, 255));
    m_scaleColours.Add(wxColour(128, 64, 0, 255));
    m_scaleColours.Add(wxColour(224, 128, 64, 255));
    m_customScale = false;
    m_fullRedraw = true;
    if (m_valueMatrix != nullptr)
        Refresh(false);
}

// The text replaces the formatted value, and also the no-data text; an empty one brings those
// back. The change shows once the cell is redrawn, for example through refreshCell.
template <typename T>
void TablePanelBase<T>::setCellText(unsigned row, unsigned column, const wxString& text)
{
    const int index = panelCellIndex(static_cast<int>(row), static_cast<int>(column), m_columnCount);
    if (text.empty())
        m_cellTexts.erase(index);
    else
        m_cellTexts[index] = text;
}

// This fill takes precedence over the scale colour and over the white of a cell without data;
// wxNullColour removes it again.
template <typename T>
void TablePanelBase<T>::setCellFill(unsigned row, unsigned column, const wxColour& colour)
{
    const int index = panelCellIndex(static_cast<int>(row), static_cast<int>(column), m_columnCount);
    if (colour == wxNullColour)
        m_cellFillColours.erase(index);
    else
        m_cellFillColours[index] = colour;
}

// Only the labels and axis positions can change here. The counts gave the matrices their size, so
// axes of another length are ignored.
template <typename T>
void TablePanelBase<T>::setAxes(const wxArrayInt& xAxis, const wxArrayInt& yAxis)
{
    if (static_cast<int>(xAxis.GetCount()) != m_columnCount || static_cast<int>(yAxis.GetCount()) != m_rowCount)
        return;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    m_fullRedraw = true;
    Refresh(false);
}

// Converts axis values into a position measured in cells, where c + 0.5 is the centre of column c,
// and into a nearby cell. X must ascend and Y must descend, so that the largest y is in row 0.
// With too few axis values everything stays unchanged, which is why the callers start row and
// column at 0.
template <typename T>
void TablePanelBase<T>::locateOperatingPoint(int x, int y, unsigned& row, unsigned& column)
{
    const int nc = m_columnCount;
    const int nr = m_rowCount;
    // The extended bounds need two values on each axis.
    if (nc < 2 || nr < 2 || static_cast<int>(m_xAxis.GetCount()) < nc || static_cast<int>(m_yAxis.GetCount()) < nr)
        return;
    const wxArrayInt& X = m_xAxis;
    const wxArrayInt& Y = m_yAxis;
    // The table reaches half a step beyond the outer axis values, as their cells are centred on
    // them. For X = 100, 200, 300 the limits are 50 and 350.
    const int lowX = X[0] - (X[1] - X[0]) / 2;
    const int highX = X[nc - 1] + (X[nc - 1] - X[nc - 2]) / 2;
    const int highY = Y[0] + (Y[0] - Y[1]) / 2;
    const int lowY = Y[nr - 1] - (Y[nr - 2] - Y[nr - 1]) / 2;

    // The tests against the limits must come first. With a step of 1 the integer half step is 0
    // and the limit equals the outer axis value, so the outer half-cell formulas would divide by
    // zero if they were reached.
    if (x <= lowX)
    {
        column = 0;
        m_cursorColumnPos = 0.0;
    }
    else if (x >= highX)
    {
        column = static_cast<unsigned>(nc - 1);
        m_cursorColumnPos = nc;
    }
    else if (x < X[0])
    {
        column = 0;
        m_cursorColumnPos = 0.5 * (x - lowX) / (X[0] - lowX);
    }
    else if (x >= X[nc - 1])
    {
        column = static_cast<unsigned>(nc - 1);
        m_cursorColumnPos = nc - 0.5 * (highX - x) / (highX - X[nc - 1]);
    }
    else
    {
        // Finds the first axis value above x, then interpolates between the two centres. For X =
        // 100, 200, 300 and x = 250, c ends at 2 and the position is 2.5 - 50 / 100 = 2.0, the
        // border between columns 1 and 2. At x = 100 it is 0.5 although column is 1, so column may
        // be one to the right of the position.
        int c = 1;
        while (c < nc - 1 && X[c] <= x)
            ++c;
        column = static_cast<unsigned>(c);
        m_cursorColumnPos = c + 0.5 - static_cast<double>(X[c] - x) / (X[c] - X[c - 1]);
    }

    if (y <= lowY)
    {
        row = static_cast<unsigned>(nr - 1);
        m_cursorRowPos = nr;
    }
    else if (y >= highY)
    {
        row = 0;
        m_cursorRowPos = 0.0;
    }
    else if (y > Y[0])
    {
        row = 0;
        m_cursorRowPos = 0.5 * (highY - y) / (highY - Y[0]);
    }
    else if (y <= Y[nr - 1])
    {
        row = static_cast<unsigned>(nr - 1);
        m_cursorRowPos = nr - 0.5 * (y - lowY) / (Y[nr - 1] - lowY);
    }
    else
    {
        // The same search on a descending axis. For Y = 30, 20, 10 and y = 25, r stays 1 and the
        // position is 0.5 + 5 / 10 = 1.0, the border between rows 0 and 1.
        int r = 1;
        while (r < nr - 1 && Y[r] >= y)
            ++r;
        row = static_cast<unsigned>(r);
        m_cursorRowPos = r - 0.5 + static_cast<double>(Y[r - 1] - y) / (Y[r - 1] - Y[r]);
    }
}

// Stores only the position of the disc. It neither records m_cursorCells nor asks for a repaint,
// so the disc moves when the panel is next painted.
template <typename T>
void TablePanelBase<T>::setCursorPosition(int x, int y)
{
    unsigned row = 0;
    unsigned column = 0;
    locateOperatingPoint(x, y, row, column);
}

// Moves the disc and repaints the cells around its old and new place. Both blocks go into one set
// because refreshCells replaces the dirty set with what it is given.
template <typename T>
void TablePanelBase<T>::setOperatingPoint(int x, int y)
{
    CellIndexSet cells;
    for (const TableCell& cell : m_cursorCells)
        cells.insert(panelCellIndex(cell.x, cell.y, m_columnCount));
    unsigned row = 0;
    unsigned column = 0;
    locateOperatingPoint(x, y, row, column);
    const int r = static_cast<int>(row);
    const int c = static_cast<int>(column);
    // The upper and left neighbours may be -1: they name no cell and are never drawn.
    const int r1 = r - 1;
    const int c1 = c - 1;
    // At the lower and right edges the neighbour falls back to the cell itself; the set merges the
    // duplicates.
    const int r2 = std::min(r + 1, m_rowCount - 1);
    const int c2 = std::min(c + 1, m_columnCount - 1);
    // A block of 3 x 3 is enough: the disc is smaller than a cell, and its centre may lie up to
    // one cell before the centre of (r, c), so it can reach into the neighbours.
    const TableCell block[9] = {{r, c}, {r1, c}, {r1, c2}, {r, c2}, {r2, c2}, {r2, c}, {r2, c1}, {r, c1}, {r1, c1}};
    for (int i = 0; i < 9; ++i)
    {
        m_cursorCells[i] = block[i];
        cells.insert(panelCellIndex(block[i].x, block[i].y, m_columnCount));
    }
    refreshCells(cells);
}

template <typename T>
void TablePanelBase<T>::clearOperatingPoint()
{
    if (!hasOperatingPoint())
        return;
    // The indexes are collected before the cells are reset, as the old place must be painted over.
    // Positions of -1 then keep drawCursor from drawing the disc again.
    CellIndexSet cells;
    for (TableCell& cell : m_cursorCells)
    {
        cells.insert(panelCellIndex(cell.x, cell.y, m_columnCount));
        cell = NO_TABLE_CELL;
    }
    m_cursorColumnPos = -1.0;
    m_cursorRowPos = -1.0;
    refreshCells(cells);
}

template <typename T>
void TablePanelBase<T>::refreshCells(const CellIndexSet& cells)
{
    if (cells.empty())
        return;
    // The set is only stored here; paintTo hands it to drawDirtyCells when the paint event that
    // Refresh asks for arrives.
    m_dirtyCells = cells;
    // A full redraw still pending stays pending: it draws these cells too, and the cached
    // picture may be of another size or show other values.
    Refresh(false);
}

template <typename T>
void TablePanelBase<T>::refreshCell(unsigned row, unsigned column)
{
    if (row >= static_cast<unsigned>(m_rowCount) || column >= static_cast<unsigned>(m_columnCount))
        return;
    CellIndexSet cells;
    cells.insert(panelCellIndex(static_cast<int>(row), static_cast<int>(column), m_columnCount));
    refreshCells(cells);
}

// The inside of the cell, without its border of one pixel. With a cell width of 10 and a header
// offset of 1, column 2 starts at 3 * 12 + 1 = 37. Row and column are not checked.
template <typename T>
wxRealRect TablePanelBase<T>::getCellRect(int row, int column)
{
    const int h = headerOffset();
    return wxRealRect((column + h) * (m_cellWidth + 2) + 1, (row + h) * (m_cellHeight + 2) + 1, m_cellWidth,
                      m_cellHeight);
}

// The kept picture has the old size, so it can't be patched and a full redraw is needed.
template <typename T>
void TablePanelBase<T>::setPanelSize(int width, int height)
{
    m_panelWidth = width;
    m_panelHeight = height;
    computeCellSize();
    m_fullRedraw = true;
    Refresh(false);
}

// The reverse of getCellRect, except that border pixels count as part of their cell. The header's
// pitch is taken off first, which makes points on a header negative and so no cell.
template <typename T>
TableCell TablePanelBase<T>::hitTest(int x, int y)
{
    if (m_showHeaders)
    {
        x -= m_cellWidth + 2;
        y -= m_cellHeight + 2;
    }
    const int column = pitchFloor(x, m_cellWidth + 2);
    const int row = pitchFloor(y, m_cellHeight + 2);
    if (column >= 0 && column < m_columnCount && row >= 0 && row < m_rowCount)
        return TableCell{row, column};
    return NO_TABLE_CELL;
}

// Returns the largest whole font size at which the text is smaller than the box in both
// directions, trying 1, 2, 3 and so on: if 9 fits and 10 is too wide, the result is 9. If even 1
// is too large the result is 0. A fixed font size skips the search.
template <typename T>
double TablePanelBase<T>::fitFontSize(const wxRealRect& box, const wxString& text)
{
    if (m_fixedFontSize > 0)
        return m_fixedFontSize;
    if (m_agg == nullptr)
        return 0.0;
    selectFace(*m_agg, 1.0);
    double lastWidth = 0.0;
    double lastHeight = 0.0;
    // Ends also when the extent stops growing (no face loaded): such a text never fits
    // more than the size before.
    for (int s = 1;; ++s)
    {
        m_agg->setFontSize(s);
        const wxRealRect extent = m_agg->getTextExtent(text, 0.0, 0.0, 0.0);
        if (!(extent.width < box.width && extent.height < box.height))
            return s - 1;
        if (extent.width <= lastWidth && extent.height <= lastHeight)
            return s - 1;
        lastWidth = extent.width;
        lastHeight = extent.height;
    }
}

template <typename T>
void TablePanelBase<T>::selectFace(wxAgg2& agg, double size)
{
    // Loading a face costs more than drawing a cell: a face already loaded only changes size.
    wxAggFont* font = agg.getFont();
    if (font != nullptr && font->isLoaded() && font->getName() == m_fontFace && size > 0)
        agg.setFontSize(size);
    else
        agg.setFont(m_fontFace, size, 0.0, 0.0);
}

// Cached sizes stay usable in drawDirtyCells because it draws with the same face and size as the
// last full redraw. Whoever changes either must empty m_extents, as drawCells does.
template <typename T>
wxRealRect TablePanelBase<T>::measure(wxAgg2& agg, const wxString& text)
{
    // Many cells show the same text; the extents hold for one face and size only.
    const auto known = m_extents.find(text);
    if (known != m_extents.end())
        return known->second;
    const wxRealRect extent = agg.getTextExtent(text, 0.0, 0.0, 0.0);
    m_extents.emplace(text, extent);
    return extent;
}

// A weight equal to the minimum counts as data. For floating types the negated comparison also
// accepts a weight that is not a number.
template <typename T>
bool TablePanelBase<T>::hasData(T weight) const
{
    if (std::is_floating_point<T>::value)
        return !(static_cast<double>(m_minWeight) > weight);
    return static_cast<int>(weight) >= static_cast<int>(m_minWeight);
}

// Decides fill, text and text colour for one cell, for both the full and the partial redraw, so
// that the two look alike. Returns whether the cell has data. The value matrix must exist; without
// a weight matrix the weight is taken as 0.
template <typename T>
bool TablePanelBase<T>::cellLook(int row, int column, wxColour& fill, wxString& text, wxColour& textColour,
                                 bool& drawText)
{
    const int index = panelCellIndex(row, column, m_columnCount);
    const auto ownText = m_cellTexts.find(index);
    const wxString own = ownText != m_cellTexts.end() ? ownText->second : wxString();
    const auto ownFill = m_cellFillColours.find(index);
    const T weight = m_weightMatrix != nullptr ? m_weightMatrix->getValue(row, column) : T();
    const T value = m_valueMatrix->getValue(row, column);
    // With m_showNoDataText off, only cells with a text of their own show any text, and that holds
    // for cells with data too.
    drawText = m_showNoDataText || !own.empty();
    if (hasData(weight))
    {
        // The value goes to Format as type T, so m_valueFormat must suit it: an integer format for
        // int, a floating one for double.
        fill = ownFill != m_cellFillColours.end() ? ownFill->second : scaleColour(static_cast<double>(value));
        text = !own.empty() ? own : wxString::Format(m_valueFormat, value);
        textColour = m_cellColourMatrix->getValue(row, column);
        return true;
    }
    fill = ownFill != m_cellFillColours.end() ? ownFill->second : *wxWHITE;
    text = !own.empty() ? own : m_noDataText;
    if (text.empty())
        drawText = false;
    textColour = kPanelGrey;
    return false;
}

template <typename T>
void TablePanelBase<T>::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    // The picture is transparent where nothing was drawn, so the header colour has to be laid down
    // first.
    dc.SetBackground(wxBrush(m_headerColour));
    dc.Clear();
    paintTo(dc);
}

template <typename T>
void TablePanelBase<T>::OnSize(wxSizeEvent& event)
{
    setPanelSize(event.GetSize().GetWidth(), event.GetSize().GetHeight());
    event.Skip();
}

template <typename T>
void TablePanelBase<T>::copyPicture(wxDC& dc)
{
    if (m_bitmap != nullptr && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
}

// Either draws everything anew and keeps it as a bitmap, or repairs the kept bitmap cell by cell;
// both ways end on the screen through dc.
template <typename T>
void TablePanelBase<T>::paintTo(wxDC& dc)
{
    // A partial paint needs the picture of an earlier full redraw.
    if (m_fullRedraw || m_bitmap == nullptr || m_agg == nullptr)
    {
        delete m_bitmap;
        m_bitmap = nullptr;
        delete m_agg;
        m_agg = new wxAgg2(m_panelWidth, m_panelHeight, kPanelClear);
        if (wxAggBrush* brush = m_agg->getBrush())
            brush->setStyle(wxAggBrush::STYLE_SOLID);
        m_agg->setBrush(*wxWHITE_BRUSH);
        m_agg->setPen(*wxWHITE_PEN);
        const int h = headerOffset();
        const int w = m_cellWidth;
        const int ht = m_cellHeight;
        drawBevel(wxRealRect(0, 0, (m_columnCount + h) * (w + 2), (m_rowCount + h) * (ht + 2)));
        if (m_showHeaders)
            m_agg->drawRect(w + 3, ht + 3, m_columnCount * (w + 2) - 2, m_rowCount * (ht + 2) - 2);
        else
            m_agg->drawRect(0, 0, m_columnCount * (w + 2) - 2, m_rowCount * (ht + 2) - 2);
        // Must run before drawCells even when headers are hidden, because it chooses m_fontFace
        // and m_fontSize, which the cells use as well.
        drawHeaders();
        if (m_valueMatrix != nullptr)
            drawCells();
        m_bitmap = m_agg->getBitmap(wxDefaultRect);
        copyPicture(dc);
        // Here the disc goes onto the screen after the copy, so the new m_bitmap holds the cells
        // without it.
        if (m_cursorColumnPos >= 0 && m_cursorRowPos >= 0)
            drawCursor(dc);
        m_fullRedraw = false;
        return;
    }
    {
        // The bitmap must be released from the memory DC before copyPicture draws it, as wxWidgets
        // doesn't allow drawing a bitmap that is still selected.
        wxMemoryDC memory(*m_bitmap);
        drawDirtyCells(memory);
        memory.SelectObject(wxNullBitmap);
    }
    copyPicture(dc);
}

// Draws a shadow frame with a white line just inside its top and left edges, then puts the
// previous pen back so that callers keep their pen settings.
template <typename T>
void TablePanelBase<T>::drawBevel(const wxRealRect& rect)
{
    if (m_agg == nullptr)
        return;
    const double x = rect.x;
    const double y = rect.y;
    const double w = rect.width;
    const double h = rect.height;
    // Only the pen changes here. The context's saved state would copy the font too, which
    // loads its face again, once per header cell.
    wxAggPen* pen = m_agg->getPen();
    if (pen == nullptr)
        return;
    const wxAggPen saved(*pen);
    m_agg->setPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), 1));
    m_agg->setPenWidth(1.0);
    m_agg->drawLine(x, y, x + w + 1, y);
    m_agg->drawLine(x, y, x, y + h + 1);
    m_agg->drawLine(x + w, y + h, x + w, y);
    m_agg->drawLine(x + w, y + h, x, y + h);
    m_agg->setPen(*wxWHITE_PEN);
    m_agg->drawLine(x + 1, y + 1, x + w, y + 1);
    m_agg->drawLine(x + 1, y + 1, x + 1, y + h);
    m_agg->setPen(saved);
}

template <typename T>
void TablePanelBase<T>::drawHeaders()
{
    if (m_agg == nullptr)
        return;
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    m_fontFace = DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arialbd.ttf";
    const wxRealRect box(0, 0, w, h);
    // The last x and the first y are the largest labels when X ascends and Y descends, so they
    // stand for the widest text. The smaller of the two sizes is used throughout the table.
    const int a = m_xAxis.IsEmpty()
                      ? 0
                      : static_cast<int>(fitFontSize(box, wxString::Format("%d", m_xAxis[m_xAxis.GetCount() - 1])));
    const int b = m_yAxis.IsEmpty() ? 0 : static_cast<int>(fitFontSize(box, wxString::Format("%d", m_yAxis[0])));
    m_fontSize = std::min(a, b);
    // The search in fitFontSize can leave the context at a size that was too large, so the chosen
    // size is set again.
    selectFace(*m_agg, m_fontSize);
    if (!m_showHeaders)
        return;
    m_agg->setPenWidth(0.5);
    const int xCount = std::min(m_columnCount, static_cast<int>(m_xAxis.GetCount()));
    const int yCount = std::min(m_rowCount, static_cast<int>(m_yAxis.GetCount()));
    // Step 0 is the empty corner and step c carries the label of column c - 1. The label counts
    // are limited separately, so a short axis leaves blank headers instead of reading past its
    // end.
    for (int c = 0; c <= m_columnCount; ++c)
    {
        const double x = c * (w + 2);
        drawBevel(wxRealRect(x, 0, w + 2, h + 2));
        m_agg->setPenColour(kPanelBlack);
        if (c >= 1 && c - 1 < xCount)
        {
            const wxString text = wxString::Format("%d", m_xAxis[c - 1]);
            const wxRealRect extent = m_agg->getTextExtent(text, 0.0, 0.0, 0.0);
            m_agg->drawText(x + (w - extent.width) / 2, (h + extent.height) / 2, text, 0.0);
        }
        const double separator = (c + 1) * (w + 2);
        // Lines fall only between two columns: with 3 columns, c = 1 and c = 2 draw one, at 2 and
        // 3 pitches from the left.
        if (c + 1 >= 2 && c + 1 <= m_columnCount)
            m_agg->drawLine(separator, h + 2, separator, (m_rowCount + 1) * (h + 2) - 1);
    }
    // Starts at 1 because the column loop has already drawn the corner.
    for (int r = 1; r <= m_rowCount; ++r)
    {
        const double y = r * (h + 2);
        drawBevel(wxRealRect(0, y, w + 2, h + 2));
        m_agg->setPenColour(kPanelBlack);
        if (r - 1 < yCount)
        {
            const wxString text = wxString::Format("%d", m_yAxis[r - 1]);
            const wxRealRect extent = m_agg->getTextExtent(text, 0.0, 0.0, 0.0);
            m_agg->drawText((w - extent.width) / 2, y + (h + extent.height) / 2, text, 0.0);
        }
        const double separator = (r + 1) * (h + 2);
        if (r + 1 <= m_rowCount)
            m_agg->drawLine(w + 2, separator, (m_columnCount + 1) * (w + 2) - 1, separator);
    }
}

template <typename T>
void TablePanelBase<T>::drawCells()
{
    if (m_valueMatrix == nullptr || m_agg == nullptr)
        return;
    // The colours depend on the value range, so it has to be up to date before the first cellLook.
    if (!m_minMaxValid)
        updateMinMax();
    m_agg->setFontSize(m_fontSize);
    // The headers may just have chosen another font size, which makes the cached text sizes wrong.
    m_extents.clear();
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int offset = headerOffset();
    for (int r = 0; r < static_cast<int>(m_valueMatrix->getRows()); ++r)
        for (int c = 0; c < static_cast<int>(m_valueMatrix->getColumns()); ++c)
        {
            const double X = (c + offset) * (w + 2);
            const double Y = (r + offset) * (h + 2);
            wxColour fill;
            wxString text;
            wxColour textColour;
            bool drawText = false;
            cellLook(r, c, fill, text, textColour, drawText);
            // Without borders the outline takes the fill colour, so neighbouring cells meet
            // without a visible line.
            m_agg->setPenColour(m_drawCellBorders ? kPanelGrey : fill);
            m_agg->setBrushColour(fill);
            m_agg->drawRect(X, Y, w + 2, h + 2);
            if (!drawText)
                continue;
            const wxRealRect extent = measure(*m_agg, text);
            m_agg->setPenColour(textColour);
            m_agg->drawText(X + 1 + (w - extent.width) / 2, Y + 1 + (h + extent.height) / 2, text, 0.0);
        }
}

// Repaints the cells of m_dirtyCells into the given DC. Each one is drawn in a small context of
// one cell, used again for the next, and then placed at its position in the table.
template <typename T>
void TablePanelBase<T>::drawDirtyCells(wxDC& dc)
{
    if (m_valueMatrix == nullptr)
        return;
    if (!m_minMaxValid)
        updateMinMax();
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int offset = headerOffset();
    wxAgg2 cell(w + 2, h + 2, kPanelClear);
    selectFace(cell, m_fontSize);
    if (wxAggBrush* brush = cell.getBrush())
        brush->setStyle(wxAggBrush::STYLE_SOLID);
    // Computed in 64 bits. With no cell selected it is negative, and the test below then gives no
    // cell the black border.
    const long long current = static_cast<long long>(m_currentCell.x) * m_columnCount + m_currentCell.y;
    const unsigned columns = static_cast<unsigned>(std::max(m_columnCount, 1));
    for (const int index : m_dirtyCells)
    {
        // Read as unsigned, a negative index becomes a huge row: with 5 columns, -1 gives row
        // 858993459. The check below drops it before a matrix is touched.
        const unsigned row = static_cast<unsigned>(index) / columns;
        const unsigned column = static_cast<unsigned>(index) % columns;
        if (row >= static_cast<unsigned>(m_rowCount))
            continue;
        const wxColour border = (current >= 0 && index == current) ? kPanelBlack : kPanelGrey;
        wxColour fill;
        wxString text;
        wxColour textColour;
        bool drawText = false;
        cellLook(static_cast<int>(row), static_cast<int>(column), fill, text, textColour, drawText);
        // A fill with alpha must not show the cell drawn before.
        cell.setBackground(kPanelClear);
        cell.setBrushColour(fill);
        cell.setPenColour(m_drawCellBorders ? border : fill);
        cell.drawRect(0, 0, w + 2, h + 2);
        if (drawText)
        {
            const wxRealRect extent = measure(cell, text);
            cell.setPenColour(textColour);
            cell.drawText((w + 2 - extent.width) / 2, (h + 2 + extent.height) / 2 - 1, text, 0.0);
        }
        cell.blitTo(dc, static_cast<int>((column + offset) * (w + 2)), static_cast<int>((row + offset) * (h + 2)));
    }
    // The disc comes last, since the repainted cells would otherwise cover it.
    if (m_cursorColumnPos >= 0 && m_cursorRowPos >= 0)
        drawCursor(dc);
}

// Draws the operating point as a translucent disc. It takes its colour from the cell underneath,
// so the value range must be valid by then, which the cell drawing before it ensures.
template <typename T>
void TablePanelBase<T>::drawCursor(wxDC& dc)
{
    if (m_cursorColumnPos < 0 || m_cursorRowPos < 0 || m_rowCount < 1 || m_columnCount < 1)
        return;
    // A position can equal the count, at the far edge of the table: with 3 columns, 3.0 has to
    // give column 2.
    const int row = std::min(static_cast<int>(m_cursorRowPos), m_rowCount - 1);
    const int column = std::min(static_cast<int>(m_cursorColumnPos), m_columnCount - 1);
    const int index = panelCellIndex(row, column, m_columnCount);
    const auto ownFill = m_cellFillColours.find(index);
    const T weight = m_weightMatrix != nullptr ? m_weightMatrix->getValue(row, column) : T();
    wxColour colour;
    if (hasData(weight))
    {
        const wxColour base = ownFill != m_cellFillColours.end()
                                  ? ownFill->second
                                  : scaleColour(m_valueMatrix != nullptr
                                                    ? static_cast<double>(m_valueMatrix->getValue(row, column))
                                                    : 0.0);
        // The inverse of the cell's colour, to stand out from it: (32, 64, 255) gives (223, 191,
        // 0).
        colour = wxColour(255 - base.Red(), 255 - base.Green(), 255 - base.Blue(), 180);
    }
    else
        colour = ownFill != m_cellFillColours.end() ? ownFill->second : wxColour(160, 0, 160, 160);
    const int d = std::min(m_cellWidth, m_cellHeight);
    if (d <= 0)
        return;
    wxAgg2 disc(d, d, kPanelClear);
    if (wxAggBrush* brush = disc.getBrush())
        brush->setStyle(wxAggBrush::STYLE_SOLID);
    disc.setBrushColour(colour);
    disc.setPenColour(colour);
    // The radius is a little under half the side, so the circle isn't cut off: for d = 22 it is 10
    // around a centre at 11.
    disc.drawCircle(d / 2.0, d / 2.0, d / 2.2);
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    const int offset = headerOffset();
    // With a cell width of 10 and a header offset of 1, position 1.5 gives 18 + 12 = 30, the
    // middle of column 1, which spans 24 to 36.
    const double px = m_cursorColumnPos * (w + 2) + offset * (w + 2);
    const double py = m_cursorRowPos * (h + 2) + offset * (h + 2);
    // At the edge of the table half the disc would lie outside; the clipping keeps it off the
    // headers and the surrounding area.
    dc.SetClippingRegion(offset * (w + 2), offset * (h + 2), m_columnCount * (w + 2), m_rowCount * (h + 2));
    disc.blitTo(dc, static_cast<int>(px - d / 2.0), static_cast<int>(py - d / 2.0));
    dc.DestroyClippingRegion();
}

// Maps a value to a colour by its place between m_minValue and m_maxValue, which the caller must
// have brought up to date. For a range of 0 to 100 and the five default colours, 30 gives position
// 1.2: a fifth of the way from the second colour to the third, which is (70, 147, 32).
template <typename T>
wxColour TablePanelBase<T>::scaleColour(double value)
{
    if (m_customScale)
        return customScaleColour(value);
    const size_t n = m_scaleColours.GetCount();
    if (n == 0)
        return *wxRED;
    const double minimum = static_cast<double>(m_minValue);
    const double maximum = static_cast<double>(m_maxValue);
    double range = 0.0;
    // For integers the difference is taken in 64 bits, since from INT_MIN to INT_MAX it doesn't
    // fit an int.
    if (std::is_floating_point<T>::value)
        range = maximum - minimum;
    else
        range = static_cast<double>(static_cast<long long>(m_maxValue) - static_cast<long long>(m_minValue));
    float p = 0.0f;
    if (range > 0.0)
        p = static_cast<float>((value - minimum) / range);
    else
        // All values equal: the first colour; a stale range still puts values below it in red.
        p = value < minimum ? -1.0f : 0.0f;
    // Written as a negation so that a share that is not a number turns red as well, along with
    // values below the minimum.
    if (!(p >= 0.0f))
        return *wxRED;
    // A value above a stale maximum takes the last colour.
    p = std::min(p, 1.0f);
    const float position = static_cast<float>(n - 1) * p;
    // At the maximum, i is already the last colour; j then stays on it too instead of running past
    // the end.
    const size_t i = std::min(static_cast<size_t>(position), n - 1);
    const size_t j = std::min(i + 1, n - 1);
    const float f = position - static_cast<float>(i);
    return scaleBetween(m_scaleColours[i], m_scaleColours[j], f);
}

// Interpolates between the two scale entries around the value; beyond either end the outer colour
// holds.
template <typename T>
wxColour TablePanelBase<T>::customScaleColour(double value)
{
    // A colour list shorter than the values counts only as far as it goes.
    const size_t m = std::min(m_scaleValues.GetCount(), m_scaleRgb.GetCount());
    if (m == 0)
        return wxColour(255, 255, 255, 255);
    if (value <= m_scaleValues[0])
        return rgbToColour(m_scaleRgb[0]);
    if (value >= m_scaleValues[m - 1])
        return rgbToColour(m_scaleRgb[m - 1]);
    size_t i = 0;
    // Stops at m - 2 at the latest, so that entry i + 1 exists. For scale values 0, 10, 30 and a
    // value of 20, i becomes 1 and t is 10 / 20 = 0.5. Of several equal scale values, the last one
    // before a larger value is used.
    for (size_t k = 1; k < m - 1; ++k)
    {
        if (m_scaleValues[k] > value)
            break;
        i = k;
    }
    const double t = (value - m_scaleValues[i]) / (m_scaleValues[i + 1] - m_scaleValues[i]);
    return scaleBetween(rgbToColour(m_scaleRgb[i]), rgbToColour(m_scaleRgb[i + 1]), t);
}

// Unpacks red, green and blue from the low 24 bits, red highest: 16744448 is 0xFF8000 and gives
// (255, 128, 0). A fraction is cut off, and higher bits are ignored.
template <typename T>
wxColour TablePanelBase<T>::rgbToColour(double rgb)
{
    // Out of the 64-bit range (or not a number) the cast would be undefined.
    std::int64_t n = 0;
    if (rgb >= -9.2e18 && rgb <= 9.2e18)
        n = static_cast<std::int64_t>(rgb);
    const std::uint64_t bits = static_cast<std::uint64_t>(n);
    return wxColour(static_cast<unsigned char>((bits >> 16) & 0xff), static_cast<unsigned char>((bits >> 8) & 0xff),
                    static_cast<unsigned char>(bits & 0xff), 255);
}

// Gives the fill in the same order of precedence as cellLook: own fill, white without data, then
// the scale. If a matrix is absent the result is an invalid colour. Row and column must lie inside
// the table, as they go to the matrices unchecked.
template <typename T>
wxColour TablePanelBase<T>::getCellColour(unsigned row, unsigned column)
{
    const int index = panelCellIndex(static_cast<int>(row), static_cast<int>(column), m_columnCount);
    const auto ownFill = m_cellFillColours.find(index);
    if (ownFill != m_cellFillColours.end())
        return ownFill->second;
    if (m_valueMatrix == nullptr || m_weightMatrix == nullptr)
        return wxColour();
    if (!hasData(m_weightMatrix->getValue(row, column)))
        return wxColour(255, 255, 255, 255);
    // May be called before the first paint, when the range has not been computed yet.
    if (!m_minMaxValid)
        updateMinMax();
    return scaleColour(static_cast<double>(m_valueMatrix->getValue(row, column)));
}

// The template bodies are compiled here for these two types; TablePanel has the same pair and
// relies on them.
template class TablePanelBase<int>;
template class TablePanelBase<double>;
