/*
 * Serves gauge descriptors and widget settings from two separate SQLite stores. The constructor
 * opens the settings store, while the descriptor store stays closed until LoadDescriptors opens it
 * and copies descriptors, coloured areas and symbols into memory. Later edits go straight to the
 * database, and the look-up methods query it afresh instead of using the copies. Helpers let
 * wxSQLite3Exception pass upwards; the public methods catch it and turn it into a return code, a
 * log line and, in some of them, the stored last error. Values are mostly written as text and read
 * back by the storage class SQLite gives them.
 */
#include "viewers/widgets/GaugeDescManagerSQL.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "toolkit/drawing/DrawHelper.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "viewers/widgets/ColoredArea.h"

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
// Tells a stored colour from ordinary text in the same kind of column: settingToText writes it as
// a prefix and settingFromText looks for it, so changing it makes colours already stored read back
// as plain strings.
const wxString kColourMark = wxS("@wxColor@");

// Form A of the failure lines: where it happened, not what the database said.
void logCaught(const char* operation, int line)
{
    Logger::logMessage(Logger::LEVEL_ERROR, "%s() in line:%d SQlite3Exception catched", operation, line);
}

// Form B: the statement, then the database's message.
void logQuery(const char* operation, int line, const wxString& query, const wxSQLite3Exception& e)
{
    Logger::logMessage(Logger::LEVEL_ERROR, "%s() in line:%d qs=%s", operation, line, query);
    Logger::logMessage(Logger::LEVEL_ERROR, "exception: %s", e.GetMessage());
}

// A column value by the storage class of this row; NULL and blobs give the null variant.
wxVariant columnValue(wxSQLite3ResultSet& row, int column)
{
    switch (row.GetColumnType(column))
    {
    case WXSQLITE_INTEGER:
        return wxVariant(static_cast<long>(row.GetInt64(column).GetValue()));
    case WXSQLITE_FLOAT:
        return wxVariant(row.GetDouble(column));
    case WXSQLITE_TEXT:
        return wxVariant(wxSqliteHelper::ReadText(row, column));
    default:
        // LoadDescriptors and GetGaugeSettings test for this null and leave the entry out, so a
        // NULL column ends up as an absent key.
        return wxVariant();
    }
}

// Locale-free and exact: the shortest text that reads back as the same double.
wxString numberText(double value)
{
    // Fifteen digits are enough for 0.1, which comes out as "0.1" on the first pass. The sum 0.1 +
    // 0.2 prints as "0.3" at 15 and 16 digits, reads back as a different double, and is settled at
    // 17 as "0.30000000000000004".
    for (int precision = 15; precision <= 17; ++precision)
    {
        std::ostringstream out;
        // Both streams need the classic locale: under one with a decimal comma the text would hold
        // "0,1", which SQLite does not read as a number.
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        std::istringstream in(out.str());
        in.imbue(std::locale::classic());
        double back = 0;
        in >> back;
        // Seventeen digits identify every finite double. The second test also ends the loop for
        // NaN, which compares unequal even to itself.
        if (back == value || precision == 17)
            return wxString::FromUTF8(out.str());
    }
    return wxString();
}

// Doubles go through numberText so that they lose no digits and take no decimal comma; every other
// type uses the variant's own text.
wxString valueText(const wxVariant& value)
{
    if (value.GetType() == wxS("double"))
        return numberText(value.GetDouble());
    return value.MakeString();
}

bool tableExists(wxSQLite3Database& db, const wxString& table)
{
    wxSQLite3Statement query = db.PrepareStatement("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?;");
    query.Bind(1, table);
    wxSQLite3ResultSet rows = query.ExecuteQuery();
    return rows.NextRow();
}

