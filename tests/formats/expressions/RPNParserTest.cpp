/*
 * Drives RPNParser from expression text to number and checks its name listings, its log lines and
 * the tokens it creates. Tables of cases run through RPNFixtureValues, which supplies the
 * variables and returns the success flag, the value and the log of a run. Further tests call one
 * parser repeatedly, because compiled texts, running totals and the record of reported failures
 * live on between calls. In those tests the order of the calls is part of the check, so moving or
 * adding an evaluation changes the expected numbers.
 */
#include "formats/expressions/RPNParser.h"

#include "RPNTestSupport.h"
#include "formats/expressions/ExpressionNumber.h"
#include "formats/expressions/StringUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A text and the number it must give, used both for the plain value table and for the one on
// conditional branches.
struct ValueCase
{
    const char* text;
    double expected;
};

// The fixture's values show in the results: a to e count from 1 to 5, x is 2.5 and rpm is 3000. A
// minus joined to a name and digits belongs to the name, so rpm-100 is a variable worth 7, while
// rpm - 100 subtracts and gives 2900. Conditionals group from the left too: a ? b : c ? d : e is
// (a ? b : c) ? d : e, so 2 picks d and the result is 4, where parentheses around the second one
// give 2.
const ValueCase kValueCases[] = {
    // Scanner: names, signs, number literals.
    {"rpm-100", 7},
    {"rpm - 100", 2900},
    {"-5*2", -10},
    {"3*-2", -6},
    {"2 - -3", 5},
    {"(-4)", -4},
    {"a ? -1 : 2", -1},
    {"-.5", -0.5},
    {".5", 0.5},
    {"x * .5", 1.25},
    {"1.", 1},
    {"a = 1", 1},
    {"1 2", 2},
    {"(1, 2)", 2},
    {"floor x", 2},
    {"!(!a)", 1},
    {"\"text\"", 1},
    {"{ a\t+\nb }", 3},
    {"a$ + #b;", 3},
    {"\xc3\xa4" "1 + b", 3},
    // Precedence and grouping, all from the left.
    {"1 + 2 * 3", 7},
    {"(1 + 2) * 3", 9},
    {"10 - 4 - 3", 3},
    {"100 / 10 / 5", 2},
    {"1 << 2 + 1", 8},
    {"1 + 2 < 4", 1},
    {"2 < 3 == 1", 1},
    {"1 == 1 & 2", 0},
    {"6 & 3 ^ 1", 3},
    {"1 | 2 ^ 3", 1},
    {"0 ? 1 : 2 + 3", 5},
    {"~0 + 1", 0},
    {"!0 * 5", 5},
    {"2 * 3 > 5", 1},
    {"a ? b : c ? d : e", 4},
    {"zero ? b : c ? d : e", 4},
    {"a ? b : (c ? d : e)", 2},
    {"1 ? 2 : 3", 2},
    {"0 ? 2 : 3", 3},
};

class RPNParserValueTest : public ::testing::TestWithParam<ValueCase>
{
};
}

