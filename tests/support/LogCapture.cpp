/*
 * Makes itself the active wxLog target and stores each record it is handed, without passing it on
 * to the previous target. The counting methods scan the stored lines by equality or by substring,
 * either as logged or after withAnyLine() has masked the line numbers.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture()
{
    m_previous = wxLog::SetActiveTarget(this);
}

LogCapture::~LogCapture()
{
    // Captures that overlap must end in reverse order, or this could reinstate a target that is
    // already gone.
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

bool LogCapture::containsAtAnyLine(const wxString& text) const
{
    return countAtAnyLine(text) > 0;
}

size_t LogCapture::countAtAnyLine(const wxString& text) const
{
    size_t n = 0;
    for (const Line& line : m_lines)
        if (withAnyLine(line.text) == text)
            ++n;
    return n;
}

size_t LogCapture::countContainingAtAnyLine(const wxString& part) const
{
    size_t n = 0;
    for (const Line& line : m_lines)
        if (withAnyLine(line.text).Contains(part))
            ++n;
    return n;
}

// In "f() in line:24 x" the mark starts at 4, the digits run from 12 up to 14, and the result is
// "f() in line:# x".
wxString LogCapture::withAnyLine(const wxString& text)
{
    static const wxString kMark = "in line:";
    wxString masked;
    size_t from = 0;
    for (size_t at = text.find(kMark); at != wxString::npos; at = text.find(kMark, from))
    {
        size_t end = at + kMark.length();
        while (end < text.length() && wxIsdigit(text[end]))
            ++end;
        masked += text.substr(from, at + kMark.length() - from);
        // Only a number is masked: "in line:" with none after it stays as it was logged.
        if (end > at + kMark.length())
            masked += '#';
        // Going on from the end of the digits finds later marks and copies nothing twice.
        from = end;
    }
    masked += text.substr(from);
    return masked;
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    m_lines.push_back({level, msg});
}
