/*
 * Times two analyses over a synthetic logger session of a million rows: finding, binning and
 * tabling the races, and collecting mixture cells. fillRows() gives both benchmarks the same rows,
 * and freeRows() releases them after the timed loop. The race benchmark also keeps a BenchTree
 * alive around its loop, so that DirHelper points at a temporary folder before an analyser is made
 * and until the last one is gone.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "formats/filereaders/QUORDataLogDesc.h"
#include "tools/races/MixtureCells.h"
#include "tools/races/RaceLogAnalyser.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <wx/utils.h>

#include <cstdlib>
#include <memory>

namespace
{
// A program tree of its own, so that the gear store lands in a temporary folder.
class BenchTree
{
public:
    BenchTree()
    {
        // mkdtemp() writes the chosen name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tb-bench-races-XXXXXX";
        m_root = mkdtemp(pattern);
        // Cleared before DirHelper::init(), so that a value from the caller's environment plays no
        // part in the run.
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root);
        ConfigBase::registerConfigFiles();
    }
    ~BenchTree()
    {
        ConfigBase::destroyConfigFiles();
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_root;
};

// Rows of a logger at 20 samples a second: pulls from 1500 to 7500 rpm over 120 samples with
// a little noise, each followed by the fall to the next pull.
void fillRows(QUORDataLogDesc& desc, int count)
{
    for (const char* name : {"Time", "RPM", "MAP", "lambda", "EGT #1", "Spark", "lambdaTarget"})
        desc.getColumnNames().Add(name);
    for (int i = 0; i < count; ++i)
    {
        // k runs through a cycle of 130 rows. Noise aside, k = 0 to 119 climbs from 1500 to 7450
        // rpm in steps of 50, then k = 120 to 129 falls from 6900 to 1500 in steps of 600, where
        // the next pull starts.
        const int k = i % 130;
        const double rpm = k < 120 ? 1500 + 50.0 * k + (i * 7919 % 31) - 15 : 7500 - 600.0 * (k - 119);
        auto* row = new DoubleObjArray();
        row->Alloc(7);
        // Cells are matched to columns by position, so this order must follow the names above. Row
        // 20 gets the time 1.0.
        row->Add(i * 0.05);
        row->Add(rpm);
        row->Add(40 + (i % 180));
        row->Add(0.8 + (i % 40) * 0.01);
        row->Add(600 + (i % 300));
        row->Add(10 + (i % 25));
        row->Add(0.9);
        desc.getRows().Add(row);
    }
}

void freeRows(QUORDataLogDesc& desc)
{
    for (size_t i = 0; i < desc.getRows().size(); ++i)
        delete desc.getRows()[i];
}

void BM_RacesFoundBinnedAndTabled(benchmark::State& state)
{
    BenchTree tree;
    QUORDataLogDesc desc;
    fillRows(desc, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Made and saved outside the measure: the gear store's save waits for the disk.
        state.PauseTiming();
        auto analyser = std::make_unique<RaceLogAnalyser>();
        analyser->setLogDesc(&desc);
        state.ResumeTiming();
        analyser->findRaces();
        analyser->binRaces();
        const RaceLogAnalyser::Table table = analyser->getRacesTable();
        benchmark::DoNotOptimize(table.size());
        state.PauseTiming();
        state.counters["races"] = static_cast<double>(analyser->getRaces().size());
        // Destroyed by hand while the clock is paused; left to the end of the scope, the
        // destructor would run after ResumeTiming() and be counted.
        analyser.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    freeRows(desc);
}

void BM_MixtureCells(benchmark::State& state)
{
    QUORDataLogDesc desc;
    fillRows(desc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MixtureCells::collect(desc).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    freeRows(desc);
}
}

BENCHMARK(BM_RacesFoundBinnedAndTabled)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixtureCells)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
