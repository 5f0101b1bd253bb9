/*
 * The token for "*", passing 140 to its base, above the 130 of "-".
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvMul : public ExpressionBase
{
public:
    ExpressionFvMul() : ExpressionBase(RPN_TOKEN_OPERATOR, 140) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "*"; }
};
