#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ObserverBase.h"
#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/rtdatastat/RTCellCountGrid.h"
#include "viewers/rtdatastat/RTTableBins.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <vector>

class LogHistoryMgr;
class LogHistoryProcessFilterThread;
class QuorTableDesc;
class RTCellInfo;
class RTCellStatGrid;
class RTDataStatTable;
class STDataMgrFacade;
class Symbol;
class SymbolMgr;
class wxButton;
class wxComboBox;
class wxMenu;
class wxPanel;
class wxProgressDialog;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxToggleButton;

// The statistics window over one table's two axes: a filter pass of the log history sorts
// every record of a range into the table's cells by its two axis variables, drops those the
// filter rejects, throws out each cell's outliers and shows per-cell statistics of the
// expression's value in a grid and, for the selected cell, in a legend. In VE-tune mode the
// cells' means can be written into "veTable".
//
// The pass runs on a worker thread that appends to the cell stores without a lock; the GUI
// thread stops the pass and takes the window out of the history's filters before any store
// is freed or replaced, and reads the stores only when the pass it started has ended.
class RTDataStat : public wxFrame,
                   public RTDataViewerBase,
                   public ObserverBase,
                   public LogFilter,
                   public Observable,
                   public RTTableBins
{
public:
    // Told to the observers with the window itself when it closes.
    static constexpr int kClosed = 1;

    static const int kDefaultMinCount = 15;
    static const int kMaxCount = 9000000;

    // An axis: its bins read from the configuration as whole numbers, cell boundaries half way
    // between neighbours and the accepted range, one spacing beyond the outermost bins.
    struct Axis
    {
        std::vector<double> boundaries;
        wxArrayString labels;
        int lower = -99999999;
        int upper = 99999999;
    };
    // Bins in ascending order; with `reversed` the boundaries and labels run from the last
    // bin to the first, as the rows of the grid do.
    static Axis makeAxis(const std::vector<int>& bins, bool reversed);
    // A record's value of the symbol as an axis takes it: none is 0, toward zero into int, and
    // what lies beyond int (or is no number) at int's end, outside every axis range.
    static int axisValueOf(const DoubleHash& values, const wxString& name);
    // The column (or, reversed, the row) of a value inside the axis range.
    static int columnOf(const Axis& axis, int x);
    static int rowOf(const Axis& axis, int y);
    // Whether the symbol menu starts a new column before item i of n: five columns from four
    // items on.
    static bool breaksBefore(size_t i, size_t n) { return i > 0 && n >= 4 && i % (n / 4) == 0; }

    // The history, its observer list and the table belong to others.
    RTDataStat(wxWindow* parent, LogHistoryMgr* history, Observable* historyObservers, QuorTableDesc* table,
               bool veTuneMode);
    ~RTDataStat() override;

    // Records first to last, both included; last -1: up to the newest record.
    void analyzeRange(int first, int last);
    void requestSymbols();
    void releaseSymbols();
    void collectPoint(int x, int y, double value, bool accepted);
    void computeStatistics();
    void fixSelectedCells();
    void applyExpressionColours();
    void applyColouringType(const int& type);

    // RTDataViewerBase: the window only names what the history's pass decodes.
    void reserved() override {}
    void refresh(DoubleHash*) override {}
    void registerSymbols() override { requestSymbols(); }
    void unregisterSymbols() override { releaseSymbols(); }
    void SetValueIdx(int) override {}

    // ObserverBase: progress of a pass and its end (possibly on the worker), and the grid's
    // notifications.
    using ObserverBase::notify;
    void notify(int value) override;
    void notify(int code, int value) override;
    void notify(const wxString& text) override;
    void notify(int code, void* sender) override;

    // LogFilter, on the pass's worker.
    void addRecord(const DoubleHash& values, bool matched) override;

    bool isVeTuneMode() const { return m_veTuneMode; }
    bool isCollecting() const { return m_collecting; }
    const Axis& getXAxis() const { return m_xAxis; }
    const Axis& getYAxis() const { return m_yAxis; }
    int getOutOfRange() const { return m_outOfRange; }
    int getTotal() const { return m_total; }
    int getFirstRecord() const { return m_firstRecord; }
    int getLastRecord() const { return m_lastRecord; }
    int getMinCount() const { return m_minCount; }
    const std::vector<double>& cellValues(int row, int column) const;
    double rawMin(int row, int column) const;
    double rawMax(int row, int column) const;
    double rawMean(int row, int column) const;
    double rawSpread(int row, int column) const;
    RTCellStatGrid* getStatGrid() const { return m_statGrid.get(); }
    RTCellStatGrid* getRatioGrid() const { return m_ratioGrid.get(); }
    const RTCellCountGrid& getDroppedCounts() const { return m_dropped; }
    const RTCellCountGrid& getOutlierCounts() const { return m_outliers; }
    void getSelection(int& firstRow, int& firstColumn, int& secondRow, int& secondColumn) const;
    int getCurrentRow() const { return m_currentRow; }
    int getCurrentColumn() const { return m_currentColumn; }
    const std::set<wxString>& getVariableNames() const { return m_variableNames; }

    RTDataStatTable* getGridPanel() const { return m_gridPanel; }
    RTCellInfo* getLegend() const { return m_legend; }
    wxComboBox* getExpressionBox() const { return m_expressionBox; }
    wxComboBox* getFilterBox() const { return m_filterBox; }
    wxComboBox* getLambdaDelayBox() const { return m_lambdaDelayBox; }
    wxTextCtrl* getMultiplierField() const { return m_multiplierField; }
    wxTextCtrl* getInfoText() const { return m_infoText; }
    wxSpinCtrl* getMinCountSpin() const { return m_minCountSpin; }
    wxButton* getEvaluateButton() const { return m_evaluateButton; }
    wxButton* getEditButton() const { return m_editButton; }
    wxButton* getTuneButton() const { return m_tuneButton; }
    wxButton* getSelectAllButton() const { return m_selectAllButton; }
    wxToggleButton* getRatioToggle() const { return m_ratioToggle; }
    // Built on the first right click; null before.
    wxMenu* getSymbolMenu() const { return m_symbolMenu; }
    wxMenu* buildSymbolMenu();
    // The symbol name behind a menu item.
    wxString menuSymbol(int id) const;

    void OnEvaluate(wxCommandEvent& event);
    void OnEditExpressions(wxCommandEvent& event);
    void OnMinCount(wxSpinEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnSymbolMenu(wxCommandEvent& event);
    void OnTuneVETable(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnShowRatio(wxCommandEvent& event);
    void OnAnalysisEvent(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

protected:
    // The pop-up of the symbol menu; a test replaces it.
    virtual void popUpSymbolMenu(wxMenu* menu);

private:
    // The evaluation settings and their buttons (the tune ones in VE-tune mode).
    wxPanel* createSettingsPanel();
    // Hears the history for the window: the history also tells record positions as a code
    // and a number, which the window must not take for the grid's notices.
    class ProgressRelay;

    void buildGUI(wxWindow* parent);
    void loadBoxes();
    void setUpAxes();
    void createStores();
    // Ends a running pass: the worker is gone and the history no longer calls the window.
    void stopPass();
    // The end of the current pass: the statistics, the grid and the totals.
    void finishPass();
    void resetForAnalysis();
    void fillLegend(int index);
    double shownStatistic(int n, double minimum, double maximum, double mean, double spread) const;
    void showRawValues(size_t cell);
    // The steps' values and colours as the grid's colour map; none: the default palette.
    void applyColourSteps(const std::vector<DoubleHash>& steps);
    STDataMgrFacade* configManager() const;
    const Symbol* veTable() const;
    wxString filterFromBox() const;
    void postAnalysisEvent(int id, int value);

    bool m_veTuneMode;
    LogHistoryMgr* m_history;
    Observable* m_historyObservers;
    SymbolMgr* m_symbols = nullptr;
    QuorTableDesc* m_table;
    int m_firstRecord = 0;
    int m_lastRecord = -1;
    int m_total = 0;
    Axis m_xAxis;
    Axis m_yAxis;

    // Per cell (row x columns + column): the values of accepted records, then their plain
    // statistics.
    std::vector<std::vector<double>> m_values;
    std::vector<double> m_rawMin;
    std::vector<double> m_rawMax;
    std::vector<double> m_rawMean;
    std::vector<double> m_rawSpread;
    std::unique_ptr<RTCellStatGrid> m_statGrid;
    std::unique_ptr<RTCellStatGrid> m_ratioGrid;
    RTCellCountGrid m_dropped;
    RTCellCountGrid m_outliers;
    int m_outOfRange = 0;
    double m_varianceMultiplier = 2.0;

    RTDataStatTable* m_gridPanel = nullptr;
    RTCellInfo* m_legend = nullptr;
    wxString m_valueName = "lambda";
    int m_minCount = kDefaultMinCount;
    int m_maxCount = kMaxCount;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    int m_selFirstRow = -1;
    int m_selFirstColumn = -1;
    int m_selSecondRow = -1;
    int m_selSecondColumn = -1;

    std::unique_ptr<LogHistoryProcessFilterThread> m_filterThread;
    wxProgressDialog* m_progress = nullptr;
    bool m_collecting = false;
    bool m_observingHistory = false;
    std::unique_ptr<ProgressRelay> m_progressRelay;
    // Inside the progress dialog's update, which may handle further events.
    bool m_updatingProgress = false;
    bool m_finishPending = false;
    // Numbers the passes; an event of a pass that was stopped or replaced is dropped.
    std::atomic<int> m_pass{0};
    std::set<wxString> m_variableNames;
    // What is requested at the live-data manager now, released once each.
    std::vector<wxString> m_requested;

    wxComboBox* m_expressionBox = nullptr;
    wxComboBox* m_filterBox = nullptr;
    wxTextCtrl* m_infoText = nullptr;
    wxSpinCtrl* m_minCountSpin = nullptr;
    wxTextCtrl* m_multiplierField = nullptr;
    wxComboBox* m_lambdaDelayBox = nullptr;
    wxButton* m_evaluateButton = nullptr;
    wxButton* m_editButton = nullptr;
    wxButton* m_tuneButton = nullptr;
    wxButton* m_selectAllButton = nullptr;
    wxToggleButton* m_ratioToggle = nullptr;
    wxMenu* m_symbolMenu = nullptr;
    std::map<int, wxString> m_menuNames;
};
