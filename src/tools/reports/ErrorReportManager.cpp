#include "tools/reports/ErrorReportManager.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/Logger.h"
#include "foundation/platform/PrivateConfigDir.h"
#include "foundation/platform/SecretProtector.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

#include <functional>
#include <utility>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(ErrorReportManager, ErrorReportManagerIF);

namespace
{
const char* const kTable = "reports";
const char* const kColumns[] = {"id", "url", "key", "status", "comments", "attachments", "time"};

TableColumnsHash reportsSchema()
{
    ColumnDescArray columns;
    columns.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    columns.Add(ColumnDesc("url", "VARCHAR(255)"));
    columns.Add(ColumnDesc("key", "VARCHAR(16)"));
    for (const char* counted : {"status", "comments", "attachments", "time"})
        columns.Add(ColumnDesc(counted, "INTEGER", wxVariant(0L)));
    TableColumnsHash tables;
    tables[kTable] = columns;
    return tables;
}

const char* const kKeyFileName = "report_secret.key";

// The server's key of a report lets anyone ask for its status: reports.db holds it sealed
// with a key file of the user's private folder.
wxString keyFilePath()
{
    wxString reason;
    const wxString folder = PrivateConfigDir::ensure(reason);
    if (folder.empty())
    {
        Logger::logMessage(0, "%s", "ErrorReportManager: no private folder for the report key: " + reason);
        return wxString();
    }
    return folder + "/" + kKeyFileName;
}

wxString sealedKey(const wxString& key)
{
    if (key.empty())
        return key;
    const wxString sealed = SecretProtector::protect(key, keyFilePath());
    if (sealed.empty())
    {
        // Kept readable rather than lost: the status list cannot ask for it otherwise.
        const wxString why = SecretProtector::unavailableReason();
        Logger::logMessage(0, "%s", "ErrorReportManager: the report key cannot be stored protected" +
                                        (why.empty() ? wxString() : ": " + why));
        return key;
    }
    return sealed;
}

// Records of older versions hold the key in clear; they read as they are.
wxVariant openedKey(const wxVariant& stored)
{
    if (stored.IsNull())
        return stored;
    const wxString text = stored.MakeString();
    if (!SecretProtector::isProtected(text))
        return stored;
    wxString key;
    const SecretProtector::Result result = SecretProtector::unprotect(text, keyFilePath(), key);
    if (result == SecretProtector::NO_LIBRARY)
        Logger::logMessage(0, "%s", "ErrorReportManager: a stored report key cannot be read: " +
                                        SecretProtector::unavailableReason());
    else if (result != SecretProtector::OK)
        Logger::logMessage(0, "ErrorReportManager: a stored report key cannot be read");
    return wxVariant(key);
}

// Opens the file and checks its tables; what fails leaves as the database's exception.
void openStore(wxSQLite3Database& db, const wxString& path)
{
    const TableColumnsHash tables = reportsSchema();
    wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(tables);
    shape.growsWithUse = true;
    try
    {
        wxSqliteHelper::OpenStore(db, path, shape);
        wxSqliteHelper::DatabaseCheck(&db, tables, wxString());
    }
    catch (...)
    {
        // Half open is of no use to anybody: every later call logs instead.
        if (db.IsOpen())
            db.Close();
        throw;
    }
}

// Each operation's line when the database refuses it; the database's own text stays out.
void logCaught(const char* operation, int line)
{
    Logger::logMessage(0, "%s in line:%d SQlite3Exception catched", operation, line);
}
}

ErrorReportManager::ErrorReportManager() : m_db(new wxSQLite3Database) {}

ErrorReportManager::~ErrorReportManager()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_db->IsOpen())
        m_db->Close();
}

bool ErrorReportManager::isColumn(const wxString& name)
{
    for (const char* column : kColumns)
        if (name == column)
            return true;
    return false;
}

wxString ErrorReportManager::listQuery(const wxString& orderColumn, bool ascending)
{
    if (!isColumn(orderColumn))
        return wxString();
    return wxString("SELECT * FROM reports ORDER BY ") + wxSqliteHelper::QuoteIdentifier(orderColumn) +
           (ascending ? " ASC;" : " DESC;");
}

void ErrorReportManager::Open(const wxString& path)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_waitingPath.clear();
    openStore(*m_db, path);
}

void ErrorReportManager::openAtFirstUse(const wxString& path)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_waitingPath = path;
}

void ErrorReportManager::openWaiting()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
}

void ErrorReportManager::openIfWaiting() const
{
    if (m_waitingPath.empty())
        return;
    const wxString path = m_waitingPath;
    m_waitingPath.clear();
    try
    {
        openStore(*m_db, path);
    }
    catch (const wxSQLite3Exception& e)
    {
        // The window works without it; the store logs each use it cannot serve.
        Logger::logMessage(0, "ErrorReportManager: cannot open %s: %s", path, e.GetMessage());
    }
}

