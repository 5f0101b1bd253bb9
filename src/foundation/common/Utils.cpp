/*
 * Splits texts into tokens or a key and value, recognises web addresses by their prefix, and turns
 * a human-written size into bytes. The functions keep no state between calls.
 */
#include "foundation/common/Utils.h"

#include <wx/tokenzr.h>

bool Utils::tokenize(const wxString& text, const wxString& delimiters, wxArrayString& out)
{
    const size_t before = out.size();
    // In the default mode blank-only delimiters swallow empty tokens, while others such as "="
    // keep empty ones in the middle.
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
    // With "=" as delimiter, "a=b" is stored, but "a==b" gives three tokens and is refused.
    if (tokens.size() != 2)
        return -1;
    values[tokens[0]] = tokens[1];
    return 0;
}

bool Utils::isUrl(const wxString& text)
{
    return text.StartsWith("http://") || text.StartsWith("https://") || text.StartsWith("ftp://");
}

// One forward pass with the index "at": number, blank, unit, bit mark. "1.5 kB" gives 1.5 * 1024 =
// 1536; "8 kb" gives 8 * 1024 / 8 = 1024.
double parseSizeString(const wxString& text)
{
    const size_t length = text.length();
    size_t at = 0;
    auto isNumberChar = [](wxUniChar c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; };
    while (at < length && !isNumberChar(text[at]))
        ++at;
    if (at == length)
        return 0;
    double value = 0;
    double fraction = 0;
    double scale = 1;
    bool inFraction = false;
    bool ended = false;
    for (; at < length && isNumberChar(text[at]); ++at)
    {
        const wxUniChar c = text[at];
        if (ended)
            continue;
        // Both characters are decimal points, never thousands separators: "1,234" is 1.234, and
        // "1.2.3" is 1.2.
        if (c == ',' || c == '.')
        {
            // A second separator ends the number; the run is still consumed.
            if (inFraction)
                ended = true;
            inFraction = true;
            continue;
        }
        const int digit = static_cast<int>(c.GetValue() - '0');
        if (inFraction)
        {
            // The scale shrinks with each digit: for ".25" the fraction is 0.2, then 0.25.
            scale /= 10;
            fraction += digit * scale;
        }
        else
            value = value * 10 + digit;
    }
    value += fraction;
    if (at < length && text[at] == ' ')
        ++at;
    if (at < length)
    {
        static const struct
        {
            char unit;
            double factor;
        } kUnits[] = {{'k', 1024.0}, {'m', 1048576.0}, {'g', 1073741824.0}, {'t', 1099511627776.0},
                      {'p', 1125899906842624.0}};
        const wxUniChar c = text[at];
        for (const auto& unit : kUnits)
        {
            if (c == unit.unit || c == static_cast<char>(unit.unit - 'a' + 'A'))
            {
                value *= unit.factor;
                ++at;
                break;
            }
        }
    }
    // Case matters here, unlike in the unit: a capital "B" leaves the value in bytes.
    if (at < length && text[at] == 'b')
        value *= 0.125;
    return value;
}
