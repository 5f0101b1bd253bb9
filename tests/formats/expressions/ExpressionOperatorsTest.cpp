/*
 * Tests the operators and functions of the expression language at three levels. Whole texts go
 * through the parser and are compared by value. Single tokens from RPNParser::createToken() are
 * run with interpret() on a stack filled by hand, which shows what they take, what they push and
 * what is left after an error. The last test calls the integer conversions of ExpressionBase
 * directly. Operands are pushed from left to right, so the last one listed is on top.
 */
#include "RPNTestSupport.h"
#include "formats/expressions/ExpError.h"
#include "formats/expressions/ExpressionBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct OperatorCase
{
    const char* text;
    double expected;
};

const double kInf = std::numeric_limits<double>::infinity();

// Bitwise operators cut their operands to integers first: 2.9 & 3 is 2 & 3, which gives 2, and
// !0.5 is !0, which gives 1. The result of & is unsigned, so -1 & -1 gives 4294967295, while |
// keeps the sign and gives -1. Shift counts use their low five bits: 33 shifts by 1 and -1 by 31.
// A right shift keeps the sign, so -8 >> 33 gives -4. NaN is not zero, so as a condition it takes
// the first branch.
const OperatorCase kOperatorCases[] = {
    {"7 / 2", 3.5},
    {"2 + 3", 5},
    {"2 - 3", -1},
    {"2 * 3", 6},
    // No logical operators: && and || are the bitwise ones.
    {"2 && 1", 0},
    {"2 & 1", 0},
    {"3 || 4", 7},
    {"3 | 4", 7},
    {"-1 & -1", 4294967295.0},
    {"-1 | 0", -1},
    {"5 ^ 3", 6},
    {"-1 ^ 0", -1},
    {"2.9 & 3", 2},
    {"1 << 33", 2},
    {"1 << 31", -2147483648.0},
    {"1 << -1", -2147483648.0},
    {"3 << 1", 6},
    {"-8 >> 1", -4},
    {"-8 >> 33", -4},
    {"256 >> 4", 16},
    {"!0.5", 1},
    {"!1.5", 0},
    {"!0", 1},
    {"~0", -1},
    {"~5", -6},
    {"~2.7", -3},
    {"1 < 2", 1},
    {"2 < 2", 0},
    {"2 <= 2", 1},
    {"3 <= 2", 0},
    {"3 > 2", 1},
    {"2 > 2", 0},
    {"2 >= 3", 0},
    {"3 >= 3", 1},
    {"2 == 2", 1},
    {"2 == 3", 0},
    {"2 != 2", 0},
    {"2 != 3", 1},
    {"nan < 1", 0},
    {"nan <= 1", 0},
    {"nan > 1", 0},
    {"nan >= 1", 0},
    {"nan == nan", 0},
    {"nan != nan", 1},
    {"nan ? 2 : 3", 2},
    {"floor(-0.5)", -1},
    {"floor(2.5)", 2},
    {"exp(0)", 1},
    {"exp(1000)", kInf},
    {"ln(1)", 0},
    {"ln(exp(2))", 2},
    {"log2(8)", 3},
    {"log2(1)", 0},
    // Integers out of range become the lowest 32-bit value.
    {"99999999999 | 0", -2147483648.0},
    {"!99999999999", 0},
};

class OperatorValueTest : public ::testing::TestWithParam<OperatorCase>
{
};
}

TEST_P(OperatorValueTest, ComputesTheValue)
{
    RPNFixtureValues fixture;
    const RPNRun run = fixture.run(GetParam().text);
    ASSERT_TRUE(run.ok) << GetParam().text;
    // Infinity needs its own comparison: a tolerance scaled from it would be infinite too, and any
    // finite result would pass. For an expected 0 the tolerance is 0, so the match must be exact.
    if (std::isinf(GetParam().expected))
        EXPECT_EQ(run.value, GetParam().expected);
    else
        EXPECT_NEAR(run.value, GetParam().expected, std::abs(GetParam().expected) * 1e-15) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Operators, OperatorValueTest, ::testing::ValuesIn(kOperatorCases));

