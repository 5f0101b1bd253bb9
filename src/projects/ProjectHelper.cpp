/*
 * Creates the global project manager once; later calls keep the existing one.
 */
#include "projects/ProjectHelper.h"

#include "projectfiles/ProjectManager.h"

void ProjectHelper::Init()
{
    if (!g_projectManager)
        g_projectManager = new ProjectManager();
}