// Meant for catch blocks. With autocommit on there is no transaction to undo, either because Begin
// itself failed or because SQLite has already rolled back, and a Rollback would then throw. A
// second exception is swallowed so that the caller can finish its own clean-up and return false.
void rollBack(wxSQLite3Database& db)
{
    try
    {
        if (!db.GetAutoCommit())
            db.Rollback();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

// Keys in a fixed order; "id" is the row's own.
std::vector<wxString> descriptorKeys(const QUORGaugeDesc& descriptor)
{
    std::vector<wxString> keys;
    for (const auto& entry : descriptor.m_properties)
    {
        if (entry.first != wxS("id"))
            keys.push_back(entry.first);
    }
    // The property map has no defined order; sorting gives the same SQL text for the same set of
    // properties. Callers build the column list and bind the values from this one vector, which
    // keeps the n-th mark and the n-th value together.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Appends without clearing, so areas already in the array stay in front. Columns are read by name:
// the query has to supply min, max, colorname and id.
void appendAreas(wxSQLite3ResultSet& rows, ColoredAreaRefArray& areas)
{
    while (rows.NextRow())
        areas.Add(ColoredArea(rows.GetDouble("min"), rows.GetDouble("max"),
                              wxSqliteHelper::ReadText(rows, "colorname"), rows.GetInt("id")));
}
} // namespace

// A settings store that cannot be opened is only logged. The object is still constructed, and
// GetGaugeSettings and SaveGaugeSettings then answer -1.
GaugeDescManagerSQL::GaugeDescManagerSQL(MTConfigData* configData)
    : GaugeDescManager(configData)
    , m_descDb(std::make_unique<wxSQLite3Database>())
    , m_settingsDb(std::make_unique<wxSQLite3Database>())
{
    settingsPath = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "GaugesSettings.db";
    try
    {
        // Its tables are named after the gauge kinds; every one keys its rows by gauge.
        wxSqliteHelper::StoreShape shape;
        shape.ownColumn = wxS("gauge_id");
        wxSqliteHelper::OpenStore(*m_settingsDb, settingsPath, shape);
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(Logger::LEVEL_ERROR, "GaugeDescManagerSQL: cannot open %s: %s", settingsPath,
                           e.GetMessage());
    }
}

GaugeDescManagerSQL::~GaugeDescManagerSQL() = default;

void GaugeDescManagerSQL::SetLastError(const wxSQLite3Exception& e)
{
    // The low byte is SQLite's primary result code; extended codes carry detail above it. For
    // example 2067, a broken UNIQUE constraint, is 8 * 256 + 19 and is kept as 19, the general
    // constraint error.
    lastErrorCode = e.GetErrorCode() & 0xff;
    lastErrorMessage = e.GetMessage();
}

bool GaugeDescManagerSQL::isDescriptorOpen() const
{
    return m_descDb && m_descDb->IsOpen();
}

// Column names cannot be bound as parameters, so the look-ups that take one from the caller check
// it here before putting it into SQL. The comparison is case-sensitive, and an unknown table
// yields no rows and therefore false. Database errors pass to the caller's try block.
bool GaugeDescManagerSQL::hasColumn(const wxString& table, const wxString& column) const
{
    wxSQLite3ResultSet rows = m_descDb->ExecuteQuery("PRAGMA table_info(" + wxSqliteHelper::QuoteIdentifier(table) + ");");
    while (rows.NextRow())
    {
        if (wxSqliteHelper::ReadText(rows, "name") == column)
            return true;
    }
    return false;
}

// The lists are emptied before the path is examined. A refused extension therefore leaves them
// empty while the previous connection stays in place, and a database error part way through
// returns false but keeps what had been read so far.
bool GaugeDescManagerSQL::LoadDescriptors(const wxString& path)
{
    FunctionTimeLogger timer("GaugeDescManagerSQL::LoadDescriptors", false);
    // The manager owns these descriptors, including those handed over through AddGaugeDescriptor,
    // so a pointer kept elsewhere is invalid after a reload.
    for (QUORGaugeDesc* descriptor : m_descriptors)
        delete descriptor;
    m_descriptors.clear();
    m_symbols.clear();

    const wxString ext = wxFileName(path).GetExt();
    Logger::logMessage(Logger::LEVEL_MESSAGE, "GaugeDescManagerSQL::LoadDescriptors fn.GetExt()=%s db name: %s", ext,
                       path);
    // GetExt gives the extension without its dot and in its original case, so "gauges.DB" is
    // refused.
    if (ext != wxS("db") && ext != wxS("s3db"))
    {
        wxStringToStringHashMap parameters;
        parameters["filename"] = path;
        parameters["type"] = wxS("gauge descriptor");
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg(wxS("db_file_bad_ext"), &parameters));
        return false;
    }

    bool loaded = true;
    try
    {
        m_descDb = std::make_unique<wxSQLite3Database>();
        // The program never adds to the descriptor tables: a file without them is no store of
        // descriptors, and the shipped one takes its place.
        wxSqliteHelper::StoreShape shape;
        for (const char* table : {"descriptors", "colored_areas", "symbols", "symbolgroups"})
            shape.tables.Add(table);
        shape.fixed = true;
        wxSqliteHelper::OpenStore(*m_descDb, path, shape);
        wxSQLite3ResultSet rows = m_descDb->ExecuteQuery("select * from descriptors order by name asc;");
        while (rows.NextRow())
        {
            auto* descriptor = new QUORGaugeDesc;
            // Stored before it is filled, so that an exception in the middle of a row leaves the
            // descriptor owned by the list and not leaked.
            m_descriptors.push_back(descriptor);
            for (int i = 0; i < rows.GetColumnCount(); ++i)
            {
                const wxVariant value = columnValue(rows, i);
                // Each column name becomes a property key, whatever columns the table has, and
                // descriptorKeys later offers the same keys for saving. A NULL column gives no
                // property, so an update does not mention that column unless someone sets it.
                if (!value.IsNull())
                    descriptor->m_properties[rows.GetColumnName(i)] = value;
            }
            wxSQLite3ResultSet areas = m_descDb->ExecuteQuery(
                wxString::Format("select * from colored_areas where desc_id=%i order by min asc;", rows.GetInt("id")));
            while (areas.NextRow())
                descriptor->m_coloredAreas.Add(new ColoredArea(areas.GetDouble("min"), areas.GetDouble("max"),
                                                               wxSqliteHelper::ReadText(areas, "colorname"),
                                                               areas.GetInt("id")));
        }
        // The inner join leaves out a symbol whose group_id matches no group.
        wxSQLite3ResultSet symbols = m_descDb->ExecuteQuery(
            "select s.name, s.type, s.title, g.title as groupname from symbols s inner join symbolgroups g on "
            "g.id = s.group_id order by groupname asc;");
        while (symbols.NextRow())
        {
            // The indexes follow the select list: 0 is name, 1 type, 2 title and 3 groupname. The
            // record takes type first, hence 1 before 0.
            GaugeSymbolRecord record{wxSqliteHelper::ReadText(symbols, 1), wxSqliteHelper::ReadText(symbols, 0),
                                     wxSqliteHelper::ReadText(symbols, 2), wxSqliteHelper::ReadText(symbols, 3)};
            // Keyed by name, so of two symbols with the same name the one read later, in group
            // order, replaces the other.
            m_symbols[record.name] = record;
        }
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual bool GaugeDescManagerSQL::LoadDescriptors", __LINE__);
        loaded = false;
    }
    Logger::logMessage(Logger::LEVEL_MESSAGE, "GaugeDescManagerSQL::LoadDescriptors() END");
    return loaded;
}

bool GaugeDescManagerSQL::SaveDescriptors()
{
    // There is nothing left to flush: SaveGaugeDescriptor, AddGaugeDescriptor and
    // ManageColoredArea each write to the database when called.
    return true;
}

wxString GaugeDescManagerSQL::GetStorageType() const
{
    return wxS("SQL");
}

// With insert set, every area becomes a new row under descriptorId; otherwise each area updates
// the row of its own id and descriptorId is not used. It opens no transaction of its own, and
// failure leaves as an exception, not as a false result, so callers need Begin and a rollback
// around it.
bool GaugeDescManagerSQL::writeAreas(QUORGaugeDesc* descriptor, bool insert, long descriptorId)
{
    for (size_t i = 0; i < descriptor->m_coloredAreas.GetCount(); ++i)
    {
        ColoredArea& area = descriptor->m_coloredAreas[i];
        wxSQLite3Statement statement = m_descDb->PrepareStatement(
            insert ? wxString::Format("insert into colored_areas (min, max, colorname, desc_id) values (?, ?, ?, %ld);",
                                      descriptorId)
                   : wxString::Format("update colored_areas set min=?, max=?, colorname=? where id=%i;", area.id));
        statement.Bind(1, numberText(area.min));
        statement.Bind(2, numberText(area.max));
        statement.Bind(3, area.colorname);
        statement.ExecuteUpdate();
        // The new row id has to be read before the next insert replaces it. Later updates and
        // deletes find the area's row by this id.
        if (insert)
            area.id = static_cast<int32_t>(m_descDb->GetLastRowId().GetValue());
    }
    return true;
}

bool GaugeDescManagerSQL::SaveGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    if (!isDescriptorOpen() || descriptor == nullptr)
        return false;
    const auto idEntry = descriptor->m_properties.find(wxS("id"));
    const long id = idEntry == descriptor->m_properties.end() ? -1 : idEntry->second.GetLong();
    try
    {
        // The descriptor row and its areas change together or not at all. After a rollback the
        // object in memory still holds the edited values.
        m_descDb->Begin();
        const std::vector<wxString> keys = descriptorKeys(*descriptor);
        if (!keys.empty())
        {
            wxString sql = "update descriptors set ";
            // Names are quoted into the text and values are bound. With keys "name" and "type" and
            // id 7 the statement sets name=?, type=? where id=7.
            for (size_t i = 0; i < keys.size(); ++i)
                sql += (i ? ", " : "") + wxSqliteHelper::QuoteIdentifier(keys[i]) + "=?";
            sql += wxString::Format(" where id=%ld;", id);
            wxSQLite3Statement statement = m_descDb->PrepareStatement(sql);
            // SQLite counts parameters from 1, the vector from 0.
            for (size_t i = 0; i < keys.size(); ++i)
                statement.Bind(static_cast<int>(i + 1), valueText(descriptor->m_properties[keys[i]]));
            statement.ExecuteUpdate();
        }
        writeAreas(descriptor, false, id);
        m_descDb->Commit();
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        rollBack(*m_descDb);
        logCaught("virtual bool GaugeDescManagerSQL::SaveGaugeDescriptor", __LINE__);
        return false;
    }
}