TEST(OperatorValueTest, NaNOperandsPassTheLogarithmChecks)
{
    // Every comparison of NaN with 0 is false, so the checks for zero and negative parameters do
    // not fire and NaN comes out as the result.
    RPNFixtureValues fixture;
    EXPECT_TRUE(std::isnan(fixture.m_parser.calculateValue("ln(nan)")));
    EXPECT_TRUE(std::isnan(fixture.m_parser.calculateValue("log2(nan)")));
    EXPECT_TRUE(std::isnan(fixture.m_parser.calculateValue("1 / nan")));
}

namespace
{
// One token run alone on a prepared stack, with the full message it must fail with.
struct TokenFailureCase
{
    const char* token;
    // Operands pushed before the token runs; "s" pushes a text item, anything else a number.
    std::vector<const char*> operands;
    const char* message;
};

// switchCase8 takes its selector first and then eight values, so selectors 0 to 7 are valid and
// the rows try 8 and -1, just outside on either side. A divisor of -0 counts as zero but keeps its
// sign in the message. The brackets, comma and colon have no operands because running them is an
// error in itself.
const TokenFailureCase kTokenFailureCases[] = {
    {"/", {"5", "0"}, "divide by zero: 5.000000/0.000000"},
    {"/", {"5", "-0"}, "divide by zero: 5.000000/-0.000000"},
    {"ln", {"0"}, "function ln: parameter can not be zero"},
    {"ln", {"-1"}, "function ln: parameter is negative"},
    {"log2", {"0"}, "function log2 parameter is zero"},
    {"log2", {"-1"}, "function log2 parameter is negative"},
    {"exp", {"s"}, "exp parameter mismatch"},
    {"ln", {"s"}, "ln parameter mismatch"},
    {"log2", {"s"}, "function log2 parameter mismatch"},
    {"interpolate", {"1", "2", "3", "4", "s"}, "function interpolate parameter mismatch"},
    {"interpolate", {"s", "2", "3", "4", "5"}, "function interpolate parameter mismatch"},
    {"interpolate2d", {"1", "s", "5"}, "function interpolate2d parameter mismatch"},
    {"interpolate2d", {"s", "s", "s"}, "function interpolate2d parameter mismatch"},
    {"interpolate3d", {"s", "s", "s", "s", "1"}, "function interpolate3d parameter mismatch"},
    {"interpolate3d", {"s", "1", "s", "1", "1"}, "function interpolate3d parameter mismatch"},
    {"switchCase8", {"1", "0", "1", "2", "s", "4", "5", "6", "7"}, "function switchCase8 parameter mismatch"},
    {"switchCase8", {"8", "0", "1", "2", "3", "4", "5", "6", "7"}, "function switchCase8 invalid selection: 8"},
    {"switchCase8", {"-1", "0", "1", "2", "3", "4", "5", "6", "7"}, "function switchCase8 invalid selection: -1"},
    {"(", {}, "Illegal token : LP"},
    {")", {}, "Illegal token : RP"},
    {",", {}, "Illegal token : COMMA"},
    {":", {}, "Illegal token : COLON"},
};

// ToCDouble reads a decimal point whatever the locale is. It fails for "s", which is then pushed
// as text.
void pushOperands(RPNStack& stack, const std::vector<const char*>& operands)
{
    for (const char* operand : operands)
    {
        double number = 0.0;
        if (wxString(operand).ToCDouble(&number))
            stack.pushNumber(number);
        else
            stack.pushString(operand);
    }
}

class TokenFailureTest : public ::testing::TestWithParam<TokenFailureCase>
{
};
}

TEST_P(TokenFailureTest, ThrowsItsMessageAndLeavesNothingOnTheStack)
{
    // The rows name only operators, functions and punctuation, so no source of variables is
    // needed.
    const std::unique_ptr<ExpressionBase> token = RPNParser::createToken(GetParam().token, nullptr);
    ASSERT_TRUE(token);
    RPNStack stack;
    pushOperands(stack, GetParam().operands);
    try
    {
        token->interpret(stack);
        FAIL() << GetParam().token << " did not fail";
    }
    catch (const ExpError::ExpError& e)
    {
        EXPECT_EQ(e.getMessage(), GetParam().message);
        // The expected exception type is worked out from the row: no operands means SyntaxError, a
        // message starting with "divide" means ZeroDivide, and anything else means
        // VariableException. A new row has to fit this scheme.
        const bool structural = GetParam().operands.empty();
        const bool zeroDivide = wxString(GetParam().message).StartsWith("divide");
        if (structural)
            EXPECT_TRUE(dynamic_cast<const ExpError::SyntaxError*>(&e));
        else if (zeroDivide)
            EXPECT_TRUE(dynamic_cast<const ExpError::ZeroDivide*>(&e));
        else
            EXPECT_TRUE(dynamic_cast<const ExpError::VariableException*>(&e));
    }
    // Operands are taken off before the check that throws, so a failed token leaves none of them
    // behind.
    EXPECT_TRUE(stack.empty());
}

