/*
 * Copies the cause into the base, keeping its code and message, and looks up the file name without
 * letting a wrapper exception replace the failure Guard is reporting.
 */
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

wxSQLite3ExceptionEx::wxSQLite3ExceptionEx(const wxSQLite3Exception& cause, const wxString& database,
                                           const wxString& query)
    : wxSQLite3Exception(cause), m_database(database), m_query(query)
{
}

wxString wxSQLite3ExceptionEx::DatabaseName(wxSQLite3Database* db)
{
    if (!db || !db->IsOpen())
        return wxString();
    try
    {
        return db->GetDatabaseFilename("main");
    }
    catch (const wxSQLite3Exception&)
    {
        return wxString();
    }
}
