/*
 * Asks for a folder, parses its race logs, runs the analysis and shows the resulting table, or a
 * text saying why there is none. The parser owns the description, the analyser reads it, and the
 * grid owns the analyser; this chain sets the order in which they are built and torn down. The
 * table is also written as CSV before the frame decides whether it has races to show.
 */
#include "tools/races/QUORRacesFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "formats/filereaders/QUORLogParser.h"
#include "tools/races/NoTableReason.h"
#include "tools/races/QUORRacesDataView.h"
#include "tools/races/RaceLogAnalyser.h"

#include <wx/dirdlg.h>

namespace
{
const char* const kRaceLogsNeeded =
    "The race analysis reads the race logs (*.csv) of a folder and of its subfolders. A race log is "
    "tab-separated text: its first line is a title, its second names the columns (Time, RPM and MAP "
    "are needed; lambda, EGT #1 and Spark are averaged when there), and each further line holds one "
    "number per column.";

// The first names a log gave its columns, enough to recognise the line they came from.
wxString namesShown(const wxArrayString& names)
{
    // At most eight names of up to 24 characters each, so that a line of data or prose taken for
    // column names does not flood the window.
    wxString shown;
    for (size_t i = 0; i < names.size() && i < 8; ++i)
        shown += (i ? ", " : "") + names[i].Left(24);
    if (names.size() > 8)
        shown += ", ...";
    return shown;
}
}

QUORRacesFrame::QUORRacesFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size), m_view(nullptr)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ECU, true);
    Logger::log(0, "QUORRacesFrame::QUORRacesFrame: path=" + path);
    wxDirDialog dialog(this, "Please choose the racelog directory (*.csv)", path);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
    {
        showReason(wxString("No folder was chosen, so there are no races to show.\n\n") + kRaceLogsNeeded);
        return;
    }
    const wxString folder = dialog.GetPath();
    auto parser = std::make_unique<QUORLogParser>();
    const int files = parser->parseDirectory(folder, "*.csv");
    if (files == 0)
    {
        showReason("No race log (*.csv) was found in " + folder + " or in its subfolders.\n\n" + kRaceLogsNeeded);
        return;
    }
    // Stored before the analysis, since the analyser keeps a pointer into the parser and
    // noRaceReason reads the column names through m_parser.
    m_parser = std::move(parser);
    auto analyser = std::make_unique<RaceLogAnalyser>();
    analyser->setLogDesc(m_parser->getLogDesc());
    // The order matters: binning works on the races found, and the CSV is made from the bins. With
    // no race the file still gets its header line.
    analyser->findRaces();
    analyser->binRaces();
    analyser->saveRacesCsv();
    if (analyser->getRaces().empty())
    {
        // A grid of column labels alone would say nothing of why.
        showReason(noRaceReason(folder, files) + "\n\n" + kRaceLogsNeeded);
        return;
    }
    // The grid takes ownership of the analyser. On the early return above it is still owned here
    // and is destroyed with the constructor's scope.
    m_view = new QUORRacesDataView(this, analyser.release());
}

QUORRacesFrame::~QUORRacesFrame()
{
    // The grid and its analyser go before the description they read.
    DestroyChildren();
}

// Tells three cases apart, from the most basic to the most specific: no column names at all,
// needed columns missing, and complete logs in which no pull was long enough.
wxString QUORRacesFrame::noRaceReason(const wxString& folder, int files) const
{
    const wxArrayString& names = m_parser->getLogDesc()->getColumnNames();
    const bool one = files == 1;
    const wxString logs = (one ? wxString("The log in ") : wxString::Format("The %d logs in ", files)) + folder;
    if (names.empty())
        return logs + (one ? " has" : " have") + " no second line naming the columns.";
    wxString missing;
    // These are the columns without which findRaces gives up, so the two lists must stay the same.
    // The optional ones are not reported here.
    for (const char* needed : {"Time", "RPM", "MAP"})
        if (names.Index(needed, true) == wxNOT_FOUND)
            missing += wxString(missing.empty() ? "" : ", ") + needed;
    if (!missing.empty())
        return logs + (one ? " names" : " name") + " no column " + missing + ": the second line reads " +
               namesShown(names) + ". A log without its title line has its column names read as a title.";
    // The figures in this text repeat the limits that RaceLogAnalyser applies; a change there must
    // be made here too.
    return wxString("No race was found in ") + (one ? wxString("the log") : wxString::Format("the %d logs", files)) +
           " in " + folder +
           ": a race is a pull over which the engine speed rises by more than 1500 rpm, with at most one dip "
           "of up to 50 rpm from one line to the next.";
}

void QUORRacesFrame::showReason(const wxString& reason)
{
    m_reason = reason;
    m_reasonText = (new NoTableReason(this, reason))->getText();
}
