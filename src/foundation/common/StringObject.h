#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One text where a wxObject is expected, such as the name of a built-in dialog in the
// description's editor index.
class StringObject : public wxObject
{
public:
    explicit StringObject(const wxString& text = wxString()) : m_text(text) {}

    const wxString& getText() const { return m_text; }

    wxString m_text;

private:
    wxDECLARE_DYNAMIC_CLASS(StringObject);
};
