#include "ecudata/realtime/LogHistorySearch.h"

#include <climits>
#include <cmath>

LogHistorySearch::LogHistorySearch(const wxString& expression, int lastIndex, RangeList* results)
    : LogFilter(expression), m_results(results), m_lastIndex(lastIndex)
{
}

void LogHistorySearch::addRecord(const DoubleHash& values, bool matched)
{
    const auto found = values.find("rtidx");
    double raw = found != values.end() ? std::ceil(found->second) : 0.0;
    // Out-of-range and NaN indexes are no records of a pass; clamp them instead of
    // converting undefined values.
    if (!(raw >= INT_MIN))
        raw = INT_MIN;
    if (raw > INT_MAX)
        raw = INT_MAX;
    const int idx = static_cast<int>(raw);
    // A pass over more than the search's records (the pass reads 0 to 0 as the whole log)
    // hands on records past its last one: they are not the search's.
    if (idx > m_lastIndex)
        return;

    if (matched)
    {
        if (m_runStart == -1)
            m_runStart = idx;
        // The run reaches the last record, which counts: its range ends just after it.
        if (idx == m_lastIndex && idx < INT_MAX)
        {
            append(m_runStart, idx + 1);
            m_runStart = -1;
        }
        return;
    }
    if (m_runStart != -1)
    {
        m_runEnd = idx;
        append(m_runStart, m_runEnd);
        m_runEnd = -1;
        m_runStart = -1;
    }
}

void LogHistorySearch::append(int begin, int end)
{
    // A record index that goes backwards cannot make a range.
    if (end <= begin)
        return;
    RangeList& list = m_results != nullptr ? *m_results : m_ownResults;
    list.Add(RangeList::Range(begin, end));
}
