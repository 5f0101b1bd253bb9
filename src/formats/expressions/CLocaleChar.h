#pragma once

// The character classes of the "C" locale for bytes read from a stream (EOF included),
// whatever locale the process happens to run in.
class CLocaleChar
{
public:
    static bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }
    // White space other than the line feed, which ends statements.
    static bool isBlank(int c)
    {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
    }

private:
    CLocaleChar() = delete;
};
