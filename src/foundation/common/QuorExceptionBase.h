#pragma once

#include <wx/string.h>

// Base of the program's own exceptions: an error code that each derived class turns into a
// text for the user and a symbolic name for the log. Thrown by value, caught by reference.
class QuorExceptionBase
{
public:
    explicit QuorExceptionBase(int code) : m_code(code) {}
    virtual ~QuorExceptionBase() = default;

    virtual wxString getMessage() const = 0;
    virtual wxString getErrorName() const = 0;
    virtual int getCode() const { return m_code; }

protected:
    int m_code;
};
