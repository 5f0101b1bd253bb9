/*
 * Loads graph profiles, each with its lanes and their symbol entries, and colour themes from two
 * SQLite files into maps by id, and writes changes back. OpenDatabases comes first: it opens both
 * files, makes and fills their tables, builds symbolFields and loads the records. The symbol
 * writes take their columns from symbolFields. New lanes and entries carry negative ids in memory
 * until SaveMultiGraphDesc stores them and puts in the real ones. Saving, copying and deleting
 * whole records run in a transaction, and the maps and records change after its commit.
 */
#include "toolkit/gaugestores/MultiGraphDescManager.h"

#include "foundation/sqlite/SQLiteTransaction.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/gdicmn.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
const char* const kDescFile = "MultiGraphDesc.db";
const char* const kThemeFile = "MultiGraphTheme.db";

// This helper and the four after it hand the connection and the SQL text to Guard along with the
// call, and pass on what the call returns, here the number of rows changed.
int runUpdate(wxSQLite3Database& db, const wxString& sql)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] { return db.ExecuteUpdate(sql); });
}

wxSQLite3ResultSet runQuery(wxSQLite3Database& db, const wxString& sql)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] { return db.ExecuteQuery(sql); });
}

wxSQLite3Statement prepare(wxSQLite3Database& db, const wxString& sql)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] { return db.PrepareStatement(sql); });
}

// The statement is already prepared and bound; sql goes along for Guard alone and must be the text
// it was prepared from.
int runStatement(wxSQLite3Database& db, wxSQLite3Statement& statement, const wxString& sql)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] { return statement.ExecuteUpdate(); });
}

int countRows(wxSQLite3Database& db, const wxString& sql)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] { return db.ExecuteScalar(sql); });
}

// A null value binds NULL; longs and reals keep their kind; everything else goes as text.
void bindValue(wxSQLite3Statement& statement, int index, const wxVariant& value)
{
    if (value.IsNull())
        statement.BindNull(index);
    else if (value.GetType() == "long")
        statement.Bind(index, wxLongLong(value.GetLong()));
    else if (value.GetType() == "double")
        statement.Bind(index, value.GetDouble());
    else
        statement.Bind(index, VariantToString(value));
}

// Reals are cut, so 2.9 gives 2; NULL and text that does not start with a number give 0. An id
// that cannot be read thus counts as 0, which the save code takes for a stored record, not a new
// one.
long variantToLong(const wxVariant& value)
{
    if (value.GetType() == "long")
        return value.GetLong();
    if (value.GetType() == "double")
        return static_cast<long>(value.GetDouble());
    long number = 0;
    if (!value.IsNull())
        value.MakeString().ToLong(&number);
    return number;
}

// Text is read with a decimal point whatever the locale.
double variantToDouble(const wxVariant& value)
{
    if (value.GetType() == "double")
        return value.GetDouble();
    if (value.GetType() == "long")
        return static_cast<double>(value.GetLong());
    double number = 0;
    if (!value.IsNull())
        value.MakeString().ToCDouble(&number);
    return number;
}

// A null pointer means the key is absent, while a pointer to a null variant means it is there and
// holds NULL. InsertSymbol depends on the difference: it leaves out the first and writes the
// second.
const wxVariant* findValue(const wxVariantHash& hash, const wxString& key)
{
    const auto found = hash.find(key);
    return found == hash.end() ? nullptr : &found->second;
}

wxString defaultStatementFile(const char* name)
{
    // The name is appended directly, so the directory has to end in a separator.
    return DirHelper::getDir(DirHelper::DIR_DEFAULT_STATEMENTS, true) + name;
}

ColumnDescArray columns(std::initializer_list<std::pair<const char*, const char*>> list)
{
    ColumnDescArray result;
    for (const auto& column : list)
    {
        // Only a column called id gets the last two flags set. tvalues has no such column, so none
        // of its columns is flagged.
        const bool key = wxString(column.first) == "id";
        result.Add(ColumnDesc(column.first, column.second, wxVariant(), key, key));
    }
    return result;
}

wxString textColumn(wxSQLite3ResultSet& row, const char* name)
{
    return row.IsNull(name) ? wxString() : wxSqliteHelper::ReadText(row, name);
}

// Shuts a connection left from an earlier call first, so OpenDatabases can be called again with
// other paths.
void openConnection(wxSQLite3Database& db, const wxString& path, const TableColumnsHash& tables)
{
    if (db.IsOpen())
        db.Close();
    wxSqliteHelper::OpenStore(db, path, wxSqliteHelper::ShapeOf(tables));
}

TableColumnsHash descTables()
{
    TableColumnsHash tables;
    tables["nodes"] = columns({{"id", "INTEGER"},
                               {"title", "VARCHAR(255)"},
                               {"profile_id", "INTEGER"},
                               {"ordernum", "INTEGER"},
                               {"flagdisplayratio", "FLOAT"}});
    tables["profiles"] = columns({{"id", "INTEGER"}, {"title", "VARCHAR(255)"}});
    tables["symbols"] = columns({{"id", "INTEGER"},
                                 {"name", "VARCHAR(255)"},
                                 {"color", "VARCHAR(255)"},
                                 {"type", "VARCHAR(255)"},
                                 {"limit_min", "FLOAT"},
                                 {"limit_max", "FLOAT"},
                                 {"overlimitcolor", "VARCHAR(255)"},
                                 {"customtitle", "VARCHAR(255)"},
                                 {"node_id", "INTEGER"},
                                 {"ordernum", "INTEGER"},
                                 {"value_min", "FLOAT"},
                                 {"value_max", "FLOAT"},
                                 {"gaugedesc_id", "INTEGER"},
                                 {"scale", "FLOAT"}});
    return tables;
}

