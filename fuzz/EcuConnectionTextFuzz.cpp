// Arbitrary bytes as the texts the ECU connection dialogs read from the user or the disk: the
// "IP:port" address, a number field of the communication settings, and a directory name of
// the working-directory root. Each reader either refuses the text or gives parts that put
// the text together again.
#include "tools/ecuconnect/AddECUDirScrolled.h"
#include "shell/gui/ECUConfigPanel.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
bool isDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

void checkNumber(const wxString& text)
{
    int value = -1;
    if (!ECUConfigPanel::readNumber(text, value))
        return;
    fuzzCheck(value >= 0 && !text.empty() && isDigit(text[0]));
    size_t digits = 0;
    while (digits < text.length() && isDigit(text[digits]))
        ++digits;
    wxString leading = text.Left(digits);
    while (leading.length() > 1 && leading[0] == '0')
        leading.Remove(0, 1);
    fuzzCheck(wxString::Format("%d", value) == leading);
}

void checkAddress(const wxString& text)
{
    wxString host;
    unsigned short port = 0;
    if (!ECUConfigPanel::splitTcpAddress(text, host, port))
        return;
    fuzzCheck(!host.empty() && host.Find(':') == wxNOT_FOUND && text.StartsWith(host + ":"));
    fuzzCheck(port >= 1);
    int tail = 0;
    fuzzCheck(ECUConfigPanel::readNumber(text.AfterLast(':'), tail) && tail == port);
}

void checkDirName(const wxString& text)
{
    wxString name;
    wxString serial;
    if (!AddECUDirScrolled::splitDirName(text, name, serial))
        return;
    fuzzCheck(!name.empty() && !serial.empty() && name + "-" + serial == text);
    fuzzCheck(serial.Find('-') == wxNOT_FOUND && serial.Find('/') == wxNOT_FOUND && name.Find('/') == wxNOT_FOUND);
    const size_t first = isDigit(serial[0]) ? 0 : 1;
    fuzzCheck(serial.length() > first);
    for (size_t i = first; i < serial.length(); ++i)
        fuzzCheck(isDigit(serial[i]));
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    checkNumber(text);
    checkAddress(text);
    checkDirName(text);
    return 0;
}
