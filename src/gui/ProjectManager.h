#pragma once

// Knows which projects exist and which one is current. One lives for the whole run.
class ProjectManager
{
public:
    ProjectManager();
    virtual ~ProjectManager();
};

// The program's project manager, made at start-up; never destroyed before the process ends.
extern ProjectManager* g_projectManager;
