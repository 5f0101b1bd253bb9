#pragma once

#include <wx/log.h>

#include <memory>

class wxTextCtrl;

// A log target that shows every line in a text control and passes it on to the target it
// stands in front of, so the program's log file misses nothing while a window watches. Lines
// from other threads reach the control on the GUI thread. Sinks stack: one taken out, in any
// order, joins its neighbours again, so a removed target is never used afterwards.
class LogWindowSink : public wxLog
{
public:
    // Puts a new sink in front of the active target and makes it active.
    static LogWindowSink* install(wxTextCtrl* window);
    // Takes the sink out of the chain and deletes it; must run before its control goes.
    static void remove(LogWindowSink* sink);

    LogWindowSink(const LogWindowSink&) = delete;
    LogWindowSink& operator=(const LogWindowSink&) = delete;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;
    void DoLogText(const wxString& line) override;

private:
    struct Shown;

    LogWindowSink(wxTextCtrl* window, wxLog* next);
    ~LogWindowSink() override;

    std::shared_ptr<Shown> m_shown;
    wxLog* m_next;
};
