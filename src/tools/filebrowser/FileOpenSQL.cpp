/*
 * Keeps the details of a folder's documents in a database inside that folder and answers listings,
 * searches and clean-ups from it. A successful scan enters the files the table does not know yet
 * and leaves m_db open; getFiles works on that connection and lists nothing without it. Searching
 * uses neither m_db nor m_directory: it opens the databases found under the ECU root one by one,
 * read-only. The disk has the last word: rows whose file is gone are left out of results, and
 * getFiles and cleanDatabase delete them.
 */
#include "tools/filebrowser/FileOpenSQL.h"

#include "foundation/common/DT.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "ecu/device/QuorLogReader.h"
#include "foundation/events/GeneralEvent.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unordered_set>
#include <vector>

namespace
{
struct Kind
{
    const char* extension;
    // Stored as ftype and looked for again by getFiles, which has the same texts in a list of its
    // own: both must change together.
    const char* type;
};
// The order the scan takes them in.
const Kind kKinds[] = {{"quorlog", "QUORLOG file"}, {"triggerlog", "QUOR trigger log"}, {"quorcfg", "QUORCFG file"}};
// Inserts are committed in groups: one transaction per file would sync the disk thousands of
// times on a first scan, one for all would hold the analysis writer off for the whole scan.
const int kInsertsPerCommit = 200;

wxString separator()
{
    return wxString(wxFileName::GetPathSeparator());
}

// The files of the directory itself whose extension is one of the kinds, in the kinds' order;
// compared by hand, since the listing itself tells letter case apart.
std::vector<std::pair<wxString, const Kind*>> documentsOf(const wxString& directory)
{
    // The Kind pointers lead into the static kKinds, so they outlast the call. A folder that is
    // missing or cannot be opened gives an empty list, the same as one without documents.
    std::vector<std::pair<wxString, const Kind*>> found;
    wxDir dir;
    if (!wxDir::Exists(directory) || !dir.Open(directory))
        return found;
    wxArrayString names;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
        names.Add(name);
    // Sorted, so the progress steps come in the same order on every machine.
    names.Sort();
    for (const Kind& kind : kKinds)
        for (const wxString& file : names)
        {
            const int dot = file.Find('.', true);
            if (dot != wxNOT_FOUND && file.Mid(static_cast<size_t>(dot) + 1).Lower() == kind.extension)
                found.emplace_back(file, &kind);
        }
    return found;
}

int32_t modificationDate(const wxString& path)
{
    const time_t modified = wxFileModificationTime(path);
    // -1 stands for a time that cannot be read, lies before 1970 or does not fit in 32 bits.
    return modified >= 0 && modified < 2147483647 ? static_cast<int32_t>(modified) : -1;
}

wxString versionText(const wxString& path, const Kind& kind)
{
    // Compares addresses, not text, which works because kind is an element of kKinds itself. Index
    // 2 is the configuration, so reordering the table would send files to the wrong reader. Both
    // sorts of log carry the version in their header block.
    if (kind.type != kKinds[2].type)
    {
        wxFFile file;
        if (!file.Open(path, "rb"))
            return wxString();
        const wxStringToStringHashMap header = QuorLogReader::readHeaderBlock(file);
        const auto found = header.find("Version");
        return found == header.end() ? wxString() : found->second;
    }
    FirmwareConfigData data{wxString()};
    FirmwareConfigParser parser(data);
    parser.parseFile(path, true);
    return data.getFirmwareVersion();
}

// The ORDER BY list of a sort key, every column in the one direction.
wxString orderOf(int sortKey, bool ascending)
{
    const wxString direction = ascending ? " ASC" : " DESC";
    // Equal keys by name, so a list keeps its order from one listing to the next.
    const wxString byName = ", fname ASC";
    switch (sortKey)
    {
    case FileOpenSQL::kSortBySize: return "fsize" + direction + byName;
    case FileOpenSQL::kSortByDate: return "fdate" + direction + byName;
    case FileOpenSQL::kSortByType: return "ftype" + direction + byName;
    // Three numbers compared one after the other, so in ascending order 1.10.0 comes after 1.9.0.
    case FileOpenSQL::kSortByFirmware: return "fw_major" + direction + ", fw_minor" + direction + ", fw_build" + direction + byName;
    case FileOpenSQL::kSortByRpmMax: return "rpmmax" + direction + byName;
    case FileOpenSQL::kSortByMapMax: return "mapmax" + direction + byName;
    case FileOpenSQL::kSortByTriggerErrors: return "trigerr" + direction + byName;
    case FileOpenSQL::kSortByGps: return "hasGPS" + direction + byName;
    // Names need no second key; an unknown sort key ends up here too.
    default: return "fname" + direction;
    }
}

// A bound and its value, in the order of the statement's placeholders.
struct Conditions
{
    wxString text;
    std::vector<int32_t> values;

