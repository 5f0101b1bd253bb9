/*
 * Runs the connection registry against real database files in a temporary directory, one fresh
 * directory per test. Pointer comparisons show which requests share a connection object, and
 * IsOpen shows what state it was handed out in. Together the tests follow a connection from
 * creation on first request, through a failed open and a close, to the shutdown of the whole
 * registry.
 */
#include "foundation/sqlite/SQLiteRegistry.h"

#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

TEST(SQLiteRegistryTest, OneConnectionPerNameCreatedWhenMissing)
{
    TempDir dir;
    const wxString path = dir.file("hotkeys.db");
    wxSQLite3Database* first = SQLiteRegistry::getDatabase(path);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_TRUE(wxFileName::FileExists(path));
    EXPECT_EQ(SQLiteRegistry::getDatabase(path), first);
}

// The name is matched as text, so an extra "/./" gives a second connection to the same file. A
// table created through one is visible through the other.
TEST(SQLiteRegistryTest, TwoSpellingsOfOnePathAreTwoConnections)
{
    TempDir dir;
    const wxString path = dir.file("keys.db");
    wxSQLite3Database* plain = SQLiteRegistry::getDatabase(path);
    wxSQLite3Database* dotted = SQLiteRegistry::getDatabase(dir.path() + "/./keys.db");
    EXPECT_NE(plain, dotted);
    plain->ExecuteUpdate("CREATE TABLE k (a TEXT);");
    EXPECT_TRUE(dotted->TableExists("k"));
}

TEST(SQLiteRegistryTest, UnopenableNameIsNotKeptAndTriesAgainLater)
{
    TempDir dir;
    const wxString path = dir.file("later/x.db");
    // SQLite creates a missing file but not its directory, so this open fails. The caller still
    // gets an object, not null, and must ask IsOpen before using it.
    wxSQLite3Database* failed = SQLiteRegistry::getDatabase(path);
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsOpen());
    EXPECT_THROW(failed->ExecuteUpdate("SELECT 1;"), wxSQLite3Exception);

    ASSERT_TRUE(wxMkdir(dir.file("later")));
    wxSQLite3Database* opened = SQLiteRegistry::getDatabase(path);
    EXPECT_NE(opened, failed);
    EXPECT_TRUE(opened->IsOpen());
    EXPECT_EQ(SQLiteRegistry::getDatabase(path), opened);
}

TEST(SQLiteRegistryTest, ClosedConnectionIsOpenedAgainOnTheNextRequest)
{
    TempDir dir;
    const wxString path = dir.file("reopen.db");
    wxSQLite3Database* db = SQLiteRegistry::getDatabase(path);
    db->Close();
    EXPECT_EQ(SQLiteRegistry::getDatabase(path), db);
    EXPECT_TRUE(db->IsOpen());
}

TEST(SQLiteRegistryTest, CloseAllLeavesHandedOutConnectionsClosedButValid)
{
    TempDir dir;
    const wxString path = dir.file("all.db");
    wxSQLite3Database* before = SQLiteRegistry::getDatabase(path);
    SQLiteRegistry::closeAll();
    // The old pointer is still read here, so closeAll must close the object without destroying it.
    EXPECT_FALSE(before->IsOpen());
    wxSQLite3Database* after = SQLiteRegistry::getDatabase(path);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->IsOpen());
}
