#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/colour.h>
#include <wx/string.h>

// A log graph theme: one value per property name and the theme's own "id". Names that
// contain "color" hold colours, other values are reals when their text reads as one and
// texts otherwise.
class MultiGraphTheme
{
public:
    MultiGraphTheme() = default;
    // A copy is unmodified.
    MultiGraphTheme(const MultiGraphTheme& other);
    MultiGraphTheme& operator=(const MultiGraphTheme& other);
    virtual ~MultiGraphTheme() = default;

    // Each gives the default for an absent key, or for a value that is not of the kind asked.
    wxColour getColour(const wxString& key, const wxColour& defaultValue) const;
    double getDouble(const wxString& key, double defaultValue) const;
    // Reals are cut toward zero.
    long getLong(const wxString& key, long defaultValue) const;
    wxString getString(const wxString& key, const wxString& defaultValue) const;

    // The text a value is stored as; empty for an absent key.
    wxString getValueString(const wxString& key) const;
    void setValueFromString(const wxString& key, const wxString& text);

    wxVariantHash values;
    bool modified = false;
};
