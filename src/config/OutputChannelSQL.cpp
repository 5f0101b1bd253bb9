/*
 * Answers questions about output channels from an SQLite database that every query reaches through
 * open(). The used output types and the fact that the symbols table has been checked are kept in
 * function-local statics until clearCache(). Database exceptions are caught and logged here, so
 * callers see only an empty, partial or false result.
 */
#include "config/OutputChannelSQL.h"

#include "common/DirHelper.h"
#include "common/Logger.h"
#include "common/SQLiteRegistry.h"
#include "common/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

#include <set>

namespace
{
std::set<int>& typesInUse()
{
    static std::set<int> types;
    return types;
}

bool& columnChecked()
{
    static bool checked = false;
    return checked;
}
}

wxString OutputChannelSQL::getDatabasePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "outputchannels.s3db";
}

void OutputChannelSQL::clearCache()
{
    typesInUse().clear();
    columnChecked() = false;
}

wxSQLite3Database* OutputChannelSQL::open()
{
    wxSQLite3Database* db = SQLiteRegistry::getDatabase(getDatabasePath());
    if (db->IsOpen() && !columnChecked())
    {
        try
        {
            if (db->TableExists("symbols"))
                wxSqliteHelper::ColumnExists(db, "symbols", "dualsymbol", true, "TEXT");
            // Set only when the check did not throw, so after an error the next open() tries
            // again. The check runs before the queries because getSymbols() names the dualsymbol
            // column.
            columnChecked() = true;
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::logMessage(0, "%s", "OutputChannelSQL::open() " + e.GetMessage());
        }
    }
    return db;
}

OutputChannelSQL::SymbolList OutputChannelSQL::getSymbols(bool orderedOnly)
{
    SymbolList rows;
    try
    {
        wxSQLite3Database* db = open();
        wxString sql = "SELECT name, fullname, s_order, dualsymbol FROM symbols";
        if (orderedOnly)
            sql += " WHERE s_order > -1";
        sql += " ORDER BY s_order ASC";
        wxSQLite3ResultSet result = db->ExecuteQuery(sql);
        while (result.NextRow())
        {
            auto row = std::make_unique<dbsymbol>();
            row->name = result.GetAsString(0);
            row->fullname = result.GetAsString(1);
            // A NULL s_order is read as -1, the same as an unordered row. With orderedOnly such
            // rows are already gone, because in SQL NULL > -1 is not true.
            row->order = result.GetInt(2, -1);
            row->dualsymbol = result.GetAsString(3);
            rows.push_back(std::move(row));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s", "OutputChannelSQL::getSymbols() " + e.GetMessage());
    }
    return rows;
}

bool OutputChannelSQL::isOutputTypeUsed(unsigned code)
{
    if (code >= 256)
        return false;
    // The low four bits of the code are the type: 0x23 asks for type 3, and 0x2F gives 15, which
    // is answered without the database.
    const int type = static_cast<int>(code & 0x0F);
    if (type == 15)
        return true;
    std::set<int>& types = typesInUse();
    // An empty set stands for "not read yet". If the table has no rows or the query fails at once,
    // the next call therefore queries again.
    if (types.empty())
    {
        try
        {
            wxSQLite3ResultSet result = open()->ExecuteQuery("SELECT DISTINCT type_id FROM output_channels");
            while (result.NextRow())
                types.insert(result.GetInt(0));
        }
        catch (const wxSQLite3Exception& e)
        {
            Logger::logMessage(0, "%s", "OutputChannelSQL::isOutputTypeUsed() " + e.GetMessage());
        }
    }
    return types.count(type) > 0;
}

bool OutputChannelSQL::getIgnitionChannels(bool dual, unsigned char h2x, int& outputType, int& channel)
{
    try
    {
        wxSQLite3Statement statement =
            open()->PrepareStatement("SELECT type_id, channel_id FROM ignitionmap WHERE dual = ? AND h2x = ? LIMIT 1");
        // Bind() counts parameters from 1, while the result columns below count from 0.
        statement.Bind(1, dual ? 1 : 0);
        statement.Bind(2, static_cast<int>(h2x));
        wxSQLite3ResultSet result = statement.ExecuteQuery();
        if (!result.NextRow())
            return false;
        outputType = result.GetInt(0);
        channel = result.GetInt(1);
        return true;
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s", "OutputChannelSQL::getIgnitionChannels() " + e.GetMessage());
    }
    return false;
}
