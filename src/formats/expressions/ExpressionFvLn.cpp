/*
 * Replaces the top number with its natural logarithm, after refusing text and operands outside the
 * domain.
 */
#include "formats/expressions/ExpressionFvLn.h"

#include "formats/expressions/ExpError.h"

#include <cmath>

void ExpressionFvLn::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (!popNumber(stack, x))
        throw ExpError::VariableException("ln parameter mismatch");
    if (x < 0.0)
        throw ExpError::VariableException("function ln: parameter is negative");
    // Negative zero is not below zero, so it gets this message.
    if (x == 0.0)
        throw ExpError::VariableException("function ln: parameter can not be zero");
    stack.pushNumber(std::log(x));
}
