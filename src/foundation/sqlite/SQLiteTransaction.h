#pragma once

class wxSQLite3Database;

// A transaction of a connection: begun at construction and rolled back
// when it goes uncommitted, so a failing statement leaves neither half a change in the file
// nor the connection inside a transaction. Failures leave as wxSQLite3ExceptionEx.
class SQLiteTransaction
{
public:
    // An immediate one takes the write lock at once: two programs that both read first and
    // then write would otherwise refuse each other instead of taking turns.
    explicit SQLiteTransaction(wxSQLite3Database& db, bool immediate = false);
    ~SQLiteTransaction();
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;

    void commit();

private:
    wxSQLite3Database& m_db;
    bool m_done = false;
};
