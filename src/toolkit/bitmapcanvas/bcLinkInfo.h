#pragma once

#include <wx/string.h>

// One link: its target, the text to show (the target when empty), a tooltip and free text
// that the consumer gets back unchanged.
class bcLinkInfo
{
public:
    explicit bcLinkInfo(const wxString& link = wxString(), const wxString& text = wxString(),
                        const wxString& toolTip = wxString(), const wxString& extra = wxString());
    virtual ~bcLinkInfo() = default;
    bcLinkInfo(const bcLinkInfo&) = default;
    bcLinkInfo& operator=(const bcLinkInfo&) = default;

    // The shown text, cut in the middle to m_maxLength characters ("..." between the ends).
    wxString getDisplayText() const;
    // True only for a well-formed web address that begins with http://, https://, ftp:// or
    // irc://; the browser gets nothing else.
    bool isUrl() const;
    static bool isUrl(const wxString& link);

    // 0: no limit.
    int m_maxLength = 0;
    wxString m_link;
    wxString m_text;
    wxString m_toolTip;
    wxString m_extra;
};
