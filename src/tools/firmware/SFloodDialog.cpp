#include "tools/firmware/SFloodDialog.h"

#include "foundation/common/HtmlText.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "ecu/eculink/ECUInfo.h"
#include "shell/gui/DialogEnd.h"
#include "ecudata/realtime/SFloodProcess.h"

#include <wx/button.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
wxDEFINE_EVENT(EVT_SFLOOD_RESULT, wxCommandEvent);
}

const int SFloodDialog::ID_START = wxNewId();
const int SFloodDialog::ID_STOP = wxNewId();
const int SFloodDialog::ID_CLOSE = wxNewId();

SFloodDialog::SFloodDialog(wxWindow* parent, SFloodProcess* process)
    : wxDialog(parent, wxID_ANY, "Orbel emergency revival dialog", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_process(process)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_statusText = new wxStaticText(this, wxID_ANY, "Status: Stopped", wxDefaultPosition, wxSize(400, -1));
    m_statusText->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    sizer->Add(m_statusText, 0, wxALL, 8);

    // The catalogue writes the steps as HTML; a static text shows them as lines.
    const wxString steps = HtmlText::toPlain(QuorMessageHashHelper::GetQuorMsg("orbel_sflood_steps").getContent());
    sizer->Add(new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(steps)), 0, wxALL, 1);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(360, -1), wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_startButton = new wxButton(this, ID_START, "Start");
    m_stopButton = new wxButton(this, ID_STOP, "Stop");
    m_closeButton = new wxButton(this, ID_CLOSE, "Close");
    buttons->Add(m_startButton, 0, wxALL, 5);
    buttons->Add(m_stopButton, 0, wxALL, 5);
    buttons->Add(m_closeButton, 0, wxALL, 5);
    sizer->Add(buttons, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_stopButton->Disable();

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);

    Bind(wxEVT_BUTTON, &SFloodDialog::OnButton, this, ID_START);
    Bind(wxEVT_BUTTON, &SFloodDialog::OnButton, this, ID_STOP);
    Bind(wxEVT_BUTTON, &SFloodDialog::OnButton, this, ID_CLOSE);
    Bind(EVT_SFLOOD_RESULT, &SFloodDialog::OnResult, this);
    Bind(wxEVT_CLOSE_WINDOW, &SFloodDialog::OnClose, this);
}

void SFloodDialog::notify(int value)
{
    m_result = value;
    wxCommandEvent event(EVT_SFLOOD_RESULT, -1);
    AddPendingEvent(event);
}

void SFloodDialog::setStatus(const wxString& text)
{
    m_statusText->SetLabel("Status: " + text);
}

wxString SFloodDialog::getStatus() const
{
    return m_statusText->GetLabel();
}

void SFloodDialog::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    m_result = -1;
    if (id == ID_START)
        switchSearch(true);
    else if (id == ID_STOP)
        switchSearch(false);
    else if (id == ID_CLOSE)
        close();
}

void SFloodDialog::switchSearch(bool on)
{
    m_startButton->Enable(!on);
    m_stopButton->Enable(on);
    if (m_process)
    {
        if (on)
            m_process->start();
        else
            m_process->stop();
    }
    setStatus(on ? "Searching..." : "Stopped");
}

void SFloodDialog::close()
{
    if (m_process)
        m_process->stop();
    DialogEnd::endOrHide(*this, 0);
}

void SFloodDialog::OnResult(wxCommandEvent&)
{
    const int result = m_result.load();
    // A result that a Stop or a new Start overtook is no longer this search's.
    if (!m_stopButton->IsEnabled())
        return;
    if (result == 1 || result == 2)
        setStatus(ECUInfo::deviceTypeToString(result) + " Boot Mode found!");
    else
        setStatus("Device not found!");
    m_startButton->Enable();
    m_stopButton->Disable();
}

void SFloodDialog::OnClose(wxCloseEvent&)
{
    // The close box ends the flood as Close does, so the port is not left flooded.
    close();
}
