// Any bytes as a session (up to the first NUL) and an image file (the rest): the session a
// line carries is always a tail of that line, an empty session never matches, and an image
// whose first line is plain text, "#" and a printable session carries that session whatever
// follows the line.
#include "foundation/web/FirmwarePackageUnpacker.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace
{
FuzzTempDir* imageTree()
{
    static FuzzTempDir dir;
    return &dir;
}

void writeImageFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string printable(const std::string& text, bool withMark)
{
    std::string kept;
    for (char c : text)
        if (c >= 0x20 && c <= 0x7e && (withMark || c != '#'))
            kept += c;
    return kept;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = imageTree()->path();
    if (root.empty() || size > 8192)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string session = input.substr(0, split);
    const std::string rest = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::string path = root + "/quor.hex";
    const wxString wxPath = wxString::FromUTF8(path);

    const wxString line = wxString::From8BitData(session.data(), session.size());
    const wxString carried = FirmwarePackageUnpacker::sessionOfLine(line);
    fuzzCheck(line.EndsWith(carried));
    fuzzCheck(carried.empty() || line.find('#') != wxString::npos);

    writeImageFile(path, rest);
    fuzzCheck(!FirmwarePackageUnpacker::imageCarriesSession(wxPath, wxString()));
    FirmwarePackageUnpacker::imageCarriesSession(wxPath, wxString::From8BitData(session.data(), session.size()));

    const std::string own = printable(session, true);
    if (!own.empty())
    {
        const std::string prefix = printable(rest.substr(0, 8), false);
        writeImageFile(path, prefix + "#" + own + "\n" + rest);
        fuzzCheck(FirmwarePackageUnpacker::imageCarriesSession(wxPath, wxString::FromUTF8(own)));
        fuzzCheck(!FirmwarePackageUnpacker::imageCarriesSession(wxPath, wxString::FromUTF8(own + "x")));
    }
    return 0;
}
