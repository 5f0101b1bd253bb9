/*
 * Feeds CSVConverter::toLine() with made-up columns and values and compares the whole line it
 * returns. The tests cover formats that hold one number, formats that do not and so fall back to
 * plain output with a log entry, and long literal text. Each column, the last included, ends in a
 * tab.
 */
#include "parsers/CSVConverter.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds a column whose title differs from its name, so that values are looked up by the name
// alone.
DatalogEntry entry(const wxString& name, const wxString& type, const wxString& format)
{
    return DatalogEntry{name, name + " title", type, format};
}
}

TEST(CSVConverterTest, IntegerAndRealColumnsFollowTheirFormats)
{
    DoubleHash values;
    // The fraction tells cutting from rounding: an int column gives 2499, while "%.0f" on a real
    // column gives 2500.
    values["rpm"] = 2499.9;
    values["map"] = 101.3;
    values["neg"] = -3.7;
    // Too large for 32 bits; an int column is expected to stop at 2147483647 instead of wrapping.
    values["big"] = 1e12;
    const struct
    {
        const char* what;
        std::vector<DatalogEntry> entries;
        const char* expected;
    } cases[] = {
        {"int then real", {entry("rpm", "int", "%d"), entry("map", "float", "%.1f")}, "2499\t101.3\t"},
        {"int cut toward zero", {entry("neg", "int", "%d")}, "-3\t"},
        {"no entries", {}, ""},
        {"missing value", {entry("gone", "int", "%d"), entry("map", "float", "%.2f")}, "---\t101.30\t"},
        {"type must be exactly int", {entry("rpm", "Int", "%.0f"), entry("rpm", "integer", "%.1f")}, "2500\t2499.9\t"},
        {"width, flags and literal text", {entry("rpm", "int", "%06d rpm"), entry("map", "float", "%+.0f%%")},
         "002499 rpm\t+101%\t"},
        {"length modifiers dropped", {entry("rpm", "int", "%ld"), entry("map", "float", "%Lf")}, "2499\t101.300000\t"},
        // The argument follows the conversion, so a mismatch never reads the wrong type.
        {"real conversion on an int column", {entry("rpm", "int", "%.2f")}, "2499.00\t"},
        {"int conversion on a real column", {entry("map", "float", "%d")}, "101\t"},
        {"hexadecimal", {entry("rpm", "int", "%X")}, "9C3\t"},
        {"no conversion", {entry("rpm", "int", "n/a")}, "n/a\t"},
        {"beyond 32 bits", {entry("big", "int", "%d")}, "2147483647\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVConverter::toLine(c.entries, values), c.expected) << c.what;
}

TEST(CSVConverterTest, FormatsThatAreNotOneNumberArePrintedPlainAndLoggedOnce)
{
    DoubleHash values;
    values["rpm"] = 2499.9;
    // Exactly representable in binary, so the plain form is 101.250000 with no rounding involved.
    values["map"] = 101.25;
    const struct
    {
        const char* format;
        const char* asInt;
        const char* asReal;
    } cases[] = {
        {"%s", "2499\t", "101.250000\t"},
        {"%n", "2499\t", "101.250000\t"},
        {"%d %d", "2499\t", "101.250000\t"},
        {"%*d", "2499\t", "101.250000\t"},
        {"%.*f", "2499\t", "101.250000\t"},
        {"%123d", "2499\t", "101.250000\t"},
        {"%.500f", "2499\t", "101.250000\t"},
        {"%", "2499\t", "101.250000\t"},
        {"%c", "2499\t", "101.250000\t"},
        {"%p", "2499\t", "101.250000\t"},
        {"%1$d", "2499\t", "101.250000\t"},
    };
    // One capture spans all cases, so the count for a format takes in every call made with it.
    LogCapture capture;
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSVConverter::toLine({entry("rpm", "int", c.format)}, values), c.asInt) << c.format;
        EXPECT_EQ(CSVConverter::toLine({entry("map", "float", c.format)}, values), c.asReal) << c.format;
        // The repeated call makes three uses of the format over two column types, yet the count
        // below must stay at one.
        EXPECT_EQ(CSVConverter::toLine({entry("map", "float", c.format)}, values), c.asReal) << c.format;
        // The quotes are part of the search text; without them "%" would also match the entries of
        // the other formats.
        EXPECT_EQ(capture.countContaining(wxString::Format("format \"%s\"", c.format)), 1u) << c.format;
    }
}

TEST(CSVConverterTest, LongLiteralTextIsKeptWhole)
{
    DoubleHash values;
    values["rpm"] = 1;
    // 400 characters that take two bytes each in UTF-8, so lengths in characters and in bytes
    // differ.
    const wxString text(wxUniChar(0x00E9), 400);
    EXPECT_EQ(CSVConverter::toLine({entry("rpm", "int", text + "%d")}, values), text + "1\t");
}
