#pragma once

#include "formats/expressions/ExpressionBase.h"

// No integer division: 7 / 2 is 3.5. A divisor equal to zero (either sign) throws
// ExpError::ZeroDivide, or is filed on a stack that defers faults; a NaN divisor is divided
// by.
class ExpressionFvDiv : public ExpressionBase
{
public:
    ExpressionFvDiv() : ExpressionBase(RPN_TOKEN_OPERATOR, 140) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "/"; }
    static wxString zeroDivideMessage(double left, double right);
};
