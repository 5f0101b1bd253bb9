#include "ecudata/realtime/LogHistoryMgr.h"

#include "LogHistoryTestSupport.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace LogHistoryTestSupport;

namespace
{
const char* const kDerived[] = {"dt", "drpm", "dtps", "dmap", "calc_drpmdt", "calc_dtpsdt", "calc_dmapdt"};

// A history of the rig with the packets as a loaded log, the names requested.
class LogHistoryDecodeTest : public ::testing::Test
{
protected:
    void load(const std::vector<VORUPacket>& packets, const std::vector<wxString>& names)
    {
        const wxString path = dir.file("log.quorlog");
        writeLog(path, packets);
        rig.request(names);
        ASSERT_TRUE(rig.history.loadFromFile(path));
    }
    LogRecordMaps range(int first, int last)
    {
        LogRecordMaps maps;
        rig.history.getRecordRange(first, last, maps);
        return maps;
    }

    TempDir dir;
    HistoryRig rig;
};
}

TEST_F(LogHistoryDecodeTest, DerivedChannelsComeFromTheLastRecordAFifthOfASecondBack)
{
    // Record times in seconds; each record's base is the first one back at least 0.2 s off.
    const double times[] = {0.0, 0.125, 0.25, 0.375, 0.5, 1.0};
    const int base[] = {-1, -1, 0, 1, 2, 4};
    std::vector<VORUPacket> packets;
    for (int i = 0; i < 6; ++i)
    {
        packets.push_back(timeMark(static_cast<uint32_t>(std::lround(times[i] * 1000))));
        packets.push_back(record(1000 + 100 * i * i, 10 + 3 * i, 50 - 4 * i));
    }
    load(packets, {"rpm", "map", "throttle"});
    // What live packets left in the live values, of which every record map starts as a copy.
    DoubleHash& live = *rig.rt.getValueMap();
    live["dt"] = 9.0;
    live["calc_drpmdt"] = 9.0;
    live["distanceSum"] = 9.0;
    const LogRecordMaps maps = range(0, 5);
    ASSERT_EQ(maps.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        DoubleHash& values = *maps[static_cast<size_t>(i)];
        EXPECT_DOUBLE_EQ(values["time"], times[i]) << i;
        EXPECT_EQ(values["rtidx"], i);
        EXPECT_EQ(values["rpm"], 1000 + 100 * i * i) << i;
        EXPECT_EQ(values.count("distanceSum"), 0u) << "a log without positions has travelled nothing";
        if (base[i] < 0)
        {
            for (const char* key : kDerived)
                EXPECT_EQ(values.count(key), 0u) << i << " " << key;
            continue;
        }
        const int k = base[i];
        const double dt = times[i] - times[k];
        EXPECT_DOUBLE_EQ(values["dt"], dt) << i;
        EXPECT_DOUBLE_EQ(values["drpm"], 100.0 * (i * i - k * k)) << i;
        EXPECT_DOUBLE_EQ(values["dmap"], 3.0 * (i - k)) << i;
        EXPECT_DOUBLE_EQ(values["dtps"], -4.0 * (i - k)) << i;
        EXPECT_DOUBLE_EQ(values["calc_drpmdt"], 100.0 * (i * i - k * k) / dt) << i;
        EXPECT_DOUBLE_EQ(values["calc_dmapdt"], 3.0 * (i - k) / dt) << i;
        EXPECT_DOUBLE_EQ(values["calc_dtpsdt"], -4.0 * (i - k) / dt) << i;
    }
}

TEST_F(LogHistoryDecodeTest, ANameTheRecordLacksCountsAsZeroAndIsInserted)
{
    load(evenLog(6, 125), {"map", "throttle"});
    const LogRecordMaps maps = range(0, 5);
    ASSERT_EQ(maps.size(), 6u);
    // The first two have no base and so nothing to insert; each later one counts rpm as 0
    // against its base two records back.
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(maps[i]->count("rpm"), 0u) << i;
        EXPECT_EQ(maps[i]->count("drpm"), 0u) << i;
    }
    for (size_t i = 2; i < 6; ++i)
    {
        DoubleHash& values = *maps[i];
        ASSERT_EQ(values.count("rpm"), 1u) << i;
        EXPECT_EQ(values["rpm"], 0.0) << i;
        EXPECT_DOUBLE_EQ(values["drpm"], -(1000.0 + 10.0 * static_cast<double>(i - 2))) << i;
        EXPECT_DOUBLE_EQ(values["dmap"], 2.0) << i;
    }
}

