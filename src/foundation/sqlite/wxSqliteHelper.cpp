#include "foundation/sqlite/wxSqliteHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/UnicodeText.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/thread.h>
#include <wx/tokenzr.h>
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace
{
// Long enough for another copy of the program to finish its schema check, short enough that
// a lock left by a hung one does not look like a hang here.
constexpr int kBusyWaitMs = 5000;
// A file that is still damaged after this many fresh starts is left to the caller.
constexpr int kOpenAttempts = 3;

// A connection of the helper's own to a file, closed on every way out.
class OwnConnection
{
public:
    OwnConnection(const wxString& path, const wxSqliteHelper::StoreShape& shape)
    {
        wxSqliteHelper::OpenStore(m_db, path, shape);
    }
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

bool isDamage(const wxSQLite3Exception& e)
{
    if (e.GetErrorCode() == SQLITE_NOTADB || e.GetErrorCode() == SQLITE_CORRUPT)
        return true;
    // A header naming a schema format no SQLite knows fails with the plain error code.
    return e.GetErrorCode() == SQLITE_ERROR && e.GetMessage().Contains("unsupported file format");
}

// A file the disk or the folder refuses (full, read only, no permission), as against one
// that is damaged: told in the start notice beside the folder.
void noteIfUnwritable(const wxSQLite3Exception& e, const wxString& path)
{
    switch (e.GetErrorCode() & 0xff)
    {
    case SQLITE_CANTOPEN:
        // A store named by a setting left empty is the folder itself: a wrong name, not a
        // disk that refuses files.
        if (wxFileName(path).GetFullName().empty() || wxDirExists(path))
            break;
        WriteTroubleNotice::noteFile(path, e.GetMessage());
        break;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        WriteTroubleNotice::noteFile(path, e.GetMessage());
        break;
    default:
        break;
    }
}

void openFile(wxSQLite3Database& db, const wxString& path)
{
    try
    {
        db.Open(path, wxString(), WXSQLITE_OPEN_READWRITE | WXSQLITE_OPEN_CREATE);
        db.SetBusyTimeout(kBusyWaitMs);
    }
    catch (const wxSQLite3Exception& e)
    {
        noteIfUnwritable(e, path);
        throw wxSQLite3ExceptionEx(e, path, wxString());
    }
    // SQLite opens a file it may not write for reading only, and says so only at a write.
    if (db.IsReadOnly())
        WriteTroubleNotice::noteFile(path, "read only");
}

// SQLite reads a file only at the first statement, and a file cut short may fail only on the
// pages it lost: every page is read here. False when the file is no database or damaged.
bool readsWhole(wxSQLite3Database& db, const wxString& path, wxString& why)
{
    const char* const sql = "PRAGMA quick_check(1);";
    try
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
        why = rows.NextRow() ? wxSqliteHelper::ReadText(rows, 0) : wxString("no answer");
        return why == "ok";
    }
    catch (const wxSQLite3Exception& e)
    {
        if (!isDamage(e))
            throw wxSQLite3ExceptionEx(e, path, sql);
        why = e.GetMessage();
        return false;
    }
}

// A header whose write version this SQLite does not know (byte 18 above 2) lets it only read
// the file, and says so only at the first write: a store that can never be written again is
// set aside like a damaged one, or its repairs and the user's changes would be lost unseen.
// So is one whose text encoding word (byte 56) is set but names none of the three: SQLite
// reads it as UTF-8, then refuses every change of the schema as an encoding that differs.
bool writableFormat(std::ifstream& file, wxString& why)
{
    file.clear();
    file.seekg(0);
    unsigned char header[60] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        return true;
    const int version = header[18];
    if (version > 2)
    {
        why = wxString::Format("its header names a write format %d that this program cannot write", version);
        return false;
    }
    const unsigned long encoding = static_cast<unsigned long>(header[56]) << 24 |
                                   static_cast<unsigned long>(header[57]) << 16 |
                                   static_cast<unsigned long>(header[58]) << 8 | header[59];
    if (encoding != 0 && (encoding & 3) == 0)
    {
        why = wxString::Format("its header names a text encoding %lu that this program cannot write", encoding);
        return false;
    }
    return true;
}

// The cheap check of a store that grows with use: a file cut short holds fewer bytes than its
// header's pages. False when the file is no database or cut.
bool holdsAllPages(wxSQLite3Database& db, const wxString& path, wxString& why)
{
    try
    {
        // The first statement rolls back a hot journal, which may change the length.
        const long long pages = db.ExecuteScalar("PRAGMA page_count;");
        const long long pageSize = db.ExecuteScalar("PRAGMA page_size;");
        const wxULongLong length = wxFileName::GetSize(path);
        if (length == wxInvalidSize || static_cast<long long>(length.GetValue()) >= pages * pageSize)
            return true;
        why = wxString::Format("cut short: %llu bytes of %lld pages of %lld",
                               static_cast<unsigned long long>(length.GetValue()), pages, pageSize);
        return false;
    }
    catch (const wxSQLite3Exception& e)
    {
        if (!isDamage(e))
            throw wxSQLite3ExceptionEx(e, path, "PRAGMA page_count;");
        why = e.GetMessage();
        return false;
    }
}

// The file's own checks read it beside SQLite: inside a read transaction, so that another copy
// of the program writing the store at that moment (its first tables, a record) is not read half
// way and taken for a cut. Where no lock is to be had (no database, damage), the checks go on
// without it and judge the file as they find it. Closing any descriptor of the file gives up
// every lock this process holds on it: the checks read through one opened before the lock and
// closed after it.
class ReadLock
{
public:
    explicit ReadLock(wxSQLite3Database& db) : m_db(db)
    {
        try
        {
            m_db.ExecuteUpdate("BEGIN;");
            m_began = true;
            m_db.ExecuteScalar("SELECT count(*) FROM sqlite_master;");
        }
        catch (const wxSQLite3Exception&)
        {
        }
    }
    ~ReadLock()
    {
        if (!m_began || m_db.GetAutoCommit())
            return;
        try
        {
            m_db.ExecuteUpdate("COMMIT;");
        }
        catch (const wxSQLite3Exception&)
        {
            try
            {
                m_db.ExecuteUpdate("ROLLBACK;");
            }
            catch (const wxSQLite3Exception&)
            {
            }
        }
    }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    wxSQLite3Database& m_db;
    bool m_began = false;
};

// SQLite writes a file in whole pages and takes one shorter than its first page for an empty
// database, and bytes lost from a page's end for zeros: a cut there passes every read. So a
// file that is not a whole number of its pages, or holds fewer than its header counts, is cut,
// whatever SQLite reads of it. Run after the first statement, which rolls back a hot journal.
bool wholePages(const wxString& path, std::ifstream& file, wxString& why)
{
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize || size == 0)
        return true;
    const auto length = static_cast<unsigned long long>(size.GetValue());
    file.clear();
    file.seekg(0);
    unsigned char header[100] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
    {
        why = wxString::Format("cut short: %llu bytes, less than a database's header", length);
        return false;
    }
    // Another file altogether is for the checks that read it to name.
    if (std::memcmp(header, "SQLite format 3", 16) != 0)
        return true;
    const unsigned long word = static_cast<unsigned long>(header[16]) << 8 | header[17];
    const unsigned long long pageSize = word == 1 ? 65536 : word;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return true;
    if (length % pageSize != 0)
    {
        why = wxString::Format("its %llu bytes are not a whole number of its pages of %llu: cut short or "
                               "written by something else",
                               length, pageSize);
        return false;
    }
    auto number = [&](int at) {
        return static_cast<unsigned long>(header[at]) << 24 | static_cast<unsigned long>(header[at + 1]) << 16 |
               static_cast<unsigned long>(header[at + 2]) << 8 | header[at + 3];
    };
    // The header's page count holds only while its change counter matches the one it was
    // written with (older writers left it stale).
    const unsigned long long pages = number(28);
    if (pages != 0 && number(24) == number(92) && pages * pageSize > length)
    {
        why = wxString::Format("cut short: %llu bytes of %llu pages of %llu", length, pages, pageSize);
        return false;
    }
    return true;
}

