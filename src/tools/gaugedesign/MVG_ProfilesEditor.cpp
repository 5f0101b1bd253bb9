#include "tools/gaugedesign/MVG_ProfilesEditor.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/Logger.h"
#include "tools/gaugedesign/MVG_DescEditor.h"
#include "tools/gaugedesign/MVG_ThemeEditor.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <map>

wxIMPLEMENT_DYNAMIC_CLASS(MVG_ProfilesEditor, wxFrame);

wxBEGIN_EVENT_TABLE(MVG_ProfilesEditor, wxFrame)
    EVT_COMBOBOX(MVG_ProfilesEditor::ID_DESCRIPTOR_LIST, MVG_ProfilesEditor::OnProfileSelected)
    EVT_COMBOBOX(MVG_ProfilesEditor::ID_THEME_LIST, MVG_ProfilesEditor::OnProfileSelected)
    EVT_BUTTON(MVG_ProfilesEditor::ID_DELETE_DESCRIPTOR, MVG_ProfilesEditor::OnButton)
    EVT_BUTTON(MVG_ProfilesEditor::ID_DELETE_THEME, MVG_ProfilesEditor::OnButton)
    EVT_BUTTON(MVG_ProfilesEditor::ID_OPEN_DESCRIPTOR, MVG_ProfilesEditor::OnButton)
    EVT_BUTTON(MVG_ProfilesEditor::ID_OPEN_THEME, MVG_ProfilesEditor::OnButton)
    EVT_BUTTON(MVG_ProfilesEditor::ID_SET_DESCRIPTOR, MVG_ProfilesEditor::OnButton)
    EVT_BUTTON(MVG_ProfilesEditor::ID_SET_THEME, MVG_ProfilesEditor::OnButton)
wxEND_EVENT_TABLE()

MVG_ProfilesEditor::MVG_ProfilesEditor() = default;

MVG_ProfilesEditor::MVG_ProfilesEditor(wxWindow* parent, GaugeDescManager* descManager)
    : wxFrame(parent, wxID_ANY, "Multi Graph descriptor and theme profiles editor", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE)
    , m_descManager(descManager)
    , m_store(descManager != nullptr ? descManager->getMultiGraphDescManager() : nullptr)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    ProgramIcon::apply(this);
    createControls();
}

