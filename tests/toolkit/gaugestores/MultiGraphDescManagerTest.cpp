/*
 * Runs MultiGraphDescManager on real SQLite files in a settings folder of its own and checks those
 * files through a separate SQLite shell, so stored rows are judged apart from the records in
 * memory. A typical test fills the files, calls OpenDatabases, edits the records that getProfile
 * or getTheme hands out, saves, and compares rows. Triggers in the filled files log inserts and
 * updates to a writes table, which shows what ran and in which order. Small default statement
 * files, written by the fixture, supply the rows for tables that are empty on opening.
 */
#include "toolkit/gaugestores/MultiGraphDescManager.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/CountingVfs.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/VariantToString.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Column order matters here: rows inserted without a column list, such as (7,'Speed',1,0,0.25) for
// nodes, depend on it. The first test holds the manager's own tables to the same names and types.
const char* const kDescSchema =
    "create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(255));"
    "create table nodes (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(255), profile_id INTEGER,"
    " ordernum INTEGER, flagdisplayratio FLOAT);"
    "create table symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), color VARCHAR(255),"
    " type VARCHAR(255), limit_min FLOAT, limit_max FLOAT, overlimitcolor VARCHAR(255), customtitle VARCHAR(255),"
    " node_id INTEGER, ordernum INTEGER, value_min FLOAT, value_max FLOAT, gaugedesc_id INTEGER, scale FLOAT);";

// A row of tvalues is found by its pair of prop_id and profile_id: (2,1,'2.5') is the linewidth,
// property 2, of theme 1.
const char* const kThemeSchema =
    "create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(64));"
    "create table properties (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), title VARCHAR(64));"
    "create table tvalues (prop_id INTEGER, profile_id INTEGER, tvalue VARCHAR(32));";

// A program tree of its own with small default statement files whose rows show which ran.
class MultiGraphStoreTest : public testing::Test
{
protected:
    // Fields are built before SetUp runs, so m_settings is already in place when the statements
    // folder is looked up. The files have to exist before a test calls OpenDatabases, which is
    // when the defaults are run.
    void SetUp() override
    {
        m_statements = DirHelper::getDir(DirHelper::DIR_DEFAULT_STATEMENTS, true);
        DirHelper::makePath(m_statements);
        // The lane and the symbol name their parent as id 1 outright, which fits because the
        // profile inserted first into an empty file gets id 1. Run again on a file that still has
        // its profile, the statements attach the new lane to the old profile 1.
        writeStatements("MultiGraphDescDef.sql", "insert into profiles (title) values ('from file');\n"
                                                  "insert into nodes (title,profile_id,ordernum) values ('lane',1,0);\n"
                                                  "insert into symbols (name,color,node_id,ordernum) values"
                                                  " ('rpm','#FF0000',1,0);\n");
        writeStatements("MultiGraphThemeDefProfiles.sql", "insert into profiles (title) values ('Theme file');\n");
        writeStatements("MultiGraphThemeDefProps.sql",
                        "insert into properties (name,title) values ('bgcolor','Background');\n");
        writeStatements("MultiGraphThemeDefValues.sql",
                        "insert into tvalues (prop_id,profile_id,tvalue) values (1,1,'#000000');\n");
    }

    void writeStatements(const wxString& name, const std::string& text) { TempDir::writeText(m_statements + name, text); }

    // These are the paths the manager picks when OpenDatabases is given empty strings, so a test
    // can fill the files beforehand and have them opened.
    wxString descFile() const { return SettingsDir::configDir() + "MultiGraphDesc.db"; }
    wxString themeFile() const { return SettingsDir::configDir() + "MultiGraphTheme.db"; }
    // The shell works on the file and not through the manager's connection, so it sees committed
    // rows only. Its output has one line per row with the columns parted by a bar, which is the
    // form of the expected strings.
    std::string desc(const std::string& sql) { return sqliteShell(m_dir, descFile(), sql); }
    std::string theme(const std::string& sql) { return sqliteShell(m_dir, themeFile(), sql); }

    // Stored rows for a save: profile 1 with lane 7 (entry 12) and lane 5 (entries 20, 21),
    // and profile 2 whose lane 8 holds entry 30. Every write is noted in the writes table.
    void fillProfiles()
    {
        // The triggers are created after the rows, so filling the file logs nothing and writes
        // starts out empty. Deletes have no trigger; the tests check them by counting the rows
        // that are left.
        desc(std::string(kDescSchema) +
             "insert into profiles values (1,'Main'),(2,'Other');"
             "insert into nodes values (7,'Speed',1,0,0.25),(5,'Gone',1,1,0.5),(8,'Else',2,0,0);"
             "insert into symbols (id,name,color,node_id,ordernum,scale) values (12,'rpm','#FF0000',7,0,2.0),"
             " (20,'a','#00FF00',5,0,NULL),(21,'b','#0000FF',5,1,NULL),(30,'c','#FFFFFF',8,0,NULL);"
             "create table writes (what TEXT);"
             "create trigger nu after update on nodes begin insert into writes values ('update node ' || old.id); end;"
             "create trigger ni after insert on nodes begin insert into writes values ('insert node'); end;"
             "create trigger su after update on symbols begin insert into writes values ('update symbol ' ||"
             " old.id); end;"
             "create trigger si after insert on symbols begin insert into writes values ('insert symbol'); end;");
    }

