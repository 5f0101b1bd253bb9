#pragma once

#include "formats/expressions/ExpressionBase.h"

// Also the token of "||", bitwise like ExpressionFvAnd, but signed.
class ExpressionFvOr : public ExpressionBase
{
public:
    ExpressionFvOr() : ExpressionBase(RPN_TOKEN_OPERATOR, 70) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "|"; }
};
