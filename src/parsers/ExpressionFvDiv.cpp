/*
 * Replaces the top two numbers by their quotient, and throws instead of pushing an infinity.
 */
#include "parsers/ExpressionFvDiv.h"

#include "parsers/ExpError.h"

void ExpressionFvDiv::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (!popNumbers(stack, left, right))
        return;
    // Holds for -0.0 as well.
    if (right == 0.0)
        throw ExpError::ZeroDivide("divide by zero: " + wxString::Format("%f/%f", left, right));
    stack.pushNumber(left / right);
}