    // Theme 1 has no captionsize and carries a value for property 9, which doesn't exist; theme 2
    // has all three properties, but the text abc as its line width. The tests for absent, unknown
    // and non-numeric values depend on these gaps.
    void fillThemes()
    {
        theme(std::string(kThemeSchema) +
              "insert into profiles values (1,'Night'),(2,'Day');"
              "insert into properties values (1,'bgcolor','Background'),(2,'linewidth','Line width'),"
              " (3,'captionsize','Caption');"
              "insert into tvalues values (1,1,'rgba(10,20,30,40)'),(2,1,'2.5'),(1,2,'#FFFFFF'),(2,2,'abc'),"
              " (3,2,'24'),(9,1,'orphan');"
              "create table writes (what TEXT);"
              "create trigger tu after update on tvalues begin insert into writes values ('update ' ||"
              " old.prop_id || ':' || old.profile_id); end;"
              "create trigger ti after insert on tvalues begin insert into writes values ('insert ' ||"
              " new.prop_id || ':' || new.profile_id); end;");
    }

    // The declaration order counts: m_store is built last and destroyed first, so it lets go of
    // its databases before the folders holding them are torn down.
    SettingsDir m_settings;
    TempDir m_dir;
    wxString m_statements;
    MultiGraphDescManager m_store;
};

// Makes a lane that isn't stored yet. Its id is a temporary one from the profile, -1 for the
// first, and a save replaces it with the id of the new row. The order number is given as text and
// the ratio as a number, so a save has to cope with both kinds.
MultiGraphNode newLane(MultiGraphProfile& profile, const wxString& title)
{
    MultiGraphNode node;
    node.properties["id"] = static_cast<long>(profile.nextTempId());
    node.properties["title"] = title;
    node.properties["ordernum"] = "1";
    node.properties["flagdisplayratio"] = 0.125;
    return node;
}

// The node_id of 99 names no lane on purpose: a save has to put in the id of the lane that holds
// the symbol, and a 99 left in the file would show that it didn't.
wxVariantHash newSymbol(MultiGraphProfile& profile, const wxString& name, const wxColour& colour)
{
    wxVariantHash symbol;
    symbol["id"] = static_cast<long>(profile.nextTempId());
    symbol["name"] = name;
    symbol["color"] = wxColourToVariant(colour);
    symbol["ordernum"] = 1L;
    symbol["node_id"] = 99L;
    return symbol;
}
} // namespace

TEST_F(MultiGraphStoreTest, EmptyPathsCreateBothFilesWithSchemaThenDefaults)
{
    m_store.OpenDatabases("", "");
    EXPECT_EQ(m_store.descDbPath, descFile());
    EXPECT_EQ(m_store.themeDbPath, themeFile());
    EXPECT_EQ(desc("select name, type from pragma_table_info('profiles');"), "id|INTEGER\ntitle|VARCHAR(255)\n");
    EXPECT_EQ(desc("select name, type from pragma_table_info('nodes');"),
              "id|INTEGER\ntitle|VARCHAR(255)\nprofile_id|INTEGER\nordernum|INTEGER\nflagdisplayratio|FLOAT\n");
    EXPECT_EQ(desc("select group_concat(name) from pragma_table_info('symbols');"),
              "id,name,color,type,limit_min,limit_max,overlimitcolor,customtitle,node_id,ordernum,value_min,"
              "value_max,gaugedesc_id,scale\n");
    EXPECT_EQ(desc("select group_concat(type) from pragma_table_info('symbols');"),
              "INTEGER,VARCHAR(255),VARCHAR(255),VARCHAR(255),FLOAT,FLOAT,VARCHAR(255),VARCHAR(255),INTEGER,"
              "INTEGER,FLOAT,FLOAT,INTEGER,FLOAT\n");
    EXPECT_EQ(theme("select name, type from pragma_table_info('profiles');"), "id|INTEGER\ntitle|VARCHAR(64)\n");
    EXPECT_EQ(theme("select name, type from pragma_table_info('properties');"),
              "id|INTEGER\nname|VARCHAR(64)\ntitle|VARCHAR(64)\n");
    EXPECT_EQ(theme("select name, type from pragma_table_info('tvalues');"),
              "prop_id|INTEGER\nprofile_id|INTEGER\ntvalue|VARCHAR(32)\n");
    EXPECT_EQ(desc("select count(*) from profiles; select count(*) from nodes; select count(*) from symbols;"),
              "1\n1\n1\n");
    EXPECT_EQ(theme("select title from profiles; select name from properties; select tvalue from tvalues;"),
              "Theme file\nbgcolor\n#000000\n");
    ASSERT_EQ(m_store.profiles.size(), 1u);
    EXPECT_EQ(m_store.getProfile(1)->getFirstSymbolName(), "rpm");
    ASSERT_EQ(m_store.themes.size(), 1u);
    // The fallback is red, so black can only come from the stored #000000, read back as a colour.
    EXPECT_EQ(m_store.getTheme(1)->getColour("bgcolor", *wxRED), *wxBLACK);

    // With a row in each table the second opening has no defaults to run, and the counts stay at
    // 1.
    m_store.OpenDatabases("", "");
    EXPECT_EQ(desc("select count(*) from profiles; select count(*) from nodes; select count(*) from symbols;"),
              "1\n1\n1\n");
    EXPECT_EQ(theme("select count(*) from profiles; select count(*) from properties; select count(*) from tvalues;"),
              "1\n1\n1\n");
}

