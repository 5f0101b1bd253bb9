/*
 * Gives the expression classes their number conversions and their way of taking operands off the
 * stack.
 */
#include "parsers/ExpressionBase.h"

#include <cmath>
#include <limits>

int32_t ExpressionBase::toInt32(double x)
{
    // Open bounds: truncation keeps every value strictly between them in range.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

uint32_t ExpressionBase::toUint32(double x)
{
    // Written as a negated test so that NaN fails it too and gives 0.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return 0u;
    // The detour over 64 bits keeps the low 32 bits: -1 becomes 4294967295 and 4294967297 becomes
    // 1.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

// Fills from the back, as the last pushed item comes off first; items[0] is the leftmost operand.
void ExpressionBase::popItems(RPNStack& stack, Item* items, size_t count)
{
    for (size_t i = count; i > 0; --i)
        items[i - 1] = stack.pop();
}

bool ExpressionBase::allNumbers(const Item* items, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!items[i]->isNumber())
            return false;
    return true;
}

// The item is gone from the stack even when the answer is false, and x is then unchanged.
bool ExpressionBase::popNumber(RPNStack& stack, double& x)
{
    const Item item = stack.pop();
    if (!item->isNumber())
        return false;
    x = item->getNumber();
    return true;
}

bool ExpressionBase::popNumbers(RPNStack& stack, double& left, double& right)
{
    Item items[2];
    // Both operands are removed before their types are looked at.
    popItems(stack, items, 2);
    if (!allNumbers(items, 2))
        return false;
    left = items[0]->getNumber();
    right = items[1]->getNumber();
    return true;
}
