#include "common/Utils.h"

#include <wx/tokenzr.h>

bool Utils::tokenize(const wxString& text, const wxString& delimiters, wxArrayString& out)
{
    const size_t before = out.size();
    wxStringTokenizer tokens(text, delimiters, wxTOKEN_DEFAULT);
    while (tokens.HasMoreTokens())
        out.push_back(tokens.GetNextToken());
    return out.size() > before;
}

int Utils::parseKeyValue(const wxString& text, const wxString& delimiters,
                         wxStringToStringHashMap& values)
{
    wxArrayString tokens;
    tokenize(text, delimiters, tokens);
    if (tokens.size() != 2)
        return -1;
    values[tokens[0]] = tokens[1];
    return 0;
}

bool Utils::isUrl(const wxString& text)
{
    return text.StartsWith("http://") || text.StartsWith("https://") || text.StartsWith("ftp://");
}
