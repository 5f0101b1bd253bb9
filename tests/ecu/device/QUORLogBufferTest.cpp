#include "ecu/device/QUORLogBuffer.h"

#include "ecu/eculink/VORUPacket.h"

#include "ecu/device/QuorLogReader.h"

#include "support/HollowLogs.h"
#include "support/LogCapture.h"
#include "support/ResidentMemory.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
wxString fixture(const char* name)
{
    return wxString(TestPaths::dataDir()) + "/device/" + name;
}

VORUPacket packetOf(uint8_t type, const std::vector<uint8_t>& payload)
{
    return VORUPacket(0, type, static_cast<uint8_t>(payload.size()), payload.empty() ? nullptr : payload.data());
}

// Type 7: 0, 0, page, then the frame counter and one more byte.
VORUPacket realtime(uint8_t page, uint8_t counter = 0)
{
    return packetOf(7, {0, 0, page, counter, 0x55});
}

VORUPacket gpsFix(int32_t rawLatitude, int32_t rawLongitude)
{
    std::vector<uint8_t> payload = {0, 0, 32};
    for (int32_t value : {rawLatitude, rawLongitude})
        for (int shift = 24; shift >= 0; shift -= 8)
            payload.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    payload.insert(payload.end(), {0, 0, 0});
    return packetOf(7, payload);
}

VORUPacket timeMark(uint32_t milliseconds)
{
    return packetOf(147, {static_cast<uint8_t>(milliseconds >> 24), static_cast<uint8_t>(milliseconds >> 16),
                          static_cast<uint8_t>(milliseconds >> 8), static_cast<uint8_t>(milliseconds)});
}

// Record indices of the packets that collectValues and friends hand back.
std::vector<int> indicesOf(const QUORLogBuffer& buffer, const std::vector<const VORUPacket*>& packets)
{
    std::vector<int> indices;
    for (const VORUPacket* packet : packets)
    {
        int found = -1;
        for (int i = 0; i < buffer.getRecords(QUORLogBuffer::KIND_ALL); ++i)
            if (buffer.getPacket(i) == packet)
                found = i;
        indices.push_back(found);
    }
    return indices;
}
}

TEST(QUORLogBufferTest, RecordsAreSortedIntoKindsByTypeAndPage)
{
    struct Row
    {
        VORUPacket packet;
        int kind;
    };
    const std::vector<Row> rows = {
        {packetOf(5, {3, 1, 2}), 4},    {packetOf(13, {1}), 4},         {packetOf(14, {1}), 4},
        {packetOf(146, {2}), 8},        {timeMark(1000), 16},           {packetOf(149, {}), 32},
        {realtime(1), 1},               {realtime(2), 1},               {realtime(3), 1},
        {realtime(65), 1},              {packetOf(65, {0, 0, 0, 1}), 1}, {gpsFix(47301234, 19030000), 2},
        {realtime(0), 512},             {realtime(4), 512},             {realtime(31), 512},
        {realtime(33), 512},            {realtime(64), 512},            {realtime(66), 512},
        {realtime(255), 512},           {packetOf(0, {}), 0},           {packetOf(6, {1}), 0},
        {packetOf(148, {0, 0, 0, 1}), 0}, {packetOf(150, {}), 0},        {packetOf(255, {}), 0},
    };
    QUORLogBuffer buffer;
    std::vector<int> expectedPosition(1024, 0);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const int position = buffer.addPacket(rows[i].packet);
        const int kind = rows[i].kind;
        if (kind == 0)
        {
            EXPECT_EQ(position, 0);
            continue;
        }
        EXPECT_EQ(position, expectedPosition[static_cast<size_t>(kind)]++);
        if (kind != 512)
        {
            EXPECT_EQ(buffer.getValue(position, kind), static_cast<int>(i));
            EXPECT_EQ(buffer.getRawValue(position, kind), buffer.getPacket(static_cast<int>(i)));
        }
    }
    EXPECT_EQ(buffer.getRecords(575), static_cast<int>(rows.size())) << "records of no kind count too";
    EXPECT_EQ(buffer.getRecords(3), 5 + 1);
    EXPECT_EQ(buffer.getRecords(1), 5);
    EXPECT_EQ(buffer.getRecords(4), 3);
    EXPECT_EQ(buffer.getRecords(8 | 16 | 32), 3);
    EXPECT_EQ(buffer.getRecords(512), 7);
    EXPECT_EQ(buffer.getRecords(1024 | 64), 0) << "bits outside the table add nothing";
    // Lookups of any other kind go to the real-time list.
    EXPECT_EQ(buffer.getValue(0, 512), buffer.getValue(0, 1));
    EXPECT_EQ(buffer.getValue(0, 7), buffer.getValue(0, 1));
    EXPECT_EQ(buffer.getValue(5, 1), -1);
    EXPECT_EQ(buffer.getRawValue(5, 1), nullptr);
    EXPECT_EQ(buffer.getValue(-1, 2), -1);
}

TEST(QUORLogBufferTest, FrameCountersSpreadTheRecordsOverEachSecond)
{
    QUORLogBuffer buffer;
    const uint8_t counters[] = {5, 5, 6, 6, 6, 6, 7, 7, 7, 7};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(buffer.addPacket(realtime(1, counters[i])), static_cast<int>(i));
    const double expected[] = {0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25};
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(buffer.getTime(i), expected[i]) << i;
    EXPECT_EQ(buffer.getTime(10), -1.0);
    EXPECT_EQ(buffer.getTime(-1), -1.0);
    // The open group is set right when it closes: four records in it, so 0.25 apart still.
    buffer.addPacket(realtime(1, 8));
    EXPECT_DOUBLE_EQ(buffer.getTime(10), 2.5);
}