    void add(const wxString& condition, int32_t value)
    {
        // The first condition opens the WHERE, later ones are joined with AND. Text and value are
        // added together, so the n-th placeholder belongs to values[n - 1].
        text += (text.empty() ? " WHERE " : " AND ") + condition;
        values.push_back(value);
    }
    void addRange(const wxString& column, int32_t low, int32_t high)
    {
        // -1 leaves a side open: (5, 5) becomes "= 5", (5, -1) becomes ">= 5", (5, 9) gives both
        // bounds and (-1, -1) no condition at all.
        if (low == high && low != -1)
        {
            add(column + " = ?", low);
            return;
        }
        if (low != -1)
            add(column + " >= ?", low);
        if (high != -1)
            add(column + " <= ?", high);
    }
};

Conditions conditionsOf(const FileSearchCriteria& criteria)
{
    const ColumnDescArray columns = FileInfo::tableColumns()[FileInfo::kTable];
    Conditions conditions;
    for (const auto& entry : criteria)
    {
        const wxString& key = entry.first;
        const int32_t low = entry.second.first;
        const int32_t high = entry.second.second;
        if (key == "hasGPS")
        {
            // A flag, not a range: a 1 at either end asks for files with GPS, (0, 0) for those
            // without, and (-1, -1) adds nothing.
            if (low == 1 || high == 1)
                conditions.add("hasGPS = ?", 1);
            else if (low == 0 && high == 0)
                conditions.add("hasGPS = ?", 0);
            continue;
        }
        if (key == "firmware")
        {
            // The bounds must be on the same scale as this sum: 1.2.34 becomes 1000 + 200 + 34 =
            // 1234.
            conditions.addRange("(fw_major * 1000 + fw_minor * 100 + fw_build)", low, high);
            continue;
        }
        // Only a column of the table may become part of the statement's text.
        bool known = false;
        // fname and ftype are refused as well, since they hold text and the bounds are integers.
        for (size_t i = 0; i < columns.GetCount(); ++i)
            known = known || (columns[i].m_name == key && key != "fname" && key != "ftype");
        if (!known)
        {
            // The search goes on without this criterion, so it is wider rather than empty.
            Logger::logMessage(0, "static FileInfoArray FileOpenSQL::searchFiles() in line:%d unknown criterion %s",
                               __LINE__, key);
            continue;
        }
        conditions.addRange(key, low, high);
    }
    return conditions;
}
}

FileOpenSQL::FileOpenSQL(wxEvtHandler* eventHandler) : m_eventHandler(eventHandler) {}

FileOpenSQL::FileOpenSQL(const wxString& directory, wxEvtHandler* eventHandler) : m_eventHandler(eventHandler)
{
    setDirectory(directory);
}

FileOpenSQL::~FileOpenSQL()
{
    if (m_db.IsOpen())
        m_db.Close();
}

wxString FileOpenSQL::databasePath() const
{
    return m_directory + separator() + FileInfo::kDatabaseName;
}

wxString FileOpenSQL::pathOf(const wxString& name) const
{
    return m_directory + separator() + name;
}

bool FileOpenSQL::setDirectory(const wxString& directory)
{
    m_directory = directory;
    if (m_directory.EndsWith("/") || m_directory.EndsWith("\\"))
        m_directory.RemoveLast();
    return scanDirectory();
}

void FileOpenSQL::openDatabase()
{
    if (m_db.IsOpen())
        return;
    wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(FileInfo::tableColumns());
    shape.growsWithUse = true;
    shape.untrusted = true;
    wxSqliteHelper::OpenStore(m_db, databasePath(), shape);
}

// Works on the file by its path and comes before openDatabase in both the scan and the clean-up; a
// wxSQLite3Exception from it ends either of them.
void FileOpenSQL::checkDatabase()
{
    wxSqliteHelper::StoreShape shape;
    shape.untrusted = true;
    wxSqliteHelper::DatabaseCheckFile(databasePath(), FileInfo::tableColumns(), wxString(), shape);
}

