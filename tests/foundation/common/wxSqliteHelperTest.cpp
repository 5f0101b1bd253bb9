/*
 * Runs Google Test cases for wxSqliteHelper and wxSQLite3ExceptionEx against real SQLite files in
 * temporary directories. The first fixture keeps one open connection for schema checks, row
 * reading, scripts and attached databases. A second one writes damaged or foreign files byte by
 * byte and opens them with OpenStore, and a third, derived from it, adds a shipped copy of a
 * store. Results are read back through SQLite itself, through a recording user log window, through
 * LogCapture, and through the .bak copies left beside a store. UserLog, the notice handler and the
 * environment outlive a single test, so the code that sets them also has to reset them.
 */
#include "foundation/sqlite/wxSqliteHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "support/LogCapture.h"
#include "support/SetAsideCopies.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Stands in for the user log window and stores what it is told. Entry i of kinds belongs to entry
// i of texts only while both vectors are emptied together, so a test that reads kinds by index has
// to keep that in mind when it clears texts alone.
class SqliteMessageWindow : public UserLogWindowBase
{
public:
    void addMessage(int kind, const wxString& text, int, int) override
    {
        kinds.push_back(kind);
        texts.push_back(text);
    }
    void clear() override {}
    ObserverBase* getObserver() override { return nullptr; }
    std::vector<int> kinds;
    std::vector<wxString> texts;
};

// Counts lines, not occurrences: a captured line that holds the text twice adds one. A test that
// expects one log entry per failure can therefore compare the result with the number of failures.
size_t linesWith(const LogCapture& capture, const wxString& text)
{
    size_t n = 0;
    for (const LogCapture::Line& line : capture.lines())
        n += line.text.Contains(text) ? 1 : 0;
    return n;
}

// A real database file in a fresh directory, and a user log window that records.
class SqliteHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("store.db");
        db.Open(path);
        UserLog::setWindow(&window, 1);
    }
    // UserLog holds a plain pointer to the window member, so it must let go of it before the
    // fixture is destroyed, or the next message would be written into a dead object.
    void TearDown() override { UserLog::clearWindow(); }

    // Column names of the table in order, from SQLite itself.
    std::vector<wxString> columns(const wxString& table, const wxString& schema = "main")
    {
        std::vector<wxString> names;
        wxSQLite3Statement info = db.PrepareStatement("SELECT name FROM pragma_table_info(?, ?);");
        info.Bind(1, table);
        info.Bind(2, schema);
        wxSQLite3ResultSet rows = info.ExecuteQuery();
        while (rows.NextRow())
            names.push_back(rows.GetString(0));
        return names;
    }
    // SQLite raises this counter whenever the schema changes, so equal values before and after a
    // call show that no table was created or altered in between.
    int schemaVersion() { return db.ExecuteScalar("PRAGMA schema_version;"); }

    // Declared before db on purpose of order: members are destroyed in reverse, so the connection
    // closes its file before the directory object goes.
    TempDir dir;
    wxString path;
    wxSQLite3Database db;
    SqliteMessageWindow window;
};

// Describes two tables and one entry without columns. In the ColumnDesc arguments the third is the
// default value and the next two make a column a primary key and autoincrementing, as the CREATE
// text checked in the first test shows.
TableColumnsHash storeTables()
{
    TableColumnsHash tables;
    ColumnDescArray dirs;
    dirs.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    dirs.Add(ColumnDesc("path", "VARCHAR(255)"));
    tables["workingdirs"] = dirs;
    ColumnDescArray serials;
    serials.Add(ColumnDesc("tstamp", "DATETIME", wxVariant("CURRENT_TIMESTAMP")));
    serials.Add(ColumnDesc("serialnum", "VARCHAR(255)"));
    serials.Add(ColumnDesc("name", "VARCHAR(255)", wxVariant("none")));
    tables["serialnumber"] = serials;
    // An entry with no columns must not become a table, since SQLite has no table without columns;
    // the schema check is expected to pass over it.
    tables["unused"] = ColumnDescArray();
    return tables;
}
}

TEST_F(SqliteHelperTest, SchemaCheckCreatesTablesThenChangesNothingTheSecondTime)
{
    const TableColumnsHash tables = storeTables();
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheck(&db, tables, ""));
    EXPECT_EQ(columns("workingdirs"), (std::vector<wxString>{"id", "path"}));
    EXPECT_EQ(columns("serialnumber"), (std::vector<wxString>{"tstamp", "serialnum", "name"}));
    EXPECT_FALSE(db.TableExists("unused"));
    // GetString works here without NextRow because ExecuteQuery has already stepped to the first
    // row. The first NextRow call only confirms that row, which is why the loops elsewhere do not
    // lose it.
    const wxString created = db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE name='workingdirs';").GetString(0);
    // Upper makes the comparison independent of keyword case, but the blanks still count: the two
    // spaces before and after AUTOINCREMENT are part of the generated column text.
    EXPECT_TRUE(created.Upper().StartsWith("CREATE TABLE WORKINGDIRS ( ID INTEGER PRIMARY KEY  AUTOINCREMENT  ,"))
        << created;

    // Leaves out tstamp and name, so name must come from its declared default. The same row later
    // shows that the second check kept the data.
    db.ExecuteUpdate("INSERT INTO serialnumber (serialnum) VALUES ('v1_u5');");
    EXPECT_EQ(db.ExecuteQuery("SELECT name FROM serialnumber;").GetString(0), "none");

    const int version = schemaVersion();
    auto schemaText = [this] {
        wxString text;
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT name, sql FROM sqlite_master ORDER BY name;");
        while (rows.NextRow())
            text += rows.GetString(0) + ": " + rows.GetString(1) + "\n";
        return text;
    };
    const wxString schemaBefore = schemaText();
    // total_changes() counts rows inserted, updated or deleted since the connection was opened, so
    // an unchanged value rules out even a write that put the same data back.
    const int changesBefore = db.ExecuteScalar("SELECT total_changes();");
    LogCapture capture;
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheck(&db, tables, ""));
    EXPECT_EQ(schemaVersion(), version);
    // No table was made again and no row written: the schema and the data stand as they were.
    EXPECT_EQ(schemaText(), schemaBefore);
    EXPECT_EQ(db.ExecuteScalar("SELECT total_changes();"), changesBefore);
    EXPECT_EQ(db.ExecuteQuery("SELECT serialnum FROM serialnumber;").GetString(0), "v1_u5");
    // The return value alone would not tell of a refused column: a later test gets true from the
    // file form although a key column could not be added. The log has to be checked as well.
    EXPECT_EQ(linesWith(capture, "DatabaseCheck exception"), 0u);
}

// The description loses path and gains ecu. The check only ever adds here: path stays in the file
// with its place, and ecu goes to the end, giving id, path, ecu.
TEST_F(SqliteHelperTest, SchemaCheckAddsAppendedColumnsAndKeepsRemovedOnes)
{
    TableColumnsHash tables = storeTables();
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    tables["workingdirs"].RemoveAt(1);
    tables["workingdirs"].Add(ColumnDesc("ecu", "VARCHAR(255)"));
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    EXPECT_EQ(columns("workingdirs"), (std::vector<wxString>{"id", "path", "ecu"}));
}

// ALTER TABLE ADD COLUMN refuses a primary key or a unique column in any table, and a NOT NULL
// column without a default or a CURRENT_TIMESTAMP default once there are rows. So the four columns
// between a and b fail one by one, and b, which comes after them, proves that a failure does not
// end the loop.
TEST_F(SqliteHelperTest, ColumnsSqliteCannotAddAreLoggedAndSkipped)
{
    TableColumnsHash tables;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("a", "TEXT"));
    cols.Add(ColumnDesc("key", "INTEGER", wxVariant(), true));
    cols.Add(ColumnDesc("u", "TEXT", wxVariant(), false, false, true));
    cols.Add(ColumnDesc("nn", "TEXT", wxVariant(), false, false, false, true));
    cols.Add(ColumnDesc("ts", "DATETIME", wxVariant("CURRENT_TIMESTAMP")));
    cols.Add(ColumnDesc("b", "TEXT"));
    tables["t"] = cols;
    ColumnDescArray other;
    other.Add(ColumnDesc("x", "TEXT"));
    tables["u"] = other;
    // SQLite refuses some of these only when the table holds rows.
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    db.ExecuteUpdate("INSERT INTO t VALUES ('row');");

    LogCapture capture;
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    EXPECT_EQ(columns("t"), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(columns("u"), (std::vector<wxString>{"x"}));
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::DatabaseCheck exception: "), 4u);
}

