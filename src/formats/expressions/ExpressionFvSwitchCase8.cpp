/*
 * Pops the selector and eight cases together and pushes the chosen one: selector 2 takes items[3].
 * All nine must be numbers, even cases not chosen, or it throws.
 */
#include "formats/expressions/ExpressionFvSwitchCase8.h"

#include "formats/expressions/ExpError.h"

void ExpressionFvSwitchCase8::interpret(RPNStack& stack)
{
    Item items[9];
    popItems(stack, items, 9);
    if (!allNumbers(items, 9))
        throw ExpError::VariableException("function switchCase8 parameter mismatch");
    const int32_t selection = toInt32(items[0].getNumber());
    if (selection < 0 || selection > 7)
        throw ExpError::VariableException(wxString::Format("function switchCase8 invalid selection: %d", selection));
    stack.pushNumber(items[1 + selection].getNumber());
}
