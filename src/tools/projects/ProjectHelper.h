#pragma once

// Start-up of the projects.
class ProjectHelper
{
public:
    // Creates the program-wide project manager once.
    static void Init();

private:
    ProjectHelper() = delete;
};
