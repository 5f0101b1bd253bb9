/*
 * Turns a project's XML tree into notebook pages of text fields and writes two of those fields
 * back. pageModel flattens the tree into groups, elements and attributes, and LoadPrj either
 * builds controls from that model or refills the existing ones when they cover it. The controls
 * are found again by group name, element position and attribute name, so these three keys must
 * match between model and pages. The path label is more than display: save uses its text to find
 * the project it changes.
 */
#include "tools/projects/ProjectSettingsFrame.h"

#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/XmlHelper.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

namespace
{
// The two settings Save writes back; every other field only shows the file.
bool isWritten(const wxString& group, size_t element, const wxString& attribute)
{
    // Position 0 is the group's first element, so an attribute of the same name in a later element
    // stays read only.
    return group == "ProjectSettings" && element == 0 && (attribute == "name" || attribute == "firmwareversion");
}
}

// Walks two levels below the root and reads attributes only. A root with one group of one element
// and another of two gives two groups holding one and two attribute lists. A group without
// elements is kept with an empty list and so still gets a page.
std::vector<ProjectSettingsFrame::Group> ProjectSettingsFrame::pageModel(const wxXmlNode* root, int mode)
{
    std::vector<Group> groups;
    if (!root || root->GetName() != Project::kRoot)
        return groups;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // The mode is tested as a bit, so other bits may be set beside it.
        if ((mode & MODE_SETTINGS_ONLY) && child->GetName() != "ProjectSettings")
            continue;
        Group group;
        group.name = child->GetName();
        for (const wxXmlNode* node = child->GetChildren(); node; node = node->GetNext())
        {
            if (node->GetType() != wxXML_ELEMENT_NODE)
                continue;
            // An element without attributes still adds an empty list, which keeps the position of
            // each later element equal to its place in the file.
            std::vector<std::pair<wxString, wxString>> attributes;
            for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
                attributes.emplace_back(a->GetName(), a->GetValue());
            group.elements.push_back(std::move(attributes));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

ProjectSettingsFrame::ProjectSettingsFrame(wxWindow* parent, Project* project, ProjectManager* manager, int mode)
    : wxDialog(parent, wxID_ANY, project ? project->getName() : wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN),
      m_manager(manager), m_mode(mode)
{
    m_projectList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    m_notebook = new wxNotebook(this, wxID_ANY);
    m_pathLabel = new wxStaticText(this, wxID_ANY, wxString());
    auto* save = new wxButton(this, ID_SAVE, "Save");
    auto* close = new wxButton(this, ID_CLOSE, "Close");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_projectList->SetMinSize(wxSize(80, -1));
    row->Add(m_projectList, 0, wxEXPAND | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_pathLabel, 0, wxEXPAND | wxALL, 5);
    column->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(save, 0, wxALL, 5);
    buttons->Add(close, 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT);
    row->Add(column, 1, wxEXPAND);
    SetSizer(row);

    Bind(wxEVT_BUTTON, &ProjectSettingsFrame::OnButton, this, ID_SAVE);
    Bind(wxEVT_BUTTON, &ProjectSettingsFrame::OnButton, this, ID_CLOSE);
    m_projectList->Bind(wxEVT_LISTBOX, &ProjectSettingsFrame::OnProjectChosen, this);

    if (m_manager && !m_manager->getProjects().empty())
    {
        // The rows follow the manager's order, and OnProjectChosen relies on it when it uses the
        // row number as an index.
        for (const auto& listed : m_manager->getProjects())
            m_projectList->Append(listed->getName());
        m_projectList->SetSelection(0);
        // Setting a selection from code sends no list event, so the first load has to be called
        // directly.
        LoadPrj(project ? project : m_manager->getProjects().front().get(), true);
    }
    // Fitting comes after the load, so the minimum size takes in the pages just built.
    row->Fit(this);
    SetMinSize(GetSize());
}

// Checks the position before indexing and looks the name up without creating an entry. The
// returned pointer leads into m_fields and is valid only until buildPages clears that map.
PropertyGuiItem* ProjectSettingsFrame::findItem(const wxString& group, size_t element, const wxString& attribute)
{
    const auto found = m_fields.find(group);
    if (found == m_fields.end() || element >= found->second.size())
        return nullptr;
    const auto item = found->second[element].find(attribute);
    return item == found->second[element].end() ? nullptr : &item->second;
}

void ProjectSettingsFrame::buildPages(const std::vector<Group>& groups)
{
    // Deleting the pages destroys the controls on them, so both maps must be emptied too or they
    // would keep dangling pointers.
    m_notebook->DeleteAllPages();
    m_pages.clear();
    m_fields.clear();
    for (const Group& group : groups)
    {
        // The entry is created even for a group without elements; pagesCover would otherwise ask
        // for a rebuild each time.
        auto& elements = m_fields[group.name];
        auto* panel = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
        m_pages[group.name] = panel;
        auto* grids = new wxBoxSizer(wxHORIZONTAL);
        for (size_t e = 0; e < group.elements.size(); ++e)
        {
            // Added before the attributes are read, so an element that has none still holds its
            // position.
            elements.emplace_back();
            auto* grid = new wxGridBagSizer(0, 0);
            int row = 0;
            for (const auto& attribute : group.elements[e])
            {
                PropertyGuiItem item;
                item.label = new wxStaticText(panel, wxID_ANY, attribute.first, wxDefaultPosition, wxDefaultSize,
                                              wxALIGN_RIGHT);
                grid->Add(item.label, wxGBPosition(row, 0), wxDefaultSpan,
                          wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
                // Whether a field can be edited is settled here by its style; enabling it later in
                // LoadPrj does not make a read-only field writable.
                const long style = isWritten(group.name, e, attribute.first) ? 0 : wxTE_READONLY;
                item.field = new wxTextCtrl(panel, wxID_ANY, attribute.second, wxDefaultPosition, wxSize(150, 25), style);
                item.field->SetSize(item.field->GetBestSize());
                grid->Add(item.field, wxGBPosition(row, 1), wxDefaultSpan, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);
                // The panel owns both controls as their parent window; the map only serves to
                // reach them.
                elements.back()[attribute.first] = item;
                ++row;
            }
            // Each element becomes one grid of label and field rows, and the grids stand side by
            // side on the page.
            grids->Add(grid, 0, wxALL, 3);
        }
        panel->SetSizer(grids);
        grids->Fit(panel);
        panel->SetMinSize(panel->GetSize());
        m_notebook->AddPage(panel, group.name, false);
    }
}

// Compares in one direction only: pages may have more than the model needs. Pages built for three
// elements cover a project with two, while a project with four forces a rebuild.
bool ProjectSettingsFrame::pagesCover(const std::vector<Group>& groups) const
{
    for (const Group& group : groups)
    {
        const auto found = m_fields.find(group.name);
        // A page taken out by an earlier load still has its fields in the map, so its presence in
        // the notebook is checked as well. The at() call finds its key because buildPages fills
        // both maps under the same names.
        if (found == m_fields.end() || found->second.size() < group.elements.size() ||
            m_notebook->FindPage(m_pages.at(group.name)) == wxNOT_FOUND)
            return false;
        for (size_t e = 0; e < group.elements.size(); ++e)
            for (const auto& attribute : group.elements[e])
                if (found->second[e].count(attribute.first) == 0)
                    return false;
    }
    return true;
}

void ProjectSettingsFrame::LoadPrj(Project* project, bool build)
{
    // Returning here leaves the window untouched, path label included, so save still works on the
    // project shown before.
    if (!project || !project->getRoot() || project->getRoot()->GetName() != Project::kRoot)
        return;
    m_pathLabel->SetLabel(project->getPath());
    SetSize(GetBestSize());
    Logger::logMessage(0, "ProjectSettingsFrame::LoadPrj prj=%p", static_cast<void*>(project));
    SetTitle(project->getName() + " settings");
    const std::vector<Group> groups = pageModel(project->getRoot(), m_mode);
    // A project with groups, elements or attributes the pages lack gets pages of its own.
    if (build || !pagesCover(groups))
        buildPages(groups);
    else
    {
        // All fields are disabled first and only those the new project has are enabled again, so a
        // leftover field stays grey.
        for (auto& group : m_fields)
            for (auto& element : group.second)
                for (auto& item : element)
                    item.second.field->Disable();
        for (const Group& group : groups)
            for (size_t e = 0; e < group.elements.size(); ++e)
                for (const auto& attribute : group.elements[e])
                {
                    // These lookups hit existing entries because pagesCover has just confirmed
                    // them; without that check the element index could run past the vector.
                    PropertyGuiItem& item = m_fields[group.name][e][attribute.first];
                    item.field->Enable();
                    // ChangeValue sets the text without sending a text event.
                    item.field->ChangeValue(attribute.second);
                }
    }
    // After a fresh build each page has its group and nothing is removed. After a refill, pages
    // whose group the project lacks are taken out.
    for (const auto& page : m_pages)
    {
        bool present = false;
        for (const Group& group : groups)
            present = present || group.name == page.first;
        const int index = m_notebook->FindPage(page.second);
        if (!present && index != wxNOT_FOUND)
        {
            page.second->Hide();
            // RemovePage drops the tab but does not destroy the panel, so the pointer in m_pages
            // stays valid for the next FindPage.
            m_notebook->RemovePage(static_cast<size_t>(index));
        }
    }
}

// Each lookup runs only if the one before it succeeded, so a null manager, an unknown path or an
// absent node all end in the single warning below. Nothing has been changed by then.
bool ProjectSettingsFrame::save()
{
    Project* project = m_manager ? m_manager->findProjectByPath(m_pathLabel->GetLabel()) : nullptr;
    wxXmlNode* settings = project ? XmlFindChild("ProjectSettings", project->getRoot()) : nullptr;
    wxXmlNode* set = settings ? XmlFindChild("set", settings) : nullptr;
    PropertyGuiItem* name = findItem("ProjectSettings", 0, "name");
    PropertyGuiItem* version = findItem("ProjectSettings", 0, "firmwareversion");
    if (!set || !name || !version)
    {
        UserLog::log(UserLog::KIND_WARNING, "The project settings cannot be saved: the file has no name and firmware version to change.");
        return false;
    }
    const wxString newName = name->field->GetValue();
    // Each value goes into both the XML node and the project object, so the tree and the object
    // agree before saveFile runs.
    XmlSetProperty(set, "name", newName, false);
    project->setName(newName);
    XmlSetProperty(set, "firmwareversion", version->field->GetValue(), false);
    project->setFirmwareVersion(version->field->GetValue());
    // The outcome is held until the end, because the display, the list row and the title follow
    // the name now set in the project.
    const bool written = project->saveFile();
    m_manager->showCurrentProject();
    const int selected = m_projectList->GetSelection();
    if (selected != wxNOT_FOUND)
        m_projectList->SetString(static_cast<unsigned>(selected), newName);
    SetTitle(newName + " settings");
    return written;
}

void ProjectSettingsFrame::OnButton(wxCommandEvent& event)
{
    // Saving leaves the dialog open whatever the result; only Close ends it.
    if (event.GetId() == ID_SAVE)
        save();
    else
        EndModal(wxID_OK);
}

void ProjectSettingsFrame::OnProjectChosen(wxCommandEvent&)
{
    // The rows were filled once in the constructor, so the index is checked against the manager's
    // present list. Passing false lets LoadPrj reuse the fields.
    const int selected = m_projectList->GetSelection();
    if (m_manager && selected != wxNOT_FOUND && static_cast<size_t>(selected) < m_manager->getProjects().size())
        LoadPrj(m_manager->getProjects()[static_cast<size_t>(selected)].get(), false);
}
