/*
 * A constant operand that pushes the value fixed at construction. toString writes six decimals
 * (%f), so getValue is the way to the exact number.
 */
#pragma once

#include "formats/expressions/ExpressionBase.h"

class ExpressionNumber : public ExpressionBase
{
public:
    explicit ExpressionNumber(double value) : ExpressionBase(RPN_TOKEN_NUMBER, 0), m_value(value) {}
    void interpret(RPNStack& stack) override { stack.pushNumber(m_value); }
    wxString toString() const override { return wxString::Format("%f", m_value); }
    double getValue() const { return m_value; }

private:
    double m_value;
};
