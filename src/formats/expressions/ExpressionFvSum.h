#pragma once

#include "formats/expressions/ExpressionBase.h"

// A running total over the evaluations of one compiled expression: it starts again at 0
// when the text is compiled anew.
class ExpressionFvSum : public ExpressionBase
{
public:
    ExpressionFvSum() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "sum"; }

private:
    double m_total = 0.0;
};
