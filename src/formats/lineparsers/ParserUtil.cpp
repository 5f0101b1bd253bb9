/*
 * Cuts comments, picks fields out of single lines and serves numbered messages, without keeping
 * anything per object. The three declaration and assignment parsers differ only in their pattern
 * and share matchPattern, so they also share its result codes and leave their out-strings alone on
 * failure. Message texts live in one static table that the constructor fills, so getMessage gives
 * empty text until some ParserUtil has been built.
 */
#include "formats/lineparsers/ParserUtil.h"

#include "formats/lineparsers/LineRegex.h"

#include <climits>
#include <map>

namespace
{
std::map<unsigned, wxString>& messageTable()
{
    static std::map<unsigned, wxString> table;
    return table;
}

const wxString& commentMarker()
{
    static const wxString marker("//");
    return marker;
}
}

ParserUtil::ParserUtil()
{
    // The position in this list is the message number, counted from 1: "%d symbol found" is 7 and
    // "OK" is 10. An entry put in the middle renumbers all that follow, and the placeholders must
    // fit the arguments given to formatMessage.
    static const char* const kMessages[] = {
        "Start header file parsing...",
        "Finised header file parsing",
        "Start config file parsing...",
        "Finised config file parsing",
        "Start table file parsing...",
        "Finised table file parsing",
        "%d symbol found",
        "%d scalar symbol found",
        "%d array symbol found",
        "OK",
        "Invalid Filename: %s",
        "Cannot open file: %s",
        "Invalid table line: %s found!",
        "Invalid table: %s found!",
        "Row length is too high (max/curr:%d/%d) in table:%s!",
        "Row length is altering (exp/curr:%d/%d) in table:%s!",
        "Column index is too high (max/curr:%d/%d) in table: %s!",
        "Symbol: %s in header file is not found in config.txt!",
        "Symbol: %s in config.txt not found in global.h!",
    };
    std::map<unsigned, wxString>& table = messageTable();
    for (unsigned i = 0; i < sizeof kMessages / sizeof kMessages[0]; ++i)
        table[i + 1] = kMessages[i];
}

int ParserUtil::stripComment(wxString& line)
{
    const size_t pos = line.find(commentMarker());
    if (pos == wxString::npos)
        return -1;
    line.erase(pos);
    return static_cast<int>(pos);
}

int ParserUtil::matchPattern(const wxString& line, const wxString& pattern, wxString& first,
                             wxString& second)
{
    LineRegex regex(pattern);
    return regex.matchTwo(line, first, second) ? 0 : -1;
}

int ParserUtil::parseDeclaration(const wxString& line, wxString& type, wxString& name)
{
    return matchPattern(line, "^\\s*(\\S+)\\s+([^;]+)", type, name);
}

int ParserUtil::parseAssignment(const wxString& line, wxString& name, wxString& value)
{
    // "a=5 x" gives "a" and "5". Blanks before the "=" stay in the name, and "a = 5" does not
    // match.
    return matchPattern(line, "^\\s*([^=]+)=(\\S+)", name, value);
}

int ParserUtil::parseArrayDeclaration(const wxString& line, wxString& name, wxString& size)
{
    // Only a literal size matches: "buf[16]" gives "buf" and "16", "buf[N]" fails, and "m[2][3]"
    // yields just "m" and "2".
    return matchPattern(line, "^\\s*([^\\[]+)\\[(\\d+)\\]", name, size);
}

int ParserUtil::unsignedTypeSize(const wxString& type)
{
    if (type == "uint8_t")
        return 1;
    if (type == "uint16_t")
        return 2;
    if (type == "uint32_t")
        return 4;
    return 0;
}

int ParserUtil::parseIndexPair(const wxString& line, wxString& first, wxString& second)
{
    // A missing delimiter is not reported: "x[3]" gives "3]" and an empty second part, still with
    // result 0.
    const wxString afterBracket = line.AfterFirst('[');
    first = afterBracket.BeforeFirst(',');
    const wxString afterComma = line.AfterFirst(',');
    second = afterComma.BeforeFirst(']');
    return 0;
}

wxString ParserUtil::getMessage(unsigned number)
{
    return messageTable()[number];
}

int ParserUtil::leadingDecimal(const wxString& text)
{
    long long value = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value never exceeds INT_MAX before the next multiplication
        // and long long cannot overflow.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}