TableColumnsHash themeTables()
{
    TableColumnsHash tables;
    tables["profiles"] = columns({{"id", "INTEGER"}, {"title", "VARCHAR(64)"}});
    tables["properties"] = columns({{"id", "INTEGER"}, {"name", "VARCHAR(64)"}, {"title", "VARCHAR(64)"}});
    tables["tvalues"] = columns({{"prop_id", "INTEGER"}, {"profile_id", "INTEGER"}, {"tvalue", "VARCHAR(32)"}});
    return tables;
}

// The columns the table really has, so names taken from memory are never trusted as SQL.
std::set<wxString> tableColumns(wxSQLite3Database& db, const wxString& table)
{
    std::set<wxString> names;
    const wxString sql = "pragma table_info(" + wxSqliteHelper::QuoteIdentifier(table) + ");";
    wxSQLite3ResultSet rows = runQuery(db, sql);
    while (rows.NextRow())
        names.insert(wxSqliteHelper::ReadText(rows, "name"));
    return names;
}
}

namespace
{
// The default statements that fill a store, run when any of their tables is empty.
struct DefaultRows
{
    // The tables the file fills; their names go into the SQL unquoted, so they must be plain
    // literals.
    std::vector<const char*> tables;
    const char* file;
};

// One empty table is enough: with profiles filled but nodes empty, the whole description script
// runs again.
bool wantsDefaults(wxSQLite3Database& db, const DefaultRows& rows)
{
    for (const char* table : rows.tables)
        if (countRows(db, wxString("select count(*) from ") + table + ";") < 1)
            return true;
    return false;
}

// On the connection just opened: a second one would open and read the file whole again. Most
// starts find everything in place and take no write lock; a fresh store is made and filled in
// one commit, as each commit waits for the disk, and two programs making it take turns.
void settleStore(wxSQLite3Database& db, const TableColumnsHash& tables, const std::vector<DefaultRows>& defaults)
{
    const auto settled = [&] {
        // The schema is tested before any rows are counted, as a count on a table that does not
        // exist would fail.
        if (!wxSqliteHelper::SchemaComplete(&db, tables, wxString()))
            return false;
        for (const DefaultRows& rows : defaults)
            if (wantsDefaults(db, rows))
                return false;
        return true;
    };
    if (settled())
        return;
    SQLiteTransaction transaction(db, true);
    // The tables and counts are checked anew inside the transaction, because another program may
    // have made or filled the store since the test above. Dropping the second check could insert
    // the default rows twice.
    wxSqliteHelper::DatabaseCheck(&db, tables, wxString());
    for (const DefaultRows& rows : defaults)
        if (wantsDefaults(db, rows))
            wxSqliteHelper::ExecuteFromFile(&db, defaultStatementFile(rows.file));
    transaction.commit();
}
} // namespace

MultiGraphDescManager::MultiGraphDescManager()
{
    // Sets the fallback record of getProfile apart from those read from the database.
    m_emptyProfile.id = -1;
}

MultiGraphDescManager::~MultiGraphDescManager()
{
    if (descDb.IsOpen())
        descDb.Close();
    if (themeDb.IsOpen())
        themeDb.Close();
}

// An empty path means the file of the fixed name in the configuration directory. The order
// matters: the checks need open connections, and the loads need the tables and default rows that
// the checks put in place. The files are opened before either is checked, so an exception from the
// second open leaves neither one filled.
void MultiGraphDescManager::OpenDatabases(const wxString& descPath, const wxString& themePath)
{
    const wxString configDir = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    descDbPath = descPath.empty() ? configDir + kDescFile : descPath;
    openConnection(descDb, descDbPath, descTables());
    themeDbPath = themePath.empty() ? configDir + kThemeFile : themePath;
    openConnection(themeDb, themeDbPath, themeTables());
    CheckMultiGraphDescDB();
    CheckMultiGraphThemeDB();
    InitSymbolFields();
    LoadMultiGraphDesc();
    LoadThemes();
}

void MultiGraphDescManager::CheckMultiGraphDescDB()
{
    // The three tables form one group with one script, as lanes refer to profiles and entries to
    // lanes by id.
    settleStore(descDb, descTables(), {{{"profiles", "nodes", "symbols"}, "MultiGraphDescDef.sql"}});
}

void MultiGraphDescManager::CheckMultiGraphThemeDB()
{
    // Three groups, each with its own script: an emptied tvalues is filled again without touching
    // theme profiles or properties.
    settleStore(themeDb, themeTables(),
                {{{"profiles"}, "MultiGraphThemeDefProfiles.sql"},
                 {{"properties"}, "MultiGraphThemeDefProps.sql"},
                 {{"tvalues"}, "MultiGraphThemeDefValues.sql"}});
}

