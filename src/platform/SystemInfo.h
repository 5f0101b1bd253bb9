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

private:
    SystemInfo() = delete;
};
