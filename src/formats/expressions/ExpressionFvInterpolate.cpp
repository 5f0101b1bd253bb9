/*
 * Evaluates a clamped line through two points; a text among the five operands throws.
 */
#include "formats/expressions/ExpressionFvInterpolate.h"

#include "foundation/common/Math.h"
#include "formats/expressions/ExpError.h"

void ExpressionFvInterpolate::interpret(RPNStack& stack)
{
    Item items[5];
    popItems(stack, items, 5);
    if (!allNumbers(items, 5))
        throw ExpError::VariableException("function interpolate parameter mismatch");
    const double x1 = items[0].getNumber();
    const double x2 = items[1].getNumber();
    const double y1 = items[2].getNumber();
    const double y2 = items[3].getNumber();
    // The expression groups both x before both y, while the helper takes point by point:
    // interpolate(0, 10, 100, 200, 5) gives 150.
    stack.pushNumber(Math::interpolateClamped(x1, y1, x2, y2, items[4].getNumber()));
}
