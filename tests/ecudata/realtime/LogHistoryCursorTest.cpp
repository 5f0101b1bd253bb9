/*
 * Checks what a log history does when its cursor moves, when it is played and when its positions
 * are read out. Most tests write a short packet list to a file, load it through the fixture and
 * compare what reaches three listeners: the image that gets configuration blocks, the viewer that
 * gets values and the observer that is told positions. Records, GPS points, stored packets and
 * frames are each numbered in their own way, and the expected numbers depend on which of these a
 * call takes. The GPS tests also compare the history's points with those of VORU2GPSConverter, fed
 * directly.
 */
#include "ecudata/realtime/LogHistoryMgr.h"

#include "LogHistoryTestSupport.h"

#include "ecu/device/QUORLogBuffer.h"
#include "ecu/device/VORU2GPSConverter.h"
#include "ecu/eculink/InputEvent.h"
#include "ecusim/GpsReceiverPersona.h"
#include "ecu/gps/GpsCommClient.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "support/EventPump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
using Seen = std::vector<std::pair<int, int>>;

// Positions of three fixes about 64 m and 65 m apart (degrees and minutes x 10000).
const int32_t kLatitudes[] = {47285940, 47286000, 47286100};
// Degrees come first, then minutes with four decimals: 47285940 is 47 degrees 28.5940 minutes, or
// 47.4765666667 degrees, and 19030000 is 19.05 degrees.
const int32_t kLongitudes[] = {19030000, 19030500, 19031000};
// Haversine on a sphere of 6376.5 km, computed apart from the program.
const double kDistances[] = {0.0, 63.66406350374687, 129.0344138825488};

// Counts the live-data manager's pushes and keeps the last values.
class Viewer : public RTDataViewerBase
{
public:
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        ++pushes;
        last = *values;
    }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}
    int pushes = 0;
    DoubleHash last;
};

class LogHistoryCursorTest : public ::testing::Test
{
protected:
    LogHistoryCursorTest()
    {
        rig.rt.registerViewer(&viewer);
        // The observer compares the sender as a LogHistoryBase pointer, so the address is
        // converted to that base first.
        told.expectedSender = static_cast<LogHistoryBase*>(&rig.history);
        rig.history.addObserver(&told);
    }
    ~LogHistoryCursorTest() override
    {
        // The observer and the viewer are declared after the rig and destroyed before it, so both
        // are taken off the lists while they still exist.
        rig.history.removeObserver(&told);
        rig.rt.unregisterViewer(&viewer);
    }
    void load(const std::vector<VORUPacket>& packets)
    {
        const wxString path = dir.file("log.quorlog");
        writeLog(path, packets);
        ASSERT_TRUE(rig.history.loadFromFile(path));
        // Loading itself may tell observers and send blocks. Both recordings are emptied so that a
        // test sees only what its own calls cause.
        told.clear();
        rig.image.seen.clear();
    }
    DoubleHash& live() { return *rig.rt.getValueMap(); }

    TempDir dir;
    HistoryRig rig;
    Viewer viewer;
    Told told;
};
}

TEST_F(LogHistoryCursorTest, MovingTheCursorSendsAConfigurationBlockOnceWhenItChanges)
{
    // The viewer's registerSymbols() asks for nothing, so the names a test wants in the push are
    // requested here.
    rig.request({"rpm", "map"});
    std::vector<VORUPacket> packets = {configBlock({5})};
    for (int i = 0; i < 3; ++i)
        packets.push_back(record(1000 + i, i));
    packets.push_back(configBlock({7}));
    for (int i = 3; i < 5; ++i)
        packets.push_back(record(1000 + i, i));
    load(packets);

    // A block goes out framed by two packets of type 146, with 2 before it and 3 after it. The
    // block with 5 is in force for records 0 to 2 and the one with 7 for records 3 and 4.
    const Seen first = {{146, 2}, {13, 5}, {146, 3}};
    const Seen later = {{146, 2}, {13, 7}, {146, 3}};
    const struct
    {
        int index;
        Seen sent;
        int cursor;
        int pushes;
    } steps[] = {
        {0, first, 0, 1},  {1, {}, 1, 1}, {2, {}, 2, 1}, {3, later, 3, 1},
        {4, {}, 4, 1},     {0, first, 0, 1}, {5, {}, 0, 0}, {-1, {}, 0, 0},
    };
    for (const auto& step : steps)
    {
        rig.image.seen.clear();
        viewer.pushes = 0;
        // The index counts records, not stored packets. Moving within one block sends nothing,
        // going back from 4 to 0 sends the earlier block again, and 5 or -1 leaves the cursor
        // where it was without a push.
        rig.history.setCursor(step.index, false);
        EXPECT_EQ(rig.image.seen, step.sent) << step.index;
        EXPECT_EQ(rig.history.getCursor(), step.cursor) << step.index;
        EXPECT_EQ(viewer.pushes, step.pushes) << step.index;
        if (step.pushes > 0)
        {
            EXPECT_EQ(viewer.last["rpm"], 1000 + step.index) << step.index;
            EXPECT_EQ(viewer.last["rtidx"], step.index) << step.index;
        }
    }
    EXPECT_TRUE(told.lines().empty()) << "nothing told without notify";
}

