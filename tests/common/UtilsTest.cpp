/*
 * Covers the string helpers of Utils: splitting text into tokens, storing a key and value pair in
 * a map, and recognising URLs by their scheme.
 */
#include "common/Utils.h"

#include <gtest/gtest.h>

namespace
{
wxArrayString tokens(const wxString& text, const wxString& delimiters)
{
    wxArrayString out;
    Utils::tokenize(text, delimiters, out);
    return out;
}

wxArrayString list(std::initializer_list<const char*> items)
{
    wxArrayString a;
    for (const char* s : items)
        a.push_back(s);
    return a;
}
}

TEST(UtilsTest, TokenizeKeepsEmptyTokensBetweenNonBlankDelimiters)
{
    // The empty token between the two colons is kept, but the colon at the end adds no empty token
    // after it.
    EXPECT_EQ(tokens("a::b:", ":"), list({"a", "", "b"}));
    EXPECT_EQ(tokens("a  b", " "), list({"a", "b"}));
    // When the delimiters are all blanks, a mixed run of them counts as one separator.
    EXPECT_EQ(tokens("a \t b", " \t"), list({"a", "b"}));
}

TEST(UtilsTest, TokenizeReportsWhetherItAddedAndNeverClears)
{
    wxArrayString out = list({"x"});
    EXPECT_FALSE(Utils::tokenize("", ",", out));
    EXPECT_TRUE(Utils::tokenize("y", ",", out));
    // The first call found no token and returned false; the second appended to what the array
    // already held.
    EXPECT_EQ(out, list({"x", "y"}));
}

TEST(UtilsTest, ParseKeyValueNeedsExactlyTwoTokens)
{
    wxStringToStringHashMap map;
    EXPECT_EQ(Utils::parseKeyValue("port=COM2", "=", map), 0);
    EXPECT_EQ(map["port"], "COM2");
    // A repeated key replaces the stored value and still returns 0.
    EXPECT_EQ(Utils::parseKeyValue("port=COM3", "=", map), 0);
    EXPECT_EQ(map["port"], "COM3");
    // This gives three tokens and the next call gives one, so both are refused.
    EXPECT_EQ(Utils::parseKeyValue("a=b=c", "=", map), -1);
    EXPECT_EQ(Utils::parseKeyValue("lonely", "=", map), -1);
    // The refused inputs left nothing behind in the map.
    EXPECT_EQ(map.size(), 1u);
}

TEST(UtilsTest, IsUrlKnowsThreeSchemesCaseSensitively)
{
    for (const char* yes : {"http://host", "https://host/x", "ftp://files"})
        EXPECT_TRUE(Utils::isUrl(yes)) << yes;
    for (const char* no : {"HTTP://host", "www.host.com", "file:///tmp", "", "mailto:x@y"})
        EXPECT_FALSE(Utils::isUrl(no)) << no;
}
