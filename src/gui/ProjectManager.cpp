/*
 * Defines the global manager pointer and builds a caller-owned list of a project's file records.
 * getProjectFiles puts a made-up base record first, then copies the project's lines whose type was
 * asked for, so the project itself stays unchanged.
 */
#include "gui/ProjectManager.h"

#include "gui/Project.h"

ProjectManager* g_projectManager = nullptr;

ProjectManager::ProjectManager() = default;

ProjectManager::~ProjectManager() = default;

FirmwareConfigItemList ProjectManager::getProjectFiles(const Project* project, const wxArrayString& types)
{
    FirmwareConfigItemList files;
    // Without a project the list is empty and lacks even the base record.
    if (!project)
        return files;
    auto base = std::make_unique<FirmwareConfigItem>();
    base->type = "base";
    base->name = "Base";
    base->value = project->getBaseFolder();
    base->parentName = "Base";
    base->active = base->validate = true;
    // Taken before the move empties base; the record stays at the same address, so firmware copies
    // can point to it as their parent.
    FirmwareConfigItem* baseLine = base.get();
    files.push_back(std::move(base));

    for (const auto& line : project->getFiles())
    {
        // Index compares case-sensitively by default, so "Firmware" would not select "firmware".
        if (!line || types.Index(line->type) == wxNOT_FOUND)
            continue;
        auto copy = std::make_unique<FirmwareConfigItem>(*line);
        if (copy->type == "firmware")
        {
            copy->name = "Hex file";
            copy->value = project->uses16x14() ? "my_make.16x14/quor.hex" : "quor.hex";
            copy->parentName = "Base";
            copy->parent = baseLine;
        }
        else
        {
            // The project's own parent pointers mean nothing in the caller's list.
            copy->parent = nullptr;
        }
        files.push_back(std::move(copy));
    }
    return files;
}
