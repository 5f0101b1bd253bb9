/*
 * Parses version texts of up to three dot-separated numbers and compares versions component by
 * component. Parsing accepts any text: missing or non-numeric parts become 0, and "2.10beta.7"
 * gives 2, 10, 7. Equality and less-than do the real work, and the other operators are derived
 * from them, so the six stay consistent.
 */
#include "config/FirmwareVersion.h"

#include <climits>
#include <tuple>

namespace
{
// The value of the leading digits after optional blanks and a sign; 0 without digits.
int leadingNumber(const wxString& piece)
{
    auto it = piece.begin();
    const auto end = piece.end();
    while (it != end && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\v' ||
                         *it == '\f'))
        ++it;
    bool negative = false;
    if (it != end && (*it == '+' || *it == '-'))
    {
        negative = *it == '-';
        ++it;
    }
    long long value = 0;
    for (; it != end && *it >= '0' && *it <= '9'; ++it)
    {
        value = value * 10 + static_cast<int>(wxUniChar(*it).GetValue() - '0');
        // Clamping in each round keeps the long long from overflowing on long digit runs. The
        // limit is one above INT_MAX so that a negative number can still reach INT_MIN; a positive
        // one is cut to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}
}

FirmwareVersion::FirmwareVersion(int major, int minor, int build)
    : m_major(major), m_minor(minor), m_build(build)
{
}

FirmwareVersion::FirmwareVersion(const wxString& text)
{
    fromString(text);
}

void FirmwareVersion::parse(const wxString& text, FirmwareVersion& out)
{
    int* components[] = {&out.m_major, &out.m_minor, &out.m_build};
    for (int* c : components)
        *c = 0;
    size_t start = 0;
    for (int i = 0; i < 3 && start < text.length(); ++i)
    {
        // An empty piece counts as 0, so "1..4" gives 1, 0, 4. Text after a third dot is ignored.
        size_t dot = text.find('.', start);
        if (dot == wxString::npos)
            dot = text.length();
        *components[i] = leadingNumber(text.substr(start, dot - start));
        start = dot + 1;
    }
}

void FirmwareVersion::fromString(const wxString& text)
{
    parse(text, *this);
}

bool FirmwareVersion::operator==(const FirmwareVersion& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_build == other.m_build;
}

bool FirmwareVersion::operator!=(const FirmwareVersion& other) const
{
    return !(*this == other);
}

bool FirmwareVersion::operator<(const FirmwareVersion& other) const
{
    // The tuples compare major first, then minor, then build, as numbers: 2.9.0 is below 2.10.0,
    // which a text comparison would reverse.
    return std::tie(m_major, m_minor, m_build) < std::tie(other.m_major, other.m_minor, other.m_build);
}

bool FirmwareVersion::operator>(const FirmwareVersion& other) const
{
    return other < *this;
}

bool FirmwareVersion::operator<=(const FirmwareVersion& other) const
{
    return !(other < *this);
}

bool FirmwareVersion::operator>=(const FirmwareVersion& other) const
{
    return !(*this < other);
}
