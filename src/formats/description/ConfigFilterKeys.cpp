/*
 * Collects the keys of a filter file into a set, so repeated keys collapse into one. readFile
 * decodes the text, addKeys cuts it into lines and keyOf cuts each line at its first "=".
 */
#include "formats/description/ConfigFilterKeys.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/strconv.h>

bool ConfigFilterKeys::readFile(const wxString& path, StringSet& keys)
{
    if (path.empty() || !wxFileExists(path))
        return false;
    wxFFile file;
    {
        // A missing or unreadable file is the caller's to report, not wx's.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return false;
    }
    wxString text;
    if (!file.ReadAll(&text, wxCSConv(wxFONTENCODING_ISO8859_1)))
        return false;
    // The set is first touched here, after every failing exit.
    addKeys(text, keys);
    return true;
}

void ConfigFilterKeys::addKeys(const wxString& text, StringSet& keys)
{
    wxString line;
    bool open = false;
    for (auto it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c == '\n' || c == '\r')
        {
            keys.insert(keyOf(line));
            line.clear();
            open = false;
            auto next = it;
            // CR LF counts as one end; otherwise its LF would add an empty key. "a=1\r\nb" gives
            // "a" and "b".
            if (c == '\r' && ++next != text.end() && *next == '\n')
                it = next;
            continue;
        }
        line += c;
        open = true;
    }
    if (open)
        keys.insert(keyOf(line));
}

wxString ConfigFilterKeys::keyOf(const wxString& line)
{
    const int equals = line.Find('=');
    return equals == wxNOT_FOUND ? line : line.Left(static_cast<size_t>(equals));
}
