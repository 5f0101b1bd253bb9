#pragma once

#include <wx/string.h>

// The failures of the RPN expression language. Thrown by value, caught by reference, the
// most specific class first; RPNParser never lets one escape.
namespace ExpError
{
class ExpError
{
public:
    explicit ExpError(const wxString& message) : m_message(message) {}
    virtual ~ExpError() = default;

    const wxString& getMessage() const { return m_message; }

private:
    wxString m_message;
};

// Malformed text, a missing operand, a structural token reached in evaluation.
class SyntaxError : public ExpError
{
public:
    explicit SyntaxError(const wxString& message) : ExpError(message) {}
};

// A name the value source lacks, or arguments a function cannot take.
class VariableException : public ExpError
{
public:
    explicit VariableException(const wxString& message) : ExpError(message) {}
};

class ZeroDivide : public ExpError
{
public:
    explicit ZeroDivide(const wxString& message) : ExpError(message) {}
};
}
