/*
 * Hands out shared connections from a map keyed by file name, which getDatabase fills and closeAll
 * and init empty. Objects that leave the map go to the retired list, so a name requested after
 * closeAll gets a new object, not the earlier one.
 */
#include "foundation/sqlite/SQLiteRegistry.h"

#include "foundation/common/Logger.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

#include <map>
#include <vector>

namespace
{
// Callers keep the pointers they got for the life of the program, so no connection object
// is ever destroyed: forgotten ones move to the retired list.
struct Registry
{
    bool initialised = false;
    std::map<wxString, wxSQLite3Database*> open;
    std::vector<wxSQLite3Database*> retired;
};

Registry& registry()
{
    // Allocated once and never deleted, so no static destructor takes it down at exit.
    static Registry* instance = new Registry;
    return *instance;
}
}

wxSQLite3Database* SQLiteRegistry::getDatabase(const wxString& fileName, const wxSqliteHelper::StoreShape& shape)
{
    Registry& reg = registry();
    if (!reg.initialised)
        init();
    const auto found = reg.open.find(fileName);
    if (found != reg.open.end())
    {
        // A holder may have closed the shared connection; reopening the same object makes the
        // pointers given out earlier work again.
        if (!found->second->IsOpen())
            wxSqliteHelper::OpenStore(*found->second, fileName, shape);
        return found->second;
    }
    auto* db = new wxSQLite3Database;
    try
    {
        wxSqliteHelper::OpenStore(*db, fileName, shape);
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "SQLiteRegistry::getDatabase() cannot open " + fileName + ": " + e.GetMessage());
        reg.retired.push_back(db);
        return db;
    }
    reg.open[fileName] = db;
    return db;
}

void SQLiteRegistry::closeAll()
{
    Registry& reg = registry();
    for (auto& entry : reg.open)
    {
        entry.second->Close();
        reg.retired.push_back(entry.second);
    }
    reg.open.clear();
}

void SQLiteRegistry::init()
{
    Registry& reg = registry();
    wxSQLite3Database::InitializeSQLite();
    // Unlike closeAll, this retires connections without closing them.
    for (auto& entry : reg.open)
        reg.retired.push_back(entry.second);
    reg.open.clear();
    // Set last, so if the initialisation throws, the next getDatabase runs init again.
    reg.initialised = true;
}