void MultiGraphDescManager::InitSymbolFields()
{
    // Emptied first, as a second OpenDatabases would otherwise add each field again and the insert
    // would name its columns twice. The keys are column names of the symbols table, and their
    // order here is the order of columns in the SQL. A column that is not listed is neither
    // inserted nor updated.
    symbolFields.DoEmpty();
    symbolFields.Add(GUIDescField(
        "name", FieldSymbolName, true, false, "Symbol name",
        "Select a symbol name from the menu.\nIf changes the symbol desc, maybe need to reopen the editor."));
    symbolFields.Add(GUIDescField("gaugedesc_id", FieldSymbolDesc, true, true, "Symbol desc",
                                  "Select a symbol descriptor name from the menu. (Can be NULL. If NULL, use the first "
                                  "descriptor)\nIf changes the symbol name, maybe need to reopen the editor"));
    symbolFields.Add(GUIDescField(
        "color", FieldColour, true, false, "Line color",
        "The symbol color. Available alpha chanel: rgba(red,green,blue,alpha)\nexample: rgba(255,128,0,200)."));
    symbolFields.Add(GUIDescField("scale", FieldNumber, true, true, "Symbol magnify",
                                  "In the graph, you can magnify the symbol. If this not null, this value will be use. "
                                  "(Can be NULL.)"));
    symbolFields.Add(GUIDescField("type", FieldText, false, true, "Symbol type",
                                  "Flag or other (this case set to NULL this field). (Can be NULL.)"));
    symbolFields.Add(GUIDescField("limit_min", FieldNumber, true, true, "Warning limit min",
                                  "The bottom limit value. If the value lower then 'limit min',\nthe color line switch "
                                  "to Over limit color. (Can be NULL.)"));
    symbolFields.Add(GUIDescField("limit_max", FieldNumber, true, true, "Warning limit max",
                                  "The top limit value. If the value greater then 'limit max',\nthe color line switch "
                                  "to Over limit color. (Can be NULL.)"));
    symbolFields.Add(GUIDescField(
        "overlimitcolor", FieldColour, true, true, "Over limit color",
        "When the value greater or lower the (not NULL) 'limit min' or 'limit max' value\nthis color will be use "
        "instead of symbol color.(Can be NULL.)\nIf this value is NULL, the program calculate automatically this "
        "color from symbol color (inverting)."));
    symbolFields.Add(GUIDescField("customtitle", FieldText, true, true, "Custom symbol title",
                                  "The symbol title come from other descriptor database. If you like to overwrite "
                                  "this title set this field to anything. (Can be NULL.)"));
    // The fields from here on are hidden and show their key as label, but they must stay listed:
    // the symbol writes would otherwise skip the value range, the lane and the order.
    symbolFields.Add(GUIDescField("value_min", FieldNumber, false, true));
    symbolFields.Add(GUIDescField("value_max", FieldNumber, false, true));
    symbolFields.Add(GUIDescField("node_id", FieldNumber, false, false));
    symbolFields.Add(GUIDescField("ordernum", FieldNumber, false, false));
}

// Falls back from the wanted id to the profile with the lowest id, and to the empty record when
// none is loaded, so the result is never null. A caller that needs exactly this id has to compare
// the id of what it gets. The manager keeps ownership; the pointer ends when the record is
// replaced, deleted or loaded again.
MultiGraphProfile* MultiGraphDescManager::getProfile(int id)
{
    const auto found = profiles.find(id);
    if (found != profiles.end())
        return found->second.get();
    if (!profiles.empty())
        return profiles.begin()->second.get();
    return &m_emptyProfile;
}

// Takes ownership of the profile and deletes the one held under that id before. The pointer must
// not be held under another id, or two entries would own it.
void MultiGraphDescManager::setProfile(MultiGraphProfile* profile, int id)
{
    if (!profile)
        return;
    // The empty record stays the manager's own; the map gets a copy of it.
    std::unique_ptr<MultiGraphProfile> owned(profile == &m_emptyProfile ? new MultiGraphProfile(*profile) : profile);
    auto& slot = profiles[id];
    // The record is already in this slot. Without the release, owned would delete it on return and
    // leave the map with a dangling pointer.
    if (slot.get() == profile)
    {
        owned.release();
        return;
    }
    slot = std::move(owned);
}

// Same fallback as getProfile: the wanted id, the lowest id, then the empty theme.
MultiGraphTheme* MultiGraphDescManager::getTheme(int id)
{
    const auto found = themes.find(id);
    if (found != themes.end())
        return found->second.get();
    if (!themes.empty())
        return themes.begin()->second.get();
    return &m_emptyTheme;
}

// Ownership as in setProfile: the theme now belongs to the map, except the empty theme, which is
// copied.
void MultiGraphDescManager::setTheme(MultiGraphTheme* theme, int id)
{
    if (!theme)
        return;
    std::unique_ptr<MultiGraphTheme> owned(theme == &m_emptyTheme ? new MultiGraphTheme(*theme) : theme);
    auto& slot = themes[id];
    // Setting a theme again under its own id; owned must let go, or the theme in the map would be
    // deleted.
    if (slot.get() == theme)
    {
        owned.release();
        return;
    }
    slot = std::move(owned);
}

// ---- profiles

bool MultiGraphDescManager::LoadMultiGraphDesc()
{
    if (!descDb.IsOpen())
        return false;
    // Read beside the old records, which stay when the file fails half-way.
    std::map<int, std::unique_ptr<MultiGraphProfile>> loaded;
    wxSQLite3ResultSet rows = runQuery(descDb, "select * from profiles;");
    Logger::logMessage(0, "MultiGraphDescManager::LoadMultiGraphDesc");
    while (rows.NextRow())
    {
        const int id = rows.GetInt("id", 0);
        std::unique_ptr<MultiGraphProfile> profile = LoadProfile(id);
        // Null comes back only for a closed connection; a profile without lanes is still a record.
        if (!profile)
            continue;
        profile->title = textColumn(rows, "title");
        loaded[id] = std::move(profile);
    }
    // The old records, with any unsaved changes, are destroyed on return, and pointers from
    // getProfile end with them.
    profiles.swap(loaded);
    return true;
}

