/*
 * Creates the global project manager on the first call; later calls keep it.
 */
#include "tools/projects/ProjectHelper.h"

#include "tools/projectfiles/ProjectManager.h"

void ProjectHelper::Init()
{
    if (!g_projectManager)
        g_projectManager = new ProjectManager();
}
