/*
 * Checks how InterpolateViewerData collects records into blocks and spreads a value that is only
 * fresh at the key records evenly over each block. addRecord() holds records until one with key 0
 * arrives, then turns the held ones into text, returns true and keeps the new record as the start
 * of the next block. getText() shows the block closed last, and buildText() renders whatever is
 * still held. The format tests call formatRecord() directly and need no block.
 */
#include "ecudata/realtime/InterpolateViewerData.h"

#include "TextLogTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using TextLogTestSupport::entry;

namespace
{
// The order here is the order of the fields in the text, so a row reads as the key, a tab, the
// distance with one decimal, a tab and a line end.
const std::vector<DatalogEntry> kColumns{entry("gpsCaptureLine", "Capture", "int", "%d"),
                                         entry("distanceSum", "Dist", "float", "%.1f")};

DoubleHash record(double key, double distance)
{
    DoubleHash values;
    values["gpsCaptureLine"] = key;
    values["distanceSum"] = distance;
    return values;
}

class InterpolateViewerDataTest : public ::testing::Test
{
protected:
    // Each test starts with gpsCaptureLine as the key and distanceSum as the one value to spread;
    // a test may replace that list.
    InterpolateViewerDataTest() : data(&kColumns)
    {
        data.setKeySymbol("gpsCaptureLine");
        wxArrayString names;
        names.Add("distanceSum");
        data.setInterpolatedSymbols(names);
    }

    InterpolateViewerData data;
};
}

TEST_F(InterpolateViewerDataTest, TheFirstKeyRecordClosesAnEmptyBlockAndOpensTheFirst)
{
    // Nothing is held yet, so the closed block gives no text, but the return value is already
    // true.
    EXPECT_TRUE(data.addRecord(record(0, 100)));
    EXPECT_EQ(data.getText(), "");
    EXPECT_EQ(data.getHeldCount(), 1u);
}

TEST_F(InterpolateViewerDataTest, HeldRecordsGetEvenStepsUpToTheKeyRecord)
{
    ASSERT_TRUE(data.addRecord(record(0, 100)));
    // The distance is stale between capture points.
    for (const double key : {-1.0, -2.0, -3.0})
        EXPECT_FALSE(data.addRecord(record(key, 100))) << key;
    // The opening key record counts as held along with the three after it.
    EXPECT_EQ(data.getHeldCount(), 4u);
    ASSERT_TRUE(data.addRecord(record(0, 180)));
    // The step is (180 - 100) / 4 = 20, over the four held records. The closing 180 is not shown
    // here because it belongs to the next block.
    EXPECT_EQ(data.getText(), "0\t100.0\t\n-1\t120.0\t\n-2\t140.0\t\n-3\t160.0\t\n");
    // The key record opens the next block with its own value.
    data.buildText();
    EXPECT_EQ(data.getText(), "0\t180.0\t\n");
}

TEST_F(InterpolateViewerDataTest, ARecordWithoutTheKeyClosesTheBlockAndShowsTheKeyAsZero)
{
    ASSERT_TRUE(data.addRecord(record(0, 10)));
    ASSERT_FALSE(data.addRecord(record(-1, 10)));
    DoubleHash noKey;
    noKey["distanceSum"] = 30;
    // The absent key reads as 0 and so closes the block; the step is (30 - 10) / 2 = 10.
    EXPECT_TRUE(data.addRecord(noKey));
    EXPECT_EQ(data.getText(), "0\t10.0\t\n-1\t20.0\t\n");
    data.buildText();
    EXPECT_EQ(data.getText(), "0\t30.0\t\n");
}

TEST_F(InterpolateViewerDataTest, ANaNKeyIsNoKeyRecord)
{
    ASSERT_TRUE(data.addRecord(record(0, 0)));
    // NaN does not equal 0, so the record is held like any other between two key records.
    EXPECT_FALSE(data.addRecord(record(std::nan(""), 0)));
    EXPECT_EQ(data.getHeldCount(), 2u);
}