// Ownership depends on the result: on true the manager keeps the descriptor and deletes it at the
// next load, on false it still belongs to the caller.
bool GaugeDescManagerSQL::AddGaugeDescriptor(QUORGaugeDesc* descriptor)
{
    if (!isDescriptorOpen() || descriptor == nullptr)
        return false;
    const wxString name = descriptor->getName();
    // writeAreas overwrites the ids while it inserts. If the third of three areas fails, the first
    // two already carry ids of rows that the rollback removes, so the catch block puts the old
    // ones back.
    std::vector<int32_t> oldAreaIds;
    for (size_t i = 0; i < descriptor->m_coloredAreas.GetCount(); ++i)
        oldAreaIds.push_back(descriptor->m_coloredAreas[i].id);
    try
    {
        wxSQLite3Statement taken = m_descDb->PrepareStatement("select count(*) from descriptors where name=?;");
        taken.Bind(1, name);
        // Checked before Begin, so this early return leaves no transaction open.
        if (taken.ExecuteScalar() > 0)
        {
            // The log shows HTML; the box shows plain text.
            const wxString content = "<b>The '" + StringHelper::escapeHtml(name) +
                                     "' descriptor name is alredy exist!</b></font><br>Please choose an other one!";
            const wxString text = "The '" + name + "' descriptor name is alredy exist!\nPlease choose an other one!";
            UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "descriptor_name_taken", text, content));
            wxMessageBox(text, "Message", wxOK | wxCENTRE);
            return false;
        }
        m_descDb->Begin();
        const std::vector<wxString> keys = descriptorKeys(*descriptor);
        wxString sql = "insert into descriptors ";
        // SQL does not allow an empty column list; "default values" still creates the row, and
        // with it an id for the areas.
        if (keys.empty())
            sql += "default values;";
        else
        {
            wxString columns;
            wxString marks;
            for (size_t i = 0; i < keys.size(); ++i)
            {
                columns += (i ? ", " : "") + wxSqliteHelper::QuoteIdentifier(keys[i]);
                marks += i ? ", ?" : "?";
            }
            sql += "(" + columns + ") values (" + marks + ");";
        }
        wxSQLite3Statement insert = m_descDb->PrepareStatement(sql);
        for (size_t i = 0; i < keys.size(); ++i)
            insert.Bind(static_cast<int>(i + 1), valueText(descriptor->m_properties[keys[i]]));
        insert.ExecuteUpdate();
        // Must be read before writeAreas, whose own inserts change the last row id.
        const long id = static_cast<long>(m_descDb->GetLastRowId().GetValue());
        writeAreas(descriptor, true, id);
        m_descDb->Commit();
        // The object and the list are touched only after the commit has succeeded, so a failed
        // write leaves neither with a descriptor the database lacks.
        descriptor->m_properties["id"] = wxVariant(id);
        m_descriptors.push_back(descriptor);
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        rollBack(*m_descDb);
        for (size_t i = 0; i < oldAreaIds.size(); ++i)
            descriptor->m_coloredAreas[i].id = oldAreaIds[i];
        logCaught("virtual bool GaugeDescManagerSQL::AddGaugeDescriptor", __LINE__);
        return false;
    }
}

