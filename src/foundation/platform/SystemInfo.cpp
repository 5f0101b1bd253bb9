/*
 * Gathers facts about the machine and the process from uname, os-release, /proc and /sys, and
 * turns them into report texts or byte counts. The small readers at the top report a missing
 * source as an empty text or false, and getProperties then leaves that entry out. Memory figures
 * arrive in kB or pages and are converted to bytes before they are compared or formatted. The
 * Windows names at the end are worked out only from the record passed in. No results are cached,
 * so every call reads its sources again.
 */
#include "foundation/platform/SystemInfo.h"

#include "foundation/platform/UnicodeText.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
std::string readFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The value of KEY=value or KEY="value" in os-release; "" when the key is absent.
wxString osReleaseValue(const std::string& key)
{
    std::ifstream in("/etc/os-release");
    // The second path is the standard fallback for systems without the file in /etc.
    if (!in)
        in.open("/usr/lib/os-release");
    std::string line;
    while (std::getline(in, line))
    {
        // The comparison starts at the line's first character and includes the equals sign, so
        // "NAME" does not match a PRETTY_NAME line.
        if (line.compare(0, key.size() + 1, key + "=") != 0)
            continue;
        std::string value = line.substr(key.size() + 1);
        // Only a matching pair of quotes is removed; the length test keeps a lone quote from
        // counting as both ends. Backslash escapes inside the value stay as they are.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return UnicodeText::fromUtf8(value);
    }
    return wxString();
}

// A "Key: value kB" entry of a /proc file in kB; false when it is missing.
bool procEntryKb(const char* path, const std::string& key, unsigned long long& kb)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.compare(0, key.size() + 1, key + ":") != 0)
            continue;
        // Reading the number skips the blanks before it and leaves the unit unread. The first line
        // with the key decides: if no number follows, the answer is false.
        std::istringstream fields(line.substr(key.size() + 1));
        return static_cast<bool>(fields >> kb);
    }
    return false;
}

bool memInfoKb(const std::string& key, unsigned long long& kb)
{
    return procEntryKb("/proc/meminfo", key, kb);
}

// The first three numbers of a kernel release ("6.1.0-18-amd64" gives 6.1.0).
wxString releaseNumbers(const char* release)
{
    int major = 0, minor = 0, patch = 0;
    // One number is enough and the others stay 0: "6.1-rc3" stops at the dash and gives 6.1.0.
    if (std::sscanf(release, "%d.%d.%d", &major, &minor, &patch) < 1)
        return wxString();
    return wxString::Format("%i.%i.%i", major, minor, patch);
}

wxString uptimeText()
{
    std::ifstream in("/proc/uptime");
    double seconds = 0;
    if (!(in >> seconds) || seconds < 0)
        return wxString();
    const long total = static_cast<long>(seconds);
    // For 93784 seconds this gives "1 days 02:03:04": one day of 86400, then 2 hours, 3 minutes
    // and 4 seconds of the rest.
    return wxString::Format("%ld days %02ld:%02ld:%02ld", total / 86400, total / 3600 % 24,
                            total / 60 % 60, total % 60);
}

// Vendor, version and date of the firmware; the DMI files are often unreadable or absent.
wxString biosText()
{
    wxString text;
    for (const char* name : {"bios_vendor", "bios_version", "bios_date"})
    {
        wxString part = UnicodeText::fromUtf8(readFirstLine(std::string("/sys/class/dmi/id/") + name));
        part.Trim().Trim(false);
        // Skipping an empty part before the separator is added avoids stray blanks when one of the
        // files cannot be read.
        if (part.empty())
            continue;
        if (!text.empty())
            text += " ";
        text += part;
    }
    return text;
}

// An unknown value leaves the map alone, so an entry the caller already had under that id
// survives.
void putIfKnown(SystemInfo::PropertyMap& properties, int id, const wxString& value)
{
    if (!value.empty())
        properties[id] = value;
}
}

void SystemInfo::getProperties(PropertyMap& properties)
{
    utsname uts{};
    const bool haveUname = uname(&uts) == 0;

    // The full name with its version is preferred, then the short name, and last the kernel's own
    // name from uname.
    wxString osName = osReleaseValue("PRETTY_NAME");
    if (osName.empty())
        osName = osReleaseValue("NAME");
    if (osName.empty() && haveUname)
        osName = UnicodeText::fromUtf8(uts.sysname);
    putIfKnown(properties, PROP_OS_NAME, osName);
    if (haveUname)
    {
        // This is the kernel's release, not the version of the distribution.
        putIfKnown(properties, PROP_OS_VERSION, releaseNumbers(uts.release));
        putIfKnown(properties, PROP_SYSTEM_TYPE, UnicodeText::fromUtf8(uts.machine));
    }
    // Few distributions name a vendor; the distribution's own name is the nearest maker.
    wxString maker = osReleaseValue("VENDOR_NAME");
    if (maker.empty())
        maker = osReleaseValue("NAME");
    putIfKnown(properties, PROP_OS_MANUFACTURER, maker);
    putIfKnown(properties, PROP_UPTIME, uptimeText());
    putIfKnown(properties, PROP_CPU_INFO, getCpuInfo());
    putIfKnown(properties, PROP_BIOS, biosText());

    unsigned long long kb = 0;
    // Shifting by 10 turns kB into the bytes memoryText expects. The two figures are looked up
    // separately, since MemAvailable is missing on old kernels where MemTotal is present.
    if (memInfoKb("MemTotal", kb))
        properties[PROP_TOTAL_MEMORY] = memoryText(kb << 10);
    if (memInfoKb("MemAvailable", kb))
        properties[PROP_AVAILABLE_MEMORY] = memoryText(kb << 10);
}

