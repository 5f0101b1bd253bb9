// A ".triggerlog" file of any bytes read back and decoded (TriggerLogImg). The first byte
// chooses: even, the rest of the input is the whole file; odd, the rest follows a capture's
// own header block, so that both the raw and the header road are reached. The stream read
// is the file after the header or the whole file, and the header strings come only with a
// header.
#include "FuzzSupport.h"

#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "viewers/triggerlog/TriggerLogImg.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    if (size == 0)
        return 0;
    std::vector<uint8_t> file;
    if (data[0] & 1)
    {
        static const std::string header = [] {
            FirmwareInfo info;
            info.setVersionString("1.1.90");
            info.setSerialNumber("v1234");
            return RawLogHelper::getHeaderBlock(info, 2, true);
        }();
        file.assign(header.begin(), header.end());
    }
    file.insert(file.end(), data + 1, data + size);
    static const wxString path = fuzzTempPath("fuzz.triggerlog");
    if (!writeFuzzInput(path, file.data(), file.size()))
        return 0;

    const TriggerLogImg log(path);
    const size_t bytes = log.m_rawBytes.size();
    const bool fromStart = bytes == file.size();
    fuzzCheck(fromStart || (file.size() >= 512 && bytes == file.size() - 512));
    if (fromStart)
        fuzzCheck(log.m_firmwareVersion.empty() && log.m_serialNumber.empty() && log.m_creationTime.empty());
    if (data[0] & 1)
        fuzzCheck(bytes == file.size() - 512 && log.m_firmwareVersion == "1.1.90" && log.m_serialNumber == "v1234");
    for (size_t i = 0; i < bytes; ++i)
        fuzzCheck(log.m_rawBytes[i] >= 0 && log.m_rawBytes[i] <= 255);
    return 0;
}
