/*
 * Maintains the list of filters that a pass feeds. Null and repeated pointers are ignored on
 * registering, unknown ones on unregistering, and removal never deletes the filter.
 */
#include "realtime/LogHistoryBase.h"

#include "realtime/LogFilter.h"

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(LogHistoryBase, wxObject);

void LogHistoryBase::registerLogFilter(LogFilter* filter)
{
    if (filter != nullptr && std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end())
        m_filters.push_back(filter);
}

void LogHistoryBase::unregisterLogFilter(LogFilter* filter)
{
    m_filters.erase(std::remove(m_filters.begin(), m_filters.end(), filter), m_filters.end());
}