// Only the database row and, for an addition, area->id change here; the caller looks after its own
// list of areas. The result is 0 when the statement ran, -1 for a closed store or a database
// error, and -2 for any other code or a null area. A deletion ignores descriptorId.
short GaugeDescManagerSQL::ManageColoredArea(short code, ColoredArea* area, int descriptorId)
{
    // -1 for nothing written, so the dialog never keeps an area the file does not hold.
    if (!isDescriptorOpen())
        return -1;
    if ((code != wxID_DELETE && code != wxID_ADD) || area == nullptr)
        return -2;
    try
    {
        if (code == wxID_DELETE)
        {
            m_descDb->ExecuteUpdate(wxString::Format("delete from colored_areas where id=%i;", area->id));
            return 0;
        }
        wxSQLite3Statement insert = m_descDb->PrepareStatement(
            wxString::Format("insert into colored_areas (min, max, colorname, desc_id) values (?, ?, ?, %i);", descriptorId));
        insert.Bind(1, numberText(area->min));
        insert.Bind(2, numberText(area->max));
        insert.Bind(3, area->colorname);
        insert.ExecuteUpdate();
        area->id = static_cast<int32_t>(m_descDb->GetLastRowId().GetValue());
        return 0;
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual short int GaugeDescManagerSQL::ManageColoredArea", __LINE__);
        return -1;
    }
}

