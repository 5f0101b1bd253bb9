#pragma once

#include <istream>

// The two arithmetic levels both calculators share: operands joined left to right while the
// current token names the level's operators. The operand reads the next token first and
// leaves the token after it current. Besides, the pieces of an operand they read alike.
class CalculatorLevels
{
public:
    // The run of digits and points at the stream's position, read in the program's own
    // notation; 0 when it holds no number.
    static double readNumber(std::istream& input);

    // A number token's value; `next` makes the token after it current.
    template <typename Next>
    static double numberValue(double value, Next next)
    {
        next();
        return value;
    }

    // A named value: its own value, or, when "=" follows it, the value of the right side.
    // `next` reads the next token and gives it, `rightSide` reads an expression.
    template <typename Next, typename RightSide>
    static double namedValue(double value, Next next, RightSide rightSide)
    {
        if (next() == '=')
            return rightSide();
        return value;
    }

    // "(" expression ")": throws Syntax with `missing` when the ")" is not there.
    template <typename Syntax, typename Expression, typename Next, typename Message>
    static double parenthesised(const int& token, Expression expression, Next next, const Message& missing)
    {
        const double value = expression();
        if (token != ')')
            throw Syntax(missing);
        next();
        return value;
    }

    // "*" and "/"; a divisor of exactly 0 throws ZeroDivide (a NaN divisor divides), unless
    // the product lies in a branch that is not taken, whose value nobody uses.
    template <typename ZeroDivide, typename Operand>
    static double product(const int& token, double left, Operand operand, bool untaken = false)
    {
        for (;;)
        {
            if (token == '*')
            {
                left *= operand();
            }
            else if (token == '/')
            {
                const double divisor = operand();
                if (divisor == 0 && !untaken)
                    throw ZeroDivide();
                left = divisor == 0 ? 0 : left / divisor;
            }
            else
            {
                return left;
            }
        }
    }

    // "+" and "-".
    template <typename Operand>
    static double sum(const int& token, double left, Operand operand)
    {
        for (;;)
        {
            if (token == '+')
                left += operand();
            else if (token == '-')
                left -= operand();
            else
                return left;
        }
    }

private:
    CalculatorLevels() = delete;
};
