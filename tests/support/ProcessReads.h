#pragma once

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <string>

// The bytes a process has asked the system to read so far, of files, pipes and sockets alike
// ("rchar" of /proc/PID/io; a hole of a file counts as read when it is read); -1 when the
// system does not tell. 0 is this process.
inline int64_t bytesReadBy(pid_t pid = 0)
{
    std::ifstream io(pid == 0 ? std::string("/proc/self/io") : "/proc/" + std::to_string(pid) + "/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}
