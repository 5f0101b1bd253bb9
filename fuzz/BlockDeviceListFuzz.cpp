// The list of removable disks over any /sys texts and mounts table: the input's parts
// (split at NUL bytes) become a disk's name, its removable, size, vendor and model files and
// the mounts table of a fake tree, read both from the texts and from the files.
#include "foundation/platform/RemovableBlockDevices.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Every input writes files: in memory where the machine has a tmpfs, so a busy disk does not
// slow the run down to a crawl.
wxString scratchPath(const char* name)
{
    static std::string shm;
    if (shm.empty())
    {
        std::string pattern = "/dev/shm/tb-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]))
        {
            shm = pattern;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(shm, ignored);
            });
        }
        else
            shm = "-";
    }
    if (shm == "-")
        return fuzzTempPath(name);
    return wxString::FromUTF8((shm + "/" + name).c_str());
}

std::vector<std::string> partsOf(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 && parts.size() < 6)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(6);
    return parts;
}

void writeText(const wxString& path, const std::string& text)
{
    std::ofstream out(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc);
    out << text;
}

void checkDevice(const RemovableBlockDevice& device, const wxString& devDir)
{
    fuzzCheck(device.devicePath.StartsWith(devDir + "/"));
    fuzzCheck(device.describe().StartsWith(device.devicePath + " (" + device.media + ") Mounted on: "));
    fuzzCheck(device.sizeBytes % 512 == 0);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const std::vector<std::string> parts = partsOf(data, size);
    const std::string& name = parts[0];
    RemovableBlockDevice device;
    if (RemovableBlockDevices::describe(name, parts[1], parts[2], parts[3], parts[4], parts[5], "/dev", device))
        checkDevice(device, "/dev");
    (void)RemovableBlockDevices::mountPointOf(parts[5], "/dev/" + name);

    static const wxString root = scratchPath("tree");
    static bool made = false;
    if (!made)
    {
        wxFileName::Mkdir(root + "/sys/block/sdz/device", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        made = true;
    }
    const wxString disk = root + "/sys/block/sdz/";
    writeText(disk + "removable", parts[1]);
    writeText(disk + "size", parts[2]);
    writeText(disk + "device/vendor", parts[3]);
    writeText(disk + "device/model", parts[4]);
    writeText(root + "/mounts", parts[5]);
    RemovableBlockDeviceRoots roots;
    roots.sysBlock = root + "/sys/block";
    roots.mounts = root + "/mounts";
    roots.dev = "/dev";
    const std::vector<RemovableBlockDevice> devices = RemovableBlockDevices::list(roots);
    fuzzCheck(devices.size() <= 1);
    for (const RemovableBlockDevice& listed : devices)
        checkDevice(listed, "/dev");
    return 0;
}
