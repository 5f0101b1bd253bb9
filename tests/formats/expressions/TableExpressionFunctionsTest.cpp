/*
 * Converts small byte matrices cell by cell through an expression in x and compares the results,
 * then checks that a target of another shape is refused and left alone.
 */
#include "formats/expressions/TableExpressionFunctions.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(TableExpressionFunctionsTest, EveryCellIsTheExpressionOfItsByte)
{
    QuorMatrix<unsigned char> raw(2, 2, 0);
    raw.setValue(0, 0, 0);
    raw.setValue(0, 1, 10);
    raw.setValue(1, 0, 140);
    raw.setValue(1, 1, 255);
    const struct
    {
        const char* expression;
        double expected[4];
    } cases[] = {
        {"(x - 40) * 0.5", {-20, -15, 50, 107.5}},
        {"x > 100 ? 1 : 0", {0, 0, 1, 1}},
        // A name the store does not hold fails every evaluation.
        {"x + unknown", {0, 0, 0, 0}},
        {"(x +", {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        LogCapture quiet;
        // Filled with 99 so that the zeros of failing expressions are seen to be written: the call
        // still returns true and each failing cell becomes 0.
        QuorMatrix<double> physical(2, 2, 99.0);
        EXPECT_TRUE(rawToPhysicalByExpression(raw, physical, c.expression)) << c.expression;
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(physical.getValue(i), c.expected[i]) << c.expression << " cell " << i;
    }
}

TEST(TableExpressionFunctionsTest, ShapesThatDifferChangeNothing)
{
    LogCapture capture;
    QuorMatrix<double> physical(1, 4, 7.0);
    // 2x2 and 1x4 both hold four cells, so equal counts are not enough: rows and columns must
    // match.
    EXPECT_FALSE(rawToPhysicalByExpression(QuorMatrix<unsigned char>(2, 2, 1), physical, "x"));
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(physical.getValue(i), 7.0);
    EXPECT_EQ(capture.countContaining("nothing converted"), 1u);
}
