/*
 * Turns a closing parenthesis that reaches interpretation into a SyntaxError.
 */
#include "formats/expressions/ExpressionRP.h"

#include "formats/expressions/ExpError.h"

void ExpressionRP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : RP");
}
