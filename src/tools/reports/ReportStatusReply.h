#pragma once

#include <wx/string.h>

#include <map>
#include <vector>

// The report server's answer to a status query, read leniently:
// {"statusdesc": {"<code>": {"title": ..., "color": ...}, ...},
//  "statuses": [{"key": ..., "status": ..., "cc": ..., "ac": ...}, ...]}.
// Numbers may come as JSON numbers or strings; a missing or non-numeric one reads 0.
class ReportStatusReply
{
public:
    struct Status
    {
        wxString key;
        // The code as the reply gave it, which names its entry in "statusdesc".
        wxString statusText;
        long status = 0;
        long comments = 0;
        long attachments = 0;
    };
    struct Description
    {
        wxString title;
        wxString colour;
    };

    // False, leaving the reply empty, unless the text is JSON holding "statusdesc" as an
    // object and "statuses" as an array.
    bool parse(const wxString& text);

    const std::vector<Status>& getStatuses() const { return m_statuses; }
    // The description of a code; false when the reply has none.
    bool describe(const wxString& statusText, Description& description) const;

private:
    std::vector<Status> m_statuses;
    std::map<wxString, Description> m_descriptions;
};
