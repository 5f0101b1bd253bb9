/*
 * Feeds hand-made frames holding isConfsw to a ConfigSwitchViewer and counts the page reads it
 * asks for. feedSwitchFrames() pushes the values straight into refresh(), CommandSink collects the
 * resulting commands and LogCapture the change message, so no link or manager is needed for those
 * tests. The last two tests go through an RTDataMgrFacade instead, one for the use count of the
 * symbol and one for how ConfigSwitchState turns the pushed value into an index and a file suffix.
 */
#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/ConfigSwitchState.h"
#include "ecudata/realtime/ConfigSwitchViewer.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/ReadAllPageCommand.h"

#include "LiveDataTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace LiveDataTestSupport;

namespace
{
class CommandSink : public CommandRequestBase
{
public:
    // Takes ownership of the command. It is kept until the sink goes, so readAlls() can still look
    // at its type.
    void request(QuorCommand* command) override { commands.emplace_back(command); }
    int readAlls() const
    {
        int n = 0;
        for (const auto& command : commands)
            n += dynamic_cast<ReadAllPageCommand*>(command.get()) != nullptr ? 1 : 0;
        return n;
    }

    std::vector<std::unique_ptr<QuorCommand>> commands;
};

void feedSwitchFrames(RTDataViewerBase& viewer, const std::vector<double>& values)
{
    for (double value : values)
    {
        // A new map for each value, so nothing the viewer leaves in one frame can reach the next.
        DoubleHash frame;
        frame["isConfsw"] = value;
        viewer.refresh(&frame);
    }
}

// The message ends with the state that was left, not the new one: going from 1 to 0 logs this text
// followed by 1.
const wxString kChanged = "ConfigSwitchViewer::refresh() - CONFIG SWITCH CHANGED - ";
}

TEST(ConfigSwitchViewerTest, ChangeOfTheActiveSetReadsEveryPageAgain)
{
    CommandSink sink;
    ConfigSwitchViewer viewer(&sink);
    LogCapture log;
    feedSwitchFrames(viewer, {1, 1});
    EXPECT_EQ(sink.readAlls(), 0);
    feedSwitchFrames(viewer, {0});
    EXPECT_EQ(sink.readAlls(), 1);
    EXPECT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(log.count(kChanged + "1"), 1u) << "the previous state";
    // The repeated 0 is silent and the 2 counts, so a change is a differing value and not just a
    // flip between 0 and 1.
    feedSwitchFrames(viewer, {0, 2});
    EXPECT_EQ(sink.readAlls(), 2);
    EXPECT_EQ(log.count(kChanged + "0"), 1u);
}

TEST(ConfigSwitchViewerTest, FirstValueOnlySetsTheReference)
{
    // Both values are tried because a viewer that started from a built-in 0 would pass with 0 and
    // fail with 1.
    for (double first : {0.0, 1.0})
    {
        CommandSink sink;
        ConfigSwitchViewer viewer(&sink);
        feedSwitchFrames(viewer, {first});
        EXPECT_TRUE(sink.commands.empty()) << first;
        // A frame that lacks isConfsw altogether must not count as a change either.
        DoubleHash without;
        viewer.refresh(&without);
        EXPECT_TRUE(sink.commands.empty());
    }
}

// The link lost and back with the set unchanged: the withdrawn value (the missing-value mark)
// is no change of the set, neither as it goes nor as the same set comes back; a real change
// after the outage still reads the pages.
TEST(ConfigSwitchViewerTest, AnOutageIsNoChangeOfTheSet)
{
    for (double set : {0.0, 1.0})
    {
        SCOPED_TRACE(set);
        CommandSink sink;
        ConfigSwitchViewer viewer(&sink);
        feedSwitchFrames(viewer, {set, set, LiveValue::kNone, LiveValue::kNone, set});
        EXPECT_EQ(sink.readAlls(), 0);
        // The reference outlives the outage: with set 0 the mark is passed over and the 1 that
        // follows is compared with the 0 from before it.
        feedSwitchFrames(viewer, {LiveValue::kNone, 1.0 - set});
        EXPECT_EQ(sink.readAlls(), 1);
    }
}

TEST(ConfigSwitchViewerTest, WithoutATargetTheChangeIsOnlyLogged)
{
    ConfigSwitchViewer viewer(nullptr);
    LogCapture log;
    feedSwitchFrames(viewer, {0, 1});
    EXPECT_EQ(log.count(kChanged + "0"), 1u);
    // With nothing to read the pages, the reference still follows the ECU: a repeat is no
    // change, the way back is one, told with the state it left.
    feedSwitchFrames(viewer, {1, 0});
    EXPECT_EQ(log.count(kChanged + "0"), 1u);
    EXPECT_EQ(log.count(kChanged + "1"), 1u);
    EXPECT_EQ(log.countContaining("CONFIG SWITCH CHANGED"), 2u);
}

TEST(ConfigSwitchViewerTest, RequestsItsSymbolOnceWhileRegistered)
{
    // Declared before the viewer's scope, so the manager outlives the viewer and can be asked for
    // the count afterwards.
    RTDataMgrFacade manager;
    CommandSink sink;
    {
        ConfigSwitchViewer viewer(&sink);
        viewer.m_manager = &manager;
        manager.registerViewer(&viewer);
        manager.purgeViewers();
        // Flagging the viewers as changed and purging again must not make the viewer request a
        // second time; the count stays at 1.
        manager.setViewersChanged();
        manager.purgeViewers();
        EXPECT_EQ(manager.getUseCount("isConfsw"), 1);
    }
    EXPECT_EQ(manager.getUseCount("isConfsw"), 0);
}

TEST(ConfigSwitchStateTest, ActiveSetAsIndexAndFileSuffix)
{
    SymbolMgr table;
    addChannel(table, "isConfsw", 20, 1);
    RTDataMgrFacade manager(&table);
    ConfigSwitchState state("isConfsw", &table);
    state.m_manager = &manager;
    manager.registerViewer(&state);
    EXPECT_EQ(state.getTableIndex(), -1);
    EXPECT_EQ(state.getFileSuffix(), "");

    state.configUpdated();
    manager.purgeViewers();
    const struct
    {
        double value;
        int index;
        // The index drops the fraction while the suffix needs exactly 0 or 1: 1.7 gives index 1
        // but no suffix, and 2 gives index 2 with none.
        const char* suffix;
    } cases[] = {{0, 0, "-A"}, {1, 1, "-B"}, {1.7, 1, ""}, {2, 2, ""}};
    for (const auto& row : cases)
    {
        (*manager.getValueMap())["isConfsw"] = row.value;
        manager.pushValues();
        EXPECT_EQ(state.getTableIndex(), row.index) << row.value;
        EXPECT_EQ(state.getFileSuffix(), row.suffix) << row.value;
    }
}
