/*
 * Compares the name, message and code of the serial exception with a table of expected rows, then
 * checks one message as literal text and one throw caught through the base class. A message is a
 * fixed first line, a middle line chosen by the code, and a fixed last line.
 */
#include "foundation/common/SerialException.h"

#include <gtest/gtest.h>

namespace
{
const char* const kFirst = "It seems that there is some problems with Quor communication.\n";
const char* const kLast = "Check power, cables and serial port settings.";

struct CodeRow
{
    int code;
    const char* name;
    const char* middle;
};

// The last three rows are codes without a meaning of their own. -101 sits next to -100, so it
// shows that codes are matched exactly and not by range. An empty middle leaves just the two fixed
// lines.
const CodeRow kRows[] = {
    {-200, "SP_UNKNOWN", ""},
    {-150, "SP_WRITE_ERROR", "Cannot write to serial port!\n"},
    {-100, "SP_CANNOT_OPEN", "Cannot open serial port!\n"},
    {-99, "SP_CANNOT_CLEAR_BUFF", "Serial port flooded with junk data!\n"},
    {-80, "SP_CANNOT_INIT_ECU", "Cannot initialize ECU!\n"},
    {5, "INVALID", ""},
    {0, "INVALID", ""},
    {-101, "INVALID", ""},
};
}

TEST(SerialExceptionTest, EachCodeHasItsNameAndMiddleLine)
{
    for (const CodeRow& row : kRows)
    {
        const SerialException e(row.code);
        EXPECT_EQ(e.getErrorName(), row.name) << row.code;
        EXPECT_EQ(e.getMessage(), wxString(kFirst) + row.middle + kLast) << row.code;
        EXPECT_EQ(e.getCode(), row.code);
    }
}

TEST(SerialExceptionTest, CannotOpenReadsAsThreeLinesWithoutATrailingBreak)
{
    EXPECT_EQ(SerialException(SerialException::SP_CANNOT_OPEN).getMessage(),
              "It seems that there is some problems with Quor communication.\n"
              "Cannot open serial port!\n"
              "Check power, cables and serial port settings.");
}

TEST(SerialExceptionTest, CaughtThroughTheBaseKeepsItsNegativeCode)
{
    try
    {
        throw SerialException(SerialException::SP_CANNOT_CLEAR_BUFF);
    }
    catch (const QuorExceptionBase& e)
    {
        EXPECT_EQ(e.getCode(), -99);
        EXPECT_EQ(e.getErrorName(), "SP_CANNOT_CLEAR_BUFF");
        // Returning from the handler skips the FAIL below, which is reached only if nothing was
        // thrown.
        return;
    }
    FAIL() << "not caught as the base";
}
