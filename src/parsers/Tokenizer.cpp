#include "parsers/Tokenizer.h"

#include "common/Logger.h"
#include "parsers/CLocaleNumber.h"

#include <climits>
#include <cmath>

namespace
{
bool isTokenBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isTokenLetter(wxUniChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isTokenDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
}

int Tokenizer::tokenize(const wxString& line)
{
    // Room for a long entry line at once: growing copies every token made so far.
    if (m_tokens.empty())
        m_tokens.reserve(16);
    const wxString::const_iterator end = line.end();
    wxString::const_iterator it = line.begin();
    while (it != end)
    {
        const wxUniChar c = *it;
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
            add(":", TOKEN_COLON);
            ++it;
        }
        else if (c == '#')
        {
            add("#", TOKEN_DIRECTIVE);
            // After the mark only blanks separate words; quotes and the other marks stay.
            for (++it; it != end;)
            {
                if (isTokenBlank(*it))
                {
                    ++it;
                    continue;
                }
                const wxString::const_iterator start = it;
                while (it != end && !isTokenBlank(*it))
                    ++it;
                add(wxString(start, it), TOKEN_IDENTIFIER);
            }
            break;
        }
        else if (isTokenLetter(c))
        {
            const wxString::const_iterator start = it;
            while (it != end && (isTokenLetter(*it) || isTokenDigit(*it) || *it == '_'))
                ++it;
            add(wxString(start, it), TOKEN_IDENTIFIER);
        }
        else if (isTokenDigit(c) || c == '-')
        {
            const wxString::const_iterator start = it;
            for (++it; it != end && (isTokenDigit(*it) || *it == '.'); ++it)
            {
            }
            const wxString text(start, it);
            add(text, TOKEN_NUMBER, CLocaleNumber::readLeading(text));
        }
        else if (c == '"')
        {
            const wxString::const_iterator start = ++it;
            while (it != end && *it != '"')
                ++it;
            add(wxString(start, it), TOKEN_STRING);
            if (it == end)
            {
                Logger::log(Logger::LEVEL_MESSAGE, "Tokenizer::tokenize() Closing quote not found: " + line);
                break;
            }
            ++it;
        }
        else if (c == '[' || c == '{')
        {
            const wxUniChar close = c == '[' ? ']' : '}';
            const wxString::const_iterator start = ++it;
            while (it != end && *it != close)
                ++it;
            // The closing mark, when there is one, is skipped as an unknown character.
            add(wxString(start, it), c == '[' ? TOKEN_BRACKET : TOKEN_BRACE);
        }
        else
        {
            ++it;
        }
    }
    return static_cast<int>(m_tokens.size());
}

const wxString& Tokenizer::getText(size_t index) const
{
    static const wxString none;
    return index < m_tokens.size() ? m_tokens[index].text : none;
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

void Tokenizer::add(wxString text, int type, double value)
{
    // Swapped in: a wxString moves by copying.
    m_tokens.emplace_back();
    IniToken& token = m_tokens.back();
    token.text.swap(text);
    token.type = type;
    token.value = value;
}
