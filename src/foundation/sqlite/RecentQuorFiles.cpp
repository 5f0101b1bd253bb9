#include "foundation/sqlite/RecentQuorFiles.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/sqlite/SQLiteFileConnection.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/datetime.h>
#include <wx/wxsqlite3.h>

namespace
{
const char* const kFileName = "recentfiles.db";

struct State
{
    wxString databaseDir;
    SQLiteFileConnection connection;
    wxArrayString logFiles;
    wxArrayString configFiles;
    int listCount = 10;
};

State& state()
{
    static State s;
    return s;
}

wxString databasePath()
{
    return state().databaseDir + DirHelper::getSeparator() + kFileName;
}

wxSQLite3Database& openConnection()
{
    State& s = state();
    const bool opening = !s.connection.isOpen();
    wxSQLite3Database& db = s.connection.get();
    // A record is written on the GUI thread, and under other disk traffic a commit's syncs
    // stalled it for up to a quarter of a second. Without them a commit is in the system's
    // hands as it returns: a crash of the program loses nothing and another copy of it reads
    // the row at once; only a power cut may lose the last records or spoil the file, which
    // the next start then replaces. This connection only: the file and its other users keep
    // their own setting.
    if (opening)
        db.ExecuteUpdate("PRAGMA synchronous = OFF;");
    return db;
}

// The open connection, or null while no database folder is set.
wxSQLite3Database* connection()
{
    if (state().databaseDir.empty())
        return nullptr;
    return &openConnection();
}

const char* kindOf(bool isLog)
{
    return isLog ? "log" : "cfg";
}

void readList(wxSQLite3Database* db, bool isLog, wxArrayString& list)
{
    list.Clear();
    if (!db)
        return;
    try
    {
        // Times are whole seconds; a file recorded later in the same second has the later row.
        wxSQLite3ResultSet rows = db->ExecuteQuery(wxString::Format(
            "SELECT * FROM recentfiles WHERE ftype='%s' ORDER BY flastopen DESC, rowid DESC LIMIT 0, %d", kindOf(isLog),
            state().listCount));
        while (rows.NextRow())
            list.Add(wxSqliteHelper::ReadText(rows, "fname"));
    }
    catch (const wxSQLite3Exception&)
    {
        Logger::log(Logger::LEVEL_MESSAGE, wxString("RecentQuorFiles::refreshList() - could not refresh list of recent ") +
                                               (isLog ? "log files" : "config files"));
    }
}
}

void RecentQuorFiles::setDatabaseDir(const wxString& dir)
{
    State& s = state();
    wxString folder = dir;
    if (folder.EndsWith(DirHelper::getSeparator()))
        folder.RemoveLast();
    s.databaseDir = folder;
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add("recentfiles");
    s.connection.setFile(databasePath(), shape);
    if (folder.empty())
    {
        s.logFiles.Clear();
        s.configFiles.Clear();
        return;
    }
    checkTables();
    refreshList(LIST_LOG | LIST_CONFIG);
}

const wxArrayString& RecentQuorFiles::getList(bool isLog, int count)
{
    State& s = state();
    if (count != s.listCount)
    {
        s.listCount = count;
        refreshList(LIST_LOG | LIST_CONFIG);
    }
    return isLog ? s.logFiles : s.configFiles;
}

void RecentQuorFiles::updateFile(const wxString& path, bool isLog)
{
    wxSQLite3Database* db = connection();
    if (!db)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "RecentQuorFiles::updateFile() - no database folder set: " + path);
        return;
    }
    const wxString kind = kindOf(isLog);
    try
    {
        // The insert and the trim in one commit: the list never shows more than ten.
        db->Begin();
        wxSQLite3Statement insert =
            db->PrepareStatement("INSERT OR REPLACE INTO recentfiles (fname, ftype, flastopen) VALUES (?, ?, ?)");
        insert.Bind(1, path);
        insert.Bind(2, kind);
        insert.Bind(3, wxLongLong(wxDateTime::Now().GetTicks()));
        insert.ExecuteUpdate();

        wxSQLite3Statement tenth =
            db->PrepareStatement("SELECT flastopen FROM recentfiles WHERE ftype = ? ORDER BY flastopen DESC LIMIT 9,1");
        tenth.Bind(1, kind);
        wxSQLite3ResultSet rows = tenth.ExecuteQuery();
        const bool full = rows.NextRow();
        const wxLongLong oldest = full ? rows.GetInt64(0) : wxLongLong(0);
        rows.Finalize();
        tenth.Finalize();
        if (full)
        {
            wxSQLite3Statement trim = db->PrepareStatement("DELETE FROM recentfiles WHERE ftype = ? AND flastopen < ?");
            trim.Bind(1, kind);
            trim.Bind(2, oldest);
            trim.ExecuteUpdate();
        }
        db->Commit();
    }
    catch (const wxSQLite3Exception&)
    {
        try
        {
            if (!db->GetAutoCommit())
                db->Rollback();
        }
        catch (const wxSQLite3Exception&)
        {
        }
        Logger::log(Logger::LEVEL_MESSAGE, "RecentQuorFiles::updateFile() - could not update database");
        return;
    }
    refreshList(isLog ? LIST_LOG : LIST_CONFIG);
}

void RecentQuorFiles::deleteFile(const wxString& path, bool isLog)
{
    wxSQLite3Database* db = connection();
    if (!db)
        return;
    try
    {
        wxSQLite3Statement remove = db->PrepareStatement("DELETE FROM recentfiles WHERE fname = ?");
        remove.Bind(1, path);
        remove.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "RecentQuorFiles::deleteFile() - could not update database");
        return;
    }
    refreshList(isLog ? LIST_LOG : LIST_CONFIG);
}

void RecentQuorFiles::refreshList(int which)
{
    wxSQLite3Database* db = connection();
    State& s = state();
    if (which & LIST_LOG)
        readList(db, true, s.logFiles);
    if (which & LIST_CONFIG)
        readList(db, false, s.configFiles);
}

void RecentQuorFiles::checkTables()
{
    TableColumnsHash tables;
    ColumnDescArray columns;
    columns.Add(ColumnDesc("fname", "VARCHAR(255)", wxVariant(), false, false, true));
    columns.Add(ColumnDesc("ftype", "VARCHAR(3)"));
    columns.Add(ColumnDesc("flastopen", "INTEGER"));
    tables["recentfiles"] = columns;
    // On the kept connection, which the lists read next: one open reads the file once.
    wxSqliteHelper::DatabaseCheck(&openConnection(), tables, wxString());
}

void RecentQuorFiles::close()
{
    state().connection.close();
}
