/*
 * Finds removable disks by reading the kernel's text files and builds a display record for each.
 * list sorts the directory's names, reads the mounts table once and hands each disk's raw texts to
 * describe, which filters, parses and formats them without opening a file itself. A file that
 * can't be read arrives as an empty text: an empty removable flag drops the disk, an empty size
 * reads as no medium, and an empty vendor or model is left out.
 */
#include "foundation/platform/RemovableBlockDevices.h"

#include "foundation/platform/UnicodeText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <dirent.h>

namespace
{
// A /sys attribute is a line of text; the files are small, so a bound keeps a fake tree sane.
std::string readSysAttribute(const std::string& path, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    std::string text(limit, '\0');
    in.read(&text[0], static_cast<std::streamsize>(limit));
    // A shorter file fills only part of the buffer, so it is cut back to the bytes really read. A
    // longer file ends at the limit.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::string trimmedAttribute(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // isspace is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Only printableName ASCII of a vendor's name reaches the screen.
std::string printableName(const std::string& text)
{
    std::string out;
    for (char c : trimmedAttribute(text))
        if (c >= 0x20 && c < 0x7F)
            out += c;
    return out;
}

// The mounts table writes blanks, tabs, line breaks and backslashes as \ooo.
std::string unescapeMountField(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i)
    {
        // Needs three more characters after the backslash: \040 is octal for 32, a blank, so
        // "My\040Card" becomes "My Card". A backslash without three octal digits is kept as it
        // stands.
        if (field[i] == '\\' && i + 3 < field.size())
        {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; }))
            {
                out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 8) & 0xFF);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// sdb1 for sdb, mmcblk0p1 for mmcblk0: the disk's name, an optional "p" and digits.
bool isPartitionOf(const std::string& source, const std::string& devicePath)
{
    if (source.compare(0, devicePath.size(), devicePath) != 0)
        return false;
    // For /dev/sdb, the source /dev/sdb1 leaves "1" and matches, while /dev/sdba1 leaves "a1" and
    // does not. An empty rest is the disk itself, mounted without a partition table.
    std::string rest = source.substr(devicePath.size());
    if (rest.empty())
        return true;
    if (rest[0] == 'p')
        rest.erase(0, 1);
    return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isDeviceName(const std::string& name)
{
    // The name becomes part of file paths, so neither a slash nor the directory entries "." and
    // ".." may pass.
    if (name.empty() || name == "." || name == ".." || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
    });
}
}

wxString RemovableBlockDevice::describe() const
{
    return devicePath + " (" + media + ") Mounted on: " + (mountPoint.empty() ? wxString("-") : mountPoint);
}

wxString RemovableBlockDevices::sizeText(uint64_t bytes)
{
    if (bytes == 0)
        return "no medium";
    const char* units[] = {"B", "kB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    // Stops at the last unit, so larger sizes stay in TB. 1536 bytes give "1.50 kB".
    while (value >= 1024.0 && unit + 1 < sizeof units / sizeof units[0])
    {
        value /= 1024.0;
        ++unit;
    }
    return wxString::Format("%.2f %s", value, units[unit]);
}

wxString RemovableBlockDevices::mountPointOf(const std::string& mountsText, const std::string& devicePath)
{
    std::istringstream lines(mountsText);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        std::string source;
        std::string target;
        if (!(fields >> source >> target))
            continue;
        // Unescaped only after the line was split at blanks; done earlier, a blank inside a mount
        // point would cut it short.
        if (isPartitionOf(unescapeMountField(source), devicePath))
            return UnicodeText::fromUtf8(unescapeMountField(target));
    }
    return wxString();
}

bool RemovableBlockDevices::describe(const std::string& name, const std::string& removableText,
                                     const std::string& sectorsText, const std::string& vendorText,
                                     const std::string& modelText, const std::string& mountsText,
                                     const wxString& devDir, RemovableBlockDevice& device)
{
    if (!isDeviceName(name) || trimmedAttribute(removableText) != "1")
        return false;
    // The size file counts 512-byte sectors whatever the disk's own sector size.
    const std::string sectors = trimmedAttribute(sectorsText);
    uint64_t count = 0;
    // strtoull would also take a sign and turn "-1" into a huge number, so only digits get that
    // far. Text that is no number, or a count whose product with 512 would overflow, leaves 0 and
    // shows as "no medium". A text of "2048" gives 1048576 bytes, "1.00 MB".
    if (!sectors.empty() && std::all_of(sectors.begin(), sectors.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        errno = 0;
        const unsigned long long parsed = std::strtoull(sectors.c_str(), nullptr, 10);
        if (errno == 0 && parsed <= std::numeric_limits<uint64_t>::max() / 512)
            count = parsed;
    }
    // Starts from a fresh record, so nothing of the caller's old values remains. On a false return
    // above, the record is left untouched.
    device = RemovableBlockDevice();
    device.name = UnicodeText::fromUtf8(name);
    const std::string path = std::string(devDir.utf8_str()) + "/" + name;
    device.devicePath = UnicodeText::fromUtf8(path);
    device.sizeBytes = count * 512;
    std::string maker = printableName(vendorText);
    const std::string model = printableName(modelText);
    if (!model.empty())
        maker += (maker.empty() ? "" : " ") + model;
    device.media = "removable media, " + sizeText(device.sizeBytes);
    if (!maker.empty())
        device.media += ", " + UnicodeText::fromUtf8(maker);
    // Matched by the same path that is shown, so the mounts table must name the disk under devDir.
    device.mountPoint = mountPointOf(mountsText, path);
    return true;
}

std::vector<RemovableBlockDevice> RemovableBlockDevices::list(const Roots& roots)
{
    std::vector<RemovableBlockDevice> devices;
    const std::string sysBlock(roots.sysBlock.utf8_str());
    DIR* dir = opendir(sysBlock.c_str());
    if (!dir)
        return devices;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    // readdir gives no fixed order. The sort compares characters, so sdaa comes before sdb.
    std::sort(names.begin(), names.end());
    const std::string mounts = readSysAttribute(std::string(roots.mounts.utf8_str()), 1 << 20);
    for (const std::string& name : names)
    {
        // Checked before the name goes into a path; describe checks again because it can be called
        // on its own.
        if (!isDeviceName(name))
            continue;
        const std::string base = sysBlock + "/" + name + "/";
        RemovableBlockDevice device;
        if (describe(name, readSysAttribute(base + "removable", 64), readSysAttribute(base + "size", 64),
                     readSysAttribute(base + "device/vendor", 256), readSysAttribute(base + "device/model", 256), mounts,
                     roots.dev, device))
            devices.push_back(device);
    }
    return devices;
}
