#include "shell/gui/WorkingDirDb.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/sqlite/SQLiteFileConnection.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/stdpaths.h>
#include <wx/wxsqlite3.h>

#include <array>

namespace
{
const char* const kFileName = "workingdirs.db";
const char* const kDefaultFolder = "QUOR_Files";
const char* const kNewestPathQuery = "SELECT path FROM workingdirs ORDER BY id DESC LIMIT 0,1";
// The last ECU is the newest stamp: to the millisecond, as two ECUs can connect within one
// second. The text sorts after a whole-second stamp of an older store of the same second. Two
// met within one millisecond would share a stamp and either could read as the last: a stamp
// not later than the newest stored one goes past it.
const wxString kNow = "(SELECT CASE WHEN MAX(tstamp) >= strftime('%Y-%m-%d %H:%M:%f', 'now') "
                      "THEN strftime('%Y-%m-%d %H:%M:%f', julianday(MAX(tstamp)) + 0.0015 / 86400.0) "
                      "ELSE strftime('%Y-%m-%d %H:%M:%f', 'now') END FROM serialnumber)";

struct State
{
    wxString databaseDir;
    SQLiteFileConnection connection;
    wxString workingDir;
    std::array<RecentECUSlot, WorkingDirDb::kRecentSlots> slots;
    RecentECUSlot outOfRange;
    // The tables are checked once for each opening of the connection, not at every call: the
    // check reads the whole schema.
    bool tablesChecked = false;
};

State& state()
{
    static State s;
    return s;
}

wxString databasePath()
{
    return state().databaseDir + kFileName;
}

// Opens the connection when needed and checks the tables; what fails here reaches the caller.
wxSQLite3Database& prepare()
{
    if (!state().connection.isOpen())
        state().tablesChecked = false;
    wxSQLite3Database& db = state().connection.get();
    if (!state().tablesChecked)
        WorkingDirDb::checkTables();
    return db;
}

void showError(const wxSQLite3Exception& e)
{
    wxMessageBox(e.GetMessage(), "Database error. Check workingdirs.db", wxOK);
}

void logAndShowError(const wxSQLite3Exception& e)
{
    Logger::log(Logger::LEVEL_MESSAGE, "Database error. Check/delete workingdirs.db");
    showError(e);
}

wxString columnText(wxSQLite3ResultSet& rows, int column)
{
    return rows.IsNull(column) ? wxString() : wxSqliteHelper::ReadText(rows, column);
}

// The newest working directory; false when none is recorded. Database errors leave.
bool newestPath(wxSQLite3Database& db, wxString& path)
{
    wxSQLite3ResultSet rows = db.ExecuteQuery(kNewestPathQuery);
    if (!rows.NextRow())
        return false;
    path = columnText(rows, 0);
    return true;
}

// The folder of the ECU entry in the directory, or "" when the entry cannot be one folder.
wxString ecuFolder(const wxString& parent, const wxString& entry)
{
    if (!DirHelper::isSafeFolderName(entry))
    {
        Logger::log(Logger::LEVEL_WARNING, "WorkingDirDb: refused ECU folder name: " + entry);
        return wxString();
    }
    return parent + DirHelper::getSeparator() + entry;
}

void makeFolder(const wxString& path)
{
    if (!path.empty() && !wxDirExists(path))
        DirHelper::makeDir(path);
}

wxString quoteRegex(const wxString& text)
{
    wxString quoted;
    for (wxUniChar c : text)
    {
        if (!wxIsalnum(c))
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}
}

void WorkingDirDb::setDatabaseDir(const wxString& dir)
{
    state().databaseDir = dir;
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add("workingdirs");
    shape.tables.Add("serialnumber");
    state().connection.setFile(databasePath(), shape);
    state().tablesChecked = false;
}

const wxString& WorkingDirDb::getDatabaseDir()
{
    return state().databaseDir;
}

void WorkingDirDb::close()
{
    state().connection.close();
}

void WorkingDirDb::checkTables()
{
    TableColumnsHash tables;
    ColumnDescArray dirs;
    dirs.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    dirs.Add(ColumnDesc("path", "VARCHAR(255)"));
    tables["workingdirs"] = dirs;
    ColumnDescArray ecus;
    ecus.Add(ColumnDesc("tstamp", "DATETIME", wxVariant("CURRENT_TIMESTAMP")));
    ecus.Add(ColumnDesc("serialnum", "VARCHAR(255)"));
    ecus.Add(ColumnDesc("name", "VARCHAR(255)"));
    tables["serialnumber"] = ecus;
    // On the kept connection: a second one would read the whole file again at every call.
    wxSqliteHelper::DatabaseCheck(&state().connection.get(), tables, wxString());
    state().tablesChecked = true;
}

void WorkingDirDb::dropTables()
{
    wxSQLite3Database& db = prepare();
    try
    {
        db.ExecuteUpdate("DROP TABLE [workingdirs]");
        db.ExecuteUpdate("DROP TABLE [serialnumber]");
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
    }
    checkTables();
}

wxArrayString WorkingDirDb::getECUList(int count)
{
    wxSQLite3Database& db = prepare();
    wxArrayString entries;
    try
    {
        wxSQLite3ResultSet rows =
            db.ExecuteQuery(wxString::Format("SELECT serialnum, name FROM serialnumber ORDER by tstamp DESC LIMIT 0,%d", count));
        while (rows.NextRow())
            entries.Add(columnText(rows, 1) + "-" + columnText(rows, 0));
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
    }
    return entries;
}

wxArrayString WorkingDirDb::getAllECUs()
{
    return getECUList(-1);
}

wxString WorkingDirDb::getLastECU()
{
    const wxArrayString entries = getECUList(10);
    return entries.empty() ? wxString() : entries[0];
}

wxString WorkingDirDb::getLastECUIfStored()
{
    // Making and checking the file took some 2 ms of a first start, only to find it empty.
    if (!state().connection.isOpen() && !wxFileName::FileExists(databasePath()))
        return wxString();
    return getLastECU();
}

void WorkingDirDb::setWorkingDir(const wxString& path)
{
    wxSQLite3Database& db = prepare();
    try
    {
        wxString newest;
        if (!newestPath(db, newest) || newest != path)
        {
            wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO workingdirs (path) VALUES (?)");
            insert.Bind(1, path);
            insert.ExecuteUpdate();
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
        return;
    }
    State& s = state();
    s.workingDir = path;
    DirHelper::ensureDir(DirHelper::DIR_ECU_ROOT, path);

    wxString ecuDir = path;
    const wxString entry = getLastECU();
    if (!entry.empty())
    {
        const wxString folder = ecuFolder(path, entry);
        if (!folder.empty())
        {
            makeFolder(folder);
            ecuDir = folder;
        }
    }
    DirHelper::ensureDir(DirHelper::DIR_ECU, ecuDir);
}

wxString WorkingDirDb::getLastPath()
{
    wxSQLite3Database& db = prepare();
    wxString path;
    try
    {
        newestPath(db, path);
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
        return wxString();
    }
    if (path.empty())
    {
        path = wxStandardPaths::Get().GetDocumentsDir() + DirHelper::getSeparator() + kDefaultFolder;
        makeFolder(path);
        setWorkingDir(path);
        return path;
    }
    DirHelper::ensureDir(DirHelper::DIR_ECU_ROOT, path);
    const wxString entry = getLastECU();
    if (!entry.empty())
        makeFolder(ecuFolder(path, entry));
    return path;
}

wxString WorkingDirDb::getECUName(const wxString& key)
{
    wxSQLite3Database& db = prepare();
    try
    {
        wxSQLite3Statement query = db.PrepareStatement("SELECT name FROM serialnumber WHERE serialnum = ?");
        query.Bind(1, key);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        if (rows.NextRow())
            return columnText(rows, 0);
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
    }
    return wxString();
}

wxString WorkingDirDb::getECUName(int serial, const wxString& prefix)
{
    return getECUName(makeECUKey(serial, prefix));
}

void WorkingDirDb::touchECU(const wxString& key)
{
    wxSQLite3Database& db = prepare();
    try
    {
        wxSQLite3Statement update =
            db.PrepareStatement("UPDATE serialnumber SET tstamp = " + kNow + " WHERE serialnum = ?");
        update.Bind(1, key);
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception& e)
    {
        showError(e);
    }
}

void WorkingDirDb::touchECU(int serial, const wxString& prefix)
{
    touchECU(makeECUKey(serial, prefix));
}

bool WorkingDirDb::addECU(const wxString& key, const wxString& name, int timeStamp)
{
    const wxString entry = name + "-" + key;
    // The name is the user's: it must make one plain folder in the working directory.
    if (!DirHelper::isSafeFolderName(name) || !DirHelper::isSafeFolderName(entry))
    {
        Logger::log(Logger::LEVEL_WARNING, "WorkingDirDb::addECU() - refused ECU name: " + name);
        return false;
    }
    wxSQLite3Database& db = prepare();
    try
    {
        if (timeStamp == -1)
        {
            wxSQLite3Statement insert =
                db.PrepareStatement("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (" + kNow + ", ?, ?)");
            insert.Bind(1, key);
            insert.Bind(2, name);
            insert.ExecuteUpdate();
        }
        else
        {
            wxSQLite3Statement insert =
                db.PrepareStatement("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (?, ?, ?)");
            insert.Bind(1, timeStamp);
            insert.Bind(2, key);
            insert.Bind(3, name);
            insert.ExecuteUpdate();
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        showError(e);
        return false;
    }
    // Without a working directory there is no parent to put the folder in.
    const wxString& parent = state().workingDir;
    if (!parent.empty())
        makeFolder(parent + DirHelper::getSeparator() + entry);
    return true;
}

bool WorkingDirDb::addECU(int serial, const wxString& name, const wxString& prefix, int timeStamp)
{
    return addECU(makeECUKey(serial, prefix), name, timeStamp);
}

bool WorkingDirDb::removeECU(const wxString& key)
{
    wxSQLite3Database& db = prepare();
    try
    {
        wxSQLite3Statement remove = db.PrepareStatement("DELETE FROM serialnumber WHERE serialnum = ?");
        remove.Bind(1, key);
        remove.ExecuteUpdate();
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
    }
    return false;
}

bool WorkingDirDb::removeECU(int serial, const wxString& prefix)
{
    return removeECU(makeECUKey(serial, prefix));
}

bool WorkingDirDb::checkedForUsedECU()
{
    wxSQLite3Database& db = prepare();
    wxString value;
    try
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT tstamp FROM serialnumber ORDER BY tstamp desc");
        if (rows.NextRow())
            value = columnText(rows, 0);
    }
    catch (const wxSQLite3Exception& e)
    {
        logAndShowError(e);
        return false;
    }
    Logger::log(Logger::LEVEL_MESSAGE, "checkedForUsedECU() num = " + value);
    return !value.empty() && value != "0";
}

wxString WorkingDirDb::makeECUKey(int serial, const wxString& prefix)
{
    const wxString number = wxString::Format("%d", serial);
    if (prefix.empty())
        return number;
    return wxString(prefix[0]).Upper() + number;
}

wxArrayString WorkingDirDb::findECUDirs(int serial, const wxString& prefix)
{
    wxArrayString names;
    const wxString root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    if (root.empty() || !wxDirExists(root))
        return names;
    wxDir dir(root);
    if (!dir.IsOpened())
        return names;
    wxRegEx pattern("^([[:alnum:]_.-]+)-" + quoteRegex(makeECUKey(serial, prefix)) + "$", wxRE_EXTENDED);
    wxString folder;
    for (bool more = dir.GetFirst(&folder, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&folder))
    {
        if (pattern.Matches(folder))
            names.Add(folder.BeforeLast('-'));
    }
    names.Sort();
    return names;
}

RecentECUSlot& WorkingDirDb::getRecentECUSlot(int index)
{
    State& s = state();
    if (index < 0 || index >= kRecentSlots)
    {
        Logger::logMessage(0, "WorkingDirDb::getRecentECUSlot() - no slot %d", index);
        s.outOfRange = RecentECUSlot();
        return s.outOfRange;
    }
    return s.slots[index];
}

void WorkingDirDb::setRecentECUSlot(int index, const RecentECUSlot& slot)
{
    if (index < 0 || index >= kRecentSlots)
    {
        Logger::logMessage(0, "WorkingDirDb::setRecentECUSlot() - no slot %d", index);
        return;
    }
    state().slots[index] = slot;
}
