#pragma once

#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <cmath>
#include <memory>
#include <vector>

// The log and the descriptor store the log graph's benchmarks draw from.
const char* const kGraphBenchSymbols[] = {"rpm", "map", "tps", "clt", "iat", "lambda", "advance", "idle"};

// A log of the given length with eight channels, each record made when it is fetched as the
// history decodes it: seven curves and one flag.
class GeneratedGraphLog : public LogHistoryBase
{
public:
    explicit GeneratedGraphLog(int records) : LogHistoryBase(nullptr, nullptr, nullptr), m_records(records) {}
    void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) override
    {
        for (int i : indexes)
        {
            if (i < 0 || i >= m_records)
                continue;
            auto record = std::make_unique<DoubleHash>();
            (*record)["rtidx"] = i;
            (*record)["time"] = i * 0.05;
            for (int s = 0; s < 7; ++s)
                (*record)[kGraphBenchSymbols[s]] = 50.0 + 45.0 * std::sin(i * 0.01 * (s + 1));
            (*record)["idle"] = (i / 300) % 2;
            out.push_back(std::move(record));
        }
    }
    void getRecordRange(int, int, LogRecordMaps&) override {}
    void clear() override {}
    void replayAll() override {}
    bool hasGPS() override { return false; }
    void getGPSPoints(LogRecordMaps&) override {}
    void getEventRecords(std::vector<int>& out, int) override { out.clear(); }
    int getFrameCount() override { return 0; }
    void getFramePackets(int, std::vector<const VORUPacket*>&, int& count) override { count = 0; }
    void getFramePacketIndexes(int, std::vector<int>&) override {}
    int playPacket(int, const VORUPacket*& packet) override
    {
        packet = nullptr;
        return 0;
    }
    void processPacket(int, VORUPacketProcesser*) override {}
    void processRecord(int, VORUPacketProcesser*, int) override {}
    int getRecordCount(int kindMask) override { return (kindMask & LHK_REALTIME) != 0 ? m_records : 0; }
    void processFilter(int, int) override {}
    void setLambdaDelay(int) override {}
    void setCursor(int, bool) override {}
    void addPacket(const VORUPacket&, int) override {}
    void releaseDataManagers() override {}
    // A live log has no file and grows as records come.
    wxString getFileName() override { return live ? wxString() : wxString("bench.quorlog"); }
    bool loadFromFile(const wxString&) override { return false; }
    wxStringToStringHashMap getHeader() override { return wxStringToStringHashMap(); }
    void refresh() override {}
    void setRecordCount(int records) { m_records = records; }

    bool live = false;

private:
    int m_records;
};

// Four lanes of two symbols, every symbol ranging over 0..100.
class LaneGraphStore : public GaugeDescManager
{
public:
    LaneGraphStore() : GaugeDescManager(nullptr)
    {
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
        auto* profile = new MultiGraphProfile;
        for (int lane = 0; lane < 4; ++lane)
        {
            MultiGraphNode node;
            node.properties["flagdisplayratio"] = 0.25;
            for (int s = lane * 2; s < lane * 2 + 2; ++s)
            {
                wxVariantHash symbol;
                symbol["id"] = static_cast<long>(s + 1);
                symbol["name"] = wxString(kGraphBenchSymbols[s]);
                symbol["color"] = wxString("#FF8040");
                symbol["limit_max"] = 80.0;
                if (s == 7)
                    symbol["type"] = wxString("flag");
                node.symbols.Add(symbol);
            }
            profile->nodes.Add(node);
        }
        multiGraphDescManager->setProfile(profile, 1);
        auto* theme = new MultiGraphTheme;
        theme->values["linewidth"] = 1.5;
        theme->values["flaglinewidth"] = 1.0;
        theme->values["mindatasize"] = 1.0;
        multiGraphDescManager->setTheme(theme, 1);
    }
    wxVariant GetGaugeDescFieldBySymbolName(const wxString&, const wxString& column) override
    {
        return wxVariant(column == "Hi" ? 100.0 : 0.0);
    }
};
