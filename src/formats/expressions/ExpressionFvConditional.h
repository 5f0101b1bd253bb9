#pragma once

#include "formats/expressions/ExpressionBase.h"

// t ? a : b converts to t, a, b, "?"; the colon never reaches the compiled form. A NaN test
// counts as true. The parser then lays a well-formed conditional out in branch steps, so
// that only the branch taken runs; this token itself runs only in a malformed text.
class ExpressionFvConditional : public ExpressionBase
{
public:
    ExpressionFvConditional() : ExpressionBase(RPN_TOKEN_OPERATOR, 40) { m_symbol = "?"; }
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "?"; }
};
