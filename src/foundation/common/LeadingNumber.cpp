/*
 * Reads a number by hand from the front of a text and ignores whatever follows it. Both readers
 * skip blanks, take one optional sign and then collect ASCII digits. readDouble gathers the
 * accepted characters and leaves the conversion to a stream, while readInteger computes the value
 * itself in unsigned arithmetic.
 */
#include "foundation/common/LeadingNumber.h"

#include <locale>
#include <sstream>
#include <string>

namespace
{
bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}
}

double LeadingNumber::readDouble(const wxString& text)
{
    size_t i = 0;
    const size_t length = text.length();
    while (i < length && isBlank(text[i]))
        ++i;
    std::string number;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        number += char(text[i++]);
    size_t digits = 0;
    while (i < length && isDigit(text[i]))
    {
        number += char(text[i++]);
        ++digits;
    }
    // The point is taken with digits on either side or on one only: "5." and ".5" both read. A
    // lone "." or "-." leaves digits at 0 and returns 0.
    if (i < length && text[i] == '.')
    {
        number += '.';
        ++i;
        while (i < length && isDigit(text[i]))
        {
            number += char(text[i++]);
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only with a digit after it, as "1e" reads as 1.
    if (i < length && (text[i] == 'e' || text[i] == 'E'))
    {
        // Looks ahead with its own index, so an "e" without digits adds nothing to the number.
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < length && (text[j] == '+' || text[j] == '-'))
            exponent += char(text[j++]);
        if (j < length && isDigit(text[j]))
        {
            while (j < length && isDigit(text[j]))
                exponent += char(text[j++]);
            number += exponent;
        }
    }
    // The classic locale keeps '.' as the decimal point whatever the program's locale is.
    std::istringstream in(number);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // Out of range: the stream gives the largest value with the sign, or 0.
    return value;
}

int64_t LeadingNumber::readInteger(const wxString& text)
{
    size_t i = 0;
    const size_t length = text.length();
    while (i < length && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Unsigned, so overflow wraps modulo 2^64 instead of being undefined: "18446744073709551617"
    // reads as 1.
    uint64_t value = 0;
    while (i < length && isDigit(text[i]))
        value = value * 10u + uint64_t(text[i++].GetValue() - '0');
    // Negation modulo 2^64: for "-5" the value becomes 2^64 - 5, which is -5 once signed.
    if (negative)
        value = 0u - value;
    return int64_t(value);
}
