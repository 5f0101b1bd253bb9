/*
 * Evaluating a colon always throws and leaves the stack untouched.
 */
#include "formats/expressions/ExpressionColon.h"

#include "formats/expressions/ExpError.h"

void ExpressionColon::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COLON");
}
