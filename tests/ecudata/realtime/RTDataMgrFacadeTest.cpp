/*
 * Runs the facade with a VORU input over a small symbol table and follows a frame from packet to
 * viewer. onPacket() purges the viewers, which request their names, and decodes the frame into the
 * manager's value map; notifyViewers() then pushes that map, subject to the refresh interval.
 * Names are held by use counts and leave the map when the last request is released. The table
 * serves as both the manager's name filter and the input's description, so one change to it
 * affects requests and decoding alike. Further tests cover switching inputs, reloading the table
 * on another thread and withdrawing one source's values.
 */
#include "ecudata/realtime/RTDataInputVORU.h"
#include "foundation/common/LiveValue.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"
#include "formats/description/MTConfigData.h"

#include "LiveDataTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/stopwatch.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace LiveDataTestSupport;

namespace
{
// Requests its names at every purge that asks it to, and records what each push brought.
class NamesViewer : public RTDataViewerBase
{
public:
    NamesViewer(RTDataMgrBase& manager, std::vector<wxString> wanted) : names(std::move(wanted))
    {
        // Registering does not store the manager in the viewer, so the viewer does it here; its
        // symbol methods depend on it.
        m_manager = &manager;
    }
    // Leaves the manager before the memory goes, so no slot keeps a dead pointer. The manager's
    // call back to unregisterSymbols() still lands in this class, because its destructor body is
    // running. A viewer must therefore be destroyed before its manager.
    ~NamesViewer() override
    {
        if (m_manager != nullptr)
            m_manager->unregisterViewer(this);
    }

    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        // Copies the whole map, since the manager reuses and overwrites the same one for later
        // frames.
        pushes.push_back(*values);
        // Milliseconds since this viewer was constructed, which is when a wxStopWatch starts.
        pushTimes.push_back(clock.Time());
    }
    void registerSymbols() override
    {
        // The manager may call this at several purges. Without the guard each call would raise the
        // use counts, and the single release would no longer bring them back to 0.
        if (requested)
            return;
        for (const wxString& name : names)
            m_manager->requestSymbol(name);
        requested = true;
    }
    void unregisterSymbols() override
    {
        // Keeps releases paired with requests, so a viewer that never requested cannot take away a
        // count held by another.
        if (!requested)
            return;
        for (const wxString& name : names)
            m_manager->releaseSymbol(name);
        requested = false;
    }
    void SetValueIdx(int) override {}
    void withdrawValues() override { ++withdrawn; }

    std::vector<wxString> names;
    bool requested = false;
    int withdrawn = 0;
    std::vector<DoubleHash> pushes;
    std::vector<long> pushTimes;
    wxStopWatch clock;
};

// An input that tells when it goes.
class TracedInput : public RTDataInputBase
{
public:
    TracedInput(int id, bool* destroyed) : m_id(id), m_destroyed(destroyed) {}
    ~TracedInput() override
    {
        if (m_destroyed != nullptr)
            *m_destroyed = true;
    }

    void prepare() override {}
    // Writes directly into the map shared with the manager, so the value shows up in the push that
    // follows a successful update.
    int updateViewerModel() override
    {
        (*m_values)["rpm"] = 77.0;
        return 0;
    }
    int poll() override { return 3; }
    double getValue(const wxString&) override { return 5.5; }
    bool accepts(int kind) override { return kind == 1; }
    bool isReady() override { return true; }
    int getId() override { return m_id; }
    void reset() override { ++resets; }

    int resets = 0;

private:
    int m_id;
    bool* m_destroyed;
};

class RTDataMgrFacadeTest : public testing::Test
{
protected:
    // The manager and input are given addresses of table and full, so those members are declared
    // first and exist by then. The table is filled before the input is set.
    RTDataMgrFacadeTest() : manager(&table), input(&table, &full)
    {
        describe();
        manager.setInput(&input);
    }

    // Two raw channels and two calculated ones, where the second builds on the first: rpm 1000
    // gives rpmPlus 1001 and rpmTwice 2002. The dependencies are worked out last, once every
    // symbol is in the table. It is a separate method because the threading test calls it again
    // after clearing the table.
    void describe()
    {
        addChannel(table, "rpm", 0, 2);
        addChannel(table, "map", 2, 1);
        addCalculated(table, "rpmPlus", "{rpm + 1}");
        addCalculated(table, "rpmTwice", "{rpmPlus * 2}");
        dependencies(table);
    }

