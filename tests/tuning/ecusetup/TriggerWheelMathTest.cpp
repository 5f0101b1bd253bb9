/*
 * Checks the trigger wheel arithmetic with tables of inputs and expected results. The tests share
 * no state. They follow the order in which the numbers build on each other: tooth count to
 * positions, positions and cylinders to a firing step, the step to a tooth sequence, and both to
 * the texts of a reference table.
 */
#include "tuning/ecusetup/TriggerWheelMath.h"

#include <gtest/gtest.h>

#include <vector>

using Sequence = std::vector<int>;

TEST(TriggerWheelMath, CountsThePositionsOfOneRevolution)
{
    struct Row
    {
        int teeth;
        bool missingTooth;
        bool singleGap;
        int positions;
    };
    // With a missing tooth the gap is added back: 58 + 2 = 60, or 35 + 1 = 36 for a single gap.
    // Without one the count is halved in integers, so 24 and 25 both give 12 and 1 gives 0.
    const Row rows[] = {{58, true, false, 60}, {35, true, true, 36},
                        // The 32-tooth single-gap wheel is 36 positions with four missing, not 33.
                        {32, true, true, 36},  {32, true, false, 34},
                        {24, false, false, 12}, {25, false, true, 12},
                        {0, true, true, 1},     {1, false, false, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(TriggerWheelMath::positionCount(row.teeth, row.missingTooth, row.singleGap), row.positions)
            << row.teeth << (row.missingTooth ? " missing" : " cycle") << (row.singleGap ? " single" : "");
    EXPECT_TRUE(TriggerWheelMath::isEliseWheel(32, true, true));
    EXPECT_FALSE(TriggerWheelMath::isEliseWheel(32, false, true));
}

TEST(TriggerWheelMath, StepAngleAndSliderRangeFollowTheWheel)
{
    // The step spreads two revolutions over the cylinders in integers: 2 * 60 / 4 = 30, and 2 * 36
    // / 5 = 14 with the remainder dropped. With 2 positions and 8 cylinders, 4 / 8 leaves 0.
    EXPECT_EQ(TriggerWheelMath::firingStep(60, 4), 30);
    EXPECT_EQ(TriggerWheelMath::firingStep(36, 5), 14);
    EXPECT_EQ(TriggerWheelMath::firingStep(2, 8), 0);
    EXPECT_EQ(TriggerWheelMath::firingStep(60, 0), 0) << "no cylinders divide nothing";
    EXPECT_EQ(TriggerWheelMath::firingStep(60, -3), 0);
    EXPECT_DOUBLE_EQ(TriggerWheelMath::toothAngle(60), 6.0);
    EXPECT_EQ(TriggerWheelMath::toothAngle(0), 0.0);
    EXPECT_EQ(TriggerWheelMath::firstToothRange(30, false, false), 29);
    EXPECT_EQ(TriggerWheelMath::firstToothRange(30, true, true), 28);
    EXPECT_EQ(TriggerWheelMath::firstToothRange(30, true, false), 27);
}

TEST(TriggerWheelMath, SequencesWrapEachLaterPositionOnce)
{
    struct Row
    {
        int cylinders;
        int positions;
        int start;
        bool mirrored;
        Sequence expected;
    };
    // An even cylinder count covers one revolution, an odd one two, so 4 cylinders give two
    // elements and 3 give three. Mirroring keeps the start and takes each later element from the
    // position count: 40 becomes 60 - 40 = 20.
    const Row rows[] = {
        {4, 60, 10, false, {10, 40}},
        {3, 36, 5, false, {5, 29, 17}},
        {4, 60, 10, true, {10, 20}},
        {3, 60, 0, true, {0, 20, 40}},
        // A step that does not divide twice the positions drifts; the last is wrapped only once.
        {5, 36, 10, false, {10, 24, 2, 16, 30, 44}},
        {6, 60, 0, false, {0, 20, 40}},
        // A step of 0 stops after the first element instead of repeating it for ever.
        {8, 2, 1, false, {1}},
        {2, 0, 7, false, {7}},
        {0, 60, 10, false, {}},
        {-1, 60, 10, true, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TriggerWheelMath::toothSequence(row.cylinders, row.positions, row.start, row.mirrored),
                  row.expected)
            << row.cylinders << " cyl on " << row.positions << " from " << row.start;
}

TEST(TriggerWheelMath, TextsAndReferenceTables)
{
    struct Row
    {
        int cylinders;
        int positions;
        int firstTooth;
        bool cam;
        const char* sequence;
        const char* table;
        const char* range;
    };
    // The sequence text is not wrapped: 53 stays 53. After its leading 0 the table reads backwards
    // in steps: 14, 28, 42 - 36 = 6, 20, 34 for five cylinders on 36. A cam wheel wraps at two
    // revolutions, so 90 stays 90. The range ends at h10 plus the number of entries less one.
    const Row rows[] = {
        {4, 60, 10, false, "10, 40", "0, 30, 0, 30", "(h10 -> h13)"},
        {4, 60, 10, true, "10, 40", "0, 90, 60, 30", "(h10 -> h13)"},
        {3, 36, 5, false, "5, 29, 53", "0, 12, 24", "(h10 -> h12)"},
        {6, 60, 0, false, "0, 20, 40", "0, 40, 20, 0, 40, 20", "(h10 -> h15)"},
        {5, 36, 10, false, "10, 24, 38, 52, 66, 80", "0, 34, 20, 6, 28, 14", "(h10 -> h15)"},
        {2, 0, 3, false, "3", "0, 0", "(h10 -> h11)"},
        {1, 0, 3, false, "3", "0", "(h10 -> h10)"},
        {0, 60, 10, false, "", "", ""},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(TriggerWheelMath::teethSequenceText(row.cylinders, row.positions, row.firstTooth), row.sequence)
            << row.cylinders << " cyl on " << row.positions;
        const TriggerWheelMath::ReferenceTable table =
            TriggerWheelMath::referenceTable(row.cylinders, row.positions, row.firstTooth, row.cam);
        EXPECT_EQ(table.text, row.table) << row.cylinders << " cyl on " << row.positions;
        EXPECT_EQ(table.range, row.range) << row.cylinders << " cyl on " << row.positions;
    }
}
