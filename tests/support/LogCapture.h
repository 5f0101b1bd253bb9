#pragma once

#include <wx/log.h>

#include <vector>

// Collects what is logged while it lives, and puts the previous log target back afterwards.
class LogCapture : public wxLog
{
public:
    struct Line
    {
        wxLogLevel level;
        wxString text;
    };

    LogCapture();
    ~LogCapture() override;

    const std::vector<Line>& lines() const { return m_lines; }
    bool contains(const wxString& text) const;
    size_t count(const wxString& text) const;
    // Lines that hold the text anywhere.
    size_t countContaining(const wxString& part) const;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
    std::vector<Line> m_lines;
};
