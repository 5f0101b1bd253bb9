#pragma once

#include "formats/expressions/ExpressionBase.h"

// interpolate2d("axis", "values", x): a curve of the working configuration image at x, read
// afresh at every evaluation so that edits show at once.
class ExpressionFvInterpolate2D : public ExpressionBase
{
public:
    ExpressionFvInterpolate2D() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "interpolate2d"; }
};