// Compares the schema text SQLite stored, not only the column names. For each case the check
// builds table tN, the test builds hN with one CREATE for the first column and one ALTER for each
// further one, and both texts must be equal. However the check creates a fresh table, the outcome
// must look like that sequence, refused columns left out.
TEST_F(SqliteHelperTest, AFreshTableIsStoredAsItsColumnsAddedOneByOneWouldStoreIt)
{
    const struct
    {
        const char* what;
        std::vector<ColumnDesc> columns;
        // The columns that must exist afterwards. In the last case u is absent because a unique
        // column cannot be added by ALTER, while ts is present because the table is still empty
        // and its CURRENT_TIMESTAMP default is then accepted.
        std::vector<wxString> names;
    } cases[] = {
        {"plain columns",
         {ColumnDesc("fname", "VARCHAR(255)", wxVariant(), false, false, true), ColumnDesc("ftype", "VARCHAR(3)"),
          ColumnDesc("flastopen", "INTEGER")},
         {"fname", "ftype", "flastopen"}},
        {"a key first, a default with an apostrophe",
         {ColumnDesc("id", "INTEGER", wxVariant(), true, true), ColumnDesc("path", "VARCHAR(255)", wxVariant("it's")),
          ColumnDesc("n", "")},
         {"id", "path", "n"}},
        {"one column", {ColumnDesc("only", "TEXT")}, {"only"}},
        {"a column no ALTER adds between plain ones",
         {ColumnDesc("a", "TEXT"), ColumnDesc("b", "TEXT"), ColumnDesc("u", "TEXT", wxVariant(), false, false, true),
          ColumnDesc("ts", "DATETIME", wxVariant("CURRENT_TIMESTAMP")), ColumnDesc("c", "TEXT", wxVariant(7L))},
         {"a", "b", "ts", "c"}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString table = wxString::Format("t%d", round);
        // Only this line advances round, so both names of a pass carry the same number: t0 with
        // h0, then t1 with h1. Swapping the two lines would pair different numbers.
        const wxString byHand = wxString::Format("h%d", round++);
        TableColumnsHash tables;
        for (const ColumnDesc& column : c.columns)
            tables[table].Add(column);
        EXPECT_TRUE(wxSqliteHelper::DatabaseCheck(&db, tables, ""));
        EXPECT_EQ(columns(table), c.names);

        // SQLite keeps the statement's text from the table name on, so the blanks around the
        // parentheses matter here. Changing them would make the stored texts differ although the
        // tables are equal.
        db.ExecuteUpdate("create table " + byHand + " ( " + c.columns[0].GetColDefStr() + " );");
        for (size_t i = 1; i < c.columns.size(); ++i)
        {
            try
            {
                // A refused column is swallowed and the loop goes on, which is how the schema
                // check treats it too.
                db.ExecuteUpdate("alter table " + byHand + " add column " + c.columns[i].GetColDefStr() + " ;");
            }
            catch (const wxSQLite3Exception&)
            {
            }
        }
        // Replaces the table's own name by @, so that "CREATE TABLE t0 ( ..." and "CREATE TABLE h0
        // ( ..." become the same text. It goes back as std::string, which Google Test prints
        // readably on a mismatch.
        const auto stored = [&](const wxString& name) {
            wxSQLite3Statement query = db.PrepareStatement("SELECT sql FROM sqlite_master WHERE name = ?;");
            query.Bind(1, name);
            wxString sql = query.ExecuteQuery().GetString(0);
            sql.Replace(name, "@");
            return sql.ToStdString();
        };
        EXPECT_EQ(stored(table), stored(byHand));
    }
}

// SQLite compares table names without regard to case. A check that looked for the exact spelling
// would try to create workingdirs, fail because WorkingDirs exists, and never add path.
TEST_F(SqliteHelperTest, TableNamesDifferingInCaseCountAsExisting)
{
    db.ExecuteUpdate("CREATE TABLE WorkingDirs (id INTEGER);");
    TableColumnsHash tables;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("id", "INTEGER"));
    cols.Add(ColumnDesc("path", "TEXT"));
    tables["workingdirs"] = cols;
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    EXPECT_EQ(columns("WorkingDirs"), (std::vector<wxString>{"id", "path"}));
}

TEST_F(SqliteHelperTest, SchemaCheckWorksOnAnAttachedDatabase)
{
    const wxString second = dir.file("other.db");
    wxSqliteHelper::AttachDB(&db, "aux1", second);
    TableColumnsHash tables = storeTables();
    wxSqliteHelper::DatabaseCheck(&db, tables, "aux1");
    EXPECT_EQ(columns("serialnumber", "aux1"), (std::vector<wxString>{"tstamp", "serialnum", "name"}));
    // TableExists without a schema name looks in main, so this shows that the tables went into the
    // attached file alone.
    EXPECT_FALSE(db.TableExists("serialnumber"));

    // The same table in main does not hide a column missing in the attached one.
    db.ExecuteUpdate("CREATE TABLE main.extra (a TEXT, b TEXT);");
    TableColumnsHash extra;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("a", "TEXT"));
    cols.Add(ColumnDesc("b", "TEXT"));
    extra["extra"] = cols;
    // An unqualified name resolves to main first, where extra already has a and b. Only a lookup
    // qualified with aux1 notices that b is absent here.
    db.ExecuteUpdate("CREATE TABLE aux1.extra (a TEXT);");
    wxSqliteHelper::DatabaseCheck(&db, extra, "aux1");
    EXPECT_EQ(columns("extra", "aux1"), (std::vector<wxString>{"a", "b"}));
}

TEST_F(SqliteHelperTest, FileFormChecksAFileOfItsOwn)
{
    const wxString other = dir.file("fresh.s3db");
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheckFile(other, storeTables(), ""));
    wxSQLite3Database check;
    check.Open(other);
    EXPECT_TRUE(check.TableExists("workingdirs"));

    try
    {
        // SQLite creates a file but never a folder, so the open itself fails. The exception must
        // be the extended type, because the plain one does not say which file was meant.
        wxSqliteHelper::DatabaseCheckFile(dir.file("missing/dir/x.db"), storeTables(), "");
        FAIL() << "opening a file in a missing folder must fail";
    }
    catch (const wxSQLite3ExceptionEx& e)
    {
        EXPECT_EQ(e.GetDatabaseName(), dir.file("missing/dir/x.db"));
    }
}

// The answer describes the table as it was before the call: the request that adds b still returns
// false, and only the following call returns true. Names match without regard to case, as A finds
// a, and a table that does not exist is not created even when adding is requested.
TEST_F(SqliteHelperTest, ColumnExistsAddsOnRequest)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "A", false, "TEXT"));
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "b", false, "TEXT"));
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "b", true, "INTEGER"));
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "b", false, "INTEGER"));
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "missing", "a", true, "TEXT"));
    EXPECT_FALSE(db.TableExists("missing"));

    // Odd names are quoted identifiers, never SQL.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "x\"; DROP TABLE t; --", true, "TEXT"));
    EXPECT_TRUE(db.TableExists("t"));
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "x\"; DROP TABLE t; --", false, "TEXT"));

    LogCapture capture;
    // ALTER TABLE cannot add a primary key, so the failure ends as one log line and false; no
    // exception reaches the caller.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "k", true, "INTEGER PRIMARY KEY"));
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::ColumnExists() "), 1u);
}

