/*
 * Replaces the top number with its exponential; a text operand throws, where floor just pushes
 * nothing.
 */
#include "formats/expressions/ExpressionFvExp.h"

#include "formats/expressions/ExpError.h"

#include <cmath>

void ExpressionFvExp::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (!popNumber(stack, x))
        throw ExpError::VariableException("exp parameter mismatch");
    stack.pushNumber(std::exp(x));
}