bool ErrorReportManager::isOpen() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    return m_db->IsOpen();
}

void ErrorReportManager::AddReport(const wxString& url, const wxDateTime& time, const wxVariant& key)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    try
    {
        wxSQLite3Statement insert = m_db->PrepareStatement("INSERT INTO reports (url, time, \"key\") VALUES (?, ?, ?);");
        insert.Bind(1, url);
        // GetTicks is -1 outside the 32-bit Unix range; an unset date is no date at all.
        insert.Bind(2, static_cast<wxLongLong>(time.IsValid() ? static_cast<long long>(time.GetTicks()) : -1LL));
        insert.Bind(3, sealedKey(key.MakeString()));
        insert.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void ErrorReportManager::AddReport()", __LINE__);
    }
}

size_t ErrorReportManager::GetReportUrlList(wxArrayString& urls)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    size_t count = 0;
    try
    {
        wxSQLite3ResultSet rows = m_db->ExecuteQuery("SELECT url FROM reports ORDER BY time DESC;");
        while (rows.NextRow())
        {
            urls.Add(rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0));
            ++count;
        }
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual size_t ErrorReportManager::GetReportUrlList()", __LINE__);
    }
    return count;
}

size_t ErrorReportManager::walkReportList(const wxString& orderColumn, bool ascending,
                                          const std::function<void(wxVariantHash&)>& take)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    const wxString sql = listQuery(orderColumn, ascending);
    if (sql.empty())
    {
        Logger::logMessage(0, "virtual size_t ErrorReportManager::GetReportList() in line:%d no column %s", __LINE__,
                           orderColumn);
        return 0;
    }
    size_t count = 0;
    try
    {
        wxSQLite3ResultSet result = m_db->ExecuteQuery(sql);
        while (result.NextRow())
        {
            wxVariantHash record;
            wxSqliteHelper::ReadRowToHash(result, record);
            const auto stored = record.find("key");
            if (stored != record.end())
                stored->second = openedKey(stored->second);
            take(record);
            ++count;
        }
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual size_t ErrorReportManager::GetReportList()", __LINE__);
    }
    return count;
}

size_t ErrorReportManager::GetReportList(wxVariantHashArray& rows, const wxString& orderColumn, bool ascending)
{
    return walkReportList(orderColumn, ascending, [&rows](wxVariantHash& record) { rows.Add(record); });
}

size_t ErrorReportManager::GetReportList(wxVariantHashHash& rows, const wxString& orderColumn, bool ascending)
{
    return walkReportList(orderColumn, ascending,
                          [&rows](wxVariantHash& record)
                          {
                              wxVariant key = record["key"];
                              rows[key.IsNull() ? wxString() : key.MakeString()] = record;
                          });
}

void ErrorReportManager::UpdateReport(int id, const wxVariantHash& fields)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    // One order for the names and the values they are bound with.
    std::vector<std::pair<wxString, wxVariant>> ordered;
    for (const auto& field : fields)
        ordered.emplace_back(field.first, field.second);
    wxString assignments;
    for (const auto& field : ordered)
    {
        if (!isColumn(field.first) || field.first == "id")
        {
            Logger::logMessage(0, "virtual void ErrorReportManager::UpdateReport() in line:%d no column %s", __LINE__,
                               field.first);
            return;
        }
        if (!assignments.empty())
            assignments += ", ";
        assignments += wxSqliteHelper::QuoteIdentifier(field.first) + " = ?";
    }
    try
    {
        // With no field the statement is no statement, and the database says so.
        wxSQLite3Statement update = m_db->PrepareStatement("UPDATE reports SET " + assignments + " WHERE id = ?;");
        int index = 1;
        for (const auto& field : ordered)
        {
            wxVariant value = field.second;
            update.Bind(index++, field.first == "key" ? sealedKey(value.MakeString()) : value.MakeString());
        }
        update.Bind(index, id);
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void ErrorReportManager::UpdateReport()", __LINE__);
    }
}

void ErrorReportManager::UpdateReports(const Int2wxVariantHashHash& changes)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    openIfWaiting();
    try
    {
        m_db->Begin();
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void ErrorReportManager::UpdateReports()", __LINE__);
    }
    for (const auto& change : changes)
        UpdateReport(change.first, change.second);
    try
    {
        m_db->Commit();
    }
    catch (const wxSQLite3Exception&)
    {
        logCaught("virtual void ErrorReportManager::UpdateReports()", __LINE__);
        // A transaction left open would refuse every later begin on this connection.
        try
        {
            if (m_db->IsOpen() && !m_db->GetAutoCommit())
                m_db->Rollback();
        }
        catch (const wxSQLite3Exception&)
        {
            logCaught("virtual void ErrorReportManager::UpdateReports()", __LINE__);
        }
    }
}
