#pragma once

#include <wx/string.h>

// The kind of value a descriptor editor's field holds; editors switch on these codes.
enum GUIDescFieldType
{
    FieldSymbolName = 0,
    FieldSymbolDesc = 1,
    FieldColour = 2,
    FieldNumber = 3,
    FieldText = 4,
};

// One field a descriptor editor shows or stores: the property or column it edits, its value
// kind, label and help text. A field that is not shown is still carried and stored.
class GUIDescField
{
public:
    // An empty label shows the key instead.
    GUIDescField(const wxString& key, GUIDescFieldType type, bool shown, bool nullable, const wxString& label = wxString(),
                 const wxString& help = wxString());
    virtual ~GUIDescField() = default;

    GUIDescField(const GUIDescField&) = default;
    GUIDescField& operator=(const GUIDescField&) = default;

    wxString key;
    GUIDescFieldType type;
    wxString label;
    wxString help;
    bool shown;
    // Left empty, the database stores NULL.
    bool nullable;
};