void MVG_ProfilesEditor::createControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    const wxString columnTitles[] = {"Descriptors", "Themes"};
    for (int column = 0; column < 2; ++column)
    {
        const bool themes = column == 1;
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, columnTitles[column]);
        auto* available = new wxStaticBoxSizer(wxHORIZONTAL, this, "Available profiles");
        auto* list = new wxComboBox(this, themes ? ID_THEME_LIST : ID_DESCRIPTOR_LIST, wxString(), wxDefaultPosition,
                                    wxDefaultSize, 0, nullptr, wxCB_READONLY);
        available->Add(list, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        available->Add(new wxButton(this, themes ? ID_OPEN_THEME : ID_OPEN_DESCRIPTOR, "Open editor",
                                    wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                       0, wxALL, 5);
        auto* titleBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Set profile title");
        auto* title = new wxTextCtrl(this, wxID_ANY);
        titleBox->Add(title, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        titleBox->Add(new wxButton(this, themes ? ID_SET_THEME : ID_SET_DESCRIPTOR, "Set", wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT),
                      0, wxALL, 5);
        auto* deleteBox = new wxStaticBoxSizer(wxVERTICAL, this, "Delete profile");
        auto* remove = new wxButton(this, themes ? ID_DELETE_THEME : ID_DELETE_DESCRIPTOR,
                                    themes ? "Delete theme" : "Delete descriptor", wxDefaultPosition, wxDefaultSize,
                                    wxBU_EXACTFIT);
        deleteBox->Add(remove, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        box->Add(available, 0, wxEXPAND | wxALL, 5);
        box->Add(titleBox, 0, wxEXPAND | wxALL, 5);
        box->Add(deleteBox, 0, wxEXPAND | wxALL, 5);
        top->Add(box, 1, wxALL, 5);
        (themes ? m_themeList : m_descriptorList) = list;
        (themes ? m_themeTitle : m_descriptorTitle) = title;
        (themes ? m_deleteTheme : m_deleteDescriptor) = remove;
    }
    refreshDescriptorList(0);
    refreshThemeList(0);
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    Show();
    ScreenFit::fitContent(this);
}

long MVG_ProfilesEditor::idAt(const std::vector<long>& ids, int index)
{
    return index >= 0 && static_cast<size_t>(index) < ids.size() ? ids[static_cast<size_t>(index)] : 0;
}

long MVG_ProfilesEditor::selectedDescriptorId() const
{
    return idAt(m_descriptorIds, m_descriptorList->GetSelection());
}

long MVG_ProfilesEditor::selectedThemeId() const
{
    return idAt(m_themeIds, m_themeList->GetSelection());
}

void MVG_ProfilesEditor::fillProfileList(wxComboBox* list, const wxVariantHashArray& rows, std::vector<long>& ids)
{
    const long remembered = idAt(ids, list->GetSelection());
    list->Clear();
    ids.clear();
    int reselect = wxNOT_FOUND;
    for (size_t i = 0; i < rows.GetCount(); ++i)
    {
        const wxVariantHash& row = rows[i];
        const auto id = row.find("id");
        const auto title = row.find("title");
        const long value = id != row.end() && !id->second.IsNull() ? id->second.GetLong() : 0;
        list->Append(title != row.end() ? title->second.MakeString() : wxString());
        ids.push_back(value);
        if (value == remembered && remembered != 0 && reselect == wxNOT_FOUND)
            reselect = static_cast<int>(i);
    }
    list->SetSelection(reselect);
}

void MVG_ProfilesEditor::refreshList(bool themes, int select)
{
    wxComboBox* list = themes ? m_themeList : m_descriptorList;
    std::vector<long>& ids = themes ? m_themeIds : m_descriptorIds;
    wxVariantHashArray rows;
    try
    {
        if (m_store != nullptr)
        {
            if (themes)
                m_store->getThemeList(rows);
            else
                m_store->getProfileList(rows);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "MVG_ProfilesEditor: reading the profiles failed: %s", e.GetMessage());
        rows.Clear();
    }
    fillProfileList(list, rows, ids);
    if (select != -1)
        list->SetSelection(select >= 0 && static_cast<unsigned>(select) < list->GetCount() ? select : wxNOT_FOUND);
    const int selection = list->GetSelection();
    (themes ? m_themeTitle : m_descriptorTitle)
        ->ChangeValue(selection != wxNOT_FOUND ? list->GetString(static_cast<unsigned>(selection)) : wxString());
    (themes ? m_deleteTheme : m_deleteDescriptor)->Enable(list->GetCount() > 1);
}

void MVG_ProfilesEditor::refreshDescriptorList(int select)
{
    refreshList(false, select);
}

void MVG_ProfilesEditor::refreshThemeList(int select)
{
    refreshList(true, select);
}

void MVG_ProfilesEditor::renameSelected(bool themes)
{
    wxComboBox* list = themes ? m_themeList : m_descriptorList;
    const int selection = list->GetSelection();
    const wxString newTitle = (themes ? m_themeTitle : m_descriptorTitle)->GetValue();
    const wxString oldTitle = selection != wxNOT_FOUND ? list->GetString(static_cast<unsigned>(selection)) : "";
    if (newTitle == oldTitle || m_store == nullptr)
        return;
    const int id = static_cast<int>(themes ? selectedThemeId() : selectedDescriptorId());
    try
    {
        if (themes)
            m_store->renameTheme(id, newTitle);
        else
            m_store->renameProfile(id, newTitle);
    }
    catch (const wxSQLite3Exception& e)
    {
        wxMessageBox("The profile title could not be stored: " + e.GetMessage(), "Error", wxOK | wxICON_ERROR);
    }
    refreshList(themes, -1);
}

void MVG_ProfilesEditor::renameSelectedDescriptor()
{
    renameSelected(false);
}

void MVG_ProfilesEditor::renameSelectedTheme()
{
    renameSelected(true);
}

bool MVG_ProfilesEditor::isEditorOpen(bool themes, long id) const
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        if (window->IsBeingDeleted())
            continue;
        if (!themes)
        {
            if (auto* editor = wxDynamicCast(window, MVG_DescEditor))
                if (editor->getProfileId() == id)
                    return true;
        }
        else if (auto* editor = wxDynamicCast(window, MVG_ThemeEditor))
        {
            if (editor->getThemeId() == id)
                return true;
        }
    }
    return false;
}

