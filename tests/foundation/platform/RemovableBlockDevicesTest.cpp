/*
 * Checks how removable disks are found from a sysfs-like tree and a mounts table, using a fake
 * tree so that the results do not depend on the machine's own disks. The first two tests run the
 * whole listing, down to the lines shown for each disk. The others give tables of raw text to the
 * separate functions that accept a disk, find its mount point and write its size.
 */
#include "foundation/platform/RemovableBlockDevices.h"

#include "support/FakeBlockDevices.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps the order of the list, so one comparison covers order and wording together.
std::vector<wxString> describedOf(const std::vector<RemovableBlockDevice>& devices)
{
    std::vector<wxString> lines;
    for (const RemovableBlockDevice& device : devices)
        lines.push_back(device.describe());
    return lines;
}
}

TEST(RemovableBlockDevicesTest, OnlyRemovableDisksAreListedWithMediaAndMountPoint)
{
    FakeBlockDevices tree;
    // Two fixed disks must stay out, although one of them is mounted, while the empty card slot is
    // still listed.
    tree.add("sda", false, FakeBlockDevices::otherCard(4096), "ATA", "Fixed disk");
    tree.add("sdb", true, FakeBlockDevices::logCard(1 << 20, 2048), "Generic", "SD Reader");
    tree.add("mmcblk0", true, FakeBlockDevices::otherCard(2048));
    tree.add("sdc", true, {}, "Generic", "Empty slot");
    tree.add("loop0", false, FakeBlockDevices::otherCard(1024));
    // The table writes a blank in a path as the octal escape 040. Two partitions of sdb are
    // mounted, and the first in the table gives the mount point.
    tree.setMounts("/dev/sda1 / ext4 rw 0 0\n"
                   "proc /proc proc rw 0 0\n"
                   "/dev/sdb1 /media/user/CARD vfat rw 0 0\n"
                   "/dev/sdb2 /media/user/SECOND vfat rw 0 0\n"
                   "/dev/mmcblk0p1 /media/my\\040card vfat rw 0 0\n");
    RemovableBlockDeviceRoots roots = tree.roots();
    // The fake dev directory stands for /dev in the names the mounts table uses.
    roots.dev = "/dev";
    // The result is in order of name, not of adding: mmcblk0 went in after sdb and comes out
    // first.
    const std::vector<RemovableBlockDevice> devices = RemovableBlockDevices::list(roots);
    EXPECT_EQ(describedOf(devices),
              (std::vector<wxString>{
                  "/dev/mmcblk0 (removable media, 2.00 kB) Mounted on: /media/my card",
                  "/dev/sdb (removable media, 1.00 MB, Generic SD Reader) Mounted on: /media/user/CARD",
                  "/dev/sdc (removable media, no medium, Generic Empty slot) Mounted on: -",
              }));
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[1].sizeBytes, uint64_t(1) << 20);
    EXPECT_EQ(devices[1].devicePath, "/dev/sdb");
}

TEST(RemovableBlockDevicesTest, MissingOrUnreadableTreesListNothing)
{
    RemovableBlockDeviceRoots roots;
    roots.sysBlock = "/nonexistent/sys/block";
    roots.mounts = "/nonexistent/mounts";
    EXPECT_TRUE(RemovableBlockDevices::list(roots).empty());

    FakeBlockDevices tree;
    roots = tree.roots();
    roots.mounts = "/nonexistent/mounts";
    // Added after the roots were taken, and still found, since the tree is read at the listing.
    // Without a mounts table the disk stays in the list with an empty mount point.
    tree.add("sdb", true, FakeBlockDevices::otherCard(512));
    const std::vector<RemovableBlockDevice> devices = RemovableBlockDevices::list(roots);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].mountPoint, "");
}

