/*
 * Checks a filter that writes a line at once, holds back its repeats for a time window and later
 * reports how many there were. Each table case is a list of timed lines, which run() feeds to a
 * new filter while moving a fake clock, collecting everything the filter lets through. The tests
 * after the table use the filter directly, for another window length and for the state after a
 * flush.
 */
#include "foundation/common/RepeatedLineFilter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// Times are absolute, counted from the start of the fake clock, and must not decrease within a
// case.
struct Step
{
    int atMs;
    int level;
    const char* text;
};

struct Case
{
    const char* what;
    std::vector<Step> steps;
    bool flushAtEnd;
    // What reaches the file, "<level> <text>" a line.
    std::vector<std::string> written;
};

std::vector<std::string> run(const Case& c)
{
    // The filter's clock reads this variable by reference, so it is declared first and outlives
    // the filter.
    TimePoint now{};
    RepeatedLineFilter filter(std::chrono::seconds(60), [&now] { return now; });
    std::vector<std::string> written;
    auto keep = [&written](const std::vector<RepeatedLineFilter::Line>& lines) {
        for (const RepeatedLineFilter::Line& line : lines)
            written.push_back(std::to_string(line.level) + " " + line.text.ToStdString());
    };
    for (const Step& step : c.steps)
    {
        now = TimePoint(milliseconds(step.atMs));
        // One added line can release several, for instance an overdue count of another text before
        // the line itself.
        keep(filter.add(step.level, step.text));
    }
    if (c.flushAtEnd)
        keep(filter.flush());
    return written;
}

// The same text every second from the start up to and including the last second.
std::vector<Step> everySecond(const char* text, int lastSecond, int level = 0, int offsetMs = 0)
{
    std::vector<Step> steps;
    // The last second is included: everySecond("x", 59) gives 60 lines, of which the first is
    // written and 59 are repeats.
    for (int s = 0; s <= lastSecond; ++s)
        steps.push_back({s * 1000 + offsetMs, level, text});
    return steps;
}

std::vector<Step> interleaved(int lastSecond)
{
    std::vector<Step> steps;
    for (int s = 0; s <= lastSecond; ++s)
    {
        steps.push_back({s * 1000, 0, "a"});
        steps.push_back({s * 1000 + 5, 2, "b"});
        // Up to second 60 this text comes 31 times. The first is written, the 29 from seconds 2 to
        // 58 are counted, and the one at 60 carries that count.
        if (s % 2 == 0)
            steps.push_back({s * 1000 + 10, 0, "c"});
    }
    return steps;
}

const std::vector<Case>& cases()
{
    // The window is 60 s and ends exactly at its length: a repeat at 60000 ms is written, while
    // one at 59000 ms is only counted. The line that carries a count is not part of it, so 61
    // lines a second apart give 59 repeats. Level and text together identify a line, and even a
    // trailing space makes it another one.
    static const std::vector<Case> table = {
        {"a new text is written at once", {{0, 0, "x"}, {10, 0, "y"}}, false, {"0 x", "0 y"}},
        {"repeats within the window are only counted", everySecond("x", 59), false, {"0 x"}},
        {"the first repeat after the window carries the count",
         everySecond("x", 60),
         false,
         {"0 x", "0 x (repeated 59 times in the last minute)"}},
        {"a single repeat reads once",
         {{0, 0, "x"}, {1000, 0, "x"}, {61000, 0, "x"}},
         false,
         {"0 x", "0 x (repeated once in the last minute)"}},
        {"a text back after the window without repeats is written plain",
         {{0, 0, "x"}, {60000, 0, "x"}, {200000, 0, "x"}},
         false,
         {"0 x", "0 x", "0 x"}},
        {"each window starts its own count",
         everySecond("x", 120),
         false,
         {"0 x", "0 x (repeated 59 times in the last minute)", "0 x (repeated 59 times in the last minute)"}},
        {"interleaved texts keep their own counts",
         interleaved(60),
         false,
         {"0 a", "2 b", "0 c", "0 a (repeated 59 times in the last minute)", "2 b (repeated 59 times in the last minute)",
          "0 c (repeated 29 times in the last minute)"}},
        {"the same text at another level is another line",
         {{0, 0, "x"}, {1, 1, "x"}, {2, 2, "x"}, {3, 2, "x"}},
         true,
         {"0 x", "1 x", "2 x", "2 x (repeated once more after it was last written)"}},
        {"closing writes the counts still pending",
         everySecond("x", 30),
         true,
         {"0 x", "0 x (repeated 30 times more after it was last written)"}},
        {"closing writes nothing for a text that did not repeat", {{0, 0, "x"}}, true, {"0 x"}},
        {"a repetition that ends has its count written a window later, on the next line",
         [] {
             std::vector<Step> steps = everySecond("x", 10);
             // At 40 s the last repeat is only 30 s old, so the count of x stays pending.
             steps.push_back({40000, 0, "y"});
             // By now x has been silent for 61 s, longer than the window, so its 10 repeats are
             // written ahead of z.
             steps.push_back({71000, 0, "z"});
             return steps;
         }(),
         false,
         {"0 x", "0 y", "0 x (repeated 10 times more after it was last written)", "0 z"}},
        {"a repetition that goes on is not cut short by other lines",
         [] {
             std::vector<Step> steps = everySecond("x", 59);
             // Just after x's window has passed, before x comes again a little late.
             steps.push_back({60500, 0, "y"});
             // The y at 60.5 s came only 1.5 s after the last x and so did not release the count;
             // this x carries all 59 repeats itself.
             steps.push_back({60900, 0, "x"});
             return steps;
         }(),
         false,
         {"0 x", "0 y", "0 x (repeated 59 times in the last minute)"}},
        {"texts that differ in their time or any character are different lines",
         {{0, 0, "port 1"}, {1, 0, "port 2"}, {2, 0, "port 1 "}},
         false,
         {"0 port 1", "0 port 2", "0 port 1 "}},
    };
    return table;
}

class RepeatedLineFilterTest : public ::testing::TestWithParam<Case>
{
};
}

TEST_P(RepeatedLineFilterTest, WritesWhatTheTableSays)
{
    EXPECT_EQ(run(GetParam()), GetParam().written) << GetParam().what;
}

// Cases are named by their index because GoogleTest does not allow the spaces of the descriptions
// in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatedLineFilterTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(RepeatedLineFilterWindowTest, AnotherWindowIsNamedInTheCount)
{
    TimePoint now{};
    RepeatedLineFilter filter(std::chrono::seconds(10), [&now] { return now; });
    filter.add(0, "x");
    now += std::chrono::seconds(1);
    filter.add(0, "x");
    // The clock stands at 11 s, past the 10 s window, with the line at 1 s as the only counted
    // repeat.
    now += std::chrono::seconds(10);
    const auto lines = filter.add(0, "x");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "x (repeated once in the last 10 s)");
}

TEST(RepeatedLineFilterWindowTest, FlushStartsAfresh)
{
    TimePoint now{};
    RepeatedLineFilter filter(std::chrono::seconds(60), [&now] { return now; });
    filter.add(0, "x");
    // The clock has not moved, and the line still counts as a repeat.
    filter.add(0, "x");
    EXPECT_EQ(filter.flush().size(), 1u);
    // The first flush wrote the pending count and cleared it, so nothing is left for a second one.
    EXPECT_TRUE(filter.flush().empty());
    EXPECT_EQ(filter.add(0, "x").size(), 1u) << "after a flush the text is new again";
}
