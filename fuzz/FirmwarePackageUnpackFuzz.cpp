// Any bytes as a firmware package from the update server, unpacked into a folder of a
// temporary tree with a small size bound: nothing appears outside that folder, the count is
// the number of files written, a refused archive leaves the folder without files, and the
// bytes written never exceed the bound.
#include "foundation/web/FirmwarePackageUnpacker.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
const wxFileOffset kFuzzBound = 4096;

FuzzTempDir* unpackTree()
{
    static FuzzTempDir dir;
    return &dir;
}

struct TreeContents
{
    std::set<std::string> outside;
    size_t filesInside = 0;
    uintmax_t bytesInside = 0;
};

TreeContents contentsOf(const std::string& root, const std::string& folder)
{
    TreeContents contents;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        const std::string path = it->path().string();
        if (path.compare(0, folder.size(), folder) != 0)
        {
            contents.outside.insert(path);
            continue;
        }
        if (it->is_regular_file(error))
        {
            ++contents.filesInside;
            contents.bytesInside += it->file_size(error);
        }
    }
    return contents;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string root = unpackTree()->path();
    if (root.empty() || size > 16384)
        return 0;
    const std::string folder = root + "/webcache/pkg/";
    const std::string package = root + "/pkg.zip";
    std::error_code error;
    std::filesystem::remove_all(root + "/webcache", error);
    std::filesystem::create_directories(folder, error);
    {
        std::ofstream out(package, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const TreeContents before = contentsOf(root, folder);

    const int written = FirmwarePackageUnpacker::unpack(wxString::FromUTF8(package), wxString::FromUTF8(folder),
                                                        kFuzzBound);
    const TreeContents after = contentsOf(root, folder);
    fuzzCheck(after.outside == before.outside);
    fuzzCheck(written >= -1);
    fuzzCheck(after.bytesInside <= static_cast<uintmax_t>(kFuzzBound));
    if (written < 0)
        fuzzCheck(after.filesInside == 0);
    else
        fuzzCheck(after.filesInside <= static_cast<size_t>(written));
    return 0;
}