// The file as the system knows it, so a file another copy of the program has already put
// in place is never taken for the damaged one.
struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileIdentity& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode;
    }
};

FileIdentity identityOf(const wxString& path)
{
    FileIdentity id;
    struct stat info;
    if (::stat(path.fn_str(), &info) == 0)
    {
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
    }
    return id;
}

std::function<void(const wxString&)>& noticeHandler()
{
    static std::function<void(const wxString&)> handler;
    return handler;
}

std::vector<wxString>& waitingNotices()
{
    static std::vector<wxString> notices;
    return notices;
}

void tellUser(const wxString& text)
{
    // Queued until the log window is there: stores open before the main window does.
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "db_file_set_aside", text, StringHelper::escapeHtml(text)));
    // The log tab is seldom in front: the user must also see it where warnings show.
    if (noticeHandler())
        noticeHandler()(text);
    else
        waitingNotices().push_back(text);
}

void setAside(const wxString& path, const wxString& why, bool shipped)
{
    const wxString copy = wxSqliteHelper::SetAsideName(path);
    if (!wxRenameFile(path, copy, false))
    {
        Logger::log(Logger::LEVEL_ERROR, "wxSqliteHelper::OpenStore() cannot move the damaged " + path + " aside");
        throw wxSQLite3ExceptionEx(wxSQLite3Exception(SQLITE_CORRUPT, why), path, wxString());
    }
    const wxString text = "The database " + path + " could not be read (" + why + "); it was replaced by " +
                          (shipped ? "the one the program ships" : "an empty one") + " and the old file is kept as " +
                          copy;
    Logger::log(Logger::LEVEL_ERROR, "wxSqliteHelper::OpenStore() " + text);
    if (wxIsMainThread() || !wxTheApp)
        tellUser(text);
    else
        wxTheApp->CallAfter([copied = text.Clone()] { tellUser(copied); });
}

