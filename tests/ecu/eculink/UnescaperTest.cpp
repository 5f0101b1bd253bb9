/*
 * Feeds bytes one at a time to Unescaper::parse(), which returns true when it has a byte to give.
 * The escape byte 7D is held back and the next byte decides: 5E gives 7E, 5D gives 7D, and the
 * others tried here are dropped as an error. The state and both counters live in the object
 * between calls until reset().
 */
#include "ecu/eculink/Unescaper.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Row
{
    const char* what;
    std::vector<int> in;
    std::vector<int> out;
    int escaped;
    int errors;
};

// The unescaper comes by reference, so an escape left open at the end of one run still acts on the
// first byte of the next.
std::vector<int> run(Unescaper& unescaper, const std::vector<int>& in)
{
    std::vector<int> out;
    for (int b : in)
    {
        uint8_t value = 0;
        if (unescaper.parse(static_cast<uint8_t>(b), value))
            out.push_back(value);
    }
    return out;
}
}

TEST(UnescaperTest, RemovesEscapesAndPassesEndBytesThrough)
{
    // A wrong follower is used up together with its escape. In 7D 7D 5E the second 7D does not
    // open a new escape, so 5E comes out as a plain byte. An escape at the very end counts neither
    // as escaped nor as an error, since its pair is not complete.
    const Row rows[] = {
        {"plain bytes", {0x01, 0x02, 0xFF}, {0x01, 0x02, 0xFF}, 0, 0},
        {"escaped end byte", {0x7D, 0x5E}, {0x7E}, 1, 0},
        {"escaped escape byte", {0x7D, 0x5D}, {0x7D}, 1, 0},
        {"end byte passes", {0x10, 0x7E, 0x11}, {0x10, 0x7E, 0x11}, 0, 0},
        {"bad pair drops one byte", {0x7D, 0x41, 0x42}, {0x42}, 0, 1},
        {"end byte after escape is dropped", {0x7D, 0x7E, 0x01}, {0x01}, 0, 1},
        {"escape after escape is dropped", {0x7D, 0x7D, 0x5E}, {0x5E}, 0, 1},
        {"dangling escape", {0x01, 0x7D}, {0x01}, 0, 0},
    };
    for (const Row& row : rows)
    {
        Unescaper unescaper;
        EXPECT_EQ(run(unescaper, row.in), row.out) << row.what;
        EXPECT_EQ(unescaper.m_escapedCount, row.escaped) << row.what;
        EXPECT_EQ(unescaper.m_errorCount, row.errors) << row.what;
    }
}

TEST(UnescaperTest, BadEscapeIsLoggedWithItsCountAndByteAndGivesNoByte)
{
    LogCapture log;
    Unescaper unescaper;
    // Both bad pairs give nothing; the good pair behind them still gives its end byte.
    EXPECT_EQ(run(unescaper, {0x7D, 0x41, 0x7D, 0x0A, 0x7D, 0x5E, 0x33}), (std::vector<int>{0x7E, 0x33}));
    EXPECT_EQ(unescaper.m_errorCount, 2);
    EXPECT_EQ(unescaper.m_escapedCount, 1);
    // The count is raised before it is logged, so the first error shows 1. The byte has two
    // lower-case hexadecimal digits.
    EXPECT_TRUE(log.contains("Unescaper::parse(() Escaping error 1, v: 41"));
    EXPECT_TRUE(log.contains("Unescaper::parse(() Escaping error 2, v: 0a"));
}

TEST(UnescaperTest, ResetClearsStateAndCounters)
{
    Unescaper unescaper;
    // Leaves one good pair, one error and an open escape behind, so that reset() has all three to
    // clear.
    run(unescaper, {0x7D, 0x5E, 0x7D, 0x41, 0x7D});
    EXPECT_EQ(unescaper.m_state, 1);
    unescaper.reset();
    EXPECT_EQ(unescaper.m_state, 0);
    EXPECT_EQ(unescaper.m_escapedCount, 0);
    EXPECT_EQ(unescaper.m_errorCount, 0);
    // With the escape still open this 5E would come out as 7E.
    EXPECT_EQ(run(unescaper, {0x5E}), std::vector<int>{0x5E});
}
