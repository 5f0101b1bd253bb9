#include "projects/ProjectHelper.h"

#include "gui/ProjectManager.h"

void ProjectHelper::Init()
{
    if (!g_projectManager)
        g_projectManager = new ProjectManager();
}
