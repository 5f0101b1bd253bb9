#include "parsers/Tokenizer.h"

#include "common/Logger.h"
#include "parsers/CLocaleNumber.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
bool isTokenBlank(wchar_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isTokenLetter(wchar_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isTokenDigit(wchar_t c)
{
    return c >= '0' && c <= '9';
}

bool isNonZeroDigit(char c)
{
    return c >= '1' && c <= '9';
}

// The number a run of digits, points and a leading minus starts with, as strtod in the "C"
// locale reads it. The exact conversion of from_chars gives strtod's bits for every normal
// value; strtod itself decides the rest (nothing to read, out of range, subnormal).
double numberValue(const wchar_t* begin, const wchar_t* end)
{
    // Most numbers of a description are whole and short: up to fifteen digits are exact in a
    // double, so they need no conversion machinery to come out as strtod reads them.
    const bool negative = *begin == '-';
    const wchar_t* const digits = negative ? begin + 1 : begin;
    if (digits != end && end - digits <= 15)
    {
        int64_t whole = 0;
        const wchar_t* it = digits;
        for (; it != end && isTokenDigit(*it); ++it)
            whole = whole * 10 + (*it - '0');
        if (it == end)
            return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }

    char ascii[64];
    std::string longer;
    char* text = ascii;
    const size_t length = static_cast<size_t>(end - begin);
    if (length >= sizeof ascii)
    {
        longer.resize(length);
        text = &longer[0];
    }
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(begin[i]);
    text[length] = '\0';

    double value = 0.0;
    const std::from_chars_result read = std::from_chars(text, text + length, value);
    if (read.ec == std::errc() && std::fpclassify(value) == FP_NORMAL)
        return value;
    // A zero written with no other digit is exact too; a tiny value that only rounds to zero
    // is left to strtod.
    if (read.ec == std::errc() && value == 0.0 && std::find_if(text, text + length, isNonZeroDigit) == text + length)
        return value;
    return CLocaleNumber::readLeading(text);
}
}

int Tokenizer::tokenize(const wxString& line)
{
    // Room for a long entry line at once.
    if (m_tokens.empty())
        m_tokens.reserve(16);
    const size_t base = m_text.size();
    m_text.append(line.wc_str(), line.length());
    const wchar_t* const first = m_text.data();
    const wchar_t* const end = first + m_text.size();
    const wchar_t* it = first + base;
    auto at = [first](const wchar_t* p) { return static_cast<size_t>(p - first); };
    while (it != end)
    {
        const wchar_t c = *it;
        if (isTokenBlank(c) || c == ',' || c == '=')
        {
            ++it;
        }
        else if (c == ';')
        {
            break;
        }
        else if (c == ':')
        {
            add(at(it), at(it + 1), TOKEN_COLON);
            ++it;
        }
        else if (c == '#')
        {
            add(at(it), at(it + 1), TOKEN_DIRECTIVE);
            // After the mark only blanks separate words; quotes and the other marks stay.
            for (++it; it != end;)
            {
                if (isTokenBlank(*it))
                {
                    ++it;
                    continue;
                }
                const wchar_t* const start = it;
                while (it != end && !isTokenBlank(*it))
                    ++it;
                add(at(start), at(it), TOKEN_IDENTIFIER);
            }
            break;
        }
        else if (isTokenLetter(c))
        {
            const wchar_t* const start = it;
            while (it != end && (isTokenLetter(*it) || isTokenDigit(*it) || *it == '_'))
                ++it;
            add(at(start), at(it), TOKEN_IDENTIFIER);
        }
        else if (isTokenDigit(c) || c == '-')
        {
            const wchar_t* const start = it;
            for (++it; it != end && (isTokenDigit(*it) || *it == '.'); ++it)
            {
            }
            add(at(start), at(it), TOKEN_NUMBER, numberValue(start, it));
        }
        else if (c == '"')
        {
            const wchar_t* const start = ++it;
            while (it != end && *it != '"')
                ++it;
            add(at(start), at(it), TOKEN_STRING);
            if (it == end)
            {
                Logger::log(Logger::LEVEL_MESSAGE, "Tokenizer::tokenize() Closing quote not found: " + line);
                break;
            }
            ++it;
        }
        else if (c == '[' || c == '{')
        {
            const wchar_t close = c == '[' ? ']' : '}';
            const wchar_t* const start = ++it;
            while (it != end && *it != close)
                ++it;
            // The closing mark, when there is one, is skipped as an unknown character.
            add(at(start), at(it), c == '[' ? TOKEN_BRACKET : TOKEN_BRACE);
        }
        else
        {
            ++it;
        }
    }
    return static_cast<int>(m_tokens.size());
}

void Tokenizer::clear()
{
    m_text.clear();
    m_tokens.clear();
}

IniToken Tokenizer::getToken(size_t index) const
{
    const Token& token = m_tokens[index];
    IniToken copy;
    copy.text = getText(index);
    copy.type = token.type;
    copy.value = token.value;
    return copy;
}

wxString Tokenizer::getText(size_t index) const
{
    const std::wstring_view text = getView(index);
    return wxString(text.data(), text.size());
}

void Tokenizer::copyText(size_t index, wxString& into) const
{
    const std::wstring_view text = getView(index);
    if (text.empty())
        into.clear();
    else
        into.assign(text.data(), text.size());
}

std::wstring_view Tokenizer::getView(size_t index) const
{
    if (index >= m_tokens.size())
        return {};
    return std::wstring_view(m_text).substr(m_tokens[index].start, m_tokens[index].length);
}

double Tokenizer::getNumber(size_t index) const
{
    return index < m_tokens.size() ? m_tokens[index].value : 0.0;
}

int Tokenizer::getInteger(size_t index) const
{
    const double value = std::trunc(getNumber(index));
    if (!(value > double(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

int Tokenizer::getType(size_t index) const
{
    return index < m_tokens.size() ? m_tokens[index].type : kNoType;
}

bool Tokenizer::isSameNoCase(size_t index, const wchar_t* word) const
{
    // Case folding keeps the length, and equal texts are equal in any case; only the rest
    // needs the toolkit's folding, which follows the locale.
    const std::wstring_view text = getView(index);
    const std::wstring_view other(word);
    if (text.size() != other.size())
        return false;
    if (text == other)
        return true;
    return getText(index).CmpNoCase(word) == 0;
}

void Tokenizer::add(size_t start, size_t end, int type, double value)
{
    m_tokens.push_back(Token{start, end - start, type, value});
}
