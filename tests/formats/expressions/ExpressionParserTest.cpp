/*
 * Feeds expression texts to ExpressionParser and checks the value that comes back, or the code,
 * column and name of the exception. The table-driven tests hand their cases to expectValues or
 * expectErrors, which run them in order on one parser. That parser carries state between parses:
 * its variables, and a variable called result that takes the value of a successful parse. Other
 * tests therefore check what a failure leaves behind, how variable lists lent by the caller are
 * used, and random numbers that depend on the clock second.
 */
#include "formats/expressions/ExpressionParser.h"

#include "foundation/common/PseudoRandom.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <thread>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.141592653589793;

struct ValueCase
{
    const char* expression;
    double value;
};

// NaN never compares equal, not even to itself, so an expected NaN needs its own branch. Other
// values may differ by the few units in the last place that EXPECT_DOUBLE_EQ allows, which sin()
// or log() results can need.
void expectSame(double actual, double expected, const wxString& expression)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << expression << " gave " << actual;
    else
        EXPECT_DOUBLE_EQ(actual, expected) << expression;
}

// The two flags passed to parse() switch logging off and throwing on. The exception is caught
// inside the loop, so one failing case is reported with its text and the remaining cases still
// run.
void expectValues(ExpressionParser& parser, std::initializer_list<ValueCase> cases)
{
    for (const ValueCase& c : cases)
    {
        try
        {
            expectSame(parser.parse(c.expression, false, true), c.value, c.expression);
        }
        catch (const ExpressionException& e)
        {
            ADD_FAILURE() << c.expression << ": " << e.getMessage();
        }
    }
}

// Columns count from 1 and may lie one past the end of the text. The name is empty when the
// failure concerns no particular operator, function or variable.
struct ErrorCase
{
    const char* expression;
    int code;
    int column;
    const char* name;
};

void expectErrors(ExpressionParser& parser, std::initializer_list<ErrorCase> cases)
{
    for (const ErrorCase& c : cases)
    {
        try
        {
            const double value = parser.parse(c.expression, false, true);
            // Reached only if parse() returned, so a text that unexpectedly evaluates fails the
            // test and shows its value.
            ADD_FAILURE() << c.expression << " gave " << value;
        }
        catch (const ExpressionException& e)
        {
            EXPECT_EQ(e.getCode(), c.code) << c.expression;
            EXPECT_EQ(e.getColumn(), c.column) << c.expression;
            EXPECT_EQ(e.getRow(), -1) << c.expression;
            EXPECT_EQ(e.getName(), wxString(c.name)) << c.expression;
            EXPECT_EQ(e.getExpression(), wxString(c.expression)) << c.expression;
        }
    }
}

// Reading the value is itself a successful parse, which stores the same number again, so the check
// can be repeated without disturbing the state.
double result(ExpressionParser& parser)
{
    return parser.parse("result", false, true);
}
}

// Several levels differ from C++. Comparison binds tighter than shift, so 1 << 2 < 8 is 1 << 1 =
// 2, and 1 || 0 && 0 is (1 || 0) && 0 = 0. The sign ^ is exclusive or, not a power. Operators of
// one level group from the left: 2 * 3 % 4 is 6 % 4 = 2, and 3 > 2 > 1 is 1 > 1 = 0.
TEST(ExpressionParserTest, OperatorsFollowTheirOwnPrecedenceLevels)
{
    ExpressionParser parser;
    expectValues(parser, {
                             {"1 + 2 * 3", 7},
                             {"(1 + 2) * 3", 9},
                             {"2 ^ 3", 1},
                             {"7 % 3", 1},
                             {"-7 % 3", -1},
                             {"7.9 % 3.9", 1},
                             {"1 << 2 < 8", 2},
                             {"1 || 0 && 0", 0},
                             {"1 < 2 < 3", 1},
                             {"3 > 2 > 1", 0},
                             {"10 - 4 - 3", 3},
                             {"64 / 4 / 2", 8},
                             {"2 * 3 % 4", 2},
                             {"1 + 2 == 3", 1},
                             {"6 & 3 | 8", 10},
                             {"1 + ! 0", 2},
                             {"-(-1)", 1},
                             {"2 * -3", -6},
                             {"2 - -3", 5},
                             {"!5", 0},
                             {"!0", 1},
                             {"-2 * 3", -6},
                         });
}

