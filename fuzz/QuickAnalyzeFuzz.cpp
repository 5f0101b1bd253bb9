// Any file bytes as a data log loaded into a history and worked through by the file browser's
// quick analysis (`QuickAnalyze`: a private copy replayed into the analyser on a worker, the
// figures handed to the GUI thread and stored). The first byte's lowest bit chooses the whole
// file (clear) or blocks behind a packet log's header (set), as for the log history. The
// analysis ends, tells "qaFinished" once, also for a log without records, and its figures are
// those of the records: the highest engine speed and manifold pressure (or -1 without any) and
// the number of times the trigger-error flag went up; the log is then analysed.
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/description/VORUDescriptor.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/filebrowser/QuickAnalyze.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
Symbol* channel(const wxString& name, int offset, int size)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setStorage(false, size);
    symbol->m_recordId = 1;
    return symbol;
}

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
        table.addSymbol(channel("isTriggerError", 4, 1));
        MTConfigHelper::buildDependencies(table);
        descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 16, "");
        manager.addInput(&input);
        manager.selectInput(RTDataInputVORU::ID);
        for (const char* name : {"rpm", "map", "isTriggerError"})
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

class FinishCounter : public ObserverBase
{
public:
    void notify(const wxString& text) override { finished += text == "qaFinished" ? 1 : 0; }
    using ObserverBase::notify;
    int finished = 0;
};

int cut(double value)
{
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    static const wxString path = fuzzTempPath("quick.quorlog");
    const std::vector<uint8_t> file = logFile(data, size);
    if (!writeFuzzInput(path, file.data(), file.size()))
        return 0;
    FileAnalyzeSQL::close();
    std::remove(FileAnalyzeSQL::databasePath(fuzzTempPath("")).utf8_str());

    Rig rig;
    if (!rig.history.loadFromFile(path))
        return 0;
    // The figures as the records give them.
    const int records = rig.history.getRecordCount(LogHistoryBase::LHK_REALTIME);
    int rpmMax = -1;
    int mapMax = -1;
    int rises = 0;
    bool raised = false;
    if (records > 0)
    {
        LogRecordMaps maps;
        rig.history.getRecordRange(0, records - 1, maps);
        for (const auto& record : maps)
        {
            for (auto [name, maximum] : {std::make_pair("rpm", &rpmMax), std::make_pair("map", &mapMax)})
            {
                const auto found = record->find(name);
                if (found != record->end() && !std::isnan(found->second))
                    *maximum = std::max(*maximum, cut(found->second));
            }
            const auto flag = record->find("isTriggerError");
            if (flag == record->end())
                continue;
            if (flag->second == 0.0)
                raised = false;
            else if (!raised)
            {
                ++rises;
                raised = true;
            }
        }
    }

    FinishCounter counter;
    {
        QuickAnalyze analysis(&rig.history, path);
        analysis.addObserver(&counter);
        analysis.startAnalysis();
        for (int i = 0; i < 20000 && analysis.isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fuzzCheck(!analysis.isRunning());
        wxTheApp->ProcessPendingEvents();
        fuzzCheck(counter.finished == 1);
        if (records > 0)
        {
            fuzzCheck(analysis.getRpmMax() == rpmMax);
            fuzzCheck(analysis.getMapMax() == mapMax);
            fuzzCheck(analysis.getTriggerErrors() == rises);
        }
        analysis.removeObserver(&counter);
    }
    fuzzCheck(QuickAnalyze::isAnalyzed(path));
    FileAnalyzeSQL::close();
    return 0;
}
