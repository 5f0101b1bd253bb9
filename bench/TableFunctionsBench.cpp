#include "foundation/common/TableFunctions.h"
#include "formats/filereaders/CSVConverter.h"

#include "BenchSupport.h"

#include <wx/init.h>

#include <vector>

namespace
{
QuorMatrix<double> axis(double start, double step)
{
    QuorMatrix<double> a(1, 32, 0.0);
    for (unsigned i = 0; i < 32; ++i)
        a.setValue(i, start + step * i);
    return a;
}

// A full 32x32 table onto axes shifted and stretched against the old ones, some new
// breakpoints outside them: what the table editor does when the user re-spaces both axes.
void BM_RemapTable32x32(benchmark::State& state)
{
    const QuorMatrix<double> oldX = axis(500, 250);
    const QuorMatrix<double> oldY = axis(20, 8);
    const QuorMatrix<double> newX = axis(300, 280);
    const QuorMatrix<double> newY = axis(10, 9);
    QuorMatrix<double> original(32, 32, 0.0);
    for (unsigned i = 0; i < original.getCount(); ++i)
        original.setValue(i, (i * 37) % 255);
    for (auto _ : state)
    {
        QuorMatrix<double> table(original);
        if (!remapTable(oldX, oldY, newX, newY, table))
            state.SkipWithError("remap refused");
        benchmark::DoNotOptimize(table.getValue(1023u));
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

// 1,000,000 values per iteration: 10,000 lines of 100 columns, half integer, half real, as
// the text-log writer turns live frames into lines.
void BM_CSVConvertMillionValues(benchmark::State& state)
{
    wxInitializer wx;
    std::vector<DatalogEntry> entries;
    DoubleHash values;
    for (int i = 0; i < 100; ++i)
    {
        const wxString name = wxString::Format("ch%02d", i);
        const bool isInt = i % 2 == 0;
        entries.push_back(DatalogEntry{name, name, isInt ? "int" : "float", isInt ? "%d" : "%.2f"});
        values[name] = 1000.0 + i * 12.345;
    }
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (int line = 0; line < 10000; ++line)
        {
            values["ch00"] = line;
            const wxString text = CSVConverter::toLine(entries, values);
            bytes += text.length();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * 1000000);
}

BENCHMARK(BM_RemapTable32x32);
BENCHMARK(BM_CSVConvertMillionValues)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runBenchmarksWithoutLog(argc, argv);
}