TEST_P(RPNParserValueTest, EvaluatesToTheExpectedValue)
{
    RPNFixtureValues fixture;
    // One row holds a letter outside ASCII, so the bytes must be read as UTF-8 and not in the
    // current locale's encoding.
    const RPNRun run = fixture.run(wxString::FromUTF8(GetParam().text));
    ASSERT_TRUE(run.ok) << GetParam().text;
    EXPECT_DOUBLE_EQ(run.value, GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Expressions, RPNParserValueTest, ::testing::ValuesIn(kValueCases));

namespace
{
// A failing text with the one log line it must produce. The level is a small number that wxLevelOf
// turns into a wxWidgets log level: the rows use 1 for a SyntaxError and 0 for the other
// exceptions.
struct FailureCase
{
    const char* text;
    int level;
    const char* logged;
};

// The message shape depends on the exception: a SyntaxError ends with Expr: and the text, the
// others put the text in parentheses before the reason. A minus is a sign before a literal but not
// before a name, so -x is a subtraction with one operand and underflows the stack. EXP(1) fails on
// a variable named EXP because function names are case-sensitive.
const FailureCase kFailureCases[] = {
    {"-x", 1, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: -x"},
    {"!!a", 1, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: !!a"},
    {"", 1, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: "},
    {"1.2.3", 1, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: 1.2.3"},
    {"1 + \"s\"", 1, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: 1 + \"s\""},
    {"1,5", 1, "RPNParser::calculate() throw SyntaxError: InfixToRPN error :Missing ( or , misplaced Expr: 1,5"},
    {"a : b", 1, "RPNParser::calculate() throw SyntaxError: InfixToRPN error :Missing ( or , misplaced Expr: a : b"},
    {"a ? (b : c)", 1, "RPNParser::calculate() throw SyntaxError: InfixToRPN error :Missing ( Expr: a ? (b : c)"},
    {")(", 1, "RPNParser::calculate() throw SyntaxError: InfixToRPN error :Missing ( Expr: )("},
    {"(floor 2)", 1, "RPNParser::calculate() throw SyntaxError: InfixToRPN error : bad token Expr: (floor 2)"},
    {"(1", 1, "RPNParser::calculate() throw SyntaxError: Parsing error : parentheses mismatch Expr: (1"},
    {"a + \"abc", 1, "RPNParser::calculate() throw SyntaxError: Parsing error : missing \" Expr: a + \"abc"},
    {"unknown + 1", 0, "RPNParser::calculate() throw VariableException: (unknown + 1) variable not found : unknown"},
    {"EXP(1)", 0, "RPNParser::calculate() throw VariableException: (EXP(1)) variable not found : EXP"},
    {"5 / 0", 0, "RPNParser::calculate() throw Exception: (5 / 0) divide by zero: 5.000000/0.000000"},
};

class RPNParserFailureTest : public ::testing::TestWithParam<FailureCase>
{
};
}

TEST_P(RPNParserFailureTest, FailsAndLogsWhy)
{
    RPNFixtureValues fixture;
    const RPNRun run = fixture.run(GetParam().text);
    EXPECT_FALSE(run.ok);
    // This number must match the one run() puts into the result before calculating, so the two
    // have to change together.
    EXPECT_EQ(run.value, -12345.0) << "the result must stay untouched";
    // An assertion that ends the test here, since the next checks read the first log entry.
    ASSERT_EQ(run.log.size(), 1u) << GetParam().text;
    EXPECT_EQ(run.log[0].text, GetParam().logged);
    EXPECT_EQ(run.log[0].level, wxLevelOf(GetParam().level));
    // calculateValue has no success flag, so a failure comes back as 0 and can't be told from a
    // text that evaluates to 0.
    EXPECT_EQ(fixture.m_parser.calculateValue(GetParam().text), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Expressions, RPNParserFailureTest, ::testing::ValuesIn(kFailureCases));

namespace
{
// A conditional evaluates the branch its test takes and only that one: what the other one
// would fail on (a division by zero, an unknown name, ln of 0) fails nothing. It once
// evaluated both, so a guarded division failed just where its guard held.
const ValueCase kTakenBranchCases[] = {
    {"rpm ? 60000 / rpm : 0", 20},
    {"zero ? 60000 / zero : 0", 0},
    {"a ? 5 : 1 / zero", 5},
    {"zero ? unknown : 7", 7},
    {"a ? 8 : unknown", 8},
    {"(zero ? ln(zero) : 4) + 1", 5},
    {"floor(zero ? 1 / zero : 2.5)", 2},
    {"nan ? 1 : 1 / zero", 1},
    {"a ? (zero ? 1 / zero : 2) : 1 / zero", 2},
    {"zero ? 1 / zero : (a ? 3 : 1 / zero)", 3},
    {"zero ? 1 : zero ? 1 / zero : 3", 3},
    {"zero ? b : zero ? 1 / zero : 3", 3},
    {"zero ? 1 / zero : c ? d : e", 4},
    {"zero ? 1 : 2 + 3", 5},
    {"(a ? 2 : 1 / zero) * (zero ? 1 / zero : 3)", 6},
    {"switchCase8(0, zero ? 1 / zero : 5, 6, 7, 8, 9, 10, 11, 12)", 5},
};

class RPNParserTakenBranchTest : public ::testing::TestWithParam<ValueCase>
{
};
}

// Left grouping matters here as well: zero ? 1 : zero ? 1 / zero : 3 first gives zero, which then
// picks 3 and skips the division. A NaN test counts as true, so nan ? 1 : 1 / zero gives 1.
TEST_P(RPNParserTakenBranchTest, AFailingBranchNotTakenNoLongerFailsTheResult)
{
    RPNFixtureValues fixture;
    const RPNRun run = fixture.run(wxString::FromUTF8(GetParam().text));
    ASSERT_TRUE(run.ok) << GetParam().text;
    EXPECT_DOUBLE_EQ(run.value, GetParam().expected) << GetParam().text;
    // The branch not taken must leave no trace in the log either; a fault that was reported and
    // then dropped would show up here.
    EXPECT_TRUE(run.log.empty()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Conditionals, RPNParserTakenBranchTest, ::testing::ValuesIn(kTakenBranchCases));

TEST(RPNParserTest, AGuardedDivisionFollowsItsGuardAcrossEvaluationsOfOneCompiledText)
{
    RPNFixtureValues fixture;
    RPNParser::Compiled held;
    const wxString text = "rpm ? 60000 / rpm : -1";
    const double expected[] = {-1, 20, -1, 60};
    // The guard flips at every step, so the branch must be chosen anew at each evaluation and not
    // fixed when the text is compiled. A speed of 0 gives -1, 3000 gives 60000 / 3000 = 20 and
    // 1000 gives 60.
    const double speeds[] = {0, 3000, 0, 1000};
    for (int i = 0; i < 4; ++i)
    {
        // Changing the map is enough: the held form reads the variable again on its next run.
        fixture.m_values["rpm"] = speeds[i];
        double result = 0;
        ASSERT_TRUE(fixture.m_parser.calculate(text, held, result)) << speeds[i];
        EXPECT_DOUBLE_EQ(result, expected[i]) << speeds[i];
    }
}

TEST(RPNParserTest, TheBranchTakenStillFailsAsItAlwaysDid)
{
    RPNFixtureValues fixture;
    // Here a is 1, so the division is the branch taken and its fault must reach the caller with
    // the usual message.
    const RPNRun division = fixture.run("a ? 1 / zero : 2");
    EXPECT_FALSE(division.ok);
    ASSERT_EQ(division.log.size(), 1u);
    EXPECT_EQ(division.log[0].text, "RPNParser::calculate() throw Exception: (a ? 1 / zero : 2) divide by zero: "
                                    "1.000000/0.000000");
    const RPNRun name = fixture.run("zero ? 1 : unknown");
    EXPECT_FALSE(name.ok);
    ASSERT_EQ(name.log.size(), 1u);
    EXPECT_EQ(name.log[0].text, "RPNParser::calculate() throw VariableException: (zero ? 1 : unknown) variable not "
                                "found : unknown");
    // A text branch gives nothing, taken or not, so the result is missing.
    EXPECT_FALSE(fixture.run("a ? \"text\" : 2").ok);
    // The same literal in the branch not taken does no harm, as zero picks the 2.
    EXPECT_TRUE(fixture.run("zero ? \"text\" : 2").ok);
}

TEST(RPNParserTest, ParenthesesNestSixtyFourLevelsDeepAndNoDeeper)
{
    RPNFixtureValues fixture;
    // Wraps one sum in the given number of parentheses, so that only the depth differs between the
    // texts. The sum itself is 3000 + 1 = 3001.
    auto nested = [](int levels) {
        return wxString(size_t(levels), '(') + "rpm + 1" + wxString(size_t(levels), ')');
    };
    const RPNRun deepest = fixture.run(nested(64));
    ASSERT_TRUE(deepest.ok);
    EXPECT_EQ(deepest.value, 3001);
    const RPNRun deeper = fixture.run(nested(65));
    EXPECT_FALSE(deeper.ok);
    ASSERT_EQ(deeper.log.size(), 1u);
    EXPECT_EQ(deeper.log[0].text,
              "RPNParser::calculate() throw SyntaxError: Parsing error : nested deeper than 64 levels Expr: " +
                  nested(65));
    // A text a hundred thousand levels deep fails as soon as the scan passes the bound.
    EXPECT_FALSE(fixture.run(nested(100000)).ok);
    // A parser that kept its nesting count from the failed scans would reject even these three
    // levels.
    EXPECT_EQ(fixture.m_parser.calculateValue("(((1)))"), 1) << "the parser is fine afterwards";
}

TEST(RPNParserTest, ADivisionByZeroFailsTheWholeTextAndLeavesTheResultAlone)
{
    RPNFixtureValues fixture;
    LogCapture log;
    // No text in this test evaluates to -7, so finding it afterwards proves that the failed call
    // wrote nothing.
    double result = -7.0;
    // Stopped at the division: nothing after it runs.
    EXPECT_FALSE(fixture.m_parser.calculate("a / zero + 2", result));
    EXPECT_EQ(result, -7.0);
    // A second failure of the same text. It adds no log line, which is why the count below is
    // still 1.
    EXPECT_EQ(fixture.m_parser.calculateValue("a / zero + 2"), 0.0);
    EXPECT_EQ(log.count("RPNParser::calculate() throw Exception: (a / zero + 2) divide by zero: 1.000000/0.000000"), 1u);
    // Once the divisor moves off zero the same text evaluates again.
    fixture.m_values["zero"] = 4;
    // The earlier failures must not stick to the text: with a divisor of 4 it gives 1 / 4 + 2 =
    // 2.25.
    EXPECT_TRUE(fixture.m_parser.calculate("a / zero + 2", result));
    EXPECT_EQ(result, 2.25);
    fixture.m_values["zero"] = 0;
    // Back at zero the call fails again, and the result keeps the 2.25 of the last success.
    EXPECT_FALSE(fixture.m_parser.calculate("a / zero + 2", result));
    EXPECT_EQ(result, 2.25);
    // The next text starts on a clean stack.
    EXPECT_TRUE(fixture.m_parser.calculate("b * 3", result));
    EXPECT_EQ(result, 6.0);
    // The text failed three times on this parser, yet the report was written once, even with a
    // success in between.
    EXPECT_EQ(log.countContaining("divide by zero"), 1u);
}

TEST(RPNParserTest, SyntaxFailuresAreLoggedAtEveryCallOtherFailuresOncePerTextAndParser)
{
    RPNFixtureValues fixture;
    LogCapture log;
    double result = 0.0;
    // Three rounds separate the two logging rules: the syntax failure ends up with 3 lines, the
    // unknown name and the division with 1 each.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(fixture.m_parser.calculate("(1", result));
        EXPECT_FALSE(fixture.m_parser.calculate("nope", result));
        EXPECT_FALSE(fixture.m_parser.calculate("1 / zero", result));
    }
    EXPECT_EQ(log.count("RPNParser::calculate() throw SyntaxError: Parsing error : parentheses mismatch Expr: (1"), 3u);
    EXPECT_EQ(log.count("RPNParser::calculate() throw VariableException: (nope) variable not found : nope"), 1u);
    EXPECT_EQ(log.count("RPNParser::calculate() throw Exception: (1 / zero) divide by zero: 1.000000/0.000000"), 1u);
    // Another text with the same failure is a text of its own.
    EXPECT_FALSE(fixture.m_parser.calculate("nope + 0", result));
    EXPECT_EQ(log.count("RPNParser::calculate() throw VariableException: (nope + 0) variable not found : nope"), 1u);

    // The reports belong to the parser.
    RPNParser other;
    // The second parser reads the same source and text but keeps its own record of reports, so the
    // line for nope appears a second time.
    other.setVariableData(&fixture.m_source);
    EXPECT_FALSE(other.calculate("nope", result));
    EXPECT_EQ(log.count("RPNParser::calculate() throw VariableException: (nope) variable not found : nope"), 2u);
}

TEST(RPNParserTest, NothingIsLoggedWhenLoggingIsOff)
{
    RPNFixtureValues fixture;
    // Turns off reporting for the listings as well as for the evaluations, and for syntax failures
    // as well as for the others; the calls below try each of these.
    fixture.m_parser.m_logErrors = false;
    LogCapture log;
    double result = 0.0;
    EXPECT_FALSE(fixture.m_parser.calculate("(1", result));
    EXPECT_FALSE(fixture.m_parser.calculate("nope", result));
    EXPECT_FALSE(fixture.m_parser.calculate("1 / 0", result));
    fixture.m_parser.getVariableList("\"open");
    fixture.m_parser.getPVariables("\"open");
    EXPECT_TRUE(log.lines().empty());
    // Silenced failures still count as reported.
    fixture.m_parser.m_logErrors = true;
    // nope already failed while logging was off, and that used up its one report, so switching
    // logging on brings no line for it.
    EXPECT_FALSE(fixture.m_parser.calculate("nope", result));
    EXPECT_TRUE(log.lines().empty());
}

TEST(RPNParserTest, AFailureRemovesTheCompiledTextSoItsStateStartsAgain)
{
    RPNFixtureValues fixture;
    double result = 0.0;
    const double inputs[] = {1, 2, 3};
    // sum keeps a running total in the compiled text: 1, then 1 + 2 = 3, then 3 + 3 = 6.
    const double totals[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i)
    {
        fixture.m_values["s"] = inputs[i];
        ASSERT_TRUE(fixture.m_parser.calculate("sum(s)", result));
        EXPECT_EQ(result, totals[i]);
    }
    // Without its entry s is an unknown variable, so the next call fails and the compiled text is
    // dropped together with its total of 6.
    fixture.m_values.erase("s");
    LogCapture log;
    EXPECT_FALSE(fixture.m_parser.calculate("sum(s)", result));
    // Fails again after the compiled text is gone. The record of reports outlives it, so the log
    // still holds one line.
    EXPECT_FALSE(fixture.m_parser.calculate("sum(s)", result));
    EXPECT_EQ(log.lines().size(), 1u);

    fixture.m_values["s"] = 5;
    ASSERT_TRUE(fixture.m_parser.calculate("sum(s)", result));
    // A total that had survived the failure would give 6 + 5 = 11 here.
    EXPECT_EQ(result, 5);
    EXPECT_EQ(log.lines().size(), 1u) << "not logged again";
}

TEST(RPNParserTest, CompiledTextsKeepTheSourceTheyWereCompiledWith)
{
    // The parser goes on reading a source after it was given another one, so the maps and sources
    // are declared before it and are destroyed after it.
    DoubleHash first;
    first["v"] = 1;
    DoubleHash second;
    second["v"] = 10;
    VariableDataDH firstSource(&first);
    VariableDataDH secondSource(&second);
    RPNParser parser;
    parser.setVariableData(&firstSource);
    EXPECT_EQ(parser.calculateValue("v"), 1);
    parser.setVariableData(&secondSource);
    // v was compiled against the first source and still reads 1 from it. The text v + 0 is
    // compiled after the switch and so reads 10 from the second.
    EXPECT_EQ(parser.calculateValue("v"), 1);
    EXPECT_EQ(parser.calculateValue("v + 0"), 10);
    // The cache keeps the form, not the values.
    first["v"] = 2;
    EXPECT_EQ(parser.calculateValue("v"), 2);
}

// A compiled text keeps a hold on each variable's entry; the map's keys change between
// evaluations (a log filter's or the live path's), and the source may be repointed.
TEST(RPNParserTest, AVariableTakenOutAndPutBackIsReadFromItsNewEntry)
{
    DoubleHash values;
    values["a"] = 1;
    values["b"] = 2;
    VariableDataDH source(&values);
    RPNParser parser;
    parser.m_logErrors = false;
    parser.setVariableData(&source);
    RPNParser::Compiled held;
    double result = 0.0;
    ASSERT_TRUE(parser.calculate("a * 10 + b", held, result));
    EXPECT_EQ(result, 12);

    // The freed entry's memory most likely goes to one of the other names.
    values.erase("a");
    // These entries make a stale read visible: if the held form still used the freed entry and
    // found a -1 there, it would compute -1 * 10 + 2 = -8 and succeed where a failure is expected.
    for (int i = 0; i < 20; ++i)
        values[wxString::Format("x%d", i)] = -1;
    LogCapture log;
    result = -7;
    EXPECT_FALSE(parser.calculate("a * 10 + b", held, result));
    EXPECT_EQ(result, -7);
    // The entry returns at a place the held form has not seen, and it must be looked up again: 3 *
    // 10 + 2 = 32.
    values["a"] = 3;
    ASSERT_TRUE(parser.calculate("a * 10 + b", held, result));
    EXPECT_EQ(result, 32);

    DoubleHash other;
    other["a"] = 4;
    other["b"] = 5;
    // Repoints the source object itself. The compiled text is tied to that object and not to the
    // map behind it, so it now gives 4 * 10 + 5 = 45.
    source.setValues(&other);
    ASSERT_TRUE(parser.calculate("a * 10 + b", held, result));
    EXPECT_EQ(result, 45);
    // Both entries are replaced, and in the opposite order. The sum tells the names apart: 7 * 10
    // + 6 is 76, while swapped entries would give 67.
    other.clear();
    other["b"] = 6;
    other["a"] = 7;
    ASSERT_TRUE(parser.calculate("a * 10 + b", held, result));
    EXPECT_EQ(result, 76);
}

TEST(RPNParserTest, TextsAreCachedExactly)
{
    RPNFixtureValues fixture;
    fixture.m_values["s"] = 1;
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s)"), 1);
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s)"), 2);
    // The trailing space makes this another text with its own compiled form, so its total starts
    // at 1. The first text goes on from 2 to 3, untouched by the call in between.
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s) "), 1);
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s)"), 3);
}

// A caller's hold on a compiled text is the same compiled text as the plain call's: state is
// shared, a failure drops it for both, and a hold never runs another text or another
// parser's form.
TEST(RPNParserTest, AHoldOnACompiledTextIsTheTextItself)
{
    RPNFixtureValues fixture;
    RPNParser::Compiled held;
    double result = 0.0;
    fixture.m_values["s"] = 1;
    ASSERT_TRUE(fixture.m_parser.calculate("sum(s)", held, result));
    EXPECT_EQ(result, 1);
    // The plain call finds the form that the hold points to and adds to the same total, so the
    // next call through the hold gives 3.
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s)"), 2);
    ASSERT_TRUE(fixture.m_parser.calculate("sum(s)", held, result));
    EXPECT_EQ(result, 3);

    fixture.m_values.erase("s");
    {
        LogCapture log;
        result = -7;
        EXPECT_FALSE(fixture.m_parser.calculate("sum(s)", held, result));
        EXPECT_EQ(result, -7);
    }
    // A fresh total shows that the hold did not keep the failed form alive: it gives 5, not 3 + 5
    // = 8.
    fixture.m_values["s"] = 5;
    ASSERT_TRUE(fixture.m_parser.calculate("sum(s)", held, result));
    EXPECT_EQ(result, 5) << "started again after the failure";

    ASSERT_TRUE(fixture.m_parser.calculate("s * 2", held, result));
    EXPECT_EQ(result, 10) << "a hold given another text runs that text";

    RPNFixtureValues other;
    other.m_values["s"] = 4;
    ASSERT_TRUE(other.m_parser.calculate("s * 2", held, result));
    EXPECT_EQ(result, 8) << "another parser runs its own form";
    // The hold last pointed to the other parser's form, which would give 4 * 2 = 8. This parser
    // must notice that and run its own, giving 5 * 2 = 10.
    ASSERT_TRUE(fixture.m_parser.calculate("s * 2", held, result));
    EXPECT_EQ(result, 10);
}

TEST(RPNParserTest, AVariableWithoutSourceLogsAndFails)
{
    // No source is set, so a text with a variable has nowhere to read from. Such a text must fail
    // like one with an unknown name, and leave the result at 7.
    RPNParser parser;
    LogCapture log;
    double result = 7;
    EXPECT_FALSE(parser.calculate("a", result));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(log.containsAtAnyLine("virtual void ExpressionVariable::interpret() in line:# data is NULL!"));
    EXPECT_TRUE(log.contains("RPNParser::calculate() throw VariableException: (a) variable not found : a"));
    // The failure holds on the next try, and leaves nothing behind for other expressions.
    EXPECT_FALSE(parser.calculate("a + 1", result));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(parser.calculate("a", result));
    EXPECT_EQ(result, 7);
    // A text without variables needs no source and still works after the failures: 20 - 2 = 18.
    ASSERT_TRUE(parser.calculate("4 * 5 - 2", result));
    EXPECT_EQ(result, 18);
}

TEST(RPNParserTest, ResultOfTheLastValuePushed)
{
    RPNFixtureValues fixture;
    // Three values are pushed and the last one, c, is the result, which leaves 1 and 2 on the
    // stack. Were they still there for the next text, + would add them to 3; instead it underflows
    // and gives 0.
    EXPECT_EQ(fixture.m_parser.calculateValue("a b c"), 3);
    // Items left below the result are cleared by the next evaluation.
    EXPECT_EQ(fixture.m_parser.calculateValue("+"), 0);
}

TEST(RPNParserTest, VariableListingsComeFromTheScanAlone)
{
    // The listings need no source, since they read names and not values.
    RPNParser parser;
    LogCapture log;
    // The list keeps the order and the repeats, the two sets don't. Calling calculate with the
    // text alone selects the overload that collects names.
    EXPECT_EQ(parser.getVariableList("a + b * a"), names({"a", "b", "a"}));
    EXPECT_EQ(parser.getVariableSet("a + b * a"), (StringSet{"a", "b"}));
    EXPECT_EQ(parser.calculate("a + b * a"), (SymbolNameSet{"a", "b"}));
    // Function names and literals are no variables; names differing in case are.
    EXPECT_EQ(parser.getVariableList("floor(x) + table(1, \"t\") + Exp + SUM + Table"),
              names({"x", "Exp", "SUM", "Table"}));
    // Exponents and hexadecimal numbers are not numbers of this language.
    EXPECT_EQ(parser.calculate("{ rpm * 2 + b[2] / rpm - 1.5e3 + 0x1F }"),
              (SymbolNameSet{"b[2]", "e3", "rpm", "x1F"}));
    EXPECT_EQ(parser.calculate("{1}"), SymbolNameSet{});
    // sqrt is listed next to its argument because it is not a function of this language and scans
    // as a plain name.
    EXPECT_EQ(parser.calculate("sqrt(map_kpa)"), (SymbolNameSet{"map_kpa", "sqrt"}));
    // A mismatch is only found at the end: every name is listed.
    EXPECT_EQ(parser.calculate("(a + b"), (SymbolNameSet{"a", "b"}));
    EXPECT_EQ(log.count("RPNParser::calculate() throw SyntaxError: Parsing error : parentheses mismatch"), 1u);
    // Of all the listings above only the one with the open parenthesis writes a line.
    EXPECT_TRUE(log.lines().size() == 1u);
}

TEST(RPNParserTest, AnUnclosedLiteralKeepsTheNamesBeforeIt)
{
    RPNParser parser;
    LogCapture log;
    EXPECT_EQ(parser.getVariableList("a + \"open b"), names({"a"}));
    EXPECT_EQ(parser.getVariableSet("a + \"open b"), StringSet{"a"});
    EXPECT_EQ(parser.calculate("a + \"open b"), SymbolNameSet{"a"});
    // The three listings above report under the name of calculate, one line each, because syntax
    // failures are not limited to one report.
    EXPECT_EQ(log.count("RPNParser::calculate() throw SyntaxError: Parsing error : missing \""), 3u);
    // The unclosed literal ends this scan as well, but a[-1] was complete by then and stays
    // grouped under its offset.
    const RowOffsetVariables offsets = parser.getPVariables("a[-1] + \"open");
    ASSERT_EQ(offsets.count(-1), 1u);
    EXPECT_EQ(offsets.at(-1), names({"a"}));
    ASSERT_EQ(log.lines().size(), 4u);
    // This listing reports under its own name and at message level, so its line is the fourth and
    // does not count among the three above.
    EXPECT_EQ(log.lines()[3].text, "RPNParser::getPVariables() Syntax Error:Parsing error : missing \"");
    EXPECT_EQ(log.lines()[3].level, wxLOG_Message);
}

TEST(RPNParserTest, RowOffsetsGroupTheVariables)
{
    RPNParser parser;
    RowOffsetVariables offsets = parser.getPVariables("rpm[-1] + rpm");
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets[-1], names({"rpm"}));
    EXPECT_EQ(offsets[0], names({"rpm"}));

    // Repeats stay within a group, so map is listed twice under 2. The bracket of t[x] holds no
    // number, so the name stays whole and goes under offset 0.
    offsets = parser.getPVariables("map[2] + x[-10] + y + map[2] + t[x]");
    EXPECT_EQ(offsets[2], names({"map", "map"}));
    EXPECT_EQ(offsets[-10], names({"x"}));
    EXPECT_EQ(offsets[0], names({"y", "t[x]"}));
    EXPECT_EQ(offsets.size(), 3u);

    // The offset is the first bracket that holds one; the entry starts after the bracket
    // before it.
    offsets = parser.getPVariables("a[b[-1] c[1x] d[-] e[99999999999999999999] f[007]");
    EXPECT_EQ(offsets[-1], names({"b"}));
    // Digits followed by a letter, a lone minus and a number too large for the offset type are no
    // offsets; such names keep their brackets and count as the current row.
    EXPECT_EQ(offsets[0], names({"c[1x]", "d[-]", "e[99999999999999999999]"}));
    // Leading zeros are accepted: 007 is offset 7.
    EXPECT_EQ(offsets[7], names({"f"}));
}

