#pragma once

#include <wx/string.h>

// Version triple of a firmware, ordered major first.
class FirmwareVersion
{
public:
    FirmwareVersion() = default;
    FirmwareVersion(int major, int minor, int build);
    explicit FirmwareVersion(const wxString& text);

    // Up to three "."-separated numbers; each piece counts by its leading digits, anything
    // missing or unreadable is 0.
    static void parse(const wxString& text, FirmwareVersion& out);
    void fromString(const wxString& text);

    bool operator==(const FirmwareVersion& other) const;
    bool operator!=(const FirmwareVersion& other) const;
    bool operator<(const FirmwareVersion& other) const;
    bool operator>(const FirmwareVersion& other) const;
    bool operator<=(const FirmwareVersion& other) const;
    bool operator>=(const FirmwareVersion& other) const;

    int m_major = 0;
    int m_minor = 0;
    int m_build = 0;
};
