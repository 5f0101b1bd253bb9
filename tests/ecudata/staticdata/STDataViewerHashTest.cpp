#include "ManagerTestSupport.h"

#include "ecudata/staticdata/STDataViewerHash.h"

#include <gtest/gtest.h>

namespace
{
using STDataViewerHashTest = ManagerFixture;
}

TEST_F(STDataViewerHashTest, BitFieldsStoreTheirBitValuePlusTheOffset)
{
    Symbol& field = symbols.bits("field", 2, 40, 2, 4);
    working.getPage(2)[40] = 0x5C;
    DoubleHash values;
    struct Row
    {
        int bitOfs;
        double expected;
    };
    for (const Row row : {Row{0, 7}, Row{1, 8}})
    {
        field.m_bitOfs = row.bitOfs;
        STDataViewerHash viewer(&values);
        viewer.m_symbol = field;
        manager.registerViewer(&viewer);
        viewer.update();
        EXPECT_DOUBLE_EQ(values["field"], row.expected) << row.bitOfs;
    }
    EXPECT_TRUE(manager.getViewers().empty());
}

TEST_F(STDataViewerHashTest, BitFieldsFromTheLowestBitSkipTheShift)
{
    Symbol& low = symbols.bits("low", 2, 41, 0, 1);
    working.getPage(2)[41] = 0x07;
    DoubleHash values;
    STDataViewerHash viewer(&values);
    viewer.m_symbol = low;
    manager.registerViewer(&viewer);
    viewer.update();
    EXPECT_DOUBLE_EQ(values["low"], 3);
}

TEST_F(STDataViewerHashTest, ScalarsKeepTheirFraction)
{
    Symbol& half = symbols.scalar("half", 2, 42, 1, 0.5);
    working.getPage(2)[42] = 3;
    DoubleHash values;
    STDataViewerHash viewer(&values);
    viewer.m_symbol = half;
    EXPECT_EQ(viewer.getName(), "STDataViewerHash - symbol: half");
    viewer.update();
    EXPECT_EQ(values.count("half"), 0u);
    manager.registerViewer(&viewer);
    viewer.update();
    EXPECT_DOUBLE_EQ(values["half"], 1.5);

    // It never asks for pages and never writes.
    viewer.requestRead();
    viewer.storeValues();
    viewer.commitValues();
    EXPECT_TRUE(manager.getPagesToRead().empty());
    EXPECT_FALSE(manager.hasPendingChanges());
}
