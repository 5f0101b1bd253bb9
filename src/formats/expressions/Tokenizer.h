#pragma once

#include <wx/string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

    // A growing array of plain values that the scan writes in place: room made for a line is
    // not cleared first, and a value is written field by field where it stays (one put
    // together elsewhere and copied over stalls the copy). Copies are deep.
    template <typename T>
    class Room
    {
    public:
        Room() = default;
        Room(const Room& other) : m_items(other.m_size ? new T[other.m_size] : nullptr), m_size(other.m_size), m_capacity(other.m_size)
        {
            std::copy(other.m_items.get(), other.m_items.get() + m_size, m_items.get());
        }
        Room& operator=(const Room& other)
        {
            Room copy(other);
            m_items.swap(copy.m_items);
            std::swap(m_size, copy.m_size);
            std::swap(m_capacity, copy.m_capacity);
            return *this;
        }

        size_t size() const { return m_size; }
        const T* data() const { return m_items.get(); }
        const T& operator[](size_t index) const { return m_items[index]; }
        void clear() { m_size = 0; }
        // Where the next count values go, with space for all of them; they count once
        // committed.
        T* room(size_t count)
        {
            if (m_size + count > m_capacity)
            {
                const size_t capacity = std::max(m_size + count, m_capacity * 2);
                std::unique_ptr<T[]> larger(new T[capacity]);
                std::copy(m_items.get(), m_items.get() + m_size, larger.get());
                m_items.swap(larger);
                m_capacity = capacity;
            }
            return m_items.get() + m_size;
        }
        void commit(size_t count) { m_size += count; }
        // How many values fit before the room has to grow.
        size_t spare() const { return m_capacity - m_size; }

    private:
        std::unique_ptr<T[]> m_items;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    // The line lies in m_text from base on; it is read from line, the same characters.
    template <typename Char>
    int scan(const Char* line, size_t length, size_t base);

    Room<wchar_t> m_text;
    Room<Token> m_tokens;
};
