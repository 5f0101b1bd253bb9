/*
 * Runs the whole race analysis inside the constructor: parse the directory, find the races, bin
 * them, save them, then show the grid. A cancelled dialog or a parse count of 0 returns before a
 * member is set.
 */
#include "races/QUORRacesFrame.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "filereaders/QUORLogParser.h"
#include "races/QUORRacesDataView.h"
#include "races/RaceLogAnalyser.h"

#include <wx/dirdlg.h>

QUORRacesFrame::QUORRacesFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, pos, size), m_view(nullptr)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ECU, true);
    Logger::log(0, "QUORRacesFrame::QUORRacesFrame: path=" + path);
    wxDirDialog dialog(this, "Please choose the racelog directory (*.csv)", path);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return;
    auto parser = std::make_unique<QUORLogParser>();
    if (parser->parseDirectory(dialog.GetPath(), "*.csv") == 0)
        return;
    m_parser = std::move(parser);
    auto analyser = std::make_unique<RaceLogAnalyser>();
    analyser->setLogDesc(m_parser->getLogDesc());
    analyser->findRaces();
    analyser->binRaces();
    analyser->saveRacesCsv();
    // The analyser passes to the grid as a raw pointer, so the frame no longer deletes it. The
    // parser stays with the frame, because the analyser keeps using its description.
    m_view = new QUORRacesDataView(this, analyser.release());
}

QUORRacesFrame::~QUORRacesFrame()
{
    // The grid and its analyser go before the description they read.
    DestroyChildren();
}