// Each commit waits for the disk: a fresh pair of files is made and filled in one write
// transaction each, and files already in place take none.
TEST_F(MultiGraphStoreTest, FreshFilesAreMadeInOneWriteEachSettledOnesInNone)
{
    // Declared before the first opening so that the manager's files go through the counting layer.
    // Two new files with one write transaction each make the 2 journals expected below.
    const CountingVfs vfs;
    m_store.OpenDatabases("", "");
    EXPECT_EQ(CountingVfs::takeJournals(), 2);
    EXPECT_EQ(theme("select count(*) from profiles; select count(*) from properties; select count(*) from tvalues;"),
              "1\n1\n1\n");
    // Taking the counts also clears them, so the zeros below belong to the second opening alone.
    CountingVfs::takeJournals();
    CountingVfs::takeSyncs();
    m_store.OpenDatabases("", "");
    EXPECT_EQ(CountingVfs::takeJournals(), 0);
    EXPECT_EQ(CountingVfs::takeSyncs(), 0);
    // A failing default file undoes only itself: the tables and the other defaults stay.
    theme("delete from properties; delete from tvalues;");
    writeStatements("MultiGraphThemeDefProps.sql", "insert into nosuchtable values (1);\n");
    CountingVfs::takeJournals();
    m_store.OpenDatabases("", "");
    // Two tables were empty. The file for properties names an unknown table and fails, the one for
    // tvalues still runs, and both share a single transaction: hence one journal and the counts 1,
    // 0, 1.
    EXPECT_EQ(CountingVfs::takeJournals(), 1);
    EXPECT_EQ(theme("select count(*) from profiles; select count(*) from properties; select count(*) from tvalues;"),
              "1\n0\n1\n");

    // A file it may not write still loads what it holds: the defaults it lacks fail alone.
    CountingVfs::openReadOnly(themeFile().ToStdString());
    // The properties table is still empty, so this opening has defaults to bring in but can't
    // write them. No journal is started, and the one stored theme loads all the same.
    m_store.OpenDatabases("", "");
    EXPECT_EQ(CountingVfs::takeJournals(), 0);
    EXPECT_EQ(m_store.themes.size(), 1u);
    EXPECT_EQ(m_store.profiles.size(), 1u);
}

// Each theme table has a default file of its own, so emptying tvalues refills that table and
// leaves the rows of the other two at 1.
TEST_F(MultiGraphStoreTest, OnlyAnEmptyTableBringsItsDefaultsBack)
{
    m_store.OpenDatabases("", "");
    theme("delete from tvalues;");
    m_store.OpenDatabases("", "");
    EXPECT_EQ(theme("select count(*) from profiles; select count(*) from properties; select count(*) from tvalues;"),
              "1\n1\n1\n");

    // The profile file runs whole when any one of its tables is empty.
    desc("delete from symbols;");
    m_store.OpenDatabases("", "");
    // The kept profile and lane are joined by a second one each, while the emptied symbols table
    // holds just the new row: 2, 2, 1.
    EXPECT_EQ(desc("select count(*) from profiles; select count(*) from nodes; select count(*) from symbols;"),
              "2\n2\n1\n");
}

TEST_F(MultiGraphStoreTest, AMissingColumnIsAddedAndRowsKept)
{
    desc("create table symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), color VARCHAR(255),"
         " type VARCHAR(255), limit_min FLOAT, limit_max FLOAT, overlimitcolor VARCHAR(255), customtitle"
         " VARCHAR(255), node_id INTEGER, ordernum INTEGER, value_min FLOAT, value_max FLOAT, gaugedesc_id INTEGER);"
         "insert into symbols (id,name,node_id) values (4,'kept',1);");
    m_store.OpenDatabases("", "");
    // The table was made with thirteen columns, cid 0 to 12, so the added one is found at cid 13.
    EXPECT_EQ(desc("select name, type from pragma_table_info('symbols') where cid=13;"), "scale|FLOAT\n");
    // Asked for by id, because the profiles and nodes tables started out empty and the default
    // file therefore ran as well, adding a symbol of its own.
    EXPECT_EQ(desc("select id, name, scale is null from symbols where id=4;"), "4|kept|1\n");
}

TEST_F(MultiGraphStoreTest, MissingDefaultFilesLeaveTablesEmptyAndOpenStillLoads)
{
    wxRemoveFile(m_statements + "MultiGraphDescDef.sql");
    m_store.OpenDatabases("", "");
    EXPECT_EQ(desc("select count(*) from profiles;"), "0\n");
    EXPECT_TRUE(m_store.profiles.empty());
    // The field list doesn't depend on stored rows: the symbols table has fourteen columns, and
    // each one but id gives a field.
    EXPECT_EQ(m_store.symbolFields.GetCount(), 13u);
}

