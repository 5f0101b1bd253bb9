/*
 * Maps configuration indexes to file names and keeps one ConfigFile for each index, created on the
 * first request. getConfigFile() registers the names itself when none are known, whereas
 * getConfigFilePath() alone returns an empty string until they are.
 */
#include "config/ConfigBase.h"

#include "common/DirHelper.h"
#include "config/ConfigFile.h"

#include <map>
#include <memory>

namespace
{
std::map<int, wxString>& fileNames()
{
    static std::map<int, wxString> names;
    return names;
}

std::map<int, std::unique_ptr<ConfigFile>>& files()
{
    static std::map<int, std::unique_ptr<ConfigFile>> stores;
    return stores;
}
}

void ConfigBase::registerConfigFiles()
{
    fileNames()[0] = "k5gui.cfg";
    fileNames()[1] = "gui.cfg";
}

// Destroys the stores, so pointers obtained from getConfigFile() dangle afterwards. A later
// request registers the names again and builds a new store.
void ConfigBase::destroyConfigFiles()
{
    fileNames().clear();
    files().clear();
}

wxString getConfigFilePath(int index)
{
    const auto name = fileNames().find(index);
    if (name == fileNames().end())
        return wxString();
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + name->second;
}

ConfigFile* getConfigFile(int index)
{
    auto& stores = files();
    const auto found = stores.find(index);
    if (found != stores.end())
        return found->second.get();
    if (fileNames().empty())
        ConfigBase::registerConfigFiles();
    const wxString path = getConfigFilePath(index);
    if (path.empty())
        return nullptr;
    return (stores[index] = std::make_unique<ConfigFile>(path)).get();
}
