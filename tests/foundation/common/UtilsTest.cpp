#include "foundation/common/Utils.h"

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
    EXPECT_EQ(tokens("a::b:", ":"), list({"a", "", "b"}));
    EXPECT_EQ(tokens("a  b", " "), list({"a", "b"}));
    EXPECT_EQ(tokens("a \t b", " \t"), list({"a", "b"}));
}

TEST(UtilsTest, TokenizeReportsWhetherItAddedAndNeverClears)
{
    wxArrayString out = list({"x"});
    EXPECT_FALSE(Utils::tokenize("", ",", out));
    EXPECT_TRUE(Utils::tokenize("y", ",", out));
    EXPECT_EQ(out, list({"x", "y"}));
}

TEST(UtilsTest, ParseKeyValueNeedsExactlyTwoTokens)
{
    wxStringToStringHashMap map;
    EXPECT_EQ(Utils::parseKeyValue("port=COM2", "=", map), 0);
    EXPECT_EQ(map["port"], "COM2");
    EXPECT_EQ(Utils::parseKeyValue("port=COM3", "=", map), 0);
    EXPECT_EQ(map["port"], "COM3");
    EXPECT_EQ(Utils::parseKeyValue("a=b=c", "=", map), -1);
    EXPECT_EQ(Utils::parseKeyValue("lonely", "=", map), -1);
    EXPECT_EQ(map.size(), 1u);
}

TEST(UtilsTest, IsUrlKnowsThreeSchemesCaseSensitively)
{
    for (const char* yes : {"http://host", "https://host/x", "ftp://files"})
        EXPECT_TRUE(Utils::isUrl(yes)) << yes;
    for (const char* no : {"HTTP://host", "www.host.com", "file:///tmp", "", "mailto:x@y"})
        EXPECT_FALSE(Utils::isUrl(no)) << no;
}

TEST(ParseSizeStringTest, SizeTextsGiveByteCounts)
{
    const struct
    {
        const char* text;
        double bytes;
    } cases[] = {
        {"1.5 kB", 1536},
        {"2.0 kB", 2048},
        {"1,5 MB", 1.5 * 1048576},
        {"700M", 700 * 1048576.0},
        {"3 GB", 3 * 1073741824.0},
        {"2 TB", 2 * 1099511627776.0},
        {"1 pB", 1125899906842624.0},
        {"8 kb", 1024},
        {"8b", 1},
        {"512", 512},
        {"size: 12 KB", 12288},
        {"  4  kB", 4},
        {"1.2.3 k", 1.2 * 1024},
        {"no number", 0},
        {"", 0},
        {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(parseSizeString(c.text), c.bytes) << c.text;
}
