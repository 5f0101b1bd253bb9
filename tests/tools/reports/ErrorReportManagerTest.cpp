/*
 * Runs ErrorReportManager against real SQLite files in temporary folders and checks both what it
 * returns and what it leaves on disk. Most tests write through the store, read the rows back
 * through SqlScript, which is given the path and not the store, and then compare them with the
 * store's own lists. Failures are checked in two ways: Open throws, while later uses write to the
 * log, which LogCapture counts. The last test covers the other way in, openAtFirstUse, where the
 * file appears only once the store is used.
 */
#include "tools/reports/ErrorReportManager.h"

// Before sqlite3.h, whose names it uses for its own.
#include <wx/wxsqlite3.h>

#include "support/LogCapture.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A store on a fresh reports.db of its own temporary folder.
class ReportStoreTest : public ::testing::Test
{
protected:
    // The variable is set before Open, so the store cannot look for its key under the user's own
    // configuration folder at any point of the test.
    void SetUp() override
    {
        // The key file of the sealed report keys goes to a private folder of the test's own.
        const char* saved = ::getenv("XDG_CONFIG_HOME");
        // The text is copied before setenv, which may invalidate the pointer that getenv gave. A
        // null pointer cannot be made into a std::string, hence the empty fallback.
        m_savedXdg = saved ? saved : "";
        // Tells a variable that was unset from one that was set but empty, since both leave
        // m_savedXdg empty.
        m_hadXdg = saved != nullptr;
        ::setenv("XDG_CONFIG_HOME", dir.file("xdg").utf8_str(), 1);
        store.Open(path());
    }
    // Runs before the members are destroyed, so the store still exists when the variable goes back
    // to its former state.
    void TearDown() override
    {
        if (m_hadXdg)
            ::setenv("XDG_CONFIG_HOME", m_savedXdg.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    std::string m_savedXdg;
    bool m_hadXdg = false;
    wxString path() const { return dir.file("reports.db"); }
    // Rows as they stand in the file, with the columns of a row joined by '|'. A key comes back
    // here in its stored form, not in the clear form the store returns.
    std::vector<std::string> rows(const std::string& sql) const { return SqlScript::rows(path(), sql); }
    // The seconds count from the epoch, so small numbers such as 100 and 200 serve as plain
    // positions in time order.
    void add(const wxString& url, time_t seconds, const wxString& key)
    {
        store.AddReport(url, wxDateTime(seconds), wxVariant(key));
    }

    // Declared before the store, so it is destroyed after it: the database is let go before its
    // folder.
    TempDir dir;
    ErrorReportManager store;
};
}

TEST_F(ReportStoreTest, ANewFileHasTheSevenColumnsAndListsNothing)
{
    // A NULL in an SQL concatenation makes the whole result NULL, so a column without a default
    // needs the '-'. The default is reported as written in the schema, quotes included: "status
    // INTEGER '0' 0" is a default of '0' on a column outside the primary key.
    EXPECT_EQ(rows("SELECT name || ' ' || type || ' ' || ifnull(dflt_value, '-') || ' ' || pk "
                   "FROM pragma_table_info('reports');"),
              (std::vector<std::string>{"id INTEGER - 1", "url VARCHAR(255) - 0", "key VARCHAR(16) - 0",
                                        "status INTEGER '0' 0", "comments INTEGER '0' 0",
                                        "attachments INTEGER '0' 0", "time INTEGER '0' 0"}));
    // The containers start with one entry each, which shows that an empty result leaves the
    // caller's contents in place instead of clearing them.
    wxVariantHashArray list;
    list.Add(wxVariantHash());
    wxVariantHashHash keyed;
    keyed["kept"] = wxVariantHash();
    wxArrayString urls(1, "kept");
    EXPECT_EQ(store.GetReportList(list, "time", false), 0u);
    EXPECT_EQ(store.GetReportList(keyed, "time", false), 0u);
    EXPECT_EQ(store.GetReportUrlList(urls), 0u);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(keyed.size(), 1u);
    EXPECT_EQ(urls.size(), 1u);
}

TEST(ReportStoreOpenTest, AnOlderTableGainsTheMissingColumnsAndItsRowsReadZero)
{
    TempDir dir;
    const wxString path = dir.file("reports.db");
    // The row exists before the store sees the file, so its four new columns can only get their
    // values from the defaults of the added columns.
    SqlScript::run(path, "CREATE TABLE reports (id INTEGER PRIMARY KEY AUTOINCREMENT, url VARCHAR(255), "
                         "key VARCHAR(16));"
                         "INSERT INTO reports (url, key) VALUES ('https://r/1', 'old');");
    ErrorReportManager store;
    store.Open(path);
    // The key still reads "old" here: opening the store does not rewrite keys that were stored in
    // clear.
    EXPECT_EQ(SqlScript::rows(path, "SELECT key, status, comments, attachments, time FROM reports;"),
              std::vector<std::string>{"old|0|0|0|0"});
    wxVariantHashArray list;
    ASSERT_EQ(store.GetReportList(list, "time", false), 1u);
    EXPECT_EQ(list[0]["status"].GetLong(), 0);
    EXPECT_EQ(list[0]["url"].GetString(), "https://r/1");
}

TEST_F(ReportStoreTest, AnAddedReportReadsBackWithZeroCountsAndItsTimeInWholeSeconds)
{
    // With 750 ms on top, rounding would store 1300000001 and a value in milliseconds
    // 1300000000750. The expected 1300000000 shows that the fraction is cut off.
    wxDateTime sent(static_cast<time_t>(1300000000));
    sent.SetMillisecond(750);
    store.AddReport("https://r/view?k=a1", sent, wxVariant("a1"));
    EXPECT_EQ(rows("SELECT id, url, status, comments, attachments, time FROM reports;"),
              std::vector<std::string>{"1|https://r/view?k=a1|0|0|0|1300000000"});
    // A quote in a value is bound, never part of the statement.
    add("https://r/it's", 5, "b'2");
    wxVariantHashArray list;
    // Descending by time, so the report of second 1300000000 comes before the one of second 5,
    // although it was added first.
    ASSERT_EQ(store.GetReportList(list, "time", false), 2u);
    EXPECT_EQ(list[0]["key"].GetString(), "a1");
    EXPECT_EQ(list[1]["key"].GetString(), "b'2");
    EXPECT_EQ(list[1]["url"].GetString(), "https://r/it's");
}

TEST_F(ReportStoreTest, TheServersKeyIsStoredSealedAndReadsBackInClear)
{
    add("https://r/1", 100, "k5-report-77");
    const std::vector<std::string> raw = rows("SELECT key FROM reports;");
    // Stops the test here if there is no row, because raw[0] below would then be out of range.
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].find("k5-report-77"), std::string::npos) << raw[0];
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(raw[0].rfind("aesgcm1:", 0), 0u) << raw[0];
    wxVariantHashHash keyed;
    // The map is keyed by the clear text, so the key has to be unsealed before the entry is filed.
    EXPECT_EQ(store.GetReportList(keyed, "time", false), 1u);
    ASSERT_EQ(keyed.count("k5-report-77"), 1u);
    EXPECT_EQ(keyed["k5-report-77"]["url"].GetString(), "https://r/1");
    // A key set through an update is sealed the same way.
    wxVariantHash fields;
    fields["key"] = wxString("k5-report-78");
    // Id 1 is the first row inserted into the fresh table.
    store.UpdateReport(1, fields);
    EXPECT_EQ(rows("SELECT key FROM reports;")[0].find("k5-report-78"), std::string::npos);
    wxVariantHashArray list;
    ASSERT_EQ(store.GetReportList(list, "time", false), 1u);
    EXPECT_EQ(list[0]["key"].GetString(), "k5-report-78");
}

