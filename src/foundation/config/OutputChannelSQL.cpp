/*
 * Answers questions about output types, pins, symbols and ignition outputs from an SQLite file.
 * Query methods call openDatabase() first, which finds the file, obtains the connection and
 * upgrades the symbols table, then they run their statement on the shared connection. Database
 * exceptions are caught and logged here, so callers see an empty, partial or default result
 * instead. The connection and the mask of used types live in one static state that clearCache()
 * resets.
 */
#include "foundation/config/OutputChannelSQL.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <cstdint>

const char* const OutputChannelSQL::kFileName = "outputchannels.s3db";

namespace
{
// The connection comes from SQLiteRegistry and is only borrowed, so nothing here deletes it. Bit n
// of usedTypes stands for output type n, and a mask of 0 also means that it has not been loaded
// yet.
struct SharedState
{
    wxSQLite3Database* db = nullptr;
    uint16_t usedTypes = 0;
    bool missingReported = false;
};

SharedState& state()
{
    static SharedState shared;
    return shared;
}

// The low four bits: code 0x23 (35) gives type 3.
int typeOf(unsigned code)
{
    return static_cast<int>(code & 0x0F);
}

// Packs type and channel: type 3 on channel 2 gives 3 + 32 = 35. Nothing is range-checked here, so
// a caller that narrows the result to a byte must check both parts first.
int codeOf(int type, int channel)
{
    return type + 16 * channel;
}

void logFailure(const char* operation, int line, const wxSQLite3Exception& e)
{
    Logger::logMessage(0, "%s in line:%d SQlite3Exception catched: %s", operation, line, e.GetMessage());
}

wxString textOf(const wxVariantHash& row, const wxString& column)
{
    const auto found = row.find(column);
    return found == row.end() || found->second.IsNull() ? wxString() : found->second.GetString();
}

// Accepts whole numbers, doubles (fraction cut off) and numeric text. An absent column, a null and
// unreadable text all give 0, so a caller that must tell a null from a real 0 has to test for it
// beforehand, as getSymbols() does.
int integerOf(const wxVariantHash& row, const wxString& column)
{
    const auto found = row.find(column);
    if (found == row.end() || found->second.IsNull())
        return 0;
    const wxVariant& value = found->second;
    if (value.GetType() == "long")
        return static_cast<int>(value.GetLong());
    if (value.GetType() == "double")
        return static_cast<int>(value.GetDouble());
    long number = 0;
    return value.GetString().ToLong(&number) ? static_cast<int>(number) : 0;
}

// The user's own file first; a fresh writable tree has none and reads the shipped one.
wxString existingDatabaseFile()
{
    const wxString own = OutputChannelSQL::getDatabasePath();
    if (wxFileName::FileExists(own))
        return own;
    const wxString shipped = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" +
                             DirHelper::getSeparator() + OutputChannelSQL::kFileName;
    if (wxFileName::FileExists(shipped))
        return shipped;
    return wxString();
}
}

wxString OutputChannelSQL::getDatabasePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kFileName;
}

void OutputChannelSQL::clearCache()
{
    state() = SharedState();
}

bool OutputChannelSQL::openDatabase()
{
    SharedState& shared = state();
    // This makes the call cheap enough to stand at the head of every query. A remembered
    // connection that is no longer open is not reused; the lookup below runs again.
    if (shared.db && shared.db->IsOpen())
        return true;
    // Opening would create an empty file that every later run then reads as "no outputs".
    const wxString path = existingDatabaseFile();
    if (path.empty())
    {
        if (!shared.missingReported)
            Logger::logMessage(2, "OutputChannelSQL::openDatabase() the output channel database is missing: %s",
                               getDatabasePath());
        // Stays set until clearCache(), which keeps repeated questions from filling the log with
        // the same message.
        shared.missingReported = true;
        return false;
    }
    // A file without the channel table is no channel database; the shipped one replaces it.
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add("symbols");
    shape.fixed = true;
    wxSQLite3Database* db = SQLiteRegistry::getDatabase(path, shape);
    if (!db->IsOpen())
        return false;
    // Stored only once the connection is known to be open, so the query methods can use the
    // pointer without a test after a true result.
    shared.db = db;
    // A failed upgrade is logged but does not fail the opening: queries that do not need the new
    // column can still be answered, for instance from a file that cannot be written.
    try
    {
        upgrade(db);
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::openDatabase()", __LINE__, e);
    }
    return true;
}