// The rows go in out of order. Symbol 51 has order number 1 and symbol 50 has 3, so 51 has to come
// first, which sorting by id or by insertion would not give.
TEST_F(MultiGraphStoreTest, LoadingOrdersAndTypesTheEntries)
{
    desc(std::string(kDescSchema) +
         "insert into profiles values (3,NULL);"
         "insert into nodes values (11,'second',3,2,0.5),(10,'first',3,1,NULL);"
         "insert into symbols (id,name,color,node_id,ordernum,limit_min,overlimitcolor,gaugedesc_id,type) values"
         " (50,'late','#FF0000',10,3,1.5,'rgba(1,2,3,4)',6,'flag'),(51,'early',NULL,10,1,NULL,NULL,NULL,NULL);");
    m_store.OpenDatabases("", "");
    ASSERT_EQ(m_store.profiles.count(3), 1u);
    MultiGraphProfile* profile = m_store.getProfile(3);
    EXPECT_EQ(profile->title, "");
    ASSERT_EQ(profile->nodes.GetCount(), 2u);
    wxVariantHash& first = profile->nodes[0].properties;
    EXPECT_EQ(first["title"].GetString(), "first");
    // A lane's id is loaded as a long while its other integer columns, ordernum and profile_id,
    // stay text. A symbol's ordernum, further down, is a long.
    EXPECT_EQ(first["id"].GetType(), "long");
    EXPECT_EQ(first["ordernum"].GetType(), "string");
    EXPECT_EQ(first["ordernum"].GetString(), "1");
    EXPECT_EQ(first["profile_id"].GetType(), "string");
    EXPECT_EQ(first["profile_id"].GetString(), "3");
    EXPECT_DOUBLE_EQ(first["flagdisplayratio"].GetDouble(), 0.0);

    wxVariantHashArray& symbols = profile->nodes[0].symbols;
    ASSERT_EQ(symbols.GetCount(), 2u);
    EXPECT_EQ(symbols[0]["name"].GetString(), "early");
    EXPECT_EQ(symbols[0]["ordernum"].GetType(), "long");
    // A NULL colour still gets an entry of the colour kind, but it holds a colour that isn't Ok,
    // so readers have to test IsOk and not the presence of the key.
    EXPECT_EQ(symbols[0]["color"].GetType(), "wxColour");
    EXPECT_FALSE(wxColourFromVariant(symbols[0]["color"]).IsOk());
    // Other NULL columns get no key at all, so the presence of a key means that the value is set.
    // The check uses count because looking a key up with [] would create it.
    for (const char* key : {"limit_min", "limit_max", "overlimitcolor", "gaugedesc_id", "type", "scale", "customtitle",
                            "value_min", "value_max"})
        EXPECT_EQ(symbols[0].count(key), 0u) << key;
    EXPECT_DOUBLE_EQ(symbols[1]["limit_min"].GetDouble(), 1.5);
    EXPECT_EQ(symbols[1]["gaugedesc_id"].GetLong(), 6);
    EXPECT_EQ(symbols[1]["type"].GetString(), "flag");
    EXPECT_EQ(wxColourFromVariant(symbols[1]["overlimitcolor"]), wxColour(1, 2, 3, 4));
    EXPECT_EQ(symbols[1].count("limit_max"), 0u);
}

// One save carries a changed symbol, a cleared field, a new symbol in a stored lane, a removed
// lane and a new lane with a symbol. Profile 2 is there to show that other profiles are left
// alone.
TEST_F(MultiGraphStoreTest, SaveWritesEachChangeOnceAndTheRecordTakesTheNewIds)
{
    fillProfiles();
    m_store.OpenDatabases("", "");
    MultiGraphProfile* profile = m_store.getProfile(1);
    ASSERT_EQ(profile->nodes.GetCount(), 2u);
    MultiGraphNode& speed = profile->nodes[0];
    ASSERT_EQ(speed.properties["id"].GetLong(), 7);
    speed.symbols[0]["color"] = wxColourToVariant(wxColour(255, 128, 0, 200));
    speed.symbols[0].erase("scale");
    speed.symbols.Add(newSymbol(*profile, "map", wxColour(10, 20, 30)));
    profile->nodes.RemoveAt(1);
    // Once the lane is gone from the record nothing there points to its row, so the row id has to
    // be noted here for the save to delete it.
    profile->deletedNodeIds.push_back(5);
    MultiGraphNode lane = newLane(*profile, "New lane");
    lane.symbols.Add(newSymbol(*profile, "tps", wxColour(1, 2, 3)));
    profile->nodes.Add(lane);
    profile->modified = true;

    m_store.SaveMultiGraphDesc(1);
    // In a stored lane the symbols are written before the lane itself; a new lane is inserted
    // first, because its symbols need the id of its row. Lane 5 is absent because deletes aren't
    // logged, and lane 8 because it belongs to profile 2.
    EXPECT_EQ(desc("select what from writes order by rowid;"),
              "update symbol 12\ninsert symbol\nupdate node 7\ninsert node\ninsert symbol\n");
    // The key scale was erased from the record, and a missing key is written as NULL. The alpha of
    // 200 keeps the colour in its rgba form.
    EXPECT_EQ(desc("select id, name, color, node_id, scale is null from symbols where id=12;"),
              "12|rpm|rgba(255,128,0,200)|7|1\n");
    // An opaque colour is stored as hex, 10, 20, 30 becoming 0A, 14, 1E. The 99 that newSymbol put
    // in has given way to 7, the lane's id.
    EXPECT_EQ(desc("select color, node_id from symbols where name='map';"), "#0A141E|7\n");
    EXPECT_EQ(desc("select n.title, n.profile_id, n.ordernum, n.flagdisplayratio, s.color from nodes n"
                   " join symbols s on s.node_id=n.id where s.name='tps';"),
              "New lane|1|1|0.125|#010203\n");
    // The lane's values go in as text and come back in the column's own kind.
    EXPECT_EQ(desc("select title, typeof(ordernum), typeof(flagdisplayratio), flagdisplayratio from nodes where id=7;"),
              "Speed|integer|real|0.25\n");
    EXPECT_EQ(desc("select count(*) from nodes where id=5; select count(*) from symbols where node_id=5;"),
              "0\n0\n");
    EXPECT_TRUE(profile->deletedNodeIds.empty());
    EXPECT_FALSE(profile->modified);
    // Auto-commit being on again means that no transaction was left open on the connection.
    EXPECT_TRUE(m_store.descDb.GetAutoCommit());

    // Every inserted row is now known to the record under its own id and lane.
    const std::string rows = desc("select id, node_id from symbols where name in ('map','tps') order by name;");
    EXPECT_EQ(rows, wxString::Format("%ld|7\n%ld|%ld\n", speed.symbols[1]["id"].GetLong(),
                                     profile->nodes[1].symbols[0]["id"].GetLong(),
                                     profile->nodes[1].properties["id"].GetLong())
                        .ToStdString());
    EXPECT_EQ(profile->nodes[1].symbols[0]["node_id"].GetLong(), profile->nodes[1].properties["id"].GetLong());

    desc("delete from writes;");
    // Had the temporary ids stayed in the record, this save would insert the same lane and symbols
    // a second time. The totals are lanes 7, 8 and the new one, and symbols 12, 30, map and tps.
    m_store.SaveMultiGraphDesc(1);
    EXPECT_EQ(desc("select count(*) from writes where what like 'insert%';"), "0\n");
    EXPECT_EQ(desc("select count(*) from nodes; select count(*) from symbols;"), "3\n4\n");
    EXPECT_EQ(desc("select count(*) from symbols s left join nodes n on n.id=s.node_id where n.id is null;"), "0\n");
}

