#pragma once

#include "formats/expressions/ExpressionBase.h"

// Refuses operands at or below zero; NaN passes and gives NaN.
class ExpressionFvLn : public ExpressionBase
{
public:
    ExpressionFvLn() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "ln"; }
};
