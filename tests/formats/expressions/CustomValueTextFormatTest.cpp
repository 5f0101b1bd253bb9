/*
 * Checks how a quoted printf-like format with its argument expressions is taken apart by parse()
 * and filled with live values by compose(). parse() yields pieces, expressions and symbol names
 * plus one message with its kind; after an error the three lists are empty and compose() gives an
 * empty text. Two tables drive parameterized tests for the two steps, and plain tests cover
 * formatPiece() and repeated parsing with one object. compose() works on the result of the last
 * parse(), so parse() has to come first.
 */
#include "formats/expressions/CustomValueTextFormat.h"

#include "foundation/common/LiveValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
using Kind = CustomValueTextFormat::MessageKind;

const char* const kQuotes = "The text/format should be between quotation marks (\"\")";
const char* const kMoreFormatters = "No. of formatters is greater than the no. of arguments!\nIt will be displayed as -unknown-";
const char* const kMoreArguments = "No. of formatters is less than the no. of arguments!\nSpare arguments will be omitted";

// Turned into std types, so a whole list can be compared with the expected one in a single
// EXPECT_EQ.
std::vector<std::string> strings(const wxArrayString& array)
{
    std::vector<std::string> out;
    for (const wxString& s : array)
        out.push_back(s.ToStdString());
    return out;
}

std::set<std::string> strings(const std::set<wxString>& names)
{
    std::set<std::string> out;
    for (const wxString& s : names)
        out.insert(s.ToStdString());
    return out;
}

struct ParseCase
{
    const char* definition;
    // Literal texts and formatters in their order; a doubled percent sign is held as ~~ until
    // compose() turns it into one %.
    std::vector<std::string> pieces;
    std::vector<std::string> expressions;
    // A set, so a symbol used twice is listed once. Function names such as sqrt are in it as well;
    // number literals are not.
    std::set<std::string> names;
    Kind kind;
    const char* message;
};