    // The layout has to match describe(): rpm takes bytes 0 and 1, high byte first, and map takes
    // byte 2. For example, rpm 1200 is sent as 0x04, 0xB0.
    static VORUPacket frame(uint16_t rpm, uint8_t map = 0)
    {
        return realtimeFrame(1, Bytes{uint8_t(rpm >> 8), uint8_t(rpm), map});
    }

    SymbolMgr table;
    DoubleHash full;
    RTDataMgrFacade manager;
    RTDataInputVORU input;
};
}

TEST_F(RTDataMgrFacadeTest, NameStaysWhileOneOfTwoRequestsHoldsItAndGoesWithTheLast)
{
    NamesViewer first(manager, {"rpm"});
    NamesViewer second(manager, {"rpm"});
    manager.registerViewer(&first);
    manager.registerViewer(&second);
    ASSERT_TRUE(manager.onPacket(frame(1200)));
    // No purge was called by hand: onPacket() ran it, and each viewer made its request there.
    EXPECT_EQ(manager.getUseCount("rpm"), 2);
    EXPECT_DOUBLE_EQ((*manager.getValueMap())["rpm"], 1200.0);

    manager.releaseSymbol("rpm");
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 1u);
    manager.releaseSymbol("rpm");
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 0u) << "gone at once, before any purge";
    // One release more than there were requests. If the count fell to -1, the next request would
    // only bring it back to 0. The viewers still believe they hold the name, so their destructors
    // rely on the same floor.
    manager.releaseSymbol("rpm");
    EXPECT_EQ(manager.getUseCount("rpm"), 0) << "never below 0";
    manager.requestSymbol("rpm");
    EXPECT_EQ(manager.getUseCount("rpm"), 1);
}

TEST_F(RTDataMgrFacadeTest, NamesTheDescriptionLacksAreNotCounted)
{
    NamesViewer viewer(manager, {"rpm", "noSuchName"});
    manager.registerViewer(&viewer);
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("noSuchName"), 0);
    EXPECT_EQ(manager.getValueMap()->count("noSuchName"), 0u);
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 1u);

    // Without a filter every name counts.
    RTDataMgrFacade unfiltered;
    unfiltered.requestSymbol("noSuchName");
    EXPECT_EQ(unfiltered.getUseCount("noSuchName"), 1);
}

TEST_F(RTDataMgrFacadeTest, PurgeKeepsValuesOfNamesStillWantedAndKeysNobodyRequested)
{
    NamesViewer viewer(manager, {"rpm"});
    manager.registerViewer(&viewer);
    ASSERT_TRUE(manager.onPacket(frame(900)));
    (*manager.getValueMap())["time"] = 4.0;
    // Without a marked change the purge would have nothing to do, and the check that values
    // survive it would prove nothing.
    manager.setViewersChanged();
    manager.purgeViewers();
    EXPECT_DOUBLE_EQ((*manager.getValueMap())["rpm"], 900.0);
    EXPECT_DOUBLE_EQ((*manager.getValueMap())["time"], 4.0);
}

TEST_F(RTDataMgrFacadeTest, PurgeWithoutViewersLeavesTheChangeForLater)
{
    manager.requestSymbol("rpm");
    manager.purgeViewers();
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 0u) << "no slot, no purge";
    // This viewer asks for no names, so only the request made before the first purge can bring rpm
    // into the map.
    NamesViewer viewer(manager, {});
    manager.registerViewer(&viewer);
    manager.purgeViewers();
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 1u);
}

TEST_F(RTDataMgrFacadeTest, FrameReachesTheViewersWithItsRequestedAndCalculatedNames)
{
    NamesViewer viewer(manager, {"rpm", "rpmTwice"});
    manager.registerViewer(&viewer);
    ASSERT_TRUE(manager.onPacket(frame(1000)));
    manager.notifyViewers();
    ASSERT_EQ(viewer.pushes.size(), 1u);
    DoubleHash pushed = viewer.pushes[0];
    // rpmPlus is needed to calculate rpmTwice, but nobody requested it, so it is not pushed.
    EXPECT_EQ(pushed.size(), 2u) << "only requested names";
    EXPECT_DOUBLE_EQ(pushed["rpm"], 1000.0);
    EXPECT_DOUBLE_EQ(pushed["rpmTwice"], 2002.0);
    EXPECT_DOUBLE_EQ(full["map"], 0.0) << "the full map has the whole page";
}

