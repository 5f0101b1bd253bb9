// The log card's first-block check over any bytes, from memory and read from a file as the
// first 512 bytes of a device, against a plain reading of the rule: a line that begins with
// "QUOR".
#include "foundation/platform/BlockDeviceFirstBlock.h"

#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Every input writes files: in memory where the machine has a tmpfs, so a busy disk does not
// slow the run down to a crawl.
wxString scratchPath(const char* name)
{
    static std::string shm;
    if (shm.empty())
    {
        std::string pattern = "/dev/shm/tb-fuzz-XXXXXX";
        if (mkdtemp(&pattern[0]))
        {
            shm = pattern;
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(shm, ignored);
            });
        }
        else
            shm = "-";
    }
    if (shm == "-")
        return fuzzTempPath(name);
    return wxString::FromUTF8((shm + "/" + name).c_str());
}

bool markedLine(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.compare(0, 4, "QUOR") == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    fuzzCheck(BlockDeviceFirstBlock::hasLogMarker(data, size) == markedLine(data, size));

    static const wxString path = scratchPath("card");
    {
        std::ofstream out(std::string(path.utf8_str()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<uint8_t> block;
    wxString error;
    const bool read = BlockDeviceFirstBlock::read(path, block, error);
    fuzzCheck(read == (size > 0));
    fuzzCheck(read ? error.empty() : !error.empty());
    const size_t expected = size < BlockDeviceFirstBlock::kSize ? size : BlockDeviceFirstBlock::kSize;
    fuzzCheck(block.size() == (read ? expected : 0));
    if (read)
        fuzzCheck(std::equal(block.begin(), block.end(), data));
    return 0;
}
