/*
 * Checks an undo history of whole cell sets: each step takes the cells now shown and hands out the
 * ones to show instead.
 */
#include "tuning/tables/CellEditHistory.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CellEditHistoryTest, UndoAndRedoWalkTheEditsAndANewEditDropsTheRedo)
{
    CellEditHistory history;
    CellEditHistory::Cells cells;
    EXPECT_FALSE(history.undo({1.0}, &cells));
    history.record({1.0});
    history.record({2.0});
    ASSERT_TRUE(history.undo({3.0}, &cells));
    EXPECT_EQ(cells, (CellEditHistory::Cells{2.0}));
    ASSERT_TRUE(history.undo({2.0}, &cells));
    EXPECT_EQ(cells, (CellEditHistory::Cells{1.0}));
    EXPECT_FALSE(history.canUndo());
    // Redo hands back 2.0, the cells that were current at the second undo.
    ASSERT_TRUE(history.redo({1.0}, &cells));
    EXPECT_EQ(cells, (CellEditHistory::Cells{2.0}));
    history.record({2.0});
    EXPECT_FALSE(history.canRedo());
    // The redo put a step back on the undo side, and the new edit adds the second.
    EXPECT_EQ(history.undoCount(), 2u);
}

TEST(CellEditHistoryTest, AFullHistoryForgetsItsOldestEdits)
{
    CellEditHistory history(3);
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0})
        history.record({value});
    EXPECT_EQ(history.undoCount(), 3u);
    CellEditHistory::Cells cells;
    std::vector<double> restored;
    while (history.undo({0.0}, &cells))
        restored.push_back(cells[0]);
    // Five edits at a depth of three: 1.0 and 2.0 fall out, the rest come back newest first.
    EXPECT_EQ(restored, (std::vector<double>{5.0, 4.0, 3.0}));
    // The shipped depth: a hundred edits back.
    EXPECT_EQ(CellEditHistory::kDefaultDepth, 100u);
}
