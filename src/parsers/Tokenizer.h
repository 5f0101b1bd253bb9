#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

// The kinds of token of a firmware ini line; section readers compare these numbers.
enum IniTokenType
{
    TOKEN_DIRECTIVE = 0,
    TOKEN_IDENTIFIER = 1,
    TOKEN_NUMBER = 2,
    TOKEN_STRING = 3,
    TOKEN_BRACKET = 4,
    TOKEN_BRACE = 5,
    TOKEN_COLON = 6
};

// One token: its characters without quotes, brackets or braces, its kind and, for a number,
// its value (0.0 for every other kind).
struct IniToken
{
    wxString text;
    wxInt32 type = TOKEN_IDENTIFIER;
    double value = 0.0;
};

// Splits one line of a firmware ini description into typed tokens. It knows nothing about
// sections or keys; the reader and the section readers give the tokens their meaning by
// position. Copies are deep.
//
// The tokenizer keeps its own copy of the lines and each token as a place in it: a reader
// compares most tokens and stores few, so a token's text is made only when asked for.
class Tokenizer
{
public:
    // What a missing token's kind reads as.
    static constexpr int kNoType = -1;

    Tokenizer() = default;
    virtual ~Tokenizer() = default;

    // Appends the line's tokens and returns how many the tokenizer holds afterwards.
    int tokenize(const wxString& line);
    int tokenizeWide(std::wstring_view line);
    // The same for a line of plain ASCII bytes (no zero byte, none above 127).
    int tokenizeAscii(std::string_view line);
    // Forgets every token, keeping the room for the next line.
    void clear();

    size_t getCount() const { return m_tokens.size(); }
    // The index must be below getCount().
    IniToken getToken(size_t index) const;
    // The reading conventions of the section readers: a token beyond the end of the line
    // reads as the empty text, the number 0 and kNoType.
    wxString getText(size_t index) const;
    // The same text written over the string's own, in the room it has: no temporary to copy.
    void copyText(size_t index, wxString& into) const;
    // The text without a copy; valid until the next tokenize or clear.
    std::wstring_view getView(size_t index) const
    {
        if (index >= m_tokens.size())
            return {};
        return std::wstring_view(m_text.data() + m_tokens[index].start, m_tokens[index].length);
    }
    double getNumber(size_t index) const { return index < m_tokens.size() ? m_tokens[index].value : 0.0; }
    // The number truncated toward zero, held to the range of an int.
    int getInteger(size_t index) const;
    int getType(size_t index) const { return index < m_tokens.size() ? m_tokens[index].type : kNoType; }

    // wxString::CmpNoCase(word) == 0 for the token's text, without making the text.
    bool isSameNoCase(size_t index, const wchar_t* word) const;

private:
    struct Token
    {
        size_t start;
        size_t length;
        int type;
        double value;
    };

    // The line lies in m_text from base on; it is read from line, the same characters.
    template <typename Char>
    int scan(const Char* line, size_t length, size_t base);
    void add(size_t start, size_t end, int type, double value = 0.0);

    std::wstring m_text;
    std::vector<Token> m_tokens;
};
