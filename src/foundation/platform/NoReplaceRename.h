#pragma once

#include <wx/string.h>

// Renames a file only where nothing has the new name yet, in one step: no window in which
// another file could appear and be replaced.
class NoReplaceRename
{
public:
    // 0 when renamed; otherwise the errno (EEXIST when the name is taken).
    static int rename(const wxString& from, const wxString& to);
};
