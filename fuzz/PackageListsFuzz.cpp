// Any reply body of the update server as package lines and as an HTML directory index: a row
// is only ever made of a plain file name that the firmware pattern matches from its first
// character, with a size in the signed 32-bit range; an index row always becomes a package
// line that the line reader splits into at least three fields.
#include "foundation/web/PackageListReader.h"

#include "FuzzSupport.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace
{
const char* const kFirmwarePackages = "(orbel|k5)_firmware_[0-9]{1}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.zip$";

void checkRow(const wxString& line, const wxString& pattern)
{
    PackageRow row;
    if (!PackageListReader::readLine(line, pattern, row))
        return;
    fuzzCheck(PackageListReader::isSafeName(row.name));
    fuzzCheck(row.name.find('/') == wxString::npos && row.name.find('\\') == wxString::npos);
    fuzzCheck(row.name.find("..") == wxString::npos);
    fuzzCheck(PackageListReader::matchesPattern(row.name, pattern));
    fuzzCheck(row.size >= 0 && row.size <= INT_MAX);
    fuzzCheck(!PackageListReader::formatSize(row.size).empty());
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

// The input: a byte choosing the pattern, then the body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const wxString pattern = (data[0] & 1) ? wxString(kFirmwarePackages) : wxString("[a-z0-9_.]+");
    const wxString body = wxString::From8BitData(reinterpret_cast<const char*>(data + 1), size - 1);
    for (const wxString& line : PackageListReader::splitBody(body))
    {
        fuzzCheck(!line.empty() && line.find('\n') == wxString::npos);
        checkRow(line, pattern);
        wxString packageLine;
        if (PackageListReader::readHtmlIndexLine(line, packageLine))
        {
            fuzzCheck(PackageListReader::splitLine(packageLine).size() >= 3);
            checkRow(packageLine, pattern);
        }
    }
    return 0;
}
