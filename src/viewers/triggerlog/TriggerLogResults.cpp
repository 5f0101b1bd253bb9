/*
 * Lays two lists of event times out as one time line in a six-column grid and lets the user save
 * that table or the log file behind it. The constructor copies the times and header strings, then
 * buildGUI makes the widgets and has addTimeLineGrid fill the grid before the window is sized
 * around it. The CSV export reads the grid cells back, so it writes what is shown, while
 * copyFileTo ignores the grid and copies the bytes of the file named by m_fileName. That name has
 * to be set before either save handler runs.
 */
#include "viewers/triggerlog/TriggerLogResults.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "viewers/triggerlog/TriggerLog.h"

#include <wx/button.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <wx/dcclient.h>
#include <wx/display.h>

#include <algorithm>
#include <cmath>

const char* const TriggerLogResults::kTitle = "Trigger log results";

wxBEGIN_EVENT_TABLE(TriggerLogResults, wxFrame)
    EVT_BUTTON(TriggerLogResults::ID_SAVE_CSV, TriggerLogResults::OnSaveTableToCsv)
    EVT_BUTTON(TriggerLogResults::ID_SAVE_TRIGGERLOG, TriggerLogResults::OnSaveTriggerLogFile)
wxEND_EVENT_TABLE()

namespace
{
// The least of the table the window shows; the rest is a scroll away.
const wxSize kLeastTable(480, 240);

std::vector<double> resultsTimesOf(const TriggerLog* log, int type)
{
    std::vector<double> out;
    if (log == nullptr)
        return out;
    const DoubleArray& times = log->getEventTimes(type);
    out.reserve(times.size());
    for (size_t i = 0; i < times.size(); ++i)
        out.push_back(times[i]);
    return out;
}

// Text with a comma, such as the time cell 12.500, (3), would otherwise split into two fields. The
// texts addTimeLineGrid writes hold no quote characters, so none are doubled here.
wxString resultsCsvField(const wxString& text)
{
    return text.Find(',') == wxNOT_FOUND ? text : "\"" + text + "\"";
}

wxString resultsOrUnknown(const wxString& text)
{
    return text.empty() ? wxString("(unknown)") : text;
}
} // namespace

// The initializer list fills both time lists before the body runs, since buildGUI makes one row
// for each of their entries. Without a log the three header strings stay empty and the CSV shows
// them as (unknown).
TriggerLogResults::TriggerLogResults(wxWindow* parent, const TriggerLog* log)
    : wxFrame(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, kTitle),
      m_primary(resultsTimesOf(log, 1)), m_secondary(resultsTimesOf(log, 2))
{
    if (log)
        log->getHeaderInfo(m_firmwareVersion, m_creationTime, m_serialNumber);
    buildGUI();
}

TriggerLogResults::~TriggerLogResults() = default;

void TriggerLogResults::buildGUI()
{
    Logger::logMessage(0, "TriggerLogResults::buildGUI() START");
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    auto* outer = new wxBoxSizer(wxVERTICAL);

    auto* scrolled = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
    scrolled->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    scrolled->ClearBackground();
    scrolled->SetScrollRate(5, 10);
    scrolled->SetScrollbars(10, 10, 100, 100, 0, 0);
    m_gridSizer = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxGrid(scrolled, wxID_ANY, wxDefaultPosition, wxSize(480, 180), wxWANTS_CHARS);
    addTimeLineGrid();
    scrolled->SetSizer(m_gridSizer);
    // A long log scrolls inside the window rather than stretching it past the screen.
    const wxSize table = m_gridSizer->GetMinSize();
    scrolled->FitInside();
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scrolled);
    // Each side gets room for a scroll bar on top, so that a bar does not cover cells. At normal
    // scaling with a 16 pixel bar, a table of 700 by 200 gives 496 by 216.
    const wxSize least(std::min(table.x, FromDIP(kLeastTable.x)) + bar,
                       std::min(table.y, FromDIP(kLeastTable.y)) + bar);
    scrolled->SetMinSize(least);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* close = new wxButton(this, wxNewId(), "Close");
    close->Bind(wxEVT_BUTTON, &TriggerLogResults::OnCloseButton, this);
    buttons->Add(close, 0, wxALL, 3);
    buttons->Add(new wxButton(this, ID_SAVE_CSV, "Save table to CSV"), 0, wxALL, 3);
    auto* copy = new wxButton(this, ID_SAVE_TRIGGERLOG, "Save triggerlog file");
    copy->SetFont(copy->GetFont().Bold());
    buttons->Add(copy, 0, wxALL, 3);
    auto* note = new wxStaticText(
        this, wxID_ANY, "If you want to send us information about your triggerlog,\nplease send the triggerlog file too!");
    note->SetFont(note->GetFont().Bold());
    note->SetForegroundColour(*wxRED);
    buttons->Add(note, 0, wxALL, 3);

    outer->Add(buttons, 0, wxALL, 5);
    // An empty table alone would look like a fault of this window.
    if (m_primary.empty() && m_secondary.empty())
    {
        m_emptyNotice = new wxStaticText(this, wxID_ANY,
                                         "The trigger log holds no trigger events. Check that the engine turns while "
                                         "the log is captured, then start it again.");
        m_emptyNotice->SetFont(m_emptyNotice->GetFont().Bold());
        outer->Add(m_emptyNotice, 0, wxALL, 5);
    }
    outer->Add(scrolled, 1, wxEXPAND | wxALL, 5);
    SetSizer(outer);
    outer->SetSizeHints(this);
    // As large as the whole table wants, within the screen's work area.
    const wxRect work = wxDisplay(this).GetClientArea();
    const wxSize fitted = GetSize();
    // Adds back what the reduced minimum held from the table: at 700 pixels wide with a 16 pixel
    // bar, 716 - 496 = 220 more. A table that fits within the minimum adds 0.
    const wxSize wanted(fitted.x + std::max(0, table.x + bar - least.x),
                        fitted.y + std::max(0, table.y + bar - least.y));
    // The work area caps the wish, but the fitted size wins where the screen is smaller still.
    SetSize(std::max(fitted.x, std::min(wanted.x, work.width)), std::max(fitted.y, std::min(wanted.y, work.height)));
}

