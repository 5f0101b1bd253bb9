/*
 * The token for "-", passing 130 to its base, between the shifts' 120 and the 140 of "*".
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvMinus : public ExpressionBase
{
public:
    ExpressionFvMinus() : ExpressionBase(RPN_TOKEN_OPERATOR, 130) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "-"; }
};
