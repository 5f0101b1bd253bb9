#include "foundation/common/RegexMatch.h"

#include <wx/log.h>
#include <wx/regex.h>

bool RegexMatch(const wxString& pattern, const wxString& text, wxArrayString* matches)
{
    wxRegEx regex;
    {
        wxLogNull quiet; // a pattern that does not compile is a plain no-match
        if (!regex.Compile(pattern, wxRE_EXTENDED))
            return false;
    }
    if (!regex.Matches(text))
        return false;
    if (matches)
    {
        for (size_t i = 0; i < regex.GetMatchCount(); ++i)
            matches->Add(regex.GetMatch(text, i));
    }
    return true;
}
