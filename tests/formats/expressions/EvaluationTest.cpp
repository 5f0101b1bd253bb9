#include "formats/expressions/Evaluation.h"

#include "formats/expressions/FunctionBase.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <string>

namespace
{
// Sums its number arguments and adds the length of every text argument; counts the objects
// alive so that a test can see every call's object go.
class SumFunction : public FunctionBase
{
public:
    SumFunction() { ++s_alive; }
    ~SumFunction() override { --s_alive; }

    double evaluate() override
    {
        double sum = 0;
        for (size_t i = 0; i < values.size(); ++i)
            sum += values[i];
        for (size_t i = 0; i < texts.size(); ++i)
            sum += static_cast<double>(texts[i].length());
        lastStrings = texts;
        return sum;
    }
    FunctionBase* create() override { return new SumFunction(); }

    static int s_alive;
    static wxArrayString lastStrings;
};

int SumFunction::s_alive = 0;
wxArrayString SumFunction::lastStrings;

class EvaluationTest : public testing::Test
{
protected:
    EvaluationTest()
    {
        table["x"] = 2;
        evaluation.setVariableTable(&table);
        evaluation.registerFunction("f", &prototype);
    }

    DoubleHash table;
    SumFunction prototype;
    Evaluation evaluation;
};

struct ValueRow
{
    const char* text;
    double expected;
    int errors;
};

void PrintTo(const ValueRow& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.text));
}

class EvaluationValue : public EvaluationTest, public testing::WithParamInterface<ValueRow>
{
};

TEST_P(EvaluationValue, GivesTheLastStatementThatSucceeded)
{
    const ValueRow& c = GetParam();
    LogCapture log;
    EXPECT_DOUBLE_EQ(evaluation.evaluate(c.text), c.expected) << c.text;
    EXPECT_EQ(evaluation.getErrorCount(), c.errors) << c.text;
    EXPECT_EQ(SumFunction::s_alive, 1) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EvaluationValue,
    testing::Values(
        ValueRow{"x << 3", 16, 0}, ValueRow{"-9 >> 1", -5, 0}, ValueRow{"7 & 3 | 8", 11, 0},
        ValueRow{"1 < 2 < 3", 1, 0}, ValueRow{"3 > 2 > 1", 0, 0},
        ValueRow{"x > 3 ? 10 : 20", 20, 0}, ValueRow{"x ? 10 : 20", 10, 0},
        ValueRow{"0 ? 1 : 0 ? 2 : 3", 3, 0}, ValueRow{"1/0;x;;5", 5, 1},
        ValueRow{"2+3*4", 14, 0}, ValueRow{"1 << 2 + 1", 8, 0}, ValueRow{"1 << 33", 2, 0},
        ValueRow{"-1 << 31", -2147483648.0, 0}, ValueRow{"1 << -1", -2147483648.0, 0},
        ValueRow{"6 | 1 & 9", 9, 0}, ValueRow{"5.9 & 7", 5, 0},
        ValueRow{"x = 7", 7, 0}, ValueRow{"f(1, 2, x)", 5, 0}, ValueRow{"f(\"abc\", 1)", 4, 0},
        ValueRow{"f(f(1,2), 3)", 6, 0}, ValueRow{"f()", 0, 1}, ValueRow{"g(1)", 0, 1},
        ValueRow{"f(1", 0, 1}, ValueRow{"4;f()", 4, 1}, ValueRow{"(1", 0, 1},
        ValueRow{"1 ? 2", 0, 1}, ValueRow{"2 $ 3\n 4", 4, 1}, ValueRow{"2 $ 3\n4", 0, 1}, ValueRow{"", 0, 0},
        ValueRow{"\n\n", 0, 0}, ValueRow{"1;2\n3", 3, 0}, ValueRow{"1.5.5*2", 3, 0}));

// A conditional's statement fails only on the branch its condition takes: a division by zero
// in the other one no longer fails it (both used to be evaluated, so a guarded division failed
// just where its guard held). Syntax stays syntax in either branch.
INSTANTIATE_TEST_SUITE_P(
    TakenBranchOnly, EvaluationValue,
    testing::Values(ValueRow{"x ? 60000 / x : 0", 30000, 0}, ValueRow{"0 ? 60000 / 0 : 7", 7, 0},
                    ValueRow{"1 ? 8 : 1 / 0", 8, 0}, ValueRow{"0 ? 1 / 0 : 1 ? 2 : 1 / 0", 2, 0},
                    ValueRow{"1 ? (0 ? 1 / 0 : 3) : 1 / 0", 3, 0}, ValueRow{"f(0 ? 1 / 0 : 4, 1)", 5, 0},
                    ValueRow{"1 ? 1 / 0 : 2", 0, 1}, ValueRow{"0 ? 2 : 1 / 0", 0, 1},
                    ValueRow{"0 ? 1 $ 2 : 3", 0, 1}, ValueRow{"0 ? 1 / 0 : 3; 1 / 0", 3, 1}));