TEST(QUORLogBufferTest, EveryRealtimeRecordGetsATimePage3Included)
{
    QUORLogBuffer buffer;
    const uint8_t pages[] = {1, 3, 1, 3, 2, 3, 65};
    const uint8_t counters[] = {1, 1, 2, 2, 3, 3, 4};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(buffer.addPacket(realtime(pages[i], counters[i])), static_cast<int>(i));
    ASSERT_EQ(buffer.getRecords(1), 7);
    const double expected[] = {0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(buffer.getTime(i), expected[i]) << i;
    int gpsPosition = 5;
    EXPECT_EQ(buffer.getGpsRecord(1, gpsPosition), nullptr);
    EXPECT_EQ(gpsPosition, -1);
    buffer.addPacket(gpsFix(47301234, 19030000));
    EXPECT_EQ(buffer.addPacket(realtime(3, 5)), 7);
    EXPECT_EQ(buffer.getGpsRecord(7, gpsPosition), buffer.getRawValue(0, 2)) << "a page-3 record links to the fix";
    EXPECT_EQ(gpsPosition, 0);
}

TEST(QUORLogBufferTest, TimeMarksGiveTheTimesWhenThereAreAny)
{
    QUORLogBuffer buffer;
    for (int i = 0; i < 4; ++i)
        buffer.addPacket(realtime(1, static_cast<uint8_t>(i)));
    const uint32_t marks[] = {1000, 1500, 200, 300};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buffer.addPacket(timeMark(marks[i])), i);
    const double expected[] = {0, 0.5, 0.7, 0.8};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(buffer.getTime(i), expected[i]) << i;
    EXPECT_EQ(buffer.getTime(4), -1.0);
}

TEST(QUORLogBufferTest, GpsFixIsDecodedFromDegreesAndMinutes)
{
    QUORLogBuffer buffer;
    buffer.addPacket(realtime(1));
    EXPECT_EQ(buffer.addPacket(gpsFix(47301234, 19030000)), 0);
    buffer.addPacket(realtime(1));
    EXPECT_NEAR(QUORLogBuffer::toDecimalDegrees(47301234), 47.50206, 1e-5);
    EXPECT_NEAR(QUORLogBuffer::toDecimalDegrees(19030000), 19.05, 1e-9);
    // South and west by their magnitude: 47 degrees 30.1234 minutes south is -47.50206.
    EXPECT_NEAR(QUORLogBuffer::toDecimalDegrees(-47301234), -47.50206, 1e-5);
    EXPECT_NEAR(QUORLogBuffer::toDecimalDegrees(-130000), -0.216667, 1e-6);
    int gpsPosition = -5;
    EXPECT_EQ(buffer.getGpsRecord(0, gpsPosition), nullptr) << "no fix before the first record";
    EXPECT_EQ(gpsPosition, -1);
    EXPECT_EQ(buffer.getGpsRecord(1, gpsPosition), buffer.getPacket(1));
    EXPECT_EQ(gpsPosition, 0);
    EXPECT_EQ(buffer.getGpsRecord(2, gpsPosition), nullptr) << "beyond the real-time list";
    EXPECT_EQ(gpsPosition, -1);
}

// Fixes back to back, a refused jump and a fix measured from the jump: each real-time record
// links to the last fix stored before it, in the buffer that takes the records over too.
TEST(QUORLogBufferTest, EachRealtimeRecordLinksToTheLastFixStoredBeforeIt)
{
    const int32_t nearby = 19030000;
    const struct
    {
        bool fix;
        int32_t latitude;
    } sequence[] = {
        {false, 0},        {true, 47301234}, {false, 0},        {false, 0}, {true, 47301240},
        {true, 47301246},  {false, 0},       {true, 48001234},  {false, 0}, {true, 48001240},
        {false, 0},
    };
    QUORLogBuffer buffer;
    for (const auto& step : sequence)
        buffer.addPacket(step.fix ? gpsFix(step.latitude, nearby) : realtime(1));
    ASSERT_EQ(buffer.getRecords(QUORLogBuffer::KIND_GPS), 4) << "the jump is refused";
    const int expected[] = {-1, 0, 0, 2, 2, 3};
    QUORLogBuffer taken;
    taken.swap(buffer);
    for (const QUORLogBuffer* holder : {&taken, &buffer})
        for (int position = 0; position < 6; ++position)
        {
            const bool held = holder == &taken;
            const int link = held ? expected[position] : -1;
            int gpsPosition = -5;
            EXPECT_EQ(holder->getGpsRecord(position, gpsPosition),
                      link < 0 ? nullptr : holder->getRawValue(link, QUORLogBuffer::KIND_GPS))
                << position << (held ? " taken over" : " given away");
            EXPECT_EQ(gpsPosition, link) << position;
        }
}

TEST(QUORLogBufferTest, HaversineIsThePlainFormula)
{
    // One degree of latitude on a sphere of 6376.5 km.
    EXPECT_NEAR(QUORLogBuffer::haversineMetres(47.0, 19.0, 48.0, 19.0), 111291.1, 0.5);
    EXPECT_NEAR(QUORLogBuffer::haversineMetres(0.0, 10.0, 0.0, 11.0), 111291.1, 0.5);
    EXPECT_DOUBLE_EQ(QUORLogBuffer::haversineMetres(47.5, 19.05, 47.5, 19.05), 0.0);
}

