#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "foundation/common/Observable.h"
#include "toolkit/drawing/ColourArray.h"
#include "viewers/rtdatastat/RTCellAccumulator.h"
#include "viewers/rtdatastat/RTCellCountGrid.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "viewers/widgets/GaugeNumberFormat.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <utility>

class GaugeDescManager;
class RTCellStatGrid;
class wxDC;
class wxMenu;

// The statistic a cell shows; the context menu reports the same numbers.
enum
{
    STAT_COUNT = 0,
    STAT_MIN = 1,
    STAT_MAX = 2,
    STAT_MEAN = 3,
    // The square root of the variance: the spread.
    STAT_VARIANCE = 4
};

// What the grid tells its observers.
enum
{
    // notify(code, sender): the cursor cell's histogram is asked for.
    STATTABLE_SHOW_HISTOGRAM = 1,
    // notify(code, index): one cell, column + row x columns, is the selection and the cursor.
    STATTABLE_CELL_SELECTED = 21,
    // notify(code, first x cells + last): a rectangle from its first to its last corner.
    STATTABLE_RANGE_SELECTED = 31,
    // notify(code, 0): fix the selected cells.
    STATTABLE_FIX_CELLS = 33,
    // notify(code, statistic): the user chose a statistic; the owner calls setStatistic back.
    STATTABLE_STATISTIC = 42
};

// One statistic per cell of a table over its two axes, with the axis labels as headers, a
// colour scale, grey marks for cells with too few or too many samples and "OK" on fixed cells.
// The user selects cells and rectangles with mouse and keys and picks the statistic in a
// context menu; all of that goes to the observers. The shown grid is not owned.
class RTDataStatTable : public wxPanel, public Observable, public STDataViewerBase
{
public:
    RTDataStatTable(wxWindow* parent, const wxSize& size, const wxArrayString& columnLabels,
                    const wxArrayString& rowLabels, const wxString& symbolName, bool fixMode);
    ~RTDataStatTable() override;

    // The owner keeps the grid alive while it is shown; it must have the table's dimensions.
    void setStatGrid(RTCellStatGrid* grid);
    void setStatistic(int statistic);
    void setMinCount(int count, bool refresh);
    void setPanelColour(const wxColour& colour);
    void markCellFixed(int row, int column);
    bool isCellFixed(int row, int column) const;
    wxRect cellRect(int row, int column) const;

    void setDefaultPalette();
    void setColourMap(const DoubleObjArray& thresholds, const DoubleObjArray& colours);
    wxColour cellColour(double value) const;
    // The range the palette spreads over, from the cells in the count range; painting
    // recomputes it only after the grid, the statistic or the minimum count changed.
    void computeValueRange();

    void setSelection(int anchorRow, int anchorColumn, int endRow, int endColumn);
    // (row, column) of the smallest and the largest corner.
    void getSelection(wxPoint& first, wxPoint& last) const;
    bool isInSelection(int row, int column) const;

    // STDataViewerBase: the grid follows a cell chosen elsewhere; it shows no stored values.
    void moveCursorToPosition(int column, int row) override;
    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override { return "RTDataStatTable"; }

    int getStatistic() const { return m_statistic; }
    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    int getCellWidth() const { return m_cellWidth; }
    int getCellHeight() const { return m_cellHeight; }
    int getCursorRow() const { return m_cursorRow; }
    int getCursorColumn() const { return m_cursorColumn; }
    bool isRangeMode() const { return m_rangeMode; }
    // The cell under a panel point; false outside the table.
    bool cellAt(const wxPoint& point, int& row, int& column) const;

    // Written by the owner: a number format that wins over the descriptor's, and the symbol
    // whose descriptor gives the format and the expected range.
    wxString m_formatOverride;
    wxString m_symbolName;

protected:
    // The whole picture into a DC of the client size.
    void paint(wxDC& dc);
    // Where the context menu opens; a test answers it instead.
    virtual void showMenu(wxMenu* menu, const wxPoint& at);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    bool stepCursor(int key);
    void OnSetFocus(wxFocusEvent& event);
    void OnStatisticMenu(wxCommandEvent& event);
    void OnFixSelected(wxCommandEvent& event);
    void OnShowHistogram(wxCommandEvent& event);

private:
    void computeCellSize(int width, int height);
    // The largest point size below the first that reaches either limit; 0 when even size 1
    // does not fit.
    int fitPointSize(wxDC& dc, const wxFont& font, const wxString& text, int widthLimit, int heightLimit) const;
    void drawHeaders(wxDC& dc);
    int computeCellFontSize(wxDC& dc);
    void drawCells(wxDC& dc);
    void drawSelectionFrame(wxDC& dc) const;
    void drawCentred(wxDC& dc, const wxString& text, int row, int column, const wxColour& colour);
    // One character of the cell font in one colour, drawn once and then copied: a cell text
    // drawn through the toolkit is laid out anew every time, which costs the most of a paint.
    struct Glyph
    {
        wxGraphicsBitmap bitmap;
        int advance = 0;
        int width = 0;
    };
    const Glyph& glyph(wxDC& dc, wxUniChar c, const wxColour& colour);
    double shownValue(const RTCellAccumulator& acc) const;
    wxColour colourFromMap(double value) const;
    static wxColour colourFromRGB(double rgb);
    void notifyRange();
    int cellIndex(int row, int column) const { return column + row * m_columns; }

    bool m_cursorFromOutside = false;
    bool m_useColourMap = false;
    bool m_fixMode;
    uint32_t m_minCount = 0;
    uint32_t m_maxCount = 9000000;
    uint8_t m_columns;
    uint8_t m_rows;
    int m_panelWidth;
    int m_panelHeight;
    wxArrayString m_columnLabels;
    wxArrayString m_rowLabels;
    wxColour m_panelColour;
    RTCellStatGrid* m_statGrid = nullptr;
    RTCellCountGrid m_fixedCells;
    uint8_t m_statistic = STAT_MEAN;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    wxRect m_textBox;
    bool m_rangeValid = false;
    double m_minValue = 0;
    double m_maxValue = 0;
    GaugeDescManager* m_descManager;
    wxString m_numberFormat;
    ColourArray m_palette;
    wxMenu* m_menu = nullptr;
    int m_cursorRow = -1;
    int m_cursorColumn = -1;
    bool m_rangeMode = false;
    int m_anchorRow = -1;
    int m_anchorColumn = -1;
    int m_endRow = -1;
    int m_endColumn = -1;
    DoubleObjArray m_mapThresholds;
    DoubleObjArray m_mapColours;

    // The format last checked, so that a refused one is logged once and not on every paint.
    wxString m_checkedFormatText;
    GaugeNumberFormat m_checkedFormat;
    wxBitmap m_buffer;
    std::map<std::pair<wxUniChar::value_type, wxUint32>, Glyph> m_glyphs;
    // The cell font the glyphs and the line height belong to.
    int m_glyphPointSize = 0;
    int m_lineHeight = 0;

    wxDECLARE_EVENT_TABLE();
};