// The lookup is by exact, case-sensitive type name: string is known and String is not. A colour
// shares the column type of a string, and whatever has no mapping comes back as the word unknown
// instead of an error.
TEST_F(SqliteHelperTest, SqlTypesOfVariantTypes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"string", "varchar(255)"}, {"double", "float"},   {"long", "integer"}, {"bool", "boolean"},
        {"wxColour", "varchar(255)"}, {"String", "unknown"}, {"", "unknown"},   {"list", "unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxSqliteHelper::GetSqlType(c.first), c.second) << c.first;
}

TEST_F(SqliteHelperTest, RowsGoIntoTheHashByStorageType)
{
    db.ExecuteUpdate("CREATE TABLE r (i INTEGER, big INTEGER, f FLOAT, t TEXT, n TEXT, b BLOB);");
    // 4294967301 is 2 to the power of 32 plus 5. The hash keeps integers as a 32-bit long on this
    // path, so only the low 32 bits remain and the test expects 5.
    db.ExecuteUpdate("INSERT INTO r VALUES (-7, 4294967301, 1.5, 'héllo', NULL, x'0102');");
    wxVariantHash hash;
    // Filled in beforehand to show what the read leaves alone: b names a BLOB column, which is
    // skipped, and other names no column of the row. Entries of an earlier row thus survive unless
    // a later one overwrites them.
    hash["b"] = wxVariant("kept");
    hash["other"] = wxVariant(1L);
    // The key is the result column's name, so an alias counts, and f AS i collides with the first
    // column on purpose. The integer -7 is stored under i first and then replaced by the double
    // 1.5.
    wxSQLite3ResultSet row = db.ExecuteQuery("SELECT i, big, f, t, n, b, i AS alias, f AS i FROM r;");
    ASSERT_TRUE(row.NextRow());
    wxSqliteHelper::ReadRowToHash(row, hash);

    EXPECT_EQ(hash["big"].GetType(), "long");
    EXPECT_EQ(hash["big"].GetLong(), 5);
    EXPECT_EQ(hash["alias"].GetLong(), -7);
    // The later column of a name wins.
    EXPECT_EQ(hash["i"].GetType(), "double");
    EXPECT_DOUBLE_EQ(hash["f"].GetDouble(), 1.5);
    EXPECT_EQ(hash["t"].GetString(), wxString::FromUTF8("héllo"));
    EXPECT_TRUE(hash["n"].IsNull());
    EXPECT_EQ(hash["b"].GetString(), "kept");
    EXPECT_EQ(hash["other"].GetLong(), 1);
}

// Another program may store any bytes as text; the wrapper's own reading would hand values
// past U+10FFFF and surrogate halves on to conversions that assert on them.
TEST_F(SqliteHelperTest, StoredTextThatIsNoUtf8ReadsAsNoText)
{
    // The column v has no declared type, so SQLite converts nothing on insert. With TEXT affinity,
    // 42 and 1.5 would be stored as strings and the two number rows would test nothing.
    db.ExecuteUpdate("CREATE TABLE t (what TEXT, v);");
    // A value with one malformed sequence reads as empty as a whole; its valid beginning is not
    // kept. The surrogate and cut-short rows start with the same byte that gives "a" in the NUL
    // row and still yield nothing. A NUL, in contrast, only ends the text. Numbers are rendered as
    // text and NULL becomes an empty string.
    const struct
    {
        const char* what;
        const char* value;
        wxString expected;
    } rows[] = {
        {"ASCII", "'rpm'", "rpm"},
        {"beyond ASCII", "CAST(X'C2B043' AS TEXT)", wxString(L"\u00B0C")},
        {"four bytes", "CAST(X'F09F9880' AS TEXT)", wxString(L"\U0001F600")},
        {"past U+10FFFF", "CAST(X'F496918D2D34' AS TEXT)", wxString()},
        {"surrogate half", "CAST(X'61EDA080' AS TEXT)", wxString()},
        {"overlong", "CAST(X'C0AF' AS TEXT)", wxString()},
        {"cut short", "CAST(X'61E282' AS TEXT)", wxString()},
        {"ends at a NUL", "CAST(X'610062' AS TEXT)", "a"},
        {"empty", "''", wxString()},
        {"NULL", "NULL", wxString()},
        {"integer", "42", "42"},
        {"real", "1.5", "1.5"},
    };
    for (const auto& row : rows)
        db.ExecuteUpdate(wxString::Format("INSERT INTO t VALUES ('%s', %s);", row.what, row.value));
    // Results are matched to the array by position, so the order of insertion has to be asked for
    // explicitly.
    wxSQLite3ResultSet result = db.ExecuteQuery("SELECT what, v FROM t ORDER BY rowid;");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(result.NextRow());
        EXPECT_EQ(wxSqliteHelper::ReadText(result, 1), row.expected);
        EXPECT_EQ(wxSqliteHelper::ReadText(result, "v"), row.expected);
        wxVariantHash hash;
        wxSqliteHelper::ReadRowToHash(result, hash);
        // Numbers keep their own type in the hash.
        const bool stored = hash["v"].IsNull() || hash["v"].GetType() == "string";
        if (stored)
        {
            // Text that reads as nothing may be held as a null variant or as an empty string; both
            // count as equal here.
            EXPECT_EQ(hash["v"].IsNull() ? wxString() : hash["v"].GetString(), row.expected);
        }
    }
}

TEST_F(SqliteHelperTest, ScriptThatFailsPartWayLeavesTheDatabaseAsItWas)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    db.ExecuteUpdate("INSERT INTO t VALUES ('before');");
    const wxString script = dir.file("update.sql");
    // The third statement fails after two have succeeded. SQLite rolls back CREATE TABLE like any
    // other change, so the table added must vanish together with the row 'one', and the fourth
    // statement must not run.
    TempDir::writeText(script, "INSERT INTO t VALUES ('one');\n"
                               "CREATE TABLE added (x INTEGER);\n"
                               "INSERT INTO nosuchtable VALUES (1);\n"
                               "INSERT INTO t VALUES ('four');\n");
    LogCapture capture;
    EXPECT_FALSE(wxSqliteHelper::ExecuteFromFile(&db, script));
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 1);
    EXPECT_FALSE(db.TableExists("added"));
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::ExecuteFromFile fail"), 1u);
    // Autocommit is on only when no transaction is open. Had the helper left its own open after
    // the failure, later writes of the caller would silently belong to it.
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(SqliteHelperTest, ScriptRunsEveryLineInOneTransaction)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    const wxString script = dir.file("fill.sql");
    // A byte-order mark, Windows line ends, blank lines and two statements on one line.
    TempDir::writeText(script, "\xEF\xBB\xBFINSERT INTO t VALUES ('a');\r\n\r\n"
                               "INSERT INTO t VALUES ('b'); INSERT INTO t VALUES ('c');\n\n");
    EXPECT_TRUE(wxSqliteHelper::ExecuteFromFile(&db, script));
    // Three rows from two lines of text: a line is not cut down to its first statement, and the
    // blank lines count as nothing to do, not as errors.
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 3);
    EXPECT_TRUE(db.GetAutoCommit());

    // The same lines with a failing last one: every line went in one transaction, so the
    // rollback takes all of them back, the two on one line included.
    const wxString failing = dir.file("fill-then-fail.sql");
    TempDir::writeText(failing, "\xEF\xBB\xBFINSERT INTO t VALUES ('d');\r\n\r\n"
                                "INSERT INTO t VALUES ('e'); INSERT INTO t VALUES ('f');\n\n"
                                "INSERT INTO nosuchtable VALUES (1);\n");
    {
        LogCapture capture;
        EXPECT_FALSE(wxSqliteHelper::ExecuteFromFile(&db, failing));
    }
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 3);
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t WHERE a IN ('d', 'e', 'f');"), 0);
    EXPECT_TRUE(db.GetAutoCommit());

    // A script file that is not there counts as success with nothing done, so a caller cannot use
    // the result to learn whether the file existed.
    EXPECT_TRUE(wxSqliteHelper::ExecuteFromFile(&db, dir.file("missing.sql")));
    EXPECT_TRUE(db.GetAutoCommit());
}

