// Setting texts of output assignments ("<type name>-<channel>;...") against a small output
// channel database: whatever the text, an answer is one output of the file or none, and the
// file's rows stay as they were.
#include "foundation/common/DirHelper.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/platform/UnicodeText.h"

#include "FuzzSupport.h"

#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>

namespace
{
// Builds the database on the first call only: the folder and the flag are static, so every later
// input returns early and works on the same file.
void prepare()
{
    static FuzzTempDir dir;
    static bool done = false;
    if (done)
        return;
    done = true;
    initQuietFuzzEnvironment();
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(dir.path());
    wxSQLite3Database db;
    db.Open(OutputChannelSQL::getDatabasePath());
    db.ExecuteUpdate("CREATE TABLE output_types (types_id INTEGER, name TEXT, title TEXT, type TEXT, "
                     "connector_type INTEGER, current TEXT);");
    db.ExecuteUpdate("INSERT INTO output_types VALUES (0, 'inj', 'Injector', 'low side', 36, '2');");
    db.ExecuteUpdate("INSERT INTO output_types VALUES (3, 'ign', 'Ignition', 'coil', 36, '0.02');");
    // 99 is 0x63, whose low four bits are 3. An answer made from this row would pass for type 3
    // but carry the name "odd", which the name check traps.
    db.ExecuteUpdate("INSERT INTO output_types VALUES (99, 'odd', 'Out of range', '', 18, '1');");
    db.ExecuteUpdate("CREATE TABLE output_channels (type_id INTEGER, channel_id INTEGER, pin TEXT);");
    db.ExecuteUpdate("INSERT INTO output_channels VALUES (0, 1, '19');");
    db.ExecuteUpdate("INSERT INTO output_channels VALUES (3, 2, '30');");
    db.ExecuteUpdate("CREATE TABLE symbols (name TEXT, fullname TEXT, s_order INTEGER);");
    db.Close();
}

// Opens the file anew for each count, so the sum comes from what is stored there. The symbols
// table is not part of it.
int rowCount()
{
    wxSQLite3Database db;
    db.Open(OutputChannelSQL::getDatabasePath());
    return db.ExecuteScalar("SELECT (SELECT count(*) FROM output_types) + (SELECT count(*) FROM output_channels);");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    // Taken once, after prepare() has filled the tables and before the first text is looked up: 3
    // types and 2 channels give 5, and every later input is held to that count.
    static const int rows = rowCount();
    const wxString text = UnicodeText::fromUtf8(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<OutputType> found = OutputChannelSQL::getOutputTypeFromSetting(text);
    if (found)
    {
        if (found->code < 0 || found->code > 255)
            __builtin_trap();
        // The low four bits of the code are the type. Only 0 and 3 are stored types that fit, each
        // tied to its own name.
        const int type = found->code & 0x0F;
        if ((type == 0 && found->name != "inj") || (type == 3 && found->name != "ign") || (type != 0 && type != 3))
            __builtin_trap();
        // A pin may be missing, but one that is given must come from the two channel rows.
        if (!found->pin.empty() && found->pin != "19" && found->pin != "30")
            __builtin_trap();
    }
    if (rowCount() != rows)
        __builtin_trap();
    return 0;
}