// The trigger refuses the delete of lane 5, which makes the whole save throw. The symbol added to
// the other lane must not stay in the file, and the record must stay as it was so that the save
// can be repeated.
TEST_F(MultiGraphStoreTest, AFailingSaveIsUndoneAndTheRecordKeepsItsEdits)
{
    fillProfiles();
    desc("create trigger refuse before delete on nodes begin select raise(abort, 'refused'); end;");
    m_store.OpenDatabases("", "");
    MultiGraphProfile* profile = m_store.getProfile(1);
    profile->nodes[0].symbols.Add(newSymbol(*profile, "map", *wxRED));
    profile->deletedNodeIds.push_back(5);
    profile->modified = true;

    EXPECT_THROW(m_store.SaveMultiGraphDesc(1), wxSQLite3Exception);
    EXPECT_TRUE(m_store.descDb.GetAutoCommit());
    // The log is rolled back together with the rows, so its 0 says that no write was kept, not
    // that none was tried.
    EXPECT_EQ(desc("select count(*) from symbols where name='map'; select count(*) from writes;"), "0\n0\n");
    // The temporary id has to survive: a real id from an undone insert would make the next save
    // update a row that doesn't exist.
    EXPECT_EQ(profile->nodes[0].symbols[1]["id"].GetLong(), -1);
    EXPECT_EQ(profile->deletedNodeIds, std::vector<int>{5});
    EXPECT_TRUE(profile->modified);
}

TEST_F(MultiGraphStoreTest, SymbolWritesFollowTheFieldsAndTheGivenLane)
{
    fillProfiles();
    m_store.OpenDatabases("", "");
    wxVariantHash symbol;
    symbol["id"] = -4L;
    symbol["name"] = "it's";
    symbol["node_id"] = 99L;
    symbol["color"] = wxColourToVariant(wxColour(0, 0, 255));
    symbol["limit_max"] = 2.5;
    symbol["bogus"] = "x";
    // The lane passed as an argument, 8, wins over the 99 in the symbol. The key bogus names no
    // column and is ignored, the quote in the name is stored as it is, and the absent limit_min
    // becomes NULL.
    const long id = m_store.InsertSymbol(symbol, 8);
    ASSERT_GT(id, 0);
    EXPECT_EQ(desc(wxString::Format("select name, node_id, color, limit_max, limit_min is null from symbols"
                                    " where id=%ld;", id)
                       .ToStdString()),
              "it's|8|#0000FF|2.5|1\n");

    // The row id is never written, and every other field is: absent ones as NULL.
    symbol["id"] = id;
    symbol.erase("limit_max");
    // An update has no lane argument and writes the symbol's own node_id, here the 99 that the
    // insert passed over. The right lane has to be in the symbol before this call.
    m_store.UpdateSymbol(symbol);
    EXPECT_EQ(desc(wxString::Format("select node_id, limit_max is null from symbols where id=%ld;", id).ToStdString()),
              "99|1\n");

    // Keys of a lane that name no column of nodes are left out of its update.
    MultiGraphNode node;
    node.properties["id"] = 8L;
    node.properties["title"] = "Renamed";
    node.properties["title\"=1; drop table nodes; --"] = "x";
    m_store.UpdateNode(node);
    // The lane had no profile_id among its properties and the row keeps its 2: a lane's update
    // touches just the columns it is given, whereas a symbol's update sets absent ones to NULL.
    EXPECT_EQ(desc("select title, profile_id from nodes where id=8;"), "Renamed|2\n");

    m_store.descDb.Close();
    // With the database closed both inserts answer -1 instead of throwing, so a caller has to look
    // at the returned id.
    EXPECT_EQ(m_store.InsertSymbol(symbol, 8), -1);
    EXPECT_EQ(m_store.InsertNode(node, 1), -1);
}

