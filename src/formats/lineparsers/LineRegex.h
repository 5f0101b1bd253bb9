#pragma once

#include <wx/regex.h>
#include <wx/string.h>

#include <vector>

// A regular expression in the advanced syntax for searching parsed lines. The wx regex engine
// refuses text holding code points outside Unicode (a UTF-32 file can carry them) and logs
// an error; here such characters match like any other non-blank character, and nothing is
// logged.
class LineRegex
{
public:
    explicit LineRegex(const wxString& pattern, bool ignoreCase = false);

    LineRegex(const LineRegex&) = delete;
    LineRegex& operator=(const LineRegex&) = delete;

    bool isValid() const { return m_regex.IsValid(); }
    // Searches the whole line; on a match sub-matches 1 and 2 (empty where the pattern has
    // fewer groups) go to the out-strings, else they stay untouched.
    bool matchTwo(const wxString& line, wxString& first, wxString& second);
    // Searches the whole line; on a match groups[i] is sub-match i (0 the whole match, empty
    // for a group that took no part), else groups stays untouched.
    bool match(const wxString& line, std::vector<wxString>& groups);
    // Searches the whole line; on a match tells where the whole match lies.
    bool find(const wxString& line, size_t& start, size_t& length);
    // A sub-match of the last successful search of that line; empty where the group took no
    // part.
    wxString subMatch(const wxString& line, size_t index) const;

private:
    bool search(const wxString& line);

    wxRegEx m_regex;
};
