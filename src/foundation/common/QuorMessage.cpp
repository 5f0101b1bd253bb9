#include "foundation/common/QuorMessage.h"

#include "foundation/common/StringHelper.h"

namespace
{
void substitute(wxString& text, const wxStringToStringHashMap& variables, bool html)
{
    for (const auto& entry : variables)
    {
        const wxString pattern = "$" + entry.first + " ";
        text.Replace(pattern, (html ? StringHelper::escapeHtml(entry.second) : entry.second) + " ", true);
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