bool containsName(const wxArrayString& names, const wxString& name)
{
    return names.Index(name, false) != wxNOT_FOUND;
}

bool columnIn(wxSQLite3Database& db, const wxString& table, const wxString& column)
{
    wxSQLite3Statement query =
        db.PrepareStatement("SELECT count(*) FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE;");
    query.Bind(1, table);
    query.Bind(2, column);
    return query.ExecuteScalar() > 0;
}

// A database of another program, or for a store the program never adds to, one that lacks a
// table of it: the store cannot work on it, and writing our tables into it would mix the two.
// A file without tables is a new one, unless it was there and a shipped copy is what a fresh
// one starts from.
bool isForeign(wxSQLite3Database& db, const wxString& path, const wxSqliteHelper::StoreShape& shape,
               bool emptyIsForeign, wxString& why)
{
    if (shape.untrusted)
    {
        // The stores only make tables and indexes; anything else was put there by someone.
        const char* const planted = "SELECT type, name FROM sqlite_master WHERE type NOT IN ('table', 'index');";
        try
        {
            wxSQLite3ResultSet rows = db.ExecuteQuery(planted);
            if (rows.NextRow())
            {
                why = "it holds the " + wxSqliteHelper::ReadText(rows, 0) + " " + wxSqliteHelper::ReadText(rows, 1) +
                      ", which this store never has";
                return true;
            }
        }
        catch (const wxSQLite3Exception& e)
        {
            if (!isDamage(e))
                throw wxSQLite3ExceptionEx(e, path, planted);
            why = e.GetMessage();
            return true;
        }
    }
    if (shape.tables.IsEmpty() && shape.ownColumn.empty())
        return false;
    const char* const sql =
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\';";
    try
    {
        wxArrayString present;
        wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
        while (rows.NextRow())
            present.Add(wxSqliteHelper::ReadText(rows, 0));
        rows.Finalize();
        if (present.IsEmpty())
        {
            why = "it holds no tables";
            return shape.fixed && emptyIsForeign;
        }
        if (shape.fixed)
        {
            for (const wxString& table : shape.tables)
                if (!containsName(present, table))
                {
                    why = "the table " + table + " is missing";
                    return true;
                }
            return false;
        }
        for (const wxString& table : present)
            if (containsName(shape.tables, table) || (!shape.ownColumn.empty() && columnIn(db, table, shape.ownColumn)))
                return false;
        why = "it holds none of the tables of this store";
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        if (!isDamage(e))
            throw wxSQLite3ExceptionEx(e, path, sql);
        why = e.GetMessage();
        return true;
    }
}

