/*
 * Merges values key by key, the newer replacing the older. Map and flag change under one lock, so
 * values added after a take queue a new hand-over.
 */
#include "viewers/widgets/PendingLiveValues.h"

#include <utility>

bool PendingLiveValues::add(const DoubleHash& values)
{
    wxMutexLocker lock(m_lock);
    for (const auto& entry : values)
        m_values[entry.first] = entry.second;
    if (m_queued)
        return false;
    m_queued = true;
    return true;
}

DoubleHash PendingLiveValues::take()
{
    wxMutexLocker lock(m_lock);
    DoubleHash values = m_values;
    m_values.clear();
    m_queued = false;
    return values;
}
