/*
 * Picks between two branch values that are both already computed: 0 ? 5 : 7 gives 7.
 */
#include "formats/expressions/ExpressionFvConditional.h"

void ExpressionFvConditional::interpret(RPNStack& stack)
{
    Item items[3];
    popItems(stack, items, 3);
    if (!allNumbers(items, 3))
        return;
    stack.pushNumber(items[0].getNumber() != 0.0 ? items[1].getNumber() : items[2].getNumber());
}
