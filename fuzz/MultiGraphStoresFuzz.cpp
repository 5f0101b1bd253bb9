// Arbitrary bytes as the two files of the log graph's store (`MultiGraphDescManager`): the
// profiles ("MultiGraphDesc.db") and the themes ("MultiGraphTheme.db"). The first two bytes
// (little-endian) give the length of the profile file, which follows; the rest is the theme
// file. The store opens both the program's way, then everything is read: every listed
// profile and theme by its id, loaded afresh and by title, every theme value as text, every
// lane and entry of a profile through the graph descriptor editor's model
// (`MVG_DescManager`), which moves the first lane and entry and adds a lane and an entry;
// the first listed profile, so edited, and the first theme are saved back. Database errors
// leave as wxSQLite3Exception and are the callers' to handle; anything else that escapes, a
// record handed out that is not the store's, or a memory error is a finding.
#include "viewers/loggraph/MultiValueGraphException.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_DescManager.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace
{
// The descriptor store with only its graph store made, as the program's init makes it.
class GraphStoreOwner : public GaugeDescManager
{
public:
    explicit GraphStoreOwner(MTConfigData* data) : GaugeDescManager(data)
    {
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
    }
};

MTConfigData& configData()
{
    static MTConfigData data;
    static bool filled = false;
    if (!filled)
    {
        filled = true;
        int offset = 0;
        for (const char* name : {"rpm", "map", "tps", "clt", "afr1", "batteryVoltage"})
            data.addSymbol(Symbol::newConstant(name, 0, offset += 2));
    }
    return data;
}

// A fresh folder for every run: the store leaves set-aside copies and journals beside a file.
wxString freshFolder()
{
    const wxString folder = fuzzTempPath("stores");
    std::error_code ignored;
    std::filesystem::remove_all(std::string(folder.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(folder.utf8_str()), ignored);
    return folder;
}

template <class Step>
void guarded(Step step)
{
    try
    {
        step();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void readProfile(MultiGraphProfile& profile)
{
    wxArrayString names;
    profile.getSymbolNames(names);
    profile.getFirstSymbolName();
    profile.getLastSymbolName();
    profile.findSymbol(wxVariant("rpm"), "name", wxVariant(), wxString());
    profile.findSymbol(wxVariant(1L), "id", wxVariant("flag"), "type");
    const MultiGraphProfile copy(profile);
    fuzzCheck(copy.nodes.GetCount() == profile.nodes.GetCount() && !copy.modified);
}

// The editor's model over the stored profile: it asks the store for the profile every time.
void editProfile(GaugeDescManager& owner, MultiGraphDescManager& store, long id)
{
    MVG_DescManager model(&owner, id);
    MultiGraphProfile* profile = model.getProfile();
    fuzzCheck(profile == store.getProfile(static_cast<int>(id)));
    model.getFirstUnusedSymbolName();
    for (size_t i = 0; i < profile->nodes.GetCount(); ++i)
        MVG_DescManager::isSymbolLimitReached(profile->nodes[i].symbols);
    if (profile->nodes.GetCount() > 0)
    {
        MultiGraphNode* first = &profile->nodes[0];
        if (first->symbols.GetCount() > 0)
            model.moveSymbol(&first->symbols[0], 1);
        model.moveNode(first, 3);
        try
        {
            model.AddSymbol(MVG_DescManager::longValue(profile->nodes[0].properties, "id", 0), wxVariantHash());
        }
        catch (const MultiValueGraphException&)
        {
            // A full lane refuses the symbol.
        }
    }
    model.appendNode();
    guarded([&] { store.SaveMultiGraphDesc(static_cast<int>(id)); });
}

void readStore(GaugeDescManager& owner, MultiGraphDescManager& store)
{
    wxVariantHashArray profiles;
    guarded([&] { store.getProfileList(profiles); });
    for (size_t i = 0; i < profiles.GetCount() && i < 8; ++i)
    {
        const long id = MVG_DescManager::longValue(profiles[i], "id", 0);
        readProfile(*store.getProfile(static_cast<int>(id)));
        guarded([&] {
            if (auto loaded = store.LoadProfile(static_cast<int>(id)))
                readProfile(*loaded);
        });
        guarded([&] { store.getProfileTitle(static_cast<int>(id)); });
    }
    for (const auto& profile : store.profiles)
        fuzzCheck(profile.second != nullptr);
    if (profiles.GetCount() > 0)
        editProfile(owner, store, MVG_DescManager::longValue(profiles[0], "id", 0));

    wxVariantHashArray themes;
    guarded([&] { store.getThemeList(themes); });
    for (size_t i = 0; i < themes.GetCount() && i < 8; ++i)
    {
        const int id = static_cast<int>(MVG_DescManager::longValue(themes[i], "id", 0));
        MultiGraphTheme* theme = store.getTheme(id);
        for (const auto& value : theme->values)
            theme->getValueString(value.first);
        guarded([&] { store.LoadThemeValues(id); });
        guarded([&] { store.getThemeTitle(id); });
    }
    if (themes.GetCount() > 0)
    {
        const int id = static_cast<int>(MVG_DescManager::longValue(themes[0], "id", 0));
        store.getTheme(id)->setValueFromString("bgcolor", "#102030");
        guarded([&] { store.UpdateThemeValues(id); });
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    configData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t descSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    const wxString folder = freshFolder();
    const wxString descPath = folder + "/MultiGraphDesc.db";
    const wxString themePath = folder + "/MultiGraphTheme.db";
    if (!writeFuzzInput(descPath, data + 2, descSize) ||
        !writeFuzzInput(themePath, data + 2 + descSize, size - 2 - descSize))
        return 0;

    GraphStoreOwner owner(&configData());
    MultiGraphDescManager& store = *owner.getMultiGraphDescManager();
    try
    {
        store.OpenDatabases(descPath, themePath);
    }
    catch (const wxSQLite3Exception&)
    {
        return 0;
    }
    readStore(owner, store);
    return 0;
}