TEST_F(LogHistoryCursorTest, ANotifyingMoveTellsThePositionAndTheWholeSeconds)
{
    // Thirty records 100 ms apart, so record 27 lies at 2.7 s and is told as 2 whole seconds, and
    // record 4 at 0.4 s as 0. Index 30 is past the end and tells nothing.
    load(evenLog(30, 100));
    const struct
    {
        int index;
        std::vector<wxString> told;
    } steps[] = {
        {0, {"0,30", "0,history"}},
        {4, {"4,30", "0,history"}},
        {27, {"27,30", "2,history"}},
        {30, {}},
    };
    for (const auto& step : steps)
    {
        told.clear();
        rig.history.setCursor(step.index, true);
        EXPECT_EQ(told.lines(), step.told) << step.index;
    }
    EXPECT_EQ(rig.history.getCursor(), 27);

    // Shown again without a word; the history as observer moves it too.
    told.clear();
    viewer.pushes = 0;
    rig.history.refresh();
    EXPECT_EQ(viewer.pushes, 1);
    EXPECT_DOUBLE_EQ(live()["time"], 2.7);
    // The same call means something else while live: there the number is a percentage, as the next
    // test shows.
    rig.history.notify(12);
    EXPECT_EQ(rig.history.getCursor(), 12) << "in file mode the number is a record";
    EXPECT_TRUE(told.lines().empty());
}

TEST_F(LogHistoryCursorTest, InLiveModeTheHistoryAsObserverTakesAPercentage)
{
    for (int i = 0; i < 10; ++i)
        rig.history.addPacket(record(1000 + i, 0, 0, 0, i), -1);
    const struct
    {
        int percent;
        int cursor;
    } steps[] = {{50, 5}, {0, 0}, {99, 9}, {100, 9}};
    // With ten records the cursor is percent * 10 / 100, cut to a whole number: 99 gives 9. For
    // 100 the result 10 would be past the end, so it is held at 9.
    for (const auto& step : steps)
    {
        rig.history.notify(step.percent);
        EXPECT_EQ(rig.history.getCursor(), step.cursor) << step.percent;
    }
}

TEST_F(LogHistoryCursorTest, ALivePacketNamesItsRecordAndItsBaseToTheViewers)
{
    rig.request({"rpm"});
    viewer.pushes = 0;
    for (int i = 0; i < 4; ++i)
    {
        rig.history.addPacket(record(1000 + 10 * i, 0, 0, 0, i), -1);
        EXPECT_EQ(viewer.last["rtidx"], i) << i;
        EXPECT_EQ(viewer.last["rpm"], 1000 + 10 * i) << i;
    }
    EXPECT_EQ(viewer.pushes, 4);
    // A position counts in its own list: it is no record and names none.
    rig.history.addPacket(gpsFix(kLatitudes[0], kLongitudes[0]), -1);
    // Still the last real-time record; the fix raised only the GPS count.
    EXPECT_EQ(live()["rtidx"], 3);
    EXPECT_EQ(rig.history.getRecordCount(LogHistoryBase::LHK_GPS), 1);
    EXPECT_EQ(rig.history.getRecordCount(LogHistoryBase::LHK_REALTIME), 4);
}

