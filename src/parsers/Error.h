#pragma once

#include <wx/string.h>

// What Evaluation throws inside a statement; evaluate catches both and skips the statement.
namespace Error
{
class SyntaxError
{
public:
    explicit SyntaxError(const wxString& message) : m_message(message) {}

    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
};

class ZeroDivide
{
};
}
