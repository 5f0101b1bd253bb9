/*
 * Holds a link's data and works out which text to show and whether the target counts as a web
 * address. The address test is a chain of refusals: scheme first, then characters, then wxURI
 * parsing.
 */
#include "toolkit/bitmapcanvas/bcLinkInfo.h"

#include "foundation/common/StringHelper.h"

#include <wx/defs.h>
#include <wx/uri.h>

bcLinkInfo::bcLinkInfo(const wxString& link, const wxString& text, const wxString& toolTip, const wxString& extra)
    : m_link(link), m_text(text), m_toolTip(toolTip), m_extra(extra)
{
}

wxString bcLinkInfo::getDisplayText() const
{
    const wxString shown = m_text.empty() ? m_link : m_text;
    // A negative limit also means none, which keeps the cast below from making it a huge unsigned
    // value.
    if (shown.empty() || m_maxLength <= 0)
        return shown;
    return StringHelper::ellipsize(shown, static_cast<unsigned>(m_maxLength), wxALIGN_CENTRE, "...");
}

bool bcLinkInfo::isUrl() const
{
    return isUrl(m_link);
}

bool bcLinkInfo::isUrl(const wxString& link)
{
    static const char* const schemes[] = {"http://", "https://", "ftp://", "irc://"};
    bool known = false;
    for (const char* scheme : schemes)
        known = known || link.StartsWith(scheme);
    if (!known)
        return false;
    // Printable ASCII without blanks and the characters an address never holds unescaped:
    // whatever rides along after a space or a quote cannot reach the launcher.
    static const wxString forbidden = "\"<>\\^`{|}";
    for (const wxUniChar c : link)
    {
        const wxUint32 code = c.GetValue();
        if (code <= 0x20 || code >= 0x7F || forbidden.Find(c) != wxNOT_FOUND)
            return false;
    }
    wxURI uri;
    return uri.Create(link) && uri.HasServer() && !uri.GetServer().empty();
}
