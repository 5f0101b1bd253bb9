/*
 * Times the statistics window on a synthetic log held in memory, once fed directly and once
 * through the log history's filter pass. StatisticsLog sets up the symbols, the axis values and
 * the loaded history, and both benchmarks share one instance of it. Each run takes a new window,
 * feeds it the records, computes the statistics and releases the window. Making and releasing the
 * window happen with the timer paused, so the rates cover feeding and computing alone.
 */
#include "BenchApp.h"
#include "BenchSupport.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/VORUDescriptor.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
// TB_BENCH_RECORDS sets the size of the log. Unset, zero, negative or non-numeric text gives a
// million, since atoi returns 0 for text without a number.
int logRecords()
{
    const char* records = std::getenv("TB_BENCH_RECORDS");
    return records != nullptr && std::atoi(records) > 0 ? std::atoi(records) : 1000000;
}

// Offset and size have to match the frames built in the constructor: rpm in bytes 1 and 2, map in
// 3, throttle in 4, lambda in 5.
Symbol* channel(SymbolMgr& table, const wxString& name, int offset, int size, double scale)
{
    auto* symbol = new Symbol;
    symbol->setDefinition(name, "", false, 0, offset);
    symbol->setScaling(scale, 0.0, 0, 0, 0);
    symbol->setStorage(false, size);
    symbol->m_recordId = 1;
    table.addSymbol(symbol);
    return symbol;
}

// A loaded log of 100 Hz records over a 16 x 16 table: rpm 500..8000 in steps of 500, map
// 10..160, throttle and lambda as the value and the filter read them.
class StatisticsLog
{
public:
    StatisticsLog()
    {
        channel(m_table, "rpm", 1, 2, 1.0);
        channel(m_table, "map", 3, 1, 1.0);
        channel(m_table, "throttle", 4, 1, 1.0);
        channel(m_table, "lambda", 5, 1, 0.01);
        Symbol* x = Symbol::newArray("xb", 16, 1, 2, 0);
        x->m_scale = 100;
        x->m_hi = 25500;
        m_table.addSymbol(x);
        Symbol* y = Symbol::newArray("yb", 16, 1, 2, 16);
        m_table.addSymbol(y);
        MTConfigHelper::buildDependencies(m_table);
        m_descriptor.addPage(2, "r2", "w2", "VORU_GET_CONFIG_1");
        m_descriptor.setVORUConfigInfo("VORU_GET_CONFIG_1", 0, 64, "");
        // Built from the table's symbols, so it comes after the last addSymbol.
        m_image = std::make_unique<STDataModelSerial>(m_table.getSymbols(), &m_descriptor);
        m_rt.addInput(&m_input);
        m_rt.selectInput(RTDataInputVORU::ID);
        m_st.setWorkingModel(m_image.get());
        m_history = std::make_unique<LogHistoryMgr>(&m_rt, &m_st, &m_table);
        m_history->initConfigModel(&m_descriptor);

        QUORLogBuffer records;
        for (int i = 0; i < logRecords(); ++i)
        {
            const uint32_t ms = static_cast<uint32_t>(i) * 10;
            const uint8_t mark[] = {static_cast<uint8_t>(ms >> 24), static_cast<uint8_t>(ms >> 16),
                                    static_cast<uint8_t>(ms >> 8), static_cast<uint8_t>(ms)};
            records.addPacket(VORUPacket(0, 147, sizeof mark, mark));
            // Runs from 300 to 8299, so some records lie below the first axis value of 500 and
            // some above the last of 8000. Map, 5 to 164, passes both ends of its axis too.
            const int rpm = 300 + (i * 37) % 8000;
            // For i = 300, rpm is 3400 or 0x0D48, stored high byte first as 13 and 72; map is 65,
            // throttle 0, and lambda raw 100, which the scale of 0.01 makes 1.00.
            const uint8_t frame[] = {0,
                                     static_cast<uint8_t>(rpm >> 8),
                                     static_cast<uint8_t>(rpm),
                                     static_cast<uint8_t>(5 + (i * 13) % 160),
                                     static_cast<uint8_t>(i % 100),
                                     static_cast<uint8_t>(80 + i % 40)};
            records.addPacket(VORUPacket(0, 7, 1, sizeof frame, frame));
        }
        wxStringToStringHashMap header;
        header["LogVersion"] = "2";
        m_history->takeLoadedFile("bench.quorlog", records, header);
        for (int i = 0; i < 16; ++i)
        {
            m_st.setValue(*x, 0, i, 500 * (i + 1));
            m_st.setValue(*y, 0, i, 10 * (i + 1));
        }
        m_desc.xSTSymbol = "xb";
        m_desc.xRTSymbol = "rpm";
        m_desc.ySTSymbol = "yb";
        m_desc.yRTSymbol = "map";
    }