// Inside the caller's transaction a script is part of it: kept or undone with it, and a
// failing script undoes only itself.
TEST_F(SqliteHelperTest, ScriptInsideTheCallersTransactionIsPartOfIt)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    const wxString good = dir.file("good.sql");
    TempDir::writeText(good, "INSERT INTO t VALUES ('script');\n");
    const wxString bad = dir.file("bad.sql");
    TempDir::writeText(bad, "INSERT INTO t VALUES ('half');\nINSERT INTO nosuchtable VALUES (1);\n");

    // SQLite has no nested BEGIN, so the script cannot just open a transaction of its own here.
    // The helper must neither commit the caller's transaction on success nor roll all of it back
    // on failure.
    db.Begin();
    db.ExecuteUpdate("INSERT INTO t VALUES ('caller');");
    EXPECT_TRUE(wxSqliteHelper::ExecuteFromFile(&db, good));
    EXPECT_FALSE(db.GetAutoCommit());
    // The script's row must go with the caller's. A count of 1 would mean that the script had been
    // committed on its own.
    db.Rollback();
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 0);

    db.Begin();
    db.ExecuteUpdate("INSERT INTO t VALUES ('caller');");
    {
        LogCapture capture;
        EXPECT_FALSE(wxSqliteHelper::ExecuteFromFile(&db, bad));
    }
    EXPECT_TRUE(wxSqliteHelper::ExecuteFromFile(&db, good));
    // Asserted, not just expected, because Commit throws when no transaction is open.
    ASSERT_FALSE(db.GetAutoCommit());
    db.Commit();
    wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT group_concat(a) FROM t;");
    ASSERT_TRUE(rows.NextRow());
    // Both outcomes show in one string: 'half' from the failing script is gone, while the caller's
    // row from before it and the row of the good script after it remain.
    EXPECT_EQ(rows.GetAsString(0), "caller,script");
}

// The helper already holds a transaction when it reaches the script's BEGIN, so SQLite rejects
// that line. It is handled like any failing statement, and the row before it is undone.
TEST_F(SqliteHelperTest, ScriptWithItsOwnTransactionControlIsUndone)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    const wxString script = dir.file("nested.sql");
    TempDir::writeText(script, "INSERT INTO t VALUES ('a');\nBEGIN;\n");
    EXPECT_FALSE(wxSqliteHelper::ExecuteFromFile(&db, script));
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 0);
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(SqliteHelperTest, DatabaseFilesNeedTheirExtensionInLowerCase)
{
    struct Case
    {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {{"a.db", true}, {"a.s3db", true}, {"a.DB", false}, {"a.sqlite", false}, {"a", false}};
    for (const Case& c : cases)
    {
        const wxString file = dir.file(c.name);
        // The file is created empty, so only its name can decide the outcome. An accepted name
        // says nothing about whether the content is a database.
        TempDir::writeText(file, "");
        window.texts.clear();
        EXPECT_EQ(wxSqliteHelper::CheckDbFile(file), c.accepted) << c.name;
        if (!c.accepted)
        {
            ASSERT_EQ(window.texts.size(), 1u);
            EXPECT_EQ(window.texts[0], "Wrong database file! It must be *.db or *.s3db");
            EXPECT_EQ(window.kinds[0], 2);
        }
    }
    window.texts.clear();
    // The extension is right this time, which leaves the absent file as the only reason, with a
    // message of its own. Unlike IsDatabase, this check must not create the file.
    EXPECT_FALSE(wxSqliteHelper::CheckDbFile(dir.file("gone.db")));
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], "File not found! " + dir.file("gone.db"));
}

TEST_F(SqliteHelperTest, IsDatabaseCreatesMissingFilesAndRefusesOtherFiles)
{
    const wxString fresh = dir.file("new.db");
    EXPECT_TRUE(wxSqliteHelper::IsDatabase(fresh));
    EXPECT_TRUE(wxFileName::FileExists(fresh));

    const wxString text = dir.file("notes.db");
    // Opening such a file succeeds, since SQLite does not read the header until the first real
    // access. IsDatabase therefore has to do more than open the file to return false here.
    TempDir::writeText(text, std::string(2048, 'x'));
    EXPECT_FALSE(wxSqliteHelper::IsDatabase(text));
}

TEST_F(SqliteHelperTest, MissingTablesAreReportedOneByOne)
{
    QuorContext::createInstance();
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    // The text shown for a missing table is taken from this catalogue, so it must be loaded before
    // CheckDbTable is called for the comparison below to hold.
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(*catalogue, wxString(TestPaths::dataDir()) + "/common/messages.xml"));

    db.ExecuteUpdate("CREATE TABLE present (a TEXT);");
    wxArrayString names;
    names.Add("present");
    names.Add("gone1");
    names.Add("gone2");
    // The function is given the file's path, not the connection. It can see the table present
    // because the CREATE above ran outside a transaction and is already committed.
    EXPECT_FALSE(wxSqliteHelper::CheckDbTable(names, path));
    ASSERT_EQ(window.texts.size(), 2u);
    // The path is filled in at both of its places, while $filename comes through literally: a
    // placeholder without a value stays in the text.
    EXPECT_EQ(window.texts[0], "Table gone1 in " + path + " is broken; " + path + " stays. $filename stays too.");
    EXPECT_EQ(window.kinds[1], 2);

    // Removes two entries from index 1 on, so only the existing table is left and the result turns
    // true.
    names.RemoveAt(1, 2);
    EXPECT_TRUE(wxSqliteHelper::CheckDbTable(names, path));
    delete catalogue;
}

TEST_F(SqliteHelperTest, AttachOnceAndBindThePath)
{
    // A path with an apostrophe would break a statement built as text.
    const wxString second = dir.file("it's.db");
    wxSqliteHelper::AttachDB(&db, "hot", second);
    EXPECT_TRUE(wxSqliteHelper::IsAttached(&db, "hot"));
    // The lookup is case-sensitive, although SQLite itself treats hot and HOT as the same schema
    // name.
    EXPECT_FALSE(wxSqliteHelper::IsAttached(&db, "HOT"));
    EXPECT_TRUE(wxFileName::FileExists(second));

    LogCapture capture;
    wxSqliteHelper::AttachDB(&db, "hot", second);
    // The search text repeats the log's spelling letter for letter. The failing attach further
    // down finds the same words, which shows that a count of 0 here means silence and not a
    // misspelt search.
    EXPECT_EQ(linesWith(capture, "Coult not attach db"), 0u);
    wxArrayString names;
    db.GetDatabaseList(names);
    // The list contains main as well, so main and hot make two; a second attach of the same pair
    // changes nothing.
    EXPECT_EQ(names.GetCount(), 2u);

    wxSqliteHelper::AttachDB(&db, "hot", dir.file("third.db"));
    EXPECT_TRUE(capture.containsAtAnyLine("static void wxSqliteHelper::AttachDB() in line:# Coult not attach db hot"));
    // The name taken keeps its first file; the other file is neither attached nor made.
    wxArrayString files;
    db.GetDatabaseList(names, files);
    ASSERT_EQ(names.GetCount(), 2u);
    const int hot = names.Index("hot");
    ASSERT_NE(hot, wxNOT_FOUND);
    EXPECT_EQ(wxFileName(files[hot]).GetFullName(), "it's.db");
    EXPECT_FALSE(wxFileName::FileExists(dir.file("third.db")));
}

