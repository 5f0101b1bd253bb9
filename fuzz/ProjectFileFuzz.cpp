// Any bytes as a project file or as the recent-projects list; the first byte chooses, modulo
// 2. A project is opened, listed for every type, written back with every line changed, one
// deleted and one added, and opened again; a line never comes back without the base first;
// the settings editor's page model is made of it.
// The recent list is read by a manager over a folder of the input's own project files.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareConfigItem.h"
#include "tools/projectfiles/Project.h"
#include "tools/projectfiles/ProjectManager.h"
#include "tools/projects/ProjectSettingsFrame.h"

#include "FuzzSupport.h"

#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
wxString freshProjectFolder(const char* name)
{
    const wxString folder = fuzzTempPath(name);
    std::error_code ignored;
    std::filesystem::remove_all(std::string(folder.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(folder.utf8_str()), ignored);
    return folder;
}

void throughProject(const uint8_t* data, size_t size)
{
    const wxString path = freshProjectFolder("project") + "/p.quorprj";
    if (!writeFuzzInput(path, data, size))
        return;
    std::unique_ptr<Project> project = Project::open(path);
    if (!project)
        return;
    wxArrayString types;
    for (const char* type : {"header", "firmware", "config", "config_download", "firmware_patch"})
        types.Add(type);
    FirmwareConfigItemList items = project->getProjectFiles(types);
    fuzzCheck(!items.empty() && items[0]->type == "base" && types.size() == 3);
    project->getActiveConfigFiles();
    // The settings editor's pages: only element children, and the settings group alone
    // never more than the whole.
    const auto pages = ProjectSettingsFrame::pageModel(project->getRoot(), 0);
    fuzzCheck(ProjectSettingsFrame::pageModel(project->getRoot(), ProjectSettingsFrame::MODE_SETTINGS_ONLY).size() <=
              pages.size());
    std::vector<FirmwareConfigItem*> list;
    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i]->status = i % 3 == 0 ? FirmwareConfigItem::STATUS_CHANGED
                                      : i % 3 == 1 ? FirmwareConfigItem::STATUS_DELETED
                                                   : FirmwareConfigItem::STATUS_LOADED;
        list.push_back(items[i].get());
    }
    FirmwareConfigItem added;
    added.name = "added";
    added.type = "config";
    added.status = FirmwareConfigItem::STATUS_ADDED;
    list.push_back(&added);
    if (project->saveProject(list))
        fuzzCheck(Project::open(path) != nullptr);
}

void throughRecentList(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        ready = true;
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(freshProjectFolder("tree"));
        std::filesystem::create_directories(std::string(DirHelper::getDir(DirHelper::DIR_CONFIG).utf8_str()));
    }
    if (!writeFuzzInput(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "RecentProjects.xml", data, size))
        return;
    ProjectManager manager;
    for (const auto& project : manager.getProjects())
        fuzzCheck(!project->getName().empty());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        throughProject(data + 1, size - 1);
    else
        throughRecentList(data + 1, size - 1);
    return 0;
}
