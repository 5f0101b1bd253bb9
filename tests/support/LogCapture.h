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

    // The same, for texts that carry the source line they were logged at ("<function> in
    // line:N <message>"): the expected text is written with "in line:#" and matches any number
    // there, so an edit above the logging call does not break the test.
    bool containsAtAnyLine(const wxString& text) const;
    size_t countAtAnyLine(const wxString& text) const;
    size_t countContainingAtAnyLine(const wxString& part) const;
    // The text with the number of each "in line:N" put as '#'.
    static wxString withAnyLine(const wxString& text);

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
    std::vector<Line> m_lines;
};
