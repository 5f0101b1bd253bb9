/*
 * Counts how often viewers are updated after packets, burns and reads. The manager posts its
 * refreshes, so a test first acts, then drains the event queue and compares the count. A phase 2
 * marker closes the manager's refresh gate and a phase 3 marker opens it again; in between, page
 * blocks are stored but cause no update. Later tests cover the event class itself and viewers that
 * change the registry in the middle of a refresh.
 */
#include "ManagerTestSupport.h"

#include "ecudata/staticdata/QuorControlEvent.h"

#include <wx/app.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Refreshes are posted events; they run when the application's event loop gets to them.
class STDataMgrFacadeRefreshTest : public ManagerFixture
{
protected:
    STDataMgrFacadeRefreshTest() { manager.registerViewer(&viewer); }
    // Runs while both the viewer and the base fixture's manager still exist, so the manager is not
    // left with a pointer to a destroyed viewer.
    ~STDataMgrFacadeRefreshTest() override { manager.unregisterViewer(&viewer); }

    // Delivers what is queued and returns the updates since the previous call. The counter goes
    // back to zero, so each expectation covers only the steps just before it.
    int refreshes()
    {
        wxTheApp->ProcessPendingEvents();
        const int count = viewer.updates;
        viewer.updates = 0;
        return count;
    }

    CountingViewer viewer;
};
}

TEST_F(STDataMgrFacadeRefreshTest, ARefreshRunsLaterFromTheEventLoop)
{
    manager.refreshViewers();
    manager.postRefresh();
    EXPECT_EQ(viewer.updates, 0);
    // Two requests give two updates; they are not merged into one.
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(STDataMgrFacadeRefreshTest, APageTransferRefreshesOnceAtItsEnd)
{
    EXPECT_TRUE(manager.isRefreshGateOpen());
    manager.processPacket(block(1));
    EXPECT_EQ(refreshes(), 1);

    manager.setOnline(true);
    manager.processPacket(marker(2));
    manager.processPacket(block(2));
    manager.processPacket(block(3));
    EXPECT_EQ(refreshes(), 0);
    EXPECT_FALSE(manager.isRefreshGateOpen());
    manager.processPacket(marker(3));
    EXPECT_EQ(refreshes(), 1);
    // The closed gate holds back the update, not the data: the last block is already in the
    // working model.
    EXPECT_EQ(working.getRawData(2, 0), 3);

    // Other phases and markers without a payload leave the gate as it is.
    manager.processPacket(marker(7));
    manager.processPacket(packetOf(146, {}));
    EXPECT_EQ(refreshes(), 2);
}

TEST_F(STDataMgrFacadeRefreshTest, ALostEndMarkerDoesNotSilenceTheViewers)
{
    manager.setOnline(true);
    manager.processPacket(marker(2));
    // Going offline opens the gate, or the block below would be stored without any update.
    manager.setOnline(false);
    manager.processPacket(block(1));
    EXPECT_EQ(refreshes(), 1);

    manager.setOnline(true);
    manager.processPacket(marker(2));
    manager.resetInput();
    manager.processPacket(block(1));
    EXPECT_EQ(refreshes(), 1);
}

TEST_F(STDataMgrFacadeRefreshTest, EachManagerHasItsOwnGate)
{
    // A separate log viewer's transfer must not silence the main window's viewers.
    STDataMgrFacade other;
    CountingViewer otherViewer;
    other.registerViewer(&otherViewer);
    manager.processPacket(marker(2));
    EXPECT_FALSE(manager.isRefreshGateOpen());
    EXPECT_TRUE(other.isRefreshGateOpen());
    other.processPacket(block(1));
    // The queue is drained directly because refreshes() reads the fixture's viewer, not this one.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(otherViewer.updates, 1);
    manager.processPacket(marker(3));
    EXPECT_TRUE(manager.isRefreshGateOpen());
    other.unregisterViewer(&otherViewer);
}

TEST_F(STDataMgrFacadeRefreshTest, SyncingRefreshesForEveryPacketAndLeavesTheGate)
{
    manager.setSyncing(true);
    manager.processPacket(marker(2));
    EXPECT_TRUE(manager.isRefreshGateOpen());
    manager.processPacket(block(4));
    // One update for the marker and one for the block. The block itself stays out of the working
    // model.
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(working.getRawData(2, 0), 0);
}

TEST_F(STDataMgrFacadeRefreshTest, BurnsAndOfflineReadsRefresh)
{
    manager.burn();
    manager.read();
    viewer.pages = {2};
    manager.requestReadPage();
    // One each for the burn, the full read and the page read.
    EXPECT_EQ(refreshes(), 3);

    // Online the answers bring the refresh.
    manager.setOnline(true);
    manager.read();
    manager.requestReadPage();
    EXPECT_EQ(refreshes(), 0);
    manager.burn();
    EXPECT_EQ(refreshes(), 1);
}

TEST(QuorControlEventTest, ClonesAndIsCreatableByName)
{
    QuorControlEvent event(5);
    // Clone() hands over a new heap object, so the test has to own it.
    const std::unique_ptr<wxEvent> copy(event.Clone());
    EXPECT_EQ(copy->GetId(), 5);
    EXPECT_EQ(copy->GetEventType(), QUOR_CONTROL_EVENT);
    // Gives null unless the class is registered with wxWidgets' run-time class information under
    // this name.
    const std::unique_ptr<wxObject> made(wxCreateDynamicObject("QuorControlEvent"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<wxEvent*>(dynamic_cast<QuorControlEvent*>(made.get()))->GetEventType(),
              QUOR_CONTROL_EVENT);
}

namespace
{
// A viewer that takes others out of the manager when it updates, as an editor that switches
// its content does.
class SwitchingViewer : public STDataViewerBase
{
public:
    void update() override
    {
        ++updates;
        // An empty std::function throws when called, and the second refresh below runs with none
        // set.
        if (onUpdate)
            onUpdate();
    }
    void requestRead() override {}
    void storeValues() override {}
    void commitValues() override {}

    std::function<void()> onUpdate;
    int updates = 0;
};
}

TEST_F(STDataMgrFacadeRefreshTest, RefreshSkipsViewersUnregisteredDuringItAndVisitsTheRestOnce)
{
    SwitchingViewer switching;
    CountingViewer removed;
    CountingViewer kept;
    CountingViewer added;
    manager.registerViewer(&switching);
    manager.registerViewer(&removed);
    manager.registerViewer(&kept);
    // Runs in the middle of the walk: removed is registered after switching and has not been
    // reached yet.
    switching.onUpdate = [&] {
        manager.unregisterViewer(&removed);
        manager.registerViewer(&added);
    };
    manager.refreshViewers();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(switching.updates, 1);
    EXPECT_EQ(removed.updates, 0);
    EXPECT_EQ(kept.updates, 1);
    // Registered during the walk: its owner updates it; the next refresh does.
    EXPECT_EQ(added.updates, 0);
    // Without this the second refresh would change the registry again.
    switching.onUpdate = nullptr;
    manager.refreshViewers();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(added.updates, 1);
    EXPECT_EQ(kept.updates, 2);
    // The viewers are locals and must leave the manager before they die; removed is out already.
    // The casts give the list one element type.
    for (STDataViewerBase* viewer : {static_cast<STDataViewerBase*>(&switching), static_cast<STDataViewerBase*>(&kept),
                                     static_cast<STDataViewerBase*>(&added)})
        manager.unregisterViewer(viewer);
}
