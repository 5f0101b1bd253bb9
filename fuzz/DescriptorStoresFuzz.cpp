// A flag state's colour text, or arbitrary bytes as the file of a profile store (the
// configured one or the fixed-schema one) or of the flag store; the first byte chooses,
// modulo 4, the rest is the text or the file. Database errors the stores pass on as
// wxSQLite3Exception are their callers' to handle; anything else that escapes, a stored
// colour left as text after its read, or a memory error is a finding.
#include "foundation/common/UserLog.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/gaugestores/DiffGaugeDescManager.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "toolkit/gaugestores/QuorFlagStateDesc.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
FuzzTempDir& tempDir()
{
    static FuzzTempDir dir;
    return dir;
}

wxString writeFile(const uint8_t* data, size_t size)
{
    const wxString path = wxString::FromUTF8(tempDir().path()) + "/store.db";
    std::error_code ignored;
    std::filesystem::remove(std::string(path.utf8_str()), ignored);
    std::filesystem::remove(std::string((path + "-journal").utf8_str()), ignored);
    wxFFile file(path, "wb");
    if (size > 0)
        file.Write(data, size);
    file.Close();
    return path;
}

void colourText(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    QuorFlagStateDesc state;
    state.properties["fgcolor"] = wxVariant(text);
    state.properties["bgcolor2"] = wxVariant(text);
    state.resolveColours();
    if (state.properties["fgcolor"].GetType() != "wxColour" || state.properties["bgcolor2"].GetType() != "wxColour")
        __builtin_trap();
    if (state.getFgColour() != wxColourFromVariant(state.properties["fgcolor"]))
        __builtin_trap();
    const wxColour before = state.getBgColour();
    if (!state.setBgColour(text) && state.getBgColour() != before)
        __builtin_trap();
    state.setValue(text);
}

void profileStore(const wxString& path)
{
    wxVariantHash props;
    props["id"] = wxVariant(0L);
    MultiSymbolGaugeDescMgr store{MultiSymbolGaugeDesc(props), MultiSymbolGaugeDescMgr::profileTables()};
    try
    {
        store.LoadFromFile(path, "/fuzz");
    }
    catch (const wxSQLite3Exception&)
    {
        return;
    }
    for (auto& entry : store.descriptors)
        store.getDescriptorByName(entry.second.getName())->getSymbol(entry.first);
}

void diffStore(const wxString& path)
{
    DiffGaugeDescManager store;
    try
    {
        store.LoadFromFile(path);
    }
    catch (const wxSQLite3Exception&)
    {
        return;
    }
    for (auto& entry : store.profiles)
        store.getProfile(entry.second.getName())->getMaxValue();
}

void flagStore(const wxString& path)
{
    QuorFlagDescManager store;
    if (!store.LoadDescriptorFromFile(path))
        return;
    QuorFlagDescArray all;
    store.getAllFlagDescs(all);
    all.Sort(compareFlagDescsByTitle);
    for (size_t i = 0; i < all.GetCount(); ++i)
    {
        for (auto& state : store.getFlagDesc(all[i].properties["name"].GetString())->states)
        {
            state.second.resolveColours();
            state.second.getFlashTime();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 4)
    {
    case 0:
        colourText(data + 1, size - 1);
        break;
    case 1:
        profileStore(writeFile(data + 1, size - 1));
        break;
    case 2:
        diffStore(writeFile(data + 1, size - 1));
        break;
    default:
        flagStore(writeFile(data + 1, size - 1));
        break;
    }
    return 0;
}