TEST_F(ReportStoreTest, ListsComeInTheOrderOfTheirColumnAndTheKeyedListKeepsTheLastRead)
{
    // The times 100, 300, 200 follow neither direction of the insertion order, so a list sorted by
    // id would fail both checks below.
    add("https://r/old", 100, "same");
    add("https://r/newest", 300, "other");
    add("https://r/new", 200, "same");
    wxVariantHashArray list;
    ASSERT_EQ(store.GetReportList(list, "time", false), 3u);
    EXPECT_EQ(list[0]["url"].GetString(), "https://r/newest");
    EXPECT_EQ(list[1]["url"].GetString(), "https://r/new");
    EXPECT_EQ(list[2]["url"].GetString(), "https://r/old");
    wxVariantHashArray ascending;
    store.GetReportList(ascending, "time", true);
    EXPECT_EQ(ascending[0]["url"].GetString(), "https://r/old");
    wxArrayString urls;
    // This list takes no order from the caller and comes newest first.
    ASSERT_EQ(store.GetReportUrlList(urls), 3u);
    EXPECT_EQ(urls[0], "https://r/newest");

    wxVariantHashHash keyed;
    // The result counts the rows read, not the entries kept: three rows, but two keys, as "same"
    // occurs twice.
    EXPECT_EQ(store.GetReportList(keyed, "time", false), 3u);
    ASSERT_EQ(keyed.size(), 2u);
    // Newest first, so the older record of the key is the one read last.
    EXPECT_EQ(keyed["same"]["url"].GetString(), "https://r/old");
    EXPECT_EQ(keyed["same"]["time"].GetLong(), 100);
}

