#pragma once

#include "formats/expressions/ExpressionBase.h"

// Consumed by the conversion; reaching an evaluation is a syntax error.
class ExpressionRP : public ExpressionBase
{
public:
    ExpressionRP() : ExpressionBase(RPN_TOKEN_RP, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return ")"; }
};
