#pragma once

#include "formats/expressions/ExpressionBase.h"

// 1 when the operand truncates to 0, so !0.5 is 1 and !1.5 is 0.
class ExpressionFvNot : public ExpressionBase
{
public:
    ExpressionFvNot() : ExpressionBase(RPN_TOKEN_OPERATOR, 150) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "!"; }
};
