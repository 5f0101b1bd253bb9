/*
 * Holds the operator written >, whose precedence 110 lies above == and below /.
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvLT : public ExpressionBase
{
public:
    ExpressionFvLT() : ExpressionBase(RPN_TOKEN_OPERATOR, 110) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return ">"; }
};
