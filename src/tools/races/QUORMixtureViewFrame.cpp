/*
 * Asks for a folder, parses its logs and shows either the mixture table or a text saying why there
 * is none. All the work happens in the constructor, which leaves early through showReason when no
 * folder is chosen, no file is found or a needed column is missing. The table reads a description
 * owned by the parser, so the frame keeps the parser for as long as the table lives.
 */
#include "tools/races/QUORMixtureViewFrame.h"

#include "foundation/common/DirHelper.h"
#include "formats/filereaders/QUORLogParser.h"
#include "tools/races/NoTableReason.h"
#include "tools/races/QUORDataLogMixtureView.h"

#include <wx/dirdlg.h>

namespace
{
const char* const kMixtureLogsNeeded =
    "The mixture table reads the mixture logs (*.xls) of a folder and of its subfolders. A mixture log "
    "is tab-separated text: its first line is a title, its second names the columns (RPM, MAP, lambda "
    "and lambdaTarget are needed), and each further line holds one number per column.";
}

QUORMixtureViewFrame::QUORMixtureViewFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size), m_table(nullptr)
{
    const wxString start = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "races" + DirHelper::getSeparator();
    wxDirDialog dialog(this, "Please choose the mixturelog directory (*.xls)", start);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
    {
        showReason(wxString("No folder was chosen, so there is no mixture table to show.\n\n") + kMixtureLogsNeeded);
        return;
    }
    const wxString folder = dialog.GetPath();
    // Held locally until the table is certain; on the early returns below the parser is freed and
    // m_parser stays null.
    auto parser = std::make_unique<QUORLogParser>();
    const int files = parser->parseDirectory(folder, "*.xls");
    if (files == 0)
    {
        showReason("No mixture log (*.xls) was found in " + folder + " or in its subfolders.\n\n" +
                   kMixtureLogsNeeded);
        return;
    }
    // A table of empty cells would say nothing of the column it lacks.
    const wxArrayString& names = parser->getLogDesc()->getColumnNames();
    wxString missing;
    // Names are compared with their case, as MixtureCells::collect does, so "rpm" does not count
    // as RPM. Both lists of needed columns must stay the same.
    for (const char* needed : {"RPM", "MAP", "lambda", "lambdaTarget"})
        if (names.Index(needed, true) == wxNOT_FOUND)
            missing += wxString(missing.empty() ? "" : ", ") + needed;
    if (!missing.empty())
    {
        const wxString logs = files == 1 ? wxString("The log in ") : wxString::Format("The %d logs in ", files);
        showReason(logs + folder + (files == 1 ? " names" : " name") + " no column " + missing + ".\n\n" +
                   kMixtureLogsNeeded);
        return;
    }
    // Moving the pointer leaves the parser where it is, and the member must own it before the view
    // takes the description's address.
    m_parser = std::move(parser);
    m_table = new QUORDataLogMixtureView(this, m_parser->getLogDesc());
}

QUORMixtureViewFrame::~QUORMixtureViewFrame()
{
    // The table goes before the description it was built from.
    DestroyChildren();
}

void QUORMixtureViewFrame::showReason(const wxString& reason)
{
    m_reason = reason;
    m_reasonText = (new NoTableReason(this, reason))->getText();
}