// Runs each time a connection is taken into the shared state, not once per file, so every step has
// to be harmless when repeated.
void OutputChannelSQL::upgrade(wxSQLite3Database* db)
{
    // A file without the table is no channel database; giving it a table of one column
    // would only hide that.
    if (!db->TableExists("symbols"))
    {
        Logger::logMessage(2, "OutputChannelSQL::upgrade() no symbols table in %s", db->GetDatabaseFilename("main"));
        return;
    }
    TableColumnsHash tables;
    ColumnDescArray columns;
    columns.Add(ColumnDesc("dualsymbol", "VARCHAR(50)", wxVariant(wxString())));
    tables["symbols"] = columns;
    // Must come before the statements below, which name dualsymbol and would fail on a table that
    // lacks the column.
    wxSqliteHelper::DatabaseCheck(db, tables, wxString());
    // Written only when a row lacks the value, so an up-to-date file is never touched.
    const wxString which = "(name='vvti_channel' OR name='camshaft_ex_channel')";
    // IFNULL is needed because comparing NULL with <> yields NULL in SQL, and a row with no value
    // would then not be counted.
    if (db->ExecuteScalar("SELECT count(*) FROM symbols WHERE " + which +
                          " AND IFNULL(dualsymbol, '') <> 'camshaft_out_type'") > 0)
        db->ExecuteUpdate("UPDATE symbols SET dualsymbol = 'camshaft_out_type' WHERE " + which);
}

// The position in the text is the bit number, so gaps must be filled. Rows (0, "A") and (2, "C")
// give "A|", then "|" for the missing bit 1, then "C|": "A||C|".
wxString OutputChannelSQL::getInjGroupPins()
{
    wxString pins;
    if (!openDatabase())
        return pins;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery("SELECT bit,pin FROM injgrouppins ORDER BY bit");
        wxString built;
        // The lowest bit that has no entry yet.
        int next = 0;
        while (result.NextRow())
        {
            const int bit = result.GetInt(0);
            // Entries stay in bit order; a bit listed twice or below 0 has no place of its own.
            if (bit < next)
                continue;
            for (; next < bit; ++next)
                built += "|";
            built += wxSqliteHelper::ReadText(result, 1) + "|";
            next = bit + 1;
        }
        // Handed over only after the last row, so an error halfway gives an empty text and not a
        // list that looks complete but is cut short.
        pins = built;
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getInjGroupPins()", __LINE__, e);
    }
    return pins;
}

wxString OutputChannelSQL::getPin(unsigned char code)
{
    wxString pin;
    if (!openDatabase())
        return pin;
    // The upper four bits give 0 to 15, and 8 to 15 fold onto 0 to 7: code 0x93 is type 3, channel
    // 9, and is looked up as channel 1.
    int channel = code >> 4;
    if (channel > 7)
        channel -= 8;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(wxString::Format(
            "select pin from output_channels where type_id=%i and channel_id=%i", typeOf(code), channel));
        // Should several rows match, the last one read wins.
        while (result.NextRow())
            pin = wxSqliteHelper::ReadText(result, 0);
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getPin()", __LINE__, e);
    }
    return pin;
}

