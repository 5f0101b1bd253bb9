#include "foundation/common/RepeatedLineFilter.h"

namespace
{
// Sweeping is a walk over every line of the last window: once a second is plenty.
constexpr std::chrono::seconds kSweepInterval(1);

wxString timesText(unsigned repeats)
{
    return repeats == 1 ? wxString("once") : wxString::Format("%u times", repeats);
}

wxString spanText(std::chrono::milliseconds span)
{
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    if (seconds == 60)
        return "minute";
    if (seconds > 60 && seconds % 60 == 0)
        return wxString::Format("%lld minutes", seconds / 60);
    return wxString::Format("%lld s", seconds);
}
}

RepeatedLineFilter::RepeatedLineFilter(std::chrono::milliseconds window, Clock clock)
    : m_window(window), m_clock(std::move(clock)), m_lastSweep(now())
{
}

std::vector<RepeatedLineFilter::Line> RepeatedLineFilter::add(int level, const wxString& text)
{
    const auto at = now();
    std::vector<Line> out;
    Key key(level, text);
    if (at - m_lastSweep >= kSweepInterval)
    {
        m_lastSweep = at;
        sweep(at, key, out);
    }
    auto found = m_entries.find(key);
    if (found == m_entries.end())
    {
        Entry entry;
        entry.written = at;
        entry.lastSeen = at;
        m_entries.emplace(std::move(key), entry);
        out.push_back({level, text});
        return out;
    }
    Entry& entry = found->second;
    entry.lastSeen = at;
    if (at - entry.written < m_window)
    {
        ++entry.repeats;
        return out;
    }
    out.push_back({level, entry.repeats > 0 ? repeatedInWindow(text, entry.repeats) : text});
    entry.written = at;
    entry.repeats = 0;
    return out;
}

std::vector<RepeatedLineFilter::Line> RepeatedLineFilter::flush()
{
    std::vector<Line> out;
    for (const auto& item : m_entries)
    {
        if (item.second.repeats > 0)
            out.push_back({item.first.first, repeatedAfterwards(item.first.second, item.second.repeats)});
    }
    m_entries.clear();
    return out;
}

std::chrono::steady_clock::time_point RepeatedLineFilter::now() const
{
    return readClock(m_clock);
}

void RepeatedLineFilter::sweep(std::chrono::steady_clock::time_point at, const Key& current, std::vector<Line>& out)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
    {
        const Entry& entry = it->second;
        // A line still repeating keeps its count for its own next write.
        const bool ended = at - entry.lastSeen >= m_window;
        const bool windowOver = at - entry.written >= m_window;
        if (it->first == current || !windowOver || (entry.repeats > 0 && !ended))
        {
            ++it;
            continue;
        }
        if (entry.repeats > 0)
            out.push_back({it->first.first, repeatedAfterwards(it->first.second, entry.repeats)});
        it = m_entries.erase(it);
    }
}

wxString RepeatedLineFilter::repeatedInWindow(const wxString& text, unsigned repeats) const
{
    return text + " (repeated " + timesText(repeats) + " in the last " + spanText(m_window) + ")";
}

wxString RepeatedLineFilter::repeatedAfterwards(const wxString& text, unsigned repeats)
{
    return text + " (repeated " + timesText(repeats) + " more after it was last written)";
}