// Appends descriptor types first and then the symbol types not yet listed, so the whole is not
// sorted: descriptor types A and C with symbol types B and C give A, C, B. An error part way
// leaves the types added so far.
void GaugeDescManagerSQL::GetTypeList(wxArrayString& types) const
{
    if (!isDescriptorOpen())
        return;
    try
    {
        wxSQLite3ResultSet described = m_descDb->ExecuteQuery("select distinct type from descriptors order by type asc;");
        while (described.NextRow())
            types.Add(wxSqliteHelper::ReadText(described, 0));
        wxSQLite3ResultSet symbols = m_descDb->ExecuteQuery("select distinct type from symbols order by type asc;");
        while (symbols.NextRow())
        {
            const wxString type = wxSqliteHelper::ReadText(symbols, 0);
            if (types.Index(type) == wxNOT_FOUND)
                types.Add(type);
        }
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void GaugeDescManagerSQL::GetTypeList", __LINE__);
    }
}

// Appends to the caller's array without clearing it; an error is only logged.
void GaugeDescManagerSQL::GetSymbolGroupList(wxArrayString& groups) const
{
    if (!isDescriptorOpen())
        return;
    try
    {
        wxSQLite3ResultSet rows = m_descDb->ExecuteQuery("select title from symbolgroups order by title asc;");
        while (rows.NextRow())
            groups.Add(wxSqliteHelper::ReadText(rows, 0));
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void GaugeDescManagerSQL::GetSymbolGroupList", __LINE__);
    }
}

// True means that the symbol was inserted, even if creating the matching descriptor afterwards
// failed.
bool GaugeDescManagerSQL::AddSymbol(const wxString& name, const wxString& type, const wxString& title,
                                    const wxString& group)
{
    if (!isDescriptorOpen())
        return false;
    int typeCount = 0;
    try
    {
        wxSQLite3Statement groupQuery = m_descDb->PrepareStatement("select id from symbolgroups where title=?;");
        groupQuery.Bind(1, group);
        wxSQLite3ResultSet groupRow = groupQuery.ExecuteQuery();
        // Thrown so that a missing group takes the same path as a database error: a user log
        // entry, the last error set, and false.
        if (!groupRow.NextRow())
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no symbol group '" + group + "'");
        const int groupId = groupRow.GetInt(0);
        wxSQLite3Statement count = m_descDb->PrepareStatement("select count(*) from descriptors where type=?;");
        count.Bind(1, type);
        typeCount = count.ExecuteScalar();
        wxSQLite3Statement insert = m_descDb->PrepareStatement(
            wxString::Format("insert into symbols (name, type, title, group_id) values (?, ?, ?, %i);", groupId));
        insert.Bind(1, name);
        insert.Bind(2, type);
        insert.Bind(3, title);
        insert.ExecuteUpdate();
        lastErrorCode = 0;
        lastErrorMessage.clear();
    }
    catch (const wxSQLite3Exception& e)
    {
        UserLog::log(UserLog::KIND_ERROR, e.GetMessage());
        SetLastError(e);
        return false;
    }
    Logger::logMessage(Logger::LEVEL_MESSAGE, "typecnt=%i", typeCount);
    // Look-ups by symbol name reach a descriptor through the shared type, so the first symbol of a
    // type without descriptors brings one along. A symbol "Oil" of type "Temp" gets the descriptor
    // name "OilTempGauge".
    if (typeCount == 0)
    {
        auto* descriptor = new QUORGaugeDesc;
        descriptor->setName(name + type + "Gauge");
        descriptor->setType(type);
        // The name may be taken or the insert may fail; the descriptor was then not adopted and
        // has to be freed here.
        if (!AddGaugeDescriptor(descriptor))
            delete descriptor;
    }
    return true;
}