TEST(ExpressionParserTest, TwoOperandOperatorsComputeTheirValues)
{
    ExpressionParser parser;
    // Bit operators work on 32 bit integers. Operands lose their fraction first, so 2147483647.9
    // still fits, while a value out of range on either side becomes -2147483648. Shift counts wrap
    // at 32: 1 << 33 is 1 << 1 = 2, and 1 << -1 is 1 << 31. A zero divisor gives an infinity or
    // NaN for / and NaN for %, and -2147483648 % -1 must give 0 although the quotient overflows 32
    // bits.
    expectValues(parser, {
                             {"2 && 3", 1},
                             {"0 && 1", 0},
                             {"0 || 0", 0},
                             {"0 || -2", 1},
                             {"5 & 3", 1},
                             {"5 | 3", 7},
                             {"1 << 31", -2147483648.0},
                             {"1 << 33", 2},
                             {"1 << -1", -2147483648.0},
                             {"-8 >> 1", -4},
                             {"-1 >> 40", -1},
                             {"1 == 1", 1},
                             {"1 != 1", 0},
                             {"2 <= 2", 1},
                             {"2 >= 3", 0},
                             {"5 / 0", kInf},
                             {"-5 / 0", -kInf},
                             {"0 / 0", kNaN},
                             {"3000000000 | 0", -2147483648.0},
                             {"-3000000000 | 0", -2147483648.0},
                             {"2147483647.9 | 0", 2147483647},
                             {"-2147483648.5 | 0", -2147483648.0},
                             {"1e400 & 1", 0},
                             {"-2147483648 % -1", 0},
                             {"7 % 0", kNaN},
                         });
}

// A number token can be longer than what strtod converts, and the unconverted rest is dropped:
// 1.2.3 gives 1.2 and 1xa gives 1. A lone dot converts nothing and gives 0. The letter in 1a is
// not part of the token, which is why the failure cases list that text.
TEST(ExpressionParserTest, NumbersTakeTheLongestPrefixStrtodAccepts)
{
    ExpressionParser parser;
    expectValues(parser, {
                             {"1.2.3", 1.2},
                             {"0x1F", 31},
                             {"0X1f", 31},
                             {"2e", 2},
                             {"1e3", 1000},
                             {"2E-3", 0.002},
                             {"1e+2", 100},
                             {".", 0},
                             {".5", 0.5},
                             {"5.", 5},
                             {"1xa", 1},
                             {"1e400", kInf},
                         });
}

// abs() works on integers: -2.7 is cut to -2 and gives 2, and 3000000000 first becomes
// -2147483648, whose magnitude is returned. if() takes its third argument when the first is 0. A
// space may stand between a function name and its parenthesis.
TEST(ExpressionParserTest, BuiltInFunctionsComputeTheirValues)
{
    ExpressionParser parser;
    expectValues(parser, {
                             {"sin(0)", 0},
                             {"cos(0)", 1},
                             {"tan(0)", 0},
                             {"asin(1)", kPi / 2},
                             {"acos(1)", 0},
                             {"atan(1)", kPi / 4},
                             {"atan2(1, 0)", kPi / 2},
                             {"exp(0)", 1},
                             {"log(1)", 0},
                             {"pow(2, 3)", 8},
                             {"pow10(2)", 100},
                             {"sqrt(16)", 4},
                             {"sqr(-3)", 9},
                             {"ceil(1.2)", 2},
                             {"floor(-1.2)", -2},
                             {"abs(-2.7)", 2},
                             {"abs(3000000000)", 2147483648.0},
                             {"if(0, 1, 2)", 2},
                             {"if(1, 2, 3)", 2},
                             {"min(4, 3)", 3},
                             {"max(4, 3)", 4},
                             {"sqrt(-1)", kNaN},
                             {"sin (0)", 0},
                             {"pi", kPi},
                             {"e", 2.718281828459045},
                             {"true + true", 2},
                         });
}

