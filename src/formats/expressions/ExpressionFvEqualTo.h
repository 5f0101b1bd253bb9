/*
 * Holds the operator written ==, whose precedence 100 lies between & at 90 and > at 110.
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvEqualTo : public ExpressionBase
{
public:
    ExpressionFvEqualTo() : ExpressionBase(RPN_TOKEN_OPERATOR, 100) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "=="; }
};
