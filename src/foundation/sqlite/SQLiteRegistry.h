#pragma once

#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/string.h>

class wxSQLite3Database;

// One connection per database file name for the whole process, opened once and kept open.
// Names are taken as given: two spellings of one path are two connections. GUI thread only.
class SQLiteRegistry
{
public:
    // Never null. Opened as wxSqliteHelper::OpenStore does, so a damaged file is replaced. A
    // file that cannot be opened gives a connection that is not open (and not kept), whose
    // first statement fails; the next request tries again.
    // The shape tells a foreign file from one of the store's when the file is opened.
    static wxSQLite3Database* getDatabase(const wxString& fileName,
                                          const wxSqliteHelper::StoreShape& shape = wxSqliteHelper::StoreShape());
    // Closes every kept connection and forgets them; pointers handed out stay valid, closed.
    static void closeAll();
    static void init();

private:
    SQLiteRegistry() = delete;
};
