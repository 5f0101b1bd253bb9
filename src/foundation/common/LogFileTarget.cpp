/*
 * Passes each log record through the repeat filter and writes the lines the filter hands back.
 * DoLogRecord and flushRepeats both take m_mutex and then call writeLocked, so the filter, the
 * file and the loss state change under one lock. A failed write to the file is reported once for
 * each path given to noteLossAs.
 */
#include "foundation/common/LogFileTarget.h"

#include "foundation/common/WriteTroubleNotice.h"

#include <wx/time.h>

#include <cerrno>

LogFileTarget::LogFileTarget(std::FILE* file, RepeatedLineFilter filter) : m_file(file), m_filter(std::move(filter))
{
}

LogFileTarget::~LogFileTarget()
{
    // Before the lock below: flushRepeats takes the same mutex, which is not recursive.
    flushRepeats();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void LogFileTarget::flushRepeats()
{
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, nullptr);
    // No record triggers this write, so the pending counts carry the present time.
    info.timestampMS = wxGetUTCTimeMillis().GetValue();
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(m_filter.flush(), info);
}

void LogFileTarget::noteLossAs(const wxString& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A deep copy, so that no string buffer is shared with the caller's thread.
    m_lossPath = path.Clone();
    m_lossNoted = false;
}

void LogFileTarget::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(m_filter.add(static_cast<int>(level), msg), info);
}

// The caller holds m_mutex. All lines of one call share the time in info; level and text are their
// own.
void LogFileTarget::writeLocked(const std::vector<RepeatedLineFilter::Line>& lines, const wxLogRecordInfo& info)
{
    if (lines.empty())
        return;
    std::FILE* out = m_file ? m_file : stderr;
    bool written = true;
    int error = 0;
    for (const RepeatedLineFilter::Line& line : lines)
    {
        const wxString formatted = m_formatter.Format(static_cast<wxLogLevel>(line.level), line.text, info);
        const wxScopedCharBuffer bytes = formatted.utf8_str();
        // Cleared first, so that an error left by an earlier call is not reported for this write.
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.length(), out) != bytes.length() || std::fputc('\n', out) == EOF)
        {
            written = false;
            error = errno;
        }
    }
    errno = 0;
    if (std::fflush(out) != 0)
    {
        written = false;
        // An error from writing a line takes precedence over the one from the flush.
        error = error ? error : errno;
    }
    if (written || !m_file)
        return;
    // A later line may find room again.
    std::clearerr(out);
    if (m_lossPath.empty() || m_lossNoted)
        return;
    // Stays set until noteLossAs names a path again, so a full disk gives one notice and not one a
    // line.
    m_lossNoted = true;
    WriteTroubleNotice::noteLogLost(m_lossPath, WriteTroubleNotice::describe(error ? error : EIO));
}
