/*
 * Combines the operands as 32-bit integers, so 6 ^ 3 pushes 5.
 */
#include "formats/expressions/ExpressionFvXor.h"

void ExpressionFvXor::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(toInt32(left) ^ toInt32(right));
}
