/*
 * Turns doubles into 32-bit integers and takes operands off the stack for the tokens. Tokens with
 * one or two operands use popNumber and popNumbers, and the others pair popItems with allNumbers.
 * Either way the operands are gone before their kind is known.
 */
#include "formats/expressions/ExpressionBase.h"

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
    // Negated so that NaN, which fails both comparisons, also lands here; 0 is the low half of the
    // lowest 64-bit integer.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0))
        return 0u;
    // The signed step lets negatives wrap: -1 gives 4294967295.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

void ExpressionBase::popItems(RPNStack& stack, Item* items, size_t count)
{
    // The last argument is on top, so the array fills from its end.
    for (size_t i = count; i > 0; --i)
        items[i - 1] = stack.pop();
}

bool ExpressionBase::allNumbers(const Item* items, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!items[i].isNumber())
            return false;
    return true;
}

// The operands are read in place, as most tokens take one or two numbers.
bool ExpressionBase::popNumber(RPNStack& stack, double& x)
{
    if (stack.empty())
        stack.pop();
    const RPNStackItem& item = stack.peek(0);
    const bool number = item.isNumber();
    if (number)
        x = item.getNumber();
    stack.drop(1);
    return number;
}

bool ExpressionBase::popNumbers(RPNStack& stack, double& left, double& right)
{
    if (stack.size() < 2)
    {
        Item items[2];
        popItems(stack, items, 2);
    }
    // Both numbers are read before drop removes their items.
    const RPNStackItem& r = stack.peek(0);
    const RPNStackItem& l = stack.peek(1);
    const bool numbers = l.isNumber() && r.isNumber();
    if (numbers)
    {
        left = l.getNumber();
        right = r.getNumber();
    }
    stack.drop(2);
    return numbers;
}