wxString SystemInfo::getPropertyName(int id)
{
    switch (id)
    {
    case PROP_OS_NAME: return "OsName";
    case PROP_OS_VERSION: return "OsVer";
    case PROP_OS_MANUFACTURER: return "OsManufacturer";
    case PROP_INSTALLED: return "Istalled";
    case PROP_UPTIME: return "Uptime";
    case PROP_SYSTEM_TYPE: return "SystemType";
    case PROP_CPU_INFO: return "CPUInfo";
    case PROP_BIOS: return "Bios";
    case PROP_TOTAL_MEMORY: return "TotalPhysicalMemory";
    case PROP_AVAILABLE_MEMORY: return "AvailablePhysicalMemory";
    default: return "Unkown system property";
    }
}

wxString SystemInfo::getCpuInfo()
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    // x86 names the model; many ARM kernels name only the hardware or the processor.
    wxString fallback;
    while (std::getline(in, line))
    {
        // Only the first colon separates, so a value may contain colons of its own.
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        wxString key = UnicodeText::fromUtf8(line.substr(0, colon));
        wxString value = UnicodeText::fromUtf8(line.substr(colon + 1));
        key.Trim().Trim(false);
        value.Trim().Trim(false);
        if (value.empty())
            continue;
        // The first processor's model name ends the search. A fallback has to wait for the end of
        // the file, because a model name may still follow it.
        if (key == "model name")
            return value;
        if (fallback.empty() && (key == "Hardware" || key == "Processor" || key == "cpu model"))
            fallback = value;
    }
    return fallback;
}

unsigned long long SystemInfo::getProcessMemory(long pid)
{
    const std::string path = pid <= 0 ? std::string("/proc/self/statm")
                                      : "/proc/" + std::to_string(pid) + "/statm";
    std::ifstream in(path);
    unsigned long long sizePages = 0, residentPages = 0;
    // The second field of statm is the resident size, counted in pages; the first is read only to
    // get past it.
    if (!(in >> sizePages >> residentPages))
        return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? residentPages * static_cast<unsigned long long>(pageSize) : 0;
}

namespace
{
// A /proc/self/status entry in kB (VmSize, VmData); false when it is missing.
bool statusKb(const std::string& key, unsigned long long& kb)
{
    return procEntryKb("/proc/self/status", key, kb);
}

// What is left of a limit beside what the process holds of it; unlimited when it is not set.
unsigned long long leftOfLimit(int resource, const std::string& usedKey)
{
    rlimit limit{};
    // The soft limit is the one the kernel enforces. If it cannot be read, it is treated as not
    // set.
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SystemInfo::MemoryRoom::kUnlimited;
    unsigned long long usedKb = 0;
    // If the entry is missing, usedKb stays 0 and the whole limit counts as left.
    statusKb(usedKey, usedKb);
    const unsigned long long used = usedKb << 10;
    // The comparison keeps the unsigned difference from wrapping when usage is already above the
    // limit. With a limit of 2 GiB and 1572864 kB in use, 536870912 bytes are left.
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}
}

SystemInfo::MemoryRoom SystemInfo::getMemoryRoom()
{
    MemoryRoom room;
    unsigned long long kb = 0;
    // If the entry is missing, the field keeps its default of kUnlimited, so a caller sees no
    // bound instead of no memory.
    if (memInfoKb("MemAvailable", kb))
        room.available = kb << 10;
    room.addressSpace = leftOfLimit(RLIMIT_AS, "VmSize");
    room.data = leftOfLimit(RLIMIT_DATA, "VmData");
    return room;
}

wxString SystemInfo::memoryText(unsigned long long bytes)
{
    // The shift rounds down: anything below 1048576 bytes reads "0 MB".
    return wxString::Format("%llu MB", bytes >> 20);
}

wxString SystemInfo::windowsOsName(const WindowsVersion& version)
{
    return "Microsoft Windows " + windowsEditionName(version);
}

wxString SystemInfo::windowsEditionName(const WindowsVersion& version)
{
    // The server names are written with no-break spaces, as the reports always had them.
    const wxString nbsp(wxUniChar(0x00A0));
    const bool workstation = version.productType == 1;
    const int v = version.major * 10 + version.minor;
    // The key packs both numbers into one, 6.1 into 61, which holds only while minor is a single
    // digit: 5.10 would give 60 and pass for 6.0.
    if (version.major < 0 || version.minor < 0 || version.minor > 9)
        return "unknown";
    switch (v)
    {
    case 61: return workstation ? wxString("7") : "Server" + nbsp + "2008" + nbsp + "R2";
    case 60: return workstation ? wxString("Vista") : "Server" + nbsp + "2008";
    // Several systems share version 5.2, so the order of the tests matters: the R2 flag wins over
    // the suite bit, and that over the x64 workstation.
    case 52:
        if (version.serverR2)
            return "Server" + nbsp + "2003 R2";
        if (version.suiteMask & 0x8000) // home server suite
            return "Home Server";
        if (workstation && version.x64)
            return "XP Professional x64 Edition";
        return "Server" + nbsp + "2003";
    case 51: return wxString("XP ") + ((version.suiteMask & 0x0200) ? "Home Edition" : "Professional");
    case 50: return "2000";
    default: return "unknown";
    }
}

wxString SystemInfo::windowsOsVersion(const WindowsVersion& version)
{
    return wxString::Format("%i.%i.%i", version.major, version.minor, version.build);
}
