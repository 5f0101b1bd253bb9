#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(LogCaptureTest, AnyLineMasksOnlyTheNumberAfterInLine)
{
    struct Case
    {
        const char* logged;
        const char* masked;
    };
    const Case cases[] = {
        {"void A::f() in line:163 Wrong table: broken", "void A::f() in line:# Wrong table: broken"},
        {"void A::f() in line:7 ", "void A::f() in line:# "},
        {"void A::f() in line:12", "void A::f() in line:#"},
        // Each of two marks, and a number elsewhere in the message stays.
        {"a() in line:1 b() in line:22 took 30 ms", "a() in line:# b() in line:# took 30 ms"},
        // No number after the mark: nothing to mask.
        {"void A::f() in line: no number", "void A::f() in line: no number"},
        {"in line :65 of the file", "in line :65 of the file"},
        {"no mark at all 123", "no mark at all 123"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        EXPECT_EQ(LogCapture::withAnyLine(c.logged), c.masked);
    }
}

TEST(LogCaptureTest, AnyLineMatchesKeepTheRestOfTheTextExact)
{
    LogCapture log;
    wxLogMessage("void A::f() in line:%d cast failed!", 24);
    wxLogMessage("void A::f() in line:%d cast failed!", 31);
    wxLogMessage("void A::g() in line:%d cast failed!", 24);
    wxLogMessage("void A::f() in line: cast failed!");

    EXPECT_EQ(log.countAtAnyLine("void A::f() in line:# cast failed!"), 2u);
    EXPECT_EQ(log.countAtAnyLine("void A::g() in line:# cast failed!"), 1u);
    EXPECT_TRUE(log.containsAtAnyLine("void A::g() in line:# cast failed!"));
    // Exact, not a part: a shorter or a longer text is another line.
    EXPECT_EQ(log.countAtAnyLine("void A::f() in line:# cast failed"), 0u);
    EXPECT_EQ(log.countAtAnyLine("A::f() in line:# cast failed!"), 0u);
    EXPECT_FALSE(log.containsAtAnyLine("void A::h() in line:# cast failed!"));
    // A number written in the expected text is not a wildcard.
    EXPECT_EQ(log.countAtAnyLine("void A::f() in line:24 cast failed!"), 0u);

    EXPECT_EQ(log.countContainingAtAnyLine("A::f() in line:# cast"), 2u);
    EXPECT_EQ(log.countContainingAtAnyLine("in line:# cast failed!"), 3u);
    EXPECT_EQ(log.countContainingAtAnyLine("in line: cast failed!"), 1u);
}