bool FileOpenSQL::hasFile(const wxString& name)
{
    try
    {
        wxSQLite3Statement query = m_db.PrepareStatement("SELECT COUNT(*) FROM files WHERE fname = ?");
        query.Bind(1, name);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        return rows.NextRow() && rows.GetInt(0) > 0;
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
}

// Enters new files only: a row once made is not updated here when its file changes, and rows of
// missing files are left to getFiles and cleanDatabase. Each return is preceded by a 100 to the
// observers, so whoever shows the progress can finish on it. False comes with an empty m_error
// when there are no documents, and with a text when something failed.
bool FileOpenSQL::scanDirectory()
{
    m_error.clear();
    const std::vector<std::pair<wxString, const Kind*>> documents = documentsOf(m_directory);
    const size_t count = documents.size();
    if (count == 0)
    {
        notifyObservers(100);
        return false;
    }
    // An existing database is tried even in a read-only folder; only a new one needs the folder to
    // be writable.
    if (!wxFileExists(databasePath()) && !wxFileName::IsDirWritable(m_directory))
    {
        m_error = "No file details can be kept in " + m_directory + ": the folder cannot be written.";
        notifyObservers(100);
        return false;
    }
    try
    {
        checkDatabase();
        openDatabase();
        // Names read once: a rescan of a large folder costs one query, not one per file.
        std::unordered_set<std::wstring> known;
        {
            wxSQLite3ResultSet rows = m_db.ExecuteQuery("SELECT fname FROM files");
            while (rows.NextRow())
                known.insert(wxSqliteHelper::ReadText(rows, 0).ToStdWstring());
        }
        wxSQLite3Statement insert = m_db.PrepareStatement(
            "INSERT INTO files (fname, fsize, ftype, fdate, fw_major, fw_minor, fw_build) VALUES (?, ?, ?, ?, ?, ?, ?)");
        int pending = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const wxString& name = documents[i].first;
            if (known.count(name.ToStdWstring()) != 0)
                continue;
            const Kind& kind = *documents[i].second;
            const wxString path = pathOf(name);
            long version[3] = {0, 0, 0};
            // A file whose version cannot be parsed gets no row: it does not appear in listings,
            // and the next scan reads it again.
            if (FileInfo::parseVersion(versionText(path, kind), version))
            {
                const wxULongLong size = wxFileName::GetSize(path);
                const uint32_t low = size == wxInvalidSize ? 0 : size.GetLo();
                // The transaction starts with the first insert, so a rescan that finds nothing new
                // opens none. pending is above 0 just as long as one is open.
                if (pending == 0)
                    m_db.Begin();
                insert.Reset();
                insert.Bind(1, name);
                insert.Bind(2, static_cast<int>(static_cast<int32_t>(low)));
                insert.Bind(3, wxString(kind.type));
                insert.Bind(4, static_cast<int>(modificationDate(path)));
                insert.Bind(5, wxLongLong(version[0]));
                insert.Bind(6, wxLongLong(version[1]));
                insert.Bind(7, wxLongLong(version[2]));
                insert.ExecuteUpdate();
                known.insert(name.ToStdWstring());
                // 450 new files are committed as 200, 200 and, after the loop, the last 50.
                if (++pending == kInsertsPerCommit)
                {
                    m_db.Commit();
                    pending = 0;
                }
            }
            notifyObservers(static_cast<int>((i + 1) * 100 / count));
        }
        if (pending != 0)
            m_db.Commit();
    }
    catch (const wxSQLite3Exception& e)
    {
        // What was entered before the failure is kept.
        if (m_db.IsOpen() && !m_db.GetAutoCommit())
        {
            // Autocommit being off means a transaction is still open. The commit has a try of its
            // own, so that a second failure does not replace the message of the first.
            try
            {
                m_db.Commit();
            }
            catch (const wxSQLite3Exception&)
            {
            }
        }
        m_error = "The file details of " + m_directory + " cannot be kept: " + e.GetMessage();
        Logger::logMessage(0, "bool FileOpenSQL::scanDirectory() in line:%d %s", __LINE__, m_error);
        notifyObservers(100);
        return false;
    }
    notifyObservers(100);
    return true;
}

FileInfoArray FileOpenSQL::getFiles(int typeFilter, int sortKey, bool ascending)
{
    FileInfoArray files;
    if (!m_db.IsOpen())
        return files;
    // The index is the filter, with the values of FileOpenDlg::Kind: 1, 2 and 4 pick one type,
    // while any other value leaves out the WHERE and lists all types.
    const char* types[] = {nullptr, "QUORLOG file", "QUORCFG file", nullptr, "QUOR trigger log"};
    const char* type = typeFilter >= 1 && typeFilter <= 4 ? types[typeFilter] : nullptr;
    const wxString order = orderOf(sortKey, ascending);
    std::vector<wxString> vanished;
    try
    {
        wxSQLite3Statement query = m_db.PrepareStatement(wxString("SELECT * FROM files") +
                                                         (type ? " WHERE ftype = ?" : "") + " ORDER BY " + order);
        if (type)
            query.Bind(1, wxString(type));
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        while (rows.NextRow())
        {
            FileInfo info = FileInfo::fromRow(rows);
            if (!FileInfo::isPlainName(info.fname))
                continue;
            if (wxFileExists(pathOf(info.fname)))
                files.push_back(std::make_unique<FileInfo>(info));
            else
                vanished.push_back(info.fname);
        }
    }
    catch (const wxSQLite3Exception&)
    {
    }
    // Deleted once the query is done with the table.
    for (const wxString& name : vanished)
        deleteFile(name);
    return files;
}