TEST(QUORLogBufferTest, GpsFilterAcceptsAndRefusesFixes)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> fixes;
        std::vector<bool> accepted;
    };
    const std::vector<Row> rows = {
        {"2 km jump refused, yet the next fix is measured from it",
         {{47301234, 19030000}, {47312034, 19030000}, {47313034, 19030000}},
         {true, false, true}},
        {"without the jump the same fix is too far", {{47301234, 19030000}, {47313034, 19030000}}, {true, false}},
        {"a jump along a parallel is refused too",
         {{47301234, 19030000}, {47301234, 19130000}}, {true, false}},
        {"a jump along a meridian is refused too",
         {{47301234, 19030000}, {47401234, 19030000}}, {true, false}},
        {"no fix (raw 0/0)", {{0, 0}}, {false}},
        {"near the equator", {{120000, 30000000}, {120100, 30000000}}, {true, true}},
        {"near Greenwich, west (London)", {{51300000, -130000}, {51300100, -130100}}, {true, true}},
        {"south and west", {{-33520000, -70400000}, {-33520100, -70400000}}, {true, true}},
        {"latitude above 90", {{91000000, 19030000}}, {false}},
        {"longitude above 180", {{47301234, -181000000}}, {false}},
        {"90 and 180 are still fixes", {{90000000, 180000000}}, {true}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        QUORLogBuffer buffer;
        int accepted = 0;
        for (size_t i = 0; i < row.fixes.size(); ++i)
        {
            const int before = buffer.getRecords(575);
            const int position = buffer.addPacket(gpsFix(row.fixes[i].first, row.fixes[i].second));
            EXPECT_EQ(buffer.getRecords(575) - before, row.accepted[i] ? 1 : 0) << i;
            if (row.accepted[i])
            {
                EXPECT_EQ(position, accepted++);
            }
            else
            {
                EXPECT_EQ(position, 0);
            }
        }
        EXPECT_EQ(buffer.getRecords(2), accepted);
    }
}

namespace
{
// The receiver's degrees and minutes (raw / 1e6 = ddd.mmmmmm, minutes / 100) as decimal degrees.
double decimalDegrees(int32_t raw)
{
    const int32_t whole = raw / 1000000;
    const double minutes = (raw - whole * 1000000) / 10000.0;
    return whole + minutes / 60.0;
}

// Great-circle metres on the sphere of 6376.5 km the program measures on.
double metresBetween(int32_t rawLat1, int32_t rawLon1, int32_t rawLat2, int32_t rawLon2)
{
    const double rad = std::acos(-1.0) / 180.0;
    const double lat1 = decimalDegrees(rawLat1) * rad;
    const double lat2 = decimalDegrees(rawLat2) * rad;
    const double dLat = lat2 - lat1;
    const double dLon = (decimalDegrees(rawLon2) - decimalDegrees(rawLon1)) * rad;
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1) * std::cos(lat2) * std::pow(std::sin(dLon / 2), 2);
    return 6376500.0 * 2 * std::asin(std::sqrt(a));
}
} // namespace

// A fix 1000 m from the last one is still taken, one a step of the receiver's resolution
// farther is a jump. The step is diagonal, so neither coordinate stays the same.
TEST(QUORLogBufferTest, AFixUpToAThousandMetresAwayIsTakenAndOneBeyondIsNot)
{
    const int32_t lat0 = 47301234;
    const int32_t lon0 = 19030000;
    const int32_t lonStep = 2000;
    // The last latitude within 1000 m, walking north-east a tenth-thousandth minute at a time.
    int32_t within = lat0;
    while (metresBetween(lat0, lon0, within + 1, lon0 + lonStep) <= 1000.0)
        ++within;
    const double inside = metresBetween(lat0, lon0, within, lon0 + lonStep);
    const double beyond = metresBetween(lat0, lon0, within + 1, lon0 + lonStep);
    ASSERT_GT(inside, 999.5);
    ASSERT_LE(inside, 1000.0);
    ASSERT_GT(beyond, 1000.0);
    ASSERT_LT(beyond, 1000.5);
    const struct
    {
        const char* what;
        int32_t latitude;
        bool taken;
    } cases[] = {{"at most 1000 m", within, true}, {"just beyond 1000 m", within + 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QUORLogBuffer buffer;
        ASSERT_EQ(buffer.addPacket(gpsFix(lat0, lon0)), 0);
        buffer.addPacket(gpsFix(c.latitude, lon0 + lonStep));
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_GPS), c.taken ? 2 : 1);
        EXPECT_EQ(buffer.getRecords(575), c.taken ? 2 : 1);
    }
}

TEST(QUORLogBufferTest, RefusedFixCostsNoRecordIndex)
{
    QUORLogBuffer buffer;
    buffer.addPacket(realtime(1));
    EXPECT_EQ(buffer.addPacket(gpsFix(0, 0)), 0);
    EXPECT_EQ(buffer.addPacket(realtime(1)), 1);
    EXPECT_EQ(buffer.getValue(1, 1), 1) << "the next record takes the refused fix's index";
    EXPECT_EQ(buffer.getRecords(575), 2);
    int gpsPosition = 0;
    EXPECT_EQ(buffer.getGpsRecord(1, gpsPosition), nullptr);
    EXPECT_EQ(gpsPosition, -1);
}

TEST(QUORLogBufferTest, LastConfigRecordAtOrBeforeARealtimeRecord)
{
    QUORLogBuffer buffer;
    buffer.addPacket(realtime(1));           // 0
    buffer.addPacket(packetOf(5, {3, 1}));   // 1
    buffer.addPacket(realtime(1));           // 2
    buffer.addPacket(packetOf(13, {1}));     // 3
    buffer.addPacket(packetOf(14, {1}));     // 4
    buffer.addPacket(realtime(1));           // 5
    EXPECT_EQ(buffer.getLastConfigRecord(0), 0) << "none came before";
    EXPECT_EQ(buffer.getLastConfigRecord(1), 1);
    EXPECT_EQ(buffer.getLastConfigRecord(2), 4);
    EXPECT_EQ(buffer.getLastConfigRecord(3), -1);
    EXPECT_EQ(buffer.getLastConfigRecord(-1), -1);
}

