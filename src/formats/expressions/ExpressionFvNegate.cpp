/*
 * Pushes the operand's 32-bit value with all bits inverted: 5 gives -6.
 */
#include "formats/expressions/ExpressionFvNegate.h"

void ExpressionFvNegate::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (popNumber(stack, x))
        stack.pushNumber(~toInt32(x));
}
