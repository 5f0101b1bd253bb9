/*
 * Counts symbol requests and carries values from an input to the viewers. Registering or
 * unregistering only marks the list as changed; the next purge lets the viewers request their
 * symbols and then fits the value map to the counts. After that the input fills the map and a push
 * shows it. updateViewers runs these steps in one call, while notifyViewers is only the push,
 * limited in rate.
 */
#include "ecudata/realtime/RTDataMgrBase.h"

#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <algorithm>
#include <cstddef>

wxIMPLEMENT_ABSTRACT_CLASS(RTDataMgrBase, wxObject);

// The viewer list starts as null, so the concrete class must create it before anything registers
// or pushes.
RTDataMgrBase::RTDataMgrBase(SymbolMgr* symbolFilter)
    : m_viewers(nullptr),
      m_viewersChanged(true),
      m_lastPush(readClock(m_clock)),
      m_minRefreshInterval(0),
      m_symbolFilter(symbolFilter)
{
}

RTDataMgrBase::~RTDataMgrBase() = default;

void RTDataMgrBase::setClock(SteadyClock clock)
{
    m_clock = std::move(clock);
    // Times of two clocks can't be compared, so the last push is restated in the new one.
    m_lastPush = readClock(m_clock);
}

bool RTDataMgrBase::isSymbolAvailable(const wxString& /*name*/)
{
    return false;
}

void RTDataMgrBase::registerViewer(RTDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    m_viewers->push_back(viewer);
    m_viewersChanged = true;
    viewer->m_registered = true;
}

// Taking the lock waits out a push on another thread. Slots A, B, A become null, B, null when A
// leaves, and the count stays 3 until the purge.
void RTDataMgrBase::unregisterViewer(RTDataViewerBase* viewer)
{
    if (viewer == nullptr)
        return;
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    auto first = std::find(m_viewers->begin(), m_viewers->end(), viewer);
    if (first == m_viewers->end())
        return;
    viewer->unregisterSymbols();
    viewer->m_registered = false;
    m_viewersChanged = true;
    // A viewer registered twice must not keep a slot: its owner may delete it right after.
    std::replace(first, m_viewers->end(), viewer, static_cast<RTDataViewerBase*>(nullptr));
}

void RTDataMgrBase::setViewersChanged()
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    m_viewersChanged = true;
}

int RTDataMgrBase::getViewerCount() const
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    return static_cast<int>(m_viewers->size());
}

// Each call adds one and needs its own release. The value map gets its entry only at the next
// rebuild.
void RTDataMgrBase::requestSymbol(const wxString& name)
{
    if (m_symbolFilter != nullptr && !m_symbolFilter->hasSymbol(name))
        return;
    ++m_useCounts[name];
}

// After two requests the first release leaves the count at 1 and the value in place; the second
// makes it 0 and erases the value.
void RTDataMgrBase::releaseSymbol(const wxString& name)
{
    const auto found = m_useCounts.find(name);
    if (found == m_useCounts.end())
        return;
    if (found->second > 0)
        --found->second;
    if (found->second == 0)
        m_values.erase(name);
}

int RTDataMgrBase::getUseCount(const wxString& name) const
{
    const auto found = m_useCounts.find(name);
    return found == m_useCounts.end() ? 0 : found->second;
}

void RTDataMgrBase::rebuildValueMap()
{
    for (const auto& entry : m_useCounts)
    {
        if (entry.second != 0)
        {
            // No value until a frame brings one: a push before that shows nothing made up.
            if (m_values.find(entry.first) == m_values.end())
                m_values[entry.first] = LiveValue::kNone;
        }
        else
            m_values.erase(entry.first);
    }
}

void RTDataMgrBase::purgeViewers()
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    // With an empty list the mark stays set, so the first viewer to come is still handled.
    if (!m_viewersChanged || m_viewers->empty())
        return;
    // Backwards, so that erasing a slot moves only those already visited.
    for (size_t i = m_viewers->size(); i-- > 0;)
    {
        RTDataViewerBase* viewer = (*m_viewers)[i];
        if (viewer != nullptr)
            viewer->registerSymbols();
        else
            m_viewers->erase(m_viewers->begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Must follow the loop, because the viewers change the counts there.
    rebuildValueMap();
    m_viewersChanged = false;
}

void RTDataMgrBase::pushValues()
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    // By index: a viewer may unregister itself or another one, or register a new one, while
    // it is refreshed.
    for (size_t i = 0; i < m_viewers->size(); ++i)
    {
        // The size is read again on each pass, so a viewer registered during the push is refreshed
        // in it too.
        RTDataViewerBase* viewer = (*m_viewers)[i];
        if (viewer != nullptr)
            viewer->refresh(&m_values);
    }
}

void RTDataMgrBase::withdrawValues(int sources)
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    const bool ecu = (sources & SOURCE_ECU) != 0;
    // The input is asked first. If it can't separate its sources, losing only the GPS changes
    // nothing, while losing the ECU clears all requested values below.
    const bool bySource = withdrawFromInput(sources);
    if (!bySource && !ecu)
        return;
    if (!bySource)
    {
        for (const auto& entry : m_useCounts)
        {
            auto found = m_values.find(entry.first);
            if (found != m_values.end())
                found->second = LiveValue::kNone;
        }
    }
    if (ecu)
    {
        for (size_t i = 0; i < m_viewers->size(); ++i)
        {
            RTDataViewerBase* viewer = (*m_viewers)[i];
            if (viewer != nullptr)
                viewer->withdrawValues();
        }
    }
    // The GPS receiver's values stay live without the ECU, and the ECU's without it: shown
    // again now rather than at that source's next frame.
    if (bySource)
        pushValues();
}

// With an interval of 100 ms and a push at 0, packets at 40 and 80 are skipped and one at 120 is
// pushed; the next can follow at 220. Pushes made elsewhere don't move this time.
void RTDataMgrBase::notifyViewers()
{
    if (m_minRefreshInterval > 0)
    {
        const auto now = readClock(m_clock);
        if (now - m_lastPush < std::chrono::milliseconds(m_minRefreshInterval))
            return;
        m_lastPush = now;
    }
    pushValues();
}

int RTDataMgrBase::updateViewers()
{
    purgeViewers();
    // Runs without the viewer lock, as the input may block here until data comes.
    const int result = updateViewerModel();
    if (result < 0)
    {
        Logger::log(Logger::LEVEL_ERROR, "RTDataMgrBase::updateViewers() refresh failed");
        return result;
    }
    pushValues();
    return 0;
}
