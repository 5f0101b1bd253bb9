#include "formats/lineparsers/LineRegex.h"

#include "foundation/platform/UnicodeText.h"

#include <wx/log.h>

namespace
{
// Same length as the line, so that match offsets apply to the line itself.
const wxString& matchableText(const wxString& line, wxString& copy)
{
    if (UnicodeText::isEncodable(line))
        return line;
    copy = UnicodeText::encodable(line);
    return copy;
}
}

LineRegex::LineRegex(const wxString& pattern, bool ignoreCase)
{
    // A pattern that does not compile simply never matches.
    wxLogNull quiet;
    m_regex.Compile(pattern, wxRE_ADVANCED | (ignoreCase ? wxRE_ICASE : 0));
}

bool LineRegex::matchTwo(const wxString& line, wxString& first, wxString& second)
{
    if (!search(line))
        return false;
    first = subMatch(line, 1);
    second = subMatch(line, 2);
    return true;
}

bool LineRegex::match(const wxString& line, std::vector<wxString>& groups)
{
    if (!search(line))
        return false;
    const size_t count = m_regex.GetMatchCount();
    groups.assign(count, wxString());
    for (size_t i = 0; i < count; ++i)
        groups[i] = subMatch(line, i);
    return true;
}

bool LineRegex::find(const wxString& line, size_t& start, size_t& length)
{
    return search(line) && m_regex.GetMatch(&start, &length, 0);
}

bool LineRegex::search(const wxString& line)
{
    if (!m_regex.IsValid())
        return false;
    wxString copy;
    const wxString& text = matchableText(line, copy);
    wxLogNull quiet;
    return m_regex.Matches(text);
}

wxString LineRegex::subMatch(const wxString& line, size_t index) const
{
    size_t start = 0;
    size_t length = 0;
    if (index >= m_regex.GetMatchCount() || !m_regex.GetMatch(&start, &length, index))
        return wxString();
    // A group that took no part in the match has no position.
    if (start > line.length())
        return wxString();
    return line.substr(start, length);
}
