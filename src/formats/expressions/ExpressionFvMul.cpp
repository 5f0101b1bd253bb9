/*
 * Pushes the product of two operands, or nothing when popNumbers returns false.
 */
#include "formats/expressions/ExpressionFvMul.h"

void ExpressionFvMul::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(left * right);
}