TEST_F(LogHistoryCursorTest, PlayingWaitsTheRecordedStepEightyAfterOtherFramesAndFiveAfterTheRest)
{
    // Records stand at packets 1, 3 and 5, with times 0, 500 and 1500 ms. Packet 6 is a real-time
    // frame of another page, which is not counted as a record.
    load({timeMark(0), record(1), timeMark(500), record(2), timeMark(1500), record(3),
          LiveDataTestSupport::realtimeFrame(9, {1, 2, 3}), configBlock({4})});
    const struct
    {
        int packet;
        int type;
        int delay;
        std::vector<wxString> told;
    } rows[] = {
        {1, 7, 500, {"0,3"}},
        {3, 7, 1000, {"1,3", "0,history"}},
        {5, 7, 80, {"2,3"}},
        {6, 7, 80, {}},
        {7, 13, 5, {}},
        {0, 147, 5, {}},
        {8, -1, 5, {}},
    };
    for (const auto& row : rows)
    {
        told.clear();
        const VORUPacket* packet = nullptr;
        // A record waits until the time of the next one: 500 - 0, then 1500 - 500. The last record
        // has no next time and falls back to 80, as does the frame of page 9. Other packets, and
        // an index past the end that gives a null packet, wait 5.
        EXPECT_EQ(rig.history.playPacket(row.packet, packet), row.delay) << row.packet;
        EXPECT_EQ(packet != nullptr ? packet->getType() : -1, row.type) << row.packet;
        EXPECT_EQ(told.lines(), row.told) << row.packet;
    }

    // The same from the read position, which moves on.
    told.clear();
    std::vector<int> delays;
    const VORUPacket* packet = nullptr;
    // One call more than there are packets: the ninth finds the end, gives null and still returns
    // a delay.
    for (int i = 0; i < 9; ++i)
        delays.push_back(rig.history.playNextPacket(packet));
    EXPECT_EQ(delays, (std::vector<int>{5, 500, 5, 1000, 5, 80, 80, 5, 5}));
    EXPECT_EQ(packet, nullptr);
    EXPECT_EQ(told.lines(), (std::vector<wxString>{"0,3", "1,3", "2,3"}));
}

TEST_F(LogHistoryCursorTest, GpsPointsCarryTheRecordBeforeThemAndTheDistanceSoFar)
{
    rig.request({"rpm"});
    load({timeMark(0), record(1000), gpsFix(kLatitudes[0], kLongitudes[0], 20193, 100), timeMark(100), record(1001),
          timeMark(200), record(1002), gpsFix(kLatitudes[1], kLongitudes[1]), timeMark(300), record(1003),
          gpsFix(kLatitudes[2], kLongitudes[2])});
    ASSERT_TRUE(rig.history.hasGPS());
    LogRecordMaps points;
    // An entry left from before must be replaced, not added to: three fixes give exactly three
    // points.
    points.push_back(std::make_unique<DoubleHash>());
    rig.history.getGPSPoints(points);
    ASSERT_EQ(points.size(), 3u);
    const struct
    {
        int rtidx;
        double time;
    } expected[] = {{0, 0.0}, {2, 0.2}, {-2, -1.0}};
    // The second fix follows record 2 at 200 ms. The third has no record after it and comes out
    // with -2 and -1.0, not with record 3 and its time.
    for (size_t i = 0; i < 3; ++i)
    {
        DoubleHash& point = *points[i];
        EXPECT_EQ(point["rtidx"], expected[i].rtidx) << i;
        EXPECT_DOUBLE_EQ(point["time"], expected[i].time) << i;
        EXPECT_NEAR(point["distanceSum"], kDistances[i], 1e-6) << i;
    }
    EXPECT_NEAR((*points[0])["latitudeDec"], 47.4765666667, 1e-9);
    EXPECT_NEAR((*points[0])["longitudeDec"], 19.05, 1e-9);
    // The raw 100 is 10.0 knots, and 10 * 1.852 = 18.52 km/h.
    EXPECT_NEAR((*points[0])["gpsSpeed"], 18.52, 1e-9);

    // Each record carries the distance of the position in force when it came.
    const LogRecordMaps records = [&] {
        LogRecordMaps maps;
        rig.history.getRecordRange(0, 3, maps);
        return maps;
    }();
    ASSERT_EQ(records.size(), 4u);
    // Record 0 came before any fix, so the name is absent rather than 0. Records 1 and 2 share the
    // first fix and record 3 has the second; the third fix comes too late for any record.
    EXPECT_EQ(records[0]->count("distanceSum"), 0u);
    EXPECT_NEAR((*records[1])["distanceSum"], kDistances[0], 1e-6);
    EXPECT_NEAR((*records[2])["distanceSum"], kDistances[0], 1e-6);
    EXPECT_NEAR((*records[3])["distanceSum"], kDistances[1], 1e-6);

    // Showing a record hands its position to the live data once.
    rig.history.setCursor(3, false);
    EXPECT_NEAR(live()["distanceSum"], kDistances[1], 1e-6);
}