// The link reads a firmware's description anew on its own thread, holding the description's
// change lock, while frames go on being decoded on the GUI thread: no frame is decoded by
// symbols being freed or half read in, and every frame is decoded whole by one description.
TEST_F(RTDataMgrFacadeTest, FramesDecodedWhileTheDescriptionIsReadAnewOnAnotherThreadUseOneWholeDescription)
{
    NamesViewer viewer(manager, {"rpm", "rpmTwice"});
    manager.registerViewer(&viewer);
    std::atomic<bool> done{false};
    std::atomic<int> readings{0};
    std::thread link([&] {
        while (!done)
        {
            // The lock covers both clearing and refilling, because in between the table is empty
            // or only partly described. It is released at the end of each pass, which gives the
            // decoding thread its turn.
            std::lock_guard<std::recursive_mutex> change(MTConfigData::globalChange());
            table.clear();
            describe();
            ++readings;
        }
    });
    int decoded = 0;
    bool whole = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    // Runs for at least 700 ms, and longer if the other thread has not yet reloaded the table 20
    // times, so a slow machine still gets real overlap. The first wrong frame ends it.
    while (whole && (std::chrono::steady_clock::now() < until || readings < 20))
    {
        // The speed changes with every decoded frame, from 1000 up to 1999 and round again, so an
        // rpmTwice left over from the frame before does not match.
        const uint16_t rpm = static_cast<uint16_t>(1000 + decoded % 1000);
        if (manager.onPacket(frame(rpm)))
        {
            manager.notifyViewers();
            ++decoded;
        }
        if (!viewer.pushes.empty())
        {
            DoubleHash pushed = viewer.pushes.back();
            // Both values must come from the same frame and description: rpm 1500 has to go with 2
            // x 1501 = 3002.
            if (pushed.count("rpmTwice") != 0 && pushed["rpmTwice"] != 2.0 * (pushed["rpm"] + 1))
            {
                // Records the failure without returning. An ASSERT here would leave the function
                // with the thread still joinable, and its destructor would end the whole program.
                ADD_FAILURE() << "frame " << decoded << ": rpm " << pushed["rpm"] << ", rpmTwice " << pushed["rpmTwice"];
                whole = false;
            }
            // Emptied each time so that the next check sees only a new push and the list does not
            // grow during the run.
            viewer.pushes.clear();
        }
    }
    done = true;
    link.join();
    EXPECT_GT(decoded, 20);
    EXPECT_GE(readings.load(), 20);
}

TEST_F(RTDataMgrFacadeTest, PacketOfAnotherTypeIsRefusedWithoutAPurge)
{
    NamesViewer viewer(manager, {"rpm"});
    manager.registerViewer(&viewer);
    EXPECT_FALSE(manager.onPacket(packet(5, Bytes{1, 0, 0, 0})));
    EXPECT_FALSE(viewer.requested) << "no purge ran";
    EXPECT_EQ(manager.getUseCount("rpm"), 0);
    // The packet was turned away before decoding, so not even the full map was touched.
    EXPECT_TRUE(full.empty());
    EXPECT_TRUE(manager.onPacket(frame(3)));
    EXPECT_TRUE(viewer.requested);
}

TEST_F(RTDataMgrFacadeTest, SecondInputUnderAnIdDestroysTheFirstAndEmptiesTheValueMap)
{
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new TracedInput(5, &firstGone);
    auto* second = new TracedInput(5, &secondGone);
    manager.requestSymbol("rpm");
    // Puts the requested name into the map without a viewer or purge, so that finding the map
    // empty after addInput() means something.
    manager.rebuildValueMap();
    manager.addInput(first);
    EXPECT_TRUE(manager.getValueMap()->empty());
    EXPECT_EQ(first->getManager(), &manager);
    EXPECT_EQ(first->getValueMap(), manager.getValueMap());
    // The added input becomes the current one at once, although it is not activated.
    EXPECT_EQ(manager.getCurrentInputId(), 5);
    EXPECT_FALSE(first->isActive()) << "adding does not activate";

    (*manager.getValueMap())["rpm"] = 1.0;
    // Replacing destroys the input stored under the same id, so passing the same pointer again has
    // to be recognised or it would delete itself.
    manager.addInput(first);
    EXPECT_FALSE(firstGone) << "the same input again stays";
    manager.addInput(second);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(manager.getValueMap()->empty());
    EXPECT_EQ(manager.getCurrentInputId(), 5);

    // 12 is the id the VORU input reports. It was kept under that id while input 5 was current, so
    // it can be selected again.
    manager.selectInput(12);
    EXPECT_TRUE(input.isActive());
    // Null means no current input. The stored inputs remain, which is why id 5 can still be
    // selected below.
    manager.addInput(nullptr);
    EXPECT_EQ(manager.getCurrentInputId(), 0);
    EXPECT_FALSE(input.isActive()) << "no longer current, so no longer active";
    manager.selectInput(5);
    EXPECT_TRUE(second->isActive());
    EXPECT_FALSE(secondGone) << "the facade destroys only replaced inputs";
    // The first input was destroyed when it was replaced; this one never was, so the test has to
    // delete it.
    delete second;
}