TEST(QUORLogBufferTest, CollectValuesGivesTheLastOfEachTypeThenEachPage)
{
    QUORLogBuffer buffer;
    buffer.addPacket(packetOf(5, {3, 1}));   // 0
    buffer.addPacket(packetOf(13, {1}));     // 1
    buffer.addPacket(packetOf(5, {1, 1}));   // 2
    buffer.addPacket(realtime(1));           // 3
    buffer.addPacket(packetOf(13, {2}));     // 4
    buffer.addPacket(packetOf(5, {3, 2}));   // 5
    buffer.addPacket(packetOf(14, {1}));     // 6
    buffer.addPacket(realtime(1));           // 7
    std::vector<const VORUPacket*> values;
    buffer.collectValues(0, values);
    EXPECT_EQ(indicesOf(buffer, values), (std::vector<int>{1, 2, 0}));
    values.clear();
    buffer.collectValues(1, values);
    EXPECT_EQ(indicesOf(buffer, values), (std::vector<int>{4, 6, 2, 5}));
    buffer.collectValues(2, values);
    EXPECT_EQ(values.size(), 4u) << "a position beyond the list adds nothing";
}

TEST(QUORLogBufferTest, CursorAndLookupsStopAtTheEnds)
{
    QUORLogBuffer buffer;
    EXPECT_EQ(buffer.getCursor(), -1);
    EXPECT_EQ(buffer.getNextPacket(), nullptr);
    buffer.addPacket(realtime(1));
    buffer.addPacket(packetOf(99, {}));
    buffer.addPacket(realtime(1));
    EXPECT_EQ(buffer.getCursor(), 0);
    EXPECT_EQ(buffer.getNextPacket(), buffer.getPacket(0));
    EXPECT_EQ(buffer.getCurrentPacket(), buffer.getPacket(1));
    EXPECT_EQ(buffer.getNextPacket(), buffer.getPacket(1));
    EXPECT_EQ(buffer.getNextPacket(), buffer.getPacket(2));
    EXPECT_EQ(buffer.getNextPacket(), nullptr);
    EXPECT_EQ(buffer.getCursor(), 3);
    buffer.setCursor(-4);
    EXPECT_EQ(buffer.getCurrentPacket(), nullptr);
    EXPECT_EQ(buffer.getPacket(3), nullptr);
    EXPECT_EQ(buffer.getPacket(-1), nullptr);

    EXPECT_EQ(buffer.findRealtimePosition(2, 0), 1);
    EXPECT_EQ(buffer.findRealtimePosition(2, 2), -1);
    EXPECT_EQ(buffer.findRealtimePosition(1, 0), -1);
    EXPECT_EQ(buffer.findNextRealtimePosition(1), 1);
    EXPECT_EQ(buffer.findNextRealtimePosition(0), 0);
    EXPECT_EQ(buffer.findNextRealtimePosition(3), -1);
    EXPECT_EQ(buffer.findNextRealtimePosition(-1), -1);
}

TEST(QUORLogBufferTest, ShortRecordsAreKeptWithoutReadingPastTheirPayload)
{
    LogCapture log;
    QUORLogBuffer buffer;
    EXPECT_EQ(buffer.addPacket(timeMark(1000)), 0);
    EXPECT_EQ(buffer.addPacket(packetOf(147, {1, 2})), 1);
    EXPECT_EQ(buffer.addPacket(timeMark(1250)), 2);
    EXPECT_EQ(buffer.addPacket(packetOf(65, {1, 2})), 0);
    EXPECT_EQ(buffer.addPacket(packetOf(7, {0, 0, 32, 1, 2, 3, 4, 5})), 0);
    EXPECT_EQ(buffer.addPacket(packetOf(7, {0})), 0);
    EXPECT_EQ(buffer.getRecords(575), 6);
    EXPECT_EQ(buffer.getRecords(16), 3);
    EXPECT_EQ(buffer.getRecords(1), 1);
    EXPECT_EQ(buffer.getRecords(2), 0) << "a GPS record without a position is no fix";
    EXPECT_EQ(buffer.getRecords(512), 1) << "type 7 too short for its page";
    EXPECT_DOUBLE_EQ(buffer.getTime(1), 0.0) << "a mark without a count keeps the previous time";
    EXPECT_DOUBLE_EQ(buffer.getTime(2), 0.25);
    EXPECT_EQ(log.countContaining("QUORLogBuffer::addPacket() in line:"), 3u);
}

TEST(QUORLogBufferTest, ClearbufferEmptiesEverything)
{
    LogCapture log;
    QUORLogBuffer buffer;
    buffer.addPacket(gpsFix(47301234, 19030000));
    buffer.addPacket(realtime(1, 1));
    buffer.addPacket(timeMark(5));
    buffer.addPacket(packetOf(5, {3}));
    buffer.clearbuffer();
    EXPECT_EQ(log.count("clearbuffer()"), 1u);
    EXPECT_EQ(buffer.getRecords(575), 0);
    EXPECT_EQ(buffer.getRecords(1 | 2 | 4 | 16), 0);
    EXPECT_EQ(buffer.getCursor(), -1);
    EXPECT_EQ(buffer.getTime(0), -1.0);
    // No previous fix any more: a fix far from the old one is the first again.
    EXPECT_EQ(buffer.addPacket(gpsFix(48301234, 19030000)), 0);
    EXPECT_EQ(buffer.getRecords(2), 1);
    EXPECT_EQ(buffer.addPacket(realtime(1, 9)), 0);
    EXPECT_DOUBLE_EQ(buffer.getTime(0), 0.0);
}

