/*
 * Runs formulas through the RPN parser and checks interpolate, interpolate2d, interpolate3d and
 * switchCase8. The table functions find their curves by name through the global pointer
 * QuorTuneHelper::staticVariables, which the fixture points at a FakeImage and clears again. Tests
 * change that image, or remove it, between runs to see when tables are read and which failure is
 * logged.
 */
#include "RPNTestSupport.h"
#include "formats/expressions/QuorTuneHelper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The configuration image as the table functions see it: curves and tables by name.
class FakeImage : public VariableData
{
public:
    bool getValue(const wxString&, double&, IntSet*) override { return false; }
    bool getValue(const wxString& name, QuorMatrix<double>& table) override
    {
        // Reads are recorded before the lookup, so a request for an unknown name is noted as well.
        ++reads;
        readOrder.push_back(name);
        const auto found = tables.find(name);
        if (found == tables.end())
            return false;
        table = found->second;
        return true;
    }

    // Values are given row by row. Setting an existing name replaces its table, which lets a test
    // change a curve between two evaluations.
    void set(const wxString& name, unsigned rows, unsigned columns, std::vector<double> values)
    {
        QuorMatrix<double> table(rows, columns, 0.0);
        for (unsigned i = 0; i < values.size(); ++i)
            table.setValue(i, values[i]);
        tables.insert_or_assign(name, table);
    }

    std::map<wxString, QuorMatrix<double>> tables;
    int reads = 0;
    std::vector<wxString> readOrder;
};

class InterpolationFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image.set("axis", 1, 3, {0, 10, 20});
        m_image.set("values", 1, 3, {5, 15, 25});
        m_image.set("longAxis", 1, 4, {0, 10, 20, 30});
        m_image.set("shortValues", 1, 2, {5, 15});
        m_image.set("xAxis", 1, 3, {0, 10, 20});
        m_image.set("yAxis", 1, 2, {0, 1});
        // Two rows for y = 0 and y = 1, three columns for x = 0, 10 and 20: the cell at x = 10, y
        // = 1 is 11.
        m_image.set("grid", 2, 3, {0, 1, 2, 10, 11, 12});
        QuorTuneHelper::staticVariables = &m_image;
    }
    // The image is a member of the fixture, so the global pointer must not outlive it.
    void TearDown() override { QuorTuneHelper::staticVariables = nullptr; }

    double value(const wxString& text)
    {
        const RPNRun run = m_values.run(text);
        EXPECT_TRUE(run.ok) << text;
        return run.value;
    }

    void expectValues(std::initializer_list<std::pair<const char*, double>> cases)
    {
        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ(value(c.first), c.second) << c.first;
    }

    FakeImage m_image;
    RPNFixtureValues m_values;
};
}

// The end points may come in falling order. When both have the same x there is no slope to follow:
// up to and including 3 the first value 7 applies, above it the second value 9.
TEST_F(InterpolationFunctionsTest, InterpolateHoldsTheEndValuesOutsideThePoints)
{
    expectValues({
        {"interpolate(0, 10, 0, 100, 5)", 50},   {"interpolate(0, 10, 0, 100, -1)", 0},
        {"interpolate(0, 10, 0, 100, 11)", 100}, {"interpolate(10, 0, 100, 0, 5)", 50},
        {"interpolate(3, 3, 7, 9, 2)", 7},       {"interpolate(3, 3, 7, 9, 3)", 7},
        {"interpolate(3, 3, 7, 9, 4)", 9},       {"1 + interpolate(0, 10, 0, 100, 2.5) * 2", 51},
    });
}

// The last group uses four axis points but only two values. At 15 the result lies halfway between
// 15 and a missing value read as 0, hence 7.5.
TEST_F(InterpolationFunctionsTest, Interpolate2dFollowsTheCurve)
{
    expectValues({
        {"interpolate2d(\"axis\", \"values\", 10)", 15},
        {"interpolate2d(\"axis\", \"values\", 15)", 20},
        {"interpolate2d(\"axis\", \"values\", -5)", 5},
        {"interpolate2d(\"axis\", \"values\", 30)", 25},
        {"interpolate2d(\"axis\", \"values\", 0)", 5},
        {"interpolate2d(\"axis\", \"values\", 20)", 25},
        // Values beyond a shorter table read 0.
        {"interpolate2d(\"longAxis\", \"shortValues\", 15)", 7.5},
        {"interpolate2d(\"longAxis\", \"shortValues\", 30)", 0},
        {"interpolate2d(\"longAxis\", \"shortValues\", 40)", 0},
    });
}

// At x = 15, y = 0.5 the rows give 1.5 and 11.5, and halfway between them is 6.5. Each axis is
// held at its ends on its own: x = 5, y = 99 uses the last row and still interpolates along x,
// giving 10.5.
TEST_F(InterpolationFunctionsTest, Interpolate3dFollowsTheTableRowsAlongY)
{
    expectValues({
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 20, 0)", 2},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 0, 1)", 10},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 10, 1)", 11},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 15, 0.5)", 6.5},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 99, 99)", 12},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", -5, -5)", 0},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 5, 99)", 10.5},
    });
}

