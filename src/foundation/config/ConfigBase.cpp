#include "foundation/config/ConfigBase.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/DeviceConfigHelper.h"

#include <map>
#include <memory>
#include <vector>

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

// The connection entries, which take their reader's defaults when absent: a k5gui.cfg cut
// short is told with those it lacks. The windows' file has no such entries.
std::vector<wxString> neededIn(int index)
{
    if (index != SETTINGS_PROGRAM)
        return {};
    return {"port",
            "timeout",
            "rterrorcount",
            "interWriteDelay",
            "preferredBaudrate",
            "firmwareUploadBaudrate",
            "sdcard/baudrate",
            "communication/mode",
            "communication/tcp/ip",
            "communication/tcp/timeout",
            "communication/serial/baudrate"};
}
}

void ConfigBase::registerConfigFiles()
{
    fileNames()[SETTINGS_PROGRAM] = "k5gui.cfg";
    fileNames()[SETTINGS_WINDOWS] = "gui.cfg";
}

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
    return (stores[index] = std::make_unique<ConfigFile>(path, neededIn(index))).get();
}

wxString getDeviceGroupFile(ConfigFile* file, int deviceType)
{
    return DeviceConfigHelper::getGroupFile(file, deviceType);
}

wxString getDeviceGaugesFile(ConfigFile* file, int deviceType)
{
    if (!file)
        return wxString();
    const wxString saved = file->getPath();
    const wxString name = DeviceConfigHelper::getGaugesFile(file, deviceType);
    file->setPath(saved);
    return name;
}

void ConfigBase::getGroupArray(const wxString& group, wxStringToStringHashMap& entries)
{
    Logger::logMessage(0, "%s", "-------------Helper::getEntryHash-------------------" + group);
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (!file)
        return;
    const wxString saved = file->getPath();
    file->setPath(group);
    wxString name;
    long index = 0;
    bool more = file->getFirstEntry(name, index);
    Logger::logMessage(0, "dummy1=%ld", index);
    while (more)
    {
        wxString value;
        if (!file->read(name, value))
            value.clear();
        // Any group may be read this way; a stored secret stays out of the log.
        const wxString shown = name.Lower().Contains("password") ? wxString("****") : value;
        Logger::logMessage(0, "%s", "ConfigBase::getGroupArray() group: " + name + ", value: " + shown + ", " +
                                        wxString::Format("%ld", index));
        entries[name] = value;
        more = file->getNextEntry(name, index);
    }
    Logger::logMessage(0, "dummy2=%ld", index);
    file->setPath(saved);
}
