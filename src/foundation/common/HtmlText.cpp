/*
 * Turns small HTML into plain text in one pass from left to right. toPlain copies the text between
 * tags, gets each tag's name from tagName and turns it into line breaks or item marks, with a
 * stack of counters for nested lists. Entities are decoded only after the last tag is handled, so
 * a decoded "<" is never taken for a tag.
 */
#include "foundation/common/HtmlText.h"

#include <vector>

namespace
{
// Lower case, without leading blanks and attributes: "BR /" gives "br". The search skips a slash
// in first place, so "/P" stays "/p" and closing tags remain distinct.
wxString tagName(const wxString& tag)
{
    wxString name = tag.Lower();
    name.Trim(false);
    const size_t end = name.find_first_of(" \t\r\n/", name.StartsWith("/") ? 1 : 0);
    return end == wxString::npos ? name : name.substr(0, end);
}

// A line break that does not double an empty line or open the text with one.
void newLine(wxString& text)
{
    if (!text.empty() && !text.EndsWith("\n"))
        text += "\n";
}
}

wxString HtmlText::toPlain(const wxString& html)
{
    wxString text;
    // One counter per open list: the next item's number, or 0 for a list without numbers.
    std::vector<int> lists;
    size_t pos = 0;
    while (pos < html.length())
    {
        const size_t open = html.find('<', pos);
        text += html.substr(pos, open == wxString::npos ? wxString::npos : open - pos);
        if (open == wxString::npos)
            break;
        const size_t close = html.find('>', open);
        if (close == wxString::npos)
        {
            // No tag ends here: what follows is text.
            text += html.substr(open);
            break;
        }
        const wxString name = tagName(html.substr(open + 1, close - open - 1));
        if (name == "br")
            text += "\n";
        else if (name == "p" || name == "/p" || name == "div" || name == "/div")
            newLine(text);
        else if (name == "ol" || name == "ul")
        {
            newLine(text);
            lists.push_back(name == "ol" ? 1 : 0);
        }
        else if (name == "/ol" || name == "/ul")
        {
            // A closing tag without an open list is tolerated; back() and pop_back() need a
            // non-empty vector.
            if (!lists.empty())
                lists.pop_back();
            newLine(text);
        }
        else if (name == "li")
        {
            newLine(text);
            // The counter moves on after printing: a new ordered list prints "1. " and holds 2. An
            // inner list has its own counter, so the outer one resumes where it stood.
            if (!lists.empty() && lists.back() > 0)
                text += wxString::Format("%d. ", lists.back()++);
            else
                text += "- ";
        }
        pos = close + 1;
    }
    if (text.EndsWith("\n"))
        text.RemoveLast();
    text.Replace("&lt;", "<");
    text.Replace("&gt;", ">");
    text.Replace("&quot;", "\"");
    text.Replace("&#39;", "'");
    text.Replace("&nbsp;", " ");
    // Must come last: "&amp;lt;" has to end as the text "&lt;", not as "<".
    text.Replace("&amp;", "&");
    return text;
}