TEST(QUORLogBufferTest, LoadLogFromFileFillsTheBufferAndReportsIt)
{
    LogCapture log;
    {
        QUORLogBuffer buffer;
        wxStringToStringHashMap header;
        header["old"] = "entry";
        int version = -7;
        ASSERT_TRUE(buffer.loadLogFromFile(fixture("buffer_mix.quorlog"), header, version));
        EXPECT_EQ(version, 2);
        EXPECT_EQ(header.count("old"), 0u) << "the map is replaced";
        EXPECT_EQ(header["BlockSize"], "512");
        EXPECT_EQ(buffer.getRecords(575), 14) << "15 frames, one a 0/0 fix";
        EXPECT_EQ(buffer.getRecords(1), 5);
        EXPECT_EQ(buffer.getRecords(2), 1);
        EXPECT_EQ(buffer.getRecords(4), 3);
        EXPECT_EQ(buffer.getRecords(8), 2);
        EXPECT_EQ(buffer.getRecords(32), 1);
        EXPECT_EQ(buffer.getRecords(512), 1);
        int gpsPosition = 0;
        EXPECT_EQ(buffer.getGpsRecord(0, gpsPosition), nullptr);
        EXPECT_NE(buffer.getGpsRecord(1, gpsPosition), nullptr);
        EXPECT_EQ(buffer.getLastConfigRecord(4), 12) << "the second page-3 table";
        for (const char* line :
             {"clearbuffer()", "QUORLogBuffer::loadLogFromFile - packet reading started",
              "QUORLogBuffer::loadLogFromFile - packet reading finished",
              "QUORLogBuffer::loadLogFromFile - 14 packet added", "rt count=5"})
            EXPECT_EQ(log.count(line), 1u) << line;

        // A missing file leaves the buffer as it was; a refused header leaves it empty.
        EXPECT_FALSE(buffer.loadLogFromFile(fixture("missing.quorlog"), header, version));
        EXPECT_EQ(log.count("QUORLogBuffer::loadLogFromFile - file doesnot exists" + fixture("missing.quorlog")), 1u);
        EXPECT_EQ(buffer.getRecords(575), 14);
        EXPECT_FALSE(buffer.loadLogFromFile(fixture("no_blocksize.quorlog"), header, version));
        EXPECT_EQ(log.count("QUORLogBuffer::loadLogFromFile - logreader->ParseHeader() failed"), 1u);
        EXPECT_EQ(buffer.getRecords(575), 0);

        // Version 1 with fixes: no LogVersion key gives 0.
        ASSERT_TRUE(buffer.loadLogFromFile(fixture("v1_b512_r30_g14.quorlog"), header, version));
        EXPECT_EQ(version, 0);
        EXPECT_EQ(buffer.getRecords(1), 32);
        EXPECT_EQ(buffer.getRecords(2), 1);
        EXPECT_EQ(buffer.getGpsRecord(4, gpsPosition), nullptr);
        EXPECT_EQ(buffer.getGpsRecord(5, gpsPosition), buffer.getPacket(5));
        ASSERT_TRUE(buffer.loadLogFromFile(fixture("version_abc.quorlog"), header, version));
        EXPECT_EQ(version, 0);
    }
    EXPECT_EQ(log.count("QUORLogBuffer dtor"), 1u);
}

namespace
{
// Every packet the reader gives, entered one by one as a live log enters them.
void readPacketByPacket(const wxString& path, QUORLogBuffer& buffer)
{
    QuorLogReader reader;
    reader.open(path);
    ASSERT_GE(reader.ParseHeader(), 0) << path;
    reader.seekToData();
    VORUPacket packet;
    while (reader.getNext(packet) == QuorLogReader::OK)
        buffer.addPacket(packet);
}

std::vector<std::vector<uint8_t>> recordBytes(const QUORLogBuffer& buffer)
{
    std::vector<std::vector<uint8_t>> records;
    std::optional<VORUPacket> view;
    for (int i = 0; buffer.viewPacket(i, view); ++i)
        records.emplace_back(view->getData(), view->getData() + view->getSize());
    return records;
}

void expectSameLog(const QUORLogBuffer& loaded, const QUORLogBuffer& entered)
{
    ASSERT_EQ(recordBytes(loaded), recordBytes(entered));
    for (int kind : {1, 2, 4, 8, 16, 32, 512, 575})
        EXPECT_EQ(loaded.getRecords(kind), entered.getRecords(kind)) << kind;
    for (int i = 0; i < entered.getRecords(QUORLogBuffer::KIND_REALTIME); ++i)
    {
        EXPECT_EQ(loaded.getTime(i), entered.getTime(i)) << i;
        EXPECT_EQ(loaded.getValue(i, QUORLogBuffer::KIND_REALTIME), entered.getValue(i, QUORLogBuffer::KIND_REALTIME));
    }
    // By address too, as the callers that keep a packet ask.
    for (int i = 0; i < entered.getRecords(QUORLogBuffer::KIND_ALL); ++i)
    {
        const VORUPacket* packet = loaded.getPacket(i);
        ASSERT_NE(packet, nullptr);
        EXPECT_TRUE(std::equal(packet->getData(), packet->getData() + packet->getSize(),
                               entered.getPacket(i)->getData(), entered.getPacket(i)->getData() + entered.getPacket(i)->getSize()))
            << i;
    }
}
}

// A log read from its file, whose frames stay in the file, holds the very records, kinds
// and times that the same packets entered one by one hold: frames packed from each block
// start, frames beside bytes that are none, a block with a CRC error, a refused fix, the
// fixed records of version 1.
TEST(QUORLogBufferTest, ALogReadFromItsFileHoldsWhatItsPacketsEnteredOneByOneHold)
{
    for (const char* name : {"buffer_mix.quorlog", "v2_40_blocks.quorlog", "v2_block100.quorlog", "v2_crc_error.quorlog",
                             "v2_straddle.quorlog", "version3.quorlog", "v1_b512_r30_g14.quorlog",
                             "v1_b512_r16_g0.quorlog"})
    {
        SCOPED_TRACE(name);
        QUORLogBuffer loaded;
        wxStringToStringHashMap header;
        int version = 0;
        ASSERT_TRUE(loaded.loadLogFromFile(fixture(name), header, version));
        QUORLogBuffer entered;
        readPacketByPacket(fixture(name), entered);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(entered.getRecords(QUORLogBuffer::KIND_ALL), 0);
        expectSameLog(loaded, entered);
        // Live packets after the loaded ones, as a log that goes on: entered after them.
        for (const VORUPacket& more : {realtime(1, 9), gpsFix(0, 0), realtime(2, 9)})
        {
            loaded.addPacket(more);
            entered.addPacket(more);
        }
        expectSameLog(loaded, entered);
    }
}

