// Arbitrary bytes as password.txt, which users edit by hand, looked up
// (lookupDevicePassword) for the key of every line of the file and for a few fixed serials.
// A file that is there is never "no file" unless it cannot be decoded at all, a password
// comes out only for a valid entry and then as four hexadecimal digits, and asking with or
// without the password's output gives the same status.
#include "foundation/common/DirHelper.h"
#include "foundation/config/DevicePassword.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>
#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
wxString passwordPath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password.txt";
}

int32_t checkSerial(const wxString& serial)
{
    wxString password = "untouched";
    const int32_t status = lookupDevicePassword(serial, &password);
    fuzzCheck(status >= DEVICE_PASSWORD_NO_FILE && status <= DEVICE_PASSWORD_VALID);
    fuzzCheck(lookupDevicePassword(serial) == status);
    if (status == DEVICE_PASSWORD_VALID)
    {
        fuzzCheck(password.length() == 4);
        for (const wxUniChar c : password)
            fuzzCheck((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
    }
    else
    {
        fuzzCheck(password == "untouched");
    }
    return status;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wxString path = passwordPath();
    if (!writeFuzzInput(path, data, size))
    {
        std::fprintf(stderr, "cannot write the password file\n");
        std::abort();
    }

    const int32_t first = checkSerial("123456");
    checkSerial(wxString());
    checkSerial("000000");
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t i = 0; i < lines.size() && i < 64; ++i)
    {
        wxString key = lines[i].BeforeFirst('=');
        key.Trim(true).Trim(false);
        const int32_t status = checkSerial(key);
        // Whether the file could be read does not depend on the serial asked for.
        fuzzCheck((status == DEVICE_PASSWORD_NO_FILE) == (first == DEVICE_PASSWORD_NO_FILE));
    }
    return 0;
}
