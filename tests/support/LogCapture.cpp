#include "support/LogCapture.h"

LogCapture::LogCapture()
{
    m_previous = wxLog::SetActiveTarget(this);
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(m_previous);
}

bool LogCapture::contains(const wxString& text) const
{
    return count(text) > 0;
}

size_t LogCapture::count(const wxString& text) const
{
    size_t n = 0;
    for (const Line& line : m_lines)
        if (line.text == text)
            ++n;
    return n;
}

size_t LogCapture::countContaining(const wxString& part) const
{
    size_t n = 0;
    for (const Line& line : m_lines)
        if (line.text.Contains(part))
            ++n;
    return n;
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    m_lines.push_back({level, msg});
}
