#pragma once

#include <wx/string.h>

// Thrown by a line parser for a line it rejects.
class ParserException
{
public:
    ParserException(const wxString& message, int line);

    // The reason followed by " in line :" and the line number.
    wxString getMessage() const;

private:
    wxString m_message;
    int m_line;
};
