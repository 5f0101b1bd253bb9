#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

// The catalogue lives in the writable tree, where anyone may have edited it: whatever it
// holds, loading must end with a usable (possibly empty) catalogue.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxInitializer wx;
    static wxLogNull quiet;
    static const std::string path = "/tmp/tb-fuzz-catalogue-" + std::to_string(getpid()) + ".xml";

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    QuorMessageHashClass catalogue;
    QuorMessageHashHelper::LoadMessages(catalogue, path);
    for (const auto& entry : catalogue)
    {
        QuorMessage copy(*entry.second);
        wxStringToStringHashMap vars;
        vars["filename"] = "<x>";
        copy.substituteContent(&vars);
    }
    return 0;
}
