#pragma once

#include "toolkit/gaugestores/GUIDescField.h"

#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

class wxWindow;

// Binds one value control of a descriptor editor to a field's key and value type: puts a
// stored value into the control, reads the edit back typed, and asks and clears the
// control's change state. The windows belong to the editor; copies share them.
class GUIDescGUIItem
{
public:
    GUIDescGUIItem(const wxString& key, GUIDescFieldType type, wxWindow* control, wxWindow* button = nullptr);
    virtual ~GUIDescGUIItem() = default;
    GUIDescGUIItem(const GUIDescGUIItem&) = default;
    GUIDescGUIItem& operator=(const GUIDescGUIItem&) = default;

    // The default for a text field that still shows what it was loaded with, or its null text.
    wxVariant getValue(const wxVariant& defaultValue) const;
    void SetValue(const wxVariant& value);
    bool isUnchanged() const;
    // Clears the change mark and recolours the control.
    void validate();
    // True once the control's content changed after the last validate.
    bool isValid() const;

    wxWindow* control;
    wxWindow* button;
    GUIDescFieldType type;
    wxString key;
};

using GUIDescGUIItemArray = std::vector<GUIDescGUIItem>;
