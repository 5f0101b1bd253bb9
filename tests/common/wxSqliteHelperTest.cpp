/*
 * Runs wxSqliteHelper against real SQLite files: schema checks that create tables and add columns,
 * reading rows into a hash, scripts, file and table checks, attached databases and string
 * escaping. The fixture opens a fresh database and sets a recording window in UserLog, so a test
 * can see both the stored result and the messages shown to the user. LogCapture collects the log
 * lines, where failures that the helper handles without throwing leave their trace. The last test
 * covers wxSQLite3ExceptionEx, which carries the database and the statement of a failure.
 */
#include "common/wxSqliteHelper.h"

#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"
#include "common/ObserverBase.h"
#include "common/UserLog.h"
#include "common/wxSQLite3ExceptionEx.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <vector>

namespace
{
// Stands in for the user log window and keeps kinds and texts in parallel vectors, so one index
// names the same message in both.
class RecordingWindow : public UserLogWindowBase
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

// Counts the captured lines that contain the text, so a test can demand exactly one message or
// none.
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
    // The database is opened before the test body runs, and the window is set with level 1 so that
    // messages reach it at once.
    void SetUp() override
    {
        path = dir.file("store.db");
        db.Open(path);
        UserLog::setWindow(&window, 1);
    }
    // UserLog outlives the fixture, so it must drop its pointer before the window member is
    // destroyed.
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
    // SQLite raises this number whenever the schema changes, so an equal value before and after
    // means that no table was altered.
    int schemaVersion() { return db.ExecuteScalar("PRAGMA schema_version;"); }

    // Members are destroyed in reverse order, so db closes its file before the directory object
    // goes. Keep dir ahead of db.
    TempDir dir;
    wxString path;
    wxSQLite3Database db;
    RecordingWindow window;
};

// The schema shared by several tests: a table with an autoincrement key, one with default values,
// and one without columns, for which no table is to be created.
TableColumnsHash storeTables()
{
    TableColumnsHash tables;
    ColumnDescArray dirs;
    // The two flags after the default value ask for PRIMARY KEY and AUTOINCREMENT, as the created
    // statement below shows.
    dirs.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    dirs.Add(ColumnDesc("path", "VARCHAR(255)"));
    tables["workingdirs"] = dirs;
    ColumnDescArray serials;
    serials.Add(ColumnDesc("tstamp", "DATETIME", wxVariant("CURRENT_TIMESTAMP")));
    serials.Add(ColumnDesc("serialnum", "VARCHAR(255)"));
    serials.Add(ColumnDesc("name", "VARCHAR(255)", wxVariant("none")));
    tables["serialnumber"] = serials;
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
    const wxString created = db.ExecuteQuery("SELECT sql FROM sqlite_master WHERE name='workingdirs';").GetString(0);
    // The comparison ignores case but not spacing, so the double blanks are part of what is
    // expected.
    EXPECT_TRUE(created.Upper().StartsWith("CREATE TABLE WORKINGDIRS ( ID INTEGER PRIMARY KEY  AUTOINCREMENT  ,"))
        << created;

    db.ExecuteUpdate("INSERT INTO serialnumber (serialnum) VALUES ('v1_u5');");
    // The row was inserted without a name, so the value must come from the column default.
    EXPECT_EQ(db.ExecuteQuery("SELECT name FROM serialnumber;").GetString(0), "none");

    // Taken after the tables exist, so that a change can only come from the second check.
    const int version = schemaVersion();
    LogCapture capture;
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheck(&db, tables, ""));
    EXPECT_EQ(schemaVersion(), version);
    // No definition was even built, so no statement ran.
    EXPECT_EQ(linesWith(capture, "GetColDefStr"), 0u);
    EXPECT_EQ(linesWith(capture, "DatabaseCheck exception"), 0u);
}

TEST_F(SqliteHelperTest, SchemaCheckAddsAppendedColumnsAndKeepsRemovedOnes)
{
    TableColumnsHash tables = storeTables();
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    // Dropping path from the description must not drop the column from the table; ecu is then
    // appended after it.
    tables["workingdirs"].RemoveAt(1);
    tables["workingdirs"].Add(ColumnDesc("ecu", "VARCHAR(255)"));
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    EXPECT_EQ(columns("workingdirs"), (std::vector<wxString>{"id", "path", "ecu"}));
}

