/*
 * Refuses a colon token during evaluation by throwing a SyntaxError.
 */
#include "expressions/ExpressionColon.h"

#include "expressions/ExpError.h"

void ExpressionColon::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COLON");
}