TEST_F(MultiGraphStoreTest, ProfilesAreCopiedRenamedListedAndDeleted)
{
    fillProfiles();
    m_store.OpenDatabases("", "");
    // An id that names no profile copies the first one loaded, edits in memory included.
    m_store.getProfile(1)->nodes[0].symbols[0]["name"] = "edited";
    MultiGraphProfile* copy = m_store.SaveAsMultiGraphDesc(77, "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->title, "Copy");
    EXPECT_GT(copy->id, 2);
    EXPECT_EQ(m_store.getProfile(copy->id), copy);
    EXPECT_EQ(copy->getFirstSymbolName(), "edited");
    EXPECT_EQ(copy->nodes.GetCount(), 2u);
    EXPECT_EQ(m_store.getProfile(1)->title, "Main");

    m_store.renameProfile(copy->id, "Joe's \"best\"");
    EXPECT_EQ(m_store.getProfileTitle(copy->id), "Joe's \"best\"");
    EXPECT_EQ(m_store.getProfileTitle(1234), "");

    wxVariantHashArray list;
    m_store.getProfileList(list);
    m_store.getProfileList(list);
    // The list is appended to and not cleared: three profiles, asked for twice, make 6 entries,
    // sorted by title within each run. A caller that reuses an array has to empty it first.
    ASSERT_EQ(list.GetCount(), 6u);
    EXPECT_EQ(list[0]["title"].GetString(), "Joe's \"best\"");
    EXPECT_EQ(list[1]["title"].GetString(), "Main");
    EXPECT_EQ(list[2]["title"].GetString(), "Other");
    EXPECT_EQ(list[3]["title"].GetString(), "Joe's \"best\"");

    m_store.DeleteProfile(1);
    EXPECT_EQ(m_store.profiles.count(1), 0u);
    // Deleting reaches through the lanes to their symbols: 12, 20 and 21 go with profile 1, and 30
    // stays with profile 2. The copy made above still has three symbols, so its rows are its own.
    EXPECT_EQ(desc("select count(*) from profiles where id=1; select count(*) from nodes where profile_id=1;"
                   " select count(*) from symbols where id in (12,20,21); select count(*) from symbols where id=30;"
                   " select count(*) from symbols where node_id in (select id from nodes where profile_id > 2);"),
              "0\n0\n0\n1\n3\n");
    const std::string before = desc("select count(*) from symbols;");
    m_store.DeleteProfile(1);
    EXPECT_EQ(desc("select count(*) from symbols;"), before);
}

// No database is opened, so the maps are empty. For an unknown id getProfile then answers with one
// shared empty record instead of null, while LoadProfile and SaveAsMultiGraphDesc do return null
// and need checking.
TEST_F(MultiGraphStoreTest, RecordsHandedOutAreNeverTheCallers)
{
    MultiGraphProfile* empty = m_store.getProfile(3);
    EXPECT_EQ(m_store.getProfile(4), empty);
    EXPECT_TRUE(empty->nodes.IsEmpty());
    EXPECT_NE(m_store.getTheme(1), nullptr);
    EXPECT_EQ(m_store.LoadProfile(1), nullptr);
    EXPECT_EQ(m_store.SaveAsMultiGraphDesc(1, "x"), nullptr);

    // The empty record stays the manager's; a copy of it goes into the map.
    m_store.setProfile(empty, 5);
    ASSERT_EQ(m_store.profiles.count(5), 1u);
    EXPECT_NE(m_store.getProfile(5), empty);

    auto* first = new MultiGraphProfile;
    m_store.setProfile(first, 5);
    EXPECT_EQ(m_store.getProfile(5), first);
    // Handing over the record that is already stored has to leave it alive; freeing the old entry
    // first would leave the map with a dead pointer.
    m_store.setProfile(first, 5);
    EXPECT_EQ(m_store.getProfile(5), first);
    // Id 6 is unknown, but the map is no longer empty, so the answer is the stored record and not
    // the shared empty one.
    EXPECT_EQ(m_store.getProfile(6), first);
    // The copy is taken before the replacement, because from setProfile on the manager owns the
    // records and the old one can't be relied on any more.
    auto* second = new MultiGraphProfile(*first);
    m_store.setProfile(second, 5);
    EXPECT_EQ(m_store.getProfile(5), second);

    auto* themeRecord = new MultiGraphTheme;
    m_store.setTheme(themeRecord, 2);
    EXPECT_EQ(m_store.getTheme(9), themeRecord);
}

TEST_F(MultiGraphStoreTest, ThemesLoadWithTypedValuesAndOnlyKnownProperties)
{
    fillThemes();
    m_store.OpenDatabases("", "");
    ASSERT_EQ(m_store.themes.size(), 2u);
    MultiGraphTheme* night = m_store.getTheme(1);
    EXPECT_EQ(night->values["id"].GetLong(), 1);
    EXPECT_EQ(night->getColour("bgcolor", *wxRED), wxColour(10, 20, 30, 40));
    EXPECT_EQ(night->getValueString("bgcolor"), "rgba(10,20,30,40)");
    // Text that reads as a number is loaded as a double, so 2.5 is one; the abc of theme 2 stays a
    // string.
    EXPECT_EQ(night->values["linewidth"].GetType(), "double");
    // The three are id, bgcolor and linewidth: the value stored for property 9 has no property
    // name to go under and is dropped.
    EXPECT_EQ(night->values.size(), 3u);
    MultiGraphTheme* day = m_store.getTheme(2);
    EXPECT_EQ(day->values["linewidth"].GetType(), "string");
    EXPECT_EQ(day->getLong("captionsize", -1), 24);
    EXPECT_EQ(night->getLong("captionsize", -1), -1);
    // Asking for a value with a fallback must not create the key, or the theme would seem to have
    // a value that was never set.
    EXPECT_EQ(night->values.count("captionsize"), 0u);

    ASSERT_EQ(m_store.propertyDefs.GetCount(), 3u);
    // The definitions are sorted by title, Background, Caption, Line width, so property 3 comes
    // before property 2; propertyIds is the way from a name to the id.
    EXPECT_EQ(m_store.propertyDefs[0].title, "Background");
    EXPECT_EQ(m_store.propertyDefs[1].title, "Caption");
    EXPECT_EQ(m_store.propertyIds["linewidth"], 2);

    EXPECT_EQ(m_store.getThemeTitle(2), "Day");
    wxVariantHashArray list;
    m_store.getThemeList(list);
    m_store.getThemeList(list);
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list[0]["title"].GetString(), "Day");
    EXPECT_EQ(list[1]["title"].GetString(), "Night");
    EXPECT_EQ(list[2]["id"].GetLong(), 2);
}

