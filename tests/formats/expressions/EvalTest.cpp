/*
 * Feeds short texts to the Eval calculator and checks either the number it returns or the
 * exception it raises. Two parameterized tables cover single evaluations, one for values and one
 * for syntax errors. The remaining tests mostly call one object several times, because they check
 * what it keeps between calls: its constants, its last result and its ability to go on after an
 * error. A text that reads pi or e works only after addConstants(), so that call comes first.
 */
#include "formats/expressions/Eval.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace
{
const double kPi = 3.141592653589793;

struct ValueCase
{
    const char* text;
    double expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. PrintToString quotes and escapes the text, which keeps a case such as "1\n2" on one
// line.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class EvalValue : public testing::TestWithParam<ValueCase>
{
};

TEST_P(EvalValue, GivesTheValueOfTheLastStatement)
{
    Eval eval;
    eval.addConstants();
    EXPECT_DOUBLE_EQ(eval.evaluate(GetParam().text), GetParam().expected) << GetParam().text;
}

// "2 3" gives 2 but "2 3 4" gives 4: the token after a finished statement goes as its separator,
// and the next one starts a new statement. "1e3" gives 1, so there is no exponent notation.
INSTANTIATE_TEST_SUITE_P(
    Texts, EvalValue,
    testing::Values(ValueCase{"2+2", 4}, ValueCase{"(2*(5+2))/8", 1.75},
                    ValueCase{"(2* (5 +  2 )) / 8 * (15 + pi )", 1.75 * (15 + kPi)},
                    ValueCase{"2*pi", 2 * kPi}, ValueCase{"e", 2.718281828459045},
                    ValueCase{"12.45/(3.14-pi)", 12.45 / (3.14 - kPi)},
                    ValueCase{"pi = 4", 4}, ValueCase{"1;2", 2}, ValueCase{"1\n2", 2},
                    ValueCase{"-3*2", -6}, ValueCase{"--3", 3}, ValueCase{"1e3", 1},
                    ValueCase{"2 3", 2}, ValueCase{"2 3 4", 4}, ValueCase{"1.2.3", 1.2},
                    ValueCase{".", 0}, ValueCase{".5*4", 2}, ValueCase{"10-4-3", 3},
                    ValueCase{"2*3+4*5", 26}, ValueCase{"8/4/2", 1},
                    ValueCase{" \t\r2\t*\v3 ", 6}, ValueCase{"1;;\n\n5;", 5}));

TEST(EvalTest, PiHasFullDoublePrecision)
{
    // EXPECT_EQ compares exactly here, where the table above allows a few units in the last place.
    Eval eval;
    eval.addConstants();
    EXPECT_EQ(eval.evaluate("pi"), kPi);
    EXPECT_EQ(eval.evaluate("2*pi"), 6.283185307179586);
}

TEST(EvalTest, AssignmentLeavesTheConstantUnchanged)
{
    Eval eval;
    eval.addConstants();
    EXPECT_EQ(eval.evaluate("pi = 4"), 4);
    EXPECT_EQ(eval.evaluate("pi"), kPi);
}

TEST(EvalTest, TextWithoutStatementsGivesThePreviousResult)
{
    // The order matters: a new object starts from 0, and only after "7" do empty texts give 7.
    Eval eval;
    eval.addConstants();
    EXPECT_EQ(eval.evaluate(""), 0);
    EXPECT_EQ(eval.evaluate(";;"), 0);
    EXPECT_EQ(eval.evaluate("7"), 7);
    EXPECT_EQ(eval.evaluate(""), 7);
    EXPECT_EQ(eval.evaluate(";\n;"), 7);
}

struct ErrorCase
{
    const char* text;
    const char* message;
};

// Bytes outside printable ASCII as \xNN, so that test names stay on one line.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    static const char* const kHex = "0123456789ABCDEF";
    for (const char* p = c.text; *p; ++p)
    {
        // Plain char may be signed; without the cast 0xC3 would be negative and index in front of
        // kHex.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F)
            *os << *p;
        else
            *os << "\\x" << kHex[byte >> 4] << kHex[byte & 15];
    }
}

class EvalSyntaxError : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(EvalSyntaxError, ThrowsWithTheMessage)
{
    Eval eval;
    eval.addConstants();
    try
    {
        // FromUTF8 turns the two bytes \xc3\xa9 into one character whatever the locale is.
        eval.evaluate(wxString::FromUTF8(GetParam().text));
        ADD_FAILURE() << "no error for " << GetParam().text;
    }
    catch (const SyntaxError& e)
    {
        EXPECT_EQ(e.getMessage(), GetParam().message) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EvalSyntaxError,
    testing::Values(ErrorCase{"2*pip", "Symbol not found: pip\n"},
                    ErrorCase{"x = 4", "Symbol not found: x\n"},
                    ErrorCase{"2+", "Primary symbol expected!\n"},
                    ErrorCase{"*2", "Primary symbol expected!\n"},
                    ErrorCase{"2,5", "Bad token!"}, ErrorCase{"2 % 5", "Bad token!"},
                    ErrorCase{"\xc3\xa9", "Bad token!"},
                    ErrorCase{"(1+2", "')' expected!\n"}, ErrorCase{"(1+2;", "')' expected!\n"}));

// Groups, signs and assignments nest 64 levels deep at most, so no text runs the stack out.
TEST(EvalTest, NestingStopsAtSixtyFourLevels)
{
    Eval eval;
    eval.addConstants();
    EXPECT_EQ(eval.evaluate(std::string(63, '(') + "2" + std::string(63, ')')), 2);
    EXPECT_EQ(eval.evaluate(std::string(63, '-') + "2"), -2);
    // The first two texts are one level past the limit; the long ones would exhaust the stack if
    // the parser recursed before checking.
    const std::string tooDeep[] = {std::string(64, '(') + "2" + std::string(64, ')'), std::string(64, '-') + "2",
                                   std::string(100000, '(') + "1", std::string(100000, '-') + "1"};
    for (const std::string& text : tooDeep)
    {
        try
        {
            eval.evaluate(text);
            ADD_FAILURE() << "no error for " << text.size() << " characters";
        }
        catch (const SyntaxError& e)
        {
            EXPECT_EQ(e.getMessage(), "Nested too deep!\n");
        }
    }
    // Uses the object that has just thrown four times, so a nesting count left over from those
    // texts would show up here.
    EXPECT_EQ(eval.evaluate("((pi))"), 3.141592653589793) << "the calculator is fine afterwards";
}

TEST(EvalTest, NulCharacterIsABadTokenNotTheEnd)
{
    Eval eval;
    try
    {
        // The length 4 is needed, since a constructor without it would stop at the NUL. The blank
        // keeps the 2 out of the octal escape.
        eval.evaluate(wxString(L"1\0 2", 4));
        ADD_FAILURE() << "the text after the NUL was not read";
    }
    catch (const SyntaxError& e)
    {
        EXPECT_EQ(e.getMessage(), "Bad token!");
    }
}

TEST(EvalTest, DivisionByExactlyZeroThrows)
{
    // pi-pi is exactly 0, and -0 compares equal to 0, so both throw.
    Eval eval;
    eval.addConstants();
    EXPECT_THROW(eval.evaluate("12.45/(pi-pi)"), ZeroDivideException);
    EXPECT_THROW(eval.evaluate("1/0"), ZeroDivideException);
    EXPECT_THROW(eval.evaluate("1/-0"), ZeroDivideException);
}

TEST(EvalTest, FailedStatementKeepsTheLastCompletedResult)
{
    // The 3 is stored before 4/0 throws, and neither failing statement replaces it.
    Eval eval;
    eval.addConstants();
    EXPECT_THROW(eval.evaluate("3;4/0"), ZeroDivideException);
    EXPECT_EQ(eval.getLastResult(), 3);
    EXPECT_THROW(eval.evaluate("9+"), SyntaxError);
    EXPECT_EQ(eval.getLastResult(), 3);
}

TEST(EvalTest, NamesNeedTheConstants)
{
    Eval eval;
    EXPECT_THROW(eval.evaluate("pi"), SyntaxError);
    EXPECT_EQ(eval.evaluate("2*3"), 6);
}

TEST(EvalTest, BoolToStringNamesTheValue)
{
    EXPECT_EQ(boolToString(true), "true");
    EXPECT_EQ(boolToString(false), "false");
}
}
