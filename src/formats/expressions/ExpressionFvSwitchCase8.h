#pragma once

#include "formats/expressions/ExpressionBase.h"

// switchCase8(selector, case0, ..., case7): the case the truncated selector names.
class ExpressionFvSwitchCase8 : public ExpressionBase
{
public:
    ExpressionFvSwitchCase8() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "switchCase8"; }
};
