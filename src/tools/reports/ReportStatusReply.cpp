/*
 * Turns the JSON answer to a status query into a list of statuses and a map of descriptions keyed
 * by the status code as text. Each parse replaces both, and describe then looks up the code text
 * that a parsed status carries. Malformed JSON shows in the return value, since the parser is told
 * not to throw.
 */
#include "tools/reports/ReportStatusReply.h"

#include "foundation/platform/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{
// A member as text: a string as it is, a number in its plain form, anything else empty.
wxString statusMemberText(const nlohmann::json& object, const char* name)
{
    const auto found = object.find(name);
    if (found == object.end())
        return wxString();
    if (found->is_string())
        return UnicodeText::fromUtf8(found->get_ref<const std::string&>());
    if (found->is_number_integer() || found->is_number_unsigned() || found->is_number_float())
        return UnicodeText::fromUtf8(found->dump());
    return wxString();
}

long decimalOf(const wxString& text)
{
    // The whole text has to be a number: "12" gives 12, while "12 files" and "3.5" make ToLong
    // fail and give 0.
    long value = 0;
    return text.ToLong(&value, 10) ? value : 0;
}
}

bool ReportStatusReply::parse(const wxString& text)
{
    // Cleared before the first check, so that a failed parse leaves nothing of an earlier reply.
    m_statuses.clear();
    m_descriptions.clear();
    // A reply decoded leniently may hold values no encoder takes; they become U+FFFD.
    const std::string bytes = UnicodeText::encodable(text).utf8_string();
    const nlohmann::json root = nlohmann::json::parse(bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return false;
    const auto descs = root.find("statusdesc");
    const auto statuses = root.find("statuses");
    if (descs == root.end() || !descs->is_object() || statuses == root.end() || !statuses->is_array())
        return false;
    for (const auto& entry : descs->items())
    {
        // A malformed entry is passed over without failing the reply; describe then returns false
        // for its code.
        if (!entry.value().is_object())
            continue;
        Description description;
        description.title = statusMemberText(entry.value(), "title");
        description.colour = statusMemberText(entry.value(), "color");
        m_descriptions[UnicodeText::fromUtf8(entry.key())] = description;
    }
    for (const nlohmann::json& element : *statuses)
    {
        if (!element.is_object())
            continue;
        Status status;
        status.key = statusMemberText(element, "key");
        status.statusText = statusMemberText(element, "status");
        // Both 2 and "2" give the text "2" and the number 2; "open" keeps its text and gives 0.
        status.status = decimalOf(status.statusText);
        status.comments = decimalOf(statusMemberText(element, "cc"));
        status.attachments = decimalOf(statusMemberText(element, "ac"));
        m_statuses.push_back(status);
    }
    return true;
}

bool ReportStatusReply::describe(const wxString& statusText, Description& description) const
{
    const auto found = m_descriptions.find(statusText);
    if (found == m_descriptions.end())
        return false;
    description = found->second;
    return true;
}
