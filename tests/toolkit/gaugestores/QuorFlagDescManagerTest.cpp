/*
 * Runs QuorFlagDescManager against SQLite files that the tests build in a temporary directory,
 * then reads the loaded groups, flags and states back through the store's lookups. The fixture
 * supplies the schema, a set of rows with deliberate edge cases and a recording log window. Each
 * test starts with an unloaded store, and LoadDescriptorFromFile is the step that fills it. The
 * lookups hand out pointers to objects the store or the state class keeps, so several checks
 * compare addresses rather than contents.
 */
#include "toolkit/gaugestores/QuorFlagDescManager.h"

#include "viewers/widgets/SqliteShell.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SetAsideCopies.h"
#include "support/TempDir.h"

#include "foundation/common/UserLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// No column besides the ids is unique, so a flag name, or a value within one flag, may repeat.
// Each statement ends in a semicolon, which lets a test append its own inserts directly.
const char* const kSchema =
    "create table flags (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), title VARCHAR(32), autosize TINYINT"
    " DEFAULT '0', group_id INTEGER DEFAULT '1', help_file VARCHAR(255));"
    "create table states (id INTEGER PRIMARY KEY AUTOINCREMENT, flag_id INTEGER, value TINYINT, text VARCHAR(32),"
    " fgcolor VARCHAR(32), bgcolor VARCHAR(32), fgcolor2 VARCHAR(32), bgcolor2 VARCHAR(32), img VARCHAR(64), img2"
    " VARCHAR(64), flash_time_ms INTEGER DEFAULT '0');"
    "create table groups (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(32));";

class FlagStoreTest : public testing::Test
{
protected:
    // The log receives the address of a fixture member, so TearDown has to detach it before that
    // member is destroyed.
    void SetUp() override { UserLog::setWindow(&m_log, UserLog::kDefaultLevel); }
    void TearDown() override { UserLog::clearWindow(); }

    // Builds a database file in the test's directory from the schema followed by the given rows,
    // and returns its path. The rows are plain SQL text and may fill just some of the tables.
    wxString database(const wxString& name, const std::string& rows)
    {
        const wxString file = m_dir.file(name);
        sqliteShell(m_dir, file, std::string(kSchema) + rows);
        return file;
    }

    // Two groups, a flag of each, a flag of a missing group, a name twice and a value twice.
    wxString engineFlags()
    {
        // Flag ids run from 10 to 14 and state ids from 100 to 105, so a lookup that mixed up the
        // two kinds of id would find nothing instead of passing by chance.
        return database("flags.db",
                        "insert into groups values (1, 'Status'), (2, 'Errors');"
                        "insert into flags values (10, 'running', 'Running', 1, 1, 'run.html'),"
                        " (11, 'lostSync', 'Lost sync', 0, 2, NULL), (12, 'ghost', 'Ghost', 0, 7, NULL),"
                        " (13, 'fan', 'b fan', 0, 1, NULL), (14, 'fan', 'A fan', NULL, 2, NULL);"
                        "insert into states values (100, 10, 0, 'stopped', NULL, '#000000', NULL, NULL, NULL, NULL,"
                        " 0), (101, 10, 1, 'first', '#FFFFFF', '#00FF00', NULL, NULL, NULL, NULL, 0),"
                        " (102, 10, 1, 'running', 'rgba(255, 0, 0, 128)', '#00FF00', '#FFFF00', NULL, 'a.png',"
                        " NULL, 250), (103, 13, 5, 'fan b', NULL, NULL, NULL, NULL, NULL, NULL, 0),"
                        " (104, 14, 6, 'fan a', NULL, NULL, NULL, NULL, NULL, NULL, 0),"
                        " (105, 12, 0, 'ghost', NULL, NULL, NULL, NULL, NULL, NULL, 0);");
    }

    TempDir m_dir;
    RecordingUserLogWindow m_log;
    QuorFlagDescManager m_store;
};
} // namespace

