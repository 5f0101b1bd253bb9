/*
 * Throws a SyntaxError when an RP token is itself evaluated.
 */
#include "expressions/ExpressionRP.h"

#include "expressions/ExpError.h"

void ExpressionRP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : RP");
}