INSTANTIATE_TEST_SUITE_P(Tokens, TokenFailureTest, ::testing::ValuesIn(kTokenFailureCases));

namespace
{
struct TextOperandCase
{
    const char* token;
    std::vector<const char*> operands;
};

// A text where a number belongs: the operands go and nothing comes back, without an error.
const TextOperandCase kTextOperandCases[] = {
    {"+", {"1", "s"}},  {"-", {"s", "1"}},  {"*", {"s", "s"}},  {"/", {"1", "s"}},  {"<<", {"1", "s"}},
    {">>", {"s", "1"}}, {"&", {"1", "s"}},  {"|", {"1", "s"}},  {"^", {"s", "1"}},  {"<", {"1", "s"}},
    {"<=", {"1", "s"}}, {">", {"1", "s"}},  {">=", {"1", "s"}}, {"==", {"s", "s"}}, {"!=", {"1", "s"}},
    {"!", {"s"}},       {"~", {"s"}},       {"floor", {"s"}},   {"sum", {"s"}},     {"?", {"1", "s", "2"}},
    {"?", {"s", "1", "2"}}, {"getGpsCourse", {"47", "s"}}, {"getGpsDistance", {"s", "47"}},
};

class TextOperandTest : public ::testing::TestWithParam<TextOperandCase>
{
};
}

TEST_P(TextOperandTest, PushesNothing)
{
    const std::unique_ptr<ExpressionBase> token = RPNParser::createToken(GetParam().token, nullptr);
    ASSERT_TRUE(token);
    RPNStack stack;
    // The 42 lies below the operands as a marker. If it is the only item left, the token took
    // exactly its own operands and pushed nothing.
    stack.pushNumber(42);
    pushOperands(stack, GetParam().operands);
    EXPECT_NO_THROW(token->interpret(stack));
    ASSERT_EQ(stack.size(), 1u) << GetParam().token;
    EXPECT_EQ(stack.pop().getNumber(), 42);
}

INSTANTIATE_TEST_SUITE_P(Tokens, TextOperandTest, ::testing::ValuesIn(kTextOperandCases));

TEST(TextOperandTest, ATextItemReadAsANumberIsOneAndTableTakesItsOwnRules)
{
    RPNFixtureValues fixture;
    EXPECT_EQ(fixture.m_parser.calculateValue("\"s\""), 1);
    // table() with its arguments swapped gives 0 and says nothing.
    const RPNRun run = fixture.run("table(\"name\", 0)");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.value, 0);
    EXPECT_TRUE(run.log.empty());
}

TEST(OperatorUnderflowTest, EveryOperatorAndFunctionNeedsAllItsOperands)
{
    // The operand counts are those each token pops; the loop below supplies one fewer.
    const struct
    {
        const char* token;
        size_t operands;
    } tokens[] = {{"+", 2},         {"-", 2},           {"*", 2},        {"/", 2},        {">>", 2},
                  {"<<", 2},        {"!", 1},           {"~", 1},        {"&", 2},        {"|", 2},
                  {"^", 2},         {"?", 3},           {"<", 2},        {"<=", 2},       {">", 2},
                  {">=", 2},        {"==", 2},          {"!=", 2},       {"table", 2},    {"floor", 1},
                  {"sum", 1},       {"getGpsDistance", 2}, {"getGpsCourse", 2}, {"interpolate", 5},
                  {"interpolate2d", 3}, {"interpolate3d", 5}, {"switchCase8", 9}, {"log2", 1},
                  {"ln", 1},        {"exp", 1}};
    for (const auto& entry : tokens)
    {
        const std::unique_ptr<ExpressionBase> token = RPNParser::createToken(entry.token, nullptr);
        ASSERT_TRUE(token) << entry.token;
        RPNStack stack;
        // Written as i + 1 < operands so that a count of 1 pushes nothing. With switchCase8 eight
        // numbers go on the stack and the ninth pop fails.
        for (size_t i = 0; i + 1 < entry.operands; ++i)
            stack.pushNumber(1);
        try
        {
            token->interpret(stack);
            ADD_FAILURE() << entry.token << " ran with " << entry.operands - 1 << " operands";
        }
        catch (const ExpError::SyntaxError& e)
        {
            EXPECT_EQ(e.getMessage(), "RPNStack::pop() stack underflow") << entry.token;
        }
        // The numbers that were there are popped before the underflow is noticed, so the stack
        // ends up empty.
        EXPECT_TRUE(stack.empty()) << entry.token;
    }
}