std::unique_ptr<MultiGraphProfile> MultiGraphDescManager::LoadProfile(int id)
{
    // Reads lanes and their entries, each in ordernum order, with one query for the lanes and one
    // more per lane. The title is left to the caller. An id with no rows gives an empty profile,
    // not null.
    if (!descDb.IsOpen())
        return nullptr;
    auto profile = std::make_unique<MultiGraphProfile>();
    profile->id = id;
    wxSQLite3ResultSet nodeRows =
        runQuery(descDb, wxString::Format("select * from nodes where profile_id = %i order by ordernum;", id));
    while (nodeRows.NextRow())
    {
        MultiGraphNode node;
        const long nodeId = static_cast<long>(nodeRows.GetInt64("id", 0).GetValue());
        node.properties["id"] = nodeId;
        node.properties["title"] = textColumn(nodeRows, "title");
        // ordernum and profile_id are held as text, unlike the numeric id; insertNodeRow turns the
        // order back into a number through variantToLong.
        node.properties["ordernum"] = textColumn(nodeRows, "ordernum");
        node.properties["profile_id"] = textColumn(nodeRows, "profile_id");
        node.properties["flagdisplayratio"] = nodeRows.GetDouble("flagdisplayratio", 0.0);

        wxSQLite3ResultSet symbolRows = runQuery(
            descDb, wxString::Format("select * from symbols where node_id=%ld order by ordernum;", nodeId));
        while (symbolRows.NextRow())
        {
            wxVariantHash symbol;
            symbol["id"] = static_cast<long>(symbolRows.GetInt64("id", 0).GetValue());
            symbol["node_id"] = static_cast<long>(symbolRows.GetInt64("node_id", 0).GetValue());
            symbol["name"] = textColumn(symbolRows, "name");
            symbol["ordernum"] = static_cast<long>(symbolRows.GetInt64("ordernum", 0).GetValue());
            // The colour entry is present even for NULL, then as an invalid colour, which
            // symbolColumnValue turns back into NULL on saving.
            symbol["color"] = wxColourToVariant(
                symbolRows.IsNull("color") ? wxNullColour
                                           : DrawHelper::parseRgba(wxSqliteHelper::ReadText(symbolRows, "color")));
            // From here on a NULL column gets no entry at all. UpdateSymbol writes NULL for an
            // absent entry, so such columns keep their NULL through a load and a save.
            if (!symbolRows.IsNull("overlimitcolor"))
                symbol["overlimitcolor"] =
                    wxColourToVariant(DrawHelper::parseRgba(wxSqliteHelper::ReadText(symbolRows, "overlimitcolor")));
            for (const char* real : {"limit_max", "limit_min", "value_max", "value_min", "scale"})
                if (!symbolRows.IsNull(real))
                    symbol[real] = symbolRows.GetDouble(real);
            for (const char* text : {"type", "customtitle"})
                if (!symbolRows.IsNull(text))
                    symbol[text] = wxSqliteHelper::ReadText(symbolRows, text);
            if (!symbolRows.IsNull("gaugedesc_id"))
                symbol["gaugedesc_id"] = static_cast<long>(symbolRows.GetInt64("gaugedesc_id").GetValue());
            node.symbols.Add(symbol);
        }
        profile->nodes.Add(node);
    }
    return profile;
}

MultiGraphProfile* MultiGraphDescManager::SaveAsMultiGraphDesc(int sourceId, const wxString& title)
{
    if (!descDb.IsOpen())
        return nullptr;
    Logger::logMessage(0, "%s", wxString("MultiGraphDescManager::SaveAsMultiGraphDesc title=" + title));
    // The copy is made from the record in memory, so unsaved changes of the source go into it
    // while the source itself stays unsaved. An unknown sourceId copies whatever getProfile falls
    // back to.
    const MultiGraphProfile* source = getProfile(sourceId);
    int newId = 0;
    {
        SQLiteTransaction transaction(descDb);
        const wxString sql = "insert into profiles (title) values (?);";
        wxSQLite3Statement insert = prepare(descDb, sql);
        insert.Bind(1, title);
        runStatement(descDb, insert, sql);
        newId = static_cast<int>(descDb.GetLastRowId().GetValue());
        // InsertNode ignores the ids held in the source and gives each lane and entry a new row,
        // tied to the new profile.
        for (size_t i = 0; i < source->nodes.GetCount(); ++i)
            InsertNode(source->nodes[i], newId);
        transaction.commit();
    }
    // Read back after the commit, so that the record holds the new row ids instead of those of the
    // source.
    std::unique_ptr<MultiGraphProfile> copy = LoadProfile(newId);
    copy->title = title;
    MultiGraphProfile* result = copy.get();
    profiles[newId] = std::move(copy);
    return result;
}

// Rows are appended to the list, which is not emptied. The titles come from the database, so a
// title changed only in memory does not show.
void MultiGraphDescManager::getProfileList(wxVariantHashArray& list)
{
    if (!descDb.IsOpen())
        return;
    wxSQLite3ResultSet rows = runQuery(descDb, "select * from profiles order by title asc;");
    while (rows.NextRow())
    {
        wxVariantHash row;
        row["id"] = static_cast<long>(rows.GetInt64("id", 0).GetValue());
        row["title"] = textColumn(rows, "title");
        list.Add(row);
    }
}

