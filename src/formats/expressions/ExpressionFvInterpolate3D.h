#pragma once

#include "formats/expressions/ExpressionBase.h"

// interpolate3d("xAxis", "yAxis", "table", x, y): a table of the working configuration image
// at (x, y), read afresh at every evaluation.
class ExpressionFvInterpolate3D : public ExpressionBase
{
public:
    ExpressionFvInterpolate3D() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "interpolate3d"; }
};
