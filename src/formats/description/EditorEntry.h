#pragma once

#include <wx/object.h>
#include <wx/string.h>

// What an item name of the description opens: the editor kind ("tableMapper", "table",
// "table3d", "supertable", "curve", "supercurve", "dialog", "interpolationWidget") and the
// descriptor of that kind. The descriptor belongs to its own map or list, except the
// StringObject naming a built-in dialog, which the entry owns.
class EditorEntry
{
public:
    EditorEntry(const wxString& entryKind, wxObject* entryDescriptor);
    ~EditorEntry();
    EditorEntry(const EditorEntry&) = delete;
    EditorEntry& operator=(const EditorEntry&) = delete;

    wxString kind;
    wxObject* descriptor;

private:
    // Decided while the descriptor surely lives: the other descriptors may be gone by the
    // time the entry is.
    bool m_ownsDescriptor;
};
