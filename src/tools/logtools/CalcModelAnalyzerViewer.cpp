/*
 * Starts an analysis of a log, waits behind a progress dialog, then lists the flagged records of
 * one symbol at a time. The process may send its notices on any thread, so each notify overload
 * that acts on one only queues a call, and onStart, onProgress and onFinished do the work on the
 * GUI thread in the order queued. onFinished copies the results into m_results, from which the
 * chooser and the grid are filled. Selecting, jumping to a record and saving work on that copy and
 * the grid, while the export path still comes from the process's log file name.
 */
#include "tools/logtools/CalcModelAnalyzerViewer.h"

#include "foundation/common/FileHelper.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"
#include "ecudata/realtime/CalcModelAnalyzerProcess.h"
#include "ecudata/realtime/LogHistoryBase.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdint>

// These stand ahead of the event table because both are initialised at run time in file order and
// the table copies the id. The other way round it would register the chooser's handler for id 0.
const int CalcModelAnalyzerViewer::ID_SYMBOL_CHOOSER = wxNewId();
const int CalcModelAnalyzerViewer::ID_SAVE_TO_FILE = wxNewId();

wxBEGIN_EVENT_TABLE(CalcModelAnalyzerViewer, wxFrame)
    EVT_COMBOBOX(CalcModelAnalyzerViewer::ID_SYMBOL_CHOOSER, CalcModelAnalyzerViewer::OnSymbolSelected)
wxEND_EVENT_TABLE()

CalcModelAnalyzerViewer::CalcModelAnalyzerViewer(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_symbolChooser(nullptr),
      m_grid(nullptr),
      m_outcome(nullptr),
      m_hint(nullptr),
      m_logHistory(nullptr),
      m_progressDialog(nullptr),
      m_alive(std::make_shared<std::atomic<bool>>(true))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // What the analysis found, or why it found nothing; written when it has finished.
    m_outcome = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_outcome, 0, wxALL | wxEXPAND, 5);
    m_symbolChooser = new wxComboBox(this, ID_SYMBOL_CHOOSER, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxCB_DROPDOWN | wxCB_READONLY | wxCB_SORT);
    sizer->Add(m_symbolChooser, 0, wxALL | wxEXPAND, 5);
    m_hint = new wxStaticText(this, wxID_ANY, "Right-click on grid: save to csv");
    sizer->Add(m_hint, 0, wxALL | wxEXPAND, 5);
    m_grid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    // One empty row stands in until a symbol is chosen; OnSymbolSelected fits the row count to the
    // results.
    m_grid->CreateGrid(1, 2, wxGrid::wxGridSelectCells);
    m_grid->SetColLabelValue(0, "RT Index");
    m_grid->SetColLabelValue(1, "Diff");
    m_grid->EnableEditing(false);
    // Only the grid has a proportion of 1, so it takes the spare height when the window grows.
    sizer->Add(m_grid, 1, wxTOP | wxBOTTOM | wxLEFT | wxEXPAND, 5);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    sizer->Fit(this);

    m_grid->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CalcModelAnalyzerViewer::OnGridRightClick, this);
    m_grid->Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CalcModelAnalyzerViewer::OnGridRightClick, this);
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CalcModelAnalyzerViewer::OnGridDoubleClick, this);
}

// Ends the replay and takes down the progress dialog, in an order that leaves no queued notice
// with a window to act on.
CalcModelAnalyzerViewer::~CalcModelAnalyzerViewer()
{
    // Cleared before the wait below, because the replay can go on sending notices meanwhile. The
    // calls they queue run after this window is gone and find the flag false.
    m_alive->store(false);
    // Waits for a replay still running: the process's destructor does that.
    m_process.reset();
    // The dialog was not given this window as its parent, so it is closed by hand.
    if (m_progressDialog != nullptr)
    {
        m_progressDialog->Destroy();
        m_progressDialog = nullptr;
    }
}

// Observes the process before starting it, so that the opening count cannot be missed. A second
// call replaces the earlier process, whose destructor waits for its replay.
void CalcModelAnalyzerViewer::startAnalysis()
{
    m_process = std::make_unique<CalcModelAnalyzerProcess>();
    m_process->addObserver(this);
    m_process->clearDone();
    m_process->startProcess();
}

void CalcModelAnalyzerViewer::notify(int count)
{
    // The queued call holds its own share of the flag, so it can test it after the window has been
    // deleted; reading m_alive through this would touch freed memory.
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    wxTheApp->CallAfter([this, alive, count] {
        if (alive->load())
            onStart(count);
    });
}