std::unique_ptr<OutputType> OutputChannelSQL::getOutputType(unsigned char code)
{
    // Tested before the database is opened, so a disabled code gets its record even when the file
    // is missing.
    if (typeOf(code) == OutputType::kDisabledType)
        return std::make_unique<OutputType>(OutputType::disabled(code));
    std::unique_ptr<OutputType> record;
    if (!openDatabase())
        return record;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(
            wxString::Format("SELECT * FROM output_types WHERE types_id = %d", typeOf(code)));
        while (result.NextRow())
        {
            wxVariantHash row;
            wxSqliteHelper::ReadRowToHash(result, row);
            record = std::make_unique<OutputType>();
            // The record keeps the code as asked, with an upper channel unfolded; only the pin
            // lookup folds it.
            record->code = code;
            record->connector_type = integerOf(row, "connector_type");
            record->current = textOf(row, "current");
            record->name = textOf(row, "name");
            record->title = textOf(row, "title");
            record->type = textOf(row, "type");
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getOutputType()", __LINE__, e);
    }
    // The pin sits in another table and needs its own query. An unknown type has no record, so
    // null is returned without asking for a pin.
    if (record)
        record->pin = getPin(code);
    return record;
}

// For "inj-3;ign-1" only "inj-3" is read: type name "inj", channel 3. If that name has the id 2,
// the code is 2 + 48 = 50. The first hyphen splits the entry, so a type name containing one leaves
// a channel text that is no number and gives null.
std::unique_ptr<OutputType> OutputChannelSQL::getOutputTypeFromSetting(const wxString& setting)
{
    const wxString entry = setting.BeforeFirst(';');
    const wxString typeName = entry.BeforeFirst('-');
    long channel = 0;
    // A channel that is no number, or that an output code cannot hold, names no output.
    if (!entry.AfterFirst('-').ToLong(&channel) || channel < 0 || channel > 15)
        return nullptr;
    if (!openDatabase())
        return nullptr;
    int type = -1;
    try
    {
        // The name is bound, not formatted into the statement, so a quote character in the setting
        // is plain data.
        wxSQLite3Statement statement = state().db->PrepareStatement("SELECT types_id FROM output_types WHERE name = ?");
        statement.Bind(1, typeName);
        wxSQLite3ResultSet result = statement.ExecuteQuery();
        if (result.NextRow())
            type = result.GetInt(0);
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getOutputTypeFromSetting()", __LINE__, e);
    }
    // A larger id would spill into the channel bits: 18 on channel 0 would read as type 2 on
    // channel 1. With both parts at most 15 the code is at most 255, so the cast below loses
    // nothing. The initial -1 covers an unknown name and a failed query.
    if (type < 0 || type > 15)
        return nullptr;
    return getOutputType(static_cast<unsigned char>(codeOf(type, static_cast<int>(channel))));
}

OutputChannelSQL::SymbolList OutputChannelSQL::getSymbols(bool orderedOnly)
{
    SymbolList rows;
    if (!openDatabase())
        return rows;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(orderedOnly
                                                                 ? "SELECT * FROM symbols WHERE s_order>-1 ORDER BY s_order ASC"
                                                                 : "SELECT * FROM symbols ORDER BY s_order ASC");
        while (result.NextRow())
        {
            wxVariantHash row;
            wxSqliteHelper::ReadRowToHash(result, row);
            auto symbol = std::make_unique<dbsymbol>();
            symbol->name = textOf(row, "name");
            symbol->fullname = textOf(row, "fullname");
            symbol->dualsymbol = textOf(row, "dualsymbol");
            // A null or absent s_order becomes -1, the value for "not ordered"; integerOf() alone
            // would make it 0, which reads as a real position. The ordered query already drops
            // null rows, since NULL > -1 is not true in SQL.
            symbol->order = row.count("s_order") && !row["s_order"].IsNull() ? integerOf(row, "s_order") : -1;
            rows.push_back(std::move(symbol));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getSymbols()", __LINE__, e);
    }
    return rows;
}

void OutputChannelSQL::loadUsedOutputTypes()
{
    SharedState& shared = state();
    // A non-zero mask is taken as loaded. When output_channels is empty the mask stays 0, so the
    // table is read again on each call.
    if (shared.usedTypes != 0 || !openDatabase())
        return;
    try
    {
        wxSQLite3ResultSet result = shared.db->ExecuteQuery("SELECT type_id FROM output_channels");
        // Type 4 sets bit 4 (0x10). Masking the id keeps the shift within the 16 bits of the mask.
        while (result.NextRow())
            shared.usedTypes |= static_cast<uint16_t>(1u << (result.GetInt(0) & 0x0F));
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::loadUsedOutputTypes()", __LINE__, e);
    }
}

