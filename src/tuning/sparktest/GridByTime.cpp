/*
 * Turns sets of live values into grid rows across two threads. The table overload of refresh picks
 * four values out on the calling thread and queues them as an event; the event overload later
 * appends the row on the GUI thread. The grid and the remembered phase are touched only on the GUI
 * side, so they need no lock.
 */
#include "tuning/sparktest/GridByTime.h"

#include "foundation/common/Logger.h"
#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/thread.h>

namespace
{
const long kGridId = wxNewId();

// Made once: a set comes many thousand times a second.
const wxString kGridNames[] = {"missing", "phase", "rpm", "dwell"};

// A name the event does not carry reads as 0. Values were stored as doubles and lose their
// fraction here: 12.9 becomes 12.
long gridValueOf(const wxVariantHash& values, const wxString& name)
{
    const auto found = values.find(name);
    return found == values.end() ? 0 : found->second.GetLong();
}
}

wxBEGIN_EVENT_TABLE(GridByTime, wxFrame)
    EVT_SCROLL(GridByTime::scrollGrid)
wxEND_EVENT_TABLE()

GridByTime::GridByTime(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_grid = new wxGrid(this, static_cast<wxWindowID>(kGridId), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    // The grid starts with one blank row and sets are appended below it, so the first set lands in
    // row 1, not row 0.
    m_grid->CreateGrid(1, 3, wxGrid::wxGridSelectCells);
    m_grid->SetColLabelValue(0, "SparkPhase");
    m_grid->SetColLabelValue(1, "RPM");
    m_grid->SetColLabelValue(2, "Dwell");
    sizer->Add(m_grid, 0, wxEXPAND, 0);
    // The cast picks the event overload of refresh; the bare name would be ambiguous.
    Bind(wxEVT_UPDATE_VIEWER, static_cast<void (GridByTime::*)(UpdateViewerEvent&)>(&GridByTime::refresh), this);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Show();
}

GridByTime::~GridByTime()
{
    // Waits for a push under way: the consumer thread never calls a viewer being destroyed.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void GridByTime::refresh(DoubleHash* table)
{
    UpdateViewerEvent event(0);
    wxVariantHash& values = event.getValues();
    for (const wxString& name : kGridNames)
    {
        const double value = LiveReading::valueOrAdded(table, name);
        // A set of a lost input is no spark: it gets no row.
        if (!LiveValue::isLive(value))
            return;
        // Filled in one by one, but the event is queued only after the loop, so a set with any
        // value not live leaves no partial row.
        values[name] = value;
    }
    // Queues a copy of the event and returns without waiting, so this thread never touches the
    // grid itself.
    GetEventHandler()->AddPendingEvent(event);
}

void GridByTime::refresh(UpdateViewerEvent& event)
{
    wxASSERT_MSG(wxThread::IsMain(), "the grid by time changes only on the GUI thread");
    const wxVariantHash& values = event.getValues();
    const long missing = gridValueOf(values, kGridNames[0]);
    const auto phase = static_cast<int32_t>(gridValueOf(values, kGridNames[1]));
    const long rpm = gridValueOf(values, kGridNames[2]);
    const long dwell = gridValueOf(values, kGridNames[3]);

    m_grid->AppendRows(1);
    Logger::logMessage(0, L"GridByTime::refresh(DoubleHash* table) before m_grid->GetNumberRows();");
    // Taken after the append, so it is the index of the new last row.
    const int row = m_grid->GetNumberRows() - 1;
    m_grid->SetCellValue(row, 0, missing != 0 ? wxString("missing") : wxString::Format("%d", phase));
    m_grid->SetCellValue(row, 1, wxString::Format("%ld", rpm));
    m_grid->SetCellValue(row, 2, wxString::Format("%ld", dwell));
    m_grid->SetRowLabelValue(row, wxDateTime::Now().Format("%X"));

    // The first set is compared with itself, which gives a jump of 0 and never a red row. 64 bits
    // keep the difference of two extreme 32-bit phases from overflowing.
    const int64_t previous = m_hasLastPhase ? m_lastPhase : phase;
    const int64_t jump = previous - phase;
    // After a phase of 10, a phase of 12 gives -2 and stays plain, while 13 gives -3 and turns the
    // row red.
    if (jump < -2 || jump > 2)
    {
        const wxColour red = wxTheColourDatabase->Find("RED");
        for (int column = 0; column < m_grid->GetNumberCols(); ++column)
            m_grid->SetCellBackgroundColour(row, column, red);
    }
    // Remembered for a "missing" row too, so the next set is measured against that row's phase.
    m_lastPhase = phase;
    m_hasLastPhase = true;
    Logger::logMessage(0, L"GridByTime::refresh(DoubleHash* table) end");
}

void GridByTime::scrollGrid(wxScrollEvent& /*event*/)
{
    Logger::logMessage(0, L"-------------------------------GridByTime::scrollGrid(wxScrollEvent& event)");
}
