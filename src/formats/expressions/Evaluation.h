#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/string.h>

#include <map>
#include <sstream>

class FunctionBase;

// The richer calculator: besides the four rules it knows shifts, comparisons, bitwise and
// and or, a conditional, variables of a borrowed table and registered functions with number
// and text arguments. A statement that fails is counted and skipped; evaluation goes on.
class Evaluation
{
public:
    Evaluation();
    virtual ~Evaluation() = default;

    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // The value of the last statement that succeeded, 0 when none did.
    double evaluate(const wxString& text);
    double evaluateStream(std::istringstream& stream);

    // The prototype stays the caller's and must outlive its use here.
    void registerFunction(const wxString& name, FunctionBase* prototype);
    // The table stays the caller's; names missing from it are entered with 0.
    void setVariableTable(DoubleHash* table) { m_variableTable = table; }

    int getErrorCount() const { return m_errorCount; }

private:
    enum Token
    {
        TOKEN_NAME = 0,
        TOKEN_FUNCTION = 1,
        TOKEN_NUMBER = 2,
        TOKEN_END = 3,
        TOKEN_STRING = 4,
        TOKEN_SHIFT_LEFT = 5,
        TOKEN_SHIFT_RIGHT = 6
    };

    int getToken();
    double prim(bool get);
    double call();
    double term(bool get);
    double sum(bool get);
    double shift(bool get);
    double relation(bool get);
    double andExpr(bool get);
    double orExpr(bool get);
    double expr(bool get);
    // The next expression as one branch of a conditional.
    double branch(bool taken);
    wxString readName();
    double readNumber();
    void skipStatement();

    std::istringstream* m_input;
    DoubleHash* m_variableTable;
    std::map<wxString, FunctionBase*> m_functions;
    double m_numberValue;
    wxString m_text;
    int m_token;
    int m_errorCount;
    // Levels of groups, calls, signs and conditional branches being read.
    int m_depth = 0;
    // Branches being read that their condition does not take: read, but they fail nothing.
    int m_untaken = 0;
};
