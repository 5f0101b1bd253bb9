#include "foundation/config/FirmwareInfo.h"
#include "formats/expressions/RPNParser.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Device answers, header values and description expressions come from outside: whatever
// they hold, the identity must stay within its defined values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();

    const wxString text(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
    FirmwareInfo info;
    info.setSerialNumberBytes(data, size);
    if (info.getDevice() != 1 && info.getDevice() != 2)
        std::abort();
    info.getSerialNumberValue();
    info.isNewOrbelUnit();

    info.setVersionString(text);
    info.setSignature(text);
    info.setFirmwareOptions(text);
    info.setFirmwareCompileOptions(text);
    uint32_t packed = 0;
    info.getPackedVersion(packed);
    if (packed > 0xFFFF || (packed & 0x6000) != 0)
        std::abort();
    if (info.getFirmwareOptions() != -1 && info.getCompileOptionsText().length() != 8)
        std::abort();

    FirmwareInfo other(info);
    other.isVersionAndCompileOptionsIdentical(info);
    info.getHeaderFile();
    // A log's header names the version that the description lookup goes by.
    info.getIniPath();
    info.getIniSearchPlaces();

    RPNParser().calculate(text);
    return 0;
}
