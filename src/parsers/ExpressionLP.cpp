/*
 * Refuses a left parenthesis during evaluation by throwing a SyntaxError, leaving the stack alone.
 */
#include "parsers/ExpressionLP.h"

#include "parsers/ExpError.h"

void ExpressionLP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : LP");
}
