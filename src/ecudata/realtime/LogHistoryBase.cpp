/*
 * Holds the filter list and the two extra kinds of observer message, and builds the single-record
 * and visiting reads on the range and list reads that a derived history supplies. Filters are kept
 * as plain pointers, so one has to be unregistered before it is destroyed.
 */
#include "ecudata/realtime/LogHistoryBase.h"

#include "foundation/common/Logger.h"
#include "ecudata/realtime/LogFilter.h"

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(LogHistoryBase, wxObject);

LogHistoryBase::LogHistoryBase(RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbolMgr)
    : m_rtDataMgr(rtDataMgr), m_stDataMgr(stDataMgr), m_symbolMgr(symbolMgr)
{
}

void LogHistoryBase::registerLogFilter(LogFilter* filter)
{
    if (filter != nullptr)
        m_filters.push_back(filter);
    Logger::logMessage(0, "LogHistoryBase::registerLogFilter()");
}

void LogHistoryBase::unregisterLogFilter(LogFilter* filter)
{
    const auto found = std::find(m_filters.begin(), m_filters.end(), filter);
    if (found != m_filters.end())
        m_filters.erase(found);
    Logger::logMessage(0, "LogHistoryBase::unregisterLogFilter()");
}

void LogHistoryBase::visitRecordsAt(const std::vector<int>& indexes,
                                    const std::function<void(const DoubleHash*)>& visit)
{
    // All maps are decoded before the first visit, so memory grows with the list.
    LogRecordMaps maps;
    getRecordsAt(indexes, maps);
    for (const auto& map : maps)
        visit(map.get());
}

std::unique_ptr<DoubleHash> LogHistoryBase::getRecord(int index)
{
    LogRecordMaps maps;
    getRecordRange(index, index, maps);
    if (maps.empty())
        return nullptr;
    return std::move(maps.front());
}

void LogHistoryBase::notifyObserversText(const wxString& text)
{
    // By index: a listener may leave while it is told.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}

void LogHistoryBase::notifyObserversHistory(int value)
{
    // The pointer goes out as a LogHistoryBase address, and a listener has to compare it with that
    // same base.
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(value, static_cast<void*>(this));
}
