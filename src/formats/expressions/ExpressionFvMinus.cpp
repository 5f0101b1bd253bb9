/*
 * Pushes left minus right, or nothing when popNumbers returns false.
 */
#include "formats/expressions/ExpressionFvMinus.h"

void ExpressionFvMinus::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(left - right);
}
