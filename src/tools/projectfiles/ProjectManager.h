#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class Project;
class wxMenu;
class wxStatusBar;

// Commands of a menu that make sense only with a current project.
struct ProjectMenuEntry
{
    wxMenu* menu = nullptr;
    std::vector<int> ids;
};

// Knows which projects exist and which one is current. One lives for the whole run; it opens
// the projects of "RecentProjects.xml" when made, and writes that list, current first,
// whenever a project is made current.
class ProjectManager
{
public:
    // The list holds a path per project, a few hundred bytes.
    static constexpr size_t kMaxRecentFileBytes = 1024 * 1024;

    ProjectManager();
    virtual ~ProjectManager();

    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // New records for the caller: first the project's base folder, then the project's lines
    // of the given types (see Project::getProjectFiles). None without a project.
    static FirmwareConfigItemList getProjectFiles(const Project* project, const wxArrayString& types);

    // Opens a project file without listing it, at its working path; none when unreadable or
    // foreign.
    static std::unique_ptr<Project> getProject(const wxString& path);
    // The file a user works on for the path: a project shipped in the program's tree is copied
    // into the writable tree's projects folder when first opened, and that copy serves from
    // then on, so edits never reach the shipped file. Any other path comes back as it is; ""
    // when the copy cannot be made (logged).
    static wxString workingPath(const wxString& path);
    // The name in a project file's settings element; empty when it has none.
    static wxString getProjectName(const wxString& path);

    void loadRecentProjects();
    // False, logged, when the file could not be written.
    bool saveRecentProjects();
    void SetCurrPrj(Project* project);
    Project* getCurrPrj() const { return m_currPrj; }
    Project* addProject(const wxString& path);
    // Lists the projects shipped in the program's "quorprojects" folder that are not listed
    // yet, each at its working copy; answers how many were added.
    size_t addShippedProjects();
    bool insertProject(const wxString& path, size_t position);
    bool insertProjectAt(std::unique_ptr<Project> project, size_t position);
    bool moveProject(Project* project, size_t position);
    Project* findProjectByPath(const wxString& path) const;
    Project* findProjectByName(const wxString& name) const;
    Project* findProjectByMenuId(int id, size_t* index = nullptr) const;
    void enableProjectMenus();
    void showCurrentProject();

    const std::vector<std::unique_ptr<Project>>& getProjects() const { return m_projects; }
    const wxString& getRecentFile() const { return m_recentFile; }

    // The main window's status bar, handed over when it exists; not owned.
    wxStatusBar* m_statusBar = nullptr;
    std::vector<ProjectMenuEntry> m_projectMenus;

private:
    Project* m_currPrj = nullptr;
    std::vector<std::unique_ptr<Project>> m_projects;
    wxString m_recentFile;
};

// The program's project manager, made at start-up; never destroyed before the process ends.
extern ProjectManager* g_projectManager;
