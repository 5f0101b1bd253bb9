/*
 * Opening is lazy: setFile only records path and shape, and get opens the file when needed.
 */
#include "foundation/sqlite/SQLiteFileConnection.h"

void SQLiteFileConnection::setFile(const wxString& path, const wxSqliteHelper::StoreShape& shape)
{
    m_path = path;
    m_shape = shape;
    // An unchanged path keeps the connection open; a changed shape then counts only at the next
    // open.
    if (m_db.IsOpen() && m_openedPath != path)
        close();
}

wxSQLite3Database& SQLiteFileConnection::get()
{
    if (!m_db.IsOpen())
    {
        wxSqliteHelper::OpenStore(m_db, m_path, m_shape);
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
