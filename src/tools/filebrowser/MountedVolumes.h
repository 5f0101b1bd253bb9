#pragma once

#include <wx/string.h>

#include <vector>

// The removable and extra volumes a user can browse: the mount points under /media,
// /run/media and /mnt, read from the kernel's mount table. The root "/" is not one of them.
class MountedVolumes
{
public:
    struct Volume
    {
        // With a trailing separator.
        wxString root;
        // The last part of the mount point.
        wxString name;
    };

    // In the table's order, each mount point once; an unreadable table gives none.
    static std::vector<Volume> list(const wxString& mountTable = "/proc/self/mounts");
    // The table's octal escapes (\040 for a blank) undone.
    static wxString unescape(const wxString& field);
};
