#pragma once

#include "formats/expressions/RPNStack.h"
#include "formats/expressions/RPNTokenBase.h"

#include <cstddef>
#include <cstdint>

enum RPNTokenKind
{
    RPN_TOKEN_NUMBER = 0,
    RPN_TOKEN_OPERATOR = 1,
    RPN_TOKEN_STRING = 2,
    RPN_TOKEN_VARIABLE = 3,
    RPN_TOKEN_FUNCTION = 4,
    RPN_TOKEN_INVALID = 5,
    RPN_TOKEN_LP = 6,
    RPN_TOKEN_RP = 7,
    RPN_TOKEN_COMMA = 8,
    RPN_TOKEN_COLON = 9,
    // Placed by the conversion around the two branches of a conditional; never scanned.
    RPN_TOKEN_BRANCH = 10
};

// What every token carries: its binding strength, its kind, and the symbol by which the
// conversion finds the conditional operator.
class ExpressionBase : public RPNTokenBase
{
public:
    unsigned getPrecedence() const { return m_precedence; }
    int getKind() const { return m_kind; }
    const wxString& getSymbol() const { return m_symbol; }

    // x truncated toward zero. Values outside the target range, and NaN, give what the x86
    // truncating conversion gives (the lowest value of the 32- or 64-bit integer).
    static int32_t toInt32(double x);
    // The low 32 bits of x truncated to a 64-bit integer.
    static uint32_t toUint32(double x);

protected:
    ExpressionBase() = default;
    ExpressionBase(int kind, unsigned precedence) : m_precedence(precedence), m_kind(kind) {}

    using Item = RPNStackItem;

    // Pops count items into items[0..count), the first argument first.
    static void popItems(RPNStack& stack, Item* items, size_t count);
    static bool allNumbers(const Item* items, size_t count);
    // False (the operands freed, nothing to push) when any operand carries a text.
    static bool popNumber(RPNStack& stack, double& x);
    static bool popNumbers(RPNStack& stack, double& left, double& right);

    unsigned m_precedence = 0;
    int m_kind = RPN_TOKEN_INVALID;
    wxString m_symbol;
};
