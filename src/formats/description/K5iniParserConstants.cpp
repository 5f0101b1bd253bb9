// The Constants and SymbolAlias sections of the description reader.
#include "formats/description/K5iniParser.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/VORUDescriptor.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserException.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;

namespace
{
// The digits at from on, as toInt reads them; from moves past them. False for no digit or a
// value beyond an int.
bool readDigits(std::wstring_view text, size_t& from, int& value)
{
    const size_t start = from;
    int64_t number = 0;
    for (; from < text.size() && text[from] >= '0' && text[from] <= '9'; ++from)
    {
        if (number <= INT_MAX)
            number = number * 10 + (text[from] - '0');
    }
    value = static_cast<int>(std::min<int64_t>(number, INT_MAX));
    return from != start && number <= INT_MAX;
}

bool isAscii(std::wstring_view text)
{
    for (const wchar_t c : text)
        if (c < 0 || c > 127)
            return false;
    return true;
}

// A run of digits that fits an int; false for one that does not.
bool toInt(std::wstring_view digits, int& value)
{
    bool ascii = !digits.empty();
    for (const wchar_t c : digits)
        ascii = ascii && c >= '0' && c <= '9';
    if (ascii)
    {
        size_t at = 0;
        int read = 0;
        if (!readDigits(digits, at, read))
            return false;
        value = read;
        return true;
    }
    unsigned long number = 0;
    if (!wxString(digits.data(), digits.size()).ToULong(&number, 10) || number > static_cast<unsigned long>(INT_MAX))
        return false;
    value = static_cast<int>(number);
    return true;
}

// A plain decimal number of an int's size, read without a copy of the text; false sends
// everything else the long way.
bool readPlainOffset(std::wstring_view text, int& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    size_t at = negative ? 1 : 0;
    if (text.size() - at > 9 || !readDigits(text, at, value) || at != text.size())
        return false;
    if (negative)
        value = -value;
    return true;
}

bool isDigit(wchar_t c)
{
    return c >= '0' && c <= '9';
}

size_t digitsEnd(std::wstring_view text, size_t from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// What the shape pattern finds: groups 1 to 4 are the axis prefix, the two sizes of the
// two-size form and the one size of the other form; a part not there stays empty.
bool matchAsciiShape(std::wstring_view shape, std::wstring_view* groups)
{
    size_t at = 0;
    const wchar_t axis = shape.empty() ? 0 : shape[0];
    if ((axis == 'X' || axis == 'x' || axis == 'Y' || axis == 'y') && shape.size() > 2 && shape[1] == ':')
    {
        groups[1] = shape.substr(0, 2);
        at = 2;
    }
    const size_t firstEnd = digitsEnd(shape, at);
    if (firstEnd == at)
        return false;
    const std::wstring_view first = shape.substr(at, firstEnd - at);
    const bool joined = firstEnd < shape.size() && (shape[firstEnd] == 'x' || shape[firstEnd] == 'X');
    const size_t secondEnd = joined ? digitsEnd(shape, firstEnd + 1) : firstEnd;
    if (secondEnd > firstEnd + 1)
    {
        groups[2] = first;
        groups[3] = shape.substr(firstEnd + 1, secondEnd - firstEnd - 1);
    }
    else
        groups[4] = first;
    return true;
}

// What the bit-range pattern finds: low bit, colon, high bit, an optional plus and the
// offset's digits, which may be none.
bool matchAsciiBits(std::wstring_view range, std::wstring_view* groups)
{
    const size_t lowEnd = digitsEnd(range, 0);
    if (lowEnd == 0 || lowEnd == range.size() || range[lowEnd] != ':')
        return false;
    const size_t highEnd = digitsEnd(range, lowEnd + 1);
    if (highEnd == lowEnd + 1)
        return false;
    const size_t offsetStart = highEnd < range.size() && range[highEnd] == '+' ? highEnd + 1 : highEnd;
    const size_t offsetEnd = digitsEnd(range, offsetStart);
    groups[1] = range.substr(0, lowEnd);
    groups[2] = range.substr(lowEnd + 1, highEnd - lowEnd - 1);
    groups[3] = range.substr(offsetStart, offsetEnd - offsetStart);
    return true;
}

int clampToInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

// The steps every stored constant starts with: its place, its units and its storage type.
int placeConstant(const K5iniParser& reader, Symbol& s, const Tokenizer& tokens, const wxString& units)
{
    int offset = -1;
    if (!readPlainOffset(tokens.getView(3), offset))
        offset = reader.resolveOffset(tokens.getText(3));
    s.setDefinition(tokens.getText(0), units, true, reader.getPriv()->m_page, offset);
    s.m_recordId = VORUDescriptor::VORU_GET_TABLEDATA;
    reader.parseType(s, tokens.getView(2));
    return offset;
}

// Scale, translate, limits and digits from the token at first on; with scale and translate
// both braced, they are the conversion expressions instead.
void scaleConstant(Symbol& s, const Tokenizer& tokens, size_t first)
{
    s.setScaling(tokens.getNumber(first), tokens.getNumber(first + 1), tokens.getNumber(first + 2),
                 tokens.getNumber(first + 3), tokens.getInteger(first + 4));
    if (tokens.getType(first) != TOKEN_BRACE || tokens.getType(first + 1) != TOKEN_BRACE)
        return;
    Logger::log(Logger::LEVEL_MESSAGE, "-----K5iniParser::parseConstants() - " + LoggedLine::part(tokens.getText(0)) +
                                           ", fromRaw: " + LoggedLine::part(tokens.getText(first)) + ", toRaw: " +
                                           LoggedLine::part(tokens.getText(first + 1)));
    s.setRawConversion(tokens.getText(first), tokens.getText(first + 1));
}
}

void K5iniParser::parseConstants(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    if (tokens.getView(0) == L"page"sv)
    {
        m_priv->m_page = tokens.getInteger(1);
        data.m_pageHighWater[m_priv->m_page] = -1;
        return;
    }

    const std::wstring_view kind = tokens.getView(1);
    const bool calculated = tokens.getType(1) == TOKEN_BRACE;
    if (!calculated && kind != L"scalar"sv && kind != L"array"sv && kind != L"bits"sv)
        return;

    std::unique_ptr<Symbol> symbol(new Symbol);
    Symbol& s = *symbol;
    int64_t lastByte = -1;
    try
    {
        if (calculated)
        {
            // Filled below: a calculated constant has no place to check.
        }
        else if (kind == L"scalar"sv)
        {
            const int offset = placeConstant(*this, s, tokens, tokens.getText(4));
            scaleConstant(s, tokens, 5);
            lastByte = int64_t(offset) + s.m_sizeOf - 1;
        }
        else if (kind == L"array"sv)
        {
            const int offset = placeConstant(*this, s, tokens, tokens.getText(5));
            parseArrayShape(s, tokens.getView(4));
            if (s.cellCount() > Symbol::kMaxArrayCells)
            {
                refuseLine(wxString::Format("the array %s has %lld cells, more than %lld; it is left out", s.m_name,
                                            static_cast<long long>(s.cellCount()),
                                            static_cast<long long>(Symbol::kMaxArrayCells)));
                return;
            }
            scaleConstant(s, tokens, 6);
            lastByte = int64_t(offset) + int64_t(s.m_shape[1]) * s.m_shape[0] * s.m_sizeOf - 1;
        }
        else
        {
            const int offset = placeConstant(*this, s, tokens, wxString());
            parseBitField(s, tokens);
            // A bit field counts with its first byte only, whatever its size.
            lastByte = offset;
        }
    }
    catch (const ParserException& e)
    {
        m_priv->m_messages.Add(e.getMessage());
        return;
    }

    int& highWater = data.m_pageHighWater[m_priv->m_page];
    if (highWater < lastByte)
        highWater = clampToInt(lastByte);

    if (calculated)
    {
        s.setExpression(tokens.getText(0), tokens.getText(1));
        tokens.copyText(2, s.m_extra1);
        tokens.copyText(3, s.m_extra2);
        s.setDefinition(tokens.getText(0), tokens.getText(4), true, -1, -1);
        s.setScaling(0.0, 1.0, 0.0, 0.0, tokens.getInteger(5));
    }

    // Filing tells a duplicate: one lookup of the name instead of two.
    if (!data.addSymbol(symbol.release()))
        addLineMessage("Duplicate symbol! : " + s.m_name);
    if (m_priv->m_traceEnabled)
        m_priv->m_trace += "add " + tokens.getText(1) + " : " + s.toString();
}

void K5iniParser::parseSymbolAlias(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    Symbol* aliased = data.getSymbol(tokens.getText(0));
    if (!aliased)
        return;
    const wxString alias = tokens.getText(1);
    auto* copy = new Symbol(*aliased);
    copy->m_name = alias;
    data.addSymbol(copy);
    aliased->m_aliasName = alias;
}

void K5iniParser::parseType(Symbol& symbol, const wxString& typeText) const
{
    parseType(symbol, std::wstring_view(typeText.wc_str(), typeText.length()));
}

void K5iniParser::parseType(Symbol& symbol, std::wstring_view typeText) const
{
    // The first place anywhere in the text where U or S and one of the four widths follow
    // each other; every line of a description has one, so no pattern machine for it.
    const size_t length = typeText.length();
    for (size_t i = 0; i + 2 < length; ++i)
    {
        const wchar_t sign = typeText[i];
        if (sign != 'U' && sign != 'S')
            continue;
        const wchar_t high = typeText[i + 1];
        const wchar_t low = typeText[i + 2];
        int size = 0;
        if (high == '0' && low == '8')
            size = 1;
        else if (high == '1' && low == '6')
            size = 2;
        else if (high == '2' && low == '4')
            size = 3;
        else if (high == '3' && low == '2')
            size = 4;
        if (size == 0)
            continue;
        symbol.setStorage(sign == 'S', size);
        return;
    }
    throw ParserException("Type field error!", m_lineIndex);
}

void K5iniParser::parseArrayShape(Symbol& symbol, const wxString& shapeText) const
{
    parseArrayShape(symbol, std::wstring_view(shapeText.wc_str(), shapeText.length()));
}

void K5iniParser::parseArrayShape(Symbol& symbol, std::wstring_view shapeText) const
{
    std::wstring_view groups[5];
    std::wstring shape;
    std::vector<wxString> matched;
    if (isAscii(shapeText))
    {
        // Every description writes its shapes in ASCII; those are matched by hand, without
        // a copy unless there are blanks to take out.
        std::wstring_view spaceless = shapeText;
        if (shapeText.find(L' ') != std::wstring_view::npos)
        {
            shape.reserve(shapeText.size());
            for (const wchar_t c : shapeText)
                if (c != ' ')
                    shape += c;
            spaceless = shape;
        }
        if (!matchAsciiShape(spaceless, groups))
            throw ParserException("Array Shape error!", m_lineIndex);
    }
    else
    {
        wxString spaceless(shapeText.data(), shapeText.size());
        spaceless.Replace(" ", "");
        if (!m_priv->m_shapeRegex.match(spaceless, matched) || matched.size() < 5)
            throw ParserException("Array Shape error!", m_lineIndex);
        for (size_t i = 0; i < 5; ++i)
            groups[i] = std::wstring_view(matched[i].wc_str(), matched[i].length());
    }

    const std::wstring_view prefix = groups[1];
    bool xOrder = true;
    if (prefix == L"Y:"sv)
        xOrder = false;
    else if (!prefix.empty() && prefix != L"X:"sv)
        throw ParserException("Array xOrder error!", m_lineIndex);

    int first = 1;
    int second = 1;
    int order = 1;
    if (!groups[4].empty())
    {
        if (!toInt(groups[4], first))
            throw ParserException("Array size error!", m_lineIndex);
    }
    else
    {
        if (!toInt(groups[2], first))
            throw ParserException("Array size 1 error!", m_lineIndex);
        if (!toInt(groups[3], second))
            throw ParserException("Array size 2 error!", m_lineIndex);
        order = 2;
    }
    symbol.setArrayShape(xOrder, order, first, second);
}

void K5iniParser::parseBitField(Symbol& symbol, const Tokenizer& tokens) const
{
    const std::wstring_view range = tokens.getView(4);
    std::wstring_view groups[4];
    std::vector<wxString> matched;
    if (isAscii(range))
    {
        if (!matchAsciiBits(range, groups))
            throw ParserException("BitField error!", m_lineIndex);
    }
    else
    {
        if (!m_priv->m_bitRegex.match(tokens.getText(4), matched) || matched.size() < 4)
            throw ParserException("BitField error!", m_lineIndex);
        for (size_t i = 0; i < 4; ++i)
            groups[i] = std::wstring_view(matched[i].wc_str(), matched[i].length());
    }
    int low = 0;
    int high = 0;
    int offset = 0;
    if (!toInt(groups[1], low))
        throw ParserException("loBit value error!", m_lineIndex);
    if (!toInt(groups[2], high))
        throw ParserException("hiBit value error!", m_lineIndex);
    if (!groups[3].empty() && !toInt(groups[3], offset))
        throw ParserException("offsBit value error!", m_lineIndex);

    // The names go straight into the symbol rather than through a list copied there.
    symbol.setBits(low, high, offset, wxArrayString());
    for (size_t i = 5; i < tokens.getCount(); ++i)
    {
        if (tokens.getType(i) == TOKEN_BRACE)
        {
            tokens.copyText(i, symbol.m_bitExpr);
            break;
        }
        symbol.m_bitFields.Add(wxString());
        tokens.copyText(i, symbol.m_bitFields.Last());
    }
}
