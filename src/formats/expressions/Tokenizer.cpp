#include "formats/expressions/Tokenizer.h"

#include "foundation/common/Logger.h"
#include "formats/expressions/CLocaleNumber.h"
#include "formats/expressions/WidenAscii.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// What a character does to the line: the classes of the scan below, ASCII only; every other
// character is one no token starts with.
enum CharClass : unsigned char
{
    kOther,
    kSeparator,
    kComment,
    kColon,
    kDirective,
    kLetter,
    kDigit,
    kMinus,
    kQuote,
    kOpenBracket,
    kOpenBrace,
};

// The class of every byte and Latin-1 character (those above 127 are all kOther) and what
// the runs of a token go on with.
struct CharTable
{
    static constexpr unsigned char kWord = 1;
    static constexpr unsigned char kNumeral = 2;
    static constexpr unsigned char kBlank = 4;

    CharClass kind[256];
    unsigned char runs[256];
};

constexpr CharTable makeCharTable()
{
    CharTable table{};
    for (int c = 0; c < 128; ++c)
    {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        CharClass kind = kOther;
        if (blank || c == ',' || c == '=')
            kind = kSeparator;
        else if (c == ';')
            kind = kComment;
        else if (c == ':')
            kind = kColon;
        else if (c == '#')
            kind = kDirective;
        else if (letter)
            kind = kLetter;
        else if (digit)
            kind = kDigit;
        else if (c == '-')
            kind = kMinus;
        else if (c == '"')
            kind = kQuote;
        else if (c == '[')
            kind = kOpenBracket;
        else if (c == '{')
            kind = kOpenBrace;
        table.kind[c] = kind;
        // Letters, digits and the underscore go on an identifier; digits and the point a
        // number; the blanks separate the words after a directive's mark.
        table.runs[c] = static_cast<unsigned char>((letter || digit || c == '_' ? CharTable::kWord : 0) |
                                                   (digit || c == '.' ? CharTable::kNumeral : 0) |
                                                   (blank ? CharTable::kBlank : 0));
    }
    for (int c = 128; c < 256; ++c)
        table.kind[c] = kOther;
    return table;
}

constexpr CharTable kChars = makeCharTable();

// A character's place in the tables: every wide character beyond them reads as one above 127.
inline unsigned char tableIndex(char c)
{
    return static_cast<unsigned char>(c);
}

inline unsigned char tableIndex(wchar_t c)
{
    return static_cast<unsigned>(c) < 256 ? static_cast<unsigned char>(c) : 255;
}

template <typename Char>
CharClass classOf(Char c)
{
    return kChars.kind[tableIndex(c)];
}

template <typename Char>
bool goesOn(Char c, unsigned char run)
{
    return (kChars.runs[tableIndex(c)] & run) != 0;
}

// Where a run of the characters that go on with the run ends.
template <typename Char>
const Char* runEnd(const Char* it, const Char* end, unsigned char run)
{
    while (it != end && goesOn(*it, run))
        ++it;
    return it;
}

// Where the separators and unknown characters from here end.
template <typename Char>
const Char* separatorsEnd(const Char* it, const Char* end)
{
    while (it != end && (classOf(*it) == kSeparator || classOf(*it) == kOther))
        ++it;
    return it;
}

bool isNonZeroDigit(char c)
{
    return c >= '1' && c <= '9';
}

