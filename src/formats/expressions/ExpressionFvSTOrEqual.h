/*
 * The token for "<=", passing 110 to its base, above "!=" (100) and below the shifts (120).
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionFvSTOrEqual : public ExpressionBase
{
public:
    ExpressionFvSTOrEqual() : ExpressionBase(RPN_TOKEN_OPERATOR, 110) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "<="; }
};