TEST_F(ReportStoreTest, AnOrderOrFieldThatIsNoColumnNeverReachesAStatement)
{
    add("https://r/1", 100, "k");
    LogCapture log;
    wxVariantHashArray list;
    // The order is a column name that goes into the statement as text and cannot be bound as a
    // value, so a name that is no column ends the call with 0 rows.
    EXPECT_EQ(store.GetReportList(list, "time; DROP TABLE reports", false), 0u);
    wxVariantHash fields;
    // A valid field beside the bad one: status staying 0, and not 4, shows that one unknown name
    // refuses the whole update.
    fields["status"] = 4L;
    fields["status = 9 --"] = 1L;
    store.UpdateReport(1, fields);
    EXPECT_EQ(rows("SELECT status FROM reports;"), std::vector<std::string>{"0"});
    // One entry for the refused order and one for the refused update.
    EXPECT_EQ(log.countContaining("no column"), 2u);
}

TEST_F(ReportStoreTest, UpdatesChangeOnlyTheNamedColumnsAndAnEmptyFieldSetIsRefused)
{
    add("https://r/1", 100, "a");
    add("https://r/2", 200, "b");
    wxVariantHash fields;
    fields["status"] = 3L;
    fields["comments"] = 5L;
    // The number is the row's id, so only the second report changes. Its attachments, which are
    // not named, stay 0.
    store.UpdateReport(2, fields);
    EXPECT_EQ(rows("SELECT url, status, comments, attachments FROM reports ORDER BY id;"),
              (std::vector<std::string>{"https://r/1|0|0|0", "https://r/2|3|5|0"}));
    LogCapture log;
    // An empty set leaves nothing to assign. The call logs the error and returns normally instead
    // of throwing to the caller.
    store.UpdateReport(1, wxVariantHash());
    EXPECT_EQ(log.countContaining("ErrorReportManager::UpdateReport() in line:"), 1u);
    EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 1u);
    EXPECT_EQ(rows("SELECT url, status, comments, attachments FROM reports ORDER BY id;"),
              (std::vector<std::string>{"https://r/1|0|0|0", "https://r/2|3|5|0"}));
}

