/*
 * Checks where a VariableDataDH keeps its numbers: in a map of its own when built without one, or
 * in a caller's map that it reads and writes through a pointer and does not delete. Lookups report
 * an unknown name by returning false.
 */
#include "formats/expressions/VariableDataDH.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(VariableDataDHTest, AnswersFromItsOwnMap)
{
    VariableDataDH source;
    double value = 7;
    EXPECT_FALSE(source.getValue("rpm", value));
    EXPECT_EQ(value, 7) << "untouched when unknown";
    source.setValue("rpm", 3000);
    source.setValue("rpm", 3100);
    // Names are case-sensitive, so this is a second entry, while the repeated "rpm" above replaced
    // its value: two in all.
    source.setValue("Rpm", 1);
    EXPECT_TRUE(source.getValue("rpm", value));
    EXPECT_EQ(value, 3100);
    EXPECT_EQ(source.getCount(), 2u);
}

TEST(VariableDataDHTest, ABorrowedMapShowsItsOwnersChanges)
{
    DoubleHash values;
    values["a"] = 1;
    {
        VariableDataDH source(&values);
        values["a"] = 2;
        values["b"] = 3;
        double value = 0;
        EXPECT_TRUE(source.getValue("a", value));
        EXPECT_EQ(value, 2);
        EXPECT_TRUE(source.getValue("b", value));
        EXPECT_EQ(source.getValues(), &values);
        // Writes go to the borrowed map too, which is why it holds a, b and c afterwards.
        source.setValue("c", 4);
    }
    // Not deleted with the source.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values["c"], 4);
}

TEST(VariableDataDHTest, HoldsNoTables)
{
    VariableDataDH source;
    source.setValue("curve", 1);
    QuorMatrix<double> table(2, 2, 5.0);
    LogCapture log;
    // The name exists as a number, yet asking for a table fails, logs the name and leaves the
    // matrix as it was.
    EXPECT_FALSE(source.getValue("curve", table));
    EXPECT_TRUE(log.contains("VariableDataDH::getValue() - curve"));
    EXPECT_EQ(table.getValue(1, 1), 5.0);
}

TEST(VariableDataDHTest, ReadsAnotherMapOnceRepointed)
{
    VariableDataDH source;
    source.setValue("own", 1);
    DoubleHash first;
    first["a"] = 2;
    DoubleHash second;
    second["a"] = 3;
    double value = 0;
    // The map it owned is released (the sanitizer run sees a leak otherwise).
    source.setValues(&first);
    EXPECT_FALSE(source.getValue("own", value));
    EXPECT_TRUE(source.getValue("a", value));
    EXPECT_EQ(value, 2);
    source.setValues(&second);
    EXPECT_TRUE(source.getValue("a", value));
    EXPECT_EQ(value, 3);
    // Setting the same map again must neither release nor lose it.
    source.setValues(&second);
    EXPECT_EQ(source.getValues(), &second);
    // Borrowed: neither is deleted with the source.
}
