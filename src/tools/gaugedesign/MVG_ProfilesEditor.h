#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/frame.h>

#include <vector>

class GaugeDescManager;
class MultiGraphDescManager;
class wxButton;
class wxComboBox;
class wxTextCtrl;

// Lists the log graph's descriptor and theme profiles side by side: retitles, deletes (after
// warning which gauge groups use the profile) and opens the kind's editor on the selected one.
class MVG_ProfilesEditor : public wxFrame
{
public:
    enum
    {
        ID_DESCRIPTOR_LIST = 0,
        ID_THEME_LIST = 1,
        ID_SET_DESCRIPTOR = 2,
        ID_SET_THEME = 3,
        ID_DELETE_DESCRIPTOR = 4,
        ID_DELETE_THEME = 5,
        ID_OPEN_DESCRIPTOR = 6,
        ID_OPEN_THEME = 7
    };

    // For creation by class name only.
    MVG_ProfilesEditor();
    // Fills and shows the frame.
    MVG_ProfilesEditor(wxWindow* parent, GaugeDescManager* descManager);

    // The index to select afterwards, or -1 to keep the profile selected before.
    void refreshDescriptorList(int select);
    void refreshThemeList(int select);
    void renameSelectedDescriptor();
    void renameSelectedTheme();
    void deleteSelectedDescriptor();
    void deleteSelectedTheme();
    void openDescriptorEditor();
    void openThemeEditor();

    wxComboBox* getDescriptorList() const { return m_descriptorList; }
    wxComboBox* getThemeList() const { return m_themeList; }
    wxTextCtrl* getDescriptorTitle() const { return m_descriptorTitle; }
    wxTextCtrl* getThemeTitle() const { return m_themeTitle; }
    wxButton* getDeleteDescriptorButton() const { return m_deleteDescriptor; }
    wxButton* getDeleteThemeButton() const { return m_deleteTheme; }
    // The profile id of a list entry; 0 for none.
    static long idAt(const std::vector<long>& ids, int index);
    long selectedDescriptorId() const;
    long selectedThemeId() const;

private:
    void createControls();
    // Lists keep the ids by position, so two profiles of one title stay apart.
    static void fillProfileList(wxComboBox* list, const wxVariantHashArray& rows, std::vector<long>& ids);
    void refreshList(bool themes, int select);
    void renameSelected(bool themes);
    void deleteSelected(bool themes);
    // Whether an editor of this kind is open on the profile: it holds the profile's object.
    bool isEditorOpen(bool themes, long id) const;

    void OnProfileSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    GaugeDescManager* m_descManager = nullptr;
    MultiGraphDescManager* m_store = nullptr;
    wxComboBox* m_descriptorList = nullptr;
    wxComboBox* m_themeList = nullptr;
    std::vector<long> m_descriptorIds;
    std::vector<long> m_themeIds;
    wxTextCtrl* m_descriptorTitle = nullptr;
    wxTextCtrl* m_themeTitle = nullptr;
    wxButton* m_deleteDescriptor = nullptr;
    wxButton* m_deleteTheme = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MVG_ProfilesEditor);
    wxDECLARE_EVENT_TABLE();
};
