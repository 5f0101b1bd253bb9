#pragma once

#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

// The one connection of a store whose file a setting chooses: opened on first use and kept
// open; choosing another file closes it, so the next use opens the new one. Opened as
// wxSqliteHelper::OpenStore does, so a damaged file is replaced; a file that cannot be opened
// leaves as wxSQLite3ExceptionEx naming it.
class SQLiteFileConnection
{
public:
    // The shape tells a foreign file from one of the store's (wxSqliteHelper::OpenStore).
    void setFile(const wxString& path, const wxSqliteHelper::StoreShape& shape = wxSqliteHelper::StoreShape());
    const wxString& getFile() const { return m_path; }
    wxSQLite3Database& get();
    bool isOpen() const { return m_db.IsOpen(); }
    void close();

private:
    wxString m_path;
    wxString m_openedPath;
    wxSqliteHelper::StoreShape m_shape;
    wxSQLite3Database m_db;
};