TEST_F(MultiGraphStoreTest, ThemeUpdatesWriteModifiedThemesInOneTransaction)
{
    fillThemes();
    m_store.OpenDatabases("", "");
    MultiGraphTheme* night = m_store.getTheme(1);
    night->setValueFromString("bgcolor", "rgba(10,20,30,255)");
    // Setting a value doesn't mark the theme, and an unmarked theme is passed over. Whoever edits
    // a theme has to set modified before the update, or the change stays in memory.
    m_store.UpdateThemeValues(1);
    EXPECT_EQ(theme("select count(*) from writes;"), "0\n");

    // A property the theme had no row for gets one.
    night->setValueFromString("captionsize", "30");
    night->modified = true;
    m_store.UpdateThemeValues(1);
    EXPECT_FALSE(night->modified);
    // The first edit is written now as well, since it was still in the record. Its alpha of 255
    // makes it opaque, so rgba(10,20,30,255) is stored as #0A141E.
    EXPECT_EQ(theme("select tvalue from tvalues where prop_id=1 and profile_id=1;"
                    " select tvalue from tvalues where prop_id=3 and profile_id=1;"
                    " select count(*) from writes where what='insert 3:1';"),
              "#0A141E\n30\n1\n");

    // One refused write undoes the others.
    theme("delete from writes; create trigger refuse before update on tvalues when new.tvalue='2' begin"
          " select raise(abort, 'refused'); end;");
    night->setValueFromString("bgcolor", "#FFFFFF");
    night->setValueFromString("linewidth", "2");
    night->modified = true;
    EXPECT_THROW(m_store.UpdateThemeValues(1), wxSQLite3Exception);
    EXPECT_TRUE(m_store.themeDb.GetAutoCommit());
    EXPECT_TRUE(night->modified);
    // The file still has the earlier #0A141E and not #FFFFFF, although only the line width was
    // refused. The flag checked above stays set, so the update can be tried again.
    EXPECT_EQ(theme("select tvalue from tvalues where prop_id=1 and profile_id=1; select count(*) from writes;"),
              "#0A141E\n0\n");
}

TEST_F(MultiGraphStoreTest, ThemesAreCopiedRenamedAndDeleted)
{
    fillThemes();
    m_store.OpenDatabases("", "");
    m_store.getTheme(1)->setValueFromString("linewidth", "4");
    // No theme has the id 42, so the first one is copied, including the line width of 4 that so
    // far exists in memory only.
    MultiGraphTheme* copy = m_store.SaveAsMultiGraphTheme(42, "Night 'copy'");
    ASSERT_NE(copy, nullptr);
    const long id = copy->values["id"].GetLong();
    EXPECT_EQ(m_store.getTheme(static_cast<int>(id)), copy);
    EXPECT_EQ(m_store.getThemeTitle(static_cast<int>(id)), "Night 'copy'");
    EXPECT_DOUBLE_EQ(copy->getDouble("linewidth", -1), 4);
    EXPECT_EQ(copy->getValueString("bgcolor"), "rgba(10,20,30,40)");
    EXPECT_TRUE(m_store.themeDb.GetAutoCommit());

    m_store.renameTheme(2, "It's \"day\"");
    EXPECT_EQ(m_store.getThemeTitle(2), "It's \"day\"");

    const std::string before = theme("select count(*) from tvalues; select count(*) from profiles;");
    // Unlike copying, deleting must not fall back to the first theme when the id is unknown.
    m_store.DeleteTheme(99);
    EXPECT_EQ(theme("select count(*) from tvalues; select count(*) from profiles;"), before);
    m_store.DeleteTheme(2);
    EXPECT_EQ(m_store.themes.count(2), 0u);
    EXPECT_EQ(theme("select count(*) from profiles where id=2; select count(*) from tvalues where profile_id=2;"),
              "0\n0\n");
}

TEST_F(MultiGraphStoreTest, SaveAsWithoutThemesStoresOnlyTheTitle)
{
    fillThemes();
    m_store.themeDbPath = themeFile();
    m_store.themeDb.Open(themeFile());
    m_store.LoadThemes();
    // Loading has read the property definitions, and clearing the map then leaves no theme to copy
    // values from.
    m_store.themes.clear();
    MultiGraphTheme* copy = m_store.SaveAsMultiGraphTheme(1, "Fresh");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->values.size(), 1u);
    EXPECT_EQ(copy->values.count("id"), 1u);
    // Ids 1 and 2 are taken in the file, so the new theme is row 3. It has a title but no values,
    // and its record holds just the id.
    EXPECT_EQ(theme("select title from profiles where id=3; select count(*) from tvalues where profile_id=3;"),
              "Fresh\n0\n");
}

