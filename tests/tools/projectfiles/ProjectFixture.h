#pragma once

#include "tools/projectfiles/Project.h"

#include "support/TempDir.h"

#include <memory>
#include <string>

// A project file written into the folder and opened as the program opens one.
inline std::unique_ptr<Project> projectFromText(const TempDir& dir, const std::string& xml,
                                                const char* name = "car.quorprj")
{
    const wxString path = dir.file(name);
    TempDir::writeText(path, xml);
    return Project::open(path);
}

// A modern project file: its settings, then the sections given as they stand.
inline std::string projectXml(const std::string& version, int type, const std::string& sections)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuorTuneProjectFile>\n"
           "  <ProjectSettings>\n    <set name=\"car\" firmwareversion=\"" +
           version + "\" type=\"" + std::to_string(type) + "\"/>\n  </ProjectSettings>\n" + sections +
           "</QuorTuneProjectFile>\n";
}