TEST(RemovableBlockDevicesTest, DescribeTakesOnlyRemovableDiskNamesAndSaneSizes)
{
    // The flag must be a single 1 once blanks are trimmed, so "11" and an empty text refuse the
    // disk. A bad sector count only leaves the size at 0. Sectors are 512 bytes: 2048 of them make
    // 1048576. The largest count here is 2^55 - 1, which gives 2^64 - 512 bytes and still fits;
    // the twenty nines do not.
    const struct
    {
        const char* name;
        const char* removable;
        const char* sectors;
        bool listed;
        uint64_t bytes;
    } rows[] = {
        {"sdb", "1\n", "2048\n", true, 2048u * 512u},
        {"sdb", " 1 ", "2048", true, 2048u * 512u},
        {"sdb", "0\n", "2048\n", false, 0},
        {"sdb", "", "2048\n", false, 0},
        {"sdb", "11", "2048", false, 0},
        {"sdb", "1", "", true, 0},
        {"sdb", "1", "12ab", true, 0},
        {"sdb", "1", "-5", true, 0},
        // More sectors than 64 bits of bytes hold.
        {"sdb", "1", "99999999999999999999", true, 0},
        {"sdb", "1", "36028797018963967", true, uint64_t(36028797018963967) * 512},
        {"", "1", "8", false, 0},
        {"..", "1", "8", false, 0},
        {"a/b", "1", "8", false, 0},
        {"sd b", "1", "8", false, 0},
    };
    for (const auto& row : rows)
    {
        RemovableBlockDevice device;
        EXPECT_EQ(RemovableBlockDevices::describe(row.name, row.removable, row.sectors, "", "", "", "/dev", device),
                  row.listed)
            << row.name << " " << row.removable << " " << row.sectors;
        // The size is compared only for accepted disks.
        if (row.listed)
        {
            EXPECT_EQ(device.sizeBytes, row.bytes) << row.sectors;
        }
    }
}

TEST(RemovableBlockDevicesTest, MountPointBelongsToTheDiskOrItsPartitions)
{
    // What follows the disk's name decides. Digits make a partition of sdb, and so does a p with
    // digits after mmcblk0; sdba1 goes on with a letter and sdbp has no number, so neither belongs
    // to sdb. Octal escapes 011 and 134 become a tab and a backslash, and a line without a second
    // field gives no mount point.
    const struct
    {
        const char* mounts;
        const char* device;
        const char* mountPoint;
    } rows[] = {
        {"/dev/sdb /mnt/whole vfat rw 0 0\n", "/dev/sdb", "/mnt/whole"},
        {"/dev/sdb1 /mnt/one vfat rw 0 0\n", "/dev/sdb", "/mnt/one"},
        {"/dev/sdb12 /mnt/twelve vfat rw 0 0\n", "/dev/sdb", "/mnt/twelve"},
        {"/dev/mmcblk0p1 /mnt/card vfat rw 0 0\n", "/dev/mmcblk0", "/mnt/card"},
        // Another disk whose name begins with this one's.
        {"/dev/sdba1 /mnt/other vfat rw 0 0\n", "/dev/sdb", ""},
        {"/dev/sdbp /mnt/other vfat rw 0 0\n", "/dev/sdb", ""},
        {"/dev/sda1 /mnt/a vfat rw 0 0\n/dev/sdb1 /mnt/b vfat rw 0 0\n", "/dev/sdb", "/mnt/b"},
        {"/dev/sdb1\t/media/tab\\011name\tvfat rw 0 0\n", "/dev/sdb", "/media/tab\tname"},
        {"/dev/sdb1 /media/back\\134slash vfat rw 0 0\n", "/dev/sdb", "/media/back\\slash"},
        // A cut escape stays as it stands.
        {"/dev/sdb1 /media/cut\\04", "/dev/sdb", "/media/cut\\04"},
        {"/dev/sdb1\n", "/dev/sdb", ""},
        {"", "/dev/sdb", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RemovableBlockDevices::mountPointOf(row.mounts, row.device), row.mountPoint) << row.mounts;
}

TEST(RemovableBlockDevicesTest, SizesReadInBinaryUnits)
{
    // Each unit is 1024 of the one before: 7948206080 / 2^30 is about 7.402, shown as 7.40 GB. TB
    // is the last unit, so 2^50 bytes read as 1024.00 TB. Zero bytes stand for an empty slot.
    const struct
    {
        uint64_t bytes;
        const char* text;
    } rows[] = {
        {0, "no medium"},
        {512, "512.00 B"},
        {1024, "1.00 kB"},
        {uint64_t(7948206080), "7.40 GB"},
        {uint64_t(1) << 40, "1.00 TB"},
        {uint64_t(1) << 50, "1024.00 TB"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RemovableBlockDevices::sizeText(row.bytes), row.text) << row.bytes;
}
