#pragma once

#include "formats/expressions/ExpressionBase.h"

// Only the low five bits of the count count; the result is read back as a signed 32-bit value.
class ExpressionFvShiftL : public ExpressionBase
{
public:
    ExpressionFvShiftL() : ExpressionBase(RPN_TOKEN_OPERATOR, 120) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "<<"; }
};
