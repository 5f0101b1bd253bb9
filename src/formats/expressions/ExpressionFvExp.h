#pragma once

#include "formats/expressions/ExpressionBase.h"

// No range check: exp(1000) is infinity.
class ExpressionFvExp : public ExpressionBase
{
public:
    ExpressionFvExp() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "exp"; }
};