TEST(RPNParserTest, AVeryLongNameIsListedWithItsOffset)
{
    RPNParser parser;
    // 200000 characters in one name, once with an offset and once without. Both must come through
    // whole, however long the text to split.
    const wxString name(wxString('a', 200000));
    const RowOffsetVariables offsets = parser.getPVariables(name + "[-3] + " + name);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets.at(-3), wxArrayString(1, &name));
    EXPECT_EQ(offsets.at(0), wxArrayString(1, &name));
}

TEST(RPNParserTest, NamesEndAtTheirClosingBracketAndAnOpenBracketEndsWithTheName)
{
    RPNParser parser;
    // The closing bracket ends a name at once, so b starts a new one and the minus before d is an
    // operator.
    EXPECT_EQ(parser.getVariableList("a[1]b c[-1]-d"), names({"a[1]", "b", "c[-1]", "d"}));
    // A space ends the name although its bracket is still open, so the list holds a[ and the -1 is
    // scanned on its own.
    EXPECT_EQ(parser.getVariableList("a[ -1] + b"), names({"a[", "b"}));
    EXPECT_EQ(parser.getVariableList("a[[[ 1 ]]] 2 - -"), names({"a[[["}));
}

TEST(RPNParserTest, TryCompileLeavesNothingBehind)
{
    RPNFixtureValues fixture;
    LogCapture log;
    fixture.m_values["s"] = 1;
    // Returns 0 for a good text as well as for the broken ones below, so the return value alone
    // doesn't tell them apart.
    EXPECT_EQ(fixture.m_parser.tryCompile("sum(s)"), 0.0);
    EXPECT_EQ(fixture.m_parser.tryCompile("(1"), 0.0);
    EXPECT_EQ(fixture.m_parser.tryCompile("1,5"), 0.0);
    EXPECT_TRUE(log.lines().empty());
    // A first total of 1 shows that tryCompile left no compiled form with a value already added;
    // otherwise this would be 2.
    EXPECT_EQ(fixture.m_parser.calculateValue("sum(s)"), 1);
}

