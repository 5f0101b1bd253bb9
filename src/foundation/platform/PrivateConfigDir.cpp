#include "foundation/platform/PrivateConfigDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool absolute(const char* value)
{
    return value && value[0] == '/';
}

bool refuse(const std::string& folder, const char* why, wxString& reason)
{
    reason = wxString(folder.c_str(), *wxConvFileName) + ": " + why;
    return false;
}

// One level: made 0700 when missing; an existing one must be a real folder of ours.
bool ensureLevel(const std::string& folder, bool tighten, wxString& reason)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return refuse(folder, std::strerror(errno), reason);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return refuse(folder, std::strerror(errno), reason);
    if (S_ISLNK(info.st_mode))
        return refuse(folder, "refused a link", reason);
    if (!S_ISDIR(info.st_mode))
        return refuse(folder, "not a folder", reason);
    if (!tighten)
        return true;
    if (info.st_uid != ::geteuid())
        return refuse(folder, "owned by another user", reason);
    // The umask may have kept the mode from being 0700, and an old folder may be open to others.
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return refuse(folder, std::strerror(errno), reason);
    return true;
}
}

wxString PrivateConfigDir::path()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (absolute(xdg))
        return wxString(xdg, *wxConvFileName) + "/tunebench";
    const char* home = std::getenv("HOME");
    if (absolute(home))
        return wxString(home, *wxConvFileName) + "/.config/tunebench";
    return wxString();
}

wxString PrivateConfigDir::ensure(wxString& reason)
{
    const wxString folder = path();
    if (folder.empty())
    {
        reason = "neither XDG_CONFIG_HOME nor HOME gives a folder";
        return wxString();
    }
    const std::string full(folder.fn_str());
    // Missing levels above are made too; only the last one is ours to judge and tighten.
    for (size_t slash = full.find('/', 1); slash != std::string::npos; slash = full.find('/', slash + 1))
    {
        const std::string level = full.substr(0, slash);
        struct stat info {};
        if (::stat(level.c_str(), &info) == 0)
            continue;
        if (!ensureLevel(level, false, reason))
            return wxString();
    }
    return ensureLevel(full, true, reason) ? folder : wxString();
}
