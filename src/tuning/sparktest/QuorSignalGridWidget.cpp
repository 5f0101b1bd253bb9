/*
 * Lists the non-empty histogram cells as text, with gap rows for the empty stretches between them.
 * A push only queues a rebuild request; on the GUI thread OnUpdateViewer has buildListing walk the
 * histogram into an array of strings and then writes the differences to the grid. m_rebuildQueued
 * links the two threads and keeps at most one request waiting.
 */
#include "tuning/sparktest/QuorSignalGridWidget.h"

#include "foundation/events/UpdateViewerEvent.h"
#include "ecudata/realtime/Histogram.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/thread.h>

namespace
{
const int kSignalGridId = wxNewId();

const char* const kColumnLabels[QuorSignalGridWidget::kColumns] = {"amp sum", "sparkphs", "Rate", "sumofpow"};

wxString number(int value)
{
    return wxString::Format("%d", value);
}

wxString range(int from, int to)
{
    return wxString::Format("%d-%d", from, to);
}
}

QuorSignalGridWidget::QuorSignalGridWidget(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                           const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetInitialSize(size);
    m_grid = new wxGrid(this, kSignalGridId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    m_grid->CreateGrid(kRows, kColumns, wxGrid::wxGridSelectCells);
    for (int row = 0; row < kRows; ++row)
        m_grid->SetRowLabelValue(row, wxString::Format("%i", row));
    for (int column = 0; column < kColumns; ++column)
        m_grid->SetColLabelValue(column, kColumnLabels[column]);
    sizer->Add(m_grid, 0, 0, 0);
    Bind(wxEVT_UPDATE_VIEWER, &QuorSignalGridWidget::OnUpdateViewer, this);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Show();
}

QuorSignalGridWidget::~QuorSignalGridWidget()
{
    // Waits for a push under way: the consumer thread never calls a viewer being destroyed.
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void QuorSignalGridWidget::refresh(DoubleHash* /*table*/)
{
    // exchange sets the flag and returns its old value in one step, so of several pushes only the
    // first posts an event.
    if (m_rebuildQueued.exchange(true))
        return;
    UpdateViewerEvent event(0);
    GetEventHandler()->AddPendingEvent(event);
}

int QuorSignalGridWidget::buildListing(Listing& listing) const
{
    // The caller has to make sure that a histogram is attached.
    const Histogram& histogram = *m_histogram;
    int written = 0;
    bool inGap = false;
    int gapRow = 0;
    int gapPhase = 0;
    // Past the last visible row nothing more can show, so the walk stops there.
    for (int row = 0; row < Histogram::kRows && written < kRows; ++row)
    {
        for (int phase = 0; phase < Histogram::kColumns && written < kRows; ++phase)
        {
            // Read once each: the signal processing goes on counting meanwhile.
            const uint16_t count = histogram.count(row, phase);
            uint16_t next = 0;
            if (phase + 1 < Histogram::kColumns)
                next = histogram.count(row, phase + 1);
            else if (row + 1 < Histogram::kRows)
                next = histogram.count(row + 1, 0);

            // A gap opens only where a cell and its successor are both empty. With phase 5 as the
            // first counted cell, the gap starts at 0 and closes at phase 4 as "0-4". A lone empty
            // cell before a counted one gets no row, nor does a run reaching the histogram's end.
            if (count == 0 && next == 0)
            {
                if (!inGap)
                {
                    inGap = true;
                    gapRow = row;
                    gapPhase = phase;
                }
                continue;
            }
            if (inGap)
            {
                // Rows are shown as amplitudes, 256 per row: a gap from row 2 to row 5 reads
                // "512-1280".
                listing[written] = {range(gapRow * 256, row * 256), range(gapPhase, phase), "...", wxString()};
                ++written;
                inGap = false;
            }
            // Checked again because the gap row just written may have taken the last line of the
            // listing.
            if (count != 0 && written < kRows)
            {
                // Both sums describe the whole row, not this cell.
                const Histogram::RowSums sums = histogram.rowSums(row);
                listing[written] = {number(static_cast<int32_t>(sums.sum)), number(phase), number(count),
                                    number(static_cast<int32_t>(sums.squares))};
                ++written;
            }
        }
    }
    return written;
}

void QuorSignalGridWidget::OnUpdateViewer(UpdateViewerEvent& /*event*/)
{
    wxASSERT_MSG(wxThread::IsMain(), "the signal grid changes only on the GUI thread");
    // Cleared before the histogram is read: a push during the rebuild then queues another one.
    // Clearing it afterwards could leave the newest counts unshown.
    m_rebuildQueued = false;
    if (m_histogram == nullptr)
        return;
    Listing listing;
    buildListing(listing);
    // Rows this rebuild did not write are emptied, so no earlier listing reads as current;
    // cells that keep their text are left alone and not repainted.
    wxGridUpdateLocker batch(m_grid);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (m_grid->GetCellValue(row, column) != listing[row][column])
                m_grid->SetCellValue(row, column, listing[row][column]);
}