namespace
{
// A log of fixed 56-byte records, nine to a 512-byte block, without fixes: holes but for the
// records written, which read as records of zeros.
class SparseRecordLog
{
public:
    static constexpr size_t kRecordLength = 56;
    static constexpr size_t kPerBlock = 9;

    SparseRecordLog(const wxString& path, size_t blocks) : m_path(path), m_blocks(blocks)
    {
        std::string header = "# Quor Log Header, 512 byte\nBlockSize=512\nDataLength=56\nGPSDataLength=0\n";
        header.resize(512, '\0');
        FILE* file = std::fopen(path.utf8_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file == nullptr)
            return;
        std::fwrite(header.data(), 1, header.size(), file);
        std::fclose(file);
        EXPECT_EQ(::truncate(path.utf8_str(), static_cast<off_t>(512 + blocks * 512)), 0);
    }

    size_t records() const { return m_blocks * kPerBlock; }
    uint64_t bytes() const { return 512 + m_blocks * 512; }

    // The record's bytes: its index in the first four, then a count from 7.
    static std::vector<uint8_t> recordOf(size_t index)
    {
        std::vector<uint8_t> record(kRecordLength);
        for (size_t i = 0; i < record.size(); ++i)
            record[i] = i < 4 ? static_cast<uint8_t>(index >> (8 * (3 - i))) : static_cast<uint8_t>(7 + i);
        return record;
    }
    void write(size_t index) const
    {
        const std::vector<uint8_t> record = recordOf(index);
        FILE* file = std::fopen(m_path.utf8_str(), "r+b");
        ASSERT_NE(file, nullptr);
        const long at = static_cast<long>(512 + index / kPerBlock * 512 + index % kPerBlock * kRecordLength);
        ASSERT_EQ(std::fseek(file, at, SEEK_SET), 0);
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
    }

private:
    wxString m_path;
    size_t m_blocks;
};

long residentKbNow()
{
    malloc_trim(0);
    return residentMemoryKb();
}
}

// A log of fixed-size records far larger than the memory it may cost opens with its records
// left in the file: what it holds is a small share of the file, not a copy of it, and records
// far into it read as written, by view and by address.
TEST(QUORLogBufferTest, AVersion1LogIsReadWhereItLiesNotCopiedIntoMemory)
{
    TempDir folder;
    // 512 MB, 9.4 million records.
    const SparseRecordLog log(folder.file("long.quorlog"), size_t{1} << 20);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<size_t> marked = {0, 1, 8, 9, 4000001, log.records() / 2, log.records() - 1};
    for (size_t index : marked)
        log.write(index);
    ASSERT_FALSE(HasFatalFailure());

    const long before = residentKbNow();
    QUORLogBuffer buffer;
    wxStringToStringHashMap header;
    int version = -1;
    ASSERT_TRUE(buffer.loadLogFromFile(folder.file("long.quorlog"), header, version));
    EXPECT_EQ(version, 0);
    ASSERT_EQ(static_cast<size_t>(buffer.getRecords(QUORLogBuffer::KIND_REALTIME)), log.records());
    const long loaded = residentKbNow() - before;
    // A copy would hold 65 bytes a record, more than the file; the indexes hold about 5.
    EXPECT_LT(buffer.heldBytes(), log.bytes() / 8);
#ifndef TUNEBENCH_SANITIZED
    // (The sanitizers keep what is freed for a while, which this would count.)
    EXPECT_LT(loaded, static_cast<long>(log.bytes() / 1024 / 8));
#else
    (void)loaded;
#endif

    for (size_t index : marked)
    {
        SCOPED_TRACE(index);
        const std::vector<uint8_t> record = SparseRecordLog::recordOf(index);
        // 0x0A, address 0, type 7, length R + 3, then 0, 0, page 1 and the record.
        std::vector<uint8_t> frame = {0x0A, 0, 7, static_cast<uint8_t>(record.size() + 3), 0, 0, 1};
        frame.insert(frame.end(), record.begin(), record.end());
        const uint16_t crc = computeVoruCrc(frame.data() + 1, frame.size() - 1);
        frame.push_back(static_cast<uint8_t>(crc & 0xFF));
        frame.push_back(static_cast<uint8_t>(crc >> 8));
        std::optional<VORUPacket> view;
        ASSERT_TRUE(buffer.viewRawValue(static_cast<int>(index), QUORLogBuffer::KIND_REALTIME, view));
        EXPECT_EQ(std::vector<uint8_t>(view->getData(), view->getData() + view->getSize()), frame);
        const VORUPacket* packet = buffer.getRawValue(static_cast<int>(index), QUORLogBuffer::KIND_REALTIME);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(packet->getData(), packet->getData() + packet->getSize()), frame);
        EXPECT_TRUE(checkPacketCrc(packet->getData() + 1, static_cast<unsigned>(packet->getSize() - 1)));
    }
    // A hole is a record of zeros, as the reader gives it.
    const VORUPacket* hole = buffer.getRawValue(5000000, QUORLogBuffer::KIND_REALTIME);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(static_cast<size_t>(hole->getLength()), SparseRecordLog::kRecordLength + 3);
    std::vector<uint8_t> zeros(SparseRecordLog::kRecordLength + 3, 0);
    zeros[2] = 1;
    EXPECT_EQ(std::vector<uint8_t>(hole->getPayload(), hole->getPayload() + hole->getLength()), zeros);
