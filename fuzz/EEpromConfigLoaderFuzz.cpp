// Reads arbitrary bytes as an EEPROM dump file: however the lines look, the image keeps its
// size and only whole lines of sixteen bytes count as loaded.
#include "formats/filereaders/EEpromConfigLoader.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("dump.raweeprom");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    // The end of the download is queued to the loader itself, where nothing handles it: the
    // saving it starts belongs to the program, not to the reading.
    EEpromConfigLoader loader(g_path);
    loader.download();
    const int loaded = loader.getLoadedCount();
    fuzzCheck(loader.getImage().size() == EepromCfgSaverBase::kEepromSize);
    fuzzCheck(loaded >= 0 && loaded <= EepromCfgSaverBase::kEepromSize && loaded % 16 == 0);
    for (size_t i = static_cast<size_t>(loaded); i < loader.getImage().size(); ++i)
        fuzzCheck(loader.getImage()[i] == 0);
    return 0;
}
