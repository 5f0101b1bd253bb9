#pragma once

#include <wx/regex.h>
#include <wx/string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// Where a text file is cut short in the cut sweeps, and what the message must then name.
namespace FileCuts
{
// After each line end but the last, and at 50 places inside lines spread over the file (never
// only the last line end away, which loses nothing).
inline std::vector<size_t> textCuts(const std::string& text)
{
    std::set<size_t> cuts;
    std::vector<size_t> inside;
    for (size_t at = 1; at + 1 < text.size(); ++at)
    {
        if (text[at - 1] == '\n')
            cuts.insert(at);
        else if (text[at] != '\n' && text[at] != '\r')
            inside.push_back(at);
    }
    const size_t wanted = std::min<size_t>(50, inside.size());
    for (size_t i = 0; i < wanted; ++i)
        cuts.insert(inside[i * inside.size() / wanted]);
    return std::vector<size_t>(cuts.begin(), cuts.end());
}

// The line the cut file ends with, counted from 1 as the messages count.
inline size_t lastLineOf(const std::string& cut)
{
    const size_t ends = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n'));
    return cut.empty() || cut.back() == '\n' ? ends : ends + 1;
}

// The message names that line ("line 12", "Line 12", never only "line 123").
inline bool namesLine(const wxString& message, size_t line)
{
    wxRegEx pattern(wxString::Format("[Ll]ine %llu([^0-9]|$)", static_cast<unsigned long long>(line)));
    return pattern.IsValid() && pattern.Matches(message);
}
} // namespace FileCuts
