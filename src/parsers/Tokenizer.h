#pragma once

#include <wx/string.h>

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
class Tokenizer
{
public:
    // What a missing token's kind reads as.
    static constexpr int kNoType = -1;

    Tokenizer() = default;
    virtual ~Tokenizer() = default;

    // Appends the line's tokens and returns how many the tokenizer holds afterwards.
    int tokenize(const wxString& line);

    size_t getCount() const { return m_tokens.size(); }
    // The index must be below getCount().
    const IniToken& getToken(size_t index) const { return m_tokens[index]; }
    // The reading conventions of the section readers: a token beyond the end of the line
    // reads as the empty text, the number 0 and kNoType.
    const wxString& getText(size_t index) const;
    double getNumber(size_t index) const;
    // The number truncated toward zero, held to the range of an int.
    int getInteger(size_t index) const;
    int getType(size_t index) const;

private:
    void add(wxString text, int type, double value = 0.0);

    std::vector<IniToken> m_tokens;
};
