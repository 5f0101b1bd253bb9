#include "ecu/device/TxDataList.h"

#include <gtest/gtest.h>

namespace
{
struct CountedTxData : TxData
{
    static int destroyed;
    using TxData::TxData;
    ~CountedTxData() override { ++destroyed; }
};
int CountedTxData::destroyed = 0;
}

TEST(TxDataListTest, OwningListDeletesThroughTheVirtualDestructor)
{
    CountedTxData::destroyed = 0;
    const uint8_t bytes[] = {1};
    {
        TxDataList queue;
        queue.DeleteContents(true);
        queue.Append(new CountedTxData(bytes, 1));
        queue.Append(new CountedTxData(bytes, 1));
        queue.DeleteNode(queue.GetFirst());
        EXPECT_EQ(CountedTxData::destroyed, 1);
    }
    EXPECT_EQ(CountedTxData::destroyed, 2);
}
