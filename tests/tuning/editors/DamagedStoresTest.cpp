/*
 * Runs each store of the program against three kinds of damaged database file and checks that the
 * damaged file is kept as a copy, the user is told of it once and the store then works on a fresh
 * file. A table pairs each store's file with a use function that writes something and reads it
 * back. For each damage the test overwrites the file, runs the use twice and compares the
 * set-aside copies from before and after. Several stores keep their connection between calls, so
 * the use functions and TearDown close them; otherwise a later round could miss the bytes just
 * written to disk.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/config/OutputChannelSQL.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tuning/editors/DialogsLayoutManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"
#include "tools/reports/ErrorReportManager.h"
#include "viewers/rtdatastat/ExpressionSQL.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/DamagedStoreBytes.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SetAsideCopies.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/UserLogLines.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace
{
// One store of the program: its file, and a use of it as the program makes it, true when
// what was written is read back.
struct Store
{
    // Appears only in failure messages, where it tells which row of the table failed.
    const char* name;
    wxString file;
    // Has to be repeatable: it runs once to build a real database, then twice after each damage,
    // the second time on a file that already holds its data.
    std::function<bool()> use;
};

wxString configFile(const char* name)
{
    return SettingsDir::configDir() + name;
}

// Creates an empty file only where none exists, so damage already written to the path stays in
// place. SQLite opens a file of zero length as an empty database.
void ensureFile(const wxString& path)
{
    if (!wxFileExists(path))
        TempDir::writeText(path, "");
}

bool useRecentFiles()
{
    RecentQuorFiles::setDatabaseDir(SettingsDir::configDir());
    RecentQuorFiles::updateFile("/logs/track.quorlog", true);
    const bool listed = RecentQuorFiles::getList(true, 10).Index("/logs/track.quorlog") != wxNOT_FOUND;
    RecentQuorFiles::setDatabaseDir("");
    return listed;
}

bool useWorkingDirs()
{
    WorkingDirDb::setDatabaseDir(SettingsDir::configDir());
    // The second use adds number 77 again to a file that already holds it, so addECU has to return
    // true for a repeated entry as well.
    const bool stored = WorkingDirDb::addECU(77, "race", "") && WorkingDirDb::getECUName(77, "") == "race";
    WorkingDirDb::close();
    return stored;
}

bool useDialogLayout()
{
    DialogsLayoutManager layout;
    layout.init(wxString());
    layout.saveLayout("Fuel", 10, 20, 300, 200, false);
    wxPoint position;
    wxSize size;
    // Starts as true, so the check for false below shows that loadLayout really wrote the flag.
    bool maximized = true;
    return layout.loadLayout("Fuel", position, size, maximized) && position == wxPoint(10, 20) && !maximized;
}

wxString reportsFile()
{
    return configFile("reports.db");
}

bool useReports()
{
    ErrorReportManager reports;
    try
    {
        // An exception here becomes a plain false, so the test sees a store that did not work
        // rather than one that threw.
        reports.Open(reportsFile());
    }
    catch (const wxSQLite3Exception&)
    {
        return false;
    }
    // The row goes in through a connection of its own, which works only if Open has left a reports
    // table with a url column. The count is tested as above zero because the second use adds
    // another row.
    wxSQLite3Database db;
    db.Open(reportsFile());
    db.ExecuteUpdate("INSERT INTO reports (url) VALUES ('http://reports.example/1');");
    return db.ExecuteScalar("SELECT count(*) FROM reports;") > 0;
}

// The group manager opens both files; each is damaged in a row of its own.
bool useGaugeGroups()
{
    // Only one of the two files is damaged in a row of the table, and the other may not exist yet,
    // so both are made sure of before the manager opens them.
    const wxString gauges = configFile("gauges-1024x768.db");
    const wxString groups = configFile("k5groups.db");
    ensureFile(gauges);
    ensureFile(groups);
    GaugeGroupManagerSQL manager(nullptr, nullptr, nullptr, nullptr);
    if (!manager.openDatabase(gauges, groups))
        return false;
    {
        // The inner block closes this connection before the manager opens the files again.
        // Repeated uses can leave several groups named Race, so only the first name is checked,
        // not the number of groups.
        wxSQLite3Database db;
        db.Open(groups);
        db.ExecuteUpdate("INSERT INTO groups (name, hotkey) VALUES ('Race', 'F2');");
    }
    return manager.openDatabase(gauges, groups) && !manager.getGroups().empty() &&
           manager.getGroups().front().first == "Race";
}

bool useOutputChannels()
{
    // The registry and the channel cache outlive a call. Both are emptied first so that the
    // question below has to go to the file as it now is on disk.
    SQLiteRegistry::closeAll();
    OutputChannelSQL::clearCache();
    // A fresh file holds no channels; the question must still be answered.
    OutputChannelSQL::getSymbols(false);
    wxSQLite3Database* db = SQLiteRegistry::getDatabase(OutputChannelSQL::getDatabasePath());
    // Taken before closeAll, after which db is not touched again.
    const bool open = db->IsOpen();
    if (open)
        db->ExecuteUpdate("CREATE TABLE IF NOT EXISTS symbols (name TEXT, fullname TEXT, s_order INTEGER, dualsymbol TEXT);");
    SQLiteRegistry::closeAll();
    return open;
}

wxString analysedLog()
{
    return DirHelper::getDir(DirHelper::DIR_LOGS, true) + "track.quorlog";
}

bool useFileAnalysis()
{
    // The log is written with the same 600 bytes at each use, so adding and looking up concern a
    // file of equal content.
    TempDir::writeText(analysedLog(), std::string(600, 'x'));
    FileInfo info;
    info.ftype = "QUORLOG file";
    info.fw_major = 1;
    info.rpmmax = 7200;
    info.mapmax = 180;
    info.trigerr = 0;
    info.hasGPS = 0;
    const bool stored = FileAnalyzeSQL::addData(analysedLog(), info) && FileAnalyzeSQL::isAnalyzed(analysedLog());
    FileAnalyzeSQL::close();
    return stored;
}

bool useExpressions()
{
    // Closing first makes saveExpression open the file now on disk; closing again at the end lets
    // the test replace it.
    ExpressionSQL::close();
    const bool stored = ExpressionSQL::saveExpression("boost", "map - 100") &&
                        ExpressionSQL::getExpressionByName("boost") == "map - 100";
    ExpressionSQL::close();
    return stored;
}

// The analyzer only reads its limits; the user writes them with another tool.
bool useCalcModel()
{
    // Both analyzers get the address of this table, so it is declared before them and outlives
    // them. The null symbol is enough for rpm to be listed.
    SymbolTable known;
    known["rpm"] = nullptr;
    {
        // This first analyzer meets the damaged file and is gone before the plain connection below
        // opens the same path. Without it that connection would run into the damage itself and
        // throw.
        CalcModelAnalyzer opened(&known);
    }
    {
        wxSQLite3Database db;
        db.Open(CalcModelAnalyzer::getDatabasePath());
        db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS calc_symbols (symbol_name TEXT, diff_limit_min REAL, "
                         "diff_limit_max REAL);");
        // Keeps the use repeatable: without it the second run would leave two rpm rows where one
        // is expected.
        db.ExecuteUpdate("DELETE FROM calc_symbols;");
        db.ExecuteUpdate("INSERT INTO calc_symbols VALUES ('rpm', 10, 20);");
    }
    CalcModelAnalyzer analyzer(&known);
    return analyzer.m_calcSymbols.size() == 1 && analyzer.m_calcSymbols[0].symbol_name == "rpm";
}

// The store's own database, made by a use of it, grown to many pages and then cut in half.
std::string truncatedDatabase(const Store& store)
{
    // The use has to start without a file, so that what gets cut is the store's own schema and not
    // the remains of an earlier damage.
    if (wxFileExists(store.file))
        wxRemoveFile(store.file);
    if (!store.use())
        ADD_FAILURE() << store.name << ": the store does not work on a fresh file";
    return DamagedStoreBytes::grownAndCutInHalf(store.file);
}

class DamagedStoresTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // These stores hold static state that outlives a test. TearDown runs before the members
        // are destroyed, so the files are closed while the settings folder still exists.
        RecentQuorFiles::setDatabaseDir("");
        WorkingDirDb::close();
        FileAnalyzeSQL::close();
        SQLiteRegistry::closeAll();
        ExpressionSQL::close();
    }

    SettingsDir tree;
};
}

TEST_F(DamagedStoresTest, EveryStoreKeepsADamagedFileAsideAndWorksOnAFreshOne)
{
    // The paths are worked out here, when the fixture has already set up its settings folder. The
    // two gauge rows share one use function and differ in the file that is damaged.
    const Store stores[] = {
        {"recent files", configFile("recentfiles.db"), useRecentFiles},
        {"working folders", configFile("workingdirs.db"), useWorkingDirs},
        {"dialog layout", configFile("dialogLayout.db"), useDialogLayout},
        {"reports", reportsFile(), useReports},
        {"gauges", configFile("gauges-1024x768.db"), useGaugeGroups},
        {"gauge groups", configFile("k5groups.db"), useGaugeGroups},
        {"output channels", OutputChannelSQL::getDatabasePath(), useOutputChannels},
        {"file analysis", DirHelper::getDir(DirHelper::DIR_LOGS, true) + FileAnalyzeSQL::kDatabaseName,
         useFileAnalysis},
        {"expressions and filters", ExpressionSQL::getDatabasePath(), useExpressions},
        {"calculation model", CalcModelAnalyzer::getDatabasePath(), useCalcModel},
    };
    for (const Store& store : stores)
    {
        // All three byte strings are ready before the loop writes the first one. Making the cut
        // database runs the store itself, which must not happen between the snapshot and the
        // checks below.
        const std::pair<const char*, std::string> damages[] = {
            {"random bytes", DamagedStoreBytes::random(4096, 7331)},
            {"a real database cut in half", truncatedDatabase(store)},
            {"a database of another program", DamagedStoreBytes::foreignDatabase(store.file)},
        };
        for (const auto& damage : damages)
        {
            const std::string what = std::string(store.name) + ", " + damage.first;
            TempDir::writeText(store.file, damage.second);
            // Copies from earlier damages still lie beside the file, so the new one is found as
            // the difference between this set and a later one.
            const std::set<wxString> before = SetAsideCopies::setOf(store.file);
            UserLogLines userLog;
            LogCapture log;
            ModalRecorder boxes;

            bool works = false;
            EXPECT_NO_THROW(works = store.use()) << what;
            EXPECT_TRUE(works) << what;
            // The second use runs on the fresh file and must leave it alone; setting it aside as
            // well would make two added copies and fail the size check.
            EXPECT_NO_THROW(works = store.use()) << what;
            EXPECT_TRUE(works) << what << ": again";

            std::set<wxString> added = SetAsideCopies::setOf(store.file);
            for (const wxString& old : before)
                added.erase(old);
            // Fatal, because the next line dereferences the first element, which an empty set does
            // not have.
            ASSERT_EQ(added.size(), 1u) << what;
            const wxString copy = *added.begin();
            // Compared inside EXPECT_TRUE, which keeps the binary content out of the failure
            // message.
            EXPECT_TRUE(TempDir::readText(copy) == damage.second) << what << ": the copy holds the old bytes";
            // Counts the lines that name the copy's path, over both uses together: the user learns
            // once where the old file went.
            const size_t told = std::count_if(userLog.lines.begin(), userLog.lines.end(),
                                              [&](const wxString& line) { return line.Contains(copy); });
            EXPECT_EQ(told, 1u) << what;
            EXPECT_EQ(log.countContaining("could not be read"), 1u) << what;
            EXPECT_TRUE(boxes.shown.empty()) << what;
        }
    }
}
