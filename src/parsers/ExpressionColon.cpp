/*
 * Refuses a colon during evaluation by throwing a SyntaxError, leaving the stack alone.
 */
#include "parsers/ExpressionColon.h"

#include "parsers/ExpError.h"

void ExpressionColon::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COLON");
}