// The name and the file are each searched in the whole list and are not compared as a pair. So one
// together with b.db gives true although b.db is attached as two; false needs a name or a file
// that is in no entry.
TEST_F(SqliteHelperTest, AttachedFileLooksUpNameAndPathEachByItself)
{
    const wxString a = dir.file("a.db");
    const wxString b = dir.file("b.db");
    wxSqliteHelper::AttachDB(&db, "one", a);
    wxSqliteHelper::AttachDB(&db, "two", b);
    EXPECT_TRUE(wxSqliteHelper::IsAttachedFile(&db, "one", b));
    EXPECT_TRUE(wxSqliteHelper::IsAttachedFile(&db, "two", a));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&db, "three", a));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&db, "one", dir.file("c.db")));

    // A connection that was never opened answers false instead of throwing, even for main, which
    // every open connection has.
    wxSQLite3Database closed;
    EXPECT_FALSE(wxSqliteHelper::IsAttached(&closed, "main"));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&closed, "main", path));
}

// Backslashes already in the text must be escaped no later than the quotes. Done the other way
// round, it's would first become it\'s and then gain a second backslash in front of the one just
// added.
TEST(wxSqliteHelperEscapeTest, BackslashBeforeBackslashesAndQuotes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"}, {"it's", "it\\'s"}, {"a\"b", "a\\\"b"}, {"c:\\x", "c:\\\\x"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxSqliteHelper::EscapeString(c.first), c.second);
}

TEST(wxSQLite3ExceptionExTest, FailuresCarryTheDatabaseAndTheStatement)
{
    TempDir dir;
    wxSQLite3Database db;
    db.Open(dir.file("x.db"));
    try
    {
        // Guard runs the callable and turns a failure into the extended exception, which carries
        // the statement text given as the second argument. That text is only passed along, so it
        // has to be kept equal to what the callable executes.
        wxSQLite3ExceptionEx::Guard(&db, "SELEC 1", [&] { db.ExecuteUpdate("SELEC 1"); });
        FAIL() << "a syntax error must throw";
    }
    catch (const wxSQLite3Exception& e)
    {
        const auto* ex = dynamic_cast<const wxSQLite3ExceptionEx*>(&e);
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->GetQuery(), "SELEC 1");
        EXPECT_EQ(ex->GetDatabaseName(), dir.file("x.db"));
        EXPECT_EQ(ex->GetErrorCode(), 1);
        EXPECT_TRUE(ex->GetMessage().Contains("syntax error"));
    }
    wxSQLite3Database closed;
    EXPECT_EQ(wxSQLite3ExceptionEx::DatabaseName(&closed), "");
}

namespace
{
// The files a store may meet instead of its database, each built from a real one.
class DamagedStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { UserLog::setWindow(&window, 1); }
    void TearDown() override { UserLog::clearWindow(); }

    // A real database of many pages: one table of rows in its own pages.
    static std::string realDatabase(const wxString& path)
    {
        {
            // The inner block closes the connection before the file is read back, so the returned
            // bytes are the finished file.
            wxSQLite3Database db;
            db.Open(path);
            // The page size can only be chosen before the first table is written. The tests cut
            // and overwrite at multiples of 1024 and depend on it; 200 rows of 200 characters are
            // 40,000 bytes and so fill at least 40 pages.
            db.ExecuteUpdate("PRAGMA page_size = 1024;");
            db.ExecuteUpdate("CREATE TABLE filler (n INTEGER, text TEXT);");
            db.Begin();
            for (int i = 0; i < 200; ++i)
                db.ExecuteUpdate(wxString::Format("INSERT INTO filler VALUES (%d, '%s');", i, wxString('r', 200)));
            db.Commit();
        }
        return TempDir::readText(path);
    }
    static std::string randomBytes(size_t count)
    {
        // The seed is fixed and the standard prescribes the sequence of mt19937, so the same bytes
        // come out in every run and a failure can be repeated.
        std::mt19937 random(20240611);
        std::string bytes(count, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() & 0xFF);
        return bytes;
    }
    // The .bak copies of the file beside it.
    std::set<wxString> copiesOf(const wxString& name) const
    {
        // The tests reuse one file name for several cases and the copies pile up, so callers take
        // this set before and after an open and look at the difference.
        std::set<wxString> copies;
        wxArrayString files;
        wxDir::GetAllFiles(dir.path(), &files, name + "-*.bak", wxDIR_FILES);
        for (const wxString& file : files)
            copies.insert(file);
        return copies;
    }
    size_t toldAbout(const wxString& text) const
    {
        return static_cast<size_t>(std::count_if(window.texts.begin(), window.texts.end(),
                                                 [&](const wxString& t) { return t.Contains(text); }));
    }

    TempDir dir;
    SqliteMessageWindow window;
};
}

TEST_F(DamagedStoreTest, AFileThatIsNoDatabaseIsKeptAsideAndAFreshOneOpened)
{
    const wxString path = dir.file("store.db");
    const std::string real = realDatabase(dir.file("real.db"));
    // Guards the offsets below: the sixth page must exist, and half of the file must still contain
    // whole pages.
    ASSERT_GT(real.size(), 20u * 1024);
    // Bytes 5120 to 6143 are the sixth page. The header on the first page stays as it was, and so
    // does the file's length.
    std::string innerPageZeroed = real;
    std::fill(innerPageZeroed.begin() + 5 * 1024, innerPageZeroed.begin() + 6 * 1024, '\0');
    // The schema format number, a big-endian word at byte 44 of the header, is 1 to 4.
    std::string unknownFormat = real;
    // The explicit length 4 is needed because a string built from the literal alone would end at
    // its first zero byte. Replacing four bytes by four keeps every later offset in place.
    unknownFormat.replace(44, 4, std::string("\0\0\0\x09", 4));
    // Byte 18 is the version a writer must know; above 2, SQLite reads the file and refuses writes.
    std::string unknownWriteVersion = real;
    unknownWriteVersion[18] = '\x12';
    // The text encoding, a big-endian word at byte 56, is 1 to 3; SQLite reads a word whose two
    // low bits are clear as UTF-8 and then refuses to change the schema.
    std::string unknownEncoding = real;
    unknownEncoding.replace(56, 4, std::string("\0\0\x01\0", 4));
    // Integer division brings the first cut down to a page boundary: 53 pages are 54272 bytes,
    // half is 27136, and dividing and multiplying by 1024 gives 26624. The other cut adds 300 to
    // the half, which falls inside a page for even and odd page counts alike; with 53 pages it is
    // 812 bytes into one.
    const struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", randomBytes(4096)},
        {"text", std::string(3000, 'x')},
        {"the header only", real.substr(0, 100)},
        {"cut in half on a page", real.substr(0, real.size() / 2 / 1024 * 1024)},
        {"cut in half inside a page", real.substr(0, real.size() / 2 + 300)},
        // Its size and first page are right: only reading every page finds it.
        {"an inner page zeroed", innerPageZeroed},
        {"a schema format no SQLite knows", unknownFormat},
        {"a write version no SQLite knows", unknownWriteVersion},
        {"a text encoding no SQLite knows", unknownEncoding},
    };
    for (const Case& c : cases)
    {
        TempDir::writeText(path, c.bytes);
        const std::set<wxString> before = copiesOf("store.db");
        window.texts.clear();
        window.kinds.clear();
        LogCapture log;

        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path)) << c.name;
        // Opening without an exception is not enough: the files with an odd write version or
        // encoding can be read and fail only when written to or when the schema changes.
        db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
        db.ExecuteUpdate("INSERT INTO t VALUES ('works');");
        EXPECT_EQ(db.ExecuteQuery("SELECT a FROM t;").GetAsString(0), "works") << c.name;
        db.Close();
        // A second open of the fresh file finds nothing to tell.
        wxSqliteHelper::OpenStore(db, path);
        db.Close();

        std::set<wxString> added = copiesOf("store.db");
        for (const wxString& old : before)
            added.erase(old);
        // The store was opened twice, yet one copy is allowed: a second would mean that the fresh
        // file had been judged damaged too.
        ASSERT_EQ(added.size(), 1u) << c.name << ": a new copy, the earlier ones kept";
        const wxString copy = *added.begin();
        // The name carries the date and time to the second. Several cases can run within one
        // second, and the optional number at the end keeps their copies apart.
        EXPECT_TRUE(wxRegEx("/store\\.db-[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}(-[0-9]+)?\\.bak$")
                        .Matches(copy))
            << copy;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print kilobytes of binary data on a
        // mismatch.
        EXPECT_TRUE(TempDir::readText(copy) == c.bytes) << c.name << ": the copy holds the old bytes";
        EXPECT_EQ(toldAbout(copy), 1u) << c.name;
        ASSERT_EQ(window.kinds.size(), 1u) << c.name;
        EXPECT_EQ(window.kinds[0], 2);
        EXPECT_EQ(log.countContaining("wxSqliteHelper::OpenStore() The database " + path), 1u) << c.name;
    }
}

