// Any bytes as a serial or session (up to the first NUL) and a file (the rest), read as the
// upgrade password file and as an opened boot-loader image; the whole input also as a server
// refusal. An entry found has a key equal to the serial and a trimmed value without "=";
// a plain "serial=pw" file always has the entry; an image carries only its own session; the
// refusal's shown part is the text after its first line break.
#include "tools/firmware/SessionPage.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
bool isTrimmed(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    return trimmed == text;
}

void checkPasswordFile(const wxString& path, const wxString& serial)
{
    wxString value;
    if (!SessionPage::readUpgradePasswordFile(path, serial, value))
        return;
    fuzzCheck(!serial.empty());
    fuzzCheck(isTrimmed(value));
    fuzzCheck(value.Find('=') == wxNOT_FOUND);
}

void checkPlainEntry(const std::string& serial)
{
    for (char c : serial)
        if (c < 0x21 || c > 0x7e || c == '=')
            return;
    if (serial.empty() || serial[0] == '#' || serial[0] == ';')
        return;
    const wxString path = fuzzTempPath("plain.txt");
    const std::string text = "# comment\n" + serial + "=pw\n";
    if (!writeFuzzInput(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
        return;
    wxString value;
    fuzzCheck(SessionPage::readUpgradePasswordFile(path, wxString::FromUTF8(serial), value));
    fuzzCheck(value == "pw");
}

void checkImage(const wxString& path, const wxString& session)
{
    if (SessionPage::fileCarriesSession(path, session))
    {
        fuzzCheck(!session.empty());
        fuzzCheck(!SessionPage::fileCarriesSession(path, session + "x"));
    }
    fuzzCheck(!SessionPage::fileCarriesSession(path, wxString()));
}

void checkRefusal(const wxString& text)
{
    const wxString shown = SessionPage::refusalMessage(text);
    if (text.Find('\n') == wxNOT_FOUND)
    {
        fuzzCheck(shown.empty());
        return;
    }
    fuzzCheck(text.BeforeFirst('\n') + "\n" + shown == text);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string head = input.substr(0, split);
    const size_t restAt = split == std::string::npos ? size : split + 1;
    const wxString key = wxString::FromUTF8(head.data(), head.size());

    const wxString path = fuzzTempPath("upgrade.txt");
    if (writeFuzzInput(path, data + restAt, size - restAt))
    {
        checkPasswordFile(path, key);
        checkImage(path, key);
    }
    checkPlainEntry(head);
    checkRefusal(wxString::FromUTF8(input.data(), input.size()));
    return 0;
}
