/*
 * Lets the user pick, create, verify and configure projects, and keeps the menu entries for known
 * projects in step with the project manager. The ways of picking one, by file, by chooser or by
 * menu entry, yield a Project pointer that is null when nothing was chosen. That pointer goes to
 * selectProject(), which makes it current and rebuilds the menu, or to openProject(), which also
 * uploads its configurations. Commands that work on the current project go through
 * currentProjectOrAsk(), so the user is asked when there is none.
 */
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/configtransfer/FirmwareConfigManager.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/projects/NoProjectDialog.h"
#include "tools/projects/ProjectChooserFrame.h"
#include "tools/projects/ProjectSettingsFrame.h"
#include "tools/projects/ProjectWizard.h"
#include "tools/projects/Unidlg2Test.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <vector>

// The project commands of the main window: the project file dialog, the recent projects of
// the project-upload submenu, and the project wizard, chooser, verify and settings below them.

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
    // Destroying an item changes the menu's item list, so the entries were gathered first and are
    // removed in a second pass.
    for (wxMenuItem* item : listed)
        menu->Destroy(item);
    size_t position = 0;
    // Finds the index of the file command, after which the projects are inserted: with it at index
    // 0 the first project lands at 1 and the second at 2, in the manager's order.
    while (position < menu->GetMenuItemCount() && menu->FindItemByPosition(position)->GetId() != MF_AUDI_CONFIG_OPEN)
        ++position;
    for (const auto& project : m_projectManager->getProjects())
    {
        // An id of -1 means the project has not been listed yet. The id is kept for later
        // rebuilds, so the handler is bound once per project and one click does not upload twice.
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
    // Other ids belong to project entries. An id the manager does not know gives null, which
    // openProject() ignores.
    if (event.GetId() != MF_AUDI_CONFIG_OPEN)
    {
        openProject(m_projectManager->findProjectByMenuId(event.GetId()));
        return;
    }
    openProject(askProjectFile());
}

Project* MainFrame::askProjectFile()
{
    if (!m_projectManager)
        return nullptr;
    wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, Project::kFileFilter, wxFD_OPEN);
    const wxString chosen = FileDialogPath::ask(dialog);
    if (chosen.empty())
        return nullptr;
    // A shipped project is worked on as its copy in the writable tree.
    const wxString path = ProjectManager::workingPath(chosen);
    if (path.empty())
    {
        wxMessageBox("The project cannot be copied to " + DirHelper::getDir(DirHelper::DIR_PROJECTS) +
                         ", where your changes to it are kept.\nSee the program log for the reason.",
                     "Error", wxOK | wxICON_ERROR, this);
        return nullptr;
    }
    // Looked up by its working path first, so opening a file that is already listed reuses its
    // Project.
    Project* project = m_projectManager->findProjectByPath(path);
    if (!project)
        project = m_projectManager->addProject(path);
    if (!project)
        Logger::logMessage(0, "%s", "MainFrame::askProjectFile() not a project file: " + path);
    return project;
}

Project* MainFrame::chooseProject()
{
    if (!m_projectManager)
        return nullptr;
    // The shipped projects are offered too, also before any was opened.
    if (m_projectManager->addShippedProjects() > 0)
        fillRecentProjects();
    ProjectChooserFrame chooser(m_projectManager, this);
    if (chooser.ShowModal() != wxID_OK)
        return nullptr;
    return chooser.getSelectedProject();
}

Project* MainFrame::currentProjectOrAsk()
{
    if (!m_projectManager)
        return nullptr;
    if (Project* current = m_projectManager->getCurrPrj())
        return current;
    int answer = wxID_CANCEL;
    {
        // The braces end the dialog's life before the file dialog or the chooser opens.
        NoProjectDialog dialog(this);
        answer = dialog.ShowModal();
    }
    Project* project = nullptr;
    if (answer == NoProjectDialog::ID_OPEN)
        project = askProjectFile();
    else if (answer == NoProjectDialog::ID_RECENT)
        project = chooseProject();
    // Null after a cancel or a failed choice; selectProject() then changes nothing and the caller
    // gets the null.
    selectProject(project);
    return project;
}

void MainFrame::selectProject(Project* project)
{
    if (!project || !m_projectManager)
        return;
    // The manager must know the new current project before it is shown, and making it current may
    // reorder the list that fillRecentProjects() reads.
    m_projectManager->SetCurrPrj(project);
    m_projectManager->showCurrentProject();
    m_projectManager->enableProjectMenus();
    fillRecentProjects();
}

void MainFrame::openProject(Project* project)
{
    if (!project)
        return;
    selectProject(project);
    uploadProjectConfigs();
}

void MainFrame::OnNewProject(wxCommandEvent&)
{
    if (!m_projectManager)
        return;
    int answer = wxID_CANCEL;
    wxString path;
    {
        const FirmwareInfo device = m_quorTuneController ? m_quorTuneController->getFirmwareInfo() : FirmwareInfo();
        ProjectWizard wizard(device, this);
        answer = wizard.ShowModal();
        path = wizard.getSavedPath();
    }
    // "Save project" writes the file and lists it among the recent ones; "Save and Load"
    // makes it current too.
    if ((answer != wxID_APPLY && answer != wxID_OK) || path.empty())
        return;
    Project* project = m_projectManager->findProjectByPath(path);
    if (!project)
        project = m_projectManager->addProject(path);
    // "Save and Load" arrives as wxID_APPLY. It selects the project but uploads nothing, since it
    // goes through selectProject() and not openProject().
    if (answer == wxID_APPLY)
    {
        selectProject(project);
        return;
    }
    if (project)
    {
        // selectProject() is not called on this branch, so saving the list and rebuilding the menu
        // are done here.
        m_projectManager->saveRecentProjects();
        fillRecentProjects();
    }
}

void MainFrame::OnChooseProject(wxCommandEvent&)
{
    openProject(chooseProject());
}

void MainFrame::OnVerifyProject(wxCommandEvent&)
{
    if (currentProjectOrAsk() && m_configManager)
        m_configManager->verifyProjectConfigs();
}

void MainFrame::OnProjectSettings(wxCommandEvent&)
{
    Project* project = currentProjectOrAsk();
    if (!project)
        return;
    ProjectSettingsFrame settings(this, project, m_projectManager);
    settings.ShowModal();
}

void MainFrame::installProjectDialog()
{
    if (!m_firmwareConfigManager)
        return;
    // The choosers read the current project when they are called, not when they are installed, so
    // a later change of project is picked up. They capture this window, which must therefore
    // outlive their use.
    m_firmwareConfigManager->setProjectFilesChooser([this](wxWindow* parent, wxArrayString& files) {
        wxString header;
        return Unidlg2Test::chooseProjectFiles(parent, m_projectManager ? m_projectManager->getCurrPrj() : nullptr,
                                               "config_upload", files, &header);
    });
    m_firmwareConfigManager->setProjectVerifyChooser([this](wxWindow* parent, wxArrayString& files) {
        return Unidlg2Test::chooseProjectFiles(parent, m_projectManager ? m_projectManager->getCurrPrj() : nullptr,
                                               "config", files, nullptr);
    });
}
