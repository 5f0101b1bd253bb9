#pragma once

#include "foundation/common/DoubleHash.h"
#include "formats/expressions/SyntaxError.h"
#include "formats/expressions/ZeroDivideException.h"

#include <wx/string.h>

#include <sstream>

// A small calculator: statements separated by ";" or line feeds, each a sum of products of
// numbers, named constants, parenthesised expressions and negations. The value of the last
// statement is the result. It throws SyntaxError and ZeroDivideException.
class Eval
{
public:
    Eval();
    virtual ~Eval() = default;

    double evaluate(const wxString& text);
    // Enters pi and e.
    void addConstants();

    double getLastResult() const { return m_lastResult; }

private:
    enum Token
    {
        TOKEN_NAME = 0,
        TOKEN_NUMBER = 1,
        TOKEN_END = 3
    };

    int getToken();
    double prim(bool get);
    double term(bool get);
    double expr(bool get);
    double readNumber();
    wxString readName();
    static bool isNumberChar(int c);

    std::istringstream m_input;
    int m_token;
    double m_numberValue;
    wxString m_name;
    double m_lastResult;
    DoubleHash m_symbols;
    // Levels of groups, signs and assignments being read.
    int m_depth = 0;
};

// "true" or "false".
wxString boolToString(bool value);
