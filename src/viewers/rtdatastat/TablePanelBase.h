#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "foundation/common/QuorMatrix.h"
#include "toolkit/drawing/ColourArray.h"
#include "foundation/geometry/wxRealRect.h"
#include "viewers/rtdatastat/TableCell.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <unordered_map>

class wxAgg2;

// A grid of rows x columns over two integer axes (x ascending, one value per column; y
// descending, one value per row) with an optional header row and column. Each cell has a value,
// a weight (below m_minWeight it has no data), a text colour and optionally a text and a fill of
// its own. Values are coloured on the default or a custom scale. The grid is drawn off screen
// and kept: a full redraw renders everything, a partial paint only the cells in m_dirtyCells,
// into the kept picture. Built for int and double.
template <typename T>
class TablePanelBase : public wxPanel
{
public:
    TablePanelBase(wxWindow* parent, int width, int height, const wxArrayInt& xAxis, const wxArrayInt& yAxis,
                   bool showHeaders, bool drawCellBorders);
    ~TablePanelBase() override;
    TablePanelBase(const TablePanelBase&) = delete;
    TablePanelBase& operator=(const TablePanelBase&) = delete;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnSize(wxSizeEvent& event);
    virtual void OnLeftDown(wxMouseEvent& event) = 0;
    virtual void OnLeftDClick(wxMouseEvent& event) = 0;
    virtual void OnRightDown(wxMouseEvent& event) = 0;
    virtual void OnMouseEvent(wxMouseEvent& event) = 0;
    virtual void OnKeyDown(wxKeyEvent& event) = 0;
    // The largest whole size at which the text fits strictly inside the box (0 when not even 1
    // does), or m_fixedFontSize when that is above 0. Needs m_agg.
    virtual double fitFontSize(const wxRealRect& box, const wxString& text);
    // Null without a value matrix.
    virtual QuorMatrix<T>* updateMinMax();
    virtual wxRealRect getCellRect(int row, int column);
    virtual void setPanelSize(int width, int height);
    virtual TableCell hitTest(int x, int y);

    // False when the matrix had another shape: its overlap was copied into a matrix of the
    // panel's own. Without copy the panel shows the caller's matrix and never deletes it.
    bool setValues(QuorMatrix<T>* values, bool copy);
    QuorMatrix<T>* getValues() { return m_valueMatrix; }
    bool setWeights(QuorMatrix<T>* weights, bool copy);
    QuorMatrix<T>* getWeights() { return m_weightMatrix; }

    void setCellColour(unsigned row, unsigned column, const wxColour& colour);
    // rgb holds one 0xRRGGBB number per value; values ascend.
    void setColourScale(const DoubleObjArray& values, const DoubleObjArray& rgb);
    void setDefaultColourScale();
    // An empty text removes the cell's own text.
    void setCellText(unsigned row, unsigned column, const wxString& text);
    // wxNullColour removes the cell's own fill.
    void setCellFill(unsigned row, unsigned column, const wxColour& colour);

    // Axes of another length than the grid's are ignored.
    void setAxes(const wxArrayInt& xAxis, const wxArrayInt& yAxis);
    // The cell of the axis values and the cursor's fractional position. At x equal to the i-th
    // axis value the column is i + 1 while the position is i + 0.5 (the middle of cell i); the
    // analyser relies on both.
    void locateOperatingPoint(int x, int y, unsigned& row, unsigned& column);
    void setCursorPosition(int x, int y);
    void setOperatingPoint(int x, int y);
    // No operating point drawn: its source is not live.
    void clearOperatingPoint();
    bool hasOperatingPoint() const { return m_cursorColumnPos >= 0 && m_cursorRowPos >= 0; }

    void refreshCells(const CellIndexSet& cells);
    void refreshCell(unsigned row, unsigned column);

    // The paint without the buffered paint DC: a full redraw or the partial paint, copied onto
    // the DC. The paint handler and the benchmarks call it.
    void paintTo(wxDC& dc);
    void drawHeaders();
    void drawBevel(const wxRealRect& rect);
    void drawCells();
    void drawDirtyCells(wxDC& dc);
    void drawCursor(wxDC& dc);
    wxColour scaleColour(double value);
    wxColour customScaleColour(double value);
    static wxColour rgbToColour(double rgb);
    // The fill a cell is drawn with; invalid without matrices.
    wxColour getCellColour(unsigned row, unsigned column);

    TableCell m_cursorCells[9];
    bool m_drawCellBorders;
    double m_cursorColumnPos = -1.0;
    double m_cursorRowPos = -1.0;
    wxString m_fontFace;
    wxString m_noDataText;
    wxAgg2* m_agg = nullptr;
    double m_fontSize = 0.0;
    double m_fixedFontSize = -1.0;
    bool m_showNoDataText = true;
    unsigned m_minWeight = 1;
    wxString m_valueFormat;
    int m_panelWidth;
    int m_panelHeight;
    int m_rowCount;
    int m_columnCount;
    bool m_showHeaders;
    wxArrayInt m_xAxis;
    wxArrayInt m_yAxis;
    QuorMatrix<T>* m_valueMatrix = nullptr;
    QuorMatrix<T>* m_weightMatrix = nullptr;
    std::unordered_map<int, wxString> m_cellTexts;
    std::unordered_map<int, wxColour> m_cellFillColours;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    wxColour m_headerColour;
    ColourArray m_scaleColours;
    QuorMatrix<wxColour>* m_cellColourMatrix = nullptr;
    DoubleObjArray m_scaleValues;
    DoubleObjArray m_scaleRgb;
    bool m_customScale = false;
    T m_minValue = T();
    T m_maxValue = T();
    bool m_minMaxValid = false;
    bool m_fullRedraw = true;
    wxBitmap* m_bitmap = nullptr;
    CellIndexSet m_dirtyCells;
    TableCell m_currentCell = NO_TABLE_CELL;
    bool m_ownsValues = false;
    bool m_ownsWeights = false;

private:
    void computeCellSize();
    bool replaceMatrix(QuorMatrix<T>*& target, bool& owns, QuorMatrix<T>* source, bool copy);
    bool hasData(T weight) const;
    int headerOffset() const { return m_showHeaders ? 1 : 0; }
    // The cell's fill and text as both paints draw them; false for a no-data cell.
    bool cellLook(int row, int column, wxColour& fill, wxString& text, wxColour& textColour, bool& drawText);
    void copyPicture(wxDC& dc);
    void selectFace(wxAgg2& agg, double size);
    wxRealRect measure(wxAgg2& agg, const wxString& text);

    // Text extents at m_fontFace and m_fontSize, kept from one full redraw to the next.
    std::unordered_map<wxString, wxRealRect> m_extents;
};

extern template class TablePanelBase<int>;
extern template class TablePanelBase<double>;
