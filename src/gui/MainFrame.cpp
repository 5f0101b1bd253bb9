#include "gui/MainFrame.h"

#include "common/BuildVariant.h"
#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/QuorGUICommandEvent.h"
#include "common/RecentQuorFiles.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/msgdlg.h>

namespace
{
// A notice over the window that goes away by itself.
class TimedNotice : public wxFrame
{
public:
    TimedNotice(wxWindow* parent, const wxString& title, const wxString& hint, int seconds)
        : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                  wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT),
          m_timer(this)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* heading = new wxStaticText(this, wxID_ANY, title);
        heading->SetFont(heading->GetFont().Bold());
        sizer->Add(heading, 0, wxALL, 8);
        sizer->Add(new wxStaticText(this, wxID_ANY, hint), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizerAndFit(sizer);
        CentreOnParent();
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Destroy(); });
        m_timer.StartOnce(seconds * 1000);
        Show();
    }

private:
    wxTimer m_timer;
};
}

MainFrame::MainFrame(const wxString& title, const wxPoint& position, const wxSize& size,
                     const wxStringToStringHashMap& options)
    : wxFrame(nullptr, wxID_ANY, title, position, size), m_options(options)
{
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_ACTIVATE, &MainFrame::OnActivate, this);
    RecentQuorFiles::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
}

void MainFrame::applyFullScreen(bool fullScreen)
{
    ShowFullScreen(fullScreen, wxFULLSCREEN_ALL);
}

void MainFrame::toggleFullScreen()
{
    const bool entering = !IsFullScreen();
    if (entering)
    {
        new TimedNotice(this, "Full screen mode active!", "Press Shift-F11 to return.", 10);
    }
    applyFullScreen(entering);
}

void MainFrame::selectNextPage(int /*direction*/)
{
    // No document notebook yet, so never two pages to choose from.
}

void MainFrame::openLastLogFile()
{
    const wxArrayString& logs = RecentQuorFiles::getList(true, 10);
    if (logs.empty())
        return;
    QuorGUICommandEvent event(kCommandOpenLogFile);
    event.setVariant(wxVariant(logs[0]));
    AddPendingEvent(event);
}

void MainFrame::setProgramPath(const wxString& path)
{
    m_programPath = path;
}

void MainFrame::createErrorReport(int kind, const wxVariantHash& values)
{
    const auto msg = values.find("msg");
    Logger::logMessage(0, "MainFrame::createErrorReport() kind %d: %s", kind,
                       msg == values.end() ? wxString() : msg->second.GetString());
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

void MainFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive() && !m_optionsDone)
    {
        m_optionsDone = true;
        actOnOptions();
    }
}

void MainFrame::actOnOptions()
{
    // The converter dialog and log playback are not built yet: the request is only logged.
    const auto convert = m_options.find("-convert");
    if (convert != m_options.end())
    {
        Logger::log(Logger::LEVEL_MESSAGE, "MainFrame: convert the raw log " + convert->second);
        return;
    }
    const auto play = m_options.find("-play");
    if (play != m_options.end())
        Logger::log(Logger::LEVEL_MESSAGE, "MainFrame: play the log " + play->second);
}
