#include "gui/ErrorReportUploadReply.h"

#include "platform/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{
// A member as text, as the server's older readers saw it: a missing member is "null".
wxString uploadReplyMember(const nlohmann::json& root, const char* name)
{
    if (!root.is_object())
        return "null";
    const auto found = root.find(name);
    if (found == root.end() || found->is_null())
        return "null";
    if (found->is_string())
        return wxString::FromUTF8(found->get_ref<const std::string&>());
    return wxString::FromUTF8(found->dump());
}
}

void ErrorReportUploadReply::read(const wxString& body, long httpCode)
{
    m_httpCode = httpCode;
    m_link.clear();
    m_key.clear();
    wxString trimmed = body;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty())
    {
        m_outcome = NO_RESPONSE;
        return;
    }
    const nlohmann::json root = nlohmann::json::parse(UnicodeText::encodable(trimmed).utf8_string(), nullptr, false);
    const wxString retcode = root.is_discarded() ? wxString("null") : uploadReplyMember(root, "retcode");
    if (retcode == "ok")
    {
        m_outcome = ACCEPTED;
        m_link = uploadReplyMember(root, "link");
        if (m_link == "null")
            m_link.clear();
        m_link.Trim(true);
        m_key = uploadReplyMember(root, "key");
        if (m_key == "null")
            m_key.clear();
    }
    else if (retcode == "upload_error" || retcode == "bad_extension")
        m_outcome = FAILED;
    else if (retcode.empty())
        m_outcome = NO_RESPONSE;
    else
        m_outcome = UNKNOWN_ERROR;
}

wxString ErrorReportUploadReply::getMessage() const
{
    switch (m_outcome)
    {
    case ACCEPTED:
        return "The report is successfully uploaded.\nFollow the state of the report:";
    case FAILED:
        return "The upload was failed.";
    case UNKNOWN_ERROR:
        return wxString::Format("Unknown error.\n(Error %i)", static_cast<int>(m_httpCode));
    case NO_RESPONSE:
        break;
    }
    return "The server is not responding.";
}
