#pragma once

class wxSQLite3Database;

// A transaction of a connection: begun at construction and rolled back
// when it goes uncommitted, so a failing statement leaves neither half a change in the file
// nor the connection inside a transaction. Failures leave as wxSQLite3ExceptionEx.
class SQLiteTransaction
{
public:
    explicit SQLiteTransaction(wxSQLite3Database& db);
    ~SQLiteTransaction();
    SQLiteTransaction(const SQLiteTransaction&) = delete;
    SQLiteTransaction& operator=(const SQLiteTransaction&) = delete;

    void commit();

private:
    wxSQLite3Database& m_db;
    bool m_done = false;
};
