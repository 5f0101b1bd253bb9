#include "common/SQLiteFileConnection.h"

#include "common/wxSQLite3ExceptionEx.h"

void SQLiteFileConnection::setFile(const wxString& path)
{
    m_path = path;
    if (m_db.IsOpen() && m_openedPath != path)
        close();
}

wxSQLite3Database& SQLiteFileConnection::get()
{
    if (!m_db.IsOpen())
    {
        try
        {
            m_db.Open(m_path);
        }
        catch (const wxSQLite3Exception& e)
        {
            throw wxSQLite3ExceptionEx(e, m_path, wxString());
        }
        m_openedPath = m_path;
    }
    return m_db;
}

void SQLiteFileConnection::close()
{
    if (m_db.IsOpen())
        m_db.Close();
    m_openedPath.clear();
}
