// Arbitrary bytes as the maps file (`readMapsConfig`). Whatever it holds, a read that
// succeeds leaves a service, every service has at least one valid layer, the layers are
// numbered 1, 2, 3 ... across the file, and every cache folder lies in QUOR_Files or the
// program folder without a step up. A stream without the right root leaves the list as it
// was.
#include "foundation/common/DirHelper.h"
#include "foundation/maps/MapsConfig.h"

#include "FuzzSupport.h"

#include <wx/mstream.h>
#include <wx/tokenzr.h>

#include <cstddef>
#include <cstdint>

namespace
{
bool climbs(const wxString& folder)
{
    wxStringTokenizer steps(folder, "/\\");
    while (steps.HasMoreTokens())
        if (steps.GetNextToken() == "..")
            return true;
    return false;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The XML parser logs what it cannot read: that is the file's fault, not a finding.
    initQuietFuzzEnvironment();
    static FuzzTempDir root;
    static bool laidOut = false;
    if (!laidOut)
    {
        DirHelper::init(wxString::FromUTF8(root.path()));
        laidOut = true;
    }
    const wxString documents = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);

    const size_t before = getMapServers().GetCount();
    const int firstId = before > 0 ? getMapServers()[0].m_id : 0;
    wxMemoryInputStream stream(data, size);
    const bool read = readMapsConfig(stream);
    const MapServerDescArray& servers = getMapServers();
    if (read && servers.GetCount() == 0)
        __builtin_trap();
    // Refused as a whole (the list as it was), or the right root without a valid service.
    if (!read && servers.GetCount() > 0 && (servers.GetCount() != before || servers[0].m_id != firstId))
        __builtin_trap();
    int expected = 0;
    for (size_t s = 0; s < servers.GetCount(); ++s)
    {
        if (servers[s].m_layers.GetCount() == 0)
            __builtin_trap();
        for (size_t l = 0; l < servers[s].m_layers.GetCount(); ++l)
        {
            const MapLayerDesc& layer = servers[s].m_layers[l];
            if (!layer.isValid() || layer.m_index != ++expected)
                __builtin_trap();
            const wxString& folder = layer.m_cacheDir;
            if ((!folder.StartsWith(documents) && !folder.StartsWith(program)) || climbs(folder))
                __builtin_trap();
        }
    }
    return 0;
}