TEST_F(SqliteHelperTest, ColumnsSqliteCannotAddAreLoggedAndSkipped)
{
    TableColumnsHash tables;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("a", "TEXT"));
    // SQLite's ALTER TABLE cannot add a primary key or a unique column, nor a NOT NULL column
    // without a default, nor one whose default is CURRENT_TIMESTAMP when rows exist. These are the
    // four columns from here to ts.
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
    // The column after the refused ones is still added, and so is the other table: a refusal ends
    // neither the loop over columns nor the one over tables.
    EXPECT_EQ(columns("t"), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(columns("u"), (std::vector<wxString>{"x"}));
    // One line for each refused column: key, u, nn and ts.
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::DatabaseCheck exception: "), 4u);
}

TEST_F(SqliteHelperTest, TableNamesDifferingInCaseCountAsExisting)
{
    db.ExecuteUpdate("CREATE TABLE WorkingDirs (id INTEGER);");
    TableColumnsHash tables;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("id", "INTEGER"));
    cols.Add(ColumnDesc("path", "TEXT"));
    tables["workingdirs"] = cols;
    wxSqliteHelper::DatabaseCheck(&db, tables, "");
    // SQLite compares table names without case, so the existing table gains the column instead of
    // a second table being tried.
    EXPECT_EQ(columns("WorkingDirs"), (std::vector<wxString>{"id", "path"}));
}

TEST_F(SqliteHelperTest, SchemaCheckWorksOnAnAttachedDatabase)
{
    const wxString second = dir.file("other.db");
    wxSqliteHelper::AttachDB(&db, "aux1", second);
    TableColumnsHash tables = storeTables();
    wxSqliteHelper::DatabaseCheck(&db, tables, "aux1");
    EXPECT_EQ(columns("serialnumber", "aux1"), (std::vector<wxString>{"tstamp", "serialnum", "name"}));
    // Without a schema argument TableExists looks in main, which must stay untouched.
    EXPECT_FALSE(db.TableExists("serialnumber"));

    // The same table in main does not hide a column missing in the attached one.
    db.ExecuteUpdate("CREATE TABLE main.extra (a TEXT, b TEXT);");
    TableColumnsHash extra;
    ColumnDescArray cols;
    cols.Add(ColumnDesc("a", "TEXT"));
    cols.Add(ColumnDesc("b", "TEXT"));
    extra["extra"] = cols;
    // main.extra has both columns and aux1.extra lacks b. A lookup without the schema could find b
    // in main and skip it.
    db.ExecuteUpdate("CREATE TABLE aux1.extra (a TEXT);");
    wxSqliteHelper::DatabaseCheck(&db, extra, "aux1");
    EXPECT_EQ(columns("extra", "aux1"), (std::vector<wxString>{"a", "b"}));
}

TEST_F(SqliteHelperTest, FileFormChecksAFileOfItsOwn)
{
    const wxString other = dir.file("fresh.s3db");
    // This form takes a path instead of an open database, and creates the file if it is new.
    EXPECT_TRUE(wxSqliteHelper::DatabaseCheckFile(other, storeTables(), ""));
    wxSQLite3Database check;
    check.Open(other);
    EXPECT_TRUE(check.TableExists("workingdirs"));

    try
    {
        // SQLite creates a missing file but not missing folders, so opening must fail. The
        // exception has to name the path that was tried.
        wxSqliteHelper::DatabaseCheckFile(dir.file("missing/dir/x.db"), storeTables(), "");
        FAIL() << "opening a file in a missing folder must fail";
    }
    catch (const wxSQLite3ExceptionEx& e)
    {
        EXPECT_EQ(e.GetDatabaseName(), dir.file("missing/dir/x.db"));
    }
}

TEST_F(SqliteHelperTest, ColumnExistsAddsOnRequest)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    // Column names are compared without case, so A finds a.
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "A", false, "TEXT"));
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "b", false, "TEXT"));
    // The result tells whether the column was there before the call. It is false although the call
    // adds b, and the next call returns true.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "b", true, "INTEGER"));
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "b", false, "INTEGER"));
    // Asking for a column to be added does not create a missing table.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "missing", "a", true, "TEXT"));
    EXPECT_FALSE(db.TableExists("missing"));

    // Odd names are quoted identifiers, never SQL.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "x\"; DROP TABLE t; --", true, "TEXT"));
    EXPECT_TRUE(db.TableExists("t"));
    EXPECT_TRUE(wxSqliteHelper::ColumnExists(&db, "t", "x\"; DROP TABLE t; --", false, "TEXT"));

    LogCapture capture;
    // SQLite refuses to add a primary key column. The helper logs this once and returns false
    // instead of throwing.
    EXPECT_FALSE(wxSqliteHelper::ColumnExists(&db, "t", "k", true, "INTEGER PRIMARY KEY"));
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::ColumnExists() "), 1u);
}

