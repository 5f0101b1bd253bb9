#include "foundation/config/DevicePassword.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Math.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <cstddef>

namespace
{
// Value bit kPasswordBits[i] is password bit 15 - i; value bit kCheckBits[i] holds its
// complement. The complement keeps the all-zero value, which an unreadable text reads as,
// from passing. Changing either table invalidates every password file users keep.
const unsigned kPasswordBits[16] = {3, 28, 17, 9, 22, 0, 14, 31, 6, 25, 11, 19, 1, 30, 12, 20};
const unsigned kCheckBits[16] = {16, 5, 27, 2, 13, 24, 8, 21, 29, 4, 18, 10, 26, 15, 7, 23};

bool bitOf(uint32_t value, unsigned bit)
{
    return ((value >> bit) & 1u) != 0;
}
}

bool isDevicePasswordText(const wxString& text)
{
    if (text.length() != 8)
        return false;
    for (wxUniChar c : text)
    {
        if (Math::hexDigitValue(c) == 255)
            return false;
    }
    return true;
}

bool checkDevicePasswordValue(uint32_t value)
{
    for (size_t i = 0; i < 16; ++i)
    {
        if (bitOf(value, kPasswordBits[i]) == bitOf(value, kCheckBits[i]))
            return false;
    }
    return true;
}

bool checkDevicePasswordText(const wxString& text)
{
    return checkDevicePasswordValue(Math::hexToInt(text));
}

uint16_t toDevicePassword(uint32_t value)
{
    uint16_t password = 0;
    for (size_t i = 0; i < 16; ++i)
        password = static_cast<uint16_t>((password << 1) | (bitOf(value, kPasswordBits[i]) ? 1u : 0u));
    return password;
}

int32_t lookupDevicePassword(const wxString& serial, wxString* password)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password.txt";
    wxTextFile file(path);
    {
        // A missing file is a status of its own, not an error for the user's log.
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !file.Open(CheckedTextConv(CheckedTextConv::Mode::Auto)))
            return DEVICE_PASSWORD_NO_FILE;
    }
    wxString value;
    bool found = false;
    for (size_t i = 0; i < file.GetLineCount() && !found; ++i)
    {
        const wxString& line = file.GetLine(i);
        if (line.StartsWith(";") || line.StartsWith("#"))
            continue;
        const wxArrayString fields = wxStringTokenize(line, "=", wxTOKEN_RET_EMPTY_ALL);
        if (fields.size() != 2)
            continue;
        if (wxString(fields[0]).Trim(true).Trim(false) == serial)
        {
            value = wxString(fields[1]).Trim(true).Trim(false);
            found = true;
        }
    }
    file.Close();
    if (!found)
        return DEVICE_PASSWORD_NO_KEY;
    const uint32_t stored = Math::hexToInt(value);
    if (!checkDevicePasswordValue(stored))
        return DEVICE_PASSWORD_INVALID;
    if (password)
        *password = wxString::Format("%04X", static_cast<unsigned>(toDevicePassword(stored)));
    return DEVICE_PASSWORD_VALID;
}
