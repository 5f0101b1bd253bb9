/*
 * Reads flag groups, flags and their states from an SQLite file and answers lookups from memory.
 * LoadDescriptorFromFile opens the file, checks the tables, lets readGroups and readDescriptors
 * fill local containers, and replaces the members only when all of that has succeeded. Lookups
 * that miss return placeholder objects instead of null pointers. The connection stays open after a
 * successful load, which lets loadGroups read the groups again on their own. addGroup and addFlag
 * fill the same containers without a database.
 */
#include "toolkit/gaugestores/QuorFlagDescManager.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <utility>

namespace
{
// The declaration cut before its parameters, as every store's failure lines begin.
wxString functionName(const char* signature)
{
    // "bool QuorFlagDescManager::LoadDescriptorFromFile(const wxString&)" becomes "bool
    // QuorFlagDescManager::LoadDescriptorFromFile()".
    return wxString(signature).BeforeFirst('(') + "()";
}

TableColumnsHash flagTables()
{
    TableColumnsHash tables;
    ColumnDescArray flags;
    flags.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    flags.Add(ColumnDesc("name", "VARCHAR(64)"));
    flags.Add(ColumnDesc("title", "VARCHAR(32)"));
    flags.Add(ColumnDesc("autosize", "TINYINT", wxVariant("0")));
    flags.Add(ColumnDesc("group_id", "INTEGER", wxVariant("1")));
    flags.Add(ColumnDesc("help_file", "VARCHAR(255)"));
    tables["flags"] = flags;

    ColumnDescArray states;
    states.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    states.Add(ColumnDesc("flag_id", "INTEGER"));
    states.Add(ColumnDesc("value", "TINYINT"));
    states.Add(ColumnDesc("text", "VARCHAR(32)"));
    states.Add(ColumnDesc("fgcolor", "VARCHAR(32)"));
    states.Add(ColumnDesc("bgcolor", "VARCHAR(32)"));
    states.Add(ColumnDesc("fgcolor2", "VARCHAR(32)"));
    states.Add(ColumnDesc("bgcolor2", "VARCHAR(32)"));
    states.Add(ColumnDesc("img", "VARCHAR(64)"));
    states.Add(ColumnDesc("img2", "VARCHAR(64)"));
    states.Add(ColumnDesc("flash_time_ms", "INTEGER", wxVariant("0")));
    tables["states"] = states;

    ColumnDescArray groups;
    groups.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    groups.Add(ColumnDesc("title", "VARCHAR(32)"));
    tables["groups"] = groups;
    return tables;
}

long flagLongOf(const wxVariantHash& row, const wxString& key)
{
    const auto found = row.find(key);
    long value = 0;
    // Missing, null and unconvertible cells all read as 0, so one odd cell does not stop a load.
    if (found == row.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}

wxString flagTextOf(const wxVariantHash& row, const wxString& key)
{
    const auto found = row.find(key);
    return found == row.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}
} // namespace

QuorFlagDescManager::QuorFlagDescManager()
{
    nullDesc.properties["id"] = wxVariant(0L);
    nullDesc.properties["name"] = wxVariant(wxS("nulldesc"));
    // States 0 and 1 exist so that an unknown flag still has a text to show for either value.
    nullDesc.states[0] = QuorFlagStateDesc(0, wxS("nulltext:0"));
    nullDesc.states[1] = QuorFlagStateDesc(1, wxS("nulltext:1"));
    // This state is reached through its class and is not owned by the store, so nothing here
    // deletes it.
    QuorFlagStateDesc* notAvailable = QuorFlagStateDesc::getNotAvailableState();
    notAvailable->setBgColour(wxS("#808080"));
    notAvailable->setFgColour(wxS("#CCCCCC"));
}

QuorFlagDescManager::~QuorFlagDescManager()
{
    if (db.IsOpen())
        db.Close();
}

bool QuorFlagDescManager::checkTables()
{
    if (!db.IsOpen())
        return false;
    wxSqliteHelper::DatabaseCheck(&db, flagTables(), wxString());
    return true;
}

void QuorFlagDescManager::readGroups(wxVariantHashArray& into)
{
    // Rows are appended, so callers pass an empty array.
    wxSQLite3ResultSet rows = db.ExecuteQuery("select * from groups order by title asc;");
    while (rows.NextRow())
    {
        wxVariantHash group;
        wxSqliteHelper::ReadRowToHash(rows, group);
        into.Add(group);
    }
}

bool QuorFlagDescManager::loadGroups()
{
    if (!db.IsOpen())
        return false;
    // Read into a local array first: a query that throws part-way leaves groups untouched. The
    // exception goes on to the caller here, while LoadDescriptorFromFile catches it.
    wxVariantHashArray loaded;
    readGroups(loaded);
    groups = loaded;
    return true;
}

void QuorFlagDescManager::readDescriptors(QuorFlagDescHash& into)
{
    // The inner join leaves out a flag whose group_id has no row in groups. The hash keeps no
    // order, so the sorting only settles which of several flags with the same name is read last
    // and kept: within one group, title "Beta" wins over "Alpha".
    wxSQLite3ResultSet flags = db.ExecuteQuery(
        "select f.help_file,group_id,f.id,name,f.title,autosize,g.title group_title from flags f inner join "
        "groups g on g.id = f.group_id order by group_title,UPPER(f.title) asc;");
    while (flags.NextRow())
    {
        wxVariantHash row;
        wxSqliteHelper::ReadRowToHash(flags, row);
        QuorFlagDesc desc;
        const long id = flagLongOf(row, "id");
        desc.properties["id"] = wxVariant(id);
        desc.properties["name"] = wxVariant(flagTextOf(row, "name"));
        // Stored as a bool: 0 is false, any other number true.
        desc.properties["autosize"] = wxVariant(flagLongOf(row, "autosize") != 0);
        desc.properties["title"] = wxVariant(flagTextOf(row, "title"));
        desc.properties["group_id"] = wxVariant(flagLongOf(row, "group_id"));
        desc.properties["group_title"] = wxVariant(flagTextOf(row, "group_title"));
        desc.properties["help_file"] = wxVariant(flagTextOf(row, "help_file"));

        // One query per flag, run while the outer result is still being stepped through. The id is
        // a long, so it can be formatted into the statement without quoting.
        wxSQLite3ResultSet states =
            db.ExecuteQuery(wxString::Format("select * from states where flag_id=%ld;", id));
        while (states.NextRow())
        {
            QuorFlagStateDesc state;
            wxSqliteHelper::ReadRowToHash(states, state.properties);
            const long value = state.getValue();
            // States are keyed by their value, not by their row id: row 17 with value 1 lands in
            // states[1], and its id stays in the properties, where getStateDescById finds it. A
            // second row with the same value replaces the first.
            desc.states[value] = state;
        }
        // A later flag of the same name replaces the earlier one whole.
        into[flagTextOf(row, "name")] = desc;
    }
}

bool QuorFlagDescManager::LoadDescriptorFromFile(const wxString& path)
{
    // Tested before the connection is closed, so an empty path leaves even the open database as it
    // was.
    if (path.empty())
    {
        Logger::logMessage(0, "%s in line:%d filepath is empty", functionName(__PRETTY_FUNCTION__), __LINE__);
        return false;
    }
    // Never two connections of this store at once, and none left on a file that failed.
    if (db.IsOpen())
        db.Close();
    wxVariantHashArray loadedGroups;
    QuorFlagDescHash loadedDescs;
    try
    {
        // A damaged or foreign file is set aside and the shipped flags taken in its place.
        wxSqliteHelper::OpenStore(db, path, wxSqliteHelper::ShapeOf(flagTables()));
        // Must run before the two reads, whose queries rely on the tables and columns it puts in
        // place.
        checkTables();
        readGroups(loadedGroups);
        readDescriptors(loadedDescs);
    }
    catch (const wxSQLite3Exception& e)
    {
        // After a failed load the old flags are still served but no database is open, so
        // loadGroups and checkTables return false until a load succeeds.
        if (db.IsOpen())
            db.Close();
        Logger::logMessage(0, "%s in line:%d SQlite3Exception catched: %s (%s)", functionName(__PRETTY_FUNCTION__),
                           __LINE__, e.GetMessage(), path);
        UserLog::log(UserLog::KIND_ERROR, "The flag descriptor file " + path +
                            " could not be read; the flags stay as they were.");
        return false;
    }
    // Reached only when every read has finished, so groups, flags and path belong to the same
    // file.
    groups = loadedGroups;
    flagDescs = loadedDescs;
    filePath = path;
    return true;
}

QuorFlagDesc* QuorFlagDescManager::getFlagDesc(const wxString& name)
{
    // find is used because operator[] would add an empty descriptor for each unknown name asked
    // for.
    const auto found = flagDescs.find(name);
    return found == flagDescs.end() ? &nullDesc : &found->second;
}

QuorFlagStateDescHash* QuorFlagDescManager::getFlagStates(const wxString& name)
{
    // Points into the descriptor itself, so it lasts no longer than that flag. An unknown name
    // gives the null descriptor's states, 0 and 1.
    return &getFlagDesc(name)->states;
}

QuorFlagDesc* QuorFlagDescManager::getFlagDescById(long id)
{
    // The map is keyed by name, so an id takes a walk over all flags. A flag made by addFlag has
    // no id and reads as 0 here.
    for (auto& entry : flagDescs)
    {
        if (flagLongOf(entry.second.properties, "id") == id)
            return &entry.second;
    }
    return &nullDesc;
}

QuorFlagStateDesc* QuorFlagDescManager::getStateDescById(long id)
{
    for (auto& entry : flagDescs)
    {
        for (auto& state : entry.second.states)
        {
            const auto stored = state.second.properties.find("id");
            long stateId = 0;
            // The id is checked by hand instead of through flagLongOf, which would give 0 for a
            // state without one and let it match a search for 0.
            if (stored != state.second.properties.end() && !stored->second.IsNull() &&
                stored->second.Convert(&stateId) && stateId == id)
                return &state.second;
        }
    }
    return QuorFlagStateDesc::getDefaultState();
}

size_t QuorFlagDescManager::getAllFlagDescs(QuorFlagDescArray& descs) const
{
    // Copies come in the hash's order, which is unspecified; sort with compareFlagDescsByTitle for
    // display. The returned count includes what the array held before: 2 entries plus 3 flags give
    // 5.
    for (const auto& entry : flagDescs)
        descs.Add(entry.second);
    return descs.GetCount();
}

void QuorFlagDescManager::addGroup(const wxString& title)
{
    // The group goes to the end without an id, and neither title order nor duplicates are looked
    // at.
    wxVariantHash group;
    group[wxS("title")] = wxVariant(title);
    groups.Add(group);
}

void QuorFlagDescManager::addFlag(const wxString& name, const wxString& groupTitle)
{
    // Starts from a blank descriptor, so replacing a flag also drops its old states and other
    // properties.
    QuorFlagDesc flag;
    flag.properties[wxS("name")] = wxVariant(name);
    flag.properties[wxS("group_title")] = wxVariant(groupTitle);
    flagDescs[name] = flag;
}

void QuorFlagDescManager::clear()
{
    // Only the loaded content goes; the connection, filePath and the null descriptor stay.
    groups.Empty();
    flagDescs.clear();
}