// The number a run of digits, points and a leading minus starts with, as strtod in the "C"
// locale reads it. The exact conversion of from_chars gives strtod's bits for every normal
// value; strtod itself decides the rest (nothing to read, out of range, subnormal).
template <typename Char>
double numberValue(const Char* begin, const Char* end)
{
    // Most numbers of a description are whole and short: up to fifteen digits are exact in a
    // double, so they need no conversion machinery to come out as strtod reads them.
    const bool negative = *begin == '-';
    const Char* const digits = negative ? begin + 1 : begin;
    if (digits != end && end - digits <= 15)
    {
        int64_t whole = 0;
        const Char* it = digits;
        for (; it != end && *it >= '0' && *it <= '9'; ++it)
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

template <typename Char>
const Char* findChar(const Char* from, const Char* end, Char c)
{
    const Char* found = std::char_traits<Char>::find(from, static_cast<size_t>(end - from), c);
    return found ? found : end;
}
}

int Tokenizer::tokenize(const wxString& line)
{
    return tokenizeWide(std::wstring_view(line.wc_str(), line.length()));
}

int Tokenizer::tokenizeWide(std::wstring_view line)
{
    const size_t base = m_text.size();
    std::copy(line.begin(), line.end(), m_text.room(line.size()));
    m_text.commit(line.size());
    return scan(m_text.data() + base, line.size(), base);
}

int Tokenizer::tokenizeAscii(std::string_view line)
{
    // The views read a wide copy, made in one pass; the scan reads the bytes.
    const size_t base = m_text.size();
    widenAscii(line.data(), line.size(), m_text.room(line.size()));
    m_text.commit(line.size());
    return scan(line.data(), line.size(), base);
}

template <typename Char>
int Tokenizer::scan(const Char* const line, size_t length, size_t base)
{
    // Tokens are written where they stay, from one place; the room grows only when full.
    Token* first = m_tokens.room(16);
    Token* out = first;
    Token* limit = first + m_tokens.spare();
    const Char* it = line;
    const Char* const end = line + length;
    // After a directive's mark only blanks separate words; quotes and the other marks stay.
    bool directive = false;
    bool unclosed = false;
    while (it != end)
    {
        const Char* start = it;
        const Char* stop = nullptr;
        int type = TOKEN_IDENTIFIER;
        double value = 0.0;
        if (directive)
        {
            it = runEnd(it, end, CharTable::kBlank);
            if (it == end)
                break;
            start = it;
            while (it != end && !goesOn(*it, CharTable::kBlank))
                ++it;
            stop = it;
        }
        else
        {
            switch (classOf(*it))
            {
            case kSeparator:
            case kOther:
                // Runs of separators between the values: skipped without going round the switch.
                it = separatorsEnd(it + 1, end);
                continue;
            case kComment:
                it = end;
                continue;
            case kColon:
                stop = ++it;
                type = TOKEN_COLON;
                break;
            case kDirective:
                stop = ++it;
                type = TOKEN_DIRECTIVE;
                directive = true;
                break;
            case kLetter:
                stop = it = runEnd(it + 1, end, CharTable::kWord);
                break;
            case kDigit:
            case kMinus:
                stop = it = runEnd(it + 1, end, CharTable::kNumeral);
                type = TOKEN_NUMBER;
                value = numberValue(start, it);
                break;
            case kQuote:
                start = ++it;
                stop = it = findChar(it, end, Char('"'));
                type = TOKEN_STRING;
                unclosed = it == end;
                if (!unclosed)
                    ++it;
                break;
            case kOpenBracket:
            case kOpenBrace:
                type = *it == '[' ? TOKEN_BRACKET : TOKEN_BRACE;
                start = ++it;
                // The closing mark, when there is one, is skipped as an unknown character.
                stop = it = findChar(it, end, Char(type == TOKEN_BRACKET ? ']' : '}'));
                break;
            }
        }
        if (out == limit)
        {
            m_tokens.commit(static_cast<size_t>(out - first));
            first = m_tokens.room(m_tokens.size() + 16);
            out = first;
            limit = first + m_tokens.spare();
        }
        out->start = base + static_cast<size_t>(start - line);
        out->length = static_cast<size_t>(stop - start);
        out->type = type;
        out->value = value;
        ++out;
        if (unclosed)
        {
            const wxString text(m_text.data() + base, length);
            Logger::log(Logger::LEVEL_MESSAGE, "Tokenizer::tokenize() Closing quote not found: " + text);
            break;
        }
        // The separators after a value, skipped here: the switch above then sees only the
        // first characters of tokens, and a guess of which comes next goes wrong less often.
        if (!directive)
            it = separatorsEnd(it, end);
    }
    m_tokens.commit(static_cast<size_t>(out - first));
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

int Tokenizer::getInteger(size_t index) const
{
    const double value = std::trunc(getNumber(index));
    if (!(value > double(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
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
    // Two ASCII texts that differ in more than the case of their letters differ in any
    // locale; the toolkit decides the rest, without a text made for nothing.
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t a = text[i];
        const wchar_t b = other[i];
        if (a > 127 || b > 127 || a < 0 || b < 0)
            break;
        const wchar_t foldedA = a >= 'A' && a <= 'Z' ? wchar_t(a + 32) : a;
        const wchar_t foldedB = b >= 'A' && b <= 'Z' ? wchar_t(b + 32) : b;
        if (foldedA != foldedB)
            return false;
    }
    return getText(index).CmpNoCase(word) == 0;
}
