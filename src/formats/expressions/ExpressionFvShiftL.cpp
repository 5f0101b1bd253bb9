/*
 * Shifts as unsigned, so that bits may reach the sign position; 1 << 33 shifts by 1 and gives 2.
 */
#include "formats/expressions/ExpressionFvShiftL.h"

void ExpressionFvShiftL::interpret(RPNStack& stack)
{
    double left = 0.0;
    double right = 0.0;
    if (popNumbers(stack, left, right))
        stack.pushNumber(static_cast<int32_t>(static_cast<uint32_t>(toInt32(left)) << (toInt32(right) & 31)));
}
