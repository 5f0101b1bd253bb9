/*
 * Pushes the bitwise and of both truncated operands: 6.9 & 3 gives 2.
 */
#include "formats/expressions/ExpressionFvAnd.h"

void ExpressionFvAnd::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(toUint32(left) & toUint32(right));
}
