#pragma once

#include <wx/string.h>

#include <map>

// What the error and sharing reports say about the machine: the operating system, the
// processor, the memory, and how much memory a process uses. Read from uname, os-release,
// /proc and /sys; nothing here fails, what cannot be read is simply not there.
class SystemInfo
{
public:
    enum Property
    {
        PROP_OS_NAME = 2,
        PROP_OS_VERSION = 3,
        PROP_OS_MANUFACTURER = 4,
        PROP_INSTALLED = 5,
        PROP_UPTIME = 6,
        PROP_SYSTEM_TYPE = 7,
        PROP_CPU_INFO = 8,
        PROP_BIOS = 9,
        PROP_TOTAL_MEMORY = 10,
        PROP_AVAILABLE_MEMORY = 11
    };

    // Ordered by id, so the report lists the properties the same way every time.
    using PropertyMap = std::map<int, wxString>;

    // Enters every property it can determine, replacing entries of the same id.
    static void getProperties(PropertyMap& properties);
    // The report's key for the id.
    static wxString getPropertyName(int id);
    // The processor's model name, or "".
    static wxString getCpuInfo();
    // Resident bytes of the process (0 or less: this process); 0 when it cannot be read.
    static unsigned long long getProcessMemory(long pid);

    // What a process may still take before memory runs out. "Unlimited" is the largest value.
    struct MemoryRoom
    {
        static constexpr unsigned long long kUnlimited = ~0ULL;
        // The system's available memory (MemAvailable).
        unsigned long long available = kUnlimited;
        // Left of the process's address-space limit (RLIMIT_AS), beside what it maps already:
        // mapped files count here too.
        unsigned long long addressSpace = kUnlimited;
        // Left of its data limit (RLIMIT_DATA), beside its data and heap.
        unsigned long long data = kUnlimited;
    };
    static MemoryRoom getMemoryRoom();

    // Whole MiB of a byte count, "8192 MB" for 8 GiB.
    static wxString memoryText(unsigned long long bytes);

    // Reports from Windows machines name the system this way; kept as pure functions over
    // the version record, since no Windows call is made here.
    struct WindowsVersion
    {
        int major = 0;
        int minor = 0;
        int build = 0;
        unsigned suiteMask = 0;
        // 1 workstation, 2 domain controller, 3 server.
        int productType = 1;
        // What the system metrics say; the version record does not tell 2003 R2 apart.
        bool serverR2 = false;
        bool x64 = false;
    };
    // "Microsoft Windows " and the edition, "unknown" for a version the table lacks.
    static wxString windowsOsName(const WindowsVersion& version);
    static wxString windowsEditionName(const WindowsVersion& version);
    // "major.minor.build".
    static wxString windowsOsVersion(const WindowsVersion& version);

private:
    SystemInfo() = delete;
};

// The same operations under the names the report code of the utilities uses.
using Int2StringHash = SystemInfo::PropertyMap;

inline void getSystemInformation(Int2StringHash& properties)
{
    SystemInfo::getProperties(properties);
}

inline wxString getSystemPropertyName(int id)
{
    return SystemInfo::getPropertyName(id);
}

inline wxString getCpuInfo()
{
    return SystemInfo::getCpuInfo();
}

inline unsigned long long getProcessMemoryUsage(long pid)
{
    return SystemInfo::getProcessMemory(pid);
}
