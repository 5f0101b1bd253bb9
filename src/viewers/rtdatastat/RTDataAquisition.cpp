/*
 * Counts live samples per table cell and turns a Start/Stop interval into a record range for
 * RTDataStat. The constructor's order matters: findBins gives the shape, the counts and axes are
 * sized from it, and the GUI takes its labels from the axes. After that, refresh passes the live
 * values to addSample while m_acquiring is set. OnAnalyze creates or reuses the statistics window,
 * whose closing comes back through notify. The manager pointer is filled in from outside, so it is
 * tested before use.
 */
#include "viewers/rtdatastat/RTDataAquisition.h"

#include "foundation/common/Observable.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/QuorTableDesc.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

namespace
{
const int kStartId = wxNewId();
const int kStopId = wxNewId();
const int kResetId = wxNewId();
const int kAnalyzeId = wxNewId();


// Without a manager the bins read as 0 but keep their number, so the axis still fits the grid. An
// axis of two or more such bins has both limits at 0 and takes only samples of exactly 0.
std::vector<int> acquisitionBins(STDataMgrFacade* manager, const Symbol* bins, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(manager != nullptr ? static_cast<int>(manager->getValue(*bins, 0, i)) : 0);
    return values;
}
}

const wxColour RTDataAquisition::kFilledColour(0, 166, 41);

RTDataAquisition::RTDataAquisition(wxWindow* parent, wxEvtHandler* packetSink, LogHistoryMgr* history,
                                   Observable* historyObservers, QuorTableDesc* table)
    : m_parent(parent), m_packetSink(packetSink), m_history(history), m_historyObservers(historyObservers),
      m_table(table)
{
    findBins(m_history != nullptr ? m_history->getSymbolMgr() : nullptr, m_table);
    m_counts.assign(static_cast<size_t>(m_rows * m_columns), 0u);
    initAxes();
    buildGUI();
}

RTDataAquisition::~RTDataAquisition()
{
    // The statistics window outlives this one and must not tell a window that is gone.
    if (m_statistics)
        m_statistics->removeObserver(this);
    if (m_manager != nullptr)
    {
        releaseSymbols();
        m_manager->unregisterViewer(this);
    }
}

// A variable without bins gets the single bin 0 instead of an empty axis: makeAxis then gives one
// label and the limits -1 and 1. The y axis is reversed, so its highest bin labels the top row.
void RTDataAquisition::initAxes()
{
    STDataMgrFacade* manager = m_history != nullptr ? m_history->getSTDataMgr() : nullptr;
    m_xAxis = RTDataStat::makeAxis(m_xBins != nullptr ? acquisitionBins(manager, m_xBins, m_columns) : std::vector<int>(1, 0),
                                   false);
    m_yAxis = RTDataStat::makeAxis(m_yBins != nullptr ? acquisitionBins(manager, m_yBins, m_rows) : std::vector<int>(1, 0),
                                   true);
}

