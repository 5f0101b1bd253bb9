/*
 * Keeps one row of analysis figures per log in a database beside the logs. The public calls that
 * take a log's path lock the module, then let begin point the shared connection at that log's
 * directory, and run their statements on it. Rows are keyed by bare file name, so the directory
 * has to be right before any query. Database exceptions end inside these calls, while the
 * lower-level helpers let them through.
 */
#include "tools/filebrowser/FileAnalyzeSQL.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/Logger.h"
#include "ecu/device/QuorLogReader.h"
#include "foundation/platform/FileTimes.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <mutex>
#include <string>

namespace
{
// The quick analysis writes from its worker while the browser may ask on the GUI thread.
struct Module
{
    // Recursive because addData holds it while begin, checkDatabase, openDatabase and hasFile take
    // it again on the same thread; a plain mutex would deadlock there.
    std::recursive_mutex lock;
    wxString directory;
    wxSQLite3Database db;
};

Module& module()
{
    // Built on the first call, and the language guarantees that two threads arriving together
    // still build it once.
    static Module instance;
    return instance;
}

// Seconds since 1970 of the file's creation, else of its last change; -1 when unknown or
// outside what the column holds.
int32_t fileDate(const wxString& path)
{
    const std::string name(path.fn_str());
    int64_t seconds = -1;
    if (!FileTimes::birthTime(name, seconds) && !FileTimes::modificationTime(name, seconds))
        return -1;
    // The upper test is strict, so 2147483646 is the last date kept and 2147483647 already becomes
    // -1.
    return seconds >= 0 && seconds < 2147483647 ? static_cast<int32_t>(seconds) : -1;
}

// Fills the firmware numbers from the log's header block. A file that does not open, a header
// without "Version" and a text that does not parse all end as 0.0.0.
void versionOf(const wxString& path, FileInfo& info)
{
    wxString version;
    wxFFile file;
    if (file.Open(path, "rb"))
    {
        const wxStringToStringHashMap header = QuorLogReader::readHeaderBlock(file);
        const auto found = header.find("Version");
        if (found != header.end())
            version = found->second;
    }
    Logger::logMessage(0, wxString("static bool FileAnalyzeSQL::addData") + "()" +
                              wxString::Format(" in line:%d ", __LINE__) + version);
    long parts[3] = {0, 0, 0};
    // A failed parse may have filled some of the parts, so all three are cleared together.
    if (!FileInfo::parseVersion(version, parts))
        parts[0] = parts[1] = parts[2] = 0;
    info.fw_major = static_cast<uint8_t>(parts[0]);
    info.fw_minor = static_cast<uint8_t>(parts[1]);
    info.fw_build = static_cast<uint8_t>(parts[2]);
}
}

wxString FileAnalyzeSQL::databasePath(const wxString& directory)
{
    return directory + wxFileName::GetPathSeparator() + kDatabaseName;
}

// Works on the directory stored in the module, which begin sets beforehand.
void FileAnalyzeSQL::checkDatabase()
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    wxSqliteHelper::StoreShape shape;
    shape.untrusted = true;
    wxSqliteHelper::DatabaseCheckFile(databasePath(module().directory), FileInfo::tableColumns(), wxString(), shape);
}

void FileAnalyzeSQL::openDatabase()
{
    Module& m = module();
    std::lock_guard<std::recursive_mutex> hold(m.lock);
    wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(FileInfo::tableColumns());
    shape.growsWithUse = true;
    shape.untrusted = true;
    wxSqliteHelper::OpenStore(m.db, databasePath(m.directory), shape);
}

void FileAnalyzeSQL::close()
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    // Makes a second close, or one before any open, do nothing.
    if (module().db.IsOpen())
        module().db.Close();
}

// Needs the connection already open on the right directory, as begin leaves it. A database failure
// is thrown to the caller, not turned into false.
bool FileAnalyzeSQL::hasFile(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    wxSQLite3Statement statement = module().db.PrepareStatement("SELECT COUNT(*) FROM files WHERE fname = ?");
    statement.Bind(1, name);
    wxSQLite3ResultSet rows = statement.ExecuteQuery();
    return rows.NextRow() && rows.GetInt(0) > 0;
}