TEST_F(DamagedStoreTest, GoodAndEmptyFilesAreOpenedAsTheyAre)
{
    const wxString real = dir.file("real.db");
    realDatabase(real);
    const wxString empty = dir.file("empty.db");
    TempDir::writeText(empty, "");
    const wxString missing = dir.file("missing.db");
    // SQLite takes a file of zero bytes for a valid database without tables, and creates one that
    // does not exist. Neither is damage, so no copy and no message may result.
    for (const wxString& path : {real, empty, missing})
    {
        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path)) << path;
        EXPECT_TRUE(db.IsOpen());
    }
    wxSQLite3Database db;
    wxSqliteHelper::OpenStore(db, real);
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM filler;"), 200);
    EXPECT_TRUE(wxFileExists(missing));
    for (const char* name : {"real.db", "empty.db", "missing.db"})
        EXPECT_TRUE(copiesOf(name).empty()) << name;
    EXPECT_TRUE(window.texts.empty());
}

// A store that grows with use is not read page by page at each open; a file cut short is
// still set aside and a sound one, empty or full, still opened with its rows.
TEST_F(DamagedStoreTest, AStoreThatGrowsWithUseStillFindsACutFile)
{
    const wxString path = dir.file("grows.db");
    const std::string real = realDatabase(dir.file("real.db"));
    ASSERT_GT(real.size(), 20u * 1024);
    wxSqliteHelper::StoreShape shape;
    shape.growsWithUse = true;
    // The SQLite header records the number of pages, so a cut shows when that is compared with the
    // file's size, even if only one byte is gone. A zeroed inner page is not among these cases,
    // because finding it takes reading every page.
    const struct Case
    {
        const char* name;
        std::string bytes;
        bool setAside;
    } cases[] = {
        {"random bytes", randomBytes(4096), true},
        {"the header only", real.substr(0, 100), true},
        {"cut on a page", real.substr(0, real.size() / 2 / 1024 * 1024), true},
        {"cut inside a page", real.substr(0, real.size() / 2 + 300), true},
        {"the last page cut by a byte", real.substr(0, real.size() - 1), true},
        {"whole", real, false},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases)
    {
        TempDir::writeText(path, c.bytes);
        const std::set<wxString> before = copiesOf("grows.db");
        window.texts.clear();

        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path, shape)) << c.name;
        // The conversion to std::string makes this compare characters; two plain char pointers
        // would be compared by address.
        if (c.name == std::string("whole"))
        {
            EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM filler;"), 200);
        }
        db.Close();

        std::set<wxString> added = copiesOf("grows.db");
        for (const wxString& old : before)
            added.erase(old);
        ASSERT_EQ(added.size(), c.setAside ? 1u : 0u) << c.name;
        if (c.setAside)
        {
            EXPECT_TRUE(TempDir::readText(*added.begin()) == c.bytes) << c.name << ": the copy holds the old bytes";
            EXPECT_EQ(toldAbout(*added.begin()), 1u) << c.name;
        }
        else
        {
            EXPECT_TRUE(window.texts.empty()) << c.name;
            EXPECT_TRUE(TempDir::readText(path) == c.bytes) << c.name << ": the file is left as it was";
        }
    }
}

TEST_F(DamagedStoreTest, ALockOfAnotherConnectionIsWaitedForNeverTakenForDamage)
{
    const wxString path = dir.file("store.db");
    realDatabase(path);
    wxSQLite3Database holder;
    holder.Open(path);
    // An exclusive transaction shuts out readers as well as writers, so OpenStore meets a busy
    // database at its first read. That error must lead to waiting and not to setting the file
    // aside.
    holder.ExecuteUpdate("BEGIN EXCLUSIVE;");
    holder.ExecuteUpdate("INSERT INTO filler VALUES (-1, 'held');");
    // From here on only this thread uses holder. It commits after 300 milliseconds, while
    // OpenStore on the main thread is expected to be waiting.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.Commit();
    });
    wxSQLite3Database db;
    // Expected, not asserted: leaving the test early would destroy a thread that has not been
    // joined, and that ends the whole program.
    EXPECT_NO_THROW(wxSqliteHelper::OpenStore(db, path));
    release.join();
    // The 200 rows of the file plus the one held back, so the open saw the committed state.
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM filler;"), 201);
    EXPECT_TRUE(copiesOf("store.db").empty());
    EXPECT_TRUE(window.texts.empty());
}

// A file that cannot be opened at all is not a damaged one. There is nothing to set aside, so the
// error goes to the caller with the file's name, the connection stays closed and the user log
// stays empty.
TEST_F(DamagedStoreTest, AFileThatCannotBeOpenedLeavesWithItsName)
{
    const wxString path = dir.file("missing/folder/store.db");
    wxSQLite3Database db;
    try
    {
        wxSqliteHelper::OpenStore(db, path);
        FAIL() << "a missing folder must fail";
    }
    catch (const wxSQLite3ExceptionEx& e)
    {
        EXPECT_EQ(e.GetDatabaseName(), path);
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(window.texts.empty());
}

TEST_F(DamagedStoreTest, TheSchemaCheckOfAFileSetsADamagedOneAsideToo)
{
    const wxString path = dir.file("store.db");
    TempDir::writeText(path, randomBytes(2048));
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheckFile(path, storeTables(), ""));
    wxSQLite3Database db;
    // Uses plain Open instead of OpenStore, so looking at the result cannot itself set a file
    // aside and disturb the counts below.
    db.Open(path);
    EXPECT_TRUE(db.TableExists("workingdirs"));
    EXPECT_TRUE(db.TableExists("serialnumber"));
    EXPECT_EQ(copiesOf("store.db").size(), 1u);
    EXPECT_EQ(window.texts.size(), 1u);
}

// A table without the key column, which ALTER TABLE cannot add: only a store that starts again
// from its defaults gives such a file up, and says so.
TEST_F(DamagedStoreTest, TheSchemaCheckOfAFileSetsOneItCannotMendAsideOnlyWhenTheStoreSaysSo)
{
    // The same file is checked under both settings. Kept, it retains its row without the id
    // column, still gains serialnumber, and the call returns true; replaced, it starts again with
    // an empty workingdirs table.
    for (const bool replaced : {false, true})
    {
        const wxString path = dir.file(replaced ? "replaced.db" : "kept.db");
        {
            wxSQLite3Database db;
            db.Open(path);
            db.ExecuteUpdate("CREATE TABLE workingdirs (path VARCHAR(255));");
            db.ExecuteUpdate("INSERT INTO workingdirs VALUES ('/old');");
        }
        window.texts.clear();
        wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(storeTables());
        shape.replacedWhenUnfit = replaced;
        EXPECT_TRUE(wxSqliteHelper::DatabaseCheckFile(path, storeTables(), "", shape));

        wxSQLite3Database db;
        db.Open(path);
        EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM workingdirs;"), replaced ? 0 : 1) << replaced;
        EXPECT_TRUE(db.TableExists("serialnumber"));
        const wxString name = replaced ? "replaced.db" : "kept.db";
        EXPECT_EQ(copiesOf(name).size(), replaced ? 1u : 0u);
        EXPECT_EQ(window.texts.size(), replaced ? 1u : 0u);
        if (replaced)
        {
            EXPECT_EQ(toldAbout("its tables cannot take the columns this store needs"), 1u);
            // The fresh file is complete: a second check sets nothing more aside.
            db.Close();
            // If the fresh file were still judged unfit, each program start would set aside
            // another copy and lose what had been stored since.
            EXPECT_TRUE(wxSqliteHelper::DatabaseCheckFile(path, storeTables(), "", shape));
            EXPECT_EQ(copiesOf(name).size(), 1u);
        }
    }
}