#ifndef TUNEBENCH_SANITIZED
    EXPECT_LT(residentKbNow() - before, static_cast<long>(log.bytes() / 1024 / 8));
#endif
}

namespace
{
// A version-1 log of `blocks` blocks whose records are filled with their number; the fix of
// block b names record slot `fixSlots[b % size]` (-1: none) and lies at `latitude + b`.
struct RecordLogCase
{
    const char* what;
    int blockSize;
    int recordLength;
    int gpsLength;
    std::vector<int> fixSlots;
    int32_t latitude;
    // Of the 200 blocks written.
    int fixesKept;
};

void writeRecordLog(const wxString& path, const RecordLogCase& c, int blocks)
{
    std::string header = "# Quor Log Header, 512 byte\nBlockSize=" + std::to_string(c.blockSize) +
                         "\nDataLength=" + std::to_string(c.recordLength) +
                         "\nGPSDataLength=" + std::to_string(c.gpsLength) + "\n";
    header.resize(512, '\0');
    std::vector<uint8_t> file(header.begin(), header.end());
    const int rest = c.blockSize % c.recordLength;
    const int gpsOffset = c.gpsLength <= rest ? c.blockSize - rest : c.blockSize - c.recordLength - rest;
    uint8_t number = 0;
    for (int b = 0; b < blocks; ++b)
    {
        std::vector<uint8_t> block(static_cast<size_t>(c.blockSize), 0xEE);
        for (int at = 0; c.blockSize - at > c.recordLength + c.gpsLength; at += c.recordLength)
            std::fill(block.begin() + at, block.begin() + at + c.recordLength, ++number);
        if (c.gpsLength == 14)
        {
            // A latitude of 0 stands for a receiver without a fix: 0/0.
            const int32_t values[] = {c.latitude == 0 ? 0 : c.latitude + b, c.latitude == 0 ? 0 : 19030000 + b};
            for (int v = 0; v < 2; ++v)
                for (int i = 0; i < 4; ++i)
                    block[static_cast<size_t>(gpsOffset + 4 * v + i)] =
                        static_cast<uint8_t>(static_cast<uint32_t>(values[v]) >> (24 - 8 * i));
            block[static_cast<size_t>(gpsOffset + 13)] =
                static_cast<uint8_t>(c.fixSlots[static_cast<size_t>(b) % c.fixSlots.size()]);
        }
        file.insert(file.end(), block.begin(), block.end());
    }
    TempDir::writeText(path, std::string(file.begin(), file.end()));
}
}

// Records left in the file give the very packets the reader gives, fixes included: a fix for
// the first record of a block, for the last, in every block, none, refused ones (0/0 and a
// jump), blocks of another size, a record length that leaves no room at the end.
TEST(QUORLogBufferTest, AVersion1LogReadInPlaceHoldsWhatItsPacketsEnteredOneByOneHold)
{
    const RecordLogCase cases[] = {
        {"fix of the first record of each block", 512, 30, 14, {0}, 47301234, 200},
        {"fix of the last record, then none", 512, 30, 14, {15, -1}, 47301234, 100},
        {"fixes of every slot in turn", 256, 20, 14, {0, 3, 11, 7, -1}, 47301234, 160},
        {"0/0 fixes are refused", 512, 30, 14, {2}, 0, 0},
        {"a small block with the fix one record earlier", 100, 14, 14, {0, 5}, 47301234, 200},
        {"no fixes", 512, 56, 0, {-1}, 0, 0},
        {"records filling the block but for one byte", 513, 64, 0, {-1}, 0, 0},
    };
    TempDir folder;
    for (const RecordLogCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = folder.file("case.quorlog");
        // 200 blocks: runs of packets start and end all over the blocks.
        writeRecordLog(path, c, 200);
        QUORLogBuffer loaded;
        wxStringToStringHashMap header;
        int version = 0;
        ASSERT_TRUE(loaded.loadLogFromFile(path, header, version));
        QUORLogBuffer entered;
        readPacketByPacket(path, entered);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(entered.getRecords(QUORLogBuffer::KIND_REALTIME), 0);
        EXPECT_EQ(loaded.getRecords(QUORLogBuffer::KIND_GPS), c.fixesKept);
        expectSameLog(loaded, entered);
        for (const VORUPacket& more : {realtime(1, 9), gpsFix(47301234, 19030000), realtime(2, 9)})
        {
            loaded.addPacket(more);
            entered.addPacket(more);
        }
        expectSameLog(loaded, entered);
    }
}

// The program replaces a file by renaming a new one over it, and the user may delete one: a
// log already open keeps its records as they were read.
TEST(QUORLogBufferTest, AnOpenLogKeepsItsRecordsWhenItsFileIsReplacedOrRemoved)
{
    // Frames and fixed-size records with fixes, both left in the file.
    for (const char* name : {"v2_40_blocks.quorlog", "v1_b512_r30_g14.quorlog"})
    {
        SCOPED_TRACE(name);
        TempDir folder;
        const wxString path = folder.file("open.quorlog");
        ASSERT_TRUE(wxCopyFile(fixture(name), path));
        QUORLogBuffer loaded;
        wxStringToStringHashMap header;
        int version = 0;
        ASSERT_TRUE(loaded.loadLogFromFile(path, header, version));
        const std::vector<std::vector<uint8_t>> before = recordBytes(loaded);
        ASSERT_FALSE(before.empty());

        const wxString other = folder.file("other.quorlog");
        ASSERT_TRUE(wxCopyFile(fixture("buffer_mix.quorlog"), other));
        ASSERT_TRUE(wxRenameFile(other, path, true));
        EXPECT_EQ(recordBytes(loaded), before);
        ASSERT_TRUE(wxRemoveFile(path));
        EXPECT_EQ(recordBytes(loaded), before);

        // Handed over to another buffer, as the history takes a loaded log, and the first cleared.
        QUORLogBuffer taken;
        taken.swap(loaded);
        loaded.clearbuffer();
        EXPECT_EQ(recordBytes(taken), before);
    }
}

