#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

namespace
{
// A description of typical size: live scalars under record id 1, configuration constants
// under 5, and calculated channels that build on each other in chains of five.
class Description
{
public:
    explicit Description(int calculated)
    {
        for (int i = 0; i < 400; ++i)
            m_table.addSymbol(Symbol::newConstant(wxString::Format("rt%d", i), 0, i, i % 2 ? 1 : 5));
        Symbol* previous = nullptr;
        for (int i = 0; i < calculated; ++i)
        {
            auto* symbol = new Symbol;
            symbol->setExpression(wxString::Format("calc%d", i), "{ rt1 + 1 }");
            if (previous && i % 5 != 0)
                symbol->addDependency(previous);
            m_table.addSymbol(symbol);
            m_table.m_graph.addNode(symbol);
            m_requested.insert(symbol);
            previous = symbol;
        }
        m_table.m_graph.computeLevels();
    }
    ~Description() { m_table.m_graph.clear(); }

    SymbolMgr m_table;
    GraphNodeSet m_requested;
};

// Each received packet takes the scalars of its record id in one lookup.
void BM_FindScalarsOfAPacket(benchmark::State& state)
{
    Description description(0);
    int id = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(description.m_table.findById(id));
        id = id == 3 ? 1 : id + 1;
    }
}
BENCHMARK(BM_FindScalarsOfAPacket);

// The live-data input groups the requested calculated channels by level when it starts.
void BM_GroupCalculatedByLevel(benchmark::State& state)
{
    Description description(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Graph::collectByLevel(description.m_requested));
}
BENCHMARK(BM_GroupCalculatedByLevel)->Arg(20)->Arg(200);
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
