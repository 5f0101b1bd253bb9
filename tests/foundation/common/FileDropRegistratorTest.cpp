/*
 * Checks how FileDropRegistrator hands dropped files to its registered targets: in order of
 * registration, skipping those that do not accept drops, until one takes the files.
 */
#include "foundation/common/FileDropRegistrator.h"

#include "foundation/common/FileDropTargetBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// All targets of a test write their id into one shared list, which therefore shows who was asked
// and in what order.
struct Target : FileDropTargetBase
{
    Target(std::vector<int>& calls, int id, bool accepts, bool takes)
        : calls(calls), id(id), accepts(accepts), takes(takes)
    {
    }
    bool acceptsDrops() override { return accepts; }
    bool DropFiles(const wxArrayString&) override
    {
        calls.push_back(id);
        return takes;
    }
    std::vector<int>& calls;
    int id;
    bool accepts, takes;
};
}

TEST(FileDropRegistratorTest, OffersInOrderToAcceptingTargetsUntilOneTakesTheFiles)
{
    // In the second case target 0 is asked and declines, target 1 takes the files and target 2 is
    // not asked. In the third, target 0 would take them but does not accept drops, so only 1 is
    // called.
    struct Case
    {
        std::vector<std::pair<bool, bool>> targets;  // accepts, takes
        std::vector<int> calls;
        bool taken;
    } cases[] = {
        {{}, {}, false},
        {{{true, false}, {true, true}, {true, true}}, {0, 1}, true},
        {{{false, true}, {true, false}}, {1}, false},
        {{{true, true}}, {0}, true},
    };
    for (const Case& c : cases)
    {
        std::vector<int> calls;
        std::vector<Target> targets;
        // The registrator is given pointers to the elements, and growing the vector would move
        // them.
        targets.reserve(c.targets.size());
        FileDropRegistrator registrator;
        for (size_t i = 0; i < c.targets.size(); ++i)
        {
            targets.emplace_back(calls, static_cast<int>(i), c.targets[i].first, c.targets[i].second);
            registrator.RegisterTarget(&targets.back());
        }
        EXPECT_EQ(registrator.offer(wxArrayString(1, "/data/a.quorlog")), c.taken);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(FileDropRegistratorTest, AnUnregisteredTargetGetsNothing)
{
    std::vector<int> calls;
    Target first(calls, 1, true, true), second(calls, 2, true, true);
    FileDropRegistrator registrator;
    registrator.RegisterTarget(&first);
    // A null target is not kept: one target is left at the end.
    registrator.RegisterTarget(nullptr);
    registrator.RegisterTarget(&second);
    registrator.UnregisterTarget(&first);
    EXPECT_TRUE(registrator.offer(wxArrayString(1, "x")));
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(registrator.getTargets().size(), 1u);
}
