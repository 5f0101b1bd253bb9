#include "tools/configtransfer/DifferentConfigDialog.h"

#include "tools/configtransfer/DcHeadPanel.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(DifferentConfigDialog, wxDialog)
    EVT_RADIOBUTTON(DifferentConfigDialog::ID_WRITE, DifferentConfigDialog::OnRadioSelected)
    EVT_RADIOBUTTON(DifferentConfigDialog::ID_DROP, DifferentConfigDialog::OnRadioSelected)
wxEND_EVENT_TABLE()

DifferentConfigDialog::DifferentConfigDialog(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title)
{
    createControls();
}

void DifferentConfigDialog::createControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_headPanel = new DcHeadPanel(this, wxID_ANY, WRITE_CHANGES);
    mainSizer->Add(m_headPanel, 0, wxEXPAND, 0);

    auto* inner = new wxBoxSizer(wxVERTICAL);
    m_write = new wxRadioButton(this, ID_WRITE, "Write changes to ECU(recommended) ", wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    inner->Add(m_write, 0, wxALL, 5);
    inner->Add(20, 20);
    m_drop = new wxRadioButton(this, ID_DROP, "Drop changes and refresh config from ECU");
    inner->Add(m_drop, 0, wxALL, 5);
    inner->Add(20, 20);
    mainSizer->Add(inner, 0, wxALL, 15);

    mainSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    SetSizerAndFit(mainSizer);

    m_write->SetValue(true);
}

int DifferentConfigDialog::getSelection() const
{
    if (m_write->GetValue())
        return WRITE_CHANGES;
    if (m_drop->GetValue())
        return DROP_CHANGES;
    return WRITE_CHANGES;
}

void DifferentConfigDialog::OnRadioSelected(wxCommandEvent& event)
{
    m_headPanel->setPicture(event.GetId() == ID_DROP ? DROP_CHANGES : WRITE_CHANGES);
}
