#include "tools/projectfiles/ProjectManager.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/XmlHelper.h"
#include "tools/projectfiles/Project.h"

#include <wx/buffer.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xml/xml.h>

#include <algorithm>

ProjectManager* g_projectManager = nullptr;

ProjectManager::ProjectManager()
    : m_recentFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml")
{
    Logger::logMessage(0, "%s", "ProjectManager 10");
    loadRecentProjects();
    Logger::logMessage(0, "%s", "ProjectManager 20");
}

ProjectManager::~ProjectManager() = default;

FirmwareConfigItemList ProjectManager::getProjectFiles(const Project* project, const wxArrayString& types)
{
    if (!project)
        return FirmwareConfigItemList();
    wxArrayString asked = types;
    return project->getProjectFiles(asked);
}

std::unique_ptr<Project> ProjectManager::getProject(const wxString& path)
{
    const wxString working = workingPath(path);
    return working.empty() ? nullptr : Project::open(working);
}

wxString ProjectManager::workingPath(const wxString& path)
{
    if (path.empty() || !DirHelper::isInProgramTree(path))
        return path;
    const wxString projects = DirHelper::getDir(DirHelper::DIR_PROJECTS);
    if (projects.empty())
        return wxString();
    wxFileName source(path);
    source.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName shipped = wxFileName::DirName(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "quorprojects");
    shipped.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // Below the shipped projects folder the copy keeps its place in the tree; from anywhere
    // else in the program's tree it goes to the top of the projects folder.
    const wxString shippedPrefix = shipped.GetPathWithSep();
    const wxString relative = source.GetFullPath().StartsWith(shippedPrefix)
                                  ? source.GetFullPath().Mid(shippedPrefix.length())
                                  : source.GetFullName();
    const wxString copy = projects + DirHelper::getSeparator() + relative;
    if (wxFileName::FileExists(copy))
        return copy;
    // A file that is no project is refused where it lies; nothing of it is copied.
    if (!Project::open(path))
        return path;
    wxMemoryBuffer bytes;
    bool read = false;
    {
        wxLogNull quiet;
        wxFFile in(source.GetFullPath(), "rb");
        const wxFileOffset length = in.IsOpened() ? in.Length() : -1;
        if (length >= 0 && static_cast<size_t>(length) <= Project::kMaxFileBytes)
        {
            const size_t size = static_cast<size_t>(length);
            read = in.Read(bytes.GetWriteBuf(size), size) == size;
            bytes.UngetWriteBuf(read ? size : 0);
        }
    }
    wxString reason = "the shipped file cannot be read";
    if (read && DirHelper::makePath(wxFileName(copy).GetPath()) &&
        FileHelper::writeAtomically(copy, bytes.GetData(), bytes.GetDataLen(), &reason))
    {
        Logger::logMessage(0, "%s", "ProjectManager::workingPath() " + path + " copied to " + copy);
        return copy;
    }
    Logger::log(Logger::LEVEL_ERROR, "ProjectManager::workingPath() cannot copy " + path + " to " + copy + ": " + reason);
    return wxString();
}

wxString ProjectManager::getProjectName(const wxString& path)
{
    // Said before the toolkit's own messages are silenced: the program's log names the file.
    const wxString refused = Project::checkFile(path);
    if (!refused.empty())
    {
        Logger::logMessage(0, "%s", "ProjectManager::getProjectName() " + path + " refused: " + refused);
        return wxString();
    }
    wxXmlDocument doc;
    wxLogNull quiet;
    if (!BoundedXmlReader::loadFile(doc, path, Project::kMaxFileBytes) || !doc.GetRoot() ||
        doc.GetRoot()->GetName() != Project::kRoot)
        return wxString();
    wxXmlNode* settings = XmlFindChild("ProjectSettings", doc.GetRoot());
    wxXmlNode* set = settings ? XmlFindChild("set", settings) : nullptr;
    return set ? set->GetAttribute("name", wxString()) : wxString();
}

void ProjectManager::loadRecentProjects()
{
    wxXmlDocument doc;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(m_recentFile) ||
            !BoundedXmlReader::loadFile(doc, m_recentFile, kMaxRecentFileBytes, "UTF-8",
                                        wxXMLDOC_KEEP_WHITESPACE_NODES) ||
            !doc.GetRoot() ||
            doc.GetRoot()->GetName() != "RecentProjects")
            return;
    }
    for (wxXmlNode* node = doc.GetRoot()->GetChildren(); node; node = node->GetNext())
    {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "File")
            continue;
        const wxString path = node->GetAttribute("path", wxString());
        if (getProjectName(path).empty())
            continue;
        Logger::logMessage(0, "%s", "filename=" + path);
        if (std::unique_ptr<Project> project = getProject(path))
            m_projects.push_back(std::move(project));
    }
}

