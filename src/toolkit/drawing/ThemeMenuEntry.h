#pragma once

#include <wx/string.h>

// What a theme menu item stands for, kept by whoever asked for the menu by item id.
struct ThemeMenuEntry
{
    wxString themeName;
    wxString tag;
    bool current = false;
};
