#pragma once

#include "viewers/grids/SymbolPlaceholderText.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "viewers/grids/ExpressionGridCell.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <boost/multi_array.hpp>

#include <wx/bitmap.h>
#include <wx/font.h>

#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class ExpressionGridDescriptor;
class WindowTipper;
class wxPaintEvent;

// Gauge type 10: a table of text cells from an expression grid of the firmware description,
// chosen by the widget's symbol name. "${name}" placeholders show live values; conditions over
// the configuration image enable rows and choose texts, links and colours. Painting keeps the
// static picture cached, so a live frame repaints the placeholder cells only.
class QuorExpressionGridWidget : public QuorWidgetBase, public STDataViewerBase
{
public:
    QuorExpressionGridWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                             GaugeDescManager* descManager, GaugeProperties& properties);
    // The configuration manager must not keep a destroyed viewer.
    ~QuorExpressionGridWidget() override;

    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override {}
    void refreshView() override {}
    void registerSymbols() override;
    void unregisterSymbols() override;
    void refresh(DoubleHash* values) override;
    void createWidgetMenu(wxMenu* menu) override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(0, 0, 1, 1); }
    // The grid takes whole value maps in refresh.
    void SetValue(double /*value*/) override {}

    void update() override;
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

    void setupGrid();
    void resetGrid();
    void calculateSize(bool setSize);
    // Follows the link of the cell at (row = x, column = y).
    void showLink(const wxPoint& cell);
    // The cell whose rectangle holds the point, as (row, column); (-1, -1) for none.
    wxPoint findCell(const wxPoint& point) const;
    // What a cell is measured by: its text, or for a placeholder cell its source text with
    // each placeholder as a run of zeros as long as the widest value it is expected to show.
    static wxString getSizingText(const ExpressionGridCell& cell);
    // Fills the cell's colours for the next drawing.
    void applyColours(ExpressionGridCell& cell);
    static void parseColour(const wxString& text, wxColour& colour);

    // What a paint draws: after a layout change everything, else the cached picture and the
    // placeholder cells over it.
    void render(wxDC& dc);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnChangeTo(wxCommandEvent& event);

    unsigned getRows() const { return m_rows; }
    unsigned getColumns() const { return m_cols; }
    const ExpressionGridCell& getCell(unsigned row, unsigned column) const { return m_grid[row][column]; }
    const ExpressionGridDescriptor* getGridDescriptor() const { return m_descriptor; }
    const PlaceholderNameSet& getVariables() const { return m_variables; }
    const std::vector<std::pair<int, int>>& getPlaceholderCells() const { return m_placeholderCells; }
    bool isRowEnabled(unsigned row) const { return row < m_rowEnabled.size() && m_rowEnabled[row] == 1; }
    bool areSymbolsRegistered() const { return m_symbolsRegistered; }
    bool needsFullRedraw() const { return m_needsFullRedraw; }
    const wxFont& getCellFont() const { return m_cellFont; }
    int getTotalWidth() const { return m_totalWidth; }
    int getTotalHeight() const { return m_totalHeight; }
    int getNaturalWidth() const { return m_naturalWidth; }
    int getHorizontalOverhead() const { return m_horizontalOverhead; }
    int getVerticalOverhead() const { return m_verticalOverhead; }
    const std::vector<int>& getNaturalColWidths() const { return m_naturalColWidths; }
    const std::vector<int>& getColWidths() const { return m_colWidths; }
    const std::vector<int>& getRowHeights() const { return m_rowHeights; }
    const std::vector<int>& getColSeparators() const { return m_colSeparators; }
    const std::map<int, wxString>& getMenuGrids() const { return m_menuGrids; }
    double getSideRatio() const { return m_aspectRatio; }
    WindowTipper* getNoteTip() const { return m_noteTip; }
    const wxBitmap& getInfoIcon(size_t index) const { return m_infoIcons[index]; }
    // How often the configuration manager asked for an update.
    int getUpdateCount() const { return m_updates; }
    // Refresh requests, full ones (a new layout and picture) and those of live frames.
    int getFullRefreshCount() const { return m_fullRefreshes; }
    int getFrameRefreshCount() const { return m_frameRefreshes; }

private:
    void buildCells();
    void buildFallbackGrid();
    void measureNaturalSizes();
    void computeTotals();
    void layoutCells();
    void updateActiveTexts(bool& changed);
    // The cell of that placeholder entry; null when it lies outside the grid.
    ExpressionGridCell* placeholderCell(size_t index);
    void setActiveText(ExpressionGridCell& cell);
    void chooseLink(ExpressionGridCell& cell);
    void markRepeatedValues();
    void loadInfoIcons();
    bool holds(const wxString& condition);
    // Scales the natural sizes into the content length, to the nearest pixel on running sums.
    static void scaleSizes(const std::vector<int>& natural, double factor, std::vector<int>& scaled);
    void requestFullRedraw();

    void drawBorder(wxDC& dc);
    void drawTitle(wxDC& dc);
    void drawGridLines(wxDC& dc);
    void drawCells(wxDC& dc);
    void drawPlaceholderCells(wxDC& dc);
    // With an extent of -1 x -1 the text is measured and the extent filled; else it is used.
    static void drawCellText(wxDC& dc, const wxString& text, const wxRect& rect, int alignment,
                             wxSize* extent = nullptr);

    boost::multi_array<ExpressionGridCell, 2> m_grid;
    unsigned m_cols = 0;
    unsigned m_rows = 0;
    // A column of the widget (after dropped columns); -1 for none.
    int m_disableCol = -1;
    bool m_symbolsRegistered = false;
    std::unique_ptr<wxBitmap> m_background;
    std::vector<int> m_colSeparators;
    std::vector<int> m_rowSeparators;
    std::vector<int> m_rowEnabled;
    bool m_needsFullRedraw = true;
    std::map<int, wxString> m_menuGrids;
    int m_titleHeight = 20;
    std::vector<int> m_naturalColWidths;
    std::vector<int> m_widestRowOfCol;
    std::vector<int> m_colWidths;
    std::vector<int> m_naturalRowHeights;
    std::vector<int> m_rowHeights;
    int m_horizontalOverhead = 0;
    int m_verticalOverhead = 0;
    int m_naturalWidth = 0;
    int m_naturalHeight = 0;
    int m_totalWidth = 0;
    int m_totalHeight = 0;
    ExpressionGridDescriptor* m_descriptor = nullptr;
    std::vector<PlaceholderNameSet> m_cellVariables;
    std::vector<std::pair<int, int>> m_placeholderCells;
    PlaceholderNameSet m_variables;
    wxFont m_cellFont;
    wxFont m_titleFont;
    int m_margin = 2;
    int m_cellInset = 1;
    int m_spacing = 1;
    std::array<wxBitmap, 4> m_infoIcons;
    WindowTipper* m_noteTip = nullptr;
    // What each placeholder cell showed at its last drawing and how large that was.
    struct PlaceholderExtent
    {
        wxString text;
        wxSize size{-1, -1};
    };
    std::vector<PlaceholderExtent> m_placeholderExtents;
    // The "Change To" ids connected for the last menu.
    std::vector<int> m_connectedMenuIds;
    int m_updates = 0;
    int m_fullRefreshes = 0;
    int m_frameRefreshes = 0;

    wxDECLARE_EVENT_TABLE();
};
