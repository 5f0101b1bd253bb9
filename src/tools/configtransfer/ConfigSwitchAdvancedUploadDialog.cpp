#include "tools/configtransfer/ConfigSwitchAdvancedUploadDialog.h"

#include "tools/configtransfer/CFGSW_HeadPanel.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(ConfigSwitchAdvancedUploadDialog, wxDialog)
    EVT_RADIOBUTTON(ConfigSwitchAdvancedUploadDialog::ID_UPLOAD_A, ConfigSwitchAdvancedUploadDialog::OnRadioSelected)
    EVT_RADIOBUTTON(ConfigSwitchAdvancedUploadDialog::ID_UPLOAD_B, ConfigSwitchAdvancedUploadDialog::OnRadioSelected)
    EVT_RADIOBUTTON(ConfigSwitchAdvancedUploadDialog::ID_UPLOAD_BOTH,
                    ConfigSwitchAdvancedUploadDialog::OnRadioSelected)
wxEND_EVENT_TABLE()

ConfigSwitchAdvancedUploadDialog::ConfigSwitchAdvancedUploadDialog(wxWindow* parent, int switchState,
                                                                   wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title), m_switchState(switchState)
{
    createControls();
}

void ConfigSwitchAdvancedUploadDialog::createControls()
{
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    m_headPanel = new CFGSW_HeadPanel(this, wxID_ANY, UPLOAD_BOTH);
    mainSizer->Add(m_headPanel, 0, wxEXPAND, 0);

    auto* inner = new wxBoxSizer(wxVERTICAL);
    // The first button opens the group, so the three exclude each other.
    m_uploadBoth = new wxRadioButton(this, ID_UPLOAD_BOTH, "Upload to A and B (recommended) ", wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    inner->Add(m_uploadBoth, 0, wxALL, 5);
    inner->Add(new wxStaticText(this, wxID_ANY,
                                "This uploads the same config to table A and B.\n"
                                "\t Select it if confswitch not in use"),
               0, wxLEFT, 25);
    inner->Add(20, 20);
    m_uploadA = new wxRadioButton(this, ID_UPLOAD_A, "Upload to A only");
    inner->Add(m_uploadA, 0, wxALL, 5);
    auto* textA = new wxStaticText(this, wxID_ANY, "This uploads the config to table A only");
    inner->Add(textA, 0, wxLEFT, 25);
    inner->Add(20, 20);
    m_uploadB = new wxRadioButton(this, ID_UPLOAD_B, "Upload to B only");
    inner->Add(m_uploadB, 0, wxALL, 5);
    auto* textB = new wxStaticText(this, wxID_ANY, "This uploads the config to table B only");
    inner->Add(textB, 0, wxLEFT, 25);
    inner->Add(20, 20);
    mainSizer->Add(inner, 0, wxALL, 15);

    mainSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 10);
    SetSizerAndFit(mainSizer);

    m_uploadBoth->SetValue(true);
    // Without a live switch value nobody knows which table is in use.
    const bool singleTables = m_switchState == 0 || m_switchState == 1;
    m_uploadA->Enable(singleTables);
    textA->Enable(singleTables);
    m_uploadB->Enable(singleTables);
    textB->Enable(singleTables);
}

int ConfigSwitchAdvancedUploadDialog::getUploadConfigType() const
{
    if (m_uploadA->GetValue())
        return UPLOAD_A;
    if (m_uploadB->GetValue())
        return UPLOAD_B;
    return UPLOAD_BOTH;
}

void ConfigSwitchAdvancedUploadDialog::OnRadioSelected(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_UPLOAD_A:
        m_headPanel->setPicture(UPLOAD_A);
        break;
    case ID_UPLOAD_B:
        m_headPanel->setPicture(UPLOAD_B);
        break;
    default:
        m_headPanel->setPicture(UPLOAD_BOTH);
        break;
    }
}