TEST_F(EvaluationTest, NestingStopsAtSixtyFourLevels)
{
    auto nested = [](int levels, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += open;
        text += "1";
        for (int i = 0; i < levels; ++i)
            text += close;
        return wxString(text);
    };
    EXPECT_EQ(evaluation.evaluate(nested(63, "(", ")") + "; 5"), 5);
    EXPECT_EQ(evaluation.getErrorCount(), 0);
    EXPECT_EQ(evaluation.evaluate(nested(64, "(", ")") + "\n 5"), 5) << "the deep statement fails, the next one runs";
    EXPECT_EQ(evaluation.getErrorCount(), 1);
    // Far deeper texts of every recursive form fail the same way instead of running the stack out.
    for (const auto& form : {std::make_pair("(", ")"), std::make_pair("-", ""), std::make_pair("1 ? ", " : 0"),
                             std::make_pair("f(", ")"), std::make_pair("x = ", "")})
    {
        EXPECT_EQ(evaluation.evaluate(nested(200000, form.first, form.second)), 0) << form.first;
    }
    EXPECT_EQ(evaluation.getErrorCount(), 6);
    EXPECT_EQ(evaluation.evaluate("(((2)))"), 2) << "the calculator is fine afterwards";
}

TEST_F(EvaluationTest, MissingVariableIsLoggedAndEnteredAsZero)
{
    LogCapture log;
    EXPECT_EQ(evaluation.evaluate("y"), 0);
    EXPECT_EQ(evaluation.getErrorCount(), 0);
    ASSERT_EQ(table.count("y"), 1u);
    EXPECT_EQ(table["y"], 0);
    EXPECT_TRUE(log.contains("Evaluation::prim() variable not found in hash table!!! y"));
}

TEST_F(EvaluationTest, AssignmentLeavesTheTableUnchanged)
{
    EXPECT_EQ(evaluation.evaluate("x = 9"), 9);
    EXPECT_EQ(table["x"], 2);
}

TEST_F(EvaluationTest, TextArgumentsReachTheFunction)
{
    EXPECT_EQ(evaluation.evaluate("f(\"rpm_max\", \"a.b[2]\", 1)"), 14);
    ASSERT_EQ(SumFunction::lastStrings.size(), 2u);
    EXPECT_EQ(SumFunction::lastStrings[0], "rpm_max");
    EXPECT_EQ(SumFunction::lastStrings[1], "a.b[2]");
}

TEST_F(EvaluationTest, UnclosedTextIsLoggedWithTheCharacterAfterItAndFailsItsStatement)
{
    LogCapture log;
    // The comma goes with the unclosed text, so the call reads "1" where a separator belongs
    // and then meets ")" where an argument belongs: that statement fails, the next one runs.
    EXPECT_EQ(evaluation.evaluate("f(\"ab,1)"), 0);
    EXPECT_EQ(evaluation.getErrorCount(), 1);
    EXPECT_EQ(SumFunction::s_alive, 1);
    EXPECT_TRUE(log.contains("Evaluation::prim() in get_token \": c=,"));
    // A failed statement also takes the character after its separator, hence two blanks.
    EXPECT_EQ(evaluation.evaluate("f(\"ab,1);  x + 1"), 3);
    EXPECT_EQ(evaluation.getErrorCount(), 2);
}

TEST_F(EvaluationTest, ErrorsAccumulateOverCalls)
{
    evaluation.evaluate("1/0");
    evaluation.evaluate("f()\n\n(\n7");
    EXPECT_EQ(evaluation.getErrorCount(), 3);
}

TEST_F(EvaluationTest, NulCharacterEndsAStatement)
{
    EXPECT_EQ(evaluation.evaluate(wxString(L"1\0x + 3", 7)), 5);
    EXPECT_EQ(evaluation.getErrorCount(), 0);
}

TEST_F(EvaluationTest, GivenStreamIsEvaluated)
{
    std::istringstream stream("x + 1; x * 10");
    EXPECT_EQ(evaluation.evaluateStream(stream), 20);
}

TEST(EvaluationTableTest, NamesFailWithoutATable)
{
    Evaluation evaluation;
    EXPECT_EQ(evaluation.evaluate("3;x"), 3);
    EXPECT_EQ(evaluation.getErrorCount(), 1);
}
}
