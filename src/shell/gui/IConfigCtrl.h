#pragma once

#include <wx/string.h>

// A control bound to one configuration value; the frame that makes it fills the paths.
class IConfigCtrl
{
public:
    virtual ~IConfigCtrl() = default;

    virtual void setValue(const wxString& value) = 0;
    virtual wxString getValue() const = 0;

    // Group path and entry name of the bound value.
    wxString m_key;
    // What stands between the chosen session and the entry name; empty outside sessions.
    wxString m_subPath;
    // The group whose entry of the same name stands in while m_key has none.
    wxString m_defaultPath;
};