// Columns in formatter messages count from 0 after the opening quote: in %1234d the fourth digit,
// one more than allowed, is at 4. A second percent sign ends an unfinished formatter, so %5.%d
// gives the pieces %5. and %d; the cut one is not counted as a formatter, which is why two
// arguments bring the warning about spare ones. Empty arguments are dropped: a, , b leaves two
// expressions.
const ParseCase kParseCases[] = {
    {"\"Dummy\"", {"Dummy"}, {}, {}, Kind::MESSAGE_NONE, ""},
    {"", {}, {}, {}, Kind::MESSAGE_ERROR, "Missing quote"},
    {"\"", {}, {}, {}, Kind::MESSAGE_ERROR, "Missing quote"},
    {"\"abc\\", {}, {}, {}, Kind::MESSAGE_ERROR, "Missing quote"},
    {"Dummy", {}, {}, {}, Kind::MESSAGE_ERROR, kQuotes},
    {"x \"Dummy\"", {}, {}, {}, Kind::MESSAGE_ERROR, kQuotes},
    {"   \"Dummy\"  ", {"Dummy"}, {}, {}, Kind::MESSAGE_NONE, ""},
    {" \"a\\tb\"", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid escape char in column 3"},
    {"\"x\\ny\\\\z\\\"\"", {"x\ny\\z\""}, {}, {}, Kind::MESSAGE_NONE, ""},
    // Everything after the closing quote is the argument text, further quotes included.
    {"\"a\"b\"c", {"a"}, {"b\"c"}, {"b", "c"}, Kind::MESSAGE_WARNING, kMoreArguments},
    {"\"%d%d\", a, b", {"%d", "%d"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_NONE, ""},
    {"\"v=%5.1f rpm\", rpm", {"v=", "%5.1f", " rpm"}, {"rpm"}, {"rpm"}, Kind::MESSAGE_NONE, ""},
    {"\"%5.%d\", a, b", {"%5.", "%d"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_WARNING, kMoreArguments},
    {"\"%5.%.1f\", a, b", {"%5.", "%.1f"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_WARNING, kMoreArguments},
    {"\"%..1f\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid character in column 2: .\n(already applied)"},
    {"\"%ld%-uf%+hx\", a, b, c", {"%ld", "%-uf", "%+hx"}, {"a", "b", "c"}, {"a", "b", "c"}, Kind::MESSAGE_NONE, ""},
    {"\"%lld\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid modifier in column 2: l\n(already applied)"},
    {"\"%lhd\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid modifier in column 2: h\n(already applied)"},
    {"\"x%-+5d\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid modifier in column 3: +\n(already applied)"},
    {"\"%u\"", {}, {}, {}, Kind::MESSAGE_ERROR, "Unterminated formatter"},
    {"\"ab%\"", {}, {}, {}, Kind::MESSAGE_ERROR, "Unterminated formatter"},
    {"\"%q\", rpm", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid formatting character at column 1: q"},
    {"\"%s\", rpm", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid formatting character at column 1: s"},
    // Three digits for the width and three for the precision at most.
    {"\"%999.999f\", a", {"%999.999f"}, {"a"}, {"a"}, Kind::MESSAGE_NONE, ""},
    {"\"%1234d\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid formatting character at column 4: 4"},
    {"\"%1-234d\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid formatting character at column 5: 4"},
    {"\"%12.3456f\", a", {}, {}, {}, Kind::MESSAGE_ERROR, "Invalid formatting character at column 7: 6"},
    {"\"%X %o\", a, b", {"%X", " ", "%o"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_NONE, ""},
    {"\"%d %d\", a", {"%d", " ", "%d"}, {"a"}, {"a"}, Kind::MESSAGE_WARNING, kMoreFormatters},
    {"\"%d\", a, b", {"%d"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_WARNING, kMoreArguments},
    {"\"50%%\"", {"50~~"}, {}, {}, Kind::MESSAGE_NONE, ""},
    {"\"%%%d%%\", a", {"~~", "%d", "~~"}, {"a"}, {"a"}, Kind::MESSAGE_NONE, ""},
    {"\"%d\", 2*rpm+sqrt(x)", {"%d"}, {"2*rpm+sqrt(x)"}, {"rpm", "sqrt", "x"}, Kind::MESSAGE_NONE, ""},
    {"\"%d\", egt[1]", {"%d"}, {"egt[1]"}, {"egt[1]"}, Kind::MESSAGE_NONE, ""},
    {"\"%d%d\", 1.5, 1e3", {"%d", "%d"}, {"1.5", "1e3"}, {}, Kind::MESSAGE_NONE, ""},
    // A comparison requests both of its symbols.
    {"\"%d\", a>b", {"%d"}, {"a>b"}, {"a", "b"}, Kind::MESSAGE_NONE, ""},
    {"\"%d%d\", a, , b", {"%d", "%d"}, {"a", "b"}, {"a", "b"}, Kind::MESSAGE_NONE, ""},
    {"\"%d%d\",a,a ", {"%d", "%d"}, {"a", "a"}, {"a"}, Kind::MESSAGE_NONE, ""},
    {"\"\"", {}, {}, {}, Kind::MESSAGE_NONE, ""},
};

class ParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTest, PiecesExpressionsNamesAndMessage)
{
    const ParseCase& c = GetParam();
    CustomValueTextFormat format;
    format.parse(wxString::FromUTF8(c.definition));
    EXPECT_EQ(strings(format.getPieces()), c.pieces);
    EXPECT_EQ(strings(format.getExpressions()), c.expressions);
    EXPECT_EQ(strings(format.getSymbolNames()), c.names);
    EXPECT_EQ(format.getMessageKind(), c.kind);
    EXPECT_EQ(format.getMessage().ToStdString(), c.message);
}

// Each row becomes a test of its own, named by its index, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Definitions, ParseTest, ::testing::ValuesIn(kParseCases));

struct ComposeCase
{
    const char* definition;
    std::vector<std::pair<const char*, double>> values;
    const char* expected;
};

// Compares unequal to everything, itself included, so a mere comparison with the missing-value
// mark does not catch it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Four marks for four cases: N/A when an expression reads a lost channel or gives no number, -NA-
// when it cannot be evaluated, -N/A- when a formatter has no expression, (ERR) when the piece
// cannot be rendered. The last still uses up its expression, so %5.%d with 1 and 7 gives (ERR)7.
// Integer formatters cut the fraction towards zero: -2.7 becomes -2 and 255.9 becomes ff.
const ComposeCase kComposeCases[] = {
    {"\"Dummy\"", {}, "Dummy"},
    {"\"a\\nb\"", {}, "a\nb"},
    {"\"%5.1f\", v", {{"v", 3.14159}}, "  3.1"},
    {"\"%d\", v", {{"v", -2.7}}, "-2"},
    {"\"%i\", v", {{"v", 2.7}}, "2"},
    {"\"%x\", v", {{"v", 255.9}}, "ff"},
    {"\"%x\", v", {{"v", -1}}, "ffffffff"},
    {"\"%c\", v", {{"v", 65}}, "A"},
    {"\"%X%o\", v, v", {{"v", 8}}, "(ERR)(ERR)"},
    {"\"%d\", v", {{"v", 3e10}}, "-2147483648"},
    // Far below the missing-value mark: no reading of a live channel.
    {"\"%d\", v", {{"v", -3e10}}, "N/A"},
    // No number is no live reading either.
    {"\"%d\", v", {{"v", kNaN}}, "N/A"},
    {"\"%d%d\", a, b", {{"a", 1}, {"b", 2}}, "12"},
    {"\"%5.%d\", a, b", {{"a", 1}, {"b", 7}}, "(ERR)7"},
    {"\"%d %d\", a", {{"a", 4}}, "4 -N/A-"},
    // The spare expression is never evaluated, so its missing symbol shows nowhere.
    {"\"%d\", a, missing", {{"a", 1}}, "1"},
    {"\"%d|%d\", missing, a", {{"a", 5}}, "-NA-|5"},
    {"\"%d\", sqrt(", {}, "-NA-"},
    {"\"50%%\"", {}, "50%"},
    {"\"~~ and %%\"", {}, "% and %"},
    // Length modifiers are left out of what printf sees.
    {"\"%ld|%lx|%Lf|%uf|%hd\", v, v, v, v, v", {{"v", 255.5}}, "255|ff|255.500000|255.500000|255"},
    {"\"[%-5d][%+d][%05d][%.0f][%3c][%05c]\", a, a, a, b, c, c", {{"a", 42}, {"b", 2.5}, {"c", 66}},
     "[42   ][+42][00042][2][  B][    B]"},
    {"\"%d\", 2*rpm+1", {{"rpm", 10}}, "21"},
    {"\"%d\", a>b", {{"a", 2}, {"b", 1}}, "1"},
    {"\"%.2f\", pi", {}, "3.14"},
    // Each expression works on its own copy: the result one leaves behind is not seen by the next.
    {"\"%d %d\", 1+1, result", {}, "2 -NA-"},
    {"\"%d %d\", 1+1, result", {{"result", 9}}, "2 9"},
    {"\"\"", {{"a", 1}}, ""},
    {"\"%q\", a", {{"a", 1}}, ""},
    // A lost channel's mark is no number: the piece that reads it says so, the others go on.
    {"\"%d rpm\", rpm", {{"rpm", LiveValue::kNone}}, "N/A rpm"},
    {"\"%d\", 2*rpm+1", {{"rpm", LiveValue::kNone}}, "N/A"},
    {"\"%d|%d\", a, b", {{"a", 1}, {"b", -2e6}}, "1|N/A"},
};

class ComposeTest : public ::testing::TestWithParam<ComposeCase>
{
};

TEST_P(ComposeTest, TextOfTheLiveValues)
{
    const ComposeCase& c = GetParam();
    CustomValueTextFormat format;
    format.parse(wxString::FromUTF8(c.definition));
    DoubleHash values;
    for (const auto& value : c.values)
        values[value.first] = value.second;
    // compose() must not leave symbols behind in the caller's hash: evaluating 1+1 produces a
    // symbol named result, which would make it larger.
    const DoubleHash before = values;
    EXPECT_EQ(format.compose(values).ToStdString(), c.expected);
    EXPECT_EQ(values.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Definitions, ComposeTest, ::testing::ValuesIn(kComposeCases));
} // namespace

TEST(CustomValueTextFormatTest, FormattersRenderLikePrintfWithAnIntOrADouble)
{
    // The reference is what std::snprintf writes for the same piece, given a value of the type
    // that piece expects.
    const char* const intPieces[] = {"%d", "%5d", "%-5d", "%+d", "%05d", "%.3d", "%x", "%8.4x", "%i"};
    // All of these fit into an int after truncation, the two limits included, so the cast below is
    // defined.
    const double values[] = {0.0, 1.0, -1.0, 12.9, -12.9, 65535.0, 2147483647.0, -2147483648.0};
    char expected[512];
    for (const char* piece : intPieces)
    {
        for (double v : values)
        {
            SCOPED_TRACE(std::string(piece) + " " + std::to_string(v));
            const int integer = static_cast<int>(std::trunc(v));
            // %x takes an unsigned argument; -1.0 thus becomes ffffffff.
            if (piece[std::strlen(piece) - 1] == 'x')
                std::snprintf(expected, sizeof expected, piece, static_cast<unsigned>(integer));
            else
                std::snprintf(expected, sizeof expected, piece, integer);
            EXPECT_EQ(CustomValueTextFormat::formatPiece(piece, v).ToStdString(), expected);
        }
    }
    for (const char* piece : {"%f", "%.1f", "%10.3f", "%-10.2f", "%+.0f", "%012.4f"})
    {
        // 1e10 is beyond int and must still come out whole, as these pieces are rendered from a
        // double.
        for (double v : {0.0, 3.14159, -2.5, 1e10, -1e-7})
        {
            SCOPED_TRACE(std::string(piece) + " " + std::to_string(v));
            std::snprintf(expected, sizeof expected, piece, v);
            EXPECT_EQ(CustomValueTextFormat::formatPiece(piece, v).ToStdString(), expected);
        }
    }
}

// formatPiece() can be called without parse(), so it has to refuse bad pieces itself: %s, %n and
// %*d would make printf fetch arguments that a single number does not supply. The length at the
// end: 1e308 has 309 digits before the point, then come the point and 999 decimals, 1000
// characters more, so the width of 999 adds no padding.
TEST(CustomValueTextFormatTest, PiecesNoParseWouldMakeAreRefused)
{
    for (const char* piece : {"", "d", "%", "%s", "%n", "%5.", "%1234d", "%1.2345f", "%1.2.3f", "%*d", "%#x"})
        EXPECT_EQ(CustomValueTextFormat::formatPiece(piece, 1.0), "(ERR)") << piece;
    // The widest and most precise formatter allowed still fits.
    EXPECT_EQ(CustomValueTextFormat::formatPiece("%999.999f", 1e308).length(), 309u + 1000u);
}

TEST(CustomValueTextFormatTest, EveryParseReplacesTheLastResult)
{
    CustomValueTextFormat format;
    // One formatter and two arguments give a warning, not an error: the result stays usable and
    // both symbols are requested.
    format.parse("\"%d\", rpm, map");
    EXPECT_EQ(format.getMessageKind(), Kind::MESSAGE_WARNING);
    ASSERT_EQ(format.getSymbolNames().size(), 2u);
    // A failed parse must also clear what the first one left, or compose() would go on showing the
    // old format.
    format.parse("\"%q\", rpm");
    EXPECT_TRUE(format.getPieces().empty());
    EXPECT_TRUE(format.getExpressions().empty());
    EXPECT_TRUE(format.getSymbolNames().empty());
    EXPECT_EQ(format.getFormatterCount(), 0);
    EXPECT_TRUE(format.compose(DoubleHash()).empty());
    format.parse("\"ok\"");
    // The error of the second parse must not survive a good one.
    EXPECT_EQ(format.getMessageKind(), Kind::MESSAGE_NONE);
    EXPECT_TRUE(format.getMessage().empty());
    EXPECT_EQ(format.compose(DoubleHash()), "ok");
}