// Type names are matched with their case, so string is known but String is not; what is not known
// maps to unknown.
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
    db.ExecuteUpdate("INSERT INTO r VALUES (-7, 4294967301, 1.5, 'héllo', NULL, x'0102');");
    wxVariantHash hash;
    // These entries exist beforehand to show what a read leaves alone: b meets a blob column, and
    // other has no column at all.
    hash["b"] = wxVariant("kept");
    hash["other"] = wxVariant(1L);
    // The name i appears twice, first for the integer column and last for the float, while alias
    // keeps the integer visible.
    wxSQLite3ResultSet row = db.ExecuteQuery("SELECT i, big, f, t, n, b, i AS alias, f AS i FROM r;");
    ASSERT_TRUE(row.NextRow());
    wxSqliteHelper::ReadRowToHash(row, hash);

    EXPECT_EQ(hash["big"].GetType(), "long");
    // 4294967301 is 2^32 + 5, and the expected value is its low 32 bits.
    EXPECT_EQ(hash["big"].GetLong(), 5);
    EXPECT_EQ(hash["alias"].GetLong(), -7);
    // The later column of a name wins.
    EXPECT_EQ(hash["i"].GetType(), "double");
    EXPECT_DOUBLE_EQ(hash["f"].GetDouble(), 1.5);
    EXPECT_EQ(hash["t"].GetString(), wxString::FromUTF8("héllo"));
    // A NULL column still gets an entry, a null variant, whereas a blob leaves the entry as it
    // was.
    EXPECT_TRUE(hash["n"].IsNull());
    EXPECT_EQ(hash["b"].GetString(), "kept");
    EXPECT_EQ(hash["other"].GetLong(), 1);
}

TEST_F(SqliteHelperTest, ScriptThatFailsPartWayLeavesTheDatabaseAsItWas)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    db.ExecuteUpdate("INSERT INTO t VALUES ('before');");
    const wxString script = dir.file("update.sql");
    // The third line fails after an insert and a CREATE TABLE have succeeded. SQLite can roll back
    // both, so neither may remain, and the fourth line must leave no row either.
    TempDir::writeText(script, "INSERT INTO t VALUES ('one');\n"
                               "CREATE TABLE added (x INTEGER);\n"
                               "INSERT INTO nosuchtable VALUES (1);\n"
                               "INSERT INTO t VALUES ('four');\n");
    LogCapture capture;
    EXPECT_FALSE(wxSqliteHelper::ExecuteFromFile(&db, script));
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 1);
    EXPECT_FALSE(db.TableExists("added"));
    EXPECT_EQ(linesWith(capture, "wxSqliteHelper::ExecuteFromFile fail"), 1u);
    // Autocommit is on only while no transaction is open, so this shows that the rollback really
    // ended the transaction.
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
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t;"), 3);
    EXPECT_TRUE(db.GetAutoCommit());

    // A missing script counts as success and must not leave a transaction open.
    EXPECT_TRUE(wxSqliteHelper::ExecuteFromFile(&db, dir.file("missing.sql")));
    EXPECT_TRUE(db.GetAutoCommit());
}

TEST_F(SqliteHelperTest, ScriptWithItsOwnTransactionControlIsUndone)
{
    db.ExecuteUpdate("CREATE TABLE t (a TEXT);");
    const wxString script = dir.file("nested.sql");
    // The script already runs inside a transaction and SQLite does not nest BEGIN, so the second
    // line fails and the first insert is undone.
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
        // An empty file is enough, since the check goes by existence and extension and not by
        // content.
        TempDir::writeText(file, "");
        // The texts of the previous case are removed so that the count below covers this file
        // alone.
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
    // The extension is fine here; the file does not exist, which has a message of its own.
    EXPECT_FALSE(wxSqliteHelper::CheckDbFile(dir.file("gone.db")));
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], "File not found! " + dir.file("gone.db"));
}

