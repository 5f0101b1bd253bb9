#pragma once

#include <cstdio>
#include <unistd.h>

// What the process holds in memory now, in kilobytes, from /proc/self/statm; 0 when unknown.
inline long residentMemoryKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
