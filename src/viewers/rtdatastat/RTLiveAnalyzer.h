#pragma once

#include "foundation/common/DoubleObjArray.h"
#include "foundation/common/QuorMatrix.h"
#include "formats/expressions/RPNParser.h"
#include "formats/expressions/VariableDataDH.h"
#include "ecudata/realtime/RTDataAnalyzerBase.h"
#include "viewers/rtdatastat/TableCell.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/dynarray.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class QuorTableDesc;
class RTCellStatGrid;
class RTDataMgrFacade;
class RTLiveAnalyzerControlPanel;
class RTLiveAnalyzerHelpPanel;
class RTLiveAnalyzerSettings;
class RTLiveAnalyzerStatPanel;
class STDataMgrFacade;
class Symbol;
class SymbolMgr;
class TableEvent;
class wxAuiNotebook;
class wxMenu;
class wxSizer;
template <typename T>
class TablePanel;

// The live VE analyser over one VE table. Its window carries the name and title
// "VE Live Analyze", by which the main window finds it; destroying the window closes it.
//
// Every live value map is placed into a cell by engine speed (columns) and load (rows); samples
// outside the table, the limits or the cell's centre and those the filter rejects are counted
// and dropped, the others add the value expression's result to the cell, and every "Min. data"
// samples the cell's mean is proposed as its VE value. With AutoTune on an accepted proposal
// goes into the configuration image and to the ECU at once. Matrices and panels hold the table
// upside down: display row r is table row rows - 1 - r. GUI thread only.
class RTLiveAnalyzer : public wxFrame, public RTDataAnalyzerBase, public STDataViewerBase
{
public:
    static const char* const kWindowName;

    static const int RTLA_ID_LIVE_ANALYZER;
    static const int RTLA_ID_AUTOTUNE;
    static const int RTLA_ID_REFRESH_FROM_MODEL;
    static const int RTLA_ID_TIMER;
    static const int RTLA_ID_RESET_TABLES;
    static const int RTLA_ID_SKIP_CELL;

    // The timer's period in milliseconds and the least time between two moves of the
    // operating-point marker.
    static constexpr int kTickMs = 320;
    static constexpr long kOperatingPointMs = 50;

    RTLiveAnalyzer(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols,
                   const QuorTableDesc* veTable);
    ~RTLiveAnalyzer() override;

    // Off both managers at once: the window itself goes only at the next idle time, and no
    // value map may reach it on the way.
    bool Destroy() override;

    const QuorTableDesc* getVeTable() const { return m_tableDesc; }
    // All five symbols there and a table of 3 x 3 to 32 x 32 cells; otherwise the analysis
    // refuses to start.
    bool isUsable() const { return m_usable; }

