/*
 * Checks that TxData owns a separate copy of the bytes to send, and that createTxData() builds
 * such an object from a command text or from a pair of numbers. A mode argument goes with each
 * command, and mode 2 puts the terminator 0x2E, a full stop, behind the bytes. A command that
 * cannot be turned into bytes gives a null pointer, which hexOf() shows as "null".
 */
#include "ecu/eculink/TxData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    // Changed only after both copies were made, so a copy that shared the buffer would now read 0
    // as well.
    source.data[0] = 0;
    EXPECT_EQ(copy.data[0], 0xF7);
    EXPECT_EQ(assigned.data[0], 0xF7);
    EXPECT_NE(copy.data, source.data);
    // Through a reference, as self-assignment reaches the operator in real code.
    const TxData& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.len, 2);
}

TEST(TxDataTest, TextGivesItsEightBitBytesWithoutATerminator)
{
    const TxData probe(wxString("Smxc."));
    ASSERT_EQ(probe.len, 5);
    // The data has no closing NUL, so the length must be given to build the string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(probe.data), 5), "Smxc.");
    const TxData empty{wxString()};
    EXPECT_EQ(empty.len, 0);
    // The two UTF-8 bytes are one character, U+00E9, which is sent as the single byte E9.
    const TxData latin(wxString::FromUTF8("\xC3\xA9"));
    ASSERT_EQ(latin.len, 1);
    EXPECT_EQ(latin.data[0], 0xE9);
}

namespace
{
// The bytes of a built command, or "null" when there is none.
std::string hexOf(const std::unique_ptr<TxData>& tx)
{
    // Tells a missing command apart from one without bytes, which would give an empty text.
    if (!tx)
        return "null";
    std::string hex;
    for (int i = 0; i < tx->len; ++i)
        hex += wxString::Format("%s%02X", i ? " " : "", tx->data[i]).ToStdString();
    return hex;
}
}

TEST(TxDataTest, CommandTextsBecomeTheirBytesOrOneHexadecimalByte)
{
    // A text starting with 0x or 0X needs at least one digit, and nothing but hexadecimal digits
    // may follow: a space or a sign gives null. Only the low eight bits are kept, so 0x1F4 becomes
    // F4, and many leading zeros do no harm. Text with the prefix further in, as in x0x41, is sent
    // as it stands. An empty command stays null in mode 2 too, so a terminator is never sent alone
    // here.
    const struct
    {
        const char* command;
        int mode;
        const char* bytes;
    } rows[] = {
        {"0x41", 1, "41"},
        {"0x41", 2, "41 2E"},
        {"0X0a", 1, "0A"},
        {"0x1F4", 1, "F4"},
        {"0x000000000000000000000001", 1, "01"},
        {"0x", 1, "null"},
        {"0x", 2, "null"},
        {"0xZZ", 1, "null"},
        {"0x41 ", 1, "null"},
        {"0x4-1", 1, "null"},
        {"0x+41", 1, "null"},
        {"", 0, "null"},
        {"", 1, "null"},
        {"", 2, "null"},
        {"r", 1, "72"},
        {"r", 2, "72 2E"},
        {"x0x41", 1, "78 30 78 34 31"},
        {"mcR", 0, "6D 63 52"},
        {"mcR", 3, "6D 63 52"},
    };
    for (const auto& row : rows)
    {
        const wxString command(row.command);
        EXPECT_EQ(hexOf(createTxData(command, row.mode)), row.bytes) << row.command << " mode " << row.mode;
        // Building the bytes must leave the caller's text as it was.
        EXPECT_EQ(command, wxString(row.command));
    }
}

TEST(TxDataTest, ACommandWithACharacterWithoutAByteGivesNone)
{
    // One unsuitable character drops the whole command, not just itself. U+00E9 is refused here
    // although the text constructor of TxData takes it as E9.
    EXPECT_EQ(hexOf(createTxData(wxString::FromUTF8("r\xC3\xA9"), 1)), "null");
    EXPECT_EQ(hexOf(createTxData(wxString(wxUniChar(0x20AC)), 2)), "null");
    // The bytes end at a NUL: one first leaves nothing to send, also with the terminator.
    EXPECT_EQ(hexOf(createTxData(wxString("\0G", 2), 1)), "null");
    // The explicit length of 2 is needed to get the NUL into the string; without it the text would
    // end before its first character.
    EXPECT_EQ(hexOf(createTxData(wxString("\0G", 2), 2)), "null");
    EXPECT_EQ(hexOf(createTxData(wxString("r\0G", 3), 1)), "72");
    EXPECT_EQ(hexOf(createTxData(wxString("r\0G", 3), 2)), "72 2E");
}

TEST(TxDataTest, BytePairsKeepTheirLowBitsAndTakeTheTerminatorInMode2)
{
    // Each number is cut to its low eight bits: 0x1F7 gives F7, 0x103 gives 03 and -1 gives FF.
    // Modes 0 and 3 add nothing, as mode 1.
    const struct
    {
        int first;
        int second;
        int mode;
        const char* bytes;
    } rows[] = {
        {0xF7, 3, 1, "F7 03"},
        {0xF7, 3, 2, "F7 03 2E"},
        {0x1F7, 0x103, 1, "F7 03"},
        {0xF7, 3, 0, "F7 03"},
        {0xF7, 3, 3, "F7 03"},
        {-1, 0, 1, "FF 00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(hexOf(createTxData(row.first, row.second, row.mode)), row.bytes) << row.first << "," << row.second;
}
