#include "gui/ProjectManager.h"

ProjectManager* g_projectManager = nullptr;

ProjectManager::ProjectManager() = default;

ProjectManager::~ProjectManager() = default;
