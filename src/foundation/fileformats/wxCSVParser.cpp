#include "foundation/fileformats/wxCSVParser.h"

#include "foundation/common/Logger.h"

#include <wx/arrstr.h>

#include <vector>

namespace
{
// Splits the text into records of fields. A line break inside quotes belongs to the field;
// outside it ends the record, and a carriage return before it goes. Records without any
// character are dropped.
class RecordScanner
{
public:
    explicit RecordScanner(wxUniChar separator) : m_separator(separator) {}

    std::vector<wxArrayString> scan(const wxString& text)
    {
        bool quoted = false;
        bool atFieldStart = true;
        for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        {
            const wxUniChar c = *it;
            if (quoted)
            {
                if (c != '"')
                    m_field += c;
                else if (it + 1 != text.end() && *(it + 1) == '"')
                {
                    m_field += c;
                    ++it;
                }
                else
                    quoted = false;
                continue;
            }
            if (c == '"' && atFieldStart)
            {
                quoted = true;
                m_hasContent = true;
                atFieldStart = false;
            }
            else if (c == m_separator)
            {
                endField();
                m_hasContent = true;
                atFieldStart = true;
            }
            else if (c == '\n')
            {
                endRecord();
                atFieldStart = true;
            }
            else if (c == '\r' && (it + 1 == text.end() || *(it + 1) == '\n'))
                continue;
            else
            {
                m_field += c;
                m_hasContent = true;
                atFieldStart = false;
            }
        }
        if (quoted)
            Logger::logMessage(0, "%s in line:%d a quote opened in row %d is never closed, the rest of the text is its field",
                               __PRETTY_FUNCTION__, __LINE__, static_cast<int>(m_records.size()));
        endRecord();
        return std::move(m_records);
    }

private:
    void endField()
    {
        m_fields.Add(m_field);
        m_field.clear();
    }
    void endRecord()
    {
        if (m_hasContent)
        {
            endField();
            m_records.push_back(m_fields);
        }
        m_fields.clear();
        m_field.clear();
        m_hasContent = false;
    }

    const wxUniChar m_separator;
    wxString m_field;
    wxArrayString m_fields;
    bool m_hasContent = false;
    std::vector<wxArrayString> m_records;
};
}

wxCSVParser::wxCSVParser(const wxString& text) : m_text(text) {}

bool wxCSVParser::Parse(wxUniChar separator)
{
    m_rows.Empty();
    if (separator == '"' || separator == '\n' || separator == '\r')
    {
        Logger::logMessage(0, "%s in line:%d a quote or line break cannot separate fields", __PRETTY_FUNCTION__,
                           __LINE__);
        return false;
    }
    const std::vector<wxArrayString> lines = RecordScanner(separator).scan(m_text);
    Logger::logMessage(0, "wxCSVParser::Parse lines=%i", static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
    {
        Logger::logMessage(0, "wxCSVParser::Parse line%i", static_cast<int>(i));
        m_rows.Add(lines[i]);
    }
    if (m_rows.empty())
        Logger::logMessage(0, "%s in line:%d the text holds no row, not even a header", __PRETTY_FUNCTION__, __LINE__);
    return !m_rows.empty();
}

int wxCSVParser::GetRowMap(size_t row, wxStringToStringHashMap& map) const
{
    if (row >= m_rows.size())
        return 1;
    if (m_rows.size() < 2)
        return 2;
    const wxArrayString& header = m_rows[0];
    const wxArrayString& fields = m_rows[row];
    if (fields.size() != header.size())
        return 3;
    if (header.empty())
        return 4;
    for (size_t i = 0; i < header.size(); ++i)
        map[header[i]] = fields[i];
    return 0;
}
