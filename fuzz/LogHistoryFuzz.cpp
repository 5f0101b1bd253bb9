// A log history (LogHistoryMgr) loaded from any file bytes: every record decoded with its
// derived channels and offset references, a filter pass with a lambda delay, the cursor
// moved, playback steps, positions, events and frames listed. The first byte's upper bits set
// the lambda delay; its lowest bit chooses: clear, the rest is the whole file; set, the next
// byte chooses a block size and the rest are the blocks after a packet log's header, so short
// inputs reach the records. Each record must come back as itself and in order, and every list
// must stay inside the log.
#include "FuzzSupport.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogFilter.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Enough records to reach every path; a longer log only repeats them.
const int kMostRecords = 300;

Symbol* channel(const wxString& name, int offset, int size)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setStorage(false, size);
    symbol->m_recordId = 1;
    return symbol;
}

Symbol* calculated(const wxString& name, const wxString& expression)
{
    auto* symbol = new Symbol;
    symbol->setExpression(name, expression);
    return symbol;
}

// Keeps the record indexes it is fed.
class IndexFilter : public LogFilter
{
public:
    explicit IndexFilter(const wxString& expression) : LogFilter(expression) { m_valueExpression = "rpm + lambda"; }
    void addRecord(const DoubleHash& values, bool) override
    {
        const auto index = values.find("rtidx");
        indexes.push_back(index != values.end() ? static_cast<int>(index->second) : -1);
    }
    std::vector<int> indexes;
};

std::vector<uint8_t> logFile(const uint8_t* data, size_t size)
{
    if ((data[0] & 1) == 0 || size < 2)
        return std::vector<uint8_t>(data + 1, data + size);
    const std::string text = "LogVersion=2\nBlockSize=" + std::to_string(32 + data[1]) + "\n";
    std::vector<uint8_t> file(text.begin(), text.end());
    file.resize(512, 0);
    file.insert(file.end(), data + 2, data + size);
    return file;
}

struct Rig
{
    Rig() : manager(&table), input(&table, &full), history(&manager, nullptr, &table)
    {
        table.addSymbol(channel("rpm", 1, 2));
        table.addSymbol(channel("map", 3, 1));
        table.addSymbol(channel("throttle", 4, 1));
        table.addSymbol(channel("lambda", 5, 1));
        table.addSymbol(Symbol::newConstant("factor", 2, 0));
        table.addSymbol(calculated("boost", "{map * factor}"));
        table.addSymbol(calculated("rpmStep", "{rpm - rpm[-2]}"));
        MTConfigHelper::buildDependencies(table);
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 16, "");
        manager.addInput(&input);
        manager.selectInput(RTDataInputVORU::ID);
        for (const char* name : {"rpm", "map", "throttle", "lambda", "boost", "rpmStep"})
            manager.requestSymbol(name);
        manager.rebuildValueMap();
        history.initConfigModel(&descriptor);
    }
    ~Rig() { manager.setInput(nullptr); }

    SymbolMgr table;
    VORUDescriptor descriptor;
    DoubleHash full;
    RTDataMgrFacade manager;
    RTDataInputVORU input;
    LogHistoryMgr history;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    static const wxString path = fuzzTempPath("history.quorlog");
    const std::vector<uint8_t> file = logFile(data, size);
    if (!writeFuzzInput(path, file.data(), file.size()))
        return 0;

    Rig rig;
    LogHistoryMgr& history = rig.history;
    if (!history.loadFromFile(path))
    {
        fuzzCheck(history.getRecordCount(LogHistoryBase::LHK_ALL) == 0);
        fuzzCheck(history.getFileName().empty());
        return 0;
    }
    const int packets = history.getRecordCount(LogHistoryBase::LHK_ALL);
    const int records = std::min(history.getRecordCount(LogHistoryBase::LHK_REALTIME), kMostRecords);

    LogRecordMaps maps;
    history.getRecordRange(0, records - 1, maps);
    fuzzCheck(maps.size() == static_cast<size_t>(std::max(records, 0)));
    for (int i = 0; i < records; ++i)
        fuzzCheck((*maps[static_cast<size_t>(i)])["rtidx"] == i);

    IndexFilter filter("rpm > 1000 | map < 10");
    history.registerLogFilter(&filter);
    history.setLambdaDelay(static_cast<int8_t>(data[0] & 0xFE) * 5);
    history.processFilter(0, records - 1);
    history.unregisterLogFilter(&filter);
    fuzzCheck(filter.indexes.size() == static_cast<size_t>(std::max(records, 0)));
    for (size_t i = 0; i < filter.indexes.size(); ++i)
        fuzzCheck(filter.indexes[i] == static_cast<int>(i));

    for (int index : {0, records / 2, records - 1, records, -1})
        history.setCursor(index, true);
    const int playable = std::min(packets, 4 * kMostRecords);
    for (int i = 0; i < playable; ++i)
    {
        const VORUPacket* packet = nullptr;
        fuzzCheck(history.playPacket(i, packet) >= 0);
        fuzzCheck(packet == history.getPacket(i));
    }

    LogRecordMaps points;
    history.getGPSPoints(points);
    for (const auto& point : points)
        fuzzCheck((*point)["rtidx"] >= -2 && (*point)["rtidx"] < history.getRecordCount(LogHistoryBase::LHK_REALTIME));
    std::vector<int> events;
    for (int kind : {2, 8})
    {
        history.getEventRecords(events, kind);
        for (int record : events)
            fuzzCheck(record >= 0 && record < history.getRecordCount(LogHistoryBase::LHK_REALTIME));
    }
    const int frames = std::min(history.getFrameCount(), 50);
    for (int frame = 0; frame < frames; ++frame)
    {
        std::vector<int> indexes;
        history.getFramePacketIndexes(frame, indexes);
        for (size_t i = 0; i < indexes.size(); ++i)
            fuzzCheck(indexes[i] >= 0 && indexes[i] < packets && (i == 0 || indexes[i] > indexes[i - 1]));
    }
    history.replayAll();
    return 0;
}