// A parenthesised list without a function name yields its first value, so pow((2, 9), 3) is 2
// cubed = 8. An inner call must consume only its own arguments: pow(2, pow(2, 3)) is 2 to the 8th,
// 256.
TEST(ExpressionParserTest, GroupsKeepTheirArgumentsApartWhenNested)
{
    ExpressionParser parser;
    expectValues(parser, {
                             {"(1, 2)", 1},
                             {"((1, 2), 3)", 1},
                             {"pow(2, (3))", 8},
                             {"pow(2, sqrt(4))", 4},
                             {"pow((2, 9), 3)", 8},
                             {"pow(2, pow(2, 3))", 256},
                             {"max(min(5, 2), 1)", 2},
                             {"if(0, pow(2, 3), max(1, 2))", 2},
                             {"if(1, if(0, 1, 2), 3) + 1", 3},
                         });
}

TEST(ExpressionParserTest, NestingDeeperThanFiftyArgumentLevelsStillEvaluates)
{
    ExpressionParser parser;
    wxString expression;
    // Each level adds seven characters in front and one behind, so 120 levels and the 7 take 961
    // characters, within the length limit checked below.
    const int depth = 120;
    for (int i = 0; i < depth; ++i)
        expression << "max(1, ";
    expression << "7";
    for (int i = 0; i < depth; ++i)
        expression << ")";
    ASSERT_LE(expression.length(), ExpressionParser::kMaxLength);
    EXPECT_DOUBLE_EQ(parser.parse(expression, false, true), 7);
    // The same parser must still pair arguments correctly after the deep nesting has unwound.
    EXPECT_DOUBLE_EQ(parser.parse("pow(2, 2)", false, true), 4);
}

// Two-operand operators pass NaN on, even x && 0. Tests against zero count it as non-zero, so !x
// is 0 and if(x, 1, 2) is 1. min and max return the second argument when the comparison is false,
// and a comparison with NaN is false: min(x, 3) gives 3, but min(3, x) gives NaN.
TEST(ExpressionParserTest, NaNOperandsGiveNaNExceptWhereFunctionsDecide)
{
    VariableList variables;
    variables.set("x", kNaN);
    ExpressionParser parser;
    parser.setVariables(&variables);
    expectValues(parser, {
                             {"x == x", kNaN},
                             {"x + 1", kNaN},
                             {"x && 0", kNaN},
                             {"x | 1", kNaN},
                             {"!x", 0},
                             {"if(x, 1, 2)", 1},
                             {"min(x, 3)", 3},
                             {"max(x, 3)", 3},
                             {"min(3, x)", kNaN},
                             {"abs(x)", kNaN},
                             {"rnd(x)", kNaN},
                         });
}