// A store just made, or left empty by a copy that failed: SQLite writes a file's first page
// only at its first change. A log beside it may hold pages, so such a file is read as others.
bool isEmptyFile(const wxString& path)
{
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
        return false;
    return ::stat((path + "-wal").fn_str(), &info) != 0 && ::stat((path + "-journal").fn_str(), &info) != 0;
}

// Through a side file, so that a copy cut short never stands as the store.
void copyShipped(const wxString& path, const wxString& shipped)
{
    const wxString partial = path + ".new";
    wxLogNull quiet;
    if (!wxCopyFile(shipped, partial, true) || !wxRenameFile(partial, path, false))
    {
        wxRemoveFile(partial);
        Logger::log(Logger::LEVEL_ERROR, "wxSqliteHelper::OpenStore() cannot copy " + shipped + " to " + path);
    }
}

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

// Undoes a script run inside the caller's transaction and leaves that transaction open; one
// that SQLite ended itself on the error is left to the caller's commit to report.
void rollbackToScript(wxSQLite3Database* db)
{
    try
    {
        if (!db->GetAutoCommit())
            db->ExecuteUpdate("ROLLBACK TO script; RELEASE script;");
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "wxSqliteHelper::ExecuteFromFile rollback fail" + e.GetMessage());
    }
}

// A column ALTER TABLE adds to any table: no key, no constraint, a constant default or none.
bool addsPlainly(const ColumnDesc& column)
{
    return !column.m_primaryKey && !column.m_unique && !column.m_autoIncrement && !column.m_notNull &&
           (column.m_default.IsNull() || !column.m_default.MakeString().IsSameAs("CURRENT_TIMESTAMP", false));
}

// A schema change the file itself refuses (a table it cannot make, a header SQLite reads but
// will not write), as against the disk, a lock or memory.
bool refusedByTheFile(const wxSQLite3Exception& e)
{
    switch (e.GetErrorCode() & 0xff)
    {
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

bool tableExists(wxSQLite3Database* db, const wxString& table, const wxString& schema)
{
    return wxSQLite3ExceptionEx::Guard(db, wxString(), [&] { return db->TableExists(table, schema); });
}
}

bool wxSqliteHelper::SchemaComplete(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema)
{
    for (const auto& entry : tables)
    {
        if (entry.second.IsEmpty())
            continue;
        if (!tableExists(db, entry.first, schema))
            return false;
        for (size_t i = 0; i < entry.second.GetCount(); ++i)
            if (!HasColumn(db, schema.empty() ? wxString("main") : schema, entry.first, entry.second[i].m_name))
                return false;
    }
    return true;
}

void wxSqliteHelper::AddMissing(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema)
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
            // The plain columns that follow the first go into the CREATE, written as each
            // ALTER TABLE would have added it: the same table and the same stored text, without
            // a statement and a schema change per column.
            wxString definitions = columns[0].GetColDefStr() + " ";
            for (first = 1; first < columns.GetCount() && addsPlainly(columns[first]); ++first)
                definitions += ", " + columns[first].GetColDefStr().Trim();
            execute(db, "create table if not exists " + prefix + table + " ( " + definitions + ");");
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
}

bool wxSqliteHelper::DatabaseCheck(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema)
{
    // Most starts find everything in place and take no write lock at all.
    if (SchemaComplete(db, tables, schema))
        return true;
    // Two copies of the program starting on one fresh tree take turns here: the immediate
    // transaction waits for the other's, and what it made is seen as there.
    const bool ownTransaction = db->GetAutoCommit();
    if (ownTransaction)
        execute(db, "BEGIN IMMEDIATE;");
    try
    {
        AddMissing(db, tables, schema);
        if (ownTransaction)
            execute(db, "COMMIT;");
    }
    catch (const wxSQLite3Exception& e)
    {
        noteIfUnwritable(e, wxSQLite3ExceptionEx::DatabaseName(db));
        if (ownTransaction)
            rollbackQuietly(db);
        throw;
    }
    return true;
}

