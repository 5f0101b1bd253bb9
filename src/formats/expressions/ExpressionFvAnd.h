#pragma once

#include "formats/expressions/ExpressionBase.h"

// Also the token of "&&": the language has no logical operators, so 2 && 1 is 0. The result is
// unsigned, so -1 & -1 is 2^32 - 1.
class ExpressionFvAnd : public ExpressionBase
{
public:
    ExpressionFvAnd() : ExpressionBase(RPN_TOKEN_OPERATOR, 90) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "&"; }
};
