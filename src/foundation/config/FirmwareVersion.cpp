/*
 * Turns dotted version text into three integers and compares such triples. The text constructor
 * and fromString() both go through parse(), and the relational operators are all built on
 * operator<, so they agree with one another.
 */
#include "foundation/config/FirmwareVersion.h"

#include "foundation/common/StringHelper.h"

#include <climits>
#include <tuple>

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
    // Zeroed first because the loop may end early: "2.1" read into a used record gives 2, 1, 0 and
    // keeps no old build number.
    for (int* c : components)
        *c = 0;
    size_t start = 0;
    for (int i = 0; i < 3 && start < text.length(); ++i)
    {
        size_t dot = text.find('.', start);
        if (dot == wxString::npos)
            dot = text.length();
        *components[i] = StringHelper::leadingInt(text.substr(start, dot - start));
        // After the last piece this is length + 1, which ends the loop. In "1..3" the middle piece
        // is empty, yet 3 still lands in the build.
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
