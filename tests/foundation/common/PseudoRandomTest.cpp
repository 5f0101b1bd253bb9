#include "foundation/common/PseudoRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
std::vector<int> draw(int count)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(PseudoRandom::next());
    return numbers;
}
} // namespace

TEST(PseudoRandomTest, SeedsGiveTheKnownFifteenBitSequences)
{
    const struct
    {
        uint32_t seed;
        std::vector<int> expected;
    } cases[] = {{1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
                 {42, {175, 400, 17869, 30056, 16083, 12879}}};
    for (const auto& c : cases)
    {
        PseudoRandom::seed(c.seed);
        EXPECT_EQ(draw(static_cast<int>(c.expected.size())), c.expected) << c.seed;
    }
}

TEST(PseudoRandomTest, ReseedingRepeatsTheSequenceAndEveryNumberHasFifteenBits)
{
    PseudoRandom::seed(42);
    const std::vector<int> first = draw(50000);
    PseudoRandom::seed(42);
    EXPECT_EQ(draw(50000), first);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), PseudoRandom::MAX_VALUE);
}

TEST(PseudoRandomTest, TheFirstNumberAfterASeedLeavesTheSharedSequenceAlone)
{
    PseudoRandom::seed(42);
    EXPECT_EQ(PseudoRandom::firstAfterSeed(1), 41);
    EXPECT_EQ(PseudoRandom::firstAfterSeed(42), 175);
    EXPECT_EQ(draw(2), (std::vector<int>{175, 400}));
}

TEST(PseudoRandomTest, ThreadsDrawingAtOnceShareOneSequenceWithoutRepeats)
{
    PseudoRandom::seed(7);
    const std::vector<int> alone = draw(4000);
    PseudoRandom::seed(7);
    std::vector<int> a;
    std::vector<int> b;
    std::thread first([&a] { a = draw(2000); });
    std::thread second([&b] { b = draw(2000); });
    first.join();
    second.join();
    std::vector<int> together = a;
    together.insert(together.end(), b.begin(), b.end());
    std::vector<int> expected = alone;
    std::sort(together.begin(), together.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(together, expected);
}