TEST_F(RTDataMgrFacadeTest, CurrentInputAnswersForTheManager)
{
    TracedInput other(5, nullptr);
    EXPECT_EQ(manager.getCurrentInputId(), 12);
    EXPECT_TRUE(input.isActive());
    // No frame has been decoded yet, and the VORU input answers -1. The other input gives 5.5 for
    // any name, and without an input the answer is 0.
    EXPECT_DOUBLE_EQ(manager.getValue("rpm"), -1.0);
    EXPECT_EQ(manager.updateViewerModel(), 0);

    // Unlike addInput(), setInput() also moves the active state from the old input to the new one.
    manager.setInput(&other);
    EXPECT_FALSE(input.isActive());
    EXPECT_TRUE(other.isActive());
    EXPECT_EQ(manager.poll(), 3);
    EXPECT_TRUE(manager.accepts(1));
    EXPECT_FALSE(manager.accepts(2));
    EXPECT_DOUBLE_EQ(manager.getValue("x"), 5.5);
    EXPECT_TRUE(manager.isCurrentInputReady());
    manager.reset();
    EXPECT_EQ(other.resets, 1);
    // pollInput() goes by id and not by the current input. An unknown id gives 0, the same result
    // as the idle VORU input.
    EXPECT_EQ(manager.pollInput(5), 3);
    EXPECT_EQ(manager.pollInput(12), 0);
    EXPECT_EQ(manager.pollInput(7), 0);

    NamesViewer viewer(manager, {"rpm"});
    manager.registerViewer(&viewer);
    EXPECT_EQ(manager.updateViewers(), 0);
    ASSERT_EQ(viewer.pushes.size(), 1u);
    EXPECT_DOUBLE_EQ(viewer.pushes[0]["rpm"], 77.0);

    LogCapture log;
    EXPECT_FALSE(manager.onPacket(frame(1))) << "packets are for the VORU input";
    EXPECT_EQ(log.countContaining("without a VORU input"), 1u);

    EXPECT_TRUE(manager.isSymbolAvailable("rpm"));
    // With a current input, availability does not depend on a request; once no input is current,
    // even rpm is unavailable.
    EXPECT_TRUE(manager.isSymbolAvailable("neverRequested"));

    // Id 0 selects no input. From here each query has to give its neutral answer, 0 or false, and
    // reset() has to return without an input to pass the call to.
    manager.selectInput(0);
    EXPECT_FALSE(other.isActive());
    EXPECT_EQ(manager.getCurrentInputId(), 0);
    EXPECT_FALSE(manager.isSymbolAvailable("rpm"));
    EXPECT_EQ(manager.poll(), 0);
    EXPECT_FALSE(manager.accepts(1));
    EXPECT_DOUBLE_EQ(manager.getValue("x"), 0.0);
    EXPECT_FALSE(manager.isCurrentInputReady());
    manager.reset();

    manager.selectInput(99);
    EXPECT_EQ(manager.getCurrentInputId(), 0) << "an unknown id changes nothing";
}

