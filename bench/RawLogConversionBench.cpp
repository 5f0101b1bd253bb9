/*
 * Measures the whole conversion of a raw log into a tab text file. ConversionTree first writes a
 * description and a synthetic log into a temporary folder, outside the timing. The timed pass
 * reads the header, uses it to find and parse the description, loads the log into a history and
 * lets a worker thread push the records through the CSV writer, while the benchmark thread sleeps
 * in PassEnd. The result counts only if the output has the expected number of lines.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/common/DoubleHash.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "ecu/device/VORUFileLogger.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"
#include "ecudata/realtime/RTDataCSVWriter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "BenchPaths.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
// An unset, non-numeric, zero or negative TB_BENCH_RECORDS gives the default of a million, since
// atoi() returns 0 for text without a number.
int recordCount()
{
    const char* text = std::getenv("TB_BENCH_RECORDS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 1000000;
}

// A program tree in a temporary folder with the sample description and a log of its frames.
class ConversionTree
{
public:
    explicit ConversionTree(int records)
    {
        m_root = wxFileName::CreateTempFileName("tb-bench-convert");
        // CreateTempFileName() leaves an empty file behind to reserve the name; it has to go
        // before a directory can take its place.
        wxRemoveFile(m_root);
        wxFileName::Mkdir(m_root + "/config", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(BenchPaths::source("/resources/tree/config/quorTune-k5-1.4.0.ini"),
                   m_root + "/config/quorTune-k5-1.4.0.ini");
        DirHelper::init(m_root);
        m_log = m_root + "/run1.quorlog";
        VORUFileLogger logger;
        logger.setFileName(m_log);
        logger.setHeaderText("BlockSize=512\nLogVersion=2\nVersion=1.4.0\nSerialNumber=v2.1_u014000\n");
        logger.setLogging(true);
        std::vector<uint8_t> frame(100, 0);
        for (int i = 0; i < records; ++i)
        {
            const int rpm = 800 + (i * 7) % 6000;
            // Changes once in ten records and wraps to 0 after 2560 of them, as the cast keeps the
            // low eight bits.
            frame[0] = static_cast<uint8_t>(i / 10);
            // The speed is stored high byte first: record 100 has 800 + 700 = 1500 rpm, which is
            // 0x05DC, so frame[2] is 0x05 and frame[3] is 0xDC.
            frame[2] = static_cast<uint8_t>(rpm >> 8);
            frame[3] = static_cast<uint8_t>(rpm);
            frame[4] = static_cast<uint8_t>(30 + i % 150);
            frame[5] = static_cast<uint8_t>(60 + i % 40);
            frame[7] = static_cast<uint8_t>(i % 200);
            frame[8] = static_cast<uint8_t>(120 + i % 40);
            frame[12] = static_cast<uint8_t>(i >> 4);
            // The length is passed as one byte. 100 fits, but a frame of more than 255 bytes would
            // be announced with a wrong length.
            logger.addPacket(VORUPacket(0, 7, 1, static_cast<uint8_t>(frame.size()), frame.data()));
        }
        logger.setLogging(false);
    }
    ~ConversionTree() { wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE); }
    // Not copyable, because the destructor deletes the folder: the first copy to go would take the
    // files away from the other.
    ConversionTree(const ConversionTree&) = delete;
    ConversionTree& operator=(const ConversionTree&) = delete;

    const wxString& log() const { return m_log; }
    wxString output() const { return m_root + "/run1.csv"; }

private:
    wxString m_root;
    wxString m_log;
};

// Counts newline characters, so a last line without one is left out. A file that can't be opened
// gives 0, which the caller's comparison then reports as a failure.
size_t countLines(const wxString& path)
{
    size_t lines = 0;
    FILE* file = std::fopen(path.utf8_str(), "rb");
    if (file == nullptr)
        return 0;
    char buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        for (size_t i = 0; i < got; ++i)
            lines += buffer[i] == '\n' ? 1 : 0;
    std::fclose(file);
    return lines;
}

// Waits for the filter worker's end notice.
class PassEnd : public ObserverBase
{
public:
    using ObserverBase::notify;
    void notify(const wxString&) override
    {
        // Called from the worker while the benchmark thread may be in wait(), so the flag changes
        // only under the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers an end notice that came before this call, which would otherwise be
        // missed, and wakeups without a notice.
        m_changed.wait(lock, [this] { return m_ended; });
        // Cleared so that the same object can wait for a further pass.
        m_ended = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
};

// One log converted as the raw-log converter does it: header, description lookup and parse,
// the log loaded into a private history and its record pass on the filter worker writing the
// tab text file.
void BM_RawLogToTabText(benchmark::State& state)
{
    const int records = recordCount();
    ConversionTree tree(records);
    for (auto _ : state)
    {
        QuorLogReader reader;
        reader.open(tree.log());
        if (reader.ParseHeader() < 0)
        {
            state.SkipWithError("the header was not read");
            break;
        }
        FirmwareInfo info;
        RawLogHelper::setFirmwareInfo(info, reader.getHeader());
        MTConfigData data;
        // The description's file name comes out of the log header, so setFirmwareInfo() must have
        // run. An empty name ends the benchmark before any parsing is tried.
        if (info.getIniFile().empty() || !MTConfigHelper::parseMTConfigData(info, &data, false))
        {
            state.SkipWithError("no description");
            break;
        }
        DoubleHash values;
        RTDataMgrFacade rt;
        // The objects from here on keep pointers to data, values and one another. Locals are
        // destroyed in reverse order, so take care when moving a declaration.
        RTDataInputVORU input(&data.getSymbolMgr(), &values);
        rt.addInput(&input);
        rt.selectInput(RTDataInputVORU::ID);
        STDataMgrFacade st;
        RTDataCSVWriter writer(&data.m_datalogEntries);
        LogHistoryMgr history(&rt, &st, &data.getSymbolMgr());
        history.registerLogFilter(&writer);
        if (!history.loadFromFile(tree.log()))
        {
            state.SkipWithError("the log was not loaded");
            break;
        }
        rt.registerViewer(&writer);
        writer.m_manager = &rt;
        history.initConfigModel(&data.m_voruDescriptor);
        writer.setFileName(tree.output());
        writer.open();
        LogHistoryProcessFilterThread worker(&history, 0, 0);
        PassEnd end;
        // The observer is added before the start; a short pass could otherwise end with nobody
        // listening, and end.wait() would block for good.
        worker.addObserver(&end);
        worker.startFiltering();
        end.wait();
        // The writer is closed only after the pass has ended and the worker is stopped, since the
        // worker writes through it.
        worker.stop();
        writer.close();
        history.unregisterLogFilter(&writer);
        // rt is declared before writer and so outlives it; the viewers are detached while the
        // writer still exists.
        rt.detachAllViewers();
        state.PauseTiming();
        // Two header lines and one per record, or the figure means nothing.
        if (countLines(tree.output()) != static_cast<size_t>(records) + 2)
            state.SkipWithError("the text file does not hold every record");
        // Resumed before the end of the scope, so releasing the history and the parsed description
        // is part of the measured time.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * records);
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records, benchmark::Counter::kIsRate);
}
}

// One iteration already covers all records. Real time is used because the record pass runs on the
// worker, and the CPU time of the waiting benchmark thread would leave it out.
BENCHMARK(BM_RawLogToTabText)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    // The filter worker is a library thread: the library must be set up for it.
    wxInitializer initializer;
    if (!initializer.IsOk())
        return 1;
    return runBenchmarksWithoutLog(argc, argv);
}