namespace
{
// One text with what its token must report: the kind, the precedence and the printed form, which
// can differ from the text.
struct FactoryCase
{
    const char* text;
    int kind;
    unsigned precedence;
    const char* printed;
};

// A higher precedence binds tighter: + at 130 beats << at 120, so 1 << 2 + 1 is 1 << 3 = 8. The
// doubled && and || give the same tokens as & and |, which shows in their printed form. Tokens
// that are not operators have precedence 0, and numbers print with six decimals.
const FactoryCase kFactoryCases[] = {
    {"+", RPN_TOKEN_OPERATOR, 130, "+"},      {"-", RPN_TOKEN_OPERATOR, 130, "-"},
    {"*", RPN_TOKEN_OPERATOR, 140, "*"},      {"/", RPN_TOKEN_OPERATOR, 140, "/"},
    {">>", RPN_TOKEN_OPERATOR, 120, ">>"},    {"<<", RPN_TOKEN_OPERATOR, 120, "<<"},
    {"!", RPN_TOKEN_OPERATOR, 150, "!"},      {"~", RPN_TOKEN_OPERATOR, 160, "~"},
    {"&", RPN_TOKEN_OPERATOR, 90, "&"},       {"&&", RPN_TOKEN_OPERATOR, 90, "&"},
    {"|", RPN_TOKEN_OPERATOR, 70, "|"},       {"||", RPN_TOKEN_OPERATOR, 70, "|"},
    {"^", RPN_TOKEN_OPERATOR, 80, "^"},       {"?", RPN_TOKEN_OPERATOR, 40, "?"},
    {"<", RPN_TOKEN_OPERATOR, 110, "<"},      {"<=", RPN_TOKEN_OPERATOR, 110, "<="},
    {">", RPN_TOKEN_OPERATOR, 110, ">"},      {">=", RPN_TOKEN_OPERATOR, 110, ">="},
    {"==", RPN_TOKEN_OPERATOR, 100, "=="},    {"!=", RPN_TOKEN_OPERATOR, 100, "!="},
    {"(", RPN_TOKEN_LP, 0, "("},              {")", RPN_TOKEN_RP, 0, ")"},
    {",", RPN_TOKEN_COMMA, 0, ","},           {":", RPN_TOKEN_COLON, 0, ":"},
    {"table", RPN_TOKEN_FUNCTION, 0, "table"}, {"floor", RPN_TOKEN_FUNCTION, 0, "floor"},
    {"sum", RPN_TOKEN_FUNCTION, 0, "sum"},
    {"getGpsDistance", RPN_TOKEN_FUNCTION, 0, "getGpsDistance"},
    {"getGpsCourse", RPN_TOKEN_FUNCTION, 0, "getGpsCourse"},
    {"interpolate", RPN_TOKEN_FUNCTION, 0, "interpolate"},
    {"interpolate2d", RPN_TOKEN_FUNCTION, 0, "interpolate2d"},
    {"interpolate3d", RPN_TOKEN_FUNCTION, 0, "interpolate3d"},
    {"switchCase8", RPN_TOKEN_FUNCTION, 0, "switchCase8"},
    {"log2", RPN_TOKEN_FUNCTION, 0, "log2"},  {"ln", RPN_TOKEN_FUNCTION, 0, "ln"},
    {"exp", RPN_TOKEN_FUNCTION, 0, "exp"},
    {"Exp", RPN_TOKEN_VARIABLE, 0, "Exp"},    {"SUM", RPN_TOKEN_VARIABLE, 0, "SUM"},
    {"Table", RPN_TOKEN_VARIABLE, 0, "Table"}, {"rpm-100", RPN_TOKEN_VARIABLE, 0, "rpm-100"},
    {"1.", RPN_TOKEN_NUMBER, 0, "1.000000"},  {"-2.5", RPN_TOKEN_NUMBER, 0, "-2.500000"},
    {"\"abc\"", RPN_TOKEN_STRING, 0, "abc"},  {"\"\"", RPN_TOKEN_STRING, 0, ""},
};

class TokenFactoryTest : public ::testing::TestWithParam<FactoryCase>
{
};
}

