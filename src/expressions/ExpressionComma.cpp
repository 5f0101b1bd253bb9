/*
 * Refuses a comma token during evaluation, leaving the stack untouched.
 */
#include "expressions/ExpressionComma.h"

#include "expressions/ExpError.h"

void ExpressionComma::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COMMA");
}
