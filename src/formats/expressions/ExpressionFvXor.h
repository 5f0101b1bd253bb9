/*
 * The token for "^", exclusive or and not a power, passing 80 to its base, above the 70 of "|".
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvXor : public ExpressionBase
{
public:
    ExpressionFvXor() : ExpressionBase(RPN_TOKEN_OPERATOR, 80) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "^"; }
};
