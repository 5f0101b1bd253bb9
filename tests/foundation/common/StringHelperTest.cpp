/*
 * Exercises the text helpers one by one: splitting, shortening with an ellipsis, removing a
 * substring, escaping for HTML, converting to a C string and reading a leading number. Most cases
 * are rows of input and expected output, with the edge cases beside the ordinary ones. Two small
 * wrappers build and return string arrays so that split results can be compared in one expression.
 */
#include "foundation/common/StringHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
wxArrayString pieces(std::initializer_list<const char*> list)
{
    wxArrayString a;
    for (const char* s : list)
        a.push_back(s);
    return a;
}

wxArrayString split(const wxString& text, wxUniChar d, bool skipEmpty)
{
    wxArrayString out;
    StringHelper::split(text, d, out, skipEmpty);
    return out;
}
}

TEST(StringHelperTest, SplitTreatsRunsAsOneAndKeepsEmptyEndsUnlessSkipped)
{
    // The double comma counts as one separator, so no empty piece appears between "one" and "two".
    // The commas at the ends still yield an empty piece each.
    EXPECT_EQ(split(",one,,two,", ',', false), pieces({"", "one", "two", ""}));
    EXPECT_EQ(split(",one,,two,", ',', true), pieces({"one", "two"}));
    EXPECT_EQ(split("a\n\nb", '\n', true), pieces({"a", "b"}));
    // Empty text is one empty piece, or no piece at all when empty ones are skipped.
    EXPECT_EQ(split("", ',', false), pieces({""}));
    EXPECT_EQ(split("", ',', true), pieces({}));
    EXPECT_EQ(split("plain", ',', false), pieces({"plain"}));
}

TEST(StringHelperTest, SplitAppendsToTheOutput)
{
    // The output array is not cleared by split, so a caller that reuses one must empty it first.
    wxArrayString out = pieces({"before"});
    StringHelper::split("x y", ' ', out, true);
    EXPECT_EQ(out, pieces({"before", "x", "y"}));
}

struct EllipsizeCase
{
    const char* text;
    unsigned max;
    int align;
    const char* expected;
};

// Lets the test framework print a failing case as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const EllipsizeCase& c)
{
    return os << c.text << " max " << c.max << " align " << c.align;
}

class EllipsizeTest : public ::testing::TestWithParam<EllipsizeCase>
{
};

TEST_P(EllipsizeTest, Shortens)
{
    const EllipsizeCase& c = GetParam();
    EXPECT_EQ(StringHelper::ellipsize(c.text, c.max, c.align, "..."), c.expected);
}

// The limit includes the three dots. Centred with a limit of 7, four characters remain, two for
// each side; with 8 the odd one is dropped, so the result is still 7 long. The alignment names the
// end where the dots go. Below 3 the dots themselves are cut, and an alignment that is none of
// left, centre or right gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, EllipsizeTest,
    ::testing::Values(EllipsizeCase{"0123456789", 10, wxALIGN_CENTRE, "0123456789"},
                      EllipsizeCase{"0123456789", 20, wxALIGN_LEFT, "0123456789"},
                      EllipsizeCase{"0123456789", 7, wxALIGN_CENTRE, "01...89"},
                      EllipsizeCase{"0123456789", 8, wxALIGN_CENTRE, "01...89"},
                      EllipsizeCase{"0123456789", 7, wxALIGN_RIGHT, "0123..."},
                      EllipsizeCase{"0123456789", 7, wxALIGN_LEFT, "...6789"},
                      EllipsizeCase{"0123456789", 7, wxALIGN_BOTTOM, ""},
                      EllipsizeCase{"0123456789", 3, wxALIGN_CENTRE, "..."},
                      EllipsizeCase{"0123456789", 2, wxALIGN_RIGHT, ".."},
                      EllipsizeCase{"0123456789", 0, wxALIGN_LEFT, ""}));

TEST(StringHelperTest, RemoveFirst)
{
    EXPECT_EQ(StringHelper::removeFirst("a-b-c", "-", false), "ab-c");
    // With the flag set, the dash at index 1 is left in place; without it, the first match goes
    // wherever it stands.
    EXPECT_EQ(StringHelper::removeFirst("a-b-c", "-", true), "a-b-c");
    EXPECT_EQ(StringHelper::removeFirst("abc", "x", false), "abc");
    EXPECT_EQ(StringHelper::removeFirst("prefix.rest", "prefix.", false), "rest");
}

// The ampersand that begins an existing entity is escaped again, so escaping twice changes the
// text. Apply it once, to plain text.
TEST(StringHelperTest, EscapedHtmlShowsAsTheTextItWas)
{
    const struct
    {
        const char* text;
        const char* html;
    } cases[] = {
        {"plain", "plain"},
        {"<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        {"a & b", "a &amp; b"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringHelper::escapeHtml(c.text), c.html) << c.text;
}

TEST(StringHelperTest, ToCStringGivesTheBytesOfTheText)
{
    // An accented letter that fits one byte becomes that byte, here E9, and the euro sign, which
    // does not, becomes a question mark.
    struct Row
    {
        wxString text;
        std::string bytes;
    };
    // The tests run in the C locale, where only ASCII converts directly.
    const Row rows[] = {
        {"", ""},
        {"Smxc.", "Smxc."},
        {wxString::FromUTF8("mc\xc3\xa9"), "mc\xe9"},
        {wxString::FromUTF8("a\xe2\x82\xac" "b"), "a?b"},
    };
    for (const Row& row : rows)
    {
        // The caller owns the returned array, which is released with delete[].
        std::unique_ptr<char[]> copy(StringHelper::toCString(row.text));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::string(copy.get()), row.bytes) << row.text;
    }
}

TEST(StringHelperTest, LeadingIntReadsAsAtoiWithinTheIntRange)
{
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // not a digit, so "3.9" gives 3 and "- 5" gives 0. Values beyond the int range are held at its
    // ends instead of wrapping. The LL suffix lets the lowest int be written as a negated literal.
    const struct
    {
        const char* text;
        int value;
    } rows[] = {
        {"42", 42},          {"  \t-17abc", -17}, {"+8", 8},           {"abc", 0},
        {"", 0},             {"- 5", 0},          {"3.9", 3},          {"99999999999", 2147483647},
        {"-99999999999", -2147483648LL}, {"2147483648", 2147483647}, {"-2147483648", -2147483648LL},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StringHelper::leadingInt(row.text), row.value) << row.text;
}
