// A group shown from crafted rows: the bytes become the group's row and its gauge rows (nulls,
// huge or negative geometry, unknown types and symbols) in a gauges file laid out for a screen
// of another size, and the store shows the group floating. Widgets are not built here (no
// display): every record the store would hand to the widget factories is checked instead.
// A database error or a refused show ends the run; anything else that escapes, a sanitizer
// report or a broken check is a finding.
#include "foundation/common/DirHelper.h"
#include "foundation/common/GroupManagerException.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "formats/description/MTConfigData.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class SilentUserLog : public UserLogWindowBase
{
public:
    void addMessage(int, const wxString&, int, int) override {}
    void clear() override {}
    ObserverBase* getObserver() override { return nullptr; }
};

const wxSize kDisplay(1280, 1024);

// Checks what a shown group would build instead of building it.
class CheckingStore : public GaugeGroupManagerSQL
{
public:
    explicit CheckingStore(MTConfigData* description) : GaugeGroupManagerSQL(nullptr, nullptr, description, nullptr) {}

    int insertGauge(GaugeProperties& properties, GaugeCarrierBase*, bool, GaugeCarrierFrame**,
                    GaugeCarrierFrame**) override
    {
        fuzzCheck(properties.name != "MULTIGAUGE");
        fuzzCheck(!properties.descriptor.empty());
        fuzzCheck(properties.height != 0 || properties.width == 0);
        fuzzCheck(properties.groupName == "G");
        // On the display, or placed back at its edge.
        fuzzCheck(properties.x <= kDisplay.GetWidth() || properties.x == kDisplay.GetWidth() - properties.width);
        fuzzCheck(properties.x >= -properties.width || properties.x == 0);
        // A height of 0 is replaced by the width only after the placing.
        fuzzCheck(properties.y >= -properties.height || properties.y == 0 || properties.height == properties.width);
        return ++m_windows;
    }

private:
    int m_windows = 0;
};

FuzzTempDir& showDir()
{
    static FuzzTempDir dir;
    return dir;
}

// Bytes taken one field at a time; past the end every field reads as missing.
class FieldReader
{
public:
    FieldReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A number of every size, or NULL.
    wxString number()
    {
        const uint8_t kind = byte();
        switch (kind % 6)
        {
        case 0: return "NULL";
        case 1: return std::to_string(static_cast<int8_t>(byte()));
        case 2:
        {
            const unsigned high = byte();
            return std::to_string(static_cast<int16_t>(high << 8 | byte()));
        }
        case 3: return std::to_string(static_cast<int32_t>(word()));
        case 4:
        {
            const uint64_t high = word();
            return std::to_string(static_cast<int64_t>(high << 32 | word()));
        }
        default: return std::to_string(static_cast<int8_t>(byte())) + ".5";
        }
    }
    // A quoted text from a few that matter, or bytes of the input, or NULL.
    wxString text()
    {
        static const char* const kWords[] = {"MULTIGAUGE", "rpm", "table", "table3d", "QuorGauge", "Digital",
                                             "ExpressionGrid", "", "Gold", "no such type"};
        const uint8_t kind = byte();
        if (kind % 4 == 0)
            return "NULL";
        if (kind % 4 != 3)
            return quote(kWords[byte() % (sizeof kWords / sizeof kWords[0])]);
        std::string raw;
        for (uint8_t length = byte() % 12; length > 0 && !done(); --length)
            raw += static_cast<char>(byte() % 95 + 32);
        return quote(raw);
    }

private:
    uint32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }
    static wxString quote(const std::string& raw)
    {
        wxString text = wxString::FromUTF8(raw.c_str());
        text.Replace("'", "''");
        return "'" + text + "'";
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(wxString::FromUTF8(showDir().path().c_str()));
    static SilentUserLog window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    DisplaySizeProvider::set([] { return kDisplay; });
    GaugeSetIO::registerGaugeTypes();
    GaugeSetIO::registerDefaultProperties();
    return 0;
}

// The two files of every run, made once; each run replaces their rows.
struct ShowFiles
{
    wxString gauges;
    wxString groups;
    wxSQLite3Database gaugesDb;
    wxSQLite3Database groupsDb;
};

ShowFiles& showFiles()
{
    static ShowFiles files;
    if (files.gauges.empty())
    {
        // Laid out for a screen of 640: every stored value doubles on the display.
        files.gauges = wxString::FromUTF8((showDir().path() + "/gauges-640x480.db").c_str());
        files.groups = wxString::FromUTF8((showDir().path() + "/groups.db").c_str());
        files.groupsDb.Open(files.groups);
        files.groupsDb.ExecuteUpdate("CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), "
                                     "hotkey VARCHAR(16), floated INTEGER(1), settofocus_gaugeid INTEGER);");
        files.groupsDb.ExecuteUpdate("CREATE TABLE multigauge (id INTEGER PRIMARY KEY AUTOINCREMENT, gauge_id "
                                     "INTEGER, type VARCHAR(32), name VARCHAR(32));");
        files.gaugesDb.Open(files.gauges);
        files.gaugesDb.ExecuteUpdate("CREATE TABLE gauges (id INTEGER PRIMARY KEY, name VARCHAR(32), type "
                                     "VARCHAR(32), x INTEGER, y INTEGER, width INTEGER, height INTEGER, descriptor "
                                     "VARCHAR(32), theme VARCHAR(32), group_id INTEGER);");
    }
    return files;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShowFiles& files = showFiles();
    FieldReader fields(data, size);
    try
    {
        files.groupsDb.ExecuteUpdate("DELETE FROM groups;");
        files.groupsDb.ExecuteUpdate("INSERT INTO groups (id, name, hotkey, floated, settofocus_gaugeid) VALUES "
                                     "(1, 'G', " +
                                     fields.text() + ", " + fields.number() + ", " + fields.number() + ");");
        files.gaugesDb.ExecuteUpdate("DELETE FROM gauges;");
        for (int row = 0; row < 16 && !fields.done(); ++row)
            files.gaugesDb.ExecuteUpdate(
                "INSERT INTO gauges (name, type, x, y, width, height, descriptor, theme, group_id) VALUES (" +
                fields.text() + ", " + fields.text() + ", " + fields.number() + ", " + fields.number() + ", " +
                fields.number() + ", " + fields.number() + ", " + fields.text() + ", " + fields.text() + ", " +
                (fields.byte() % 4 == 0 ? "2" : "1") + ");");
    }
    catch (const wxSQLite3Exception&)
    {
        return 0;
    }
    const wxString& gauges = files.gauges;
    const wxString& groups = files.groups;

    MTConfigData description;
    description.setLoaded(true);
    CheckingStore store(&description);
    try
    {
        if (!store.openDatabase(gauges, groups))
            return 0;
        const int shown = store.showGroup("G", false);
        fuzzCheck(shown == 1);
        fuzzCheck(store.isGroupShown("G"));
        store.hideGroup("G", true);
    }
    catch (const wxSQLite3Exception&)
    {
    }
    catch (const GroupManagerException&)
    {
    }
    return 0;
}
