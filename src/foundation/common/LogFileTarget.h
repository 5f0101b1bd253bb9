#pragma once

#include "foundation/common/RepeatedLineFilter.h"

#include <wx/log.h>

#include <cstdio>
#include <mutex>

// The log target that writes the program log's file: one line a record with its time and
// level, a line that repeats folded into a count (RepeatedLineFilter). Lines come from the GUI
// thread and from workers at once; each is written and flushed whole.
class LogFileTarget : public wxLog
{
public:
    // Takes the file and closes it at the end; without one, standard error serves.
    explicit LogFileTarget(std::FILE* file, RepeatedLineFilter filter = RepeatedLineFilter());
    // Writes the counts still pending, then closes the file.
    ~LogFileTarget() override;
    LogFileTarget(const LogFileTarget&) = delete;
    LogFileTarget& operator=(const LogFileTarget&) = delete;

    // Writes the counts still pending; the file stays open.
    void flushRepeats();
    // From now on a line the file does not take is noted, once, as the loss of the log of
    // that name (WriteTroubleNotice).
    void noteLossAs(const wxString& path);

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    void writeLocked(const std::vector<RepeatedLineFilter::Line>& lines, const wxLogRecordInfo& info);

    std::FILE* m_file;
    std::mutex m_mutex;
    RepeatedLineFilter m_filter;
    // The toolkit's default: time stamp, level, text.
    wxLogFormatter m_formatter;
    wxString m_lossPath;
    bool m_lossNoted = false;
};
