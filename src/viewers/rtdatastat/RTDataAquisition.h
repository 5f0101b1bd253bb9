#pragma once

#include "foundation/common/ObserverBase.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "viewers/rtdatastat/RTTableBins.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <vector>

class LogHistoryMgr;
class Observable;
class QuorTableDesc;
class wxButton;
class wxGrid;
class wxTextCtrl;

// The "Data aquisition" window: between Start and Stop it counts the live samples of a table's
// two axis variables per cell, colours a cell once it holds more than the set minimum, and
// notes the stretch of the log history the acquisition covered; "Analyze data" hands that
// stretch to a statistics window in VE-tune mode. Start and Stop each put a marker packet
// (type 146, payload 0 or 1) into the packet stream through the packet sink.
class RTDataAquisition : public wxFrame, public RTDataViewerBase, public ObserverBase, public RTTableBins
{
public:
    // Filled once a cell holds more samples than the minimum.
    static const wxColour kFilledColour;

    // The packet sink (the application controller), the history, its observer list and the
    // table belong to others. Whoever creates the window registers its viewer part at a
    // live-data manager and stores the manager in m_manager before showing it.
    RTDataAquisition(wxWindow* parent, wxEvtHandler* packetSink, LogHistoryMgr* history, Observable* historyObservers,
                     QuorTableDesc* table);
    ~RTDataAquisition() override;

    void reserved() override {}
    void refresh(DoubleHash* values) override;
    void registerSymbols() override { requestSymbols(); }
    void unregisterSymbols() override { releaseSymbols(); }
    void SetValueIdx(int) override {}
    void requestSymbols();
    void releaseSymbols();

    using ObserverBase::notify;
    // The statistics window closing (code 1, itself as sender).
    void notify(int code, void* sender) override;

    void addSample(int x, int y);

    unsigned getCount(int row, int column) const;
    int getRangeStart() const { return m_rangeStart; }
    int getRangeEnd() const { return m_rangeEnd; }
    bool isAcquiring() const { return m_acquiring; }
    const RTDataStat::Axis& getXAxis() const { return m_xAxis; }
    const RTDataStat::Axis& getYAxis() const { return m_yAxis; }
    RTDataStat* getStatisticsWindow() const { return m_statistics.get(); }
    wxGrid* getGrid() const { return m_grid; }
    wxButton* getStartButton() const { return m_start; }
    wxButton* getStopButton() const { return m_stop; }
    wxButton* getResetButton() const { return m_reset; }
    wxButton* getAnalyzeButton() const { return m_analyze; }
    wxTextCtrl* getThresholdField() const { return m_thresholdField; }

    void OnStartStop(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnAnalyze(wxCommandEvent& event);

private:
    void initAxes();
    void buildGUI();
    void buildGrid();
    void postMarker(bool started);

    bool m_acquiring = false;
    wxWindow* m_parent;
    wxEvtHandler* m_packetSink;
    LogHistoryMgr* m_history;
    Observable* m_historyObservers;
    QuorTableDesc* m_table;
    RTDataStat::Axis m_xAxis;
    RTDataStat::Axis m_yAxis;
    wxButton* m_start = nullptr;
    wxButton* m_stop = nullptr;
    wxButton* m_reset = nullptr;
    wxButton* m_analyze = nullptr;
    wxTextCtrl* m_thresholdField = nullptr;
    wxGrid* m_grid = nullptr;
    // Gone by itself when the user closes it.
    wxWeakRef<RTDataStat> m_statistics;
    bool m_statisticsClosed = false;
    long m_threshold = 20;
    int m_rangeStart = 0;
    int m_rangeEnd = 0;
    bool m_symbolsRequested = false;
    // Grid row x columns + column.
    std::vector<unsigned> m_counts;
};
