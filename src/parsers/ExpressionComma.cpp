/*
 * Refuses a comma during evaluation by throwing a SyntaxError, leaving the stack alone.
 */
#include "parsers/ExpressionComma.h"

#include "parsers/ExpError.h"

void ExpressionComma::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COMMA");
}