    // A window over the table, its names requested as the main window has it.
    std::unique_ptr<RTDataStat> window(const wxString& expression, const wxString& filter)
    {
        auto stat = std::make_unique<RTDataStat>(nullptr, m_history.get(), m_history.get(), &m_desc, false);
        m_rt.registerViewer(stat.get());
        stat->m_manager = &m_rt;
        stat->m_valueExpression = expression;
        stat->m_filterExpression = filter;
        for (const char* name : {"rpm", "map", "throttle", "lambda"})
            m_rt.requestSymbol(name);
        m_rt.rebuildValueMap();
        return stat;
    }
    // Undoes window() and has to run before the window is deleted, because the manager was given
    // its plain pointer. The names match those requested there, one release for each request.
    void release(RTDataStat* stat)
    {
        for (const char* name : {"rpm", "map", "throttle", "lambda"})
            m_rt.releaseSymbol(name);
        m_rt.unregisterViewer(stat);
    }

    LogHistoryMgr& history() { return *m_history; }
    int records() { return m_history->getRecordCount(LogHistoryBase::LHK_REALTIME); }

private:
    SymbolMgr m_table;
    VORUDescriptor m_descriptor;
    std::unique_ptr<STDataModelSerial> m_image;
    DoubleHash m_full;
    RTDataMgrFacade m_rt{&m_table};
    RTDataInputVORU m_input{&m_table, &m_full};
    STDataMgrFacade m_st;
    std::unique_ptr<LogHistoryMgr> m_history;
    QuorTableDesc m_desc;
};

StatisticsLog& statisticsLog()
{
    // Built on the first call, which both benchmarks make ahead of their timed loop, so filling
    // the log is not measured. It is never deleted, so no destructor runs at exit after the
    // toolkit is gone.
    static StatisticsLog* log = new StatisticsLog;
    return *log;
}

// The window's own share: a million decoded records sorted into the cells, then the
// statistics with the outlier test.
void BM_StatisticsCollectAndCompute(benchmark::State& state)
{
    StatisticsLog& log = statisticsLog();
    const int records = log.records();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<RTDataStat> stat = log.window("throttle", "");
        DoubleHash values;
        values["rpm"] = 0;
        values["map"] = 0;
        values["_exprvalue_"] = 0;
        // All three keys are in the hash before the addresses are taken, and none is added while
        // the pointers are in use. The loop can then write each record without a lookup.
        double* rpm = &values["rpm"];
        double* map = &values["map"];
        double* value = &values["_exprvalue_"];
        state.ResumeTiming();
        for (int i = 0; i < records; ++i)
        {
            *rpm = 300 + (i * 37) % 8000;
            *map = 5 + (i * 13) % 160;
            *value = i % 100;
            // The flag is false for one record in ten: 0, 10, 20 and so on.
            stat->addRecord(values, i % 10 != 0);
        }
        stat->computeStatistics();
        state.PauseTiming();
        log.release(stat.get());
        stat.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatisticsCollectAndCompute)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole analysis on one core: the history's filter pass over a million records (decode,
// filter and value expressions) feeding the window, then its statistics.
void BM_StatisticsWholePass(benchmark::State& state)
{
    StatisticsLog& log = statisticsLog();
    const int records = log.records();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<RTDataStat> stat = log.window("throttle", "lambda < 1.1");
        // The history feeds the window only while it is registered as a filter. It is taken off
        // again below before the window is deleted.
        log.history().registerLogFilter(stat.get());
        state.ResumeTiming();
        // Both ends count, hence records - 1. The filter lambda < 1.1 admits raw values 80 to 109
        // out of 80 to 119, about three records in four.
        log.history().processFilter(0, records - 1);
        stat->computeStatistics();
        state.PauseTiming();
        log.history().unregisterLogFilter(stat.get());
        log.release(stat.get());
        stat.reset();
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StatisticsWholePass)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

int main(int argc, char** argv)
{
    // The statistics window is a frame: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
