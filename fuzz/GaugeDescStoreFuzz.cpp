// The gauge descriptor store's readers of outside text: a stored gauge setting (the marked
// colour form or anything else), a coloured area's colour text in a descriptor file, or
// arbitrary bytes as the descriptor file or the settings file. The first byte chooses,
// modulo 4; the rest is the text or the file. An exception that escapes, a marked colour
// that reads back as anything but a colour or nothing, or a memory error is a finding.
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "toolkit/drawing/DrawHelper.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GaugeDescManagerSQL.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/colour.h>
#include <wx/ffile.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class SilentUserLog : public UserLogWindowBase
{
public:
    void addMessage(int, const wxString&, int, int) override {}
    void clear() override {}
    ObserverBase* getObserver() override { return nullptr; }
};

FuzzTempDir& storeDir()
{
    static FuzzTempDir dir;
    return dir;
}

wxString configPath(const char* name)
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + name;
}

void removeDatabase(const wxString& path)
{
    std::error_code ignored;
    std::filesystem::remove(std::string(path.utf8_str()), ignored);
    std::filesystem::remove(std::string((path + "-journal").utf8_str()), ignored);
}

wxString writeFile(const char* name, const uint8_t* data, size_t size)
{
    const wxString path = configPath(name);
    removeDatabase(path);
    wxFFile file(path, "wb");
    if (size > 0)
        file.Write(data, size);
    file.Close();
    return path;
}

void settingText(const wxString& text)
{
    const wxVariant value = GaugeDescManagerSQL::settingFromText(text);
    if (text.StartsWith("@wxColor@"))
    {
        if (value.IsNull())
            return;
        if (value.GetType() != "wxColour")
            __builtin_trap();
        // A colour read back is stored again in the marked form.
        if (!GaugeDescManagerSQL::settingToText(value).StartsWith("@wxColor@#"))
            __builtin_trap();
    }
    else if (value.GetString() != text)
        __builtin_trap();
}

// Every area colour the store hands out is parsed the way the gauges draw it.
void readAreas(GaugeDescManagerSQL& store)
{
    for (QUORGaugeDesc* descriptor : *store.getDescriptors())
        for (size_t i = 0; i < descriptor->m_coloredAreas.GetCount(); ++i)
            DrawHelper::parseRgba(descriptor->m_coloredAreas[i].colorname);
    ColoredAreaRefArray areas;
    store.GetColoredAreasBySymbolName("rpm", areas);
    for (size_t i = 0; i < areas.GetCount(); ++i)
        DrawHelper::parseRgba(areas[i].colorname);
    store.GetGaugeDescFieldBySymbolName("rpm", "Hi");
}

void areaColour(const wxString& text)
{
    const wxString path = configPath("areas.s3db");
    removeDatabase(path);
    {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE descriptors (id INTEGER PRIMARY KEY, name VARCHAR(64), type VARCHAR(32));");
        db.ExecuteUpdate("CREATE TABLE colored_areas (id INTEGER PRIMARY KEY, min FLOAT, max FLOAT, colorname "
                         "VARCHAR(64), desc_id INTEGER);");
        db.ExecuteUpdate("CREATE TABLE symbolgroups (id INTEGER PRIMARY KEY, title VARCHAR(64));");
        db.ExecuteUpdate("CREATE TABLE symbols (name VARCHAR(64), type VARCHAR(32), title VARCHAR(64), group_id INTEGER);");
        db.ExecuteUpdate("INSERT INTO descriptors VALUES (1, 'd', 't'); INSERT INTO symbolgroups VALUES (1, 'g');"
                         "INSERT INTO symbols VALUES ('rpm', 't', 'Speed', 1);");
        wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO colored_areas VALUES (1, 0, 1, ?, 1);");
        insert.Bind(1, text);
        insert.ExecuteUpdate();
    }
    GaugeDescManagerSQL store(nullptr);
    if (!store.LoadDescriptors(path))
        __builtin_trap();
    readAreas(store);
}

void descriptorFile(const uint8_t* data, size_t size)
{
    GaugeDescManagerSQL store(nullptr);
    store.LoadDescriptors(writeFile("any.s3db", data, size));
    readAreas(store);
    wxArrayString list;
    store.GetTypeList(list);
    store.GetSymbolGroupList(list);
}

void settingsFile(const uint8_t* data, size_t size)
{
    writeFile("GaugesSettings.db", data, size);
    GaugeDescManagerSQL store(nullptr);
    wxVariantHash settings;
    for (const char* kind : {"Digital", "CustomValue", "GPS route"})
        store.GetGaugeSettings(kind, 1, settings);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(wxString::FromUTF8(storeDir().path()));
    static SilentUserLog window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4)
    {
    case 0:
        settingText(text);
        break;
    case 1:
        areaColour(text);
        break;
    case 2:
        descriptorFile(data + 1, size - 1);
        break;
    default:
        settingsFile(data + 1, size - 1);
        break;
    }
    return 0;
}