// Merges the two lists, which it expects in ascending order, one event to a row, so P + S rows
// take up every event. Both diff columns count from the row above, whichever channel it belongs
// to, and the first row counts from 0.
void TriggerLogResults::addTimeLineGrid()
{
    const size_t P = m_primary.size();
    const size_t S = m_secondary.size();
    Logger::logMessage(0, "TriggerLogResults::addTimeLineGrid(): prCount: %i", static_cast<int>(P));
    Logger::logMessage(0, "TriggerLogResults::addTimeLineGrid(): secCount: %i", static_cast<int>(S));
    // The widths follow the labels: sized before there are rows, which a long log makes slow.
    m_grid->CreateGrid(0, 6, wxGrid::wxGridSelectCells);
    const char* const labels[] = {"Primary Time (ms)",   "Primary Diff (ms)",   "Primary Diff Ratio",
                                  "Secondary Time (ms)", "Secondary Diff (ms)", "Comment"};
    for (int c = 0; c < 6; ++c)
        m_grid->SetColLabelValue(c, labels[c]);
    m_gridSizer->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    m_grid->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    m_grid->AutoSizeColumns(true);
    m_grid->AppendRows(static_cast<int>(P + S));

    // A big log fills faster without a repaint per cell.
    m_grid->BeginBatch();
    size_t i = 0, j = 0;
    double tP = 0, tS = 0, previous = 0, previousDiff = 0;
    int lastMissing = 0;
    // A long log repeats few texts in these two columns: each is measured once.
    std::set<wxString> ratios, comments;
    for (int r = 0; r < static_cast<int>(P + S); ++r)
    {
        if (i < P)
            tP = m_primary[i];
        if (j < S)
            tS = m_secondary[j];
        // Once the secondary list has run out, tS keeps its last value, so j >= S is tested before
        // the times are compared. With equal times the secondary event comes first.
        if (i < P && (j >= S || tP < tS))
        {
            m_grid->SetCellValue(r, 0, wxString::Format("%.3f, (%i)", tP, static_cast<int>(i)));
            const double diff = tP - previous;
            m_grid->SetCellValue(r, 1, wxString::Format("%.3f", diff));
            // The first primary row has no earlier diff and gets 1.0 instead of a division by
            // zero. Primary times 10, 12, 14 and 20 alone give diffs 10, 2, 2, 6 and ratios 1.00,
            // 0.20, 1.00, 3.00.
            const double ratio = previousDiff == 0 ? 1.0 : diff / previousDiff;
            const wxString ratioText = wxString::Format("%.2f", ratio);
            m_grid->SetCellValue(r, 2, ratioText);
            ratios.insert(ratioText);
            if (ratio > 1.5)
            {
                // The ratio is rounded to whole tooth intervals and one is taken off for the tooth
                // that is there: 3.00 gives 2 missing, 1.60 gives 1. The cycle is the number of
                // rows since the last such row, secondary rows included, or since row 0 for the
                // first.
                const wxString comment = wxString::Format("MISSING TOOTH: %d, cycle=%d",
                                                          static_cast<int>(std::floor(ratio + 0.5)) - 1, r - lastMissing);
                m_grid->SetCellValue(r, 5, comment);
                comments.insert(comment);
                m_grid->SetCellFont(r, 5, m_grid->GetLabelFont());
                lastMissing = r;
            }
            ++i;
            previous = tP;
            previousDiff = diff;
        }
        else
        {
            // Reached only with secondary events left, as r stays below P + S. previousDiff is not
            // touched, so the next primary ratio still compares with the last primary diff.
            m_grid->SetCellValue(r, 3, wxString::Format("%.3f, (%i)", tS, static_cast<int>(j)));
            m_grid->SetCellValue(r, 4, wxString::Format("%.3f", tS - previous));
            ++j;
            previous = tS;
        }
    }
    m_grid->EndBatch();
    // Each column is measured in the font its cells are drawn with; the comments got the label
    // font above.
    fitColumn(2, ratios, m_grid->GetDefaultCellFont());
    fitColumn(5, comments, m_grid->GetLabelFont());
}

