#pragma once

#include "tools/projects/PropertyGuiItem.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <map>
#include <utility>
#include <vector>

class Project;
class ProjectManager;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxStaticText;
class wxXmlNode;

// Every setting of a project file as a labelled field, one page per top-level group, with a
// list of the manager's projects on the left. Save writes a changed name and firmware
// version back into the file; the other fields only show what the file holds.
class ProjectSettingsFrame : public wxDialog
{
public:
    enum
    {
        ID_SAVE = 1,
        ID_CLOSE = 2
    };
    // Only the group "ProjectSettings".
    static constexpr int MODE_SETTINGS_ONLY = 1;

    // A group's elements, each as its attributes (name, value) in document order.
    struct Group
    {
        wxString name;
        std::vector<std::vector<std::pair<wxString, wxString>>> elements;
    };
    // The pages a project file gives: its root's element children, text and comments left
    // out; none when the root is not a project file's.
    static std::vector<Group> pageModel(const wxXmlNode* root, int mode);

    // With no project, the manager's first one is shown.
    ProjectSettingsFrame(wxWindow* parent, Project* project, ProjectManager* manager, int mode = 0);

    // Shows the project: the pages built afresh, or the fields filled in place.
    void LoadPrj(Project* project, bool buildPages);
    // False, saying why in the user log, when nothing was written.
    bool save();

    wxNotebook* getNotebook() const { return m_notebook; }
    wxListBox* getProjectList() const { return m_projectList; }
    wxStaticText* getPathLabel() const { return m_pathLabel; }
    // The field of a group's element attribute; null when the pages have none.
    PropertyGuiItem* findItem(const wxString& group, size_t element, const wxString& attribute);

private:
    void buildPages(const std::vector<Group>& groups);
    // Whether every group, element and attribute of the model has its field.
    bool pagesCover(const std::vector<Group>& groups) const;
    void OnButton(wxCommandEvent& event);
    void OnProjectChosen(wxCommandEvent& event);

    wxListBox* m_projectList = nullptr;
    wxNotebook* m_notebook = nullptr;
    std::map<wxString, wxPanel*> m_pages;
    wxStaticText* m_pathLabel = nullptr;
    ProjectManager* m_manager;
    int m_mode;
    std::map<wxString, std::vector<std::map<wxString, PropertyGuiItem>>> m_fields;
};