// Lets at most one progress call wait in the queue. If 10, 11 and 12 are reported before the GUI
// thread runs, 10 queues onProgress, 11 and 12 find the flag set and only store their index, and
// the one call shows 12.
void CalcModelAnalyzerViewer::notify(int index, int)
{
    m_latestIndex = index;
    if (m_progressQueued.exchange(true))
        return;
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    wxTheApp->CallAfter([this, alive] {
        if (alive->load())
            onProgress();
    });
}

// The finishing text is the only one acted on. Its call lines up behind the progress already
// queued, so the results come last.
void CalcModelAnalyzerViewer::notify(const wxString& text)
{
    if (text != CalcModelAnalyzerProcess::kFinishedText)
        return;
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    wxTheApp->CallAfter([this, alive] {
        if (alive->load())
            onFinished();
    });
}

void CalcModelAnalyzerViewer::onStart(int count)
{
    // Kept for onProgress, which holds the index below it.
    m_count = count;
    // A log without records ends at once: a dialog of no steps would only flash.
    if (count <= 0 || m_progressDialog != nullptr)
        return;
    m_progressDialog =
        new wxProgressDialog("Please wait", wxString(), count, nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH);
    m_progressDialog->Show();
}

// Shows the latest index, limited to one below the range: with 200 records an index of 200 is
// shown as 199. Before onStart has made the dialog, or after onFinished has removed it, nothing is
// drawn.
void CalcModelAnalyzerViewer::onProgress()
{
    // The flag is cleared before the index is read. A notice arriving in between then queues
    // another call; in the reverse order its index could be left with no call to show it.
    m_progressQueued = false;
    const int index = m_latestIndex;
    if (m_progressDialog == nullptr || index < 0)
        return;
    // The last record would reach the range and hide the dialog before the results are in.
    m_progressDialog->Update(std::min(index, m_count - 1), wxString());
}

void CalcModelAnalyzerViewer::onFinished()
{
    // The dialog is application-modal, so it goes before the results come up. Clearing the pointer
    // keeps the destructor from destroying it again.
    if (m_progressDialog != nullptr)
    {
        m_progressDialog->Destroy();
        m_progressDialog = nullptr;
    }
    if (m_process)
        m_results = m_process->m_results;
    // The keys go in unchanged, since OnSymbolSelected looks the chosen text up in the same map.
    for (const auto& entry : m_results)
        m_symbolChooser->Append(entry.first);
    m_outcomeText = describeOutcome();
    m_outcome->SetLabel(m_outcomeText);
    // Wrapping puts line breaks into the label only; m_outcomeText keeps the sentence whole for
    // getOutcome.
    m_outcome->Wrap(kOutcomeWidth);
    // With nothing to choose, an empty chooser and grid would only look like a failure.
    const bool found = !m_results.empty();
    m_symbolChooser->Show(found);
    m_hint->Show(found);
    m_grid->Show(found);
    // Hidden controls take no room in the sizer, so the minimum size and the fit are worked out
    // again after the choice above.
    GetSizer()->SetSizeHints(this);
    GetSizer()->Fit(this);
    Show();
}

