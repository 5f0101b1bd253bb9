/*
 * Turns a chosen directory of logs into a table inside a top-level frame. The parser stays in a
 * local variable until it has found something: a cancelled dialog or a count of 0 returns before
 * either member is set. After that the frame owns the parser, whose description the table was
 * built from.
 */
#include "races/QUORMixtureViewFrame.h"

#include "common/DirHelper.h"
#include "filereaders/QUORLogParser.h"
#include "races/QUORDataLogMixtureView.h"

#include <wx/dirdlg.h>

QUORMixtureViewFrame::QUORMixtureViewFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size), m_table(nullptr)
{
    const wxString start = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "races" + DirHelper::getSeparator();
    wxDirDialog dialog(this, "Please choose the mixturelog directory (*.xls)", start);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    auto parser = std::make_unique<QUORLogParser>();
    if (parser->parseDirectory(dialog.GetPath(), "*.xls") == 0)
        return;
    m_parser = std::move(parser);
    m_table = new QUORDataLogMixtureView(this, m_parser->getLogDesc());
}

QUORMixtureViewFrame::~QUORMixtureViewFrame()
{
    // The table goes before the description it was built from.
    DestroyChildren();
}
