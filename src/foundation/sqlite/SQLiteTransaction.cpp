/*
 * Begin and commit report failures by throwing through Guard, but the destructor only logs a
 * failed rollback, since an exception leaving it would end the program.
 */
#include "foundation/sqlite/SQLiteTransaction.h"

#include "foundation/common/Logger.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include <wx/wxsqlite3.h>

SQLiteTransaction::SQLiteTransaction(wxSQLite3Database& db, bool immediate)
    : m_db(db)
{
    wxSQLite3ExceptionEx::Guard(&m_db, "begin transaction", [this, immediate] {
        m_db.Begin(immediate ? WXSQLITE_TRANSACTION_IMMEDIATE : WXSQLITE_TRANSACTION_DEFAULT);
    });
}

SQLiteTransaction::~SQLiteTransaction()
{
    if (m_done)
        return;
    try
    {
        // SQLite ends a transaction itself on some errors, such as a full disk; a rollback would
        // then fail.
        if (!m_db.GetAutoCommit())
            m_db.Rollback();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_ERROR, "SQLiteTransaction: rollback failed: " + e.GetMessage());
    }
}

void SQLiteTransaction::commit()
{
    wxSQLite3ExceptionEx::Guard(&m_db, "commit", [this] { m_db.Commit(); });
    // Not reached when Commit throws, so the destructor still rolls back.
    m_done = true;
}