// An empty set leaves the column at the width its label gave it. A widest text of 90 pixels asks
// for 100, and a column already wider than that keeps its size.
void TriggerLogResults::fitColumn(int col, const std::set<wxString>& texts, const wxFont& font)
{
    wxClientDC dc(m_grid->GetGridWindow());
    dc.SetFont(font);
    int widest = 0;
    for (const wxString& text : texts)
        widest = std::max(widest, dc.GetTextExtent(text).GetWidth());
    // The margin the grid's own sizing adds.
    const int width = std::max(m_grid->GetColSize(col), widest + 10);
    m_grid->SetColMinimalWidth(col, width);
    m_grid->SetColSize(col, width);
}

bool TriggerLogResults::writeCsv(const wxString& path) const
{
    Logger::logMessage(0, m_firmwareVersion + m_creationTime + m_serialNumber);
    wxString text = "; This is a csv-formatted version of a quor trigger log file\r\n";
    text += "; Created on: " + resultsOrUnknown(m_creationTime) + " - Serial number: " +
            resultsOrUnknown(m_serialNumber) + " - Firmware version: " + resultsOrUnknown(m_firmwareVersion) + "\r\n";
    // Written out by hand, so a change to the labels or columns in addTimeLineGrid has to be
    // repeated here, after the leading id column.
    text += "id,Primary Time (ms),Primary Diff (ms),Primary Diff Ratio,Secondary Time (ms),Secondary Diff (ms),"
            "Comment\r\n";
    for (int r = 0; r < m_grid->GetNumberRows(); ++r)
    {
        // Each field adds its comma and the last one is taken off again. A first primary event at
        // 10 ms gives 0,"10.000, (0)",10.000,1.00,,, where the empty secondary and comment fields
        // keep the columns aligned.
        wxString line = wxString::Format("%d,", r);
        for (int c = 0; c < 6; ++c)
            line += resultsCsvField(m_grid->GetCellValue(r, c)) + ",";
        line.RemoveLast();
        text += line + "\r\n";
    }
    return FileHelper::writeFile(path, text, wxConvUTF8);
}

// Reads the whole log into memory before the target is touched, so a failed read changes nothing
// there.
bool TriggerLogResults::copyFileTo(const wxString& path) const
{
    if (m_fileName.empty() || path.empty() || path == m_fileName)
        return false;
    wxFile in;
    if (!wxFileExists(m_fileName) || !in.Open(m_fileName))
        return false;
    // wxFile reports a length it cannot tell as a negative value, which would turn into a huge
    // vector size.
    const wxFileOffset length = in.Length();
    if (length < 0)
        return false;
    std::vector<char> bytes(static_cast<size_t>(length));
    // An empty log skips the read and is copied as an empty file; a short read counts as a
    // failure.
    if (length > 0 && in.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;
    return FileHelper::writeAtomically(path, bytes.data(), bytes.size());
}

void TriggerLogResults::OnSaveTableToCsv(wxCommandEvent& event)
{
    if (event.GetId() != ID_SAVE_CSV)
    {
        event.Skip();
        return;
    }
    // Suggests the log's own name: /logs/run1.triggerlog becomes run1.csv.
    const wxString name = wxFileName(m_fileName).GetName() + ".csv";
    wxFileDialog dialog(this, "Save file", DirHelper::getDir(DirHelper::DIR_ECU), name,
                        "Comma separated values (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = FileDialogPath::ask(dialog);
    if (path.empty())
        return;
    if (writeCsv(path))
        wxMessageBox("CSV saved", wxEmptyString, wxOK | wxICON_INFORMATION);
    else
        wxMessageBox("An error occured when saving file", "Error", wxOK);
}

void TriggerLogResults::OnSaveTriggerLogFile(wxCommandEvent&)
{
    wxMessageDialog ask(this,
                        "The triggerlog file is already saved as " + m_fileName +
                            "\nClick OK to save it with another filename/to another location",
                        "Information", wxOK | wxCANCEL | wxICON_INFORMATION);
    if (ask.ShowModal() == wxID_CANCEL)
        return;
    const wxFileName current(m_fileName);
    wxFileDialog dialog(this, "Save triggerlog file as...", current.GetPath(wxPATH_GET_VOLUME), current.GetName(),
                        "Triggerlog files (*.triggerlog)|*.triggerlog", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString chosen = FileDialogPath::ask(dialog);
    if (chosen.empty())
        return;
    // Caught here because copyFileTo refuses its own source with false, which would show the user
    // an error message for a harmless choice.
    if (chosen == m_fileName)
    {
        Logger::logMessage(0, "Same file selected. Unsuccessful");
        return;
    }
    if (copyFileTo(chosen))
        wxMessageBox("File saved", "Information", wxOK);
    else
        wxMessageBox("An error occured when saving file", "Error", wxOK);
}

void TriggerLogResults::OnCloseButton(wxCommandEvent&)
{
    // A frame is deleted only after pending events are handled, so the button's handler can still
    // return through its window.
    Destroy();
}
