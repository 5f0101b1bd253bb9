#pragma once

#include "foundation/common/SteadyClock.h"

#include <wx/string.h>

#include <chrono>
#include <map>
#include <utility>
#include <vector>

// Decides which log lines reach the file when the same line comes again and again (a port
// retried every second would otherwise fill megabytes an hour). A line is written the first
// time; its repeats within the window are only counted, and the first repeat after the window
// is written with that count. A line that stops repeating has its count written once a whole
// window has passed without it, or when the log closes. Not thread-safe: the log file target
// holds the lock.
class RepeatedLineFilter
{
public:
    using Clock = SteadyClock;

    struct Line
    {
        int level;
        wxString text;
    };

    // Without a clock the steady clock serves.
    explicit RepeatedLineFilter(std::chrono::milliseconds window = std::chrono::seconds(60), Clock clock = Clock());

    // What to write, in order, for a line logged now; texts are compared at the same level.
    std::vector<Line> add(int level, const wxString& text);
    // The counts still pending, one line each; the filter starts afresh.
    std::vector<Line> flush();

    std::chrono::milliseconds getWindow() const { return m_window; }

private:
    struct Entry
    {
        std::chrono::steady_clock::time_point written;
        std::chrono::steady_clock::time_point lastSeen;
        unsigned repeats = 0;
    };
    using Key = std::pair<int, wxString>;

    std::chrono::steady_clock::time_point now() const;
    // Writes the counts of lines whose repetition has ended and forgets lines whose window
    // is over; skips the line being handled.
    void sweep(std::chrono::steady_clock::time_point now, const Key& current, std::vector<Line>& out);
    wxString repeatedInWindow(const wxString& text, unsigned repeats) const;
    static wxString repeatedAfterwards(const wxString& text, unsigned repeats);

    std::chrono::milliseconds m_window;
    Clock m_clock;
    std::map<Key, Entry> m_entries;
    std::chrono::steady_clock::time_point m_lastSweep;
};
