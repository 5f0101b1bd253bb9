#pragma once

class wxStatusBar;

// Knows which projects exist and which one is current. One lives for the whole run.
class ProjectManager
{
public:
    ProjectManager();
    virtual ~ProjectManager();

    // The main window's status bar, handed over when it exists; not owned.
    wxStatusBar* m_statusBar = nullptr;
};

// The program's project manager, made at start-up; never destroyed before the process ends.
extern ProjectManager* g_projectManager;