TEST_F(DamagedStoreTest, ADatabaseOfAnotherProgramIsSetAsideOlderFilesOfTheStoreAreKept)
{
    // Three ways to recognise a store. With table names, a single one of them present is enough;
    // with ownColumn, some table must have that column; with fixed set, every named table must be
    // there because none will be added later. A file without any tables passes in each form tested
    // here.
    wxSqliteHelper::StoreShape growing;
    growing.tables.Add("workingdirs");
    growing.tables.Add("serialnumber");
    wxSqliteHelper::StoreShape byColumn;
    byColumn.ownColumn = "gauge_id";
    wxSqliteHelper::StoreShape fixed = growing;
    fixed.fixed = true;
    const struct Case
    {
        const char* name;
        // Refers to the shapes above instead of copying them; they live until the end of the test,
        // longer than the array.
        const wxSqliteHelper::StoreShape& shape;
        const char* sql;
        bool setAside;
    } cases[] = {
        {"only tables of another program", growing, "CREATE TABLE invoices (id INTEGER, total REAL);", true},
        {"an older file with one of the tables", growing, "CREATE TABLE workingdirs (id INTEGER);", false},
        {"the tables in another case", growing, "CREATE TABLE WorkingDirs (id INTEGER);", false},
        {"a table of the store beside another", growing,
         "CREATE TABLE invoices (id INTEGER); CREATE TABLE serialnumber (serialnum TEXT);", false},
        {"no tables at all", growing, "", false},
        {"a table keyed as the store keys them", byColumn, "CREATE TABLE needle (gauge_id INTEGER, colour TEXT);",
         false},
        {"no table keyed as the store keys them", byColumn, "CREATE TABLE invoices (id INTEGER);", true},
        {"a store never added to, lacking a table", fixed, "CREATE TABLE workingdirs (id INTEGER);", true},
        {"a store never added to, whole", fixed,
         "CREATE TABLE workingdirs (id INTEGER); CREATE TABLE serialnumber (serialnum TEXT);", false},
        // Without a shipped copy an empty file is what a fresh one is.
        {"a store never added to, empty, nothing shipped", fixed, "", false},
    };
    const wxString path = dir.file("store.db");
    for (const Case& c : cases)
    {
        wxRemoveFile(path);
        {
            wxSQLite3Database db;
            db.Open(path);
            // Splits at each semicolon without regard to SQL syntax, so a statement in the list
            // must not contain one of its own, as a trigger body would.
            wxStringTokenizer statements(c.sql, ";", wxTOKEN_STRTOK);
            while (statements.HasMoreTokens())
            {
                const wxString statement = statements.GetNextToken().Trim(false);
                if (!statement.empty())
                    db.ExecuteUpdate(statement);
            }
        }
        const std::string bytes = TempDir::readText(path);
        const std::set<wxString> before = copiesOf("store.db");
        window.texts.clear();

        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path, c.shape)) << c.name;
        // Read before the second open, so it describes the file exactly as the first OpenStore
        // left it.
        const int tables = db.ExecuteScalar("SELECT count(*) FROM sqlite_master WHERE type = 'table';");
        db.Close();
        // The fresh file is the store's from now on.
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path, c.shape)) << c.name;
        db.Close();

        std::set<wxString> added = copiesOf("store.db");
        for (const wxString& old : before)
            added.erase(old);
        EXPECT_EQ(added.size(), c.setAside ? 1u : 0u) << c.name;
        EXPECT_EQ(window.texts.size(), c.setAside ? 1u : 0u) << c.name;
        // The expectations above do not stop the test, so the size is checked again before the
        // first element is used.
        if (c.setAside && added.size() == 1)
        {
            EXPECT_TRUE(TempDir::readText(*added.begin()) == bytes) << c.name;
            EXPECT_EQ(tables, 0) << c.name << ": the fresh file holds nothing of the other program";
        }
        else
            EXPECT_TRUE(TempDir::readText(path) == bytes) << c.name << ": a file of the store is left as it was";
    }
}

TEST_F(DamagedStoreTest, NoticesWaitForTheWindowThatShowsThemAndComeOnce)
{
    // What earlier opens left waiting goes first.
    wxSqliteHelper::SetNoticeHandler([](const wxString&) {});
    // The handler and the queue of waiting notices belong to the process, not to the fixture. The
    // empty handler set just before drained the queue; removing it again makes the next notice
    // wait.
    wxSqliteHelper::SetNoticeHandler(nullptr);
    std::vector<wxString> shown;
    const wxString first = dir.file("first.db");
    const wxString second = dir.file("second.db");
    TempDir::writeText(first, randomBytes(1024));
    TempDir::writeText(second, randomBytes(1024));
    wxSQLite3Database db;
    wxSqliteHelper::OpenStore(db, first);
    db.Close();
    // Setting a handler delivers what is waiting at once, within this call. From then on a notice
    // is shown as it arises, as the second file demonstrates.
    wxSqliteHelper::SetNoticeHandler([&](const wxString& text) { shown.push_back(text); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].StartsWith("The database " + first + " could not be read")) << shown[0];
    wxSqliteHelper::OpenStore(db, second);
    db.Close();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].StartsWith("The database " + second + " could not be read")) << shown[1];
    // A handler given again has nothing left to show.
    wxSqliteHelper::SetNoticeHandler([&](const wxString& text) { shown.push_back(text); });
    EXPECT_EQ(shown.size(), 2u);
    // The handler refers to the local vector shown, so it must be removed before the test returns
    // and that vector is gone.
    wxSqliteHelper::SetNoticeHandler(nullptr);
    // Each went to the log window as well, once.
    EXPECT_EQ(window.texts.size(), 2u);
}

// A store the program ships, in a writable tree apart from the program's.
class ShippedStoreTest : public DamagedStoreTest
{
protected:
    void SetUp() override
    {
        DamagedStoreTest::SetUp();
        // Separates the writable tree from the program's tree. Without it the store and the
        // shipped file could be the same file, and a copy could not be told from its source.
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(program.path());
        DirHelper::makePath(program.file("config"));
        DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_CONFIG, false));
        wxSQLite3Database db;
        // Has the file name the store will use in the writable config folder; the shipped copy is
        // found by that name.
        db.Open(program.file("config/layout.s3db"));
        db.ExecuteUpdate("CREATE TABLE toolbars (id INTEGER, name TEXT);");
        db.ExecuteUpdate("CREATE TABLE items (id INTEGER, toolbar_id INTEGER);");
        db.ExecuteUpdate("INSERT INTO toolbars VALUES (1, 'shipped');");
    }
    void TearDown() override
    {
        // An environment variable lasts for the whole process, and later tests would otherwise be
        // pointed at a directory of this one.
        wxUnsetEnv("QUORDIR_RW");
        DamagedStoreTest::TearDown();
    }
    // Both tables are required, since a fixed store is never added to. A file with only one of
    // them is therefore unfit, unlike a growing store, where one would do.
    static wxSqliteHelper::StoreShape layout()
    {
        wxSqliteHelper::StoreShape shape;
        shape.tables.Add("toolbars");
        shape.tables.Add("items");
        shape.fixed = true;
        return shape;
    }
    // Joins the names with a semicolon after each, so the user's file reads "mine;more;" and the
    // shipped one "shipped;". One comparison thus covers content, number and order.
    static wxString barNames(const wxString& path)
    {
        wxSQLite3Database db;
        db.Open(path);
        wxString names;
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT name FROM toolbars ORDER BY id;");
        while (rows.NextRow())
            names += rows.GetAsString(0) + ";";
        return names;
    }

    TempDir program;
    TempDir writable;
};