bool wxSqliteHelper::DatabaseCheckFile(const wxString& path, const TableColumnsHash& tables, const wxString& schema)
{
    return DatabaseCheckFile(path, tables, schema, StoreShape());
}

bool wxSqliteHelper::DatabaseCheckFile(const wxString& path, const TableColumnsHash& tables, const wxString& schema,
                                       const StoreShape& shape)
{
    StoreShape own = shape;
    own.tables = ShapeOf(tables).tables;
    for (int attempt = 1;; ++attempt)
    {
        wxString why;
        FileIdentity checked;
        {
            OwnConnection connection(path, own);
            if (!own.replacedWhenUnfit)
                return DatabaseCheck(connection.get(), tables, schema);
            checked = identityOf(path);
            try
            {
                // Most checks find everything in place: one look at the schema then.
                if (SchemaComplete(connection.get(), tables, schema))
                    return true;
                DatabaseCheck(connection.get(), tables, schema);
                if (SchemaComplete(connection.get(), tables, schema))
                    return true;
                why = "its tables cannot take the columns this store needs";
            }
            catch (const wxSQLite3Exception& e)
            {
                if (!refusedByTheFile(e))
                    throw;
                why = e.GetMessage();
            }
        }
        if (attempt == kOpenAttempts)
            throw wxSQLite3ExceptionEx(wxSQLite3Exception(SQLITE_CORRUPT, why), path, wxString());
        // Another copy of the program may have set it aside and started afresh meanwhile.
        if (identityOf(path) == checked)
            setAside(path, why, !ShippedFile(path).empty());
    }
}

void wxSqliteHelper::DistrustSchema(wxSQLite3Database& db, const wxString& path)
{
    // wxSQLite3 keeps the handle to itself and has no call for these two settings.
    struct HandleOf : wxSQLite3Database
    {
        static sqlite3* get(wxSQLite3Database& db)
        {
            return static_cast<sqlite3*>((db.*&HandleOf::GetDatabaseHandle)());
        }
    };
    sqlite3* const handle = HandleOf::get(db);
    int defensive = 0;
    int trusted = 1;
    if (handle == nullptr || sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK ||
        sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK || defensive != 1 ||
        trusted != 0)
        throw wxSQLite3ExceptionEx(wxSQLite3Exception(SQLITE_MISUSE, "the file's schema cannot be distrusted"), path,
                                   wxString());
}

void wxSqliteHelper::OpenStore(wxSQLite3Database& db, const wxString& path)
{
    OpenStore(db, path, StoreShape());
}

wxSqliteHelper::StoreShape wxSqliteHelper::ShapeOf(const TableColumnsHash& tables)
{
    StoreShape shape;
    for (const auto& entry : tables)
        if (!entry.second.IsEmpty())
            shape.tables.Add(entry.first);
    return shape;
}

wxString wxSqliteHelper::ShippedFile(const wxString& path)
{
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    if (program.empty() || config.empty())
        return wxString();
    const wxFileName store(path);
    const wxString sep = DirHelper::getSeparator();
    // The settings folder and the hot-key folder below it have their installed copies at the
    // same places in the program's tree.
    wxFileName shipped(program + "config" + sep + store.GetFullName());
    const wxString hotKeys = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
    const wxFileName folder = wxFileName::DirName(store.GetPath());
    if (!hotKeys.empty() && folder.SameAs(wxFileName::DirName(hotKeys)))
        shipped = wxFileName(program + "config" + sep + "hotkeys" + sep + store.GetFullName());
    else if (!folder.SameAs(wxFileName::DirName(config)))
        return wxString();
    if (shipped.SameAs(store) || !shipped.FileExists())
        return wxString();
    return shipped.GetFullPath();
}

