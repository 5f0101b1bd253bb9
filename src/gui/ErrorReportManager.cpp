#include "gui/ErrorReportManager.h"

#include "common/Logger.h"
#include "common/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

ErrorReportManager::ErrorReportManager() : m_db(new wxSQLite3Database) {}

ErrorReportManager::~ErrorReportManager()
{
    if (m_db->IsOpen())
        m_db->Close();
}

bool ErrorReportManager::openDatabase(const wxString& path)
{
    try
    {
        wxSqliteHelper::StoreShape shape;
        shape.tables.Add("reports");
        shape.growsWithUse = true;
        wxSqliteHelper::OpenStore(*m_db, path, shape);
        m_db->ExecuteUpdate("CREATE TABLE IF NOT EXISTS reports (id INTEGER PRIMARY KEY, url TEXT, key TEXT, "
                            "status INTEGER, comments TEXT, attachments TEXT, time INTEGER)");
        return true;
    }
    catch (wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d cannot open %s: %s", __PRETTY_FUNCTION__, __LINE__, path,
                           e.GetMessage());
        if (m_db->IsOpen())
            m_db->Close();
        return false;
    }
}

bool ErrorReportManager::isOpen() const
{
    return m_db->IsOpen();
}
