#pragma once

#include "formats/expressions/ExpressionBase.h"

// Consumed by the conversion; reaching an evaluation is a syntax error.
class ExpressionComma : public ExpressionBase
{
public:
    ExpressionComma() : ExpressionBase(RPN_TOKEN_COMMA, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return ","; }
};
