#include "gui/MainFrame.h"

#include "common/BuildVariant.h"
#include "common/Logger.h"

#include <wx/msgdlg.h>

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                     const wxStringToStringHashMap& options)
    : wxFrame(nullptr, wxID_ANY, title, position, size), m_options(options)
{
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
}

void MainFrame::applyFullScreen(bool fullScreen)
{
    ShowFullScreen(fullScreen, wxFULLSCREEN_ALL);
}

void MainFrame::toggleFullScreen()
{
    applyFullScreen(!IsFullScreen());
}

void MainFrame::selectNextPage(int /*direction*/)
{
    // No document notebook yet.
}

void MainFrame::openLastLogFile()
{
    // No recent-files list yet.
}

void MainFrame::setProgramPath(const wxString& path)
{
    m_programPath = path;
}

bool MainFrame::confirmExit(wxWindow* parent)
{
    if (BuildVariant::isConsole())
        return true;
    wxMessageDialog dialog(parent, "Are you sure you want to exit QuorTune?", "Confirm exit",
                           wxYES_NO | wxICON_QUESTION);
    return dialog.ShowModal() == wxID_YES;
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !confirmExit(this))
    {
        event.Veto();
        return;
    }
    Logger::logMessage(0, "MainFrame::OnClose()");
    Destroy();
}
