/*
 * Checks how arguments reach a FunctionBase, first by adding them directly and then through
 * Evaluation. A registered function serves as a prototype whose create() supplies the instance
 * that receives the arguments and is evaluated. Numbers and texts are kept in separate arrays, in
 * call order within each kind.
 */
#include "formats/expressions/Evaluation.h"
#include "formats/expressions/FunctionBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps what each call handed it, so the order of mixed arguments can be read back.
class RecordingFunction : public FunctionBase
{
public:
    // Returns the last number, or -1 when the call had none, so the result alone tells which
    // arguments arrived.
    double evaluate() override
    {
        ++evaluations;
        seenValues.clear();
        for (size_t i = 0; i < values.size(); ++i)
            seenValues.push_back(values[i]);
        seenTexts = texts;
        return values.empty() ? -1 : values[values.size() - 1];
    }
    FunctionBase* create() override { return new RecordingFunction(); }

    const DoubleObjArray& gatheredValues() const { return values; }
    const wxArrayString& gatheredTexts() const { return texts; }

    // Static because the evaluator works on an instance the test cannot reach. The counter must
    // therefore be reset before use.
    static int evaluations;
    static std::vector<double> seenValues;
    static wxArrayString seenTexts;
};

int RecordingFunction::evaluations = 0;
std::vector<double> RecordingFunction::seenValues;
wxArrayString RecordingFunction::seenTexts;
}

TEST(FunctionBaseTest, ArgumentsKeepTheirCallOrderByKind)
{
    RecordingFunction function;
    function.addValue(1.5);
    function.addText("table");
    function.addValue(2);
    ASSERT_EQ(function.gatheredValues().size(), 2u);
    EXPECT_EQ(function.gatheredValues()[0], 1.5);
    EXPECT_EQ(function.gatheredValues()[1], 2);
    ASSERT_EQ(function.gatheredTexts().size(), 1u);
    EXPECT_EQ(function.gatheredTexts()[0], "table");
}

TEST(FunctionBaseTest, EvaluatorFillsAFreshInstanceAndEvaluatesItOnce)
{
    DoubleHash table;
    table["x"] = 4;
    Evaluation evaluation;
    evaluation.setVariableTable(&table);
    RecordingFunction prototype;
    evaluation.registerFunction("lookup", &prototype);

    RecordingFunction::evaluations = 0;
    // x is 4, so the last number is 4 / 2 = 2. The text between the numbers goes to its own array
    // and does not shift them.
    EXPECT_EQ(evaluation.evaluate("lookup(1.5, \"tbl\", x / 2)"), 2);
    EXPECT_EQ(RecordingFunction::evaluations, 1);
    EXPECT_EQ(RecordingFunction::seenValues, (std::vector<double>{1.5, 2}));
    ASSERT_EQ(RecordingFunction::seenTexts.size(), 1u);
    EXPECT_EQ(RecordingFunction::seenTexts[0], "tbl");
    // The prototype only makes instances; the call's arguments never reach it.
    EXPECT_TRUE(prototype.gatheredValues().empty());
    EXPECT_TRUE(prototype.gatheredTexts().empty());

    EXPECT_EQ(evaluation.evaluate("lookup(\"other\")"), -1);
    EXPECT_TRUE(RecordingFunction::seenValues.empty()) << "a second call starts with no arguments";
    EXPECT_EQ(RecordingFunction::seenTexts.size(), 1u);
}
