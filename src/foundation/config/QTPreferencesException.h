#pragma once

#include <wx/string.h>

// Raised by the preference getters without a default.
class QTPreferencesException
{
public:
    explicit QTPreferencesException(const wxString& message = "not found") : m_message(message) {}
    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
};
