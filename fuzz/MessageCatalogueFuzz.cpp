#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

// The catalogue lives in the writable tree, where anyone may have edited it: whatever it
// holds, loading must end with a usable (possibly empty) catalogue.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const wxString path = fuzzTempPath("messages.xml");
    if (!writeFuzzInput(path, data, size))
        return 0;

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
