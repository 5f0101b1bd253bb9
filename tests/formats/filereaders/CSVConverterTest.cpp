/*
 * Turns one record of values into a tab-separated line, each column printed with the printf format
 * its description gives. A format is used only if it holds one conversion that suits the column's
 * type; otherwise the value is printed as plain %d or %f would, and the bad format is logged once.
 * Columns of type "int" are cut to a 32-bit integer first, others are printed as real numbers. The
 * format check is tested on its own, then through whole lines.
 */
#include "formats/filereaders/CSVConverter.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
DatalogEntry entry(const wxString& name, const wxString& type, const wxString& format)
{
    return DatalogEntry{name, name + " title", type, format};
}

struct FormatCase
{
    const char* format;
    // Whether the column is an integer one; the same conversion can be right for one kind and
    // wrong for the other.
    bool integer;
    bool safe;
};

// Readable test names: the format and whether it should pass.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << (c.integer ? "int " : "float ") << '"' << c.format << '"' << (c.safe ? " safe" : " refused");
}

class FormatCheck : public ::testing::TestWithParam<FormatCase>
{
};
}

TEST_P(FormatCheck, OneConversionSuitingTheTypeIsAccepted)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(CSVConverter::isFormatSafe(c.format, c.integer), c.safe) << c.format;
}

// Widths and precisions of two digits pass, as in %99.99f, while three digits are refused, as in
// %123d. %% is literal text and does not count as a conversion. %lf means the same as %f to
// printf, but %ld and %Lf ask for a long and a long double and are refused.
INSTANTIATE_TEST_SUITE_P(CSVConverterTest, FormatCheck,
                         ::testing::Values(FormatCase{"%d", true, true}, FormatCase{"%5d", true, true},
                                           FormatCase{"%-03i", true, true}, FormatCase{"%X", true, true},
                                           FormatCase{"rpm %d %%", true, true}, FormatCase{"%.2f", false, true},
                                           FormatCase{"%lf", false, true}, FormatCase{"%+8.3e", false, true},
                                           FormatCase{"%g", false, true}, FormatCase{"%99.99f", false, true},
                                           // An integer conversion on a floating column and back.
                                           FormatCase{"%d", false, false}, FormatCase{"%f", true, false},
                                           FormatCase{"%s", false, false}, FormatCase{"%n", true, false},
                                           FormatCase{"%*d", true, false}, FormatCase{"%.*f", false, false},
                                           FormatCase{"%d%d", true, false}, FormatCase{"", true, false},
                                           FormatCase{"no conversion", false, false}, FormatCase{"%", true, false},
                                           FormatCase{"%ld", true, false}, FormatCase{"%Lf", false, false},
                                           FormatCase{"%c", true, false}, FormatCase{"%p", true, false},
                                           FormatCase{"%123d", true, false}, FormatCase{"%9999d", true, false},
                                           FormatCase{"%.1000f", false, false}, FormatCase{"%1$d", true, false}));

TEST(CSVConverterTest, IntegerAndRealColumnsFollowTheirFormats)
{
    DoubleHash values;
    values["rpm"] = 2499.9;
    values["map"] = 101.3;
    values["neg"] = -3.7;
    // Both lie outside a 32-bit integer, so an int column prints the nearest limit: 1e12 gives
    // 2147483647 and -1e12 gives -2147483648. NaN has no nearest limit and gives 0.
    values["big"] = 1e12;
    values["small"] = -1e12;
    values["nan"] = 0.0 / 0.0;
    const struct
    {
        const char* what;
        std::vector<DatalogEntry> entries;
        // Each value is followed by a tab, the last one too. An absent value becomes --- and keeps
        // its place, so later columns do not shift. An int column cuts and a real one rounds:
        // 2499.9 is 2499 with %d but 2500 with %.0f under the type "Int", which counts as real. %X
        // prints 2499 as 9C3, that is 9 * 256 + 12 * 16 + 3.
        const char* expected;
    } cases[] = {
        {"int then real", {entry("rpm", "int", "%d"), entry("map", "float", "%.1f")}, "2499\t101.3\t"},
        {"int cut toward zero", {entry("neg", "int", "%d")}, "-3\t"},
        {"no entries", {}, ""},
        {"missing value", {entry("gone", "int", "%d"), entry("map", "float", "%.2f")}, "---\t101.30\t"},
        {"type must be exactly int", {entry("rpm", "Int", "%.0f"), entry("rpm", "integer", "%.1f")}, "2500\t2499.9\t"},
        {"width, flags and literal text", {entry("rpm", "int", "%06d rpm"), entry("map", "float", "%+.0f%%")},
         "002499 rpm\t+101%\t"},
        {"length modifiers give the plain conversion", {entry("rpm", "int", "%ld"), entry("map", "float", "%Lf")},
         "2499\t101.300000\t"},
        {"long float accepted", {entry("map", "float", "%.1lf")}, "101.3\t"},
        // A conversion that does not suit the column is the description's fault: plain one.
        {"real conversion on an int column", {entry("rpm", "int", "%.2f")}, "2499\t"},
        {"int conversion on a real column", {entry("map", "float", "%d")}, "101.300000\t"},
        {"hexadecimal", {entry("rpm", "int", "%X")}, "9C3\t"},
        {"no conversion", {entry("rpm", "int", "n/a")}, "2499\t"},
        {"beyond 32 bits", {entry("big", "int", "%d"), entry("small", "int", "%d"), entry("nan", "int", "%d")},
         "2147483647\t-2147483648\t0\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVConverter::toLine(c.entries, values), c.expected) << c.what;
}

TEST(CSVConverterTest, FormatsThatAreNotOneNumberArePrintedPlainAndLoggedOnce)
{
    DoubleHash values;
    values["rpm"] = 2499.9;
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
    LogCapture capture;
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSVConverter::toLine({entry("rpm", "int", c.format)}, values), c.asInt) << c.format;
        EXPECT_EQ(CSVConverter::toLine({entry("map", "float", c.format)}, values), c.asReal) << c.format;
        EXPECT_EQ(CSVConverter::toLine({entry("map", "float", c.format)}, values), c.asReal) << c.format;
        // Three lines were made with this format and one message is expected, so what has been
        // reported is remembered across calls. The closing quote in the searched text keeps "%"
        // from matching messages about longer formats.
        EXPECT_EQ(capture.countContaining(wxString::Format("format \"%s\"", c.format)), 1u) << c.format;
    }
}

// A description may carry code points that no encoding has (a decoded surrogate): such a
// format is refused like any other bad one, and neither the record nor the log line trips
// over it.
TEST(CSVConverterTest, AFormatWithAnUnencodableCharacterIsPrintedPlain)
{
    DoubleHash values;
    values["rpm"] = 2499.9;
    wxString format("%d ");
    // A lone half of a surrogate pair is no character in UTF-8. The whole format is given up, so
    // the blank after %d is missing from the output as well.
    format << wxUniChar(0xD800);
    LogCapture capture;
    EXPECT_EQ(CSVConverter::toLine({entry("rpm", "int", format)}, values), "2499\t");
    EXPECT_EQ(capture.countContaining("does not suit its type"), 1u);
}

TEST(CSVConverterTest, LongLiteralTextIsKeptWhole)
{
    DoubleHash values;
    values["rpm"] = 1;
    // 400 times é makes 800 bytes in UTF-8, so a small fixed buffer or a count of characters taken
    // for bytes would cut the text.
    const wxString text(wxUniChar(0x00E9), 400);
    EXPECT_EQ(CSVConverter::toLine({entry("rpm", "int", text + "%d")}, values), text + "1\t");
}
