#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
wxString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("input.hex");
    return 0;
}

// The input is a whole HEX or CHEX file, read for both page sizes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    for (int deviceType : {1, 2})
    {
        IHexParser parser(deviceType);
        parser.parseFile(g_path, true);
        std::unique_ptr<FirmwareData> image(parser.getFirmwareData());
        // A damaged file always names where: the upload refuses it with that line.
        if (parser.isDamaged() != (parser.getErrorCount() > 0) ||
            parser.isDamaged() != (parser.getFirstErrorLine() > 0) ||
            parser.isDamaged() == parser.describeErrors().empty())
            __builtin_trap();
        if (image->getPageNumbers().size() != image->getPageSet().size())
            __builtin_trap();
        for (unsigned int page : image->getPageNumbers())
        {
            if (image->getPage(page) == nullptr ||
                image->getPage(page)->size() != image->getPageSize())
                __builtin_trap();
            image->getPageCheckSum(page);
        }
    }
    return 0;
}
