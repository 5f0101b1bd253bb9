/*
 * Loads differential-gauge profiles with their symbols into a map by id and answers lookups from
 * it. LoadFromFile opens the file, checks its tables, reads the profiles aside and swaps them in
 * last. The connection stays open after a successful load and is closed after a failed check or
 * read. A lookup by id or name falls back to the built-in profile, so hasProfile is the way to
 * tell a real hit.
 */
#include "toolkit/gaugestores/DiffGaugeDescManager.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/Logger.h"
#include "toolkit/gaugestores/GaugeProfileTables.h"
#include "foundation/sqlite/wxSqliteHelper.h"

namespace
{
TableColumnsHash fixedProfileTables()
{
    return GaugeProfileTables::schema(false);
}

wxVariantHash defaultSymbolRow(const wxString& name)
{
    wxVariantHash row;
    row["id"] = wxVariant(0L);
    row["profile_id"] = wxVariant(0L);
    row["symbol_name"] = wxVariant(name);
    return row;
}
} // namespace

DiffGaugeDescManager::DiffGaugeDescManager()
    : defaultProfile(0, wxS("dafault"), 0.7, 1.3)
{
    // Both rows carry id 0, so getSymbol(0) on this profile gives the lambdatarget row.
    defaultProfile.symbols.Add(defaultSymbolRow(wxS("lambdatarget")));
    defaultProfile.symbols.Add(defaultSymbolRow(wxS("lambda")));
}

DiffGaugeDescManager::~DiffGaugeDescManager() = default;

bool DiffGaugeDescManager::checkDatabase()
{
    // True says only that a connection was open.
    if (!database.IsOpen())
        return false;
    wxSqliteHelper::DatabaseCheck(&database, fixedProfileTables(), wxString());
    return true;
}

bool DiffGaugeDescManager::LoadFromFile(const wxString& file)
{
    if (database.IsOpen())
        database.Close();
    wxSqliteHelper::OpenStore(database, file, wxSqliteHelper::ShapeOf(fixedProfileTables()));
    try
    {
        checkDatabase();
    }
    catch (const wxSQLite3Exception&)
    {
        // Closed before the exception goes on, so that a file whose tables failed the check does
        // not stay open.
        database.Close();
        throw;
    }
    // Read beside the old profiles, which stay whole when the file turns out bad.
    std::map<int, DiffGaugeDesc> loaded;
    try
    {
        loaded = GaugeProfileTables::readProfiles<DiffGaugeDesc>(database);
    }
    catch (const wxSQLite3Exception& e)
    {
        database.Close();
        Logger::logMessage(0, "bool DiffGaugeDescManager::LoadFromFile() in line:%d SQlite3Exception catched: %s",
                           __LINE__, e.GetMessage());
        return false;
    }
    // The old profiles go away with the local map on return, so pointers from getProfile do not
    // outlive a successful load.
    profiles.swap(loaded);
    fileName = file;
    return true;
}

DiffGaugeDesc* DiffGaugeDescManager::getProfile(const wxString& name)
{
    DiffGaugeDesc* found = GaugeProfileTables::findByName(profiles, name);
    return found == nullptr ? &defaultProfile : found;
}

DiffGaugeDesc* DiffGaugeDescManager::getProfile(int id)
{
    const auto found = profiles.find(id);
    return found == profiles.end() ? &defaultProfile : &found->second;
}

bool DiffGaugeDescManager::hasProfile(const wxString& name) const
{
    return GaugeProfileTables::findByName(profiles, name) != nullptr;
}

bool DiffGaugeDescManager::hasProfile(int id) const
{
    return profiles.count(id) != 0;
}
