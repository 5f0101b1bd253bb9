/*
 * Follows a tool's state as gauge groups are shown and hidden. The group manager sends its notices
 * through the layout handler, which passes them to the tools registered for each kind; a tool
 * reacts just to the group named in its description. Manager, layout and tools are wired together
 * by the fixture, without a tool bar.
 */
#include "gui/TbTbGaugeGroup.h"

#include "gui/FrameLayoutHandler.h"
#include "widgets/GaugeGroupManager.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

namespace
{
class GaugeGroupToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tools");
        layout = std::make_unique<FrameLayoutHandler>(frame, nullptr, nullptr);
        groups.setToolbarSender(layout.get());
    }
    void TearDown() override
    {
        // Groups are closed while the layout still exists, because the manager holds a plain
        // pointer to it as its sender.
        groups.closeAllGroups();
        layout.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }
    // A tool bound to the group, registered as the layout's assembler does it.
    std::unique_ptr<TbTbGaugeGroup> tool(const char* group)
    {
        auto made = std::make_unique<TbTbGaugeGroup>(wxNewId(), layout.get());
        for (int kind : TbTbGaugeGroup::neededTypes())
            layout->registerTool(kind, made.get());
        // Registration has to come first, since the manager reaches the tool through the layout as
        // an object of kind 15. The test confirms this by comparing getManager with the fixture's
        // manager.
        layout->SendObject(15, &groups, wxEmptyString);
        made->setGroupDesc(GaugeGroupDesc(1, group));
        return made;
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<FrameLayoutHandler> layout;
    GaugeGroupManager groups;
};
} // namespace

TEST_F(GaugeGroupToolTest, TheToolOfAGroupFollowsItsShowsAndHides)
{
    std::unique_ptr<TbTbGaugeGroup> race = tool("Race");
    std::unique_ptr<TbTbGaugeGroup> other = tool("Other");
    EXPECT_EQ(race->getManager(), &groups);
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_HIDDEN) << "every icon starts dark";
    EXPECT_EQ(TbTbGaugeGroup::neededTypes(), (std::vector<int>{15, 17, 16}));

    // A successful show or hide returns 1. The second hide below returns -1, as the group is no
    // longer shown, and leaves the state as it was.
    ASSERT_EQ(groups.showGroup("Race", false), 1);
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_SHOWN);
    EXPECT_EQ(other->getState(), TbTbGaugeGroup::STATE_HIDDEN) << "another group's notice";
    ASSERT_EQ(groups.hideGroup("Race", true), 1);
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_HIDDEN);
    EXPECT_EQ(groups.hideGroup("Race", true), -1);
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_HIDDEN) << "no notice for a group not shown";
    EXPECT_TRUE(race->SendObject(99, nullptr, "Race")) << "other kinds are taken and ignored";
    EXPECT_EQ(race->getState(), TbTbGaugeGroup::STATE_HIDDEN);
}