// Stores the directory, checks the file, then opens it; the later steps both build their path from
// the stored directory. The directory is written without taking the lock here, so the caller must
// already hold it, or another thread could redirect the connection midway. For
// "/logs/run1.quorlog" the directory is "/logs" and the result "run1.quorlog".
wxString FileAnalyzeSQL::begin(const wxString& path)
{
    const wxFileName name(path);
    module().directory = name.GetPath();
    checkDatabase();
    openDatabase();
    return name.GetFullName();
}

// Takes info by value because the insert path may fill in the firmware numbers on its own copy.
bool FileAnalyzeSQL::addData(const wxString& path, FileInfo info)
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    try
    {
        const wxString name = begin(path);
        wxSQLite3Database& db = module().db;
        // Any nonzero flag is stored as 1, so the column holds just 0 or 1.
        const int hasGps = info.hasGPS != 0 ? 1 : 0;
        // A known log gets only its four analysis figures replaced; the size, type, date and
        // firmware stored at insertion stay as they are.
        if (hasFile(name))
        {
            wxSQLite3Statement update =
                db.PrepareStatement("UPDATE files SET rpmmax = ?, mapmax = ?, trigerr = ?, hasGPS = ? WHERE fname = ?");
            update.Bind(1, info.rpmmax);
            update.Bind(2, info.mapmax);
            update.Bind(3, info.trigerr);
            update.Bind(4, hasGps);
            update.Bind(5, name);
            update.ExecuteUpdate();
            return true;
        }
        wxString type = info.ftype;
        // A type given by the caller is taken as it is. Without one, only the quorlog extension is
        // accepted, in any letter case: "RUN.QUORLOG" passes, "run.csv" returns false.
        if (type.empty())
        {
            if (wxFileName(path).GetExt().Lower() != "quorlog")
                return false;
            type = "QUORLOG file";
        }
        const int32_t date = fileDate(path);
        // 0.0.0 stands for "not supplied"; only then is the log opened to read its header.
        if (info.fw_major == 0 && info.fw_minor == 0 && info.fw_build == 0)
            versionOf(path, info);
        const wxULongLong size = wxFileName::GetSize(path);
        // A file whose size cannot be read gets no row.
        if (size == wxInvalidSize)
            return false;
        const auto low = static_cast<int32_t>(static_cast<uint32_t>(size.GetLo()));
        // Twelve columns but eleven parameters: isgpsdatechk is always inserted as the literal 0.
        // The bind numbers below follow the column order, so a new column shifts those after it.
        wxSQLite3Statement insert = db.PrepareStatement(
            "INSERT INTO files (fname, fsize, ftype, fdate, fw_major, fw_minor, fw_build, rpmmax, mapmax, trigerr, "
            "hasGPS, isgpsdatechk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        insert.Bind(1, name);
        insert.Bind(2, low);
        insert.Bind(3, type);
        insert.Bind(4, date);
        insert.Bind(5, static_cast<int>(info.fw_major));
        insert.Bind(6, static_cast<int>(info.fw_minor));
        insert.Bind(7, static_cast<int>(info.fw_build));
        insert.Bind(8, info.rpmmax);
        insert.Bind(9, info.mapmax);
        insert.Bind(10, info.trigerr);
        insert.Bind(11, hasGps);
        insert.ExecuteUpdate();
        return true;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

// A row alone is not enough: one with a NULL in any of the four figures still counts as not
// analysed.
bool FileAnalyzeSQL::isAnalyzed(const wxString& path)
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    try
    {
        const wxString name = begin(path);
        wxSQLite3Statement statement = module().db.PrepareStatement(
            "SELECT COUNT(*) FROM files WHERE fname = ? AND rpmmax IS NOT NULL AND mapmax IS NOT NULL AND "
            "trigerr IS NOT NULL AND hasGPS IS NOT NULL");
        statement.Bind(1, name);
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        return rows.NextRow() && rows.GetInt(0) > 0;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

// Updates only. For a log without a row the statement matches nothing and none is created; a
// database failure is likewise not reported to the caller.
void FileAnalyzeSQL::setHasGPS(const wxString& path, bool hasGps)
{
    std::lock_guard<std::recursive_mutex> hold(module().lock);
    try
    {
        const wxString name = begin(path);
        wxSQLite3Statement statement = module().db.PrepareStatement("UPDATE files SET hasGPS = ? WHERE fname = ?");
        statement.Bind(1, hasGps ? 1 : 0);
        statement.Bind(2, name);
        statement.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}
