#include "comm/TxData.h"

#include <gtest/gtest.h>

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
    assigned = assigned;
    EXPECT_EQ(assigned.len, 2);
}

TEST(TxDataTest, TextGivesItsEightBitBytesWithoutATerminator)
{
    const TxData probe(wxString("Smxc."));
    ASSERT_EQ(probe.len, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(probe.data), 5), "Smxc.");
    const TxData empty{wxString()};
    EXPECT_EQ(empty.len, 0);
    const TxData latin(wxString::FromUTF8("\xC3\xA9"));
    ASSERT_EQ(latin.len, 1);
    EXPECT_EQ(latin.data[0], 0xE9);
}