void wxSqliteHelper::OpenStore(wxSQLite3Database& db, const wxString& path, const StoreShape& shape)
{
    if (db.IsOpen())
        db.Close();
    const wxString shipped = ShippedFile(path);
    for (int attempt = 1;; ++attempt)
    {
        if (!shipped.empty() && !wxFileName::FileExists(path))
            copyShipped(path, shipped);
        const FileIdentity probed = identityOf(path);
        // A copy that failed (a full disk) leaves an empty file made here, which is no damage.
        const bool emptyIsForeign = !shipped.empty() && probed.exists;
        openFile(db, path);
        if (shape.untrusted)
        {
            try
            {
                DistrustSchema(db, path);
            }
            catch (...)
            {
                db.Close();
                throw;
            }
        }
        wxString why;
        // A file without a byte in it passes the checks that read it through; its tables are
        // still judged as any store's.
        bool sound = true;
        {
            std::ifstream file(path.fn_str(), std::ios::binary);
            const ReadLock lock(db);
            sound = isEmptyFile(path) ||
                    (writableFormat(file, why) &&
                     (shape.growsWithUse ? holdsAllPages(db, path, why) : readsWhole(db, path, why)) &&
                     wholePages(path, file, why));
        }
        if (sound && !isForeign(db, path, shape, emptyIsForeign, why))
            return;
        db.Close();
        if (attempt == kOpenAttempts)
            throw wxSQLite3ExceptionEx(wxSQLite3Exception(SQLITE_CORRUPT, why), path, wxString());
        // Another copy of the program may have set it aside and started afresh meanwhile.
        if (identityOf(path) == probed)
            setAside(path, why, !shipped.empty());
    }
}

void wxSqliteHelper::SetNoticeHandler(std::function<void(const wxString&)> handler)
{
    noticeHandler() = std::move(handler);
    if (!noticeHandler())
        return;
    std::vector<wxString> waiting;
    waiting.swap(waitingNotices());
    for (const wxString& text : waiting)
        noticeHandler()(text);
}

wxString wxSqliteHelper::SetAsideName(const wxString& path)
{
    const wxFileName name(path);
    return DirHelper::makeDatedFileName(name.GetFullName() + ".bak", name.GetPathWithSep(), true, true);
}

bool wxSqliteHelper::CheckDbFile(const wxString& path)
{
    if (!wxFileName::FileExists(path))
    {
        UserLog::log(UserLog::KIND_ERROR, "File not found! " + path);
        return false;
    }
    const wxString ext = wxFileName(path).GetExt();
    if (ext == "db" || ext == "s3db")
        return true;
    UserLog::log(UserLog::KIND_ERROR, "Wrong database file! It must be *.db or *.s3db");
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
            hash[name] = wxVariant(ReadText(row, i));
            break;
        case WXSQLITE_NULL:
            hash[name] = wxVariant();
            break;
        default:
            break;
        }
    }
}

wxString wxSqliteHelper::ReadText(wxSQLite3ResultSet& row, int column)
{
    if (row.GetColumnType(column) != WXSQLITE_TEXT)
        return row.GetAsString(column);
    // The stored bytes as they are: the wrapper's own reading lets values that are no
    // character through.
    int length = 0;
    const char* bytes = reinterpret_cast<const char*>(row.GetBlob(column, length));
    if (!bytes || length <= 0)
        return wxString();
    // The text ends at a NUL byte, as the wrapper reads it.
    return UnicodeText::fromUtf8(bytes, strnlen(bytes, static_cast<size_t>(length)));
}

wxString wxSqliteHelper::ReadText(wxSQLite3ResultSet& row, const wxString& column)
{
    return ReadText(row, row.FindColumnIndex(column));
}

bool wxSqliteHelper::ExecuteFromFile(wxSQLite3Database* db, const wxString& path)
{
    const wxString text = FileHelper::readFile(path, CheckedTextConv(CheckedTextConv::Mode::Auto));
    wxArrayString lines;
    wxStringTokenizer tokens(text, "\n", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
    {
        const wxString line = tokens.GetNextToken();
        if (!wxString(line).Trim().Trim(false).empty())
            lines.Add(line);
    }

    // Inside the caller's transaction the script is a savepoint of it: its commit is the
    // caller's, and a failing line undoes only the script.
    const bool joined = !db->GetAutoCommit();
    if (joined)
        execute(db, "SAVEPOINT script;");
    else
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
            if (joined)
                rollbackToScript(db);
            else
                rollbackQuietly(db);
            return false;
        }
    }
    if (joined)
    {
        execute(db, "RELEASE script;");
        return true;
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
