#pragma once

#include "formats/expressions/ExpressionBase.h"

// Consumed by the conversion; reaching an evaluation is a syntax error.
class ExpressionLP : public ExpressionBase
{
public:
    ExpressionLP() : ExpressionBase(RPN_TOKEN_LP, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "("; }
};
