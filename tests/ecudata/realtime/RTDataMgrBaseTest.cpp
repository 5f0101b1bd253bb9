/*
 * Checks how the live-data manager keeps viewers in slots and passes them one shared value map. An
 * update first purges the slots and, after a marked change, asks viewers for their symbols; then
 * it updates the input, and only if that succeeds does it push the map. Unregistering empties a
 * slot at once but leaves its removal to the next purge, which lets viewers leave in the middle of
 * a push. The viewers here merely record what they are told, so tests read the order and number of
 * calls from them.
 */
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Stores the address of each pushed map rather than its contents, so tests can tell whether pushes
// share one map. The symbol methods only count calls and need no manager.
class CountingViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        maps.push_back(values);
        // The hook runs after the push is recorded, so a viewer that leaves inside it still shows
        // this refresh. An empty std::function throws when called, hence the test.
        if (onRefresh)
            onRefresh();
    }
    void registerSymbols() override { ++symbolRequests; }
    void unregisterSymbols() override { ++symbolReleases; }
    void SetValueIdx(int) override {}

    std::vector<DoubleHash*> maps;
    int symbolRequests = 0;
    int symbolReleases = 0;
    std::function<void()> onRefresh;
};

// Replaces the input step with a fixed error, so the code returned by updateViewers() can be
// traced back to it.
class FailingInputMgr : public RTDataMgrFacade
{
public:
    int updateViewerModel() override { return -3; }
};
} // namespace

TEST(RTDataMgrBaseTest, RegisteredViewerIsMarkedAndRefreshedWithTheManagersValueMap)
{
    RTDataMgrFacade manager;
    CountingViewer a;
    CountingViewer b;
    manager.registerViewer(&a);
    manager.registerViewer(&b);
    EXPECT_TRUE(a.m_registered);
    EXPECT_EQ(a.m_manager, nullptr) << "the caller stores the manager, not the registry";

    EXPECT_EQ(manager.updateViewers(), 0);
    EXPECT_EQ(manager.updateViewers(), 0);
    ASSERT_EQ(a.maps.size(), 2u);
    ASSERT_EQ(b.maps.size(), 2u);
    ASSERT_NE(a.maps[0], nullptr);
    EXPECT_EQ(a.maps[0], a.maps[1]);
    EXPECT_EQ(a.maps[0], b.maps[0]);
}

// Registration does not filter duplicates. Symbols are asked for once per slot too, so a viewer
// that counts its requests has to guard against the second call itself.
TEST(RTDataMgrBaseTest, ViewerRegisteredTwiceTakesTwoSlotsAndIsRefreshedTwicePerPush)
{
    RTDataMgrFacade manager;
    CountingViewer viewer;
    manager.registerViewer(&viewer);
    manager.registerViewer(&viewer);
    EXPECT_EQ(manager.getViewerCount(), 2);

    manager.updateViewers();
    EXPECT_EQ(viewer.maps.size(), 2u);
    EXPECT_EQ(viewer.symbolRequests, 2);
}

TEST(RTDataMgrBaseTest, UnregisterLeavesAnEmptySlotThatTheNextPurgeRemoves)
{
    RTDataMgrFacade manager;
    CountingViewer leaving;
    CountingViewer staying;
    manager.registerViewer(&leaving);
    manager.registerViewer(&staying);
    manager.updateViewers();

    manager.unregisterViewer(&leaving);
    EXPECT_FALSE(leaving.m_registered);
    EXPECT_EQ(leaving.symbolReleases, 1);
    EXPECT_EQ(manager.getViewerCount(), 2);
    // pushValues() runs no purge, so it has to step over the empty slot.
    manager.pushValues();
    EXPECT_EQ(leaving.maps.size(), 1u);
    EXPECT_EQ(staying.maps.size(), 2u);

    manager.updateViewers();
    EXPECT_EQ(manager.getViewerCount(), 1);
    EXPECT_EQ(leaving.maps.size(), 1u);
    // One push from the first update, one from the direct push and one after the purge.
    EXPECT_EQ(staying.maps.size(), 3u);
}

