/*
 * Evaluating a comma always throws and leaves the stack untouched.
 */
#include "formats/expressions/ExpressionComma.h"

#include "formats/expressions/ExpError.h"

void ExpressionComma::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : COMMA");
}
