/*
 * Divides two popped numbers, settling a zero divisor before any division takes place.
 */
#include "formats/expressions/ExpressionFvDiv.h"

#include "formats/expressions/ExpError.h"

wxString ExpressionFvDiv::zeroDivideMessage(double left, double right)
{
    return "divide by zero: " + wxString::Format("%f/%f", left, right);
}

void ExpressionFvDiv::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (!popNumbers(stack, left, right))
        return;
    // Asked before the throw, so a deferring stack receives both operands and no exception leaves
    // this token.
    if (right == 0.0 && stack.defersFaults())
    {
        stack.fileZeroDivide(left, right);
        return;
    }
    if (right == 0.0)
        throw ExpError::ZeroDivide(zeroDivideMessage(left, right));
    stack.pushNumber(left / right);
}