TEST_F(LogHistoryCursorTest, ALogWithoutPositionsHasNoPointsAndNoDistances)
{
    rig.request({"rpm"});
    load(evenLog(3, 100));
    EXPECT_FALSE(rig.history.hasGPS());
    LogRecordMaps points;
    points.push_back(std::make_unique<DoubleHash>());
    (*points[0])["kept"] = 1;
    rig.history.getGPSPoints(points);
    // Without positions the caller's list is left as it was, unlike in a log that has some.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ((*points[0])["kept"], 1);
    const std::unique_ptr<DoubleHash> values = rig.history.getRecord(2);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->count("distanceSum"), 0u);
}

TEST(VORU2GPSConverterTest, PositionsBecomePointsWithSpeedAltitudeAndABox)
{
    VORU2GPSConverter converter;
    double box[4];
    converter.getBounds(box[0], box[1], box[2], box[3]);
    // The empty box is inside out, with the lowest latitude at 90 and the highest at -90, so the
    // first point sets both ends.
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{90, -90, 180, -180}));
    // Nothing, a position too short for its speed, another page.
    const VORUPacket ignored[] = {LiveDataTestSupport::packet(7, Bytes{0, 0, 32, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                                  LiveDataTestSupport::realtimeFrame(1, Bytes(20, 1))};
    converter.processPacket(nullptr);
    for (const VORUPacket& packet : ignored)
        converter.processPacket(&packet);
    EXPECT_EQ(converter.getPointCount(), 0u);

    const VORUPacket fixes[] = {gpsFix(kLatitudes[0], kLongitudes[0], 20193, 100),
                                gpsFix(-kLatitudes[1], kLongitudes[1], 10000, 0)};
    for (const VORUPacket& packet : fixes)
        converter.processPacket(&packet);
    const std::vector<GPSPoint> points = converter.getPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].latitude, 47.4765666667, 1e-9);
    // Altitudes are tenths of a metre with 10000 standing for zero: (20193 - 10000) / 10 = 1019.3.
    // The second fix has the raw 10000 and so gives 0.
    EXPECT_NEAR(points[0].altitude, 1019.3, 1e-9);
    EXPECT_NEAR(points[0].speed, 18.52, 1e-9);
    EXPECT_EQ(points[0].distance, 0.0);
    EXPECT_NEAR(points[1].latitude, -47.4766666667, 1e-9);
    EXPECT_EQ(points[1].altitude, 0.0);
    // The sign of the latitude puts the second point south of the equator, about 95 degrees of arc
    // away, which is more than 10000 km.
    EXPECT_GT(points[1].distance, 10000.0 * 1000.0);
    converter.getBounds(box[0], box[1], box[2], box[3]);
    // The order is lowest and highest latitude, then lowest and highest longitude.
    EXPECT_NEAR(box[0], -47.4766666667, 1e-9);
    EXPECT_NEAR(box[1], 47.4765666667, 1e-9);
    EXPECT_NEAR(box[2], 19.05, 1e-9);
    EXPECT_NEAR(box[3], 19.0508333333, 1e-9);
}

TEST_F(LogHistoryCursorTest, EventRecordsAreWhereBlocksAndMarkersTakeEffect)
{
    load({configBlock({1}), configBlock({2}), record(1), record(2), bare(146, {2}), configBlock({3}), record(3),
          bare(146, {3}), record(4), configBlock({4}), bare(146, {2})});
    std::vector<int> out = {99};
    rig.history.getEventRecords(out, 2);
    // Asks for the configuration blocks. The first two both take effect at record 0, which is
    // listed once, the third at record 2, and the fourth has no record after it and is left out.
    // The old 99 is gone.
    EXPECT_EQ(out, (std::vector<int>{0, 2}));
    rig.history.getEventRecords(out, 8);
    // Asks for the packets of type 146 by the same rule: they take effect at records 2 and 3, and
    // the one at the end is dropped.
    EXPECT_EQ(out, (std::vector<int>{2, 3}));
}

