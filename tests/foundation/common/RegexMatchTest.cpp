/*
 * Runs patterns against texts and checks both the result and the strings appended to the output
 * array, the whole match first and then its groups.
 */
#include "foundation/common/RegexMatch.h"

#include <gtest/gtest.h>

TEST(RegexMatchTest, AppendsTheWholeMatchThenEachGroup)
{
    struct Case
    {
        const char* pattern;
        const char* text;
        bool matches;
        std::vector<std::string> parts;
    };
    // A match may start anywhere in the text and is case-sensitive; an invalid pattern counts as
    // no match.
    const Case cases[] = {
        {"([0-9]+)-([0-9]+)", "12-34", true, {"12-34", "12", "34"}},
        {"([0-9]+)-([0-9]+)", "ab", false, {}},
        {"ab", "xaby", true, {"ab"}},
        {"AB", "ab", false, {}},
        {"(unclosed", "unclosed", false, {}},
    };
    for (const Case& c : cases)
    {
        wxArrayString out;
        // An entry already present must survive, whether the pattern matches or not.
        out.Add("kept");
        EXPECT_EQ(RegexMatch(c.pattern, c.text, &out), c.matches) << c.pattern;
        ASSERT_EQ(out.GetCount(), c.parts.size() + 1) << c.pattern;
        EXPECT_EQ(out[0], "kept");
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(out[i + 1], wxString(c.parts[i]));
    }
    // The output array may be left out.
    EXPECT_TRUE(RegexMatch("a", "a"));
}