TEST(RTDataMgrBaseTest, UnregisterOfAViewerRegisteredTwiceEmptiesBothSlots)
{
    RTDataMgrFacade manager;
    auto viewer = std::make_unique<CountingViewer>();
    manager.registerViewer(viewer.get());
    manager.registerViewer(viewer.get());
    manager.unregisterViewer(viewer.get());
    // Symbols are released once per unregister call, not once per slot.
    EXPECT_EQ(viewer->symbolReleases, 1);
    viewer.reset();

    // A left slot would now hold a deleted viewer.
    EXPECT_EQ(manager.updateViewers(), 0);
    EXPECT_EQ(manager.getViewerCount(), 0);
}

TEST(RTDataMgrBaseTest, UnregisterOfANullOrUnknownViewerChangesNothing)
{
    RTDataMgrFacade manager;
    CountingViewer known;
    CountingViewer stranger;
    // The flag is set by hand so that the test fails if the manager goes by the flag instead of
    // looking for the viewer in its slots.
    stranger.m_registered = true;
    manager.registerViewer(&known);
    manager.updateViewers();

    manager.unregisterViewer(nullptr);
    manager.unregisterViewer(&stranger);
    EXPECT_TRUE(stranger.m_registered);
    EXPECT_EQ(stranger.symbolReleases, 0);
    manager.updateViewers();
    // A marked change would have made the last update ask for symbols again, giving 2.
    EXPECT_EQ(known.symbolRequests, 1) << "no change was marked";
    EXPECT_EQ(known.maps.size(), 2u);
}

TEST(RTDataMgrBaseTest, ViewerLeavingInsideItsRefreshStillLetsTheOthersBeRefreshed)
{
    RTDataMgrFacade manager;
    CountingViewer first;
    CountingViewer second;
    CountingViewer third;
    manager.registerViewer(&first);
    manager.registerViewer(&second);
    manager.registerViewer(&third);
    // Removes the viewer being refreshed and one already passed. Because slots are emptied in
    // place, the third keeps its position and the running loop still reaches it.
    second.onRefresh = [&] {
        manager.unregisterViewer(&second);
        manager.unregisterViewer(&first);
    };

    manager.updateViewers();
    EXPECT_EQ(first.maps.size(), 1u);
    EXPECT_EQ(second.maps.size(), 1u);
    EXPECT_EQ(third.maps.size(), 1u);
    EXPECT_EQ(manager.getViewerCount(), 3);

    manager.updateViewers();
    EXPECT_EQ(manager.getViewerCount(), 1);
    EXPECT_EQ(third.maps.size(), 2u);
    EXPECT_EQ(second.maps.size(), 1u);
}

TEST(RTDataMgrBaseTest, ViewersBringTheirSymbolsUpToDateOnlyAfterAChange)
{
    RTDataMgrFacade manager;
    CountingViewer viewer;
    manager.registerViewer(&viewer);
    manager.updateViewers();
    manager.updateViewers();
    // Registering marks the change and the first purge uses it up, so the second update asks for
    // nothing.
    EXPECT_EQ(viewer.symbolRequests, 1);

    manager.setViewersChanged();
    manager.updateViewers();
    EXPECT_EQ(viewer.symbolRequests, 2);
}

TEST(RTDataMgrBaseTest, UpdateWithoutAnInputLogsTheMissingInputAndStillPushes)
{
    RTDataMgrFacade manager;
    CountingViewer viewer;
    manager.registerViewer(&viewer);
    LogCapture log;
    // A missing input is logged but is not a failure: the result stays 0 and the push goes ahead,
    // unlike the -3 of a failing input.
    EXPECT_EQ(manager.updateViewers(), 0);
    EXPECT_TRUE(log.contains("RTDataMgrFacade::updateViewerModel() ERROR: m_currInput == NULL"));
    EXPECT_EQ(viewer.maps.size(), 1u);
}

