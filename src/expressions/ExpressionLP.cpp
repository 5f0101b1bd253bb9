/*
 * Throws a SyntaxError when an LP token is itself evaluated.
 */
#include "expressions/ExpressionLP.h"

#include "expressions/ExpError.h"

void ExpressionLP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : LP");
}
