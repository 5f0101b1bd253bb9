#pragma once

#include "formats/expressions/ExpressionBase.h"

// interpolate(x1, x2, y1, y2, x): the line through (x1, y1) and (x2, y2) at x, held to the
// end values outside the two points.
class ExpressionFvInterpolate : public ExpressionBase
{
public:
    ExpressionFvInterpolate() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "interpolate"; }
};