TEST_F(LogHistoryDecodeTest, AnOffsetReferenceTakesTheNeighboursValueAndTime)
{
    load(evenLog(4, 100), {"rpmStep", "rpm"});
    LogCapture log;
    const LogRecordMaps maps = range(0, 3);
    ASSERT_EQ(maps.size(), 4u);
    // Record 0 has no record before it.
    EXPECT_EQ((*maps[0])["rpm[-1]"], 0.0);
    EXPECT_EQ((*maps[0])["time[-1]"], 0.0);
    EXPECT_EQ((*maps[0])["rpmStep"], 1000.0);
    EXPECT_EQ(log.count("Packet NULL!"), 1u);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ((*maps[i])["rpm[-1]"], 1000.0 + 10.0 * static_cast<double>(i - 1)) << i;
        EXPECT_DOUBLE_EQ((*maps[i])["time[-1]"], 0.1 * static_cast<double>(i - 1)) << i;
        EXPECT_EQ((*maps[i])["rpmStep"], 10.0) << i;
    }

    // A record off the log keeps what it was given, with the same line.
    DoubleHash values;
    values["rpm"] = 7.0;
    rig.history.decodeRecord(4, values);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(values["rpm"], 7.0);
    EXPECT_EQ(log.count("Packet NULL!"), 2u);
}

TEST_F(LogHistoryDecodeTest, TheConfigurationImageIsReloadedOnlyWhenTheBlockChanges)
{
    std::vector<VORUPacket> packets = {configBlock({5}), emptyTable()};
    for (int i = 0; i < 5; ++i)
        packets.push_back(record(1000, 10 + i));
    packets.push_back(configBlock({7}));
    for (int i = 5; i < 10; ++i)
        packets.push_back(record(1000, 10 + i));
    load(packets, {"boost", "map"});
    const wxString loaded = "STDataModelSerial::processPacket() - table packet without data (length 1)";
    LogCapture log;
    const LogRecordMaps maps = range(0, 9);
    ASSERT_EQ(maps.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ((*maps[i])["boost"], (10.0 + static_cast<double>(i)) * (i < 5 ? 5 : 7)) << i;
    EXPECT_EQ(log.count(loaded), 2u) << "one load per block";

    const struct
    {
        int record;
        double boost;
        size_t loads;
    } steps[] = {{2, 60.0, 3}, {3, 65.0, 3}, {4, 70.0, 3}, {5, 105.0, 4}, {9, 133.0, 4}, {0, 50.0, 5}};
    for (const auto& step : steps)
    {
        const std::unique_ptr<DoubleHash> values = rig.history.getRecord(step.record);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ((*values)["boost"], step.boost) << step.record;
        EXPECT_EQ(log.count(loaded), step.loads) << step.record;
    }
}

// A new parse frees the symbols the history copied for its configuration image; decoding
// through the old copy read freed memory.
TEST_F(LogHistoryDecodeTest, AfterTheDescriptionIsParsedAgainTheConfigurationImageUsesItsNewSymbols)
{
    std::vector<VORUPacket> packets = {configBlock({5}), emptyTable()};
    for (int i = 0; i < 5; ++i)
        packets.push_back(record(1000, 10 + i));
    packets.push_back(configBlock({7}));
    for (int i = 5; i < 10; ++i)
        packets.push_back(record(1000, 10 + i));
    // A constant of the description worked out from another, looked up by its name.
    auto addTwice = [this] {
        LiveDataTestSupport::addCalculated(rig.channels.table, "twice", "{factor * 2}")->m_isConst = true;
        LiveDataTestSupport::dependencies(rig.channels.table);
    };
    addTwice();
    load(packets, {"boost", "map", "twice"});
    ASSERT_EQ((*rig.history.getRecord(2))["boost"], 60.0);

    rig.channels.fill();
    addTwice();
    rig.request({"boost", "map", "twice"});
    const struct
    {
        int record;
        double boost;
        double twice;
    } steps[] = {{7, 119.0, 14.0}, {2, 60.0, 10.0}, {9, 133.0, 14.0}, {3, 65.0, 10.0}};
    for (const auto& step : steps)
    {
        const std::unique_ptr<DoubleHash> values = rig.history.getRecord(step.record);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ((*values)["boost"], step.boost) << step.record;
        EXPECT_EQ((*values)["twice"], step.twice) << step.record;
    }
}

TEST_F(LogHistoryDecodeTest, AValueThatRefersToItselfEarlierDecodesWithoutWalkingTheWholeLog)
{
    LiveDataTestSupport::addCalculated(rig.channels.table, "smooth", "{smooth[-1] * 0.5 + rpm}");
    LiveDataTestSupport::dependencies(rig.channels.table);
    std::vector<VORUPacket> packets;
    for (uint32_t i = 0; i < 50000; ++i)
    {
        packets.push_back(timeMark(i * 10));
        packets.push_back(record(1000));
    }
    load(packets, {"smooth", "rpm"});
    // Every record back would be 50,000 nested decodes; a few are enough for the value.
    const std::unique_ptr<DoubleHash> last = rig.history.getRecord(49999);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["smooth[-1]"] > 0, true);
    EXPECT_GT((*last)["smooth"], 1990.0);
    EXPECT_LE((*last)["smooth"], 2000.0 + 1e-9);
}