TEST_F(ReportStoreTest, UpdateReportsCommitsEveryChangeAndAnEmptyMapCommitsNothing)
{
    add("https://r/1", 100, "a");
    add("https://r/2", 200, "b");
    {
        // This capture has a scope of its own, so its count is separate from the one taken for the
        // changes below.
        LogCapture log;
        store.UpdateReports(Int2wxVariantHashHash());
        EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 0u);
    }
    // The outer key is the row id, the inner one the column: row 1 gets attachments 2, row 2 gets
    // status 7.
    Int2wxVariantHashHash changes;
    changes[1]["attachments"] = 2L;
    changes[2]["status"] = 7L;
    // One refused change is logged; the others are still kept.
    changes[3] = wxVariantHash();
    LogCapture log;
    store.UpdateReports(changes);
    EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 1u);
    // Read on a connection of its own: only committed rows show there.
    EXPECT_EQ(rows("SELECT url, status, attachments FROM reports ORDER BY id;"),
              (std::vector<std::string>{"https://r/1|0|2", "https://r/2|7|0"}));
    // The connection is out of its transaction: another one begins.
    store.UpdateReports(changes);
    // The name sought is the plural one. The refused change is logged under UpdateReport(), so it
    // does not count here, even though it was refused in both calls.
    EXPECT_EQ(log.countContaining("UpdateReports() in line:"), 0u);
}

TEST(ReportStoreFailureTest, AStoreThatCouldNotOpenLogsEveryUseAndReturnsNothing)
{
    TempDir dir;
    ErrorReportManager store;
    // SQLite creates a missing database file but not the folders above it, so this path cannot be
    // opened.
    EXPECT_THROW(store.Open(dir.file("no/such/folder/reports.db")), wxSQLite3Exception);
    LogCapture log;
    store.AddReport("https://r/1", wxDateTime::Now(), wxVariant("k"));
    wxVariantHashArray list;
    EXPECT_EQ(store.GetReportList(list, "time", false), 0u);
    wxArrayString urls;
    EXPECT_EQ(store.GetReportUrlList(urls), 0u);
    // One entry for each of the three calls made since the capture began: the add, the report list
    // and the address list.
    EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 3u);
}

// The status list's worker reads the store while the GUI thread reads and writes it.
TEST_F(ReportStoreTest, TwoThreadsUseTheOneConnectionSafely)
{
    for (int i = 0; i < 20; ++i)
        add(wxString::Format("https://r/%d", i), 100 + i, wxString::Format("k%d", i));
    // Both threads may set it, so it has to be atomic.
    std::atomic<bool> wrong{false};
    std::thread worker([&] {
        for (int pass = 0; pass < 200; ++pass)
        {
            wxVariantHashHash keyed;
            // No row is ever removed, so a read that works gives 20. A smaller number, such as the
            // 0 of a failed read, marks an error.
            if (store.GetReportList(keyed, "time", false) < 20)
                wrong = true;
        }
    });
    for (int pass = 0; pass < 200; ++pass)
    {
        wxVariantHashArray list;
        if (store.GetReportList(list, "time", false) < 20)
            wrong = true;
        Int2wxVariantHashHash changes;
        // Goes round the ids 1 to 20: pass 0 changes row 1, pass 19 row 20, and pass 20 row 1
        // again.
        changes[1 + pass % 20]["comments"] = static_cast<long>(pass);
        store.UpdateReports(changes);
    }
    // The worker uses locals of this test by reference, so it has to end before they do, and
    // before the flag is judged.
    worker.join();
    EXPECT_FALSE(wrong);
    EXPECT_EQ(rows("SELECT count(*) FROM reports;"), std::vector<std::string>{"20"});
}

