#include "common/wxSqliteHelper.h"

#include "common/FileHelper.h"
#include "common/Logger.h"
#include "common/QuorMessageHashHelper.h"
#include "common/UserLog.h"
#include "common/wxSQLite3ExceptionEx.h"

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/wxsqlite3.h>

namespace
{
// A connection of the helper's own to a file, closed on every way out.
class OwnConnection
{
public:
    explicit OwnConnection(const wxString& path)
    {
        try
        {
            m_db.Open(path);
        }
        catch (const wxSQLite3Exception& e)
        {
            throw wxSQLite3ExceptionEx(e, path, wxString());
        }
    }
    wxSQLite3Database* get() { return &m_db; }

private:
    wxSQLite3Database m_db;
};

// Ends an open transaction; a failure here must not hide the one that led to it.
void rollbackQuietly(wxSQLite3Database* db)
{
    try
    {
        if (!db->GetAutoCommit())
            db->Rollback();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "wxSqliteHelper::ExecuteFromFile rollback fail" + e.GetMessage());
    }
}

void execute(wxSQLite3Database* db, const wxString& sql)
{
    wxSQLite3ExceptionEx::Guard(db, sql, [&] { db->ExecuteUpdate(sql); });
}

bool tableExists(wxSQLite3Database* db, const wxString& table, const wxString& schema)
{
    return wxSQLite3ExceptionEx::Guard(db, wxString(), [&] { return db->TableExists(table, schema); });
}
}

bool wxSqliteHelper::DatabaseCheck(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema)
{
    const wxString prefix = schema.empty() ? wxString() : schema + ".";
    for (const auto& entry : tables)
    {
        const wxString& table = entry.first;
        const ColumnDescArray& columns = entry.second;
        if (columns.IsEmpty())
            continue;
        size_t first = 0;
        if (!tableExists(db, table, schema))
        {
            execute(db, "create table " + prefix + table + " ( " + columns[0].GetColDefStr() + " );");
            first = 1;
        }
        for (size_t i = first; i < columns.GetCount(); ++i)
        {
            if (HasColumn(db, schema.empty() ? wxString("main") : schema, table, columns[i].m_name))
                continue;
            try
            {
                db->ExecuteUpdate("alter table " + prefix + table + " add column " + columns[i].GetColDefStr() + " ;");
            }
            catch (const wxSQLite3Exception& e)
            {
                Logger::log(Logger::LEVEL_MESSAGE, "wxSqliteHelper::DatabaseCheck exception: " + e.GetMessage());
            }
        }
    }
    return true;
}

bool wxSqliteHelper::DatabaseCheckFile(const wxString& path, const TableColumnsHash& tables, const wxString& schema)
{
    OwnConnection connection(path);
    return DatabaseCheck(connection.get(), tables, schema);
}

bool wxSqliteHelper::CheckDbFile(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        UserLog::log(2, "File not found! " + path);
        return false;
    }
    const wxString ext = wxFileName(path).GetExt();
    if (ext == "db" || ext == "s3db")
        return true;
    UserLog::log(2, "Wrong database file! It must be *.db or *.s3db");
    return false;
}