TEST_F(RTDataMgrFacadeTest, DetachAllViewersReleasesEverySymbolAndEmptiesEverySlot)
{
    NamesViewer a(manager, {"rpm"});
    NamesViewer b(manager, {"rpm", "map"});
    manager.registerViewer(&a);
    manager.registerViewer(&b);
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("rpm"), 2);
    // Gives back both viewers' requests, two for rpm and one for map, so the value map ends up
    // empty as well.
    manager.detachAllViewers();
    EXPECT_EQ(manager.getUseCount("rpm"), 0);
    EXPECT_EQ(manager.getUseCount("map"), 0);
    EXPECT_TRUE(manager.getValueMap()->empty());
    EXPECT_FALSE(a.m_registered);
    ASSERT_TRUE(manager.onPacket(frame(5)));
    manager.notifyViewers();
    EXPECT_TRUE(a.pushes.empty());
    // The slots were only emptied by the detach; the purge inside onPacket() then removed them.
    EXPECT_EQ(manager.getViewerCount(), 0);
}

TEST_F(RTDataMgrFacadeTest, WithoutAnIntervalEveryDecodedFrameIsPushed)
{
    NamesViewer viewer(manager, {"rpm"});
    manager.registerViewer(&viewer);
    for (uint16_t rpm = 1; rpm <= 5; ++rpm)
    {
        ASSERT_TRUE(manager.onPacket(frame(rpm)));
        // Decoding alone pushes nothing, so the five pushes come from these five calls.
        manager.notifyViewers();
    }
    ASSERT_EQ(viewer.pushes.size(), 5u);
    EXPECT_DOUBLE_EQ(viewer.pushes[4]["rpm"], 5.0);
}

TEST_F(RTDataMgrFacadeTest, IntervalThrottlesPushesButEveryFrameIsDecoded)
{
    // Frames arrive about 100 ms apart, so the first one to pass 250 ms is the third after a push.
    // Frames 1, 4, 7 and 10 would be pushed, four in all; the limits below leave room for timing.
    const int interval = 250;
    manager.setMinRefreshInterval(interval);
    NamesViewer viewer(manager, {"rpm"});
    manager.registerViewer(&viewer);
    std::vector<double> sent;
    for (uint16_t rpm = 1; rpm <= 12; ++rpm)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(manager.onPacket(frame(rpm)));
        sent.push_back(rpm);
        const size_t before = viewer.pushes.size();
        manager.notifyViewers();
        if (viewer.pushes.size() > before)
        {
            EXPECT_DOUBLE_EQ(viewer.pushes.back()["rpm"], rpm) << "a push carries the newest frame";
        }
        EXPECT_DOUBLE_EQ((*manager.getValueMap())["rpm"], rpm) << "decoding is not throttled";
    }
    ASSERT_FALSE(viewer.pushes.empty());
    // The 2 ms of slack allows for the viewer's clock counting in whole milliseconds, so that a
    // full interval can read slightly short.
    for (size_t i = 1; i < viewer.pushTimes.size(); ++i)
        EXPECT_GE(viewer.pushTimes[i] - viewer.pushTimes[i - 1], interval - 2) << i;
#ifndef TUNEBENCH_SANITIZED
    // 1.2 s of frames: at most one push in every 250 ms, so about one frame in three.
    EXPECT_GE(viewer.pushes.size(), 2u);
    // This limit depends on the loop keeping pace. If each frame took more than 250 ms, all twelve
    // could be pushed, so the count is checked only where TUNEBENCH_SANITIZED is not defined.
    EXPECT_LE(viewer.pushes.size(), 5u);
#endif
}

TEST_F(RTDataMgrFacadeTest, ViewersComingAndGoingBetweenFramesChangeTheNextFrame)
{
    auto first = std::make_unique<NamesViewer>(manager, std::vector<wxString>{"rpm", "rpmTwice"});
    manager.registerViewer(first.get());
    ASSERT_TRUE(manager.onPacket(frame(100, 7)));
    manager.notifyViewers();
    ASSERT_DOUBLE_EQ(first->pushes.back()["rpmTwice"], 202.0);

    // The destructor unregisters the viewer and releases rpm and rpmTwice, so both names leave the
    // map before the next frame is decoded.
    first.reset();
    NamesViewer second(manager, {"map", "rpmPlus"});
    manager.registerViewer(&second);
    ASSERT_TRUE(manager.onPacket(frame(200, 8)));
    manager.notifyViewers();
    ASSERT_EQ(second.pushes.size(), 1u);
    DoubleHash pushed = second.pushes[0];
    EXPECT_EQ(pushed.size(), 2u) << "the released names are gone";
    EXPECT_DOUBLE_EQ(pushed["map"], 8.0);
    EXPECT_DOUBLE_EQ(pushed["rpmPlus"], 201.0);

    // Released behind the viewer's back and with no change of viewers. The next frame still
    // carries the byte for map, but decoding must not put the name back.
    manager.releaseSymbol("map");
    ASSERT_TRUE(manager.onPacket(frame(300, 9)));
    manager.notifyViewers();
    EXPECT_EQ(second.pushes.back().count("map"), 0u) << "released without a purge";
    EXPECT_DOUBLE_EQ(second.pushes.back()["rpmPlus"], 301.0);
}

