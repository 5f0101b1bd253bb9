#include "mainwindow/MainFrame.h"

#include "common/FileDialogPath.h"
#include "common/Logger.h"
#include "gui/FirmwareConfigManager.h"
#include "gui/Project.h"
#include "gui/ProjectManager.h"
#include "projects/Unidlg2Test.h"
#include "mainwindow/MainFrameCommands.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <vector>

// The project commands of the main window: the project file dialog and the recent projects
// of the project-upload submenu.

void MainFrame::fillRecentProjects()
{
    wxMenuBar* bar = GetMenuBar();
    wxMenu* menu = nullptr;
    if (!bar || !m_projectManager || !bar->FindItem(MF_AUDI_CONFIG_OPEN, &menu) || !menu)
        return;
    // Rebuilt whole: making a project current moves it to the top.
    std::vector<wxMenuItem*> listed;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (m_projectManager->findProjectByMenuId(item->GetId()))
            listed.push_back(item);
    for (wxMenuItem* item : listed)
        menu->Destroy(item);
    size_t position = 0;
    while (position < menu->GetMenuItemCount() && menu->FindItemByPosition(position)->GetId() != MF_AUDI_CONFIG_OPEN)
        ++position;
    for (const auto& project : m_projectManager->getProjects())
    {
        if (project->getMenuId() == -1)
        {
            project->setMenuId(wxWindow::NewControlId());
            Bind(wxEVT_MENU, &MainFrame::OnAudiConfigUpload, this, project->getMenuId());
        }
        const wxString label =
            project->getName().empty() ? wxFileName(project->getPath()).GetName() : project->getName();
        // A path that climbs with ".." is shown where it leads.
        wxFileName shown(project->getPath());
        shown.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        menu->Insert(++position, project->getMenuId(), label, shown.GetFullPath());
        menu->Enable(project->getMenuId(), menu->IsEnabled(MF_AUDI_CONFIG_OPEN));
    }
}

void MainFrame::OnAudiConfigUpload(wxCommandEvent& event)
{
    if (!m_projectManager)
        return;
    if (event.GetId() != MF_AUDI_CONFIG_OPEN)
    {
        openProject(m_projectManager->findProjectByMenuId(event.GetId()));
        return;
    }
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, Project::kFileFilter, wxFD_OPEN);
    const wxString path = FileDialogPath::ask(dialog);
    if (path.empty())
        return;
    Project* project = m_projectManager->findProjectByPath(path);
    if (!project)
        project = m_projectManager->addProject(path);
    if (!project)
    {
        Logger::logMessage(0, "%s", "MainFrame::OnAudiConfigUpload() not a project file: " + path);
        return;
    }
    openProject(project);
}

void MainFrame::openProject(Project* project)
{
    if (!project)
        return;
    m_projectManager->SetCurrPrj(project);
    m_projectManager->showCurrentProject();
    m_projectManager->enableProjectMenus();
    fillRecentProjects();
    uploadProjectConfigs();
}

void MainFrame::installProjectDialog()
{
    if (!m_firmwareConfigManager)
        return;
    m_firmwareConfigManager->setProjectFilesChooser([this](wxWindow* parent, wxArrayString& files) {
        wxString header;
        return Unidlg2Test::chooseProjectFiles(parent, m_projectManager ? m_projectManager->getCurrPrj() : nullptr,
                                               "config_upload", files, &header);
    });
}
