/*
 * Lists live values by number, row n showing the symbol named n. registerSymbols requests the
 * symbols from the manager, refresh picks the known ones out of a pushed set, and showValues
 * writes them to the grid on the GUI thread.
 */
#include "tuning/sparktest/QuorGridWidget.h"

#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/thread.h>

namespace
{
const int kGridId = wxNewId();

wxString symbolName(int index)
{
    return wxString::Format("%i", index);
}
} // namespace

QuorGridWidget::QuorGridWidget(wxWindow* parent, wxWindowID id)
    : wxFrame(parent, id, wxS("gridwidget"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
{
    m_grid = new wxGrid(this, kGridId, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    m_grid->CreateGrid(kRows, 2, wxGrid::wxGridSelectCells);
    for (int row = 0; row < kRows; ++row)
        m_grid->SetRowLabelValue(row, symbolName(row));
    m_grid->SetCellValue(1, 1, wxString::Format("%d", 1));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_grid);
    SetSizer(sizer);
    // Fit sizes the window to the grid, and SetSizeHints stops the user from shrinking it below
    // that.
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    m_requested = false;
}

QuorGridWidget::~QuorGridWidget()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void QuorGridWidget::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    std::vector<std::pair<int, double>> found;
    for (int row = 0; row < kRows; ++row)
    {
        double value = LiveValue::kNone;
        // A row whose read fails is left out, so its cell keeps the earlier text instead of being
        // emptied.
        if (LiveReading::read(values, symbolName(row), value))
            found.emplace_back(row, value);
    }
    if (found.empty())
        return;
    if (wxThread::IsMain())
    {
        showValues(found);
        return;
    }
    // A worker must not touch the grid: the values travel to the GUI thread as a copy.
    CallAfter([this, found] { showValues(found); });
}

void QuorGridWidget::showValues(const std::vector<std::pair<int, double>>& values)
{
    for (const auto& value : values)
        m_grid->SetCellValue(value.first, 0, wxString::Format("%.1f", value.second));
}

void QuorGridWidget::registerSymbols()
{
    // The flag pairs every round of requests with one release. Without a manager nothing is marked
    // as requested, so a later call can still succeed.
    if (m_requested || m_manager == nullptr)
        return;
    for (int row = 0; row < kRows; ++row)
        m_manager->requestSymbol(symbolName(row));
    m_requested = true;
}

void QuorGridWidget::unregisterSymbols()
{
    if (!m_requested || m_manager == nullptr)
        return;
    for (int row = 0; row < kRows; ++row)
        m_manager->releaseSymbol(symbolName(row));
    m_requested = false;
}

void QuorGridWidget::writeTestCell()
{
    m_grid->SetCellValue(1, 1, wxS("test"));
}

void QuorGridWidget::setCellNumber(int row, int column, int value)
{
    // wxGrid accepts only existing cells, so coordinates outside the table are ignored here.
    if (row < 0 || row >= m_grid->GetNumberRows() || column < 0 || column >= m_grid->GetNumberCols())
        return;
    m_grid->SetCellValue(row, column, wxString::Format("%d", value));
}
