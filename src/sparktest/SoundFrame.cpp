#include "sparktest/SoundFrame.h"

#include "common/BuildVariant.h"
#include "common/Logger.h"
#include "sparktest/AudioPanel.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

SoundFrame::SoundFrame(wxWindow* parent, const wxString& title, int x, int y, AudioBackend* backend)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y), wxSize(650, 590), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT)
{
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_GET_PULSE_TRAIN, "Get Pulse Train", "Get Pulse Train");
    fileMenu->Append(wxID_EXIT, _("&Quit\tAlt-F4"), _("Quit the application"));
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    SetMenuBar(menuBar);

    SetStatusBar(new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP));

    m_audioPanel = new AudioPanel(this, backend);

    Bind(wxEVT_MENU, &SoundFrame::OnGetPulseTrain, this, ID_GET_PULSE_TRAIN);
    Bind(wxEVT_MENU, &SoundFrame::OnQuit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &SoundFrame::OnAbout, this, wxID_ABOUT);
    Logger::logMessage(0, "SoundFrame::SoundFrame end");
}

void SoundFrame::OnGetPulseTrain(wxCommandEvent&)
{
}

void SoundFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

wxString SoundFrame::aboutText()
{
    // The toolkit that runs, not the one the program was first written for.
    return wxString::Format("This is the About dialog of the sound sample.\nWelcome to %s on %s",
                            wxGetLibraryVersionInfo().GetVersionString(), wxGetOsDescription());
}

void SoundFrame::OnAbout(wxCommandEvent&)
{
    wxMessageBox(aboutText(), "About", wxOK | wxICON_INFORMATION, this);
}