TEST(ExpressionParserTest, FailuresCarryTheirCodeColumnAndName)
{
    ExpressionParser parser;
    // A call is looked up by name and argument count after its arguments are read. So pow(2) fails
    // like an unknown name, foo(1 $ 2) reports the bad character first, and the column is that of
    // the token after the call, 8 in foo(1) + 2. Three arguments are the limit, so f(1, 2, 3, 4)
    // stops at the third comma, column 10. The right side of && is evaluated even after 0, hence
    // the failure for x. Adjacent operator characters form one token, as +! shows, and a line feed
    // is not skipped as a space.
    expectErrors(parser, {
                             {"--1", 7, 2, ""},
                             {"-!1", 7, 2, ""},
                             {"!-1", 7, 2, ""},
                             {"f(1, 2, 3, 4)", 3, 10, ""},
                             {"sin()", 7, 5, ""},
                             {"SIN(0)", 102, 7, "SIN"},
                             {"pow(2)", 102, 7, "pow"},
                             {"sin(1, 2)", 102, 10, "sin"},
                             {"foo(1)", 102, 7, "foo"},
                             {"foo(1) + 2", 102, 8, "foo"},
                             {"foo(1 $ 2)", 1, 7, ""},
                             {"x", 103, 1, "x"},
                             {"  x", 103, 3, "x"},
                             {"0 && x", 103, 6, "x"},
                             {"", 4, 1, ""},
                             {"   ", 4, 4, ""},
                             {"1 +", 6, 4, ""},
                             {"(1 + 2", 3, 7, ""},
                             {"(1 + 2 3", 3, 8, ""},
                             {"1 $ 2", 1, 3, ""},
                             {"2 3", 6, 3, ""},
                             {"1a", 6, 2, ""},
                             {"1, 2", 6, 2, ""},
                             {"1 = 1", 101, 3, "="},
                             {"1 <> 2", 101, 3, "<>"},
                             {"1 +! 0", 101, 3, "+!"},
                             {"3!", 101, 2, "!"},
                             {"2(3)", 101, 2, "("},
                             {"(1))", 101, 4, ")"},
                             {"1 +\n2", 1, 4, ""},
                             {"1 * )", 7, 5, ""},
                             {"x = 1", 103, 1, "x"},
                         });
}

TEST(ExpressionParserTest, CharactersOutsideTheTokenSetAreSyntaxErrorsAtTheirColumn)
{
    ExpressionParser parser;
    // The offending character follows four others, so column 5 is its own place. The zero
    // character has to be rejected too: taking it as the end of the text would report a missing
    // value instead.
    for (const wxString& text : {wxString("1 + ") + wxUniChar(0xE9), wxString("1 + ") + wxUniChar(0x20AC),
                                 wxString("1 + ") + wxUniChar(0x1F600), wxString("1 + \r"),
                                 wxString("1 + ") + wxUniChar(0)})
    {
        try
        {
            parser.parse(text, false, true);
            ADD_FAILURE() << "no failure";
        }
        catch (const ExpressionException& e)
        {
            EXPECT_EQ(e.getCode(), 1);
            EXPECT_EQ(e.getColumn(), 5);
        }
    }
}

TEST(ExpressionParserTest, WithoutThrowErrorsAFailureReturnsNaNAndLeftoversAreIgnored)
{
    ExpressionParser parser;
    // With throwing on, this text fails at the leftover 3. With it off, the value read so far is
    // returned and also stored in result.
    EXPECT_DOUBLE_EQ(parser.parse("2 3", false, false), 2);
    EXPECT_DOUBLE_EQ(result(parser), 2);
    EXPECT_DOUBLE_EQ(parser.parse("1 = 1", false, false), 1);
    EXPECT_TRUE(std::isnan(parser.parse("", false, false)));
    EXPECT_TRUE(std::isnan(parser.parse("1 +", false, false)));
    EXPECT_TRUE(std::isnan(parser.parse("nothing", false, false)));
    // Still the 1 from the text 1 = 1. The three failures after it returned NaN without storing
    // it.
    EXPECT_DOUBLE_EQ(result(parser), 1);
}

TEST(ExpressionParserTest, ResultHoldsTheLastSuccessfulValue)
{
    ExpressionParser parser;
    parser.parse("2 * 3", false, true);
    EXPECT_DOUBLE_EQ(parser.parse("result + 1", false, true), 7);
    EXPECT_DOUBLE_EQ(parser.parse("result + 1", false, true), 8);
    // A failed parse must leave result at 8, the value of the last parse that succeeded.
    EXPECT_THROW(parser.parse("1 +", false, true), ExpressionException);
    EXPECT_DOUBLE_EQ(result(parser), 8);
}