// Empty text stands for a closed connection, an unknown id and a NULL title alike.
wxString MultiGraphDescManager::getProfileTitle(int id)
{
    if (!descDb.IsOpen())
        return wxString();
    wxSQLite3ResultSet rows = runQuery(descDb, wxString::Format("select title from profiles where id=%i;", id));
    if (!rows.NextRow() || rows.IsNull(0))
        return wxString();
    return wxSqliteHelper::ReadText(rows, 0);
}

// Changes the stored title only; a loaded record keeps its old one until it is set or loaded
// again. The title is bound, so quotes in it need no care.
void MultiGraphDescManager::renameProfile(int id, const wxString& title)
{
    if (!descDb.IsOpen())
        return;
    const wxString sql = wxString::Format("update profiles set title=? where id=%i;", id);
    wxSQLite3Statement update = prepare(descDb, sql);
    update.Bind(1, title);
    runStatement(descDb, update, sql);
}

void MultiGraphDescManager::DeleteProfile(int id)
{
    if (!descDb.IsOpen())
        return;
    // Only a profile that is loaded can be deleted; another id leaves the database untouched.
    const auto found = profiles.find(id);
    if (found == profiles.end())
        return;
    SQLiteTransaction transaction(descDb);
    // Entries go first, because the subquery finds them through the lanes that the next statement
    // removes.
    runUpdate(descDb,
              wxString::Format("delete from symbols where node_id in (select id from nodes where profile_id=%i);", id));
    runUpdate(descDb, wxString::Format("delete from nodes where profile_id=%i;", id));
    runUpdate(descDb, wxString::Format("delete from profiles where id=%i;", id));
    transaction.commit();
    // Erased after the commit, so a failed delete leaves the record in memory. Pointers to it end
    // here.
    profiles.erase(found);
}

// ---- profile writes

wxVariant MultiGraphDescManager::symbolColumnValue(const GUIDescField& field, const wxVariant& value) const
{
    // Turns a held value into the kind its column stores; bindValue then picks the binding from
    // the type of the result. A null variant stays NULL for every field type.
    if (value.IsNull())
        return wxVariant();
    switch (field.type)
    {
    case FieldSymbolDesc:
    case FieldNumber:
        if (value.GetType() == "long" || value.GetType() == "double")
            return value;
        // bindValue knows no booleans and would bind them as text, so they become 1 or 0 here.
        if (value.GetType() == "bool")
            return wxVariant(value.GetBool() ? 1L : 0L);
        {
            // Whole numbers are tried first: "12" becomes the long 12, "1.5" the real 1.5, and
            // text such as "abc" is stored as it is.
            const wxString text = value.MakeString();
            long integer = 0;
            double real = 0;
            if (text.ToLong(&integer))
                return wxVariant(integer);
            if (text.ToCDouble(&real))
                return wxVariant(real);
            return wxVariant(text);
        }
    case FieldColour:
    {
        // The map may hold a real colour, as LoadProfile puts there, or its text; both end in the
        // same text form.
        const wxColour colour =
            value.GetType() == "wxColour" ? wxColourFromVariant(value) : DrawHelper::parseRgba(value.MakeString());
        // An invalid colour came from NULL and goes back as NULL.
        if (!colour.IsOk())
            return wxVariant();
        return wxVariant(DrawHelper::toRgbaString(colour, wxC2S_HTML_SYNTAX));
    }
    case FieldSymbolName:
    case FieldText:
    default:
        return wxVariant(VariantToString(value));
    }
}

long MultiGraphDescManager::InsertSymbol(const wxVariantHash& symbol, long nodeId)
{
    // Builds the insert from the fields present in the map, so absent ones take the column's
    // default. A map with name and color gives the columns name, color and node_id with three
    // marks. An SQL error is logged and answered with -1, not thrown, so a save goes on with the
    // next entry.
    if (!descDb.IsOpen())
        return -1;
    wxString names;
    wxString marks;
    std::vector<wxVariant> values;
    for (size_t i = 0; i < symbolFields.GetCount(); ++i)
    {
        const GUIDescField& field = symbolFields[i];
        if (field.key == "id")
            continue;
        wxVariant value;
        // The lane comes from the argument, not from the map: an entry of a new or copied lane
        // still holds the old node_id.
        if (field.key == "node_id")
            value = nodeId;
        else if (const wxVariant* held = findValue(symbol, field.key))
            value = symbolColumnValue(field, *held);
        else
            continue;
        names += (names.empty() ? "" : ",") + wxSqliteHelper::QuoteIdentifier(field.key);
        marks += marks.empty() ? "?" : ",?";
        values.push_back(value);
    }
    // No names remain when symbolFields is empty, as it is before InitSymbolFields; an insert with
    // empty brackets would not parse.
    const wxString sql = names.empty() ? wxString("insert into symbols default values;")
                                       : "insert into symbols (" + names + ") values (" + marks + ");";
    try
    {
        wxSQLite3Statement insert = descDb.PrepareStatement(sql);
        // SQLite numbers its parameters from 1, hence i + 1 here and in the other binding loops.
        for (size_t i = 0; i < values.size(); ++i)
            bindValue(insert, static_cast<int>(i + 1), values[i]);
        insert.ExecuteUpdate();
        return static_cast<long>(descDb.GetLastRowId().GetValue());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s", wxString("InsertSymbol sql error: " + e.GetMessage()));
        return -1;
    }
}

