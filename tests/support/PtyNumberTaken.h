#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

// Whether a pty's number is still taken: new ptys, opened as another test would, never get
// its path. The system gives out the lowest free number, so a freed one comes back at once.
class PtyNumberTaken
{
public:
    static bool check(const std::string& path, int tries = 16)
    {
        std::vector<int> opened;
        bool taken = true;
        for (int i = 0; i < tries && taken; ++i)
        {
            const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
                break;
            opened.push_back(fd);
            const char* name = ::ptsname(fd);
            taken = name == nullptr || path != name;
        }
        for (int fd : opened)
            ::close(fd);
        return taken && !opened.empty();
    }
};
