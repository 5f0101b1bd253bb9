#pragma once

#include "foundation/common/StringSet.h"

#include <wx/string.h>


// The keys of a filtered upload's filter file: one a line, the text before the first "="
// or the whole line, taken as it stands (no trimming, no comments; an empty line gives the
// empty key). The file is ISO-8859-1 text.
class ConfigFilterKeys
{
public:
    // False, with keys untouched, when the file cannot be read.
    static bool readFile(const wxString& path, StringSet& keys);
    // Lines end with LF, CR LF or a lone CR; a last line without its end still counts.
    static void addKeys(const wxString& text, StringSet& keys);
    static wxString keyOf(const wxString& line);

private:
    ConfigFilterKeys() = delete;
};
