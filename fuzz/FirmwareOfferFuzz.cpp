// The update server's JSON offer, any bytes: loading never fails, adds only entries (a second
// load into the same record adds as many again), every firmware is a k5 one, and every patch
// file kept has a usable name.
#include "foundation/web/FirmwareDescJSONLoader.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
void checkOfferFiles(const PatchFileList& files)
{
    for (const auto& file : files)
        fuzzCheck(file && file->m_valid && (file->m_type == "NTC" || file->m_type == "PTC"));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(text, descs);
    const size_t firmwares = descs.firmwares.size();
    const size_t matfactors = descs.matfactors.size();
    const size_t coolants = descs.coolants.size();
    for (const FirmwareDesc& firmware : descs.firmwares)
        fuzzCheck(firmware.dev == "k5");
    checkOfferFiles(descs.matfactors);
    checkOfferFiles(descs.coolants);
    FirmwareDescJSONLoader::load(text, descs);
    fuzzCheck(descs.firmwares.size() == 2 * firmwares && descs.matfactors.size() == 2 * matfactors &&
              descs.coolants.size() == 2 * coolants);
    return 0;
}
