#pragma once

#include <wx/string.h>

#include <cstdint>

// The access passwords of locked ECUs, kept in password.txt in the configuration directory:
// one "{6 digit serial}={8 hexadecimal digits}" line per ECU, lines beginning with ";" or
// "#" being comments. The 8 digits are a stored value from which the 16-bit password is
// derived; half of its bits check the other half, so a mistyped value is caught before it
// is ever sent. Here rather than with the device controller: the link's password check
// reads it too, and the link sits below the device controller.
//
// Nothing here logs a password or a stored value.

enum DevicePasswordStatus : int32_t
{
    DEVICE_PASSWORD_NO_FILE = 0,
    DEVICE_PASSWORD_NO_KEY = 1,
    DEVICE_PASSWORD_INVALID = 2,
    DEVICE_PASSWORD_VALID = 3
};

// The status of the serial's entry; with a valid one the password as "%04X" goes to
// password (when given), which is left alone otherwise. The first line whose trimmed key
// equals the serial exactly decides. The file is read anew at every call.
int32_t lookupDevicePassword(const wxString& serial, wxString* password = nullptr);
// Exactly eight hexadecimal digits.
bool isDevicePasswordText(const wxString& text);
// Whether the stored value is consistent, on the value or on its text as the file holds it
// (its first eight characters as hexadecimal, 0 when one of them is no hexadecimal digit).
bool checkDevicePasswordValue(uint32_t value);
bool checkDevicePasswordText(const wxString& text);
// The 16-bit password of a stored value.
uint16_t toDevicePassword(uint32_t value);