TEST_F(MultiGraphStoreTest, SymbolFieldsInTheirOrderWithLabelsAndHelp)
{
    m_store.OpenDatabases("", "");
    struct Field
    {
        const char* key;
        GUIDescFieldType type;
        bool shown;
        bool nullable;
        const char* label;
    };
    // The order is the manager's own and not that of the columns: gaugedesc_id is second here but
    // thirteenth in the symbols table.
    const Field expected[] = {
        {"name", FieldSymbolName, true, false, "Symbol name"},
        {"gaugedesc_id", FieldSymbolDesc, true, true, "Symbol desc"},
        {"color", FieldColour, true, false, "Line color"},
        {"scale", FieldNumber, true, true, "Symbol magnify"},
        {"type", FieldText, false, true, "Symbol type"},
        {"limit_min", FieldNumber, true, true, "Warning limit min"},
        {"limit_max", FieldNumber, true, true, "Warning limit max"},
        {"overlimitcolor", FieldColour, true, true, "Over limit color"},
        {"customtitle", FieldText, true, true, "Custom symbol title"},
        {"value_min", FieldNumber, false, true, "value_min"},
        {"value_max", FieldNumber, false, true, "value_max"},
        {"node_id", FieldNumber, false, false, "node_id"},
        {"ordernum", FieldNumber, false, false, "ordernum"},
    };
    ASSERT_EQ(m_store.symbolFields.GetCount(), std::size(expected));
    wxString shown;
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const GUIDescField& field = m_store.symbolFields[i];
        EXPECT_EQ(field.key, expected[i].key);
        EXPECT_EQ(field.type, expected[i].type) << field.key;
        EXPECT_EQ(field.shown, expected[i].shown) << field.key;
        EXPECT_EQ(field.nullable, expected[i].nullable) << field.key;
        EXPECT_EQ(field.label, expected[i].label);
        // The four fields from index 9 on, value_min to ordernum, have no help text and use their
        // key as the label.
        EXPECT_EQ(field.help.empty(), i >= 9) << field.key;
        if (field.shown)
            shown += field.key + " ";
    }
    // Eight of the thirteen fields are shown. The field type isn't among them, although it has a
    // label and a help text.
    EXPECT_EQ(shown, "name gaugedesc_id color scale limit_min limit_max overlimitcolor customtitle ");
    // The help is compared word for word, line breaks included, so a rewording in the manager has
    // to be repeated here.
    EXPECT_EQ(m_store.symbolFields[0].help,
              "Select a symbol name from the menu.\nIf changes the symbol desc, maybe need to reopen the editor.");
    EXPECT_EQ(m_store.symbolFields[1].help,
              "Select a symbol descriptor name from the menu. (Can be NULL. If NULL, use the first descriptor)\n"
              "If changes the symbol name, maybe need to reopen the editor");
    EXPECT_EQ(m_store.symbolFields[2].help,
              "The symbol color. Available alpha chanel: rgba(red,green,blue,alpha)\nexample: rgba(255,128,0,200).");
    EXPECT_EQ(m_store.symbolFields[3].help,
              "In the graph, you can magnify the symbol. If this not null, this value will be use. (Can be NULL.)");
    EXPECT_EQ(m_store.symbolFields[4].help, "Flag or other (this case set to NULL this field). (Can be NULL.)");
    EXPECT_EQ(m_store.symbolFields[5].help,
              "The bottom limit value. If the value lower then 'limit min',\nthe color line switch to Over limit "
              "color. (Can be NULL.)");
    EXPECT_EQ(m_store.symbolFields[6].help,
              "The top limit value. If the value greater then 'limit max',\nthe color line switch to Over limit "
              "color. (Can be NULL.)");
    EXPECT_EQ(m_store.symbolFields[7].help,
              "When the value greater or lower the (not NULL) 'limit min' or 'limit max' value\nthis color will be "
              "use instead of symbol color.(Can be NULL.)\nIf this value is NULL, the program calculate "
              "automatically this color from symbol color (inverting).");
    EXPECT_EQ(m_store.symbolFields[8].help,
              "The symbol title come from other descriptor database. If you like to overwrite this title set this "
              "field to anything. (Can be NULL.)");
}

TEST_F(MultiGraphStoreTest, TheShippedDefaultsGiveProfilesAndACompleteTheme)
{
    const wxString shipped = TestPaths::source("/resources/tree/config/defaultstatements/");
    // The shipped files replace the fixture's small ones, and this has to happen before the
    // opening, when the empty tables are filled.
    for (const char* name : {"MultiGraphDescDef.sql", "MultiGraphThemeDefProfiles.sql", "MultiGraphThemeDefProps.sql",
                             "MultiGraphThemeDefValues.sql"})
        ASSERT_TRUE(wxCopyFile(shipped + name, m_statements + name, true)) << name;
    m_store.OpenDatabases("", "");
    ASSERT_FALSE(m_store.profiles.empty());
    for (const auto& entry : m_store.profiles)
    {
        EXPECT_FALSE(entry.second->getFirstSymbolName().empty()) << entry.first;
        // A missing colour is loaded as one that isn't Ok without any error, so each symbol has to
        // be looked at here.
        for (size_t n = 0; n < entry.second->nodes.GetCount(); ++n)
            for (size_t s = 0; s < entry.second->nodes[n].symbols.GetCount(); ++s)
                EXPECT_TRUE(wxColourFromVariant(entry.second->nodes[n].symbols[s]["color"]).IsOk());
    }
    ASSERT_FALSE(m_store.themes.empty());
    for (const auto& entry : m_store.themes)
    {
        const MultiGraphTheme& record = *entry.second;
        // The fallbacks are chosen to fail: wxNullColour isn't Ok and -1 isn't above 0, so a
        // property missing from a theme is reported under its name.
        for (const char* key : {"bgcolor", "fgcolor", "textcolor", "cursorcolor", "selectcolor", "verticallines_color",
                                "summarybar_usermarker_color", "summarybar_usermarker_graphcolor",
                                "summarybar_staticmarker_color", "summarybar_staticmarker_graphcolor"})
            EXPECT_TRUE(record.getColour(key, wxNullColour).IsOk()) << key;
        for (const char* key :
             {"numbervaluestroke", "numbervalueheight", "titlestroke", "titleheight", "limitvalsstroke",
              "limitvalsheight", "cursorwidth", "linewidth", "flaglinewidth", "cellseparator", "cursorsmallstep",
              "cursoraccel", "datawidthlimit_for_verticallines", "captionsize", "timerulerbarsize", "scrollbarsize",
              "statusbarsize", "summarybarsize", "maxmagnify", "mindatasize", "resolutionsteps", "magnifysteps",
              "timeruler_majordiv", "summarybar_usermarker_width", "summarybar_usermarker_graphwidth",
              "summarybar_staticmarker_width", "summarybar_staticmarker_graphwidth"})
            EXPECT_GT(record.getDouble(key, -1), 0) << key;
        EXPECT_EQ(record.getString("verticallines_height", ""), "10");
    }
    // The 38 are the 10 colours, the 27 numbers and verticallines_height checked above, so a
    // property added to the shipped file changes this count.
    EXPECT_EQ(m_store.propertyDefs.GetCount(), 38u);
}
