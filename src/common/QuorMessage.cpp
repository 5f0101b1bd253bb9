#include "common/QuorMessage.h"

namespace
{
wxString escapeHtml(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        switch (c.GetValue())
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}

void substitute(wxString& text, const wxStringToStringHashMap& variables, bool html)
{
    for (const auto& entry : variables)
    {
        const wxString pattern = "$" + entry.first + " ";
        text.Replace(pattern, (html ? escapeHtml(entry.second) : entry.second) + " ", true);
    }
}
}

QuorMessage::QuorMessage(int type, const wxString& name, const wxString& message, const wxString& content)
    : m_type(type), m_name(name), m_message(message), m_content(content)
{
}

int QuorMessage::typeFromText(const wxString& typeText)
{
    if (typeText == "warning")
        return MSG_WARNING;
    if (typeText == "error")
        return MSG_ERROR;
    if (typeText == "info")
        return MSG_INFO;
    return MSG_OTHER;
}

bool QuorMessage::substituteContent(const wxStringToStringHashMap* variables)
{
    if (!variables)
        return false;
    substitute(m_content, *variables, true);
    return true;
}

bool QuorMessage::substituteMessage(const wxStringToStringHashMap& variables)
{
    substitute(m_message, variables, false);
    return true;
}
