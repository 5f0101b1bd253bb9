#pragma once

#include "formats/expressions/ExpressionBase.h"

// The bitwise complement of the operand as a signed 32-bit value.
class ExpressionFvNegate : public ExpressionBase
{
public:
    ExpressionFvNegate() : ExpressionBase(RPN_TOKEN_OPERATOR, 160) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "~"; }
};
