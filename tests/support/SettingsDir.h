#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "support/TempDir.h"

#include <wx/utils.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

// A program tree in a temporary directory with the two settings files registered
// (0 k5gui.cfg, 1 gui.cfg); the file objects are dropped unsaved when it goes.
class SettingsDir
{
public:
    using KeysByGroup = std::map<std::string, std::vector<std::string>>;

    SettingsDir()
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        ConfigBase::registerConfigFiles();
    }
    ~SettingsDir() { ConfigBase::destroyConfigFiles(); }
    SettingsDir(const SettingsDir&) = delete;
    SettingsDir& operator=(const SettingsDir&) = delete;

    static ConfigFile* settings() { return getConfigFile(0); }
    static ConfigFile* windowState() { return getConfigFile(1); }
    static wxString configDir() { return DirHelper::getDir(DirHelper::DIR_CONFIG, true); }

    // Must come before the file's first use: the object reads its file once.
    static void writeFile(int index, const std::string& text) { TempDir::writeText(getConfigFilePath(index), text); }
    // The file's text as its managers wrote it: the end entry each save puts on the last two
    // lines is left out there (and only there), as the cut checks of the files test it.
    static std::string fileText(int index)
    {
        const std::string text = TempDir::readText(getConfigFilePath(index));
        const std::string end = std::string("[") + ConfigFile::kEndGroup + "]\n" + ConfigFile::kEndKey + "=1\n";
        if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0)
            return text.substr(0, text.size() - end.size());
        return text;
    }

    // The keys of each group as the file on disk holds them, in file order; "/" for the root;
    // without the end entry, as fileText.
    static KeysByGroup keysOnDisk(int index)
    {
        KeysByGroup keys;
        std::istringstream in(fileText(index));
        std::string group = "/";
        for (std::string line; std::getline(in, line);)
        {
            if (line.empty())
                continue;
            if (line.front() == '[' && line.back() == ']')
                group = line.substr(1, line.size() - 2);
            else if (line.find('=') != std::string::npos)
                keys[group].push_back(line.substr(0, line.find('=')));
        }
        return keys;
    }

private:
    TempDir m_root;
};
