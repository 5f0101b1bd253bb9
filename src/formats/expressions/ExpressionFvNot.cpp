/*
 * Tests the operand after its conversion to int32_t, not the double itself.
 */
#include "formats/expressions/ExpressionFvNot.h"

void ExpressionFvNot::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (popNumber(stack, x))
        stack.pushNumber(toInt32(x) == 0 ? 1.0 : 0.0);
}