TEST_F(FlagStoreTest, AnEmptyStoreAnswersWithTheNullDescriptorAndTheSharedStates)
{
    // An unknown name still yields a usable pointer, so callers can read properties without a null
    // check.
    QuorFlagDesc* null = m_store.getFlagDesc("rpm");
    EXPECT_EQ(null->properties["name"].GetString(), "nulldesc");
    EXPECT_EQ(null->properties["id"].GetLong(), 0);
    // Counting leaves the properties as they are, whereas indexing with a missing key would insert
    // it.
    EXPECT_EQ(null->properties.count("autosize"), 0u);
    QuorFlagStateDescHash* states = m_store.getFlagStates("rpm");
    ASSERT_EQ(states->size(), 2u);
    EXPECT_EQ((*states)[0].getText(), "nulltext:0");
    EXPECT_EQ((*states)[1].getText(), "nulltext:1");
    EXPECT_FALSE((*states)[1].hasSecondColours());
    // Comparing addresses shows that a miss by id and a miss by name end at the same shared
    // descriptor.
    EXPECT_EQ(m_store.getFlagDescById(3), null);
    EXPECT_EQ(m_store.getStateDescById(3), QuorFlagStateDesc::getDefaultState());
    EXPECT_EQ(m_store.getStateDescById(3)->getValue(), -1);
    EXPECT_EQ(QuorFlagStateDesc::getNotAvailableState()->getFgColour(), wxColour(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(QuorFlagStateDesc::getNotAvailableState()->getBgColour(), wxColour(0x80, 0x80, 0x80));
    EXPECT_FALSE(m_store.checkTables());
    EXPECT_FALSE(m_store.loadGroups());
    EXPECT_TRUE(m_store.filePath.empty());
}

TEST_F(FlagStoreTest, AMissingFileIsCreatedWithTheThreeTables)
{
    const wxString file = m_dir.file("new.db");
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(file));
    EXPECT_EQ(m_store.filePath, file);
    EXPECT_EQ(m_store.groups.GetCount(), 0u);
    EXPECT_EQ(m_store.getDescriptors().size(), 0u);
    // The filter hides SQLite's own tables, such as sqlite_sequence, which comes into being with
    // the AUTOINCREMENT columns.
    EXPECT_EQ(sqliteShell(m_dir, file, "select name from sqlite_master where type='table' and name not like"
                                       " 'sqlite%' order by name;"),
              "flags\ngroups\nstates\n");
    // SQLite reports a default as the SQL text of its expression, so the quotes around 0 and 1 are
    // part of the expected output.
    EXPECT_EQ(sqliteShell(m_dir, file, "select name, type, dflt_value from pragma_table_info('flags');"),
              "id|INTEGER|\nname|VARCHAR(64)|\ntitle|VARCHAR(32)|\nautosize|TINYINT|'0'\ngroup_id|INTEGER|'1'\n"
              "help_file|VARCHAR(255)|\n");
    EXPECT_EQ(sqliteShell(m_dir, file, "select group_concat(name) from pragma_table_info('states');"),
              "id,flag_id,value,text,fgcolor,bgcolor,fgcolor2,bgcolor2,img,img2,flash_time_ms\n");
    EXPECT_EQ(sqliteShell(m_dir, file, "select dflt_value from pragma_table_info('states') where name="
                                       "'flash_time_ms';"),
              "'0'\n");
    // Tables without rows count as success here; having nothing to load is not a failure.
    EXPECT_TRUE(m_store.checkTables());
    EXPECT_TRUE(m_store.loadGroups());
}

TEST_F(FlagStoreTest, FlagsLoadByJoinWithTheLaterRowWinning)
{
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(engineFlags()));
    ASSERT_EQ(m_store.groups.GetCount(), 2u);
    // Groups come ordered by title, not by id: Errors has id 2 and still precedes Status with id
    // 1.
    EXPECT_EQ(m_store.groups[0]["title"].GetString(), "Errors");
    EXPECT_EQ(m_store.groups[1]["title"].GetString(), "Status");
    // Five flag rows give three descriptors: 'ghost' drops out because its group is missing, and
    // the two 'fan' rows share one entry.
    EXPECT_EQ(m_store.getDescriptors().size(), 3u);

    // Group 7 does not exist.
    EXPECT_EQ(m_store.getFlagDesc("ghost")->properties["name"].GetString(), "nulldesc");

    QuorFlagDesc* running = m_store.getFlagDesc("running");
    EXPECT_EQ(running->properties["id"].GetLong(), 10);
    EXPECT_TRUE(running->properties["autosize"].GetBool());
    EXPECT_EQ(running->properties["group_title"].GetString(), "Status");
    EXPECT_EQ(running->properties["help_file"].GetString(), "run.html");
    EXPECT_EQ(m_store.getFlagDescById(10), running);
    // Names are matched with case, so the title's spelling "Running" misses the flag 'running'.
    EXPECT_EQ(m_store.getFlagDesc("Running")->properties["name"].GetString(), "nulldesc");

    // States are keyed by value. Rows 101 and 102 both have value 1, so three rows leave two
    // entries and the one with id 102 stays.
    ASSERT_EQ(running->states.size(), 2u);
    QuorFlagStateDesc& on = running->states[1];
    EXPECT_EQ(on.getText(), "running");
    EXPECT_EQ(on.properties["id"].GetLong(), 102);
    EXPECT_EQ(on.getFgColour(), wxColour(255, 0, 0, 128));
    EXPECT_TRUE(on.hasSecondColours());
    EXPECT_EQ(on.getFlashTime(), 250);
    EXPECT_EQ(on.properties["img"].GetString(), "a.png");
    // The id lookup returns the very object held inside the flag. Id 101 was displaced by 102, so
    // it falls back to the default state.
    EXPECT_EQ(m_store.getStateDescById(102), &on);
    EXPECT_EQ(m_store.getStateDescById(101), QuorFlagStateDesc::getDefaultState());

    QuorFlagStateDesc& off = running->states[0];
    // Row 100 has NULL as its text colour, which reads as an invalid colour and not as the white
    // of a newly constructed state.
    EXPECT_FALSE(off.getFgColour().IsOk());
    EXPECT_FALSE(off.hasSecondColours());
    // The stored 0 is not a usable period, so the getter answers 500.
    EXPECT_EQ(off.getFlashTime(), 500);

    // "b fan" of Status comes after "A fan" of Errors.
    QuorFlagDesc* fan = m_store.getFlagDesc("fan");
    EXPECT_EQ(fan->properties["id"].GetLong(), 13);
    EXPECT_EQ(fan->properties["group_title"].GetString(), "Status");
    ASSERT_EQ(fan->states.size(), 1u);
    // The surviving 'fan' holds just its own state 5; state 6 of the displaced row 14 is not
    // merged in.
    EXPECT_EQ(fan->states.count(5), 1u);

    QuorFlagDesc* lost = m_store.getFlagDesc("lostSync");
    EXPECT_FALSE(lost->properties["autosize"].GetBool());
    EXPECT_EQ(lost->properties["help_file"].GetString(), "");
    EXPECT_TRUE(lost->states.empty());

    QuorFlagDescArray all;
    // The blank entry shows that getAllFlagDescs appends: one entry already there plus three
    // descriptors makes four. It is removed again before the sort.
    all.Add(QuorFlagDesc());
    EXPECT_EQ(m_store.getAllFlagDescs(all), 4u);
    all.RemoveAt(0);
    all.Sort(compareFlagDescsByTitle);
    EXPECT_EQ(all[0].properties["title"].GetString(), "b fan");
    EXPECT_EQ(all[2].properties["title"].GetString(), "Running");
}

