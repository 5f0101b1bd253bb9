#pragma once

#include <wx/string.h>

class wxTextCtrlNullEx;

// One row of the theme editor: the property and the field that shows its value. The field
// belongs to the window hierarchy.
class ThemePropertyItem
{
public:
    int propertyId = -1;
    wxString name;
    wxString title;
    wxTextCtrlNullEx* valueField = nullptr;

    // Colours are told apart by the name alone.
    bool isColour() const { return name.Contains("color"); }
};
