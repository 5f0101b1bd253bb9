#include "tuning/ecusetup/LogWindowSink.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <algorithm>
#include <mutex>
#include <vector>

// What the GUI thread needs to show a line: the control, cleared when the sink goes, and the
// lines still on their way from other threads.
struct LogWindowSink::Shown
{
    std::mutex mutex;
    wxTextCtrl* window = nullptr;
    std::vector<wxString> pending;
};

namespace
{
// Guards the links between sinks; recursive, since a target may log while it logs.
std::recursive_mutex& chainMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::vector<LogWindowSink*>& installed()
{
    static std::vector<LogWindowSink*> sinks;
    return sinks;
}
}

LogWindowSink::LogWindowSink(wxTextCtrl* window, wxLog* next) : m_shown(std::make_shared<Shown>()), m_next(next)
{
    m_shown->window = window;
}

LogWindowSink::~LogWindowSink() = default;

LogWindowSink* LogWindowSink::install(wxTextCtrl* window)
{
    std::lock_guard<std::recursive_mutex> lock(chainMutex());
    auto* sink = new LogWindowSink(window, wxLog::GetActiveTarget());
    installed().push_back(sink);
    wxLog::SetActiveTarget(sink);
    return sink;
}

void LogWindowSink::remove(LogWindowSink* sink)
{
    if (!sink)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(chainMutex());
        std::vector<LogWindowSink*>& sinks = installed();
        const auto found = std::find(sinks.begin(), sinks.end(), sink);
        if (found == sinks.end())
            return;
        // The sink installed right after this one stands in front of it: it now passes on to
        // what this one passed on to.
        if (found + 1 != sinks.end())
            (*(found + 1))->m_next = sink->m_next;
        if (wxLog::GetActiveTarget() == sink)
            wxLog::SetActiveTarget(sink->m_next);
        sinks.erase(found);
        std::lock_guard<std::mutex> shownLock(sink->m_shown->mutex);
        sink->m_shown->window = nullptr;
        sink->m_shown->pending.clear();
    }
    delete sink;
}

void LogWindowSink::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    // Formats the line and hands it to DoLogText.
    wxLog::DoLogRecord(level, msg, info);
    std::lock_guard<std::recursive_mutex> lock(chainMutex());
    if (m_next)
        m_next->LogRecord(level, msg, info);
}

void LogWindowSink::DoLogText(const wxString& line)
{
    // The control is only ever cleared on the GUI thread, so there it is read without the
    // lock held while it appends: appending may log again.
    if (wxThread::IsMain())
    {
        if (m_shown->window)
            m_shown->window->AppendText(line + "\n");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_shown->mutex);
        if (!m_shown->window)
            return;
        m_shown->pending.push_back(line);
    }
    if (!wxTheApp)
        return;
    std::shared_ptr<Shown> shown = m_shown;
    wxTheApp->CallAfter([shown]() {
        std::vector<wxString> lines;
        {
            std::lock_guard<std::mutex> lock(shown->mutex);
            lines.swap(shown->pending);
        }
        for (const wxString& pending : lines)
            if (shown->window)
                shown->window->AppendText(pending + "\n");
    });
}
