// The Constants and SymbolAlias sections of the description reader.
#include "parsers/K5iniParser.h"

#include "common/Logger.h"
#include "config/Symbol.h"
#include "parsers/K5iniParserPriv.h"
#include "parsers/MTConfigData.h"
#include "parsers/ParserException.h"
#include "parsers/Tokenizer.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// A run of digits that fits an int; false for one that does not.
bool toInt(const wxString& digits, int& value)
{
    unsigned long number = 0;
    if (!digits.ToULong(&number, 10) || number > static_cast<unsigned long>(INT_MAX))
        return false;
    value = static_cast<int>(number);
    return true;
}

int clampToInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

// The steps every stored constant starts with: its place, its units and its storage type.
int placeConstant(const K5iniParser& reader, Symbol& s, const Tokenizer& tokens, const wxString& units)
{
    const int offset = reader.resolveOffset(tokens.getText(3));
    s.setDefinition(tokens.getText(0), units, true, reader.getPriv()->m_page, offset);
    s.m_recordId = 5;
    reader.parseType(s, tokens.getText(2));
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
    Logger::log(Logger::LEVEL_MESSAGE, "-----K5iniParser::parseConstants() - " + tokens.getText(0) +
                                           ", fromRaw: " + tokens.getText(first) + ", toRaw: " +
                                           tokens.getText(first + 1));
    s.setRawConversion(tokens.getText(first), tokens.getText(first + 1));
}
}

void K5iniParser::parseConstants(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    if (tokens.getText(0) == L"page")
    {
        m_priv->m_page = tokens.getInteger(1);
        data.m_pageHighWater[m_priv->m_page] = -1;
        return;
    }

    const wxString& kind = tokens.getText(1);
    const bool calculated = tokens.getType(1) == TOKEN_BRACE;
    if (!calculated && kind != L"scalar" && kind != L"array" && kind != L"bits")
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
        else if (kind == L"scalar")
        {
            const int offset = placeConstant(*this, s, tokens, tokens.getText(4));
            scaleConstant(s, tokens, 5);
            lastByte = int64_t(offset) + s.m_sizeOf - 1;
        }
        else if (kind == L"array")
        {
            const int offset = placeConstant(*this, s, tokens, tokens.getText(5));
            parseArrayShape(s, tokens.getText(4));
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
        s.m_extra1 = tokens.getText(2);
        s.m_extra2 = tokens.getText(3);
        s.setDefinition(tokens.getText(0), tokens.getText(4), true, -1, -1);
        s.setScaling(0.0, 1.0, 0.0, 0.0, tokens.getInteger(5));
    }

    if (data.getSymbol(s.m_name))
        addLineMessage("Duplicate symbol! : " + s.m_name);
    data.addSymbol(symbol.release());
    if (m_priv->m_traceEnabled)
        m_priv->m_trace += "add " + kind + " : " + s.toString();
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
    // The first place anywhere in the text where U or S and one of the four widths follow
    // each other; every line of a description has one, so no pattern machine for it.
    const size_t length = typeText.length();
    for (size_t i = 0; i + 2 < length; ++i)
    {
        const wxUniChar sign = typeText[i];
        if (sign != 'U' && sign != 'S')
            continue;
        const wxUniChar high = typeText[i + 1];
        const wxUniChar low = typeText[i + 2];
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
    wxString shape = shapeText;
    shape.Replace(" ", "");
    std::vector<wxString> groups;
    if (!m_priv->m_shapeRegex.match(shape, groups) || groups.size() < 5)
        throw ParserException("Array Shape error!", m_lineIndex);

    const wxString& prefix = groups[1];
    bool xOrder = true;
    if (prefix == L"Y:")
        xOrder = false;
    else if (!prefix.empty() && prefix != L"X:")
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
    std::vector<wxString> groups;
    if (!m_priv->m_bitRegex.match(tokens.getText(4), groups) || groups.size() < 4)
        throw ParserException("BitField error!", m_lineIndex);
    int low = 0;
    int high = 0;
    int offset = 0;
    if (!toInt(groups[1], low))
        throw ParserException("loBit value error!", m_lineIndex);
    if (!toInt(groups[2], high))
        throw ParserException("hiBit value error!", m_lineIndex);
    if (!groups[3].empty() && !toInt(groups[3], offset))
        throw ParserException("offsBit value error!", m_lineIndex);

    wxArrayString names;
    for (size_t i = 5; i < tokens.getCount(); ++i)
    {
        if (tokens.getType(i) == TOKEN_BRACE)
        {
            symbol.m_bitExpr = tokens.getText(i);
            break;
        }
        names.Add(tokens.getText(i));
    }
    symbol.setBits(low, high, offset, names);
}
