/*
 * Holds the controls and the steps that the editor's pages share, while the derived page supplies
 * the labels and the store calls. buildControls has to run before setNames or showText, because
 * both use control pointers that are null until then. The event table names the pure virtual
 * OnNameSelected, so a choice in the list lands in the derived page's override.
 */
#include "viewers/rtdatastat/PageBase.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const long ID_EXPRESSION_NAME = wxNewId();

wxBEGIN_EVENT_TABLE(PageBase, wxPanel)
    EVT_COMBOBOX(ID_EXPRESSION_NAME, PageBase::OnNameSelected)
wxEND_EVENT_TABLE()

PageBase::PageBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
}

void PageBase::buildControls(const wxString& nameLabel, const wxString& editorLabel)
{
    auto* sizer = new wxFlexGridSizer(2, 5, 5);
    // Not read-only: a new name is typed here before it is saved.
    m_nameCombo = new wxComboBox(this, ID_EXPRESSION_NAME, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxCB_DROPDOWN | wxCB_SORT);
    m_editor = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    sizer->Add(new wxStaticText(this, wxID_ANY, nameLabel), 0, wxALL, 5);
    sizer->Add(m_nameCombo, 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxStaticText(this, wxID_ANY, editorLabel), 0, wxALL, 5);
    sizer->Add(m_editor, 0, wxEXPAND | wxALL, 5);
    // Both indexes count from 0: column 1 holds the controls and row 1 the editor, so the editor
    // gets the spare height.
    sizer->AddGrowableCol(1);
    sizer->AddGrowableRow(1);
    SetSizer(sizer);
    sizer->Fit(this);
}

void PageBase::setNames(const ExpressionSQL::EntryList& entries)
{
    wxArrayString names;
    for (const wxStringToStringHashMap& entry : entries)
    {
        const wxStringToStringHashMap::const_iterator name = entry.find("name");
        if (name != entry.end())
            names.Add(name->second);
    }
    // Clearing first lets the list be filled again without doubling its names.
    m_nameCombo->Clear();
    m_nameCombo->Append(names);
}

void PageBase::showText(const wxString& text)
{
    if (!text.empty())
        m_editor->SetValue(text);
}