bool ProjectManager::saveRecentProjects()
{
    if (m_projects.empty())
        return true;
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "RecentProjects");
    doc.SetRoot(root);
    for (size_t i = 0; i < m_projects.size(); ++i)
    {
        Logger::logMessage(0, "%i", static_cast<int>(i));
        auto* file = new wxXmlNode(wxXML_ELEMENT_NODE, "File");
        file->AddAttribute("path", m_projects[i]->getPath());
        root->AddChild(file);
    }
    bool saved = false;
    {
        wxLogNull quiet;
        saved = doc.Save(m_recentFile, 1);
    }
    if (!saved)
        Logger::log(Logger::LEVEL_ERROR, "ProjectManager::saveRecentProjects() could not write " + m_recentFile);
    return saved;
}

void ProjectManager::SetCurrPrj(Project* project)
{
    Logger::logMessage(0, "ProjectManager::SetCurrPrj p= %p", static_cast<void*>(project));
    m_currPrj = project;
    moveProject(project, 0);
    Logger::logMessage(0, "%s", "ProjectManager::SetCurrPrj 2");
    Logger::logMessage(0, "%s", "ProjectManager::SetCurrPrj 3");
    if (project)
    {
        saveRecentProjects();
        Logger::logMessage(0, "%s", "ProjectManager::SetCurrPrj 4");
    }
}

Project* ProjectManager::addProject(const wxString& path)
{
    Logger::logMessage(0, "%s", "filename=" + path);
    std::unique_ptr<Project> project = getProject(path);
    if (!project)
        return nullptr;
    m_projects.push_back(std::move(project));
    return m_projects.back().get();
}

size_t ProjectManager::addShippedProjects()
{
    const wxString folder = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "quorprojects";
    wxArrayString shipped;
    if (wxDir::Exists(folder))
    {
        wxLogNull quiet;
        wxDir::GetAllFiles(folder, &shipped, "*.quorprj", wxDIR_FILES);
    }
    shipped.Sort();
    size_t added = 0;
    for (const wxString& path : shipped)
    {
        const wxString working = workingPath(path);
        if (working.empty() || findProjectByPath(working) || findProjectByPath(path))
            continue;
        if (addProject(working))
            ++added;
    }
    return added;
}

bool ProjectManager::insertProject(const wxString& path, size_t position)
{
    std::unique_ptr<Project> project = getProject(path);
    if (!project)
        return false;
    return insertProjectAt(std::move(project), position);
}

bool ProjectManager::insertProjectAt(std::unique_ptr<Project> project, size_t position)
{
    if (!project)
        return false;
    m_projects.insert(m_projects.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_projects.size())),
                      std::move(project));
    return true;
}

bool ProjectManager::moveProject(Project* project, size_t position)
{
    const auto found = std::find_if(m_projects.begin(), m_projects.end(),
                                    [project](const std::unique_ptr<Project>& p) { return p.get() == project; });
    if (!project || found == m_projects.end())
        return false;
    std::unique_ptr<Project> moved = std::move(*found);
    m_projects.erase(found);
    return insertProjectAt(std::move(moved), position);
}

Project* ProjectManager::findProjectByPath(const wxString& path) const
{
    for (const auto& project : m_projects)
        if (project->getPath() == path)
            return project.get();
    return nullptr;
}

Project* ProjectManager::findProjectByName(const wxString& name) const
{
    for (const auto& project : m_projects)
        if (project->getName() == name)
            return project.get();
    return nullptr;
}

Project* ProjectManager::findProjectByMenuId(int id, size_t* index) const
{
    for (size_t i = 0; i < m_projects.size(); ++i)
        if (m_projects[i]->getMenuId() == id)
        {
            if (index)
                *index = i;
            return m_projects[i].get();
        }
    return nullptr;
}

void ProjectManager::enableProjectMenus()
{
    for (const ProjectMenuEntry& entry : m_projectMenus)
        for (int id : entry.ids)
            if (entry.menu && entry.menu->FindItem(id))
                entry.menu->Enable(id, m_currPrj != nullptr);
}

void ProjectManager::showCurrentProject()
{
    if (!m_statusBar || m_statusBar->GetFieldsCount() < 3)
        return;
    m_statusBar->SetStatusText("Project: " + (m_currPrj ? m_currPrj->getName() : wxString("none")), 2);
}
