#pragma once

// The two arithmetic levels both calculators share: operands joined left to right while the
// current token names the level's operators. The operand reads the next token first and
// leaves the token after it current.
class CalculatorLevels
{
public:
    // "*" and "/"; a divisor of exactly 0 throws ZeroDivide (a NaN divisor divides).
    template <typename ZeroDivide, typename Operand>
    static double product(const int& token, double left, Operand operand)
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
                if (divisor == 0)
                    throw ZeroDivide();
                left /= divisor;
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