TEST_F(LogHistoryCursorTest, FramesAreThePacketsBetweenMarkersAndFrameZeroAllBeforeTheFirst)
{
    // Markers at stored packets 5 and 9.
    std::vector<VORUPacket> packets;
    for (int i = 0; i < 11; ++i)
        packets.push_back(i == 5 || i == 9 ? bare(149) : record(i));
    load(packets);
    // Packet 10 follows the last marker and belongs to no frame, so frame 2 is empty just like
    // frame -1. The markers themselves are in no frame either.
    EXPECT_EQ(rig.history.getFrameCount(), 2);
    const struct
    {
        int frame;
        std::vector<int> packets;
    } frames[] = {{0, {0, 1, 2, 3, 4}}, {1, {6, 7, 8}}, {2, {}}, {-1, {}}};
    for (const auto& frame : frames)
    {
        std::vector<int> indexes = {42};
        rig.history.getFramePacketIndexes(frame.frame, indexes);
        EXPECT_EQ(indexes, frame.packets) << frame.frame;
        std::vector<const VORUPacket*> read;
        int count = -1;
        rig.history.getFramePackets(frame.frame, read, count);
        ASSERT_EQ(count, static_cast<int>(frame.packets.size())) << frame.frame;
        ASSERT_EQ(read.size(), frame.packets.size()) << frame.frame;
        // The same addresses are expected, so the frame hands out the stored packets and not
        // copies of them.
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], rig.history.getPacket(frame.packets[i])) << frame.frame;
        if (!read.empty())
        {
            // Reading a frame moves the buffer's own cursor: to 5 after frame 0 and to 9 after
            // frame 1, the places of the markers.
            EXPECT_EQ(rig.history.getRecordBuffer()->getCursor(), frame.packets.back() + 1) << "read on past the frame";
        }
    }

    // A marker first: frame 0 is empty.
    load({bare(149), record(1), record(2), bare(149)});
    std::vector<int> indexes = {42};
    rig.history.getFramePacketIndexes(0, indexes);
    EXPECT_TRUE(indexes.empty());
    rig.history.getFramePacketIndexes(1, indexes);
    EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
}

TEST_F(LogHistoryCursorTest, ALoggedReceiverGivesTheTrackItsLivePacketsGive)
{
    wxEvtHandler listener;
    std::vector<VORUPacket> live;
    // Copies each packet out of its event, so the list can be used both for the log and for the
    // converter.
    listener.Bind(wxEVT_INPUT, [&](InputEvent& event) { live.push_back(event.getPacket()); });
    GpsCommClient client(&listener);
    // Three sentences of a receiver, as the reading client turns them into packets.
    const std::string text =
        GpsReceiverPersona::sentence("GPGGA,160339.000,4728.5725,N,01914.0230,E,1,07,1.1,164.1,M,41.0,M,,0000") +
        GpsReceiverPersona::sentence("GPRMC,160340.000,A,4728.6725,N,01914.0230,E,10.0,84.4,090715,,") +
        GpsReceiverPersona::sentence("GPGGA,160350.000,4728.6725,N,01914.1230,E,1,07,1.1,170.0,M,41.0,M,,0000");
    for (const char c : text)
    {
        auto byte = static_cast<uint8_t>(c);
        // One byte at a time, so the client has to put the sentences together across calls.
        client.read(&byte, 1);
    }
    // The packets arrive as events, so the loop must run before the list can be used.
    ASSERT_TRUE(EventPump::until([&] { return live.size() >= 3; }, 3000));
    ASSERT_EQ(live.size(), 3u);

    rig.request({"rpm"});
    load({timeMark(0), record(1000), live[0], timeMark(100), record(1001), live[1], timeMark(200), record(1002),
          live[2]});
    LogRecordMaps points;
    rig.history.getGPSPoints(points);
    VORU2GPSConverter converter;
    // The same packets without the detour through the file: any loss in writing, loading or the
    // history's own sums would show as a difference below.
    for (const VORUPacket& packet : live)
        converter.processPacket(&packet);
    const GPSPoints direct = converter.getPoints();
    ASSERT_EQ(points.size(), 3u);
    ASSERT_EQ(direct.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ((*points[i])["latitudeDec"], direct[i].latitude) << i;
        EXPECT_DOUBLE_EQ((*points[i])["longitudeDec"], direct[i].longitude) << i;
        EXPECT_DOUBLE_EQ((*points[i])["gpsSpeed"], direct[i].speed) << i;
        EXPECT_DOUBLE_EQ((*points[i])["distanceSum"], direct[i].distance) << i;
    }
    // A step due north, then one due east: both count.
    EXPECT_GT(direct[1].distance, 180.0);
    // North by 0.1 minute is about 185 m. East by 0.1 minute is shortened by the cosine of the
    // latitude, about 0.68, to some 125 m, hence the two limits.
    EXPECT_GT(direct[2].distance, direct[1].distance + 120.0);
}