TEST_P(TokenFactoryTest, CreatesTheTokenOfTheText)
{
    // The null stands in the place of the variable source. Variable tokens can be created without
    // one, as the token is only inspected here and never interpreted.
    const std::unique_ptr<ExpressionBase> token = RPNParser::createToken(GetParam().text, nullptr);
    ASSERT_TRUE(token) << GetParam().text;
    EXPECT_EQ(token->getKind(), GetParam().kind);
    EXPECT_EQ(token->getPrecedence(), GetParam().precedence);
    EXPECT_EQ(token->toString(), GetParam().printed);
    // Only the question mark answers with a symbol; the other tokens give an empty text.
    EXPECT_EQ(token->getSymbol(), wxString(GetParam().text) == "?" ? "?" : "");
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, TokenFactoryTest, ::testing::ValuesIn(kFactoryCases));

TEST(TokenFactoryTest, TextsOutsideTheLanguageGiveNoToken)
{
    for (const char* text : {"1.2.3", "+=", "&|", "=", "", "\"", "-", "_a", "1a", "$"})
    {
        const std::unique_ptr<ExpressionBase> token = RPNParser::createToken(text, nullptr);
        // The lone minus is the exception in this list: it is the subtraction operator, while the
        // other texts must give a null pointer.
        if (wxString(text) == "-")
            EXPECT_TRUE(token);
        else
            EXPECT_FALSE(token) << text;
    }
    EXPECT_EQ(ExpressionNumber(2.5).toString(), "2.500000");
}

TEST(StringUtilTest, OnlyAsciiLettersAndDigitsAreAlphanumeric)
{
    // An empty text passes, as it holds no character that breaks the rule.
    EXPECT_TRUE(StringUtil::isAlphanumeric(""));
    EXPECT_TRUE(StringUtil::isAlphanumeric("abcXYZ019"));
    EXPECT_FALSE(StringUtil::isAlphanumeric("a_b"));
    // A letter and a digit from outside ASCII, which a check based on Unicode character classes
    // would let through.
    EXPECT_FALSE(StringUtil::isAlphanumeric(wxString::FromUTF8("\xc3\xa4")));
    EXPECT_FALSE(StringUtil::isAlphanumeric(wxString::FromUTF8("\xd9\xa3")));
}