TEST_F(FlagStoreTest, AnEmptyGroupsTableGivesNoDescriptors)
{
    // The flag and its state are complete, yet the join on group 1 finds no partner. The load
    // succeeds all the same.
    const wxString file = database("nogroups.db", "insert into flags values (1, 'running', 'Running', 0, 1, NULL);"
                                                  "insert into states (flag_id, value, text) values (1, 1, 'on');");
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(file));
    EXPECT_EQ(m_store.getDescriptors().size(), 0u);
}

TEST_F(FlagStoreTest, AFailedLoadKeepsWhatWasLoaded)
{
    const wxString good = engineFlags();
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(good));
    // This pointer is held across the failing loads, so the later comparison shows that the
    // descriptors were not replaced.
    QuorFlagDesc* running = m_store.getFlagDesc("running");

    {
        LogCapture log;
        EXPECT_FALSE(m_store.LoadDescriptorFromFile(wxString()));
        EXPECT_EQ(log.countContaining("bool QuorFlagDescManager::LoadDescriptorFromFile() in line:"), 1u);
        EXPECT_EQ(log.countContaining(" filepath is empty"), 1u);
    }
    // "groups" as a view of a dropped table fails after the connection is open.
    const wxString broken = m_dir.file("broken.db");
    sqliteShell(m_dir, broken, std::string("create table g (x); create view groups as select * from g; drop table g;"));
    EXPECT_FALSE(m_store.LoadDescriptorFromFile(broken));
    // checkTables answers false after the failed load, although filePath still names the good
    // file.
    EXPECT_FALSE(m_store.checkTables());
    // SQLite can create a missing file but not a missing folder, so this open fails, unlike the
    // one for a new file in an existing directory.
    EXPECT_FALSE(m_store.LoadDescriptorFromFile(m_dir.file("no/folder/flags.db")));

    EXPECT_EQ(m_store.filePath, good);
    EXPECT_EQ(m_store.groups.GetCount(), 2u);
    EXPECT_EQ(m_store.getFlagDesc("running"), running);
    EXPECT_EQ(running->states[1].getText(), "running");
    EXPECT_GE(m_log.m_lines.size(), 2u);

    // A file that is no database is kept aside whole, and the store starts on a fresh one.
    const wxString foreign = m_dir.file("foreign.db");
    TempDir::writeText(foreign, std::string(4096, 'x'));
    EXPECT_TRUE(m_store.LoadDescriptorFromFile(foreign));
    // The copy is compared byte for byte, so a truncated or altered copy would fail.
    EXPECT_EQ(SetAsideCopies::onlyCopyOf(foreign), std::string(4096, 'x'));
    EXPECT_EQ(m_store.filePath, foreign);
    EXPECT_EQ(m_store.groups.GetCount(), 0u);
}

