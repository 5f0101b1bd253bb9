// Folder names of the projects directory as the firmware catalogue reads them: the first
// byte picks the image kind, the rest is the name. A registered folder lies directly in
// the projects directory, belongs to a known device and is filed exactly once.
#include "foundation/common/DirHelper.h"
#include "foundation/config/FwDeviceTable.h"
#include "foundation/config/FwPath.h"

#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>

namespace
{
void prepareFolderNameFuzz()
{
    static FuzzTempDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(dir.path());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFolderNameFuzz();
    if (size == 0)
        return 0;
    initFwDeviceTable(data[0] % 8);
    const wxString name = wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), size - 1);

    FwPathHash hash;
    auto* entry = new FwPath;
    if (!entry->AddFirmwareDir(name, &hash))
    {
        fuzzCheck(hash.empty() && entry->m_device.empty() && entry->m_folder.empty());
        delete entry;
        return 0;
    }
    const wxString projects = DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
    fuzzCheck(DirHelper::isSafeFolderName(name));
    fuzzCheck(entry->m_folder == projects + name + DirHelper::getSeparator());
    fuzzCheck(entry->m_device == "k5" || entry->m_device == "orbel");
    fuzzCheck(hash.size() == 1 && hash[entry->m_device].size() == 1 && hash[entry->m_device][0] == entry);
    fuzzCheck(name.EndsWith(entry->m_versionText));
    fuzzCheck(entry->m_folder16x14.empty() || entry->m_folder16x14.StartsWith(entry->m_folder));
    fuzzCheck(entry->m_has16x14 >= -1 && entry->m_has16x14 <= 1);
    clearFwPathHash(hash);
    return 0;
}