TEST(ExpressionParserTest, NamesAreLettersDigitsAndUnderscores)
{
    ExpressionParser parser;
    parser.setVariable("_a1", 4);
    parser.setVariable("Rpm", 1);
    parser.setVariable(wxString('v', 300), 9);
    // The temporary 300 character string lives until the end of this full expression, so the
    // pointer taken from it stays valid during the call.
    expectValues(parser, {{"_a1 * 2", 8}, {"Rpm", 1}, {wxString('v', 300).c_str(), 9}});
    // Names are case sensitive: Rpm is set, rpm is not.
    expectErrors(parser, {{"rpm", 103, 1, "rpm"}});
}

TEST(ExpressionParserTest, ExpressionsLongerThan1024CharactersAreRefused)
{
    ExpressionParser parser;
    // Adding two characters at a time stops at 1023, which is one leading 1 and 511 times +1, so
    // the sum is 512.
    wxString fits = "1";
    while (fits.length() + 2 <= ExpressionParser::kMaxLength)
        fits << "+1";
    ASSERT_EQ(fits.length(), 1023u);
    // The blank brings the length to exactly 1024. It counts toward the limit but not toward the
    // value.
    fits << " ";
    EXPECT_DOUBLE_EQ(parser.parse(fits, false, true), 512);

    const wxString tooLong = fits + "1";
    try
    {
        parser.parse(tooLong, false, true);
        ADD_FAILURE() << "no failure";
    }
    catch (const ExpressionException& e)
    {
        EXPECT_EQ(e.getCode(), 200);
        // The column points at the first character past the limit.
        EXPECT_EQ(e.getColumn(), 1025);
    }
    EXPECT_TRUE(std::isnan(parser.parse(tooLong, false, false)));
    // Read as a number, this run of nines would overflow to infinity. NaN shows that the length is
    // checked first.
    EXPECT_TRUE(std::isnan(parser.parse(wxString('9', 100000), false, false)));
    EXPECT_DOUBLE_EQ(result(parser), 512);
}

TEST(ExpressionParserTest, AFailedEvaluationLeavesNoArgumentsBehind)
{
    ExpressionParser parser;
    // This fails with two arguments already gathered. Were they kept, the next call would see
    // three and sqrt(4) would not be found.
    EXPECT_THROW(parser.parse("pow(2, 3", false, true), ExpressionException);
    EXPECT_DOUBLE_EQ(parser.parse("sqrt(4)", false, true), 2);
    // Here the failure comes from an inner call while the outer max() still holds its 1.
    EXPECT_THROW(parser.parse("max(1, nope(2, 3))", false, true), ExpressionException);
    EXPECT_DOUBLE_EQ(parser.parse("sqrt(9)", false, true), 3);
    EXPECT_THROW(parser.parse("if(1, 2, 3 +", false, true), ExpressionException);
    // The two failures above were followed directly by a parse. This one checks that an explicit
    // reset() after a failure also leaves the parser usable.
    parser.reset();
    EXPECT_DOUBLE_EQ(parser.parse("abs(-5)", false, true), 5);
}