TEST_F(FlagStoreTest, ASecondLoadReplacesGroupsDescriptorsAndPath)
{
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(engineFlags()));
    // The ids differ from those of the first file, so a leftover entry could not pass for a new
    // one.
    const wxString second = database("second.db", "insert into groups values (4, 'Gearbox');"
                                                  "insert into flags values (1, 'shift', 'Shift', 0, 4, NULL);"
                                                  "insert into states (id, flag_id, value, text) values"
                                                  " (7, 1, 2, 'up');");
    ASSERT_TRUE(m_store.LoadDescriptorFromFile(second));
    EXPECT_EQ(m_store.filePath, second);
    ASSERT_EQ(m_store.groups.GetCount(), 1u);
    EXPECT_EQ(m_store.groups[0]["title"].GetString(), "Gearbox");
    EXPECT_EQ(m_store.getDescriptors().size(), 1u);
    EXPECT_EQ(m_store.getFlagDesc("running")->properties["name"].GetString(), "nulldesc");
    EXPECT_EQ(m_store.getStateDescById(7)->getText(), "up");
    // Id 102 belonged to the first file. Its lookup now gives the default state, so the id index
    // is replaced along with the descriptors.
    EXPECT_EQ(m_store.getStateDescById(102), QuorFlagStateDesc::getDefaultState());
    // The state read from a row keeps the constructor's colours only where the row has none.
    EXPECT_FALSE(m_store.getStateDescById(7)->getFgColour().IsOk());
}
