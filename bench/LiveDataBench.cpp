/*
 * Measures the path of a live-data frame from the received packet to thirty viewers. The benchmark
 * builds a symbol table of raw channels and calculated values, connects an input and the viewers
 * to a manager, and prepares the frames in advance. Each iteration hands over one frame and
 * notifies the viewers, which add up the values they read. Running it with held entries and with
 * lookups by name shows the difference between the two ways of reading.
 */
#include "foundation/common/DoubleHashSlot.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Thirty viewers with two channels each read all 60 channels exactly once, and each calculated
// value is read by three viewers. More viewers would ask for channels that do not exist.
const int kChannels = 60;
const int kCalculated = 10;
const int kViewers = 30;

// A gauge's share of the work: a few names read on every push, through holds on their
// entries as the widgets read them, or looked up by name.
class GaugeViewer : public RTDataViewerBase
{
public:
    GaugeViewer(RTDataMgrBase& manager, std::vector<wxString> names, bool held)
        : m_names(std::move(names)), m_entries(m_names.size()), m_held(held)
    {
        m_manager = &manager;
    }
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
        {
            if (m_held)
            {
                // A slot belongs to the name at the same index. A name without an entry yields
                // null and adds nothing to the sum.
                if (const double* entry = m_entries[i].find(*values, m_names[i]))
                    m_sum += *entry;
                continue;
            }
            // find, unlike the index operator, does not add an entry for a name that is absent.
            const auto found = values->find(m_names[i]);
            if (found != values->end())
                m_sum += found->second;
        }
        benchmark::DoNotOptimize(m_sum);
    }
    void registerSymbols() override
    {
        // Repeated registration asks the manager for each name just once.
        if (m_requested)
            return;
        for (const wxString& name : m_names)
            m_manager->requestSymbol(name);
        m_requested = true;
    }
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

private:
    // The names must stay declared before the entries: the constructor sizes the entries from
    // m_names, which has to be filled by then.
    std::vector<wxString> m_names;
    std::vector<DoubleHashSlot> m_entries;
    bool m_held;
    bool m_requested = false;
    double m_sum = 0.0;
};

wxString channel(int i)
{
    return wxString::Format("ch%d", i);
}

wxString calculated(int i)
{
    return wxString::Format("calc%d", i);
}

// 60 one- and two-byte channels of page 1 and a chain of 10 calculated values, 30 viewers
// of two channels and one calculated value each. The argument: 1 when the viewers hold
// their entries, 0 when they look their names up on every push.
void LiveFrameToThirtyViewers(benchmark::State& state)
{
    SymbolMgr table;
    int offset = 0;
    for (int i = 0; i < kChannels; ++i)
    {
        auto* symbol = new Symbol;
        // Every third channel takes two bytes and the channels follow without gaps, so ch0 is at
        // 0, ch1 at 2, ch2 at 3, and the 60 channels fill 80 bytes.
        const int size = i % 3 == 0 ? 2 : 1;
        symbol->setDefinition(channel(i), "", false, 0, offset);
        symbol->setScaling(i % 2 == 0 ? 0.5 : 1.0, i % 5 == 0 ? -40.0 : 0.0, 0, 0, 0);
        symbol->setStorage(i % 7 == 0, size);
        symbol->m_recordId = 1;
        table.addSymbol(symbol);
        offset += size;
    }
    for (int i = 0; i < kCalculated; ++i)
    {
        auto* symbol = new Symbol;
        // calc1 becomes {calc0 * 0.5 + ch1}, and so on, so calc9 depends on all the calculated
        // values before it.
        const wxString expression = i == 0 ? wxString("{ch0 + ch1}")
                                           : wxString::Format("{%s * 0.5 + %s}", calculated(i - 1), channel(i));
        symbol->setExpression(calculated(i), expression);
        table.addSymbol(symbol);
    }
    // Comes after the last symbol is added, as the expressions refer to other symbols by name.
    MTConfigHelper::buildDependencies(table);

    DoubleHash full;
    RTDataMgrFacade manager(&table);
    RTDataInputVORU input(&table, &full);
    manager.setInput(&input);
    std::vector<std::unique_ptr<GaugeViewer>> viewers;
    for (int i = 0; i < kViewers; ++i)
    {
        viewers.push_back(std::make_unique<GaugeViewer>(
            manager, std::vector<wxString>{channel(2 * i), channel(2 * i + 1), calculated(i % kCalculated)},
            state.range(0) != 0));
        manager.registerViewer(viewers.back().get());
    }

    std::vector<uint8_t> bytes(static_cast<size_t>(offset));
    std::vector<VORUPacket> frames;
    // Sixteen differing frames are built ahead and used in turn, so the values change from pass to
    // pass without any building on the clock. The 80 bytes fit the one-byte length.
    for (int f = 0; f < 16; ++f)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + f * 13);
        frames.emplace_back(0, 7, 1, static_cast<uint8_t>(bytes.size()), bytes.data());
    }

    size_t next = 0;
    for (auto _ : state)
    {
        manager.onPacket(frames[next]);
        manager.notifyViewers();
        next = (next + 1) % frames.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The viewers are declared after the manager and so are destroyed first; detaching them here
    // keeps the manager from holding pointers to them.
    manager.detachAllViewers();
}
BENCHMARK(LiveFrameToThirtyViewers)->Arg(1)->Arg(0);
}

int main(int argc, char** argv)
{
    // A named object, so that the toolkit stays initialized until the benchmarks have returned.
    wxInitializer wx;
    return runBenchmarksWithoutLog(argc, argv);
}
