/*
 * Declares the function written floor, which rounds toward minus infinity where toInt32 truncates
 * toward zero.
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvFloor : public ExpressionBase
{
public:
    ExpressionFvFloor() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "floor"; }
};
