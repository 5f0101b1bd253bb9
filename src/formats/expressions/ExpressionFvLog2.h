#pragma once

#include "formats/expressions/ExpressionBase.h"

// ln x / ln 2; refuses operands at or below zero like ExpressionFvLn.
class ExpressionFvLog2 : public ExpressionBase
{
public:
    ExpressionFvLog2() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "log2"; }
};
