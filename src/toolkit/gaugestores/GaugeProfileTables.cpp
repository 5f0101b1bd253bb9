/*
 * Builds the table descriptions that the gauge stores check their files against, and reads the
 * symbol rows of one profile for readProfiles.
 */
#include "toolkit/gaugestores/GaugeProfileTables.h"

#include "foundation/sqlite/wxSqliteHelper.h"

TableColumnsHash GaugeProfileTables::schema(bool customSymbolTitles)
{
    TableColumnsHash tables;
    ColumnDescArray profiles;
    profiles.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    profiles.Add(ColumnDesc("name", "VARCHAR(64)"));
    profiles.Add(ColumnDesc("min_value", "FLOAT"));
    profiles.Add(ColumnDesc("max_value", "FLOAT"));
    tables["profiles"] = profiles;
    ColumnDescArray symbols;
    symbols.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    symbols.Add(ColumnDesc("profile_id", "INTEGER"));
    symbols.Add(ColumnDesc("symbol_name", "VARCHAR(64)"));
    // Both variants come from this one list, so a column added here reaches the stores with and
    // without titles.
    if (customSymbolTitles)
        symbols.Add(ColumnDesc("custom_symbol_title", "VARCHAR(64)"));
    symbols.Add(ColumnDesc("color", "VARCHAR(32)"));
    tables["symbols"] = symbols;
    return tables;
}

void GaugeProfileTables::readSymbols(wxSQLite3Database& database, int profileId, wxVariantHashArray& symbols)
{
    // Runs once per profile while readProfiles is still stepping through its own result. Rows are
    // appended to symbols, which is not emptied first.
    wxSQLite3ResultSet rows =
        database.ExecuteQuery(wxString::Format("select * from symbols where profile_id=%i order by id asc;", profileId));
    while (rows.NextRow())
    {
        wxVariantHash symbol;
        wxSqliteHelper::ReadRowToHash(rows, symbol);
        symbols.Add(symbol);
    }
}
