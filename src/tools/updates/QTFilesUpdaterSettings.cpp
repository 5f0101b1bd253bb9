#include "tools/updates/QTFilesUpdaterSettings.h"

#include "foundation/config/ConfigFile.h"
#include "shell/gui/HelpHelper.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(QTFilesUpdaterSettings, wxDialog)
    EVT_BUTTON(wxID_ANY, QTFilesUpdaterSettings::OnButton)
    EVT_CHAR_HOOK(QTFilesUpdaterSettings::OnCharHook)
wxEND_EVENT_TABLE()

namespace
{
const char* const kPolicyKey = "/updates/update";
}

const char* const QTFilesUpdaterSettings::kHelpTopic = "Automatic file updates (description and settings)";

int QTFilesUpdaterSettings::storedPolicy(ConfigFile* config)
{
    long policy = 0;
    if (!config || !config->read(kPolicyKey, policy))
        return 0;
    return policy >= 0 && policy <= 2 ? static_cast<int>(policy) : 0;
}

QTFilesUpdaterSettings::QTFilesUpdaterSettings(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Automatic updates", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS),
      m_config(getConfigFile(SETTINGS_PROGRAM))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Automatic updates");
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Check for updates"), 0, wxEXPAND | wxALL, 5);
    const wxString labels[] = {"Never update files", "Show confirmation dialog on update", "Update automatically"};
    m_policyChoice = new wxChoice(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, labels);
    m_shownPolicy = storedPolicy(m_config);
    m_policyChoice->SetSelection(m_shownPolicy);
    grid->Add(m_policyChoice, 1, wxEXPAND | wxALL, 5);
    box->Add(grid, 1, wxEXPAND | wxALL, 5);
    sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    if (wxSizer* buttons = CreateButtonSizer(wxOK | wxCANCEL))
        sizer->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void QTFilesUpdaterSettings::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK)
    {
        const int selected = m_policyChoice->GetSelection();
        const int policy = selected >= 0 && selected <= 2 ? selected : 0;
        if (m_config && policy != m_shownPolicy)
        {
            m_config->write(kPolicyKey, wxString::Format("%d", policy));
            m_config->save();
        }
        EndModal(wxID_OK);
    }
    else if (event.GetId() == wxID_CANCEL)
        EndModal(wxID_CANCEL);
    else
        // The dialog's own handling would end the modal display a second time.
        event.Skip();
}

void QTFilesUpdaterSettings::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_F1)
    {
        HelpHelper::displayHelp(kHelpTopic);
        return;
    }
    event.Skip();
}
