/*
 * Checks that TxData keeps its own copy of the bytes it is given, through construction, copying
 * and assignment, and that a TxDataList set to own its contents destroys them fully. A derived
 * type counts its destructor calls to make the deletions visible.
 */
#include "device/TxData.h"
#include "device/TxDataList.h"

#include <gtest/gtest.h>

namespace
{
struct CountedTxData : TxData
{
    static int destroyed;
    using TxData::TxData;
    // The list knows its entries as TxData, so this count rises only if deletion goes through the
    // virtual destructor.
    ~CountedTxData() override { ++destroyed; }
};
int CountedTxData::destroyed = 0;
}

TEST(TxDataTest, HoldsACopyOfTheBytes)
{
    uint8_t bytes[] = {'D', '.'};
    TxData tx(bytes, 2);
    bytes[0] = 'X';
    ASSERT_EQ(tx.len, 2);
    EXPECT_EQ(tx.data[0], 'D');
    EXPECT_EQ(tx.data[1], '.');

    const TxData empty;
    EXPECT_EQ(empty.len, 0);
    EXPECT_EQ(empty.data, nullptr);
}

TEST(TxDataTest, CopiesAreDeep)
{
    const uint8_t bytes[] = {0xF7, 0x01};
    TxData source(bytes, 2);
    TxData copy(source);
    TxData assigned;
    assigned = source;
    source.data[0] = 0;
    EXPECT_EQ(copy.data[0], 0xF7);
    EXPECT_EQ(assigned.data[0], 0xF7);
    EXPECT_NE(copy.data, source.data);
    // Self-assignment must not free the bytes before copying them.
    assigned = assigned;
    EXPECT_EQ(assigned.len, 2);
}

TEST(TxDataTest, OwningListDeletesThroughTheVirtualDestructor)
{
    // The counter is static and outlives a test, so it starts from zero here.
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
    // DeleteNode() destroyed one entry; the other went with the queue at the end of the block.
    EXPECT_EQ(CountedTxData::destroyed, 2);
}