TEST_F(InterpolateViewerDataTest, AMissingInterpolatedSymbolCountsAsZeroAtEitherEnd)
{
    DoubleHash start;
    start["gpsCaptureLine"] = 0;
    ASSERT_TRUE(data.addRecord(start));
    ASSERT_FALSE(data.addRecord(record(-1, 5)));
    ASSERT_FALSE(data.addRecord(record(-2, 5)));
    ASSERT_TRUE(data.addRecord(record(0, 90)));
    // The start lacks the distance and counts as 0, so the step is (90 - 0) / 3 = 30; the stale 5s
    // are overwritten.
    EXPECT_EQ(data.getText(), "0\t0.0\t\n-1\t30.0\t\n-2\t60.0\t\n");

    DoubleHash end;
    end["gpsCaptureLine"] = 0;
    ASSERT_FALSE(data.addRecord(record(-1, 0)));
    ASSERT_TRUE(data.addRecord(end));
    // This block starts at the 90 that closed the previous one and falls to the missing end value:
    // (0 - 90) / 2 = -45.
    EXPECT_EQ(data.getText(), "0\t90.0\t\n-1\t45.0\t\n");
    data.buildText();
    EXPECT_EQ(data.getText(), "0\t0.0\t\n") << "the key record gained the symbol as 0";
}

TEST_F(InterpolateViewerDataTest, WithoutSymbolsToSpreadTheRecordsPassAsTheyCame)
{
    // Replaces the fixture's list with an empty one, so the 7 stays where interpolation would have
    // put 2.
    data.setInterpolatedSymbols(wxArrayString());
    ASSERT_TRUE(data.addRecord(record(0, 1)));
    ASSERT_FALSE(data.addRecord(record(-1, 7)));
    ASSERT_TRUE(data.addRecord(record(0, 3)));
    EXPECT_EQ(data.getText(), "0\t1.0\t\n-1\t7.0\t\n");
}

TEST_F(InterpolateViewerDataTest, BuildTextAfterClearIsEmpty)
{
    ASSERT_TRUE(data.addRecord(record(0, 1)));
    ASSERT_FALSE(data.addRecord(record(-1, 1)));
    // Drops the held records too; otherwise buildText() would bring both of them back.
    data.clear();
    data.buildText();
    EXPECT_EQ(data.getText(), "");
}

TEST(InterpolateViewerDataFormat, ColumnsFollowTheirKindAndFormat)
{
    struct Case
    {
        const char* kind;
        const char* format;
        double value;
        const char* field;
    };
    // The kind is compared with its case: only "int" makes a whole number, cut towards zero, so
    // -2.9 gives -2. "Int" and "INT" pass the value on as a double, which is why their formats are
    // %.2f and %.1f.
    const Case cases[] = {
        {"int", "%d", 2.9, "2"},
        {"int", "%d", -2.9, "-2"},
        {"int", "%03d", 7, "007"},
        {"Int", "%.2f", 2.9, "2.90"},
        {"INT", "%.1f", -2.96, "-3.0"},
        {"float", "%.3f", 1.5, "1.500"},
    };
    for (const Case& c : cases)
    {
        const std::vector<DatalogEntry> columns{entry("v", "V", c.kind, c.format)};
        const InterpolateViewerData data(&columns);
        DoubleHash values;
        values["v"] = c.value;
        EXPECT_EQ(data.formatRecord(values), std::string(c.field) + "\t") << c.kind << " " << c.format;
    }
}

TEST(InterpolateViewerDataFormat, AMissingSymbolShowsDashesAndEveryFieldEndsWithATab)
{
    // The dashes take the place of the number whatever the kind, so later fields keep their column
    // when an earlier value is absent.
    const std::vector<DatalogEntry> columns{entry("a", "A", "int", "%d"), entry("b", "B", "float", "%.1f"),
                                            entry("c", "C", "int", "%d")};
    const InterpolateViewerData data(&columns);
    DoubleHash values;
    values["a"] = 1;
    EXPECT_EQ(data.formatRecord(values), "1\t---\t---\t");
    values["c"] = 3;
    EXPECT_EQ(data.formatRecord(values), "1\t---\t3\t");
}