TEST_F(SqliteHelperTest, IsDatabaseCreatesMissingFilesAndRefusesOtherFiles)
{
    const wxString fresh = dir.file("new.db");
    // A path with no file returns true, and the file exists afterwards, so the call is not a pure
    // query.
    EXPECT_TRUE(wxSqliteHelper::IsDatabase(fresh));
    EXPECT_TRUE(wxFileName::FileExists(fresh));

    const wxString text = dir.file("notes.db");
    // SQLite takes an empty file for a new database, so the file needs content that cannot pass as
    // a database header.
    TempDir::writeText(text, std::string(2048, 'x'));
    EXPECT_FALSE(wxSqliteHelper::IsDatabase(text));
}

TEST_F(SqliteHelperTest, MissingTablesAreReportedOneByOne)
{
    // The texts expected below come from the message catalogue, so the context and the loaded
    // messages have to be ready before CheckDbTable runs.
    QuorContext::createInstance();
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(*catalogue, wxString(TB_TEST_DATA_DIR) + "/common/messages.xml"));

    db.ExecuteUpdate("CREATE TABLE present (a TEXT);");
    wxArrayString names;
    names.Add("present");
    names.Add("gone1");
    names.Add("gone2");
    // The check goes on after the first missing table, so both gone1 and gone2 are reported.
    EXPECT_FALSE(wxSqliteHelper::CheckDbTable(names, path));
    ASSERT_EQ(window.texts.size(), 2u);
    EXPECT_EQ(window.texts[0], "Table gone1 in " + path + " is broken; " + path + " stays. $filename stays too.");
    EXPECT_EQ(window.kinds[1], 2);

    // Removes both missing names, from index 1 on, and leaves present.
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
    // The alias is compared with its case, unlike the table and column names above.
    EXPECT_FALSE(wxSqliteHelper::IsAttached(&db, "HOT"));
    EXPECT_TRUE(wxFileName::FileExists(second));

    LogCapture capture;
    // Attaching the same file under the same name again does nothing and logs nothing.
    wxSqliteHelper::AttachDB(&db, "hot", second);
    EXPECT_EQ(linesWith(capture, "Coult not attach db"), 0u);
    wxArrayString names;
    db.GetDatabaseList(names);
    // The list holds main and hot, so the repeated call added no entry.
    EXPECT_EQ(names.GetCount(), 2u);

    wxSqliteHelper::AttachDB(&db, "hot", dir.file("third.db"));
    // The name is taken and the file differs, so the attach fails and is logged. The match
    // includes the line number and the spelling, so a change to that message must be made here
    // too.
    EXPECT_TRUE(capture.contains("static void wxSqliteHelper::AttachDB() in line:298 Coult not attach db hot"));
}

TEST_F(SqliteHelperTest, AttachedFileLooksUpNameAndPathEachByItself)
{
    const wxString a = dir.file("a.db");
    const wxString b = dir.file("b.db");
    wxSqliteHelper::AttachDB(&db, "one", a);
    wxSqliteHelper::AttachDB(&db, "two", b);
    // The name one belongs to a.db, yet b.db is accepted with it: the name and the path must each
    // be attached, not attached together.
    EXPECT_TRUE(wxSqliteHelper::IsAttachedFile(&db, "one", b));
    EXPECT_TRUE(wxSqliteHelper::IsAttachedFile(&db, "two", a));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&db, "three", a));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&db, "one", dir.file("c.db")));

    wxSQLite3Database closed;
    // On a database that is not open both lookups return false instead of throwing.
    EXPECT_FALSE(wxSqliteHelper::IsAttached(&closed, "main"));
    EXPECT_FALSE(wxSqliteHelper::IsAttachedFile(&closed, "main", path));
}

// Besides quotes of both kinds the backslash itself is escaped, so c:\x becomes c:\\x.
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
        // Guard runs the lambda and turns a failure into the extended exception. The text passed
        // to it is what GetQuery returns, so it should match the statement that is run.
        wxSQLite3ExceptionEx::Guard(&db, "SELEC 1", [&] { db.ExecuteUpdate("SELEC 1"); });
        FAIL() << "a syntax error must throw";
    }
    catch (const wxSQLite3Exception& e)
    {
        const auto* ex = dynamic_cast<const wxSQLite3ExceptionEx*>(&e);
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->GetQuery(), "SELEC 1");
        EXPECT_EQ(ex->GetDatabaseName(), dir.file("x.db"));
        // 1 is SQLITE_ERROR, SQLite's general code, which covers syntax errors.
        EXPECT_EQ(ex->GetErrorCode(), 1);
        EXPECT_TRUE(ex->GetMessage().Contains("syntax error"));
    }
    wxSQLite3Database closed;
    EXPECT_EQ(wxSQLite3ExceptionEx::DatabaseName(&closed), "");
}
