#pragma once

#include <wx/string.h>

// What the calculators throw for text they cannot read.
class SyntaxError
{
public:
    explicit SyntaxError(const wxString& message) : m_message(message) {}

    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
};
