#pragma once

class wxConfigBase;

// The snapshot of the program and the machine that error and sharing reports carry as
// "systeminfo.ini": when it was taken, the version, memory use and running time, the
// operating system's properties and the screen size.
class SystemInfoRecord
{
public:
    // The running time comes from the application when it provides one, else 0.
    static void write(wxConfigBase& config);
    static void write(wxConfigBase& config, long runTimeMs);

private:
    SystemInfoRecord() = delete;
};