// Writes the lane's own row without its entries. The id and profile_id in the properties are
// ignored: SQLite assigns the id, and the profile is the argument, which lets one lane be copied
// into another profile. A missing title is stored as empty text, a missing order or ratio as 0.
long MultiGraphDescManager::insertNodeRow(const MultiGraphNode& node, long profileId)
{
    const wxVariantHash& properties = node.properties;
    const wxVariant* title = findValue(properties, "title");
    const wxVariant* order = findValue(properties, "ordernum");
    const wxVariant* ratio = findValue(properties, "flagdisplayratio");
    const wxString sql = "insert into nodes (title,ordernum,profile_id,flagdisplayratio) values (?,?,?,?);";
    wxSQLite3Statement insert = prepare(descDb, sql);
    insert.Bind(1, title ? VariantToString(*title) : wxString());
    insert.Bind(2, wxLongLong(order ? variantToLong(*order) : 0));
    insert.Bind(3, wxLongLong(profileId));
    // Rounded to six decimals: 0.12345678 times 1e6 rounds to 123457 and is stored as 0.123457.
    insert.Bind(4, std::round((ratio ? variantToDouble(*ratio) : 0.0) * 1e6) / 1e6);
    runStatement(descDb, insert, sql);
    return static_cast<long>(descDb.GetLastRowId().GetValue());
}

// Stores a lane with its entries but returns just the lane's id. SaveMultiGraphDesc needs the id
// of each entry too, so it calls insertNodeRow and InsertSymbol itself.
long MultiGraphDescManager::InsertNode(const MultiGraphNode& node, long profileId)
{
    if (!descDb.IsOpen())
        return -1;
    const long nodeId = insertNodeRow(node, profileId);
    for (size_t i = 0; i < node.symbols.GetCount(); ++i)
        InsertSymbol(node.symbols[i], nodeId);
    return nodeId;
}

void MultiGraphDescManager::UpdateSymbol(const wxVariantHash& symbol)
{
    // Writes every column in symbolFields, with NULL for those the map lacks. The map must
    // therefore be complete: one without node_id would cut the entry from its lane. InsertSymbol,
    // in contrast, leaves absent columns out.
    if (!descDb.IsOpen())
        return;
    const wxVariant* idValue = findValue(symbol, "id");
    // Without an id this is 0, and an update that matches no row passes without an error.
    const long id = idValue ? variantToLong(*idValue) : 0;
    wxString sets;
    std::vector<wxVariant> values;
    for (size_t i = 0; i < symbolFields.GetCount(); ++i)
    {
        const GUIDescField& field = symbolFields[i];
        if (field.key == "id")
            continue;
        const wxVariant* held = findValue(symbol, field.key);
        sets += (sets.empty() ? "" : ",") + wxSqliteHelper::QuoteIdentifier(field.key) + "=?";
        values.push_back(held ? symbolColumnValue(field, *held) : wxVariant());
    }
    if (sets.empty())
        return;
    const wxString sql = "update symbols set " + sets + wxString::Format(" where id=%ld;", id);
    wxSQLite3Statement update = prepare(descDb, sql);
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(update, static_cast<int>(i + 1), values[i]);
    runStatement(descDb, update, sql);
}

void MultiGraphDescManager::UpdateNode(const MultiGraphNode& node)
{
    if (!descDb.IsOpen())
        return;
    // Null means the ids of newly inserted entries are not reported, so the record keeps its
    // negative ones. No transaction is opened here; each statement commits on its own unless the
    // caller has one open.
    saveNode(node, nullptr);
}

// Writes a stored lane and its entries. The ids that new entries get are noted for the caller,
// who puts them into the record once everything is committed.
void MultiGraphDescManager::saveNode(const MultiGraphNode& node, std::vector<MultiGraphIdUpdate>* idUpdates)
{
    const wxVariant* idValue = findValue(node.properties, "id");
    const long nodeId = idValue ? variantToLong(*idValue) : 0;
    for (size_t i = 0; i < node.symbols.GetCount(); ++i)
    {
        // A reference into the caller's record, though the lane is const. Its address goes into
        // idUpdates, so the lane and entry arrays must not change until the updates are applied.
        wxVariantHash& symbol = node.symbols[i];
        const wxVariant* symbolId = findValue(symbol, "id");
        // A negative id marks an entry that is not stored yet; a missing one reads as 0 and is
        // updated.
        if ((symbolId ? variantToLong(*symbolId) : 0) < 0)
        {
            const long newId = InsertSymbol(symbol, nodeId);
            // After a failed insert nothing is noted: the entry keeps its negative id, and the
            // next save tries it again.
            if (newId >= 0 && idUpdates)
            {
                idUpdates->push_back({&symbol, "id", wxVariant(newId)});
                idUpdates->push_back({&symbol, "node_id", wxVariant(nodeId)});
            }
        }
        else
        {
            UpdateSymbol(symbol);
        }
    }

    const std::set<wxString> known = tableColumns(descDb, "nodes");
    wxString sets;
    std::vector<const wxVariant*> values;
    for (const auto& entry : node.properties)
    {
        // Keys that are not columns of nodes are left out of the SQL, so the properties may carry
        // extra values. One save therefore reads the column list once per stored lane.
        if (!known.count(entry.first))
            continue;
        sets += (sets.empty() ? "" : ",") + wxSqliteHelper::QuoteIdentifier(entry.first) + "=?";
        values.push_back(&entry.second);
    }
    if (sets.empty())
        return;
    const wxString sql = "update nodes set " + sets + wxString::Format(" where id=%ld;", nodeId);
    wxSQLite3Statement update = prepare(descDb, sql);
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Lane values go as text here, unlike those of entries; the affinity of the SQLite column
        // turns numeric text such as "3" back into a number.
        if (values[i]->IsNull())
            update.BindNull(static_cast<int>(i + 1));
        else
            update.Bind(static_cast<int>(i + 1), VariantToString(*values[i]));
    }
    runStatement(descDb, update, sql);
}