// Runs a query with one bound value and returns the first column of the first row. A null variant
// can mean a closed store, no match, a NULL column or an error. The last error helps to tell them
// apart only when clearsLastError is set, since otherwise an older error survives a successful
// call. A closed store does not touch it.
wxVariant GaugeDescManagerSQL::lookUpValue(const char* operation, int line, const std::function<wxString()>& makeQuery,
                                           const wxString& bound, bool clearsLastError)
{
    if (!isDescriptorOpen())
        return wxNullVariant;
    wxString sql;
    try
    {
        // Called inside the try block so that the column checks in makeQuery may throw. In that
        // case sql is still empty when the failure is logged.
        sql = makeQuery();
        wxSQLite3Statement query = m_descDb->PrepareStatement(sql);
        query.Bind(1, bound);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        if (clearsLastError)
        {
            lastErrorCode = 0;
            lastErrorMessage.clear();
        }
        return rows.NextRow() ? columnValue(rows, 0) : wxVariant();
    }
    catch (const wxSQLite3Exception& e)
    {
        logQuery(operation, line, sql, e);
        SetLastError(e);
        return wxNullVariant;
    }
}

// Several descriptors may share the symbol's type; ordering by id with limit 1 picks the lowest
// id, so the answer is repeatable.
wxVariant GaugeDescManagerSQL::GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column)
{
    const auto makeQuery = [this, &column]() -> wxString {
        if (!hasColumn("descriptors", column))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no descriptor column '" + column + "'");
        return "select d." + wxSqliteHelper::QuoteIdentifier(column) +
               " from descriptors d inner join symbols s on s.type = d.type where s.name=? order by d.id limit 1;";
    };
    return lookUpValue("virtual wxVariant GaugeDescManagerSQL::GetGaugeDescFieldBySymbolName", __LINE__, makeQuery,
                       symbolName, true);
}

// The join means that a descriptor is found only if at least one symbol has its type. The value is
// bound as text, and SQLite converts it for the comparison when the column has numeric affinity.
// This look-up leaves an earlier last error standing on success.
wxVariant GaugeDescManagerSQL::GetGaugeDescFieldByAnyField(const wxString& column, const wxVariant& value,
                                                           const wxString& wantedColumn)
{
    const auto makeQuery = [this, &column, &wantedColumn]() -> wxString {
        if (!hasColumn("descriptors", column) || !hasColumn("descriptors", wantedColumn))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no descriptor column '" + column + "' or '" + wantedColumn + "'");
        return "select d." + wxSqliteHelper::QuoteIdentifier(wantedColumn) +
               " from descriptors d inner join symbols s on s.type = d.type and d." +
               wxSqliteHelper::QuoteIdentifier(column) + "=? order by d.id limit 1;";
    };
    return lookUpValue("virtual wxVariant GaugeDescManagerSQL::GetGaugeDescFieldByAnyField", __LINE__, makeQuery,
                       valueText(value), false);
}

// Reads the symbols table alone, so it also answers for a symbol whose type has no descriptor.
wxVariant GaugeDescManagerSQL::GetSymbolFieldBySymbolName(const wxString& symbolName, const wxString& column)
{
    const auto makeQuery = [this, &column]() -> wxString {
        if (!hasColumn("symbols", column))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no symbol column '" + column + "'");
        return "select " + wxSqliteHelper::QuoteIdentifier(column) + " from symbols where name=? limit 1;";
    };
    return lookUpValue("virtual wxVariant GaugeDescManagerSQL::GetSymbolFieldBySymbolName", __LINE__, makeQuery,
                       symbolName, true);
}

