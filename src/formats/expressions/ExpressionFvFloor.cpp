/*
 * Rounds the top number down: -2.5 gives -3.
 */
#include "formats/expressions/ExpressionFvFloor.h"

#include <cmath>

void ExpressionFvFloor::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (popNumber(stack, x))
        stack.pushNumber(std::floor(x));
}
