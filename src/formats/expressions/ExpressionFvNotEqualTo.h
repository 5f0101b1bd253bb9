/*
 * The token for "!=", passing 100 to its base, below the 110 of "<=".
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvNotEqualTo : public ExpressionBase
{
public:
    ExpressionFvNotEqualTo() : ExpressionBase(RPN_TOKEN_OPERATOR, 100) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "!="; }
};