namespace
{
// The names, at most a handful, for a sentence.
wxString namesInText(const wxArrayString& names)
{
    wxString text;
    // Three names give "a, b and c". Eight give the first six with commas, then " and 2 more"; the
    // " and " inside the loop needs the last name to be among the first six.
    for (size_t i = 0; i < names.size() && i < 6; ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    if (names.size() > 6)
        text += wxString::Format(" and %zu more", names.size() - 6);
    return text;
}
}

// Tests the causes from the most basic on: no symbol listed, no record replayed, nothing within
// the limits, something found. Each answer relies on the earlier ones having been ruled out.
wxString CalcModelAnalyzerViewer::describeOutcome() const
{
    wxArrayString listed;
    // A symbol may have several rows in the table; it is named once, compared with regard to case.
    if (m_process && m_process->getAnalyzer())
        for (const CalcSymbol& row : m_process->getAnalyzer()->m_calcSymbols)
            if (listed.Index(row.symbol_name, true) == wxNOT_FOUND)
                listed.Add(row.symbol_name);
    listed.Sort();
    if (listed.empty())
        return "Nothing was checked: " + CalcModelAnalyzer::getDatabasePath() +
               " lists no symbol of the loaded firmware description.\n\nThe analysis flags the records of the log "
               "at which a symbol's value lies between the two limits the table calc_symbols of that database "
               "gives it (its columns symbol_name, diff_limit_min and diff_limit_max).";
    const int records = m_process ? m_process->getRecordCount() : 0;
    if (records <= 0)
        return "Nothing was checked: no log is open and no live record came from the ECU. Open a log, then "
               "choose Calculation modell analysis again.";
    const wxString checked = records == 1 ? wxString("the record checked") :
                                            wxString::Format("the %d records checked", records);
    if (m_results.empty())
        return "In none of " + checked + " does a value of " + namesInText(listed) + " lie within its limits.";
    wxArrayString flagged;
    for (const auto& entry : m_results)
        flagged.Add(entry.first);
    flagged.Sort();
    return "Values within their limits were found for " + namesInText(flagged) + " in " + checked +
           ". Choose a symbol to list its records.";
}

void CalcModelAnalyzerViewer::OnSymbolSelected(wxCommandEvent& event)
{
    const auto found = m_results.find(m_symbolChooser->GetValue());
    // An unknown name or an empty list leaves the grid as it was.
    if (found == m_results.end() || found->second.empty())
    {
        event.Skip();
        return;
    }
    const CalcModelResultArray& results = found->second;
    // There is no return between here and Thaw; one added in between would leave the window
    // frozen.
    Freeze();
    m_grid->ClearGrid();
    const int rows = static_cast<int>(results.size());
    // ClearGrid empties the cells but keeps the rows, so the count is adjusted here. For 12
    // results a grid of 5 rows gets 7 more; for 3 it loses 2, from row 3 on.
    if (m_grid->GetNumberRows() < rows)
        m_grid->AppendRows(rows - m_grid->GetNumberRows());
    else if (m_grid->GetNumberRows() > rows)
        m_grid->DeleteRows(rows, m_grid->GetNumberRows() - rows);
    for (int i = 0; i < rows; ++i)
    {
        // A plain decimal number, because OnGridDoubleClick reads the index back from this cell.
        m_grid->SetCellValue(i, 0, wxString::Format("%d", results[static_cast<size_t>(i)].rtidx));
        m_grid->SetCellValue(i, 1, wxString::Format("%.2f", results[static_cast<size_t>(i)].diff));
    }
    m_grid->Fit();
    Layout();
    Thaw();
}

void CalcModelAnalyzerViewer::OnGridRightClick(wxGridEvent&)
{
    // Built on the first right click and kept, so that the handler is bound once and not again
    // with each click.
    if (!m_popupMenu)
    {
        m_popupMenu = std::make_unique<wxMenu>();
        m_popupMenu->Append(ID_SAVE_TO_FILE, "Save to file", wxString());
        Bind(wxEVT_MENU, &CalcModelAnalyzerViewer::OnSaveToFile, this, ID_SAVE_TO_FILE);
    }
    PopupMenu(m_popupMenu.get());
}

void CalcModelAnalyzerViewer::OnGridDoubleClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    wxString text;
    if (row >= 0 && row < m_grid->GetNumberRows())
        text = m_grid->GetTable()->GetValue(row, 0);
    long index = 0;
    // The placeholder row has no text and is passed over here. The upper bound matters where long
    // is wider than int, since the cursor is set with an int.
    if (m_logHistory == nullptr || text.empty() || !text.ToLong(&index, 10) || index < 0 || index > INT32_MAX)
    {
        event.Skip();
        return;
    }
    m_logHistory->setCursor(static_cast<int>(index), true);
}

wxString CalcModelAnalyzerViewer::getExportPath() const
{
    if (!m_process)
        return wxString();
    wxString path = m_process->getLogFileName();
    if (path.empty())
        return wxString();
    const wxString symbol = m_symbolChooser->GetValue();
    // The name comes from a database the program does not keep; it must not lead elsewhere.
    if (symbol.find('/') != wxString::npos || symbol.find('\\') != wxString::npos ||
        symbol.find("..") != wxString::npos || symbol.find('\0') != wxString::npos)
        return wxString();
    // Cuts the seven letters but leaves the dot: "/logs/run1.quorlog" with the symbol "abc" gives
    // "/logs/run1.abc.csv".
    if (path.EndsWith("quorlog"))
        path.RemoveLast(7);
    return path + symbol + ".csv";
}

// Saves the grid as it stands: the symbol on the first line, then one line for each record, such
// as "1520;0.25". The differences therefore have the two decimals shown. Without an export path
// nothing is written.
void CalcModelAnalyzerViewer::OnSaveToFile(wxCommandEvent&)
{
    const wxString path = getExportPath();
    if (path.empty())
        return;
    wxString text = m_symbolChooser->GetValue() + "\r\n";
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        text += m_grid->GetCellValue(row, 0) + ";" + m_grid->GetCellValue(row, 1) + "\r\n";
    // The buffer is a local so that its bytes live until the write is done, and its length counts
    // bytes, not characters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    FileHelper::writeAtomically(path, bytes.data(), bytes.length());
}
