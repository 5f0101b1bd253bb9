/*
 * Adds store and load commands to a run-time persona and puts a fault filter on its byte writes. A
 * store copies the listed pages into one of two tables and then burns; a load writes that table's
 * images back. Tables, counts and faults sit in one State, shared by the handlers, the filter and
 * the test's accessors and guarded by its mutex.
 */
#include "ecusim/ConfigStorePersona.h"

#include <string>
#include <utility>

struct ConfigStorePersona::State
{
    struct Fault
    {
        bool lose;
        int count;
    };

    mutable std::mutex mutex;
    std::vector<int> pageNos;
    std::map<int, Bytes> tables[2];
    int storeCount[2] = {0, 0};
    int loadCount[2] = {0, 0};
    std::map<std::pair<int, int>, Fault> faults;

    bool filter(int pageNo, int offset, int& value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = faults.find({pageNo, offset});
        // An entry whose count has run down to 0 stays in the map but lets writes through.
        if (it == faults.end() || it->second.count == 0)
            return true;
        // A negative count, such as kAlways, is never lowered, so that fault does not run out.
        if (it->second.count > 0)
            --it->second.count;
        if (it->second.lose)
            return false;
        // Flips one bit, so a written 0x11 is stored as 0x51.
        value ^= 0x40;
        return true;
    }
};

ConfigStorePersona::ConfigStorePersona(MegatunePersona& megatune, std::vector<int> pageNos)
    : m_megatune(megatune), m_state(std::make_shared<State>())
{
    m_state->pageNos = std::move(pageNos);
}

void ConfigStorePersona::installOn(EcuSimulator& ecu)
{
    // The handlers share ownership of the state but hold only a plain pointer to the run-time
    // persona, which must outlive them.
    MegatunePersona* megatune = &m_megatune;
    std::shared_ptr<State> state = m_state;
    m_megatune.setWriteFilter(
        [state](int pageNo, int offset, int& value) { return state->filter(pageNo, offset, value); });
    for (int which = 0; which < 2; ++which)
    {
        const std::string digit = std::to_string(which);
        ecu.onText("ManmcS" + digit + "mbye", [state, megatune, which](EcuSimulator&) {
            // The images are gathered before the mutex is taken, so it is not held while calling
            // into the run-time persona, whose write filter takes the same mutex.
            std::map<int, Bytes> pages;
            for (int pageNo : state->pageNos)
                pages[pageNo] = megatune->pageImage(pageNo);
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->tables[which] = std::move(pages);
                ++state->storeCount[which];
            }
            // The tables are the K5's flash: what a store puts there survives a restart.
            megatune->burn();
        });
        ecu.onText("ManmcL" + digit + "mbye", [state, megatune, which](EcuSimulator&) {
            std::map<int, Bytes> pages;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                pages = state->tables[which];
                ++state->loadCount[which];
            }
            // Loading a table that was never stored finds no pages: the working pages stay as they
            // are, though the load is counted.
            for (const auto& page : pages)
                megatune->setPageImage(page.first, page.second);
        });
    }
}

void ConfigStorePersona::loseWrite(int pageNo, int offset, int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // A later call for the same byte replaces its earlier fault and count, whichever kind it was.
    m_state->faults[{pageNo, offset}] = {true, count};
}

void ConfigStorePersona::changeWrite(int pageNo, int offset, int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->faults[{pageNo, offset}] = {false, count};
}

std::map<int, ConfigStorePersona::Bytes> ConfigStorePersona::table(int which) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->tables[which & 1];
}

int ConfigStorePersona::stores(int which) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->storeCount[which & 1];
}

int ConfigStorePersona::loads(int which) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->loadCount[which & 1];
}
