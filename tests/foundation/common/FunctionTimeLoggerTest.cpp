#include "foundation/common/FunctionTimeLogger.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/regex.h>

#include <chrono>
#include <thread>

namespace
{
// The milliseconds in the line if it has the shape of the pattern (one number group), else -1.
long millisecondsIn(const wxString& line, const wxString& pattern)
{
    wxRegEx re(pattern, wxRE_ADVANCED);
    long ms = -1;
    if (!re.IsValid() || !re.Matches(line) || !re.GetMatch(line, 1).ToLong(&ms))
        return -1;
    return ms;
}

const char* const kEndLine = "^Execute time: ([0-9]+) ms for function: GaugeDescManagerSQL::LoadDescriptors$";
}

TEST(FunctionTimeLoggerTest, WithoutStartLineWritesOneLineAtItsEnd)
{
    LogCapture capture;
    {
        FunctionTimeLogger timer("GaugeDescManagerSQL::LoadDescriptors", false);
        EXPECT_TRUE(capture.lines().empty());
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, wxLOG_Message);
    EXPECT_GE(millisecondsIn(capture.lines()[0].text, kEndLine), 0) << capture.lines()[0].text;
}

TEST(FunctionTimeLoggerTest, StartLineComesFirstWhenAsked)
{
    LogCapture capture;
    {
        FunctionTimeLogger timer("GaugeDescManagerSQL::LoadDescriptors", true);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, "Start function: GaugeDescManagerSQL::LoadDescriptors");
    }
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_GE(millisecondsIn(capture.lines()[1].text, kEndLine), 0) << capture.lines()[1].text;
}

TEST(FunctionTimeLoggerTest, LinesCarryTheTimeSinceConstruction)
{
    LogCapture capture;
    {
        FunctionTimeLogger timer("GaugeDescManagerSQL::LoadDescriptors", false);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        timer.logElapsed("descriptors read");
        timer.logElapsedAtLine(42);
    }
    ASSERT_EQ(capture.lines().size(), 3u);
    const long msg = millisecondsIn(capture.lines()[0].text, "^Execute time: ([0-9]+) ms \\(msg=descriptors read\\)$");
    const long atLine = millisecondsIn(capture.lines()[1].text, "^Execution time till line 42: ([0-9]+) ms$");
    const long end = millisecondsIn(capture.lines()[2].text, kEndLine);
    EXPECT_GE(msg, 60) << capture.lines()[0].text;
    EXPECT_GE(atLine, msg) << capture.lines()[1].text;
    EXPECT_GE(end, atLine) << capture.lines()[2].text;
    EXPECT_LT(end, 10000);
}

TEST(FunctionTimeLoggerTest, NameAndTextAreNeverReadAsFormats)
{
    LogCapture capture;
    {
        FunctionTimeLogger timer("odd %s %n 100%", true);
        timer.logElapsed("%d%%%s");
    }
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0].text, "Start function: odd %s %n 100%");
    EXPECT_TRUE(capture.lines()[1].text.EndsWith(" ms (msg=%d%%%s)")) << capture.lines()[1].text;
    EXPECT_TRUE(capture.lines()[2].text.EndsWith(" ms for function: odd %s %n 100%")) << capture.lines()[2].text;
}
