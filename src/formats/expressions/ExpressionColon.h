#pragma once

#include "formats/expressions/ExpressionBase.h"

// Consumed by the conversion; reaching an evaluation is a syntax error.
class ExpressionColon : public ExpressionBase
{
public:
    ExpressionColon() : ExpressionBase(RPN_TOKEN_COLON, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return ":"; }
};
