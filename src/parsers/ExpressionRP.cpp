#include "parsers/ExpressionRP.h"

#include "parsers/ExpError.h"

void ExpressionRP::interpret(RPNStack&)
{
    throw ExpError::SyntaxError("Illegal token : RP");
}
