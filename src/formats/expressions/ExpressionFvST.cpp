/*
 * Pushes 1 when left is strictly below right, else 0, also for NaN.
 */
#include "formats/expressions/ExpressionFvST.h"

void ExpressionFvST::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(left < right ? 1.0 : 0.0);
}
