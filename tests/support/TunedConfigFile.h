#pragma once

#include "foundation/common/DirHelper.h"

#include "support/TempDir.h"

#include <string>

// The shipped default configuration with the rev limit set to the value, as a tuner's file,
// written into the folder as tuned-<value>.quorcfg; empty when the default holds no rev limit
// of 82 to change.
inline wxString tunedConfigFile(const TempDir& folder, const std::string& revLimit)
{
    std::string text =
        TempDir::readText(DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_1.4.0.quorcfg");
    const size_t at = text.find("revLimit=82\n");
    if (at == std::string::npos)
        return wxString();
    text.replace(at, 12, "revLimit=" + revLimit + "\n");
    const wxString path = folder.file("tuned-" + revLimit + ".quorcfg");
    TempDir::writeText(path, text);
    return path;
}
