#include "common/LogFileTarget.h"

#include <wx/time.h>

LogFileTarget::LogFileTarget(std::FILE* file, RepeatedLineFilter filter) : m_file(file), m_filter(std::move(filter))
{
}

LogFileTarget::~LogFileTarget()
{
    flushRepeats();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void LogFileTarget::flushRepeats()
{
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, nullptr);
    info.timestampMS = wxGetUTCTimeMillis().GetValue();
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(m_filter.flush(), info);
}

void LogFileTarget::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    writeLocked(m_filter.add(static_cast<int>(level), msg), info);
}

void LogFileTarget::writeLocked(const std::vector<RepeatedLineFilter::Line>& lines, const wxLogRecordInfo& info)
{
    if (lines.empty())
        return;
    std::FILE* out = m_file ? m_file : stderr;
    for (const RepeatedLineFilter::Line& line : lines)
    {
        const wxString formatted = m_formatter.Format(static_cast<wxLogLevel>(line.level), line.text, info);
        const wxScopedCharBuffer bytes = formatted.utf8_str();
        std::fwrite(bytes.data(), 1, bytes.length(), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
}
