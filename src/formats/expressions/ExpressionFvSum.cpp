/*
 * Adds the operand before pushing the total: inputs 2 and 3 push 2 and 5.
 */
#include "formats/expressions/ExpressionFvSum.h"

void ExpressionFvSum::interpret(RPNStack& stack)
{
    double x = 0.0;
    if (!popNumber(stack, x))
        return;
    m_total += x;
    stack.pushNumber(m_total);
}