TEST_F(InterpolationFunctionsTest, TablesAreReadAfreshAtEveryEvaluation)
{
    EXPECT_EQ(value("interpolate2d(\"axis\", \"values\", 10)"), 15);
    m_image.set("values", 1, 3, {5, 150, 25});
    EXPECT_EQ(value("interpolate2d(\"axis\", \"values\", 10)"), 150);
    m_image.readOrder.clear();
    value("interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 1, 1)");
    EXPECT_EQ(m_image.readOrder, (std::vector<wxString>{"xAxis", "yAxis", "grid"}));
    m_image.readOrder.clear();
    value("interpolate2d(\"axis\", \"values\", 1)");
    // The two-dimensional lookup asks for the values before the axis. This order decides which
    // name is reported when both are unknown.
    EXPECT_EQ(m_image.readOrder, (std::vector<wxString>{"values", "axis"}));
}

TEST_F(InterpolationFunctionsTest, AnUnknownTableNameFailsWithTheName)
{
    const struct
    {
        const char* text;
        const char* logged;
    } cases[] = {
        {"interpolate2d(\"axis\", \"nope\", 1)", "variable not found : nope"},
        {"interpolate2d(\"noAxis\", \"nope\", 1)", "variable not found : nope"},
        {"interpolate2d(\"noAxis\", \"values\", 1)", "variable not found : noAxis"},
        {"interpolate3d(\"nx\", \"ny\", \"nt\", 1, 1)", "variable not found : nx"},
        {"interpolate3d(\"xAxis\", \"ny\", \"nt\", 1, 1)", "variable not found : ny"},
        {"interpolate3d(\"xAxis\", \"yAxis\", \"nt\", 1, 1)", "variable not found : nt"},
    };
    // A missing table stops the evaluation at the first failed lookup, so just one line is logged,
    // naming that table.
    for (const auto& c : cases)
    {
        const RPNRun run = m_values.run(c.text);
        EXPECT_FALSE(run.ok);
        ASSERT_EQ(run.log.size(), 1u);
        EXPECT_EQ(run.log[0].text, "RPNParser::calculate() throw VariableException: (" + wxString(c.text) + ") " + c.logged);
    }
}

TEST_F(InterpolationFunctionsTest, WithoutAConfigurationImageTheTableFunctionsOnlyLog)
{
    // Without an image the function logs and pushes no result. Alone in a formula it leaves the
    // stack empty, and the parser's final pop fails with the second log line.
    QuorTuneHelper::staticVariables = nullptr;
    RPNRun run = m_values.run("interpolate2d(\"axis\", \"values\", 10)");
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.log.size(), 2u);
    EXPECT_EQ(run.log[0].text, "-----ExpressionFvInterpolate2D::interpret() - QuorTuneHelper::staticVariables is NULL!!!");
    EXPECT_EQ(run.log[1].text, "RPNParser::calculate() throw SyntaxError: RPNStack::pop() stack underflow Expr: "
                               "interpolate2d(\"axis\", \"values\", 10)");

    run = m_values.run("interpolate3d(\"xAxis\", \"yAxis\", \"grid\", 1, 1)");
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.log.size(), 2u);
    EXPECT_EQ(run.log[0].text, "-----ExpressionFvInterpolate3D::interpret() - QuorTuneHelper::staticVariables is NULL!!!");

    // Something else left on the stack becomes the result.
    run = m_values.run("7 interpolate2d(\"axis\", \"values\", 10)");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.value, 7);
}

// The selector is cut toward zero, so 7.9 still selects the last choice and -0.5 the first.
TEST_F(InterpolationFunctionsTest, SwitchCase8SelectsByTheTruncatedSelector)
{
    const struct
    {
        const char* selector;
        double expected;
    } cases[] = {{"0", 10}, {"3", 13}, {"7", 17}, {"7.9", 17}, {"-0.5", 10}, {"b", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(value(wxString::Format("switchCase8(%s, 10, 11, 12, 13, 14, 15, 16, 17)", c.selector)), c.expected)
            << c.selector;

    // These are the nearest values outside 0 to 7, and one too large for a 32 bit integer, which
    // must be refused as well.
    for (const char* selector : {"8", "-1", "99999999999"})
    {
        const wxString text = wxString::Format("switchCase8(%s, 10, 11, 12, 13, 14, 15, 16, 17)", selector);
        const RPNRun run = m_values.run(text);
        EXPECT_FALSE(run.ok);
        ASSERT_EQ(run.log.size(), 1u);
        EXPECT_TRUE(run.log[0].text.StartsWith("RPNParser::calculate() throw VariableException: (" + text +
                                               ") function switchCase8 invalid selection: "))
            << run.log[0].text;
    }
    // Selector 1 picks the second choice, which is a text where a number is needed.
    const RPNRun run = m_values.run("switchCase8(1, 10, \"x\", 12, 13, 14, 15, 16, 17)");
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.log.size(), 1u);
    EXPECT_TRUE(run.log[0].text.EndsWith("function switchCase8 parameter mismatch"));
}