TEST(QUORLogBufferTest, DroppingTheOldestKeepsTheRestAsTheyWereWithTheConfigurationAndFixInForce)
{
    // Two configuration records, a page table, a fix, and ten frames a second by the counter.
    const auto build = [](QUORLogBuffer& buffer, bool marks) {
        buffer.addPacket(packetOf(13, {1, 2, 3}));
        buffer.addPacket(packetOf(5, {3, 0, 7}));
        for (int i = 0; i < 300; ++i)
        {
            if (i == 50)
                buffer.addPacket(packetOf(14, {4, 5}));
            if (i == 100)
                buffer.addPacket(gpsFix(47301234, 19030000));
            if (marks)
                buffer.addPacket(timeMark(5000u + static_cast<uint32_t>(i) * 100u));
            buffer.addPacket(packetOf(7, {0, 0, 1, static_cast<uint8_t>(i / 10), static_cast<uint8_t>(i)}));
        }
    };
    struct Row
    {
        const char* what;
        bool marks;
        int keep;
        // Kept records from which the counter times are the same: the cut may split a group.
        int sameFrom;
    };
    const Row rows[] = {
        {"counter times, cut at a group's start", false, 100, 0},
        {"counter times, cut inside a group", false, 95, 5},
        {"time marks", true, 95, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        QUORLogBuffer buffer;
        build(buffer, row.marks);
        const int first = 300 - row.keep;
        std::vector<double> times;
        std::vector<std::vector<uint8_t>> frames;
        for (int p = first; p < 300; ++p)
        {
            times.push_back(buffer.getTime(p));
            const VORUPacket* frame = buffer.getRawValue(p, QUORLogBuffer::KIND_REALTIME);
            frames.emplace_back(frame->getData(), frame->getData() + frame->getSize());
        }
        const int recordsBefore = buffer.getRecords(QUORLogBuffer::KIND_ALL);
        const int cut = buffer.getValue(first, QUORLogBuffer::KIND_REALTIME);

        // The two configuration records, the page table and the fix go ahead of the kept frames.
        const int dropped = buffer.dropOldest(row.keep);
        EXPECT_EQ(dropped, cut - 4);
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_REALTIME), row.keep);
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_ALL), recordsBefore - dropped);
        for (int p = 0; p < row.keep; ++p)
        {
            const VORUPacket* frame = buffer.getRawValue(p, QUORLogBuffer::KIND_REALTIME);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(std::vector<uint8_t>(frame->getData(), frame->getData() + frame->getSize()),
                      frames[static_cast<size_t>(p)]);
            if (p >= row.sameFrom)
            {
                EXPECT_NEAR(buffer.getTime(p), times[static_cast<size_t>(p)], 1e-9) << p;
            }
        }
        std::vector<const VORUPacket*> values;
        buffer.collectValues(0, values);
        ASSERT_EQ(values.size(), 3u);
        std::vector<int> types;
        for (const VORUPacket* value : values)
            types.push_back(value->getType());
        EXPECT_EQ(types, (std::vector<int>{13, 14, 5}));
        int gpsPosition = -1;
        const VORUPacket* fix = buffer.getGpsRecord(0, gpsPosition);
        ASSERT_NE(fix, nullptr);
        EXPECT_EQ(fix->getPageIndex(), 32);

        // Asking to keep as many as there are, or more, changes nothing.
        EXPECT_EQ(buffer.dropOldest(row.keep), 0);
        EXPECT_EQ(buffer.dropOldest(row.keep + 1), 0);
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_REALTIME), row.keep);

        // Later frames go on from where the kept ones stand.
        buffer.addPacket(packetOf(7, {0, 0, 1, 30, 0}));
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_REALTIME), row.keep + 1);
    }
}

// A stop asked for by the progress answer ends the reading at the block it was told of: a
// long run of empty blocks, which holds no packet, is not read to its end first. Without a
// stop the same log gives every record of the example.
TEST(QUORLogBufferTest, AStopEndsTheLoadingAtItsBlockInARunOfEmptyBlocks)
{
    TempDir folder;
    const wxString path = folder.file("gaps.quorlog");
    ASSERT_TRUE(HollowLogs::withEmptyBlocksBetween(HollowLogs::exampleLog(), std::string(path.utf8_str()), 64, true));
    const int firstBlockEnd = 2 * HollowLogs::kBlockSize;

    QUORLogBuffer example;
    wxStringToStringHashMap header;
    int version = 0;
    ASSERT_TRUE(example.loadLogFromFile(HollowLogs::exampleLog(), header, version));
    QUORLogBuffer whole;
    ASSERT_TRUE(whole.loadLogFromFile(path, header, version));
    EXPECT_EQ(whole.getRecords(QUORLogBuffer::KIND_ALL), example.getRecords(QUORLogBuffer::KIND_ALL));
    EXPECT_EQ(whole.getRecords(QUORLogBuffer::KIND_REALTIME), example.getRecords(QUORLogBuffer::KIND_REALTIME));

    QUORLogBuffer stopped;
    int toldAfterStop = -1;
    const bool read = stopped.loadLogFromFile(path, header, version, [&](int position, int /*length*/) {
        // Past the first data block: inside the first run of empty blocks.
        if (position <= firstBlockEnd)
            return true;
        ++toldAfterStop;
        return false;
    });
    EXPECT_FALSE(read);
    EXPECT_EQ(stopped.getRecords(QUORLogBuffer::KIND_ALL), 0);
    EXPECT_EQ(toldAfterStop, 0) << "blocks read after the stop";
}