// The GPS receiver's packets come down the ECU's road. The ECU's link going is told to every
// viewer, and the receiver's values, still live, are pushed again at once; the receiver going
// is no news to the ECU's values: no viewer is told, and the push shows the ECU's as they were.
TEST_F(RTDataMgrFacadeTest, EachSourceWithdrawnTakesOnlyItsOwnValuesFromTheViewers)
{
    addChannel(table, "gpsLatitude", 3, 4, 0.000001, 0.0, true, 32);
    // The table gained a channel after the fixture described it, so the dependencies are worked
    // out again.
    dependencies(table);
    NamesViewer viewer(manager, {"rpm", "rpmTwice", "gpsLatitude"});
    manager.registerViewer(&viewer);
    // The 32 matches the one given to the channel above. The bytes 0x02D185DD are 47285725, and
    // times 0.000001 that is 47.285725.
    const VORUPacket gps = realtimeFrame(32, Bytes{0x02, 0xD1, 0x85, 0xDD});
    const struct
    {
        const char* road;
        int source;
        // The last three fields are expectations: whether the viewer's withdrawValues() is called,
        // and which source's values remain readable afterwards.
        bool told;
        bool ecuLive;
        bool gpsLive;
    } roads[] = {
        {"ECU link lost", RTDataMgrBase::SOURCE_ECU, true, false, true},
        {"GPS receiver lost", RTDataMgrBase::SOURCE_GPS, false, true, false},
        {"both lost", RTDataMgrBase::SOURCE_ECU | RTDataMgrBase::SOURCE_GPS, true, false, false},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        // Both sources send a frame again for each row, so every case starts with live values
        // whatever the row before withdrew.
        ASSERT_TRUE(manager.onPacket(frame(1000)));
        ASSERT_TRUE(manager.onPacket(gps));
        viewer.pushes.clear();
        viewer.withdrawn = 0;

        manager.withdrawValues(road.source);
        EXPECT_EQ(viewer.withdrawn, road.told ? 1 : 0);
        // The push comes from withdrawValues() itself, and it comes even when neither source is
        // left.
        ASSERT_EQ(viewer.pushes.size(), 1u) << "what stays live is shown at once";
        DoubleHash pushed = viewer.pushes.back();
        EXPECT_EQ(pushed["rpm"] > LiveValue::kNone, road.ecuLive) << pushed["rpm"];
        // A calculated name goes with the channel it is built from: without rpm there is no
        // rpmTwice.
        EXPECT_EQ(pushed["rpmTwice"] > LiveValue::kNone, road.ecuLive) << pushed["rpmTwice"];
        EXPECT_EQ(pushed["gpsLatitude"] > LiveValue::kNone, road.gpsLive) << pushed["gpsLatitude"];
        if (road.gpsLive)
        {
            EXPECT_NEAR(pushed["gpsLatitude"], 47.285725, 1e-9);
        }

        // The live source's next frame brings nothing of the lost one back.
        if (!road.ecuLive && !road.gpsLive)
            continue;
        // Only the source that is still live sends a frame here; the lost one's names must keep
        // their no-value mark through the decoding and the push.
        ASSERT_TRUE(manager.onPacket(road.ecuLive ? frame(1100) : gps));
        manager.pushValues();
        pushed = viewer.pushes.back();
        EXPECT_EQ(pushed["rpm"] > LiveValue::kNone, road.ecuLive) << pushed["rpm"];
        EXPECT_EQ(pushed["rpmTwice"] > LiveValue::kNone, road.ecuLive) << pushed["rpmTwice"];
        EXPECT_EQ(pushed["gpsLatitude"] > LiveValue::kNone, road.gpsLive) << pushed["gpsLatitude"];
        if (road.ecuLive)
        {
            // Shows that the calculation follows the new frame: 2 x (1100 + 1) = 2202, not the
            // 2002 from before the withdrawal.
            EXPECT_DOUBLE_EQ(pushed["rpmTwice"], 2202.0);
        }
    }
}
