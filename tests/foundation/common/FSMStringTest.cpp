/*
 * Feeds text to FSMString one character at a time and checks the position returned after each,
 * which is how much of the pattern is matched so far, and whether the match is complete at the
 * end.
 */
#include "foundation/common/FSMString.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<size_t> positionsAfter(FSMString& fsm, const wxString& text)
{
    std::vector<size_t> positions;
    for (wxUniChar c : text)
        positions.push_back(fsm.feed(c));
    return positions;
}
}

TEST(FSMStringTest, FollowsThePatternCharacterByCharacter)
{
    // In "aab" the second 'a' breaks the match and is not tried as a new start, so the 'b' gives 0
    // as well. After a full match counting begins again: "aba" gives 1, 2, 1.
    const struct
    {
        const char* input;
        std::vector<size_t> positions;
        bool complete;
    } rows[] = {
        {"aab", {1, 0, 0}, false},
        {"ab", {1, 2}, true},
        {"aba", {1, 2, 1}, false},
        {"abab", {1, 2, 1, 2}, true},
        {"xab", {0, 1, 2}, true},
        {"b", {0}, false},
    };
    for (const auto& r : rows)
    {
        FSMString fsm("ab");
        EXPECT_EQ(positionsAfter(fsm, r.input), r.positions) << r.input;
        EXPECT_EQ(fsm.isComplete(), r.complete) << r.input;
    }
}

TEST(FSMStringTest, ResetStartsOver)
{
    FSMString fsm("ok");
    fsm.feed('o');
    fsm.reset();
    EXPECT_EQ(fsm.feed('k'), 0u);
    EXPECT_EQ(positionsAfter(fsm, "ok"), (std::vector<size_t>{1, 2}));
}

TEST(FSMStringTest, MatchesWideCharacters)
{
    // The literal is split because a 'C' right after \xB0 would be read as another hex digit.
    FSMString fsm(wxString::FromUTF8("\xC2\xB0" "C"));
    EXPECT_EQ(positionsAfter(fsm, wxString::FromUTF8("\xC2\xB0" "C")), (std::vector<size_t>{1, 2}));
    EXPECT_TRUE(fsm.isComplete());
}

TEST(FSMStringTest, EmptyPatternMatchesNothing)
{
    FSMString fsm("");
    EXPECT_EQ(positionsAfter(fsm, "abc"), (std::vector<size_t>{0, 0, 0}));
    EXPECT_FALSE(fsm.isComplete());
}
