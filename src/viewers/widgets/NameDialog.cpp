/*
 * Builds a small modal form with a name field and, on request, a list of types from the descriptor
 * store. The values are read straight from the controls, which are children of the dialog, so a
 * caller reads them before destroying it.
 */
#include "viewers/widgets/NameDialog.h"

#include "viewers/widgets/GaugeDescManager.h"

#include <wx/arrstr.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

NameDialog::NameDialog(wxWindow* parent, const wxString& name, bool askType, GaugeDescManager* store)
{
    Create(parent, wxID_ANY, wxS("Name:"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_nameText = new wxTextCtrl(this, wxID_ANY, name, wxDefaultPosition, wxDefaultSize, 0);
    sizer->Add(m_nameText, 0, wxALL | wxEXPAND, 5);
    if (askType && store != nullptr)
    {
        wxArrayString types;
        store->GetTypeList(types);
        m_typeBox = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                   wxCB_READONLY | wxCB_SORT);
        m_typeBox->Append(types);
        // The first type is preselected, so confirming at once still yields a type; with an empty
        // list there is nothing to select.
        if (!types.empty())
            m_typeBox->SetSelection(0);
        sizer->Add(10, 10);
        sizer->Add(new wxStaticText(this, wxID_ANY, wxS("The descriptor type is null!\nPlease select a type:")), 0,
                   wxLEFT | wxRIGHT, 5);
        sizer->Add(m_typeBox, 0, wxALL | wxEXPAND, 5);
    }
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

wxString NameDialog::getName() const
{
    return m_nameText->GetValue();
}

wxString NameDialog::getType() const
{
    // The box exists only if the constructor was asked for a type and had a store.
    return m_typeBox != nullptr ? m_typeBox->GetValue() : wxString();
}
