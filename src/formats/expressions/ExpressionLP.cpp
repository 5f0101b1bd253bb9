/*
 * Throws whenever it is evaluated, because it has no value to push.
 */
#include "formats/expressions/ExpressionLP.h"

#include "formats/expressions/ExpError.h"

void ExpressionLP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : LP");
}