void MVG_ProfilesEditor::deleteSelected(bool themes)
{
    if (wxMessageBox("Dou you really want to delete the selected profile?", "Confirm", wxYES_NO | wxICON_QUESTION) !=
        wxYES)
        return;
    const long id = themes ? selectedThemeId() : selectedDescriptorId();
    if (isEditorOpen(themes, id))
    {
        wxMessageBox("The profile is open in an editor. Close the editor first.", "Warning", wxOK | wxICON_WARNING);
        return;
    }

    // Usage comes only from the gauge-group store; without an answer nothing is deleted.
    std::map<wxString, std::vector<wxVariantHash>> usage;
    auto* groups = m_descManager != nullptr ? dynamic_cast<GaugeGroupManagerSQL*>(m_descManager->getGroupManager())
                                            : nullptr;
    try
    {
        if (groups == nullptr || !groups->getGaugesWhere(usage, themes ? "gauges.theme" : "descriptor", wxVariant(id)))
        {
            wxMessageBox("Could not check which gauge groups use the profile. Nothing was deleted.", "Error",
                         wxOK | wxICON_ERROR);
            return;
        }
    }
    catch (const GroupManagerException& e)
    {
        wxMessageBox(e.getMessage() + "\nNothing was deleted.", "Error", wxOK | wxICON_ERROR);
        return;
    }

    if (!usage.empty())
    {
        wxString message =
            themes ? "This theme profile are using in next groups:\n" : "This descriptor profile are using in next groups:\n";
        for (const auto& group : usage)
            message += group.first + wxString::Format(": %i gauge(s)\n", static_cast<int>(group.second.size()));
        message += "\n\nRealy want to delete?";
        if (wxMessageBox(message, "Warning", wxOK | wxCANCEL | wxICON_QUESTION) != wxOK)
            return;
    }
    try
    {
        if (m_store != nullptr)
        {
            if (themes)
                m_store->DeleteTheme(static_cast<int>(id));
            else
                m_store->DeleteProfile(static_cast<int>(id));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        wxMessageBox("The profile could not be deleted: " + e.GetMessage(), "Error", wxOK | wxICON_ERROR);
    }
    refreshList(themes, 0);
}

void MVG_ProfilesEditor::deleteSelectedDescriptor()
{
    deleteSelected(false);
}

void MVG_ProfilesEditor::deleteSelectedTheme()
{
    deleteSelected(true);
}

void MVG_ProfilesEditor::openDescriptorEditor()
{
    if (m_descriptorList->GetSelection() == wxNOT_FOUND)
        return;
    auto* editor = new MVG_DescEditor(this, m_descManager, selectedDescriptorId());
    editor->createControls(0, 0);
    editor->Show();
}

void MVG_ProfilesEditor::openThemeEditor()
{
    if (m_themeList->GetSelection() == wxNOT_FOUND)
        return;
    // It shows itself.
    new MVG_ThemeEditor(this, m_descManager, selectedThemeId());
}

void MVG_ProfilesEditor::OnProfileSelected(wxCommandEvent& event)
{
    (event.GetId() == ID_THEME_LIST ? m_themeTitle : m_descriptorTitle)->ChangeValue(event.GetString());
}

void MVG_ProfilesEditor::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_SET_DESCRIPTOR: renameSelectedDescriptor(); break;
    case ID_SET_THEME: renameSelectedTheme(); break;
    case ID_DELETE_DESCRIPTOR: deleteSelectedDescriptor(); break;
    case ID_DELETE_THEME: deleteSelectedTheme(); break;
    case ID_OPEN_DESCRIPTOR: openDescriptorEditor(); break;
    case ID_OPEN_THEME: openThemeEditor(); break;
    default: break;
    }
}