TEST(RTDataMgrBaseTest, FailedInputUpdateIsReturnedAndPushesNothing)
{
    FailingInputMgr manager;
    CountingViewer viewer;
    manager.registerViewer(&viewer);
    LogCapture log;
    EXPECT_EQ(manager.updateViewers(), -3);
    EXPECT_TRUE(log.contains("RTDataMgrBase::updateViewers() refresh failed"));
    EXPECT_TRUE(viewer.maps.empty());
    EXPECT_EQ(viewer.symbolRequests, 1) << "the purge ran before the input";
}

TEST(RTDataMgrBaseTest, FacadeIsCreatableByClassNameAsALiveDataManager)
{
    // wxWidgets looks the name up in its run-time class table and returns null for one it does not
    // know. The caller owns the new object, so it goes straight into a unique_ptr.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("RTDataMgrFacade"));
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(wxCLASSINFO(RTDataMgrBase)));
    EXPECT_EQ(wxString(wxCLASSINFO(RTDataMgrBase)->GetClassName()), "RTDataMgrBase");
    EXPECT_EQ(static_cast<RTDataMgrFacade*>(object.get())->getViewerCount(), 0);
}

namespace
{
// Keeps what it was pushed for the names it asked for, and whether it was told its values went.
class ReadingViewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        // Values are copied out because the manager goes on changing its map. Names from earlier
        // pushes stay here until overwritten, so a key in this map does not prove that the latest
        // push had it.
        for (const auto& entry : *values)
            seen[entry.first] = entry.second;
    }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}
    void withdrawValues() override { ++withdrawn; }

    DoubleHash seen;
    int withdrawn = 0;
};
} // namespace

// A newly asked-for name has no value until a frame brings one: a push before that must not
// show a made-up 0 as a reading.
TEST(RTDataMgrBaseTest, ANewlyRequestedNameHoldsNoValueUntilAFrameWritesIt)
{
    RTDataMgrFacade manager;
    ReadingViewer viewer;
    manager.registerViewer(&viewer);
    manager.requestSymbol("rpm");
    // The request alone only raises a count; the purge puts the name into the map, and it needs at
    // least one viewer slot to run.
    manager.purgeViewers();
    manager.pushValues();
    ASSERT_EQ(viewer.seen.count("rpm"), 1u);
    EXPECT_DOUBLE_EQ(viewer.seen["rpm"], -1e6);
    // Pins the constant to the literal used in these tests, so a change to either shows up here.
    EXPECT_DOUBLE_EQ(LiveValue::kNone, -1e6);
}

// The link goes: every viewer is told, and a later frame that writes only some names leaves
// the others without a value instead of mixing in the lost link's readings.
TEST(RTDataMgrBaseTest, WithdrawnValuesAreToldToEveryViewerAndNotMixedIntoTheNextFrame)
{
    RTDataMgrFacade manager;
    ReadingViewer a;
    ReadingViewer b;
    manager.registerViewer(&a);
    manager.registerViewer(&b);
    manager.requestSymbol("rpm");
    manager.requestSymbol("tps");
    manager.purgeViewers();
    // This is the manager's own map, so writing to it takes the place of a decoded frame, and the
    // reference also shows what withdrawing does to it.
    DoubleHash& values = *manager.getValueMap();
    values["rpm"] = 870.0;
    values["tps"] = 15.0;
    values["time"] = 12.5;
    manager.pushValues();
    EXPECT_DOUBLE_EQ(a.seen["tps"], 15.0);

    manager.withdrawValues();
    EXPECT_EQ(a.withdrawn, 1);
    EXPECT_EQ(b.withdrawn, 1);
    // Withdrawn names stay in the map with the no-value mark instead of being erased.
    EXPECT_DOUBLE_EQ(values["rpm"], -1e6);
    EXPECT_DOUBLE_EQ(values["tps"], -1e6);
    EXPECT_DOUBLE_EQ(values["time"], 12.5) << "a key nobody requested is not the link's to take";

    // The first frame of the new link brings the engine speed only.
    values["rpm"] = 0.0;
    manager.pushValues();
    // 0 is a real reading here and must stay distinct from the no-value mark of -1e6.
    EXPECT_DOUBLE_EQ(a.seen["rpm"], 0.0);
    EXPECT_DOUBLE_EQ(a.seen["tps"], -1e6) << "the old link's throttle must not show beside the new speed";
}
