/*
 * Frames the scrolled list of ECU directories with an apply and a cancel button. Either button
 * destroys the list and then passes the event on to wxDialog, which closes the window; only OK
 * saves first.
 */
#include "tools/ecuconnect/AddECUDirDialog.h"

#include "tools/ecuconnect/AddECUDirScrolled.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(AddECUDirDialog, wxDialog)
    EVT_BUTTON(wxID_OK, AddECUDirDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, AddECUDirDialog::OnCancel)
wxEND_EVENT_TABLE()

AddECUDirDialog::AddECUDirDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Add directories to ECU database manually", wxDefaultPosition, wxSize(480, 320))
{
    m_panel = new AddECUDirScrolled(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    if (wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL))
    {
        // Only the caption changes; the id stays wxID_OK, so the event table still matches.
        if (buttons->GetAffirmativeButton())
            buttons->GetAffirmativeButton()->SetLabel("Apply and save");
        sizer->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    }
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // Fit has resized the dialog to its contents, so the intended size is set again.
    SetSize(480, 320);
}

AddECUDirDialog::~AddECUDirDialog() = default;

void AddECUDirDialog::dropPanel()
{
    if (!m_panel)
        return;
    m_panel->Destroy();
    m_panel = nullptr;
}

void AddECUDirDialog::OnOk(wxCommandEvent& event)
{
    // Saving reads the check boxes, so it must come before the panel is dropped.
    if (m_panel)
        m_panel->applyAndSave();
    dropPanel();
    event.Skip();
}

void AddECUDirDialog::OnCancel(wxCommandEvent& event)
{
    dropPanel();
    event.Skip();
}