// Inserts lanes with a negative id, updates the others, then carries out the noted deletions, all
// in one transaction. New ids are collected and not written into the record at once: if a
// statement throws, the commit is not reached and the record still has its negative ids, deletion
// lists and modified flag, so it can be saved again.
void MultiGraphDescManager::SaveMultiGraphDesc(int id)
{
    if (!descDb.IsOpen())
        return;
    // An unknown id saves the profile that getProfile falls back to, under that profile's own id.
    MultiGraphProfile* profile = getProfile(id);
    std::vector<MultiGraphIdUpdate> idUpdates;
    SQLiteTransaction transaction(descDb);
    for (size_t n = 0; n < profile->nodes.GetCount(); ++n)
    {
        MultiGraphNode& node = profile->nodes[n];
        const wxVariant* idValue = findValue(node.properties, "id");
        if ((idValue ? variantToLong(*idValue) : 0) < 0)
        {
            const long nodeId = insertNodeRow(node, profile->id);
            idUpdates.push_back({&node.properties, "id", wxVariant(nodeId)});
            // Text, the form in which LoadProfile holds profile_id.
            idUpdates.push_back({&node.properties, "profile_id", wxVariant(wxString::Format("%i", profile->id))});
            for (size_t s = 0; s < node.symbols.GetCount(); ++s)
            {
                wxVariantHash& symbol = node.symbols[s];
                const long symbolId = InsertSymbol(symbol, nodeId);
                // Also an entry that could not be stored stays with its lane for the next save.
                idUpdates.push_back({&symbol, "node_id", wxVariant(nodeId)});
                if (symbolId >= 0)
                    idUpdates.push_back({&symbol, "id", wxVariant(symbolId)});
            }
        }
        else
        {
            saveNode(node, &idUpdates);
        }
    }
    // Deletions follow the updates. An entry moved out of a deleted lane, with its node_id set
    // anew, is by then stored under the new lane and escapes the delete by node_id below.
    for (int symbolId : profile->deletedSymbolIds)
        runUpdate(descDb, wxString::Format("delete from symbols where id=%i;", symbolId));
    for (int nodeId : profile->deletedNodeIds)
    {
        runUpdate(descDb, wxString::Format("delete from nodes where id=%i;", nodeId));
        runUpdate(descDb, wxString::Format("delete from symbols where node_id=%i;", nodeId));
    }
    transaction.commit();
    // The targets lead into the profile's own arrays, which nothing has resized since they were
    // noted.
    for (const MultiGraphIdUpdate& update : idUpdates)
        (*update.target)[update.key] = update.value;
    profile->deletedSymbolIds.clear();
    profile->deletedNodeIds.clear();
    profile->modified = false;
}

// ---- themes

void MultiGraphDescManager::LoadThemes()
{
    if (!themeDb.IsOpen())
        return;
    // Themes and property definitions are both read into locals first, so an exception from either
    // query leaves the members as they were.
    std::map<int, std::unique_ptr<MultiGraphTheme>> loaded;
    wxSQLite3ResultSet rows = runQuery(themeDb, "select * from profiles;");
    while (rows.NextRow())
    {
        const int id = rows.GetInt("id", 0);
        if (std::unique_ptr<MultiGraphTheme> theme = LoadThemeValues(id))
            loaded[id] = std::move(theme);
    }
    ThemePropertyDefArray defs;
    wxSQLite3ResultSet props = runQuery(themeDb, "select * from properties order by title asc;");
    while (props.NextRow())
    {
        ThemePropertyDef def;
        def.id = props.GetInt("id", 0);
        def.name = textColumn(props, "name");
        def.title = textColumn(props, "title");
        defs.Add(def);
    }
    themes.swap(loaded);
    propertyDefs = defs;
    // The map from name to id tells UpdateThemeValues and SaveAsMultiGraphTheme which property row
    // a value belongs to; a value whose name is not in it is not written.
    for (size_t i = 0; i < propertyDefs.GetCount(); ++i)
        propertyIds[propertyDefs[i].name] = propertyDefs[i].id;
}

std::unique_ptr<MultiGraphTheme> MultiGraphDescManager::LoadThemeValues(int id)
{
    if (!themeDb.IsOpen())
        return nullptr;
    // The inner join drops values whose property no longer exists. An unknown id gives a theme
    // that holds nothing but its id.
    auto theme = std::make_unique<MultiGraphTheme>();
    theme->values["id"] = static_cast<long>(id);
    wxSQLite3ResultSet rows = runQuery(
        themeDb, wxString::Format("select p.name as name, v.tvalue as value from tvalues v inner join properties p"
                                  " on v.prop_id = p.id where v.profile_id=%i;",
                                  id));
    while (rows.NextRow())
    {
        const wxString name = textColumn(rows, "name");
        // The record's own id is no property.
        if (name == "id")
            continue;
        theme->setValueFromString(name, textColumn(rows, "value"));
    }
    // Cleared once the values are set, as UpdateThemeValues writes a theme only when this flag is
    // up.
    theme->modified = false;
    return theme;
}