namespace
{
// The names and value bits of a map, in name order.
std::vector<std::pair<wxString, uint64_t>> contents(const DoubleHash& map)
{
    std::vector<std::pair<wxString, uint64_t>> entries;
    for (const auto& entry : map)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &entry.second, sizeof bits);
        entries.emplace_back(entry.first, bits);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
} // namespace

// Records handed one at a time are the very maps getRecordsAt makes, wherever the map's shape
// changes from one record to the next: no base for the rates yet, a rate inserting a name not
// asked for, offset references, positions starting part-way, records off the log.
TEST_F(LogHistoryDecodeTest, RecordsHandedOneAtATimeAreTheMapsOfGetRecordsAt)
{
    std::vector<VORUPacket> positions;
    for (int i = 0; i < 6; ++i)
    {
        positions.push_back(timeMark(static_cast<uint32_t>(100 * i)));
        positions.push_back(record(1000 + 10 * i, 20 + i, 30 - i));
        if (i == 2 || i == 4)
            positions.push_back(gpsFix(47285940 + 100 * i, 19030000 + 500 * i));
    }
    const struct
    {
        const char* name;
        std::vector<VORUPacket> packets;
        std::vector<wxString> names;
    } cases[] = {
        {"rates", evenLog(8, 125), {"rpm", "map", "throttle"}},
        {"inserted input", evenLog(8, 125), {"map", "throttle"}},
        {"offset reference", evenLog(8, 100), {"rpmStep", "rpm"}},
        {"positions", positions, {"rpm", "distanceSum"}},
    };
    const std::vector<int> indexes = {-1, 0, 1, 2, 3, 4, 5, 5, 2, 6, 7, 40, 3};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HistoryRig fresh;
        TempDir folder;
        const wxString path = folder.file("log.quorlog");
        writeLog(path, c.packets);
        fresh.request(c.names);
        ASSERT_TRUE(fresh.history.loadFromFile(path));
        (*fresh.rt.getValueMap())["dt"] = 9.0;
        LogCapture quiet;
        LogRecordMaps maps;
        fresh.history.getRecordsAt(indexes, maps);
        ASSERT_EQ(maps.size(), indexes.size());
        size_t visited = 0;
        fresh.history.visitRecordsAt(indexes, [&](const DoubleHash* values) {
            ASSERT_LT(visited, maps.size());
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(contents(*values), contents(*maps[visited])) << "index " << indexes[visited];
            ++visited;
        });
        EXPECT_EQ(visited, indexes.size());
    }
}