// An unknown symbol is not an error: the subquery gives NULL, desc_id = NULL matches no row, and
// the result is true with nothing added.
bool GaugeDescManagerSQL::GetColoredAreasBySymbolName(const wxString& symbolName, ColoredAreaRefArray& areas)
{
    if (!isDescriptorOpen())
        return false;
    const wxString sql = "select * from colored_areas where desc_id = (select d.id from descriptors d inner join "
                         "symbols s on s.type = d.type where s.name=? limit 1) order by min asc;";
    try
    {
        wxSQLite3Statement query = m_descDb->PrepareStatement(sql);
        query.Bind(1, symbolName);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        appendAreas(rows, areas);
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        logQuery("virtual bool GaugeDescManagerSQL::GetColoredAreasBySymbolName", __LINE__, sql, e);
        SetLastError(e);
        return false;
    }
}

// Unlike GetGaugeDescFieldByAnyField it does not join symbols, so a descriptor whose type no
// symbol uses is found as well. No matching descriptor gives true with nothing added.
bool GaugeDescManagerSQL::GetColoredAreaByAnyField(const wxString& column, const wxVariant& value,
                                                   ColoredAreaRefArray& areas)
{
    if (!isDescriptorOpen())
        return false;
    wxString sql;
    try
    {
        if (!hasColumn("descriptors", column))
            throw wxSQLite3Exception(WXSQLITE_ERROR, "no descriptor column '" + column + "'");
        sql = "select * from colored_areas where desc_id = (select id from descriptors where " +
              wxSqliteHelper::QuoteIdentifier(column) + "=? limit 1) order by min asc;";
        wxSQLite3Statement query = m_descDb->PrepareStatement(sql);
        query.Bind(1, valueText(value));
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        appendAreas(rows, areas);
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        logQuery("virtual bool GaugeDescManagerSQL::GetColoredAreaByAnyField", __LINE__, sql, e);
        SetLastError(e);
        return false;
    }
}

// A colour is stored as the mark plus two hex digits per channel: red 255, green 128, blue 0
// becomes "@wxColor@#ff8000". Alpha is not kept.
wxString GaugeDescManagerSQL::settingToText(const wxVariant& value)
{
    if (value.GetType() == wxS("wxColour"))
    {
        wxColour colour;
        // Here the operator copies out of the variant into the colour; in settingFromText the same
        // operator fills a variant from a colour. The left side is the target in both.
        colour << value;
        if (!colour.IsOk())
            return wxString();
        return kColourMark + wxString::Format("#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue());
    }
    return valueText(value);
}

wxVariant GaugeDescManagerSQL::settingFromText(const wxString& text)
{
    // Unmarked text comes back unchanged as a string variant, whatever type the setting had when
    // it was saved.
    if (!text.StartsWith(kColourMark))
        return wxVariant(text);
    // A damaged colour is not taken, like NULL: the widget keeps its own.
    const wxColour parsed = DrawHelper::parseRgba(text.Mid(kColourMark.length()));
    if (!parsed.IsOk())
        return wxVariant();
    wxVariant colour;
    colour << parsed;
    return colour;
}

// Called on the first save for a gauge type. The columns come from that one gauge's settings;
// SaveGaugeSettings checks for columns that later gauges need.
bool GaugeDescManagerSQL::CreateGSTable(wxSQLite3Database* db, const wxString& table, const wxVariantHash& settings)
{
    if (db == nullptr || table.empty() || settings.empty())
        return false;
    // UNIQUE holds the table to one row per gauge id, which is what lets SaveGaugeSettings choose
    // between update and insert.
    wxString sql = "CREATE TABLE " + wxSqliteHelper::QuoteIdentifier(table) + " (gauge_id INTEGER UNIQUE NULL, ";
    for (const auto& entry : settings)
    {
        const wxString type = wxSqliteHelper::GetSqlType(entry.second.GetType());
        // gauge_id is already declared above, and a second column of that name would make the
        // statement fail. Types without an SQL counterpart get no column here.
        if (type != wxS("unknown") && entry.first != wxS("gauge_id"))
            sql += wxSqliteHelper::QuoteIdentifier(entry.first) + " " + type + ", ";
    }
    // Cuts the last comma and space. There is one to cut even if every setting was skipped,
    // because the gauge_id part ends with them too.
    sql.RemoveLast(2);
    sql += ");";
    Logger::log(Logger::LEVEL_MESSAGE, "CreateGSTable qs=" + sql);
    try
    {
        db->ExecuteUpdate(sql);
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_ERROR, "GaugeDescManagerSQL::CreateGSTable() " + e.GetMessage());
        return false;
    }
}

