#pragma once

#include "formats/expressions/ExpressionBase.h"

// Sign-propagating; only the low five bits of the count count.
class ExpressionFvShiftR : public ExpressionBase
{
public:
    ExpressionFvShiftR() : ExpressionBase(RPN_TOKEN_OPERATOR, 120) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return ">>"; }
};
