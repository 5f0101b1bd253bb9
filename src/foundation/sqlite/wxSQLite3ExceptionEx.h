#pragma once

#include <wx/string.h>
#include <wx/wxsqlite3.h>

#include <utility>

// The database wrapper's exception with what the user needs to see beside its message: the
// file of the connection and the statement that failed (empty where there is none). Handlers
// that catch wxSQLite3Exception catch this one too.
class wxSQLite3ExceptionEx : public wxSQLite3Exception
{
public:
    wxSQLite3ExceptionEx(const wxSQLite3Exception& cause, const wxString& database, const wxString& query);

    const wxString& GetDatabaseName() const { return m_database; }
    const wxString& GetQuery() const { return m_query; }

    // Runs the work and throws a wrapper exception that leaves it on with the connection's
    // file and the statement; one that already carries them passes unchanged.
    template <class Work>
    static auto Guard(wxSQLite3Database* db, const wxString& query, Work&& work) -> decltype(work())
    {
        try
        {
            return std::forward<Work>(work)();
        }
        catch (const wxSQLite3ExceptionEx&)
        {
            throw;
        }
        catch (const wxSQLite3Exception& e)
        {
            throw wxSQLite3ExceptionEx(e, DatabaseName(db), query);
        }
    }

    // The main database's file of an open connection, "" otherwise.
    static wxString DatabaseName(wxSQLite3Database* db);

private:
    wxString m_database;
    wxString m_query;
};
