/*
 * Loads gauge profiles from an SQLite file into a map by id and answers lookups from that map.
 * LoadFromFile opens the file, has checkDatabase bring its tables up to the definitions, reads the
 * profiles into a local map and swaps that in as its last step but one. The connection stays open
 * after a successful load.
 */
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "toolkit/gaugestores/GaugeProfileTables.h"
#include "foundation/sqlite/wxSqliteHelper.h"

MultiSymbolGaugeDescMgr::MultiSymbolGaugeDescMgr(const MultiSymbolGaugeDesc& defaultDesc,
                                                 const TableColumnsHash& tableDefs)
    : tables(tableDefs)
    , defaultDescriptor(defaultDesc)
{
}

MultiSymbolGaugeDescMgr::~MultiSymbolGaugeDescMgr() = default;

bool MultiSymbolGaugeDescMgr::checkDatabase()
{
    if (!database.IsOpen())
        return false;
    wxSqliteHelper::DatabaseCheck(&database, tables, wxString());
    return true;
}

bool MultiSymbolGaugeDescMgr::LoadFromFile(const wxString& file, const wxString& settingHint)
{
    // Only the connection is given up here. If the new file fails, lookups still answer from the
    // old profiles while the database is closed.
    if (database.IsOpen())
        database.Close();
    try
    {
        wxSqliteHelper::OpenStore(database, file, wxSqliteHelper::ShapeOf(tables));
    }
    catch (const wxSQLite3Exception&)
    {
        // The exception goes no further than the log; the IsOpen test below decides whether the
        // load ends with the user message.
        Logger::logMessage(0, "MultiSymbolGaugeDescMgr::LoadFromFile exception!!");
    }
    if (!database.IsOpen())
    {
        // The log window shows HTML: the names are escaped, the line break is its own.
        wxString text = "Database opening failed. Filename: " + file + "\nPlease check the settings in k5gui.cfg!";
        wxString content = "Database opening failed. Filename: " + StringHelper::escapeHtml(file) +
                           "<br>Please check the settings in k5gui.cfg!";
        if (!settingHint.empty())
        {
            text += " (" + settingHint + ")";
            content += " (" + StringHelper::escapeHtml(settingHint) + ")";
        }
        UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "db_open_failed", text, content));
        return false;
    }
    // Read beside the old profiles, which stay whole when the file turns out bad.
    std::map<int, MultiSymbolGaugeDesc> loaded;
    try
    {
        checkDatabase();
        loaded = GaugeProfileTables::readProfiles<MultiSymbolGaugeDesc>(database);
    }
    catch (const wxSQLite3Exception&)
    {
        // Closed before the error goes on, so the manager does not stay connected to a file it
        // could not read.
        database.Close();
        throw;
    }
    // The old profiles now sit in the local map and die on return, which ends the pointers
    // getDescriptor gave out to them. Those to the default profile stay good.
    descriptors.swap(loaded);
    fileName = file;
    return true;
}

MultiSymbolGaugeDesc* MultiSymbolGaugeDescMgr::getDescriptor(int id)
{
    const auto found = descriptors.find(id);
    // Every miss shares this one default record, so a change made through the pointer shows in
    // later misses. hasDescriptor tells a real profile from the default.
    return found == descriptors.end() ? &defaultDescriptor : &found->second;
}

MultiSymbolGaugeDesc* MultiSymbolGaugeDescMgr::getDescriptorByName(const wxString& name)
{
    MultiSymbolGaugeDesc* found = GaugeProfileTables::findByName(descriptors, name);
    return found == nullptr ? &defaultDescriptor : found;
}

bool MultiSymbolGaugeDescMgr::hasDescriptorByName(const wxString& name) const
{
    return GaugeProfileTables::findByName(descriptors, name) != nullptr;
}

bool MultiSymbolGaugeDescMgr::hasDescriptor(int id) const
{
    return descriptors.count(id) != 0;
}

TableColumnsHash MultiSymbolGaugeDescMgr::profileTables()
{
    return GaugeProfileTables::schema(true);
}