// Reads the table afresh on each call and adds the types it meets to the shared mask, which can
// spare loadUsedOutputTypes() its own query.
std::vector<int> OutputChannelSQL::getOutputChannels()
{
    std::vector<int> codes;
    SharedState& shared = state();
    if (!openDatabase())
        return codes;
    try
    {
        wxSQLite3ResultSet result = shared.db->ExecuteQuery("SELECT * FROM output_channels");
        while (result.NextRow())
        {
            const int type = result.GetInt("type_id");
            codes.push_back(codeOf(type, result.GetInt("channel_id")));
            shared.usedTypes |= static_cast<uint16_t>(1u << (type & 0x0F));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getOutputChannels()", __LINE__, e);
    }
    return codes;
}

bool OutputChannelSQL::isOutputTypeUsed(unsigned code)
{
    // Checked first, because typeOf() looks at four bits only and would take 256 for type 0.
    if (code > 255)
        return false;
    const int type = typeOf(code);
    if (type == OutputType::kDisabledType)
        return true;
    loadUsedOutputTypes();
    // With types 2 and 4 in use the mask is 0x14; code 0x34 is type 4, and 0x14 shifted right by 4
    // is 1, so the answer is true.
    return (state().usedTypes >> type) & 1u;
}

// Finds the output for a coil-driver index; getH2x() looks up the opposite way.
bool OutputChannelSQL::getIgnitionChannels(bool dual, unsigned char h2x, int& outputType, int& channel)
{
    if (!openDatabase())
        return false;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(
            wxString::Format(dual ? "SELECT type_id, channel_id FROM ignitionmap WHERE dual = 1 AND h2x = %d"
                                  : "SELECT type_id, channel_id FROM ignitionmap WHERE dual = 0 AND h2x = %d",
                             static_cast<int>(h2x)));
        // Leaves before the assignments, so the caller's values survive when no row matches. The
        // query sets no order, so with several matches SQLite decides which one comes first.
        if (!result.NextRow())
            return false;
        outputType = result.GetInt(0);
        channel = result.GetInt(1);
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getIgnitionChannels()", __LINE__, e);
    }
    return false;
}

// A dual row for type 1, channel 3 gives 1 + 48 = 49 and also 33, the same type on channel 2.
// Codes are not checked for duplicates, so overlapping rows list one twice.
std::vector<int> OutputChannelSQL::getIgnitionOutputCodes(bool dual)
{
    std::vector<int> codes;
    if (!openDatabase())
        return codes;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(
            wxString::Format("SELECT type_id, channel_id FROM ignitionmap WHERE dual = %d", dual ? 1 : 0));
        while (result.NextRow())
        {
            const int code = codeOf(result.GetInt(0), result.GetInt(1));
            codes.push_back(code);
            // Channel 0 has no channel below it; a negative code would name no output.
            if (dual && code >= 16)
                codes.push_back(code - 16);
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getIgnitionOutputCodes()", __LINE__, e);
    }
    return codes;
}

int OutputChannelSQL::getH2x(int channel, int type, bool dual)
{
    int h2x = -1;
    if (!openDatabase())
        return h2x;
    try
    {
        wxSQLite3ResultSet result = state().db->ExecuteQuery(
            wxString::Format("SELECT h2x FROM ignitionmap WHERE dual = %d AND type_id = %d AND channel_id =%d",
                             dual ? 1 : 0, type, channel));
        // The last matching row wins; without one the initial -1 remains.
        while (result.NextRow())
            h2x = result.GetInt(0);
    }
    catch (const wxSQLite3Exception& e)
    {
        logFailure("OutputChannelSQL::getH2x()", __LINE__, e);
    }
    return h2x;
}