TEST(ErrorReportManagerTest, CreatesTheReportsTableOrSaysWhyNot)
{
    TempDir dir;
    ErrorReportManager manager;
    EXPECT_FALSE(manager.isOpen());
    ASSERT_NO_THROW(manager.Open(dir.file("reports.db")));
    EXPECT_TRUE(manager.isOpen());
    wxSQLite3Database db;
    db.Open(dir.file("reports.db"));
    wxSQLite3ResultSet columns = db.ExecuteQuery("PRAGMA table_info(reports)");
    std::vector<wxString> names;
    // Column 1 of table_info is the name; column 0 is the position in the table.
    while (columns.NextRow())
        names.push_back(columns.GetAsString(1));
    // An open statement keeps its connection busy, so the result is released before Close.
    columns.Finalize();
    EXPECT_EQ(names, (std::vector<wxString>{"id", "url", "key", "status", "comments", "attachments", "time"}));
    db.Close();

    ErrorReportManager broken;
    EXPECT_THROW(broken.Open(dir.file("missing/dir/reports.db")), wxSQLite3Exception);
    EXPECT_FALSE(broken.isOpen());
}

// A store opened at its first use: nothing touches the file before, whichever use comes
// first opens it, and one that cannot open is logged once and then logs every use.
TEST(ReportStoreFirstUseTest, TheFirstUseOpensTheStore)
{
    // The name goes into the failure messages, so a failed check tells which first use it belongs
    // to.
    struct Case
    {
        const char* name;
        std::function<void(ErrorReportManager&)> firstUse;
    } cases[] = {
        {"opened when waiting", [](ErrorReportManager& store) { store.openWaiting(); }},
        {"asked whether open", [](ErrorReportManager& store) { EXPECT_TRUE(store.isOpen()); }},
        {"a report added", [](ErrorReportManager& store) { store.AddReport("https://r/1", wxDateTime(static_cast<time_t>(100)), wxVariant("k")); }},
        {"the addresses listed",
         [](ErrorReportManager& store) {
             wxArrayString urls;
             EXPECT_EQ(store.GetReportUrlList(urls), 0u);
         }},
        {"the reports listed",
         [](ErrorReportManager& store) {
             wxVariantHashArray list;
             EXPECT_EQ(store.GetReportList(list, "time", false), 0u);
         }},
        {"a report changed",
         [](ErrorReportManager& store) {
             wxVariantHash fields;
             // The table is still empty, so this update matches no row. That is no error: the loop
             // below expects no logged exception.
             fields["status"] = 1L;
             store.UpdateReport(1, fields);
         }},
    };
    for (const Case& c : cases)
    {
        // A store has only one first use, so each case gets a new folder and a new store.
        TempDir dir;
        ::setenv("XDG_CONFIG_HOME", dir.file("xdg").utf8_str(), 1);
        const wxString path = dir.file("reports.db");
        ErrorReportManager store;
        store.openAtFirstUse(path);
        EXPECT_FALSE(wxFileExists(path)) << c.name;
        LogCapture log;
        c.firstUse(store);
        // Checked before isOpen(), which would itself open the store and so hide a first use that
        // did not.
        EXPECT_TRUE(wxFileExists(path)) << c.name;
        EXPECT_TRUE(store.isOpen()) << c.name;
        EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 0u) << c.name;
        store.AddReport("https://r/2", wxDateTime(static_cast<time_t>(200)), wxVariant("k"));
        wxArrayString urls;
        // The number depends on the case: two after "a report added", one after the others. Only
        // an empty list would be wrong.
        EXPECT_NE(store.GetReportUrlList(urls), 0u) << c.name;
    }
    ::unsetenv("XDG_CONFIG_HOME");

    TempDir dir;
    ErrorReportManager broken;
    broken.openAtFirstUse(dir.file("no/such/folder/reports.db"));
    LogCapture log;
    // Here the question itself is the first use: it tries to open, fails, logs that and answers
    // false.
    EXPECT_FALSE(broken.isOpen());
    EXPECT_EQ(log.countContaining("ErrorReportManager: cannot open"), 1u);
    wxArrayString urls;
    EXPECT_EQ(broken.GetReportUrlList(urls), 0u);
    // Still one entry: a later use does not report the failed opening again, but logs its own
    // exception, counted next.
    EXPECT_EQ(log.countContaining("ErrorReportManager: cannot open"), 1u);
    EXPECT_EQ(log.countContaining("SQlite3Exception catched"), 1u);
}