TEST(SumTest, TheRunningTotalLivesAsLongAsTheCompiledText)
{
    RPNFixtureValues fixture;
    // The same text is evaluated three times with x changed in between: 1, then 1 + 2 = 3, then 3
    // + 3 = 6. This works only while the parser reuses the compiled text, since the total belongs
    // to the compiled token.
    const double inputs[] = {1, 2, 3};
    const double totals[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i)
    {
        fixture.m_values["x"] = inputs[i];
        EXPECT_EQ(fixture.m_parser.calculateValue("sum(x)"), totals[i]);
    }
    // A fresh parser compiles the text anew.
    RPNParser fresh;
    // x is still 3 from the last round, so a total that starts anew gives 3 and not 9.
    fresh.setVariableData(&fixture.m_source);
    EXPECT_EQ(fresh.calculateValue("sum(x)"), 3);
    // A text operand leaves the total alone.
    const std::unique_ptr<ExpressionBase> sum = RPNParser::createToken("sum", nullptr);
    RPNStack stack;
    // 4 makes the total 4, the text adds nothing and pushes nothing, and 1 makes it 5. So just two
    // results are on the stack, 5 above 4.
    stack.pushNumber(4);
    sum->interpret(stack);
    stack.pushString("s");
    sum->interpret(stack);
    stack.pushNumber(1);
    sum->interpret(stack);
    EXPECT_EQ(stack.pop().getNumber(), 5);
    EXPECT_EQ(stack.pop().getNumber(), 4);
}

TEST(VariableTokenTest, AnUnknownNameFailsWithItsName)
{
    RPNFixtureValues fixture;
    // Creating a token for an unknown name succeeds; the lookup fails only when the token is
    // interpreted.
    const std::unique_ptr<ExpressionBase> token = RPNParser::createToken("missing", &fixture.m_source);
    RPNStack stack;
    try
    {
        token->interpret(stack);
        FAIL();
    }
    catch (const ExpError::VariableException& e)
    {
        EXPECT_EQ(e.getMessage(), "variable not found : missing");
    }
    EXPECT_TRUE(stack.empty());
}

TEST(IntegerConversionTest, TruncatesTowardZeroAndGivesTheLowestValueOutsideTheRange)
{
    // The fraction is dropped before the range counts: 2147483647.9 still fits, while 2147483648.0
    // is the first value above the range. The lowest value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(ExpressionBase::toInt32(2.9), 2);
    EXPECT_EQ(ExpressionBase::toInt32(-2.9), -2);
    EXPECT_EQ(ExpressionBase::toInt32(2147483647.9), 2147483647);
    EXPECT_EQ(ExpressionBase::toInt32(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(ExpressionBase::toInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(ExpressionBase::toInt32(std::numeric_limits<double>::quiet_NaN()), -2147483647 - 1);
    EXPECT_EQ(ExpressionBase::toInt32(-kInf), -2147483647 - 1);
    EXPECT_EQ(ExpressionBase::toUint32(-1.0), 4294967295u);
    // The unsigned conversion wraps modulo 2^32 instead, so 2^32 + 5 gives 5 and -1 gives
    // 4294967295. NaN gives 0 here, not the lowest value.
    EXPECT_EQ(ExpressionBase::toUint32(4294967296.0 + 5), 5u);
    EXPECT_EQ(ExpressionBase::toUint32(1e300), 0u);
    EXPECT_EQ(ExpressionBase::toUint32(std::numeric_limits<double>::quiet_NaN()), 0u);
}