bool wxSqliteHelper::IsDatabase(const wxString& path)
{
    OwnConnection connection(path);
    try
    {
        connection.get()->ExecuteQuery("SELECT * FROM sqlite_master WHERE type='table';");
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

bool wxSqliteHelper::CheckDbTable(const wxArrayString& tables, const wxString& path)
{
    OwnConnection connection(path);
    bool allThere = true;
    for (const wxString& table : tables)
    {
        if (tableExists(connection.get(), table, wxString()))
            continue;
        wxStringToStringHashMap params;
        params["file"] = path;
        params["table"] = table;
        UserLog::logMessage(QuorMessageHashHelper::GetQuorMsg("db_table_error_1", &params));
        allThere = false;
    }
    return allThere;
}

bool wxSqliteHelper::ColumnExists(wxSQLite3Database* db, const wxString& table, const wxString& column, bool add,
                                  const wxString& type)
{
    if (!tableExists(db, table, wxString()))
        return false;
    if (HasColumn(db, wxString(), table, column))
        return true;
    if (add)
    {
        try
        {
            db->ExecuteUpdate("ALTER TABLE " + QuoteIdentifier(table) + " ADD COLUMN " + QuoteIdentifier(column) +
                              " " + type + ";");
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::log(Logger::LEVEL_MESSAGE, "wxSqliteHelper::ColumnExists() " + e.GetMessage());
        }
    }
    return false;
}

wxString wxSqliteHelper::GetSqlType(const wxString& variantType)
{
    if (variantType == "string" || variantType == "wxColour")
        return "varchar(255)";
    if (variantType == "double")
        return "float";
    if (variantType == "long")
        return "integer";
    if (variantType == "bool")
        return "boolean";
    return "unknown";
}

void wxSqliteHelper::ReadRowToHash(wxSQLite3ResultSet& row, wxVariantHash& hash)
{
    const int count = row.GetColumnCount();
    for (int i = 0; i < count; ++i)
    {
        const wxString name = row.GetColumnName(i);
        switch (row.GetColumnType(i))
        {
        case WXSQLITE_INTEGER:
            hash[name] = wxVariant(static_cast<long>(row.GetInt(i)));
            break;
        case WXSQLITE_FLOAT:
            hash[name] = wxVariant(row.GetDouble(i));
            break;
        case WXSQLITE_TEXT:
            hash[name] = wxVariant(row.GetAsString(i));
            break;
        case WXSQLITE_NULL:
            hash[name] = wxVariant();
            break;
        default:
            break;
        }
    }
}

bool wxSqliteHelper::ExecuteFromFile(wxSQLite3Database* db, const wxString& path)
{
    const wxString text = FileHelper::readFile(path, wxConvAuto());
    wxArrayString lines;
    wxStringTokenizer tokens(text, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        const wxString line = tokens.GetNextToken();
        if (!wxString(line).Trim().Trim(false).empty())
            lines.Add(line);
    }

    wxSQLite3ExceptionEx::Guard(db, "BEGIN", [&] { db->Begin(); });
    for (const wxString& line : lines)
    {
        try
        {
            db->ExecuteUpdate(line);
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::log(Logger::LEVEL_MESSAGE, "wxSqliteHelper::ExecuteFromFile fail" + e.GetMessage());
            // A script that stops half-way would leave a schema no program version knows.
            rollbackQuietly(db);
            return false;
        }
    }
    try
    {
        db->Commit();
    }
    catch (const wxSQLite3Exception& e)
    {
        rollbackQuietly(db);
        throw wxSQLite3ExceptionEx(e, wxSQLite3ExceptionEx::DatabaseName(db), "COMMIT");
    }
    return true;
}

bool wxSqliteHelper::IsAttached(wxSQLite3Database* db, const wxString& schema)
{
    try
    {
        wxArrayString names;
        db->GetDatabaseList(names);
        return names.Index(schema, true) != wxNOT_FOUND;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

bool wxSqliteHelper::IsAttachedFile(wxSQLite3Database* db, const wxString& schema, const wxString& path)
{
    try
    {
        wxArrayString names;
        wxArrayString files;
        db->GetDatabaseList(names, files);
        return names.Index(schema, true) != wxNOT_FOUND && files.Index(path, true) != wxNOT_FOUND;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

void wxSqliteHelper::AttachDB(wxSQLite3Database* db, const wxString& schema, const wxString& path)
{
    if (IsAttachedFile(db, schema, path))
        return;
    try
    {
        wxSQLite3Statement attach = db->PrepareStatement("ATTACH DATABASE ? AS " + QuoteIdentifier(schema) + ";");
        attach.Bind(1, path);
        attach.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "static void wxSqliteHelper::AttachDB() in line:298 Coult not attach db " + schema);
    }
}

wxString wxSqliteHelper::EscapeString(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text)
    {
        if (c == '\\' || c == '\'' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

wxString wxSqliteHelper::QuoteIdentifier(const wxString& name)
{
    wxString quoted(name);
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

bool wxSqliteHelper::HasColumn(wxSQLite3Database* db, const wxString& schema, const wxString& table,
                               const wxString& column)
{
    // The wrapper as packaged lacks its metadata call; SQLite's table_info answers the same
    // question, with every name bound as a parameter.
    try
    {
        wxSQLite3Statement query = db->PrepareStatement(
            schema.empty() ? "SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE;"
                           : "SELECT count(*) FROM pragma_table_info(?1, ?3) WHERE name = ?2 COLLATE NOCASE;");
        query.Bind(1, table);
        query.Bind(2, column);
        if (!schema.empty())
            query.Bind(3, schema);
        return query.ExecuteScalar() > 0;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}