    // Configuration-viewer side: the window only reads the image and writes single cells.
    void update() override {}
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}
    wxString getName() override { return "RTLiveAnalyzer"; }

    void analyze(DoubleHash* values) override;
    // The ECU lost: its operating point goes from both panels.
    void withdrawValues() override;

    void buildAxisBounds(wxArrayInt& colBins, wxArrayInt& rowBins);
    void addSample(int column, int row, double value);
    void tuneAhead(unsigned row, unsigned column);
    void updateDifference(unsigned row, unsigned column, double proposal);
    void reloadFromModel();
    void updateZoom(unsigned row, unsigned column, int x, int y);
    void setCountScale();
    void setDifferenceScale();

    void OnCommand(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnTableEvent(TableEvent& event);
    void OnSkipCell(wxCommandEvent& event);

    // The three sample counters onto the statistics page. A label set per sample costs far
    // more than the analysis itself, so they go there with the operating point (at most every
    // 50 ms), with every tick and when the analysis stops.
    void showCounters();

    // True when the value may go into the table: finite and inside the VE table's range.
    bool isWritable(double value) const;
    // The first row and column of the 3 x 3 window around a cell.
    static int zoomOrigin(int index, int count);

    wxString m_valueExpression;
    wxString m_filterExpression;
    const QuorTableDesc* m_tableDesc;
    SymbolMgr* m_symbolMgr;
    RTDataMgrFacade* m_rtDataMgr;
    STDataMgrFacade* m_stDataMgr;
    Symbol* m_xBinsSymbol = nullptr;
    Symbol* m_yBinsSymbol = nullptr;
    Symbol* m_xValueSymbol = nullptr;
    Symbol* m_yValueSymbol = nullptr;
    Symbol* m_veTableSymbol = nullptr;
    unsigned m_tableRows = 0;
    unsigned m_tableCols = 0;
    DoubleObjArray m_rowBounds;
    DoubleObjArray m_colBounds;
    int m_colLowEdge = 0;
    int m_colHighEdge = 0;
    int m_rowLowEdge = 0;
    int m_rowHighEdge = 0;
    wxArrayInt m_colBins;
    wxArrayInt m_rowBins;
    wxMenu* m_cellMenu = nullptr;
    int m_totalCount = 0;
    int m_outlierCount = 0;
    int m_filteredCount = 0;
    wxTimer m_timer;
    wxStopWatch m_stopWatch;
    CellIndexSet m_dirtyVeCells;
    CellIndexSet m_dirtyCountCells;
    CellIndexSet m_dirtyDiffCells;
    TableCell m_menuCell = NO_TABLE_CELL;
    wxAuiNotebook* m_notebook = nullptr;
    int m_limitMinRpm = -1;
    int m_limitMaxRpm = -1;
    int m_limitMinLoad = -1;
    int m_limitMaxLoad = -1;
    int m_rpmTolerancePct = 100;
    int m_loadTolerancePct = 100;
    int m_minDataCount = 1;
    int m_precisionPct = 0;
    int m_maxIncrease = 0;
    int m_maxDecrease = 0;
    int m_tuneAheadMask = 0;
    RTLiveAnalyzerSettings* m_settings = nullptr;
    RTLiveAnalyzerControlPanel* m_controlPanel = nullptr;
    RTLiveAnalyzerStatPanel* m_statPanel = nullptr;
    RTLiveAnalyzerHelpPanel* m_helpPanel = nullptr;
    RTCellStatGrid* m_cellStats = nullptr;
    QuorMatrix<int>* m_modelVe = nullptr;
    // What the configuration image held at the analysis' last read or write of each cell: a
    // cell that reads otherwise was changed by another editor.
    QuorMatrix<int>* m_imageVe = nullptr;
    QuorMatrix<int>* m_proposedVe = nullptr;
    QuorMatrix<int>* m_previousProposal = nullptr;
    QuorMatrix<int>* m_hitCounts = nullptr;
    QuorMatrix<double>* m_differences = nullptr;
    QuorMatrix<bool>* m_cellSkipped = nullptr;
    QuorMatrix<bool>* m_cellCorrected = nullptr;
    QuorMatrix<bool>* m_cellNoData = nullptr;
    TablePanel<int>* m_vePanel = nullptr;
    TablePanel<int>* m_countPanel = nullptr;
    TablePanel<double>* m_diffPanel = nullptr;
    TablePanel<int>* m_zoomPanel = nullptr;
    bool m_zoomSized = false;
    int m_lastRow = -1;
    int m_lastCol = -1;
    int m_zoomRow = -10;
    int m_zoomCol = -10;
    // Asked once per window before the first write into a running ECU.
    bool m_autoTuneConfirmed = false;
    bool m_usable = false;
    bool m_countersShown = true;
    // Cells asked of each panel since its last paint.
    CellIndexSet m_vePending;
    CellIndexSet m_countPending;
    CellIndexSet m_diffPending;

private:
    wxWindow* createNotebookPanel();
    wxSizer* createCountColumn();
    bool findCentredCell(int Q, int P, int& column, int& row) const;
    void createLayout();
    void detachFromManagers();
    void setMessage(const wxString& text, const wxColour& colour);
    bool autoTuneOn() const;
    // "Min. data" as the analysis uses it: at least 1.
    int minData() const;
    // The cell's value (display row) in the configuration image, truncated.
    int readCell(unsigned row, unsigned column) const;
    // A cell changed elsewhere since the analysis last read or wrote it starts again from the
    // image's value: its samples and proposals were made under the old one. True when it did.
    bool followImage(unsigned row, unsigned column);
    // Writes one cell (display row) into the image and sends it; false when nothing was written.
    bool writeCell(unsigned row, unsigned column, double value);
    void applyTuneAhead(unsigned row, unsigned column, double value, bool autoTune);
    void startAnalysis();
    void stopAnalysis();
    void fillZoomCells(int r0, int c0);
    template <typename T>
    void requestRepaint(TablePanel<T>& panel, CellIndexSet& pending, const CellIndexSet& cells);

    // Compiled once per run of the analysis; the variable source reads the current map.
    RPNParser m_parser;
    VariableDataDH m_variables;
    RPNParser::Compiled m_filterCompiled;
    RPNParser::Compiled m_valueCompiled;
    bool m_detached = false;

    wxDECLARE_EVENT_TABLE();
};