// Appends to the list, with titles as stored, like getProfileList.
void MultiGraphDescManager::getThemeList(wxVariantHashArray& list)
{
    if (!themeDb.IsOpen())
        return;
    wxSQLite3ResultSet rows = runQuery(themeDb, "select * from profiles order by title asc;");
    while (rows.NextRow())
    {
        wxVariantHash row;
        row["id"] = static_cast<long>(rows.GetInt64("id", 0).GetValue());
        row["title"] = textColumn(rows, "title");
        list.Add(row);
    }
}

wxString MultiGraphDescManager::getThemeTitle(int id)
{
    if (!themeDb.IsOpen())
        return wxString();
    wxSQLite3ResultSet rows = runQuery(themeDb, wxString::Format("select title from profiles where id=%i;", id));
    if (!rows.NextRow() || rows.IsNull(0))
        return wxString();
    return wxSqliteHelper::ReadText(rows, 0);
}

// Works on the database alone; the loaded theme and its modified flag are not touched.
void MultiGraphDescManager::renameTheme(int id, const wxString& title)
{
    if (!themeDb.IsOpen())
        return;
    const wxString sql = wxString::Format("update profiles set title=? where id=%i;", id);
    wxSQLite3Statement update = prepare(themeDb, sql);
    update.Bind(1, title);
    runStatement(themeDb, update, sql);
}

// Updates the value's row and inserts one when there is none, so a property and theme pair keeps a
// single row. insertOnly skips the update for a theme just created, which has no rows yet.
void MultiGraphDescManager::writeThemeValue(int propertyId, int themeId, const wxString& text, bool insertOnly)
{
    if (!insertOnly)
    {
        const wxString sql =
            wxString::Format("update tvalues set tvalue=? where prop_id=%i and profile_id=%i;", propertyId, themeId);
        wxSQLite3Statement update = prepare(themeDb, sql);
        update.Bind(1, text);
        // SQLite counts the rows matched, even when the text stays the same, so saving an
        // unchanged value does not insert a second row. The count is 0 only when the pair has no
        // row.
        if (runStatement(themeDb, update, sql) > 0)
            return;
    }
    const wxString sql =
        wxString::Format("insert into tvalues (prop_id,profile_id,tvalue) values (%i,%i,?);", propertyId, themeId);
    wxSQLite3Statement insert = prepare(themeDb, sql);
    insert.Bind(1, text);
    runStatement(themeDb, insert, sql);
}

void MultiGraphDescManager::UpdateThemeValues(int id)
{
    if (!themeDb.IsOpen())
        return;
    // The id should be that of a loaded theme: getTheme falls back to another one, while the rows
    // are written under the id given.
    MultiGraphTheme* theme = getTheme(id);
    if (!theme->modified)
        return;
    SQLiteTransaction transaction(themeDb);
    for (const auto& entry : theme->values)
    {
        const auto property = propertyIds.find(entry.first);
        if (property != propertyIds.end())
            writeThemeValue(property->second, id, theme->getValueString(entry.first), false);
    }
    transaction.commit();
    // Cleared after the commit, so that a failed write leaves the theme marked for the next try.
    theme->modified = false;
}

MultiGraphTheme* MultiGraphDescManager::SaveAsMultiGraphTheme(int sourceId, const wxString& title)
{
    if (!themeDb.IsOpen())
        return nullptr;
    Logger::logMessage(0, "%s", wxString("MultiGraphDescManager::SaveAsMultiGraphTheme title=" + title));
    // As with profiles, the values in memory are copied, unsaved changes included, and an unknown
    // sourceId copies the fallback theme.
    const MultiGraphTheme* source = getTheme(sourceId);
    int newId = 0;
    {
        SQLiteTransaction transaction(themeDb);
        const wxString sql = "insert into profiles (title) values (?);";
        wxSQLite3Statement insert = prepare(themeDb, sql);
        insert.Bind(1, title);
        runStatement(themeDb, insert, sql);
        newId = static_cast<int>(themeDb.GetLastRowId().GetValue());
        for (const auto& entry : source->values)
        {
            const auto property = propertyIds.find(entry.first);
            if (property != propertyIds.end())
                writeThemeValue(property->second, newId, source->getValueString(entry.first), true);
        }
        transaction.commit();
    }
    // Read back from the stored rows, so the new theme holds its own id and starts unmodified.
    std::unique_ptr<MultiGraphTheme> copy = LoadThemeValues(newId);
    MultiGraphTheme* result = copy.get();
    themes[newId] = std::move(copy);
    return result;
}

void MultiGraphDescManager::DeleteTheme(int id)
{
    if (!themeDb.IsOpen())
        return;
    // A theme that is not loaded is not deleted from the database either.
    const auto found = themes.find(id);
    if (found == themes.end())
        return;
    SQLiteTransaction transaction(themeDb);
    // The theme row and its values go in one transaction, so no values are left behind under an id
    // without a theme.
    runUpdate(themeDb, wxString::Format("delete from profiles where id=%i;", id));
    runUpdate(themeDb, wxString::Format("delete from tvalues where profile_id=%i;", id));
    transaction.commit();
    themes.erase(found);
}