TEST(ExpressionParserTest, LogsMessageAndCaretLineAsPlainText)
{
    ExpressionParser parser;
    {
        LogCapture log;
        EXPECT_TRUE(std::isnan(parser.parse("1 $ 2", true, false)));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "ExpressionParser::parse() - Syntax error in column 3");
        // The second entry begins with a line break, so that text and caret start at the left edge
        // and the caret stands under column 3.
        EXPECT_EQ(log.lines()[1].text, "ExpressionParser::parse() - \n1 $ 2\n  ^");
    }
    {
        LogCapture log;
        // The text looks like format specifiers. It must reach the log unchanged, which it would
        // not if it were used as a format string.
        EXPECT_THROW(parser.parse("%d %s", true, true), ExpressionException);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "ExpressionParser::parse() - Value expected in column 1");
        EXPECT_EQ(log.lines()[1].text, "ExpressionParser::parse() - \n%d %s\n^");
    }
    {
        LogCapture log;
        // Logging and throwing are independent: this failure throws without logging, and the
        // success after it logs nothing although logging is on.
        EXPECT_THROW(parser.parse("1 $ 2", false, true), ExpressionException);
        parser.parse("1 + 1", true, true);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(ExpressionParserTest, ABorrowedListKnowsNoFunctionsAndOutlivesTheParser)
{
    VariableList variables;
    variables.set("rpm", 3000);
    {
        ExpressionParser parser(&variables);
        EXPECT_DOUBLE_EQ(parser.parse("rpm / 1000", false, true), 3);
        // A parser constructed on a caller's list lacks even sin(), unlike a default one that is
        // given a list later through setVariables().
        expectErrors(parser, {{"sin(0)", 102, 7, "sin"}});
        // This writes into the borrowed list, just as parse() stores result there. Both are read
        // back below, after the parser is destroyed.
        parser.setVariable("map", 100);
    }
    EXPECT_DOUBLE_EQ(variables["result"], 3);
    EXPECT_DOUBLE_EQ(variables["map"], 100);
}

TEST(ExpressionParserTest, SetVariablesSwitchesToTheCallersListAndKeepsTheFunctions)
{
    VariableList first;
    first.set("x", 1);
    VariableList second;
    second.set("x", 2);
    ExpressionParser parser;
    parser.setVariable("own", 5);
    parser.setVariables(&first);
    EXPECT_DOUBLE_EQ(parser.parse("x + sqr(2)", false, true), 5);
    parser.setVariables(&second);
    EXPECT_DOUBLE_EQ(parser.parse("x + sqr(2)", false, true), 6);
    // The variable was set in the parser's own list, which is no longer consulted once a caller's
    // list is in use.
    expectErrors(parser, {{"own", 103, 1, "own"}});
    EXPECT_DOUBLE_EQ(first["result"], 5);
    EXPECT_DOUBLE_EQ(second["result"], 6);
    // With no list, names are unknown, but plain arithmetic still works although there is nowhere
    // to look up a variable.
    parser.setVariables(nullptr);
    expectErrors(parser, {{"x", 103, 1, "x"}});
    EXPECT_DOUBLE_EQ(parser.parse("2 + 2", false, true), 4);
}

TEST(ExpressionParserTest, RandomNumbersStayBelowTheirBoundAndRepeatWithinASecond)
{
    ExpressionParser parser;
    // rnd() and rand() give the same number for the same bound within one clock second. If the
    // second turns between the calls, the pair says nothing about that and another attempt is
    // made.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const std::time_t before = std::time(nullptr);
        const double a = parser.parse("rnd(10)", false, true);
        const double b = parser.parse("rand(10)", false, true);
        const double c = parser.parse("rnd(-5)", false, true);
        const std::time_t after = std::time(nullptr);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 10);
        EXPECT_EQ(a, std::floor(a));
        // A negative bound counts by its magnitude, so rnd(-5) gives 0 to 4.
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 5);
        if (before == after)
        {
            EXPECT_EQ(a, b);
            break;
        }
    }
    // The program's shared sequence is not reseeded by the expressions.
    PseudoRandom::seed(42);
    parser.parse("rnd(10)", false, true);
    // Had the expression drawn from the shared sequence, next() would already be past its first
    // number after the seed.
    EXPECT_EQ(PseudoRandom::next(), 175);
    // A bound past 15 bits is reached across its range.
    bool past15Bits = false;
    for (int attempt = 0; attempt < 3 && !past15Bits; ++attempt)
    {
        past15Bits = parser.parse("rnd(1000000000)", false, true) > 32767;
        // The draw repeats within a second, so trying again at once would give the same number.
        // Waiting 1100 ms is sure to reach a new second.
        if (!past15Bits)
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    EXPECT_TRUE(past15Bits);
    EXPECT_TRUE(std::isnan(parser.parse("rnd(0)", false, true)));
    // The bound is cut to an integer, so 0.5 becomes 0 and leaves no range to draw from, just like
    // rnd(0).
    EXPECT_TRUE(std::isnan(parser.parse("rnd(0.5)", false, true)));
}
