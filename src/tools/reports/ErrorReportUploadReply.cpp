#include "tools/reports/ErrorReportUploadReply.h"

#include "foundation/platform/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace
{
// Collects the plain members of the reply's outer object as text while the parser walks it,
// so that whatever was read before a fault in the reply still counts.
class UploadReplyMembers
{
public:
    using json = nlohmann::json;

    // A member as text: a string as it is, numbers and literals in their JSON form; one that
    // is missing, null or an object or array reads "null".
    wxString member(const char* name) const
    {
        const auto found = m_members.find(name);
        return found == m_members.end() ? wxString("null") : UnicodeText::fromUtf8(found->second);
    }

    bool null() { return scalar("null"); }
    bool boolean(bool value) { return scalar(value ? "true" : "false"); }
    bool number_integer(json::number_integer_t value) { return scalar(std::to_string(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return scalar(std::to_string(value)); }
    bool number_float(json::number_float_t, const json::string_t& text) { return scalar(text); }
    bool string(json::string_t& value) { return scalar(value); }
    bool binary(json::binary_t&) { return scalar("null"); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& name)
    {
        m_key = name;
        m_keyPending = m_depth == 1 && m_outerIsObject;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool scalar(const std::string& text)
    {
        if (m_keyPending && m_depth == 1)
        {
            if (text != "null")
                m_members[m_key] = text;
            else
                m_members.erase(m_key);
        }
        m_keyPending = false;
        return m_depth > 0;
    }
    bool open(bool object)
    {
        if (m_depth == 0)
            m_outerIsObject = object;
        else if (m_keyPending && m_depth == 1)
            m_members.erase(m_key);
        m_keyPending = false;
        return ++m_depth <= ErrorReportUploadReply::kMaxDepth;
    }
    bool close()
    {
        --m_depth;
        return m_depth > 0;
    }

    std::map<std::string, std::string> m_members;
    std::string m_key;
    bool m_keyPending = false;
    bool m_outerIsObject = false;
    int m_depth = 0;
};
}

void ErrorReportUploadReply::read(const wxString& body, long httpCode)
{
    m_httpCode = httpCode;
    m_link.clear();
    m_key.clear();
    // A reply decoded leniently may hold values no encoder takes; they become U+FFFD.
    const std::string bytes = UnicodeText::encodable(body).utf8_string();
    UploadReplyMembers members;
    const size_t start = bytes.find_first_of("{[");
    if (start != std::string::npos)
        nlohmann::json::sax_parse(bytes.begin() + start, bytes.end(), &members, nlohmann::json::input_format_t::json,
                                  false, true);
    const wxString retcode = members.member("retcode");
    if (retcode == "ok")
    {
        m_outcome = ACCEPTED;
        // Without a page or a key the store gets empty texts, not the word "null".
        m_link = members.member("link");
        if (m_link == "null")
            m_link.clear();
        m_link.Trim(true);
        m_key = members.member("key");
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
    case NO_RESPONSE:
        return "The server is not responding.";
    case UNKNOWN_ERROR:
        break;
    }
    return wxString::Format("Unknown error.\n(Error %i)", static_cast<int>(m_httpCode));
}
