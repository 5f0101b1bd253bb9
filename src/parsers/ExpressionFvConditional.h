#pragma once

#include "parsers/ExpressionBase.h"

// t ? a : b compiles to t, a, b, "?"; the colon never reaches the compiled form. A NaN test
// counts as true.
class ExpressionFvConditional : public ExpressionBase
{
public:
    ExpressionFvConditional() : ExpressionBase(RPN_TOKEN_OPERATOR, 40) { m_symbol = "?"; }
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "?"; }
};
