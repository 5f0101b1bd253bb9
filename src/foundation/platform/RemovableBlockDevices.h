#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// One removable disk of this machine, as a card reader with its card shows up.
struct RemovableBlockDevice
{
    wxString name;
    wxString devicePath;
    // "removable media", the size and the vendor's and model's names.
    wxString media;
    // Where the disk or one of its partitions is mounted; empty when nowhere.
    wxString mountPoint;
    uint64_t sizeBytes = 0;

    // The line a user chooses from: path, " (", media, ") Mounted on: " and the mount point.
    wxString describe() const;
};

// Where the disks are looked for: the tests pass a fake tree, the program the system's.
struct RemovableBlockDeviceRoots
{
    wxString sysBlock = "/sys/block";
    wxString mounts = "/proc/self/mounts";
    wxString dev = "/dev";
};

// The removable whole disks from /sys/block (its removable flag set), with their mount points
// from the mounts table. Whole disks only: a card is copied with its partition table.
class RemovableBlockDevices
{
public:
    using Roots = RemovableBlockDeviceRoots;

    // Sorted by name.
    static std::vector<RemovableBlockDevice> list(const Roots& roots = Roots());

    // The device from the texts of its /sys files and the mounts table; false when the disk
    // is not removable or the name cannot be a device name.
    static bool describe(const std::string& name, const std::string& removableText, const std::string& sectorsText,
                         const std::string& vendorText, const std::string& modelText, const std::string& mountsText,
                         const wxString& devDir, RemovableBlockDevice& device);

    // The first mount point of the device or of one of its partitions; empty when none.
    static wxString mountPointOf(const std::string& mountsText, const std::string& devicePath);

    // "1.00 MB" and the like; "no medium" for 0.
    static wxString sizeText(uint64_t bytes);

private:
    RemovableBlockDevices() = delete;
};
