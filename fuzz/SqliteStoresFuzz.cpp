// Arbitrary bytes as a store's database file, damaged or not, opened three ways; the first
// byte chooses, modulo 3: through the shared helper (wxSqliteHelper: the store open that
// sets a damaged file aside, the schema and column checks and rows read into a hash, then
// the plain database test and the table check on an untouched copy), through the
// file-details database of a log's folder (FileAnalyzeSQL: a log's row looked up, or
// written when the first byte divided by 3 is odd), or through the recent-files list
// (RecentQuorFiles). The rest is the file. A database error that leaves as
// wxSQLite3Exception is the callers' to handle and ends that step only; anything else that
// escapes, or any memory error inside SQLite or the wrapper, is a finding.
#include "foundation/common/ColumnDesc.h"
#include "foundation/common/UserLog.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tools/filebrowser/FileInfo.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/arrstr.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
TableColumnsHash filesSchema()
{
    ColumnDescArray columns;
    columns.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    columns.Add(ColumnDesc("fname", "VARCHAR(255)"));
    columns.Add(ColumnDesc("rpmmax", "INTEGER"));
    columns.Add(ColumnDesc("hasGPS", "TINYINT"));
    TableColumnsHash tables;
    tables["files"] = columns;
    return tables;
}

// A fresh folder for every run: stores leave set-aside copies and journals beside the file.
wxString freshFolder(const char* name)
{
    const wxString folder = fuzzTempPath(name);
    std::error_code ignored;
    std::filesystem::remove_all(std::string(folder.utf8_str()), ignored);
    std::filesystem::create_directories(std::string(folder.utf8_str()), ignored);
    return folder;
}

void readEveryTable(wxSQLite3Database& db)
{
    wxArrayString tables;
    {
        wxSQLite3ResultSet names = db.ExecuteQuery("SELECT name FROM sqlite_master WHERE type='table' LIMIT 8;");
        while (names.NextRow())
            tables.Add(names.GetAsString(0));
    }
    for (const wxString& table : tables)
    {
        wxSqliteHelper::ColumnExists(&db, table, "fname", false, wxString());
        wxSQLite3ResultSet rows =
            db.ExecuteQuery("SELECT * FROM " + wxSqliteHelper::QuoteIdentifier(table) + " LIMIT 16;");
        while (rows.NextRow())
        {
            wxVariantHash row;
            wxSqliteHelper::ReadRowToHash(rows, row);
            fuzzCheck(row.size() <= static_cast<size_t>(rows.GetColumnCount()));
        }
    }
}

void throughHelper(const uint8_t* data, size_t size)
{
    const wxString folder = freshFolder("helper");
    const wxString path = folder + "/store.db";
    if (!writeFuzzInput(path, data, size))
        return;
    try
    {
        wxSQLite3Database db;
        wxSqliteHelper::OpenStore(db, path);
        fuzzCheck(db.IsOpen());
        wxSqliteHelper::DatabaseCheck(&db, filesSchema(), wxString());
        wxSqliteHelper::ColumnExists(&db, "files", "extra", true, "INTEGER");
        fuzzCheck(!wxSqliteHelper::IsAttached(&db, "other"));
        readEveryTable(db);
    }
    catch (const wxSQLite3Exception&)
    {
    }

    const wxString plain = folder + "/plain.db";
    if (!writeFuzzInput(plain, data, size))
        return;
    try
    {
        wxSqliteHelper::IsDatabase(plain);
        wxArrayString tables;
        tables.Add("files");
        tables.Add("recentfiles");
        wxSqliteHelper::CheckDbTable(tables, plain);
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void throughFileDetails(const uint8_t* data, size_t size, bool write)
{
    const wxString folder = freshFolder("details");
    if (!writeFuzzInput(FileAnalyzeSQL::databasePath(folder), data, size))
        return;
    const wxString log = folder + "/run.quorlog";
    static const uint8_t kLog[] = "# log\nBlockSize=64\n";
    if (!writeFuzzInput(log, kLog, sizeof kLog - 1))
        return;
    try
    {
        // Each call checks and opens the file anew, which is most of a run's time: one
        // call a run, the first one on the file as it came.
        if (!write)
        {
            FileAnalyzeSQL::isAnalyzed(log);
        }
        else
        {
            FileInfo info;
            info.rpmmax = 6500;
            info.mapmax = 180;
            info.trigerr = 0;
            info.hasGPS = 1;
            FileAnalyzeSQL::addData(log, info);
        }
    }
    catch (const wxSQLite3Exception&)
    {
    }
    // The next run replaces the file under this connection.
    FileAnalyzeSQL::close();
}

void throughRecentFiles(const uint8_t* data, size_t size)
{
    const wxString folder = freshFolder("recent");
    if (!writeFuzzInput(folder + "/recentfiles.db", data, size))
        return;
    try
    {
        RecentQuorFiles::setDatabaseDir(folder);
        fuzzCheck(RecentQuorFiles::getList(true, 10).size() <= 10);
        RecentQuorFiles::updateFile("/logs/run.quorlog", true);
        RecentQuorFiles::updateFile("/configs/car.quorcfg", false);
        fuzzCheck(RecentQuorFiles::getList(false, 3).size() <= 3);
        RecentQuorFiles::deleteFile("/logs/run.quorlog", true);
        fuzzCheck(RecentQuorFiles::getList(true, 10).size() <= 10);
    }
    catch (const wxSQLite3Exception&)
    {
    }
    RecentQuorFiles::close();
    RecentQuorFiles::setDatabaseDir(wxString());
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        throughHelper(data + 1, size - 1);
        break;
    case 1:
        throughFileDetails(data + 1, size - 1, (data[0] / 3) % 2 != 0);
        break;
    default:
        throughRecentFiles(data + 1, size - 1);
        break;
    }
    return 0;
}
