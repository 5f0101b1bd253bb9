#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxMenu;
class wxMenuItem;

// One side of a widget that "Duplicate to..." can place a copy on: a step of -1, 0 or 1
// frame-window widths and heights, with its menu text and picture.
class DuplicateTarget
{
public:
    DuplicateTarget(int id, int dx, int dy, const wxString& imagePath, const wxString& label);

    // (x + dx * width, y + dy * height).
    wxPoint targetPosition(const wxPoint& position, const wxSize& size) const;
    // Appended to the menu, with the picture when it loads.
    wxMenuItem* createMenuItem(wxMenu* menu) const;

    int id;
    int dx;
    int dy;
    wxString imagePath;
    wxString label;
};