TEST_F(ShippedStoreTest, AFreshFileIsACopyOfTheShippedOneAndTheUsersOwnIsKept)
{
    const wxString store = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "layout.s3db";
    const wxString own = dir.file("own.s3db");
    {
        wxSQLite3Database db;
        db.Open(own);
        db.ExecuteUpdate("CREATE TABLE toolbars (id INTEGER, name TEXT);");
        db.ExecuteUpdate("CREATE TABLE items (id INTEGER, toolbar_id INTEGER);");
        db.ExecuteUpdate("INSERT INTO toolbars VALUES (1, 'mine'), (2, 'more');");
    }
    // An empty file is set aside here, although the same shape accepted one where no copy was
    // shipped: with a shipped file at hand, empty no longer equals fresh. A file that is not there
    // is simply replaced by the copy, without a message, as nothing of the user's is lost.
    const struct Case
    {
        const char* name;
        bool present;
        std::string bytes;
        // Run on the file after the bytes are written, when set.
        const char* sql;
        bool setAside;
        const char* bars;
    } cases[] = {
        {"missing", false, "", nullptr, false, "shipped;"},
        {"the user's own", true, TempDir::readText(own), nullptr, false, "mine;more;"},
        {"random bytes", true, randomBytes(4096), nullptr, true, "shipped;"},
        {"empty", true, "", nullptr, true, "shipped;"},
        {"lacking a table", true, "", "CREATE TABLE toolbars (id INTEGER, name TEXT);", true, "shipped;"},
    };
    for (const Case& c : cases)
    {
        wxRemoveFile(store);
        if (c.present)
            TempDir::writeText(store, c.bytes);
        if (c.sql)
        {
            wxSQLite3Database db;
            db.Open(store);
            db.ExecuteUpdate(c.sql);
        }
        // Read after the SQL has run, because the copy must match the file as OpenStore finds it
        // and not the bytes first written.
        const std::string before = c.present ? TempDir::readText(store) : std::string();
        const wxArrayString earlier = SetAsideCopies::of(store);
        window.texts.clear();

        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, store, layout())) << c.name;
        db.Close();
        EXPECT_EQ(barNames(store), c.bars) << c.name;
        const wxArrayString copies = SetAsideCopies::of(store);
        EXPECT_EQ(copies.size(), earlier.size() + (c.setAside ? 1 : 0)) << c.name;
        EXPECT_EQ(window.texts.size(), c.setAside ? 1u : 0u) << c.name;
        if (c.setAside && !window.texts.empty())
        {
            EXPECT_TRUE(window.texts[0].Contains("the one the program ships")) << window.texts[0];
        }
        for (const wxString& copy : copies)
        {
            // Copies from earlier cases hold other contents, so only the new one is compared.
            if (earlier.Index(copy) == wxNOT_FOUND)
            {
                EXPECT_TRUE(TempDir::readText(copy) == before) << c.name;
            }
        }
    }
    // The program's own file is never touched, and a store elsewhere gets no copy of it.
    EXPECT_EQ(barNames(program.file("config/layout.s3db")), "shipped;");
    const wxString elsewhere = dir.file("layout.s3db");
    wxSQLite3Database db;
    wxSqliteHelper::OpenStore(db, elsewhere, layout());
    // The file name is the same but the folder is not the config folder, so the new file stays
    // without any schema.
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM sqlite_master;"), 0);
}

namespace
{
// Counts its calls; registered as SQLite registers an application's function, not innocuous.
class CallCounter : public wxSQLite3ScalarFunction
{
public:
    void Execute(wxSQLite3FunctionContext& ctx) override
    {
        ++calls;
        ctx.SetResult(1);
    }
    int calls = 0;
};

// Turns an exception into true, so that a caller can compare failure with an expected flag instead
// of writing a branch for each outcome.
bool fails(wxSQLite3Database& db, const char* sql)
{
    try
    {
        db.ExecuteUpdate(sql);
        return false;
    }
    catch (const wxSQLite3Exception&)
    {
        return true;
    }
}
}

// The same steps run on a store with and without the untrusted flag, and the expected results are
// expressed through that flag. The view is created after OpenStore, so what is tested is how the
// open connection behaves, not the inspection of the file.
TEST_F(DamagedStoreTest, AFileFromAnyoneRunsNoFunctionOfItsSchemaAndCannotBeDamagedBySql)
{
    for (const bool untrusted : {false, true})
    {
        SCOPED_TRACE(untrusted ? "from anyone" : "our own");
        const wxString path = dir.file(untrusted ? "card.db" : "own.db");
        wxSqliteHelper::StoreShape shape;
        shape.tables.Add("files");
        shape.untrusted = untrusted;
        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path, shape));
        db.ExecuteUpdate("CREATE TABLE files (fname TEXT);");
        CallCounter counter;
        ASSERT_TRUE(db.CreateFunction("counted", 0, counter));
        db.ExecuteUpdate("CREATE VIEW planted AS SELECT counted() AS n;");
        // ExecuteQuery already steps to the first row, so the function has run once by the time
        // the statement is finalized.
        db.ExecuteQuery("SELECT counted();").Finalize();
        EXPECT_EQ(counter.calls, 1) << "the program's own SQL may call it";
        bool viewFailed = false;
        try
        {
            // SQLite can be told to refuse functions not marked innocuous when the schema calls
            // them. The view then fails before the call and the counter stays at 1; otherwise it
            // rises to 2.
            db.ExecuteQuery("SELECT n FROM planted;").NextRow();
        }
        catch (const wxSQLite3Exception&)
        {
            viewFailed = true;
        }
        EXPECT_EQ(viewFailed, untrusted) << "a view of the file's schema calls it only in a file of our own";
        EXPECT_EQ(counter.calls, untrusted ? 1 : 2);
        db.ExecuteUpdate("PRAGMA writable_schema = ON;");
        EXPECT_EQ(fails(db, "UPDATE sqlite_master SET sql = 'CREATE TABLE files (x)' WHERE name = 'files';"), untrusted)
            << "the defensive flag keeps the schema's text from being rewritten";
        db.ExecuteUpdate("PRAGMA writable_schema = OFF;");
        // The connection keeps a pointer to counter, which is destroyed before db at the end of
        // the pass, so it is closed here first.
        db.Close();
    }
}

TEST_F(DamagedStoreTest, AFileFromAnyoneWithATriggerOrViewIsSetAsideBeforeAnythingRuns)
{
    const struct
    {
        const char* what;
        const char* planted;
    } cases[] = {
        {"trigger", "CREATE TRIGGER t AFTER INSERT ON files BEGIN INSERT INTO ran VALUES (1); END;"},
        {"view", "CREATE VIEW v AS SELECT * FROM ran;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = dir.file(wxString(c.what) + ".db");
        {
            wxSQLite3Database planter;
            planter.Open(path);
            // The table files makes the file match the shape, which leaves the trigger or view as
            // the only reason to set it aside. The table ran stays empty unless the trigger fires.
            planter.ExecuteUpdate("CREATE TABLE files (fname TEXT); CREATE TABLE ran (n INTEGER);");
            planter.ExecuteUpdate(c.planted);
        }
        wxSqliteHelper::StoreShape shape;
        shape.tables.Add("files");
        shape.untrusted = true;
        wxSQLite3Database db;
        ASSERT_NO_THROW(wxSqliteHelper::OpenStore(db, path, shape));
        // In a fresh file this creates the table. Were the planted file still in use, it would do
        // nothing and the insert that follows would fire the trigger, which the count in ran would
        // reveal.
        db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS files (fname TEXT);");
        db.ExecuteUpdate("INSERT INTO files VALUES ('a.quorlog');");
        EXPECT_EQ(db.ExecuteScalar("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view');"), 0);
        db.Close();
        const std::set<wxString> copies = copiesOf(wxString(c.what) + ".db");
        ASSERT_EQ(copies.size(), 1u) << "the planted file is kept aside";
        wxSQLite3Database aside;
        aside.Open(*copies.begin());
        EXPECT_EQ(aside.ExecuteScalar("SELECT COUNT(*) FROM ran;"), 0) << "nothing of it ran";
    }
}