// Results come folder by folder, sorted by name within each, not across the whole. A database that
// fails costs only its own remaining rows; the others are still searched.
FileInfoArray FileOpenSQL::searchFiles(const FileSearchCriteria& criteria)
{
    FileInfoArray files;
    const wxString root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT);
    wxArrayString directories;
    if (!root.empty() && wxDir::Exists(root))
    {
        DT walker(&directories, true);
        wxDir(root).Traverse(walker, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN);
        // By path: every folder still comes before its sub-folders, and the order is the
        // same wherever the listing order is not.
        directories.Sort();
        // The root holds documents too (the browser's default folder before an ECU is known).
        directories.Insert(root.EndsWith(separator()) ? root.Left(root.length() - 1) : root, 0);
    }
    const Conditions conditions = conditionsOf(criteria);
    const wxString sql = "SELECT * FROM files" + conditions.text + " ORDER BY fname ASC";
    wxString logged = "Query=" + sql;
    for (int32_t value : conditions.values)
        logged += wxString::Format(" %d", value);
    Logger::logMessage(0, "%s", logged);
    for (const wxString& directory : directories)
    {
        const wxString database = directory + separator() + FileInfo::kDatabaseName;
        if (!wxFileExists(database))
            continue;
        wxSQLite3Database db;
        try
        {
            // Only read, and another person's card may have planted anything in it.
            db.Open(database, wxString(), WXSQLITE_OPEN_READONLY);
            wxSqliteHelper::DistrustSchema(db, database);
            wxSQLite3Statement query = db.PrepareStatement(sql);
            for (size_t i = 0; i < conditions.values.size(); ++i)
                query.Bind(static_cast<int>(i + 1), static_cast<int>(conditions.values[i]));
            wxSQLite3ResultSet rows = query.ExecuteQuery();
            while (rows.NextRow())
            {
                FileInfo info = FileInfo::fromRow(rows);
                if (!FileInfo::isPlainName(info.fname))
                    continue;
                // A full path from here on, since the rows come from different folders; getFiles
                // returns bare names instead. The plain-name test has to come first, on the name
                // as stored.
                info.fname = directory + separator() + info.fname;
                if (wxFileExists(info.fname))
                    files.push_back(std::make_unique<FileInfo>(info));
            }
        }
        catch (const wxSQLite3Exception&)
        {
        }
        if (db.IsOpen())
            db.Close();
    }
    return files;
}

// ProcessEvent runs the handler before it returns, so progress can be shown between two files.
// Without a handler the clean-up runs silently.
void FileOpenSQL::sendCleanEvent(const char* text)
{
    if (m_eventHandler == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(text);
    m_eventHandler->ProcessEvent(event);
}

// A failure to check or open the database is passed on to the caller after the final event; later
// database errors are swallowed and only cut the clean-up short.
void FileOpenSQL::cleanDatabase()
{
    try
    {
        checkDatabase();
        openDatabase();
    }
    catch (const wxSQLite3Exception&)
    {
        // The progress window closes on the last event, whatever stopped the clean-up.
        sendCleanEvent(kCleanDoneText);
        throw;
    }
    try
    {
        // The names are read and the result set closed before the first delete, so the table does
        // not change under the query and VACUUM finds no statement of this method open.
        std::vector<wxString> names;
        {
            wxSQLite3ResultSet rows = m_db.ExecuteQuery("SELECT fname FROM files");
            while (rows.NextRow())
                names.push_back(rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0));
        }
        for (const wxString& name : names)
        {
            // One event follows per row, deleted or not, so a receiver can count against the
            // number of rows. A name that is not plain is not looked up on disk, and its row
            // stays.
            if (FileInfo::isPlainName(name) && !wxFileExists(pathOf(name)))
                deleteFile(name);
            sendCleanEvent(kCleanProgressText);
        }
        // Shrinks the database file by the space of the deleted rows; SQLite refuses this inside a
        // transaction.
        m_db.ExecuteUpdate("VACUUM");
    }
    catch (const wxSQLite3Exception&)
    {
    }
    sendCleanEvent(kCleanDoneText);
}

// Removes the row only; the document on disk is not touched. A failure is ignored: the row stays
// and is met again at the next listing or clean-up.
void FileOpenSQL::deleteFile(const wxString& name)
{
    try
    {
        wxSQLite3Statement remove = m_db.PrepareStatement("DELETE FROM files WHERE fname = ?");
        remove.Bind(1, name);
        remove.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}