// Returns 0 when a row was read, -1 for a closed store, -2 when the type has no table yet, and -3
// for no row or a database error. Stored values overwrite entries of the same name and the others
// stay, so a caller can fill in defaults beforehand.
int GaugeDescManagerSQL::GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings)
{
    if (!m_settingsDb || !m_settingsDb->IsOpen())
        return -1;
    try
    {
        if (!tableExists(*m_settingsDb, typeName))
            return -2;
        wxSQLite3ResultSet row = m_settingsDb->ExecuteQuery(
            wxString::Format("select * from %s where gauge_id=%i;", wxSqliteHelper::QuoteIdentifier(typeName), gaugeId));
        if (!row.NextRow())
            return -3;
        for (int i = 0; i < row.GetColumnCount(); ++i)
        {
            wxVariant value = columnValue(row, i);
            // Only text can carry the colour mark; integers and floats are used as they are.
            if (value.GetType() == wxS("string"))
                value = settingFromText(value.GetString());
            // A NULL column or a damaged colour leaves the caller's entry alone. The row's
            // gauge_id is not filtered out, so it lands in settings too.
            if (!value.IsNull())
                settings[row.GetColumnName(i)] = value;
        }
        return 0;
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual int GaugeDescManagerSQL::GetGaugeSettings", __LINE__);
        return -3;
    }
}

// Gauge ids start at 1; zero and below are refused with -1. Empty settings fail if the table does
// not exist, because CreateGSTable refuses them, but with a table present they succeed.
int GaugeDescManagerSQL::SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings)
{
    if (gaugeId <= 0 || !m_settingsDb || !m_settingsDb->IsOpen())
        return -1;
    try
    {
        if (!tableExists(*m_settingsDb, typeName) && !CreateGSTable(m_settingsDb.get(), typeName, settings))
            return -1;
        const wxString table = wxSqliteHelper::QuoteIdentifier(typeName);
        // The result set is a temporary that ends with this statement, so no select is still open
        // on the table when the column checks and the write follow.
        const bool hasRow =
            m_settingsDb->ExecuteQuery(wxString::Format("select * from %s where gauge_id=%i;", table, gaugeId)).NextRow();
        std::vector<wxString> names;
        for (const auto& entry : settings)
        {
            // Settings that came from GetGaugeSettings contain this key. The row is chosen by the
            // gaugeId argument, and letting the key through would name the column twice in the
            // insert.
            if (entry.first == wxS("gauge_id"))
                continue;
            names.push_back(entry.first);
            // The table may have been created from a gauge with fewer settings, and the statement
            // below needs a column for every name collected here.
            wxSqliteHelper::ColumnExists(m_settingsDb.get(), typeName, entry.first, true,
                                         wxSqliteHelper::GetSqlType(entry.second.GetType()));
        }
        wxString sql;
        if (hasRow)
        {
            // An update with an empty set list is not valid SQL, and the row already exists, so
            // there is nothing to write.
            if (names.empty())
                return 0;
            sql = "update " + table + " set ";
            for (size_t i = 0; i < names.size(); ++i)
                sql += (i ? ", " : "") + wxSqliteHelper::QuoteIdentifier(names[i]) + "=?";
            sql += wxString::Format(" where gauge_id=%i;", gaugeId);
        }
        else
        {
            // The id goes in as a literal, so the marks belong to the settings alone: gauge 4 with
            // settings a and b gives (gauge_id, a, b) values (4, ?, ?), and parameter 1 is a.
            // Without settings the row holds just its id.
            wxString columns = "gauge_id";
            wxString marks = wxString::Format("%i", gaugeId);
            for (const wxString& name : names)
            {
                columns += ", " + wxSqliteHelper::QuoteIdentifier(name);
                marks += ", ?";
            }
            sql = "insert into " + table + " (" + columns + ") values (" + marks + ");";
        }
        wxSQLite3Statement statement = m_settingsDb->PrepareStatement(sql);
        for (size_t i = 0; i < names.size(); ++i)
            statement.Bind(static_cast<int>(i + 1), settingToText(settings[names[i]]));
        // The whole row is written by one statement, which SQLite applies completely or not at
        // all, so no explicit transaction is needed.
        statement.ExecuteUpdate();
        return 0;
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual int GaugeDescManagerSQL::SaveGaugeSettings", __LINE__);
        return -1;
    }
}
