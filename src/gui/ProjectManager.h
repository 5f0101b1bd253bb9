#pragma once

#include "config/FirmwareConfigItem.h"

#include <wx/arrstr.h>

class Project;
class wxStatusBar;

// Knows which projects exist and which one is current. One lives for the whole run.
class ProjectManager
{
public:
    ProjectManager();
    virtual ~ProjectManager();

    // New records for the caller: first the project's base folder ("base"), then the
    // project's lines of the given types in its order. The "firmware" line is the project's
    // image of the build it uses.
    static FirmwareConfigItemList getProjectFiles(const Project* project, const wxArrayString& types);

    // The main window's status bar, handed over when it exists; not owned.
    wxStatusBar* m_statusBar = nullptr;
};

// The program's project manager, made at start-up; never destroyed before the process ends.
extern ProjectManager* g_projectManager;
