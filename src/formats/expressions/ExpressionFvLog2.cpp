/*
 * Computes the base 2 logarithm by change of base, with the same refusals as ln.
 */
#include "formats/expressions/ExpressionFvLog2.h"

#include "formats/expressions/ExpError.h"

#include <cmath>

void ExpressionFvLog2::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (!popNumber(stack, x))
        throw ExpError::VariableException("function log2 parameter mismatch");
    if (x < 0.0)
        throw ExpError::VariableException("function log2 parameter is negative");
    if (x == 0.0)
        throw ExpError::VariableException("function log2 parameter is zero");
    // Rounding in the quotient may leave a power of two slightly off a whole number.
    stack.pushNumber(std::log(x) / std::log(2.0));
}