void RTDataAquisition::buildGUI()
{
    Create(m_parent, wxID_ANY, "Data aquisition", wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* thresholdRow = new wxBoxSizer(wxHORIZONTAL);
    m_thresholdField = new wxTextCtrl(this, wxID_ANY, "20", wxDefaultPosition, wxSize(50, 20));
    thresholdRow->Add(new wxStaticText(this, wxID_ANY, "Min. number of data"), 0, wxALL, 5);
    thresholdRow->Add(m_thresholdField, 0, wxALL, 5);
    sizer->Add(thresholdRow, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_start = new wxButton(this, kStartId, "Start");
    m_stop = new wxButton(this, kStopId, "Stop");
    m_reset = new wxButton(this, kResetId, "Reset");
    m_analyze = new wxButton(this, kAnalyzeId, "Analyze data");
    for (wxButton* button : {m_start, m_stop, m_reset, m_analyze})
        buttons->Add(button, 0, wxALL, 5);
    sizer->Add(buttons, 1, wxALL, 5);
    buildGrid();
    sizer->Add(m_grid, 0, wxALL, 5);
    SetSizerAndFit(sizer);
    m_threshold = 20;
    m_stop->Disable();
    m_reset->Disable();
    m_analyze->Disable();
    Bind(wxEVT_BUTTON, &RTDataAquisition::OnStartStop, this, kStartId);
    Bind(wxEVT_BUTTON, &RTDataAquisition::OnStartStop, this, kStopId);
    Bind(wxEVT_BUTTON, &RTDataAquisition::OnReset, this, kResetId);
    Bind(wxEVT_BUTTON, &RTDataAquisition::OnAnalyze, this, kAnalyzeId);
}

void RTDataAquisition::buildGrid()
{
    m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    m_grid->CreateGrid(m_rows, m_columns, wxGrid::wxGridSelectCells);
    m_grid->SetLabelFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_grid->SetRowLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    m_grid->EnableEditing(false);
    for (int c = 0; c < m_columns; ++c)
    {
        m_grid->SetColSize(c, 45);
        if (static_cast<size_t>(c) < m_xAxis.labels.size())
            m_grid->SetColLabelValue(c, m_xAxis.labels[static_cast<size_t>(c)]);
    }
    for (int r = 0; r < m_rows; ++r)
        if (static_cast<size_t>(r) < m_yAxis.labels.size())
            m_grid->SetRowLabelValue(r, m_yAxis.labels[static_cast<size_t>(r)]);
}

void RTDataAquisition::requestSymbols()
{
    if (m_symbolsRequested)
        return;
    if (m_manager != nullptr)
    {
        m_manager->requestSymbol(m_xVariable);
        m_manager->requestSymbol(m_yVariable);
    }
    // Set before the manager is told of the change, so a registerSymbols call made from there
    // returns at once and nothing is requested twice.
    m_symbolsRequested = true;
    if (m_manager != nullptr)
        m_manager->setViewersChanged();
}

void RTDataAquisition::releaseSymbols()
{
    if (!m_symbolsRequested)
        return;
    if (m_manager != nullptr)
    {
        m_manager->releaseSymbol(m_xVariable);
        m_manager->releaseSymbol(m_yVariable);
    }
    m_symbolsRequested = false;
}

void RTDataAquisition::refresh(DoubleHash* values)
{
    // Live values can arrive whenever the window is registered; only those between Start and Stop
    // are counted.
    if (!m_acquiring || values == nullptr)
        return;
    addSample(RTDataStat::axisValueOf(*values, m_xVariable), RTDataStat::axisValueOf(*values, m_yVariable));
}

unsigned RTDataAquisition::getCount(int row, int column) const
{
    // A cell outside the grid counts as 0 and never indexes past m_counts.
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return 0;
    return m_counts[static_cast<size_t>(row * m_columns + column)];
}

// Samples beyond the axis limits are ignored, while the limits themselves still count. With x bins
// 1000, 2000 and 3000 the limits are 0 and 4000 and the boundaries 1500 and 2500: 1499 goes to
// column 0, 1500 to column 1, and 4001 is dropped. The std::min calls keep the index inside the
// grid even if an axis has more bins than the grid has columns or rows.
void RTDataAquisition::addSample(int x, int y)
{
    if (x < m_xAxis.lower || x > m_xAxis.upper || y < m_yAxis.lower || y > m_yAxis.upper)
        return;
    const int column = std::min(RTDataStat::columnOf(m_xAxis, x), m_columns - 1);
    const int row = std::min(RTDataStat::rowOf(m_yAxis, y), m_rows - 1);
    unsigned& count = m_counts[static_cast<size_t>(row * m_columns + column)];
    const unsigned n = ++count;
    m_grid->SetCellValue(row, column, wxString::Format("%u", n));
    // Read anew for each counted sample, so an edited minimum applies from the next one on. With
    // 20 the cell is coloured at its 21st sample; an empty field reads as 0 and colours it at the
    // first.
    m_threshold = std::strtol(m_thresholdField->GetValue().ToStdString().c_str(), nullptr, 10);
    // Compared without sign: a negative minimum is never passed.
    if (n > static_cast<uint32_t>(m_threshold))
        m_grid->SetCellBackgroundColour(row, column, kFilledColour);
    m_grid->RefreshBlock(row, column, row, column);
}

void RTDataAquisition::postMarker(bool started)
{
    const uint8_t payload = started ? Voru::MARK_STARTED : Voru::MARK_STOPPED;
    const VORUPacket packet(0, Voru::PAGE_TRANSFER_STATE, 1, &payload);
    if (m_packetSink == nullptr)
        return;
    InputEvent event(0);
    // The event is a local: AddPendingEvent queues a copy of it, and the sink handles that copy
    // later from its event loop.
    event.setPacket(packet);
    m_packetSink->AddPendingEvent(event);
}

void RTDataAquisition::OnStartStop(wxCommandEvent& event)
{
    event.Skip();
    const int records = m_history != nullptr ? m_history->getRecordCount(LogHistoryMgr::LHK_REALTIME) : 0;
    const bool fromFile = m_history != nullptr && !m_history->getFileName().empty();
    // Counted from the start of the session: the live history may drop its oldest records.
    const int dropped = m_history != nullptr ? m_history->getDroppedRealtimeRecords() : 0;
    if (event.GetId() == kStartId)
    {
        postMarker(true);
        m_start->Disable();
        m_stop->Enable();
        m_reset->Disable();
        m_analyze->Disable();
        m_acquiring = true;
        // For a live history the position includes the records already dropped, so it stays valid
        // while old ones go. Start with 900 records held and 100 dropped notes 1000; if 600 have
        // been dropped by the time of the analysis, OnAnalyze turns that into record 400. A
        // history loaded from a file is taken from its first record.
        m_rangeStart = fromFile ? 0 : records + dropped;
        return;
    }
    if (event.GetId() != kStopId)
        return;
    m_acquiring = false;
    postMarker(false);
    m_rangeEnd = fromFile ? records - 1 : records + dropped;
    m_stop->Disable();
    m_start->Enable();
    const bool recorded = m_rangeStart != m_rangeEnd;
    m_reset->Enable(recorded);
    m_analyze->Enable(recorded);
}

void RTDataAquisition::OnReset(wxCommandEvent& event)
{
    event.Skip();
    m_reset->Disable();
    m_analyze->Disable();
    m_rangeStart = 0;
    m_rangeEnd = 0;
}

void RTDataAquisition::OnAnalyze(wxCommandEvent&)
{
    // Destroy may delete a closed window only later, and until then the weak reference is still
    // set. The flag keeps such a window from being used again.
    if (m_statisticsClosed)
        m_statistics = nullptr;
    if (!m_statistics)
    {
        // Created under m_parent and not under this window, so it can stay open after this one is
        // gone.
        auto* statistics = new RTDataStat(m_parent, m_history, m_historyObservers, m_table, true);
        if (m_manager != nullptr)
        {
            m_manager->registerViewer(statistics);
            statistics->m_manager = m_manager;
            m_manager->setViewersChanged();
        }
        statistics->addObserver(this);
        m_statistics = statistics;
    }
    const int dropped = m_history != nullptr ? m_history->getDroppedRealtimeRecords() : 0;
    // Back from session positions to indices in the history as it stands now. A start that has
    // been dropped meanwhile becomes 0, the oldest record still held.
    m_statistics->analyzeRange(std::max(0, m_rangeStart - dropped), std::max(0, m_rangeEnd - dropped));
    m_statistics->Show();
    m_statisticsClosed = false;
}

void RTDataAquisition::notify(int code, void* sender)
{
    // Both sides are converted to void* from an RTDataStat pointer. With several base classes, a
    // pointer converted from one of the bases could hold another address and the comparison would
    // fail.
    if (code != RTDataStat::kClosed || !m_statistics || sender != static_cast<void*>(m_statistics.get()))
        return;
    m_statisticsClosed = true;
    m_statistics->removeObserver(this);
    if (m_manager != nullptr)
        m_manager->unregisterViewer(m_statistics.get());
}
