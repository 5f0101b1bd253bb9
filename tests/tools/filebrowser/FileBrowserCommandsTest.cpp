/*
 * Drives the file browser's search, rename by GPS date, analysis, GPS export and clean-up through
 * their buttons, tools and events, then compares the list, the files on disk and the database
 * rows. Logs come from a Python generator, from the live-data helpers or from a simulated card,
 * and rows are often put straight into the folder's table so that a test starts from a chosen
 * state. Answers to modal windows are installed before the tool is pressed, since the press
 * returns only after the window has closed. Searches and analyses run on afterwards, so the tests
 * pump events until the window reports its end or the progress window is gone.
 */
#include "tools/filebrowser/FileDialogSearchDialog.h"
#include "tools/filebrowser/FileListCtrl.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "tools/filebrowser/FileOpenDlg_GPSSearch.h"
#include "tools/filebrowser/OwnBitmapComboBox.h"
#include "shell/gui/ProgressBar.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/FirmwareInfo.h"
#include "tools/filebrowser/FileAnalyzeSQL.h"
#include "tools/filebrowser/FileInfo.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/LiveDataTestSupport.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "tools/filebrowser/QuickAnalyze.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "ecudata/staticdata/SDCardLogFileWriter.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "FileBrowserFixture.h"
#include "ecusim/SdCardPersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ToolBarClicks.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The shipped tree with a writable part of its own, local time fixed to UTC.
class FileBrowserCommandsTest : public FileBrowserFixture
{
protected:
    // The zone is set before the base class sets up, and tzset() makes the C library take it over.
    // Expected seconds such as 1583280000 for midnight of 4 March 2020 hold only in UTC.
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        FileBrowserFixture::SetUp();
    }
    // The connection is closed ahead of the base class, so none to a folder of this test is
    // carried into the next.
    void TearDown() override
    {
        FileAnalyzeSQL::close();
        FileBrowserFixture::TearDown();
    }

    // An SD-card style log from the independent generator (tests/data/device).
    wxString sdCardLog(const wxString& name, const std::string& items)
    {
        const wxString path = folder + name;
        // The quotes keep the path in one piece for the shell. The items stay unquoted, so that
        // "rt:3 gps:..." reaches the script as two arguments.
        const std::string command = "/usr/bin/python3 '" + std::string(TestPaths::dataDir()) +
                                    "/device/make_sdcard_log.py' '" + path.ToStdString() + "' " + items;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    // Rows of the folder's details table for the names, as a scan would have made them.
    void detailRows(const std::vector<std::string>& names)
    {
        // A folder that has the table already keeps it and its rows; the new rows are added behind
        // them.
        std::string sql = "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY AUTOINCREMENT, fname VARCHAR(255), "
                          "fsize INTEGER, fdate INTEGER, ftype VARCHAR(255), fw_major INTEGER, fw_minor INTEGER, "
                          "fw_build INTEGER, rpmmax INTEGER, mapmax INTEGER, trigerr INTEGER, hasGPS TINYINT, "
                          "isgpsdatechk TINYINT);";
        // The figures, hasGPS and isgpsdatechk are not named and stay NULL, so the logs count as
        // neither analysed nor checked for a GPS date. Ids rise in the order of the names, which
        // the checks with ORDER BY id rely on. The names are pasted in as they are and must not
        // hold an apostrophe.
        for (const std::string& name : names)
            sql += "INSERT INTO files (fname, fsize, fdate, ftype, fw_major, fw_minor, fw_build) VALUES ('" + name +
                   "', 1, 1000, 'QUORLOG file', 1, 1, 73);";
        SqlScript::run(folder + FileInfo::kDatabaseName, sql);
    }
    // Closes the browser's own connection first, then reads the file through a separate one.
    std::vector<std::string> details(const std::string& sql)
    {
        FileAnalyzeSQL::close();
        return SqlScript::rows(folder + FileInfo::kDatabaseName, sql);
    }
    // The event goes straight to the window and its handler has run when this returns. The state
    // of the button is not looked at, so the tests check IsEnabled() separately.
    static void click(wxWindow* window, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(event);
    }
    // The browser's rename by GPS date from its tool bar, the search run to its end and OK.
    static void renameByGpsDate(FileOpenDlg& dialog);

    // The program always runs in an event loop; without one, a progress window makes a loop of
    // its own and deletes it under the yield that destroys the window.
    wxGUIEventLoop loop;
    // Declared after loop, whose address it takes: members are destroyed in reverse order, so the
    // loop is no longer the active one when it goes.
    wxEventLoopActivator activeLoop{&loop};
};

time_t todayMidnight()
{
    return wxDateTime::Today().GetTicks();
}

using Criteria = FileSearchCriteria;
}

// Works on one dialog that is never shown: the fields are filled, "=" is pressed where the row
// asks for it, and the criteria are read directly.
TEST_F(FileBrowserCommandsTest, SearchFieldsBecomeTheCriteriaTheirRowsStandFor)
{
    FileDialogSearchDialog search(nullptr);
    const auto fdateOf = [](const Criteria& c) { return c.at("fdate"); };
    // The upper date bound is the midnight that ends the chosen day, hence the start of today plus
    // 86400 seconds.
    const int32_t endOfToday = static_cast<int32_t>(todayMidnight() + 86400);
    {
        // The GPS and date criteria are there even with nothing entered. Each filled number row
        // adds one more, which is why the rows below expect a size of 3.
        const Criteria c = search.buildCriteria();
        EXPECT_EQ(c.size(), 2u) << "nothing entered";
        EXPECT_EQ(c.at("hasGPS"), std::make_pair(-1, -1));
        EXPECT_LE(fdateOf(c).first, 0);
        EXPECT_EQ(fdateOf(c).second, endOfToday);
    }
    using FS = FileDialogSearchDialog;
    // The "=" buttons are found with the ROW_ constants as index; 6 is Search and 7 is Close.
    const std::vector<int> eq = search.getButtonIds();
    ASSERT_EQ(eq.size(), 8u);
    struct Row
    {
        const char* name;
        int row;
        const char* min;
        const char* max;
        // Whether the "=" button of the row is pressed before the fields are read back.
        bool equals;
        // The fields afterwards, and the criterion (key absent when empty).
        const char* minAfter;
        const char* maxAfter;
        const char* key;
        std::pair<int32_t, int32_t> expected;
    };
    // An empty field gives the bound -1. "=" copies min to max, or max to min when min is empty,
    // so 5 and 9 become 5 and 5. Only a leading whole number is read: "1.0.73" gives 1, " +12e3"
    // gives 12 and "x7" gives 0. Numbers beyond 32 bits stop at the limits of int32_t.
    const Row rows[] = {
        {"rpm max only", FS::ROW_RPM, "", "6000", false, "", "6000", "rpmmax", {-1, 6000}},
        {"firmware min then =", FS::ROW_FIRMWARE, "1073", "", true, "1073", "1073", "firmware", {1073, 1073}},
        {"max only then =", FS::ROW_MAP, "", "90", true, "90", "90", "mapmax", {90, 90}},
        {"both filled then =", FS::ROW_SIZE, "5", "9", true, "5", "5", "fsize", {5, 5}},
        {"both empty then =", FS::ROW_TRIGGER_ERRORS, "", "", true, "", "", nullptr, {}},
        {"-1 as no bound", FS::ROW_RPM, "-1", "6000", false, "-1", "6000", "rpmmax", {-1, 6000}},
        {"typed with points", FS::ROW_FIRMWARE, "1.0.73", "", false, "1.0.73", "", "firmware", {1, -1}},
        {"beyond 32 bits", FS::ROW_SIZE, "-99999999999", "99999999999", false, "-99999999999", "99999999999",
         "fsize", {INT32_MIN, INT32_MAX}},
        {"signs, blanks, rest", FS::ROW_TRIGGER_ERRORS, " +12e3", "x7", false, " +12e3", "x7", "trigerr", {12, 0}},
    };
    for (const Row& row : rows)
    {
        // All rows share the dialog, so whatever the row before left in any field has to go first.
        for (int r : {FS::ROW_SIZE, FS::ROW_FIRMWARE, FS::ROW_RPM, FS::ROW_MAP, FS::ROW_TRIGGER_ERRORS})
        {
            search.getMinField(r)->Clear();
            search.getMaxField(r)->Clear();
        }
        // ChangeValue() sets the text without sending a text event.
        search.getMinField(row.row)->ChangeValue(row.min);
        search.getMaxField(row.row)->ChangeValue(row.max);
        if (row.equals)
            click(&search, eq[static_cast<size_t>(row.row)]);
        EXPECT_EQ(search.getMinField(row.row)->GetValue(), row.minAfter) << row.name;
        EXPECT_EQ(search.getMaxField(row.row)->GetValue(), row.maxAfter) << row.name;
        const Criteria c = search.buildCriteria();
        if (row.key)
        {
            ASSERT_EQ(c.count(row.key), 1u) << row.name;
            EXPECT_EQ(c.at(row.key), row.expected) << row.name;
        }
        // The row's own criterion and the two fixed ones; a larger size would mean that another
        // field took part.
        EXPECT_EQ(c.size(), row.key ? 3u : 2u) << row.name;
    }

    // GPS: "?", "No", "Yes".
    for (int i = 0; i < 3; ++i)
    {
        // Selections 0, 1 and 2 give -1, 0 and 1, each as both lower and upper bound.
        search.getGPSChoice()->SetSelection(i);
        EXPECT_EQ(search.buildCriteria().at("hasGPS"), std::make_pair(i - 1, i - 1));
    }
    // "=" on the dates covers the one day of "to"; no "to" date, no upper bound.
    const wxDateTime day(4, wxDateTime::Mar, 2020);
    search.getToPicker()->SetValue(day);
    // On the number rows the lower field wins, but on the dates "to" is copied into "from".
    click(&search, eq[FS::ROW_DATE]);
    EXPECT_TRUE(search.getFromPicker()->GetValue().IsSameDate(day));
    EXPECT_EQ(fdateOf(search.buildCriteria()), std::make_pair(1583280000, 1583280000 + 86400));
    // Only "to" is emptied: "from" keeps 4 March and its 1583280000, while the upper bound turns
    // to -1.
    search.getToPicker()->SetValue(wxInvalidDateTime);
    EXPECT_EQ(fdateOf(search.buildCriteria()), std::make_pair(1583280000, -1));
    click(&search, eq[FS::ROW_DATE]);
    EXPECT_EQ(fdateOf(search.buildCriteria()), std::make_pair(-1, -1)) << "from takes the empty to";
    // A character without a UTF-8 form ends the digits like any other.
    EXPECT_EQ(FileDialogSearchDialog::readNumber(wxString("12") + wxUniChar(0x110000)), 12);
}

// The return code tells whether a search was run, not whether it found anything: Search ends with
// 1 here although the results are empty.
TEST_F(FileBrowserCommandsTest, SearchEndsWithOneAndCloseOrTheCloseBoxWithMinusOne)
{
    struct Row
    {
        const char* name;
        std::function<void(FileDialogSearchDialog&)> act;
        int code;
    };
    const Row rows[] = {
        {"Search", [](FileDialogSearchDialog& d) { click(&d, d.getButtonIds()[6]); }, 1},
        {"Close", [](FileDialogSearchDialog& d) { click(&d, d.getButtonIds()[7]); }, -1},
        {"close box", [](FileDialogSearchDialog& d) { d.Close(); }, -1},
    };
    for (const Row& row : rows)
    {
        FileDialogSearchDialog search(nullptr);
        DialogTestSupport::ModalGuard guard(search, 5000);
        EXPECT_EQ(DialogTestSupport::runModal(search, [&] { row.act(search); }), row.code) << row.name;
        EXPECT_TRUE(search.getResults().empty()) << row.name;
    }
}

TEST_F(FileBrowserCommandsTest, SearchEndsWithOneAndListsTheHitsAndCloseKeepsTheListing)
{
    // Below QUOR_Files: one folder with two analysed logs.
    const wxString sessions = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + "sessions";
    wxFileName::Mkdir(sessions, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The two logs differ in their rpm, 5000 and 7000. Both files hold just "a log", so the search
    // can have these figures only from the database.
    SqlScript::run(sessions + "/" + FileInfo::kDatabaseName,
                   "CREATE TABLE files (id INTEGER PRIMARY KEY AUTOINCREMENT, fname VARCHAR(255), fsize INTEGER, "
                   "fdate INTEGER, ftype VARCHAR(255), fw_major INTEGER, fw_minor INTEGER, fw_build INTEGER, "
                   "rpmmax INTEGER, mapmax INTEGER, trigerr INTEGER, hasGPS TINYINT, isgpsdatechk TINYINT);"
                   "INSERT INTO files (fname, fsize, fdate, ftype, fw_major, fw_minor, fw_build, rpmmax, hasGPS) "
                   "VALUES ('slow.quorlog', 10, 1000, 'QUORLOG file', 1, 0, 73, 5000, 0), "
                   "('fast.quorlog', 10, 1000, 'QUORLOG file', 1, 0, 73, 7000, 1);");
    for (const char* name : {"/slow.quorlog", "/fast.quorlog"})
        TempDir::writeText(sessions + name, "a log");
    // The folder the browser opens in holds a log of another name, so a listing that was kept can
    // be told from a list of hits.
    sdCardLog("here.quorlog", "rt:1");
    detailRows({"here.quorlog"});
    FileOpenDlg dialog(nullptr, "", folder, 7);
    ASSERT_EQ(dialog.getFileNames().size(), 1u);

    struct Row
    {
        const char* name;
        std::function<void(FileDialogSearchDialog*)> act;
        // Hits stand in the list with their full path, the logs of an opened folder with their
        // bare name.
        std::vector<wxString> listed;
        bool searchResult;
    };
    const std::vector<Row> rows = {
        {"Close", [](FileDialogSearchDialog* d) { click(d, d->getButtonIds().back()); }, {"here.quorlog"}, false},
        {"close box", [](FileDialogSearchDialog* d) { d->Close(); }, {"here.quorlog"}, false},
        {"rpm above 6000",
         [](FileDialogSearchDialog* d) {
             d->getMinField(FileDialogSearchDialog::ROW_RPM)->ChangeValue("6000");
             click(d, d->getButtonIds()[6]);
         },
         {sessions + "/fast.quorlog"},
         true},
        {"no hits",
         [](FileDialogSearchDialog* d) {
             d->getMinField(FileDialogSearchDialog::ROW_RPM)->ChangeValue("99999");
             click(d, d->getButtonIds()[6]);
         },
         {},
         true},
    };
    for (const Row& row : rows)
    {
        dialog.reloadColumns();
        // Set when the search window really came up; without it the two rows that keep the listing
        // would pass even if the tool opened nothing.
        bool ran = false;
        DialogTestSupport::WhenModal<FileDialogSearchDialog> answer([&](FileDialogSearchDialog* d) {
            ran = true;
            row.act(d);
        });
        tool(dialog, FileOpenDlg::ID_SEARCH);
        EXPECT_TRUE(ran) << row.name;
        const wxArrayString names = dialog.getFileNames();
        EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), row.listed) << row.name;
        // The folder box names the search as soon as one was run, even without hits; a window
        // closed without searching leaves the folder selected.
        EXPECT_EQ(dialog.getLookIn()->GetString(static_cast<unsigned>(dialog.getLookIn()->GetSelection())) == FileOpenDlg::kSearchResultEntry, row.searchResult) << row.name;
    }
}

// A tree of logs below QUOR_Files, each folder browsed once; the search with nothing entered
// left out the root folder the browser opens in, and showed its hits folder by folder under
// a "Name" header that rises.
TEST_F(FileBrowserCommandsTest, SearchWithNoCriteriaFindsTheRootFolderAndSubFoldersListedByName)
{
    const wxString root = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true);
    // Writes a log of a full 512-byte header and a few bytes of data, so that the browser can read
    // its version.
    auto log = [](const wxString& path, const char* version) {
        std::string text = std::string("Version=") + version + "\n";
        text.resize(512, ' ');
        TempDir::writeText(path, text + "data");
    };
    // With wxPATH_MKDIR_FULL the folder "a" is made on the way to "a/b".
    for (const char* sub : {"a/b", "z"})
        wxFileName::Mkdir(root + sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    log(root + "top.quorlog", "1.0.73");
    log(root + "a/b/deep.quorlog", "1.1.0");
    log(root + "a/later.quorlog", "1.1.0");
    log(root + "z/alpha.quorlog", "1.2.0");
    // Each dialog is a temporary that lives for one statement. Opening a folder is what fills its
    // details table, and the search finds a log through that table.
    for (const char* sub : {"", "a/b", "a", "z"})
        FileOpenDlg(nullptr, "", root + sub, 7);
    // The order is that of the whole path, so the root's own log stands between those of "a" and
    // "z" and not before them.
    const std::vector<wxString> all = {root + "a/b/deep.quorlog", root + "a/later.quorlog", root + "top.quorlog",
                                       root + "z/alpha.quorlog"};
    const struct
    {
        const char* name;
        std::function<void(FileDialogSearchDialog*)> fill;
        std::vector<wxString> listed;
    } rows[] = {
        {"nothing entered", [](FileDialogSearchDialog*) {}, all},
        {"firmware 1073",
         [](FileDialogSearchDialog* d) {
             // A version is searched as one number: 1.0.73 is 1073 and 1.1.0 is 1100, so the next
             // row's upper bound of 1100 takes in both and leaves out 1.2.0.
             d->getMinField(FileDialogSearchDialog::ROW_FIRMWARE)->ChangeValue("1073");
             d->getMaxField(FileDialogSearchDialog::ROW_FIRMWARE)->ChangeValue("1073");
         },
         {root + "top.quorlog"}},
        {"firmware up to 1100",
         [](FileDialogSearchDialog* d) { d->getMaxField(FileDialogSearchDialog::ROW_FIRMWARE)->ChangeValue("1100"); },
         {root + "a/b/deep.quorlog", root + "a/later.quorlog", root + "top.quorlog"}},
    };
    FileOpenDlg dialog(nullptr, "", root, 7);
    for (const auto& row : rows)
    {
        DialogTestSupport::WhenModal<FileDialogSearchDialog> answer([&](FileDialogSearchDialog* d) {
            row.fill(d);
            click(d, d->getButtonIds()[6]);
        });
        tool(dialog, FileOpenDlg::ID_SEARCH);
        const wxArrayString names = dialog.getFileNames();
        EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), row.listed) << row.name;
        EXPECT_EQ(dialog.getSortColumn(), 0u) << row.name;
        EXPECT_TRUE(dialog.isSortAscending()) << row.name;
    }
}

namespace
{
// kOldStamp is a whole file name, kNewStamp one without its ending, so that "(1)" and the like can
// be added. Both end in a stamp of 19 characters, the part that a rename replaces.
const char* const kOldStamp = "x-003-SDCard-2011.05.20-13.45.12.quorlog";
const char* const kNewStamp = "x-003-SDCard-2011.06.01-10.20.30";
const char* const kGpsDate = "gps:2011.06.01-10.20.30";
// 2011-06-01 10:20:30 UTC.
const int kGpsSeconds = 1306923630;

// Runs a rename dialog over the folder to its end; false when it did not end in time.
bool runToEnd(FileOpenDlg_GPSSearch& search, int ms = 10000)
{
    // The results reach the window as events, so without pumping the search would never come to
    // its end.
    return EventPump::until([&] { return !search.isSearching(); }, ms);
}
}

// Needs a BoxAnswerer that says yes, as the tool asks before it opens the window. A failed ASSERT
// leaves only this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void FileBrowserCommandsTest::renameByGpsDate(FileOpenDlg& dialog)
{
    bool ran = false;
    ASSERT_TRUE(DialogTestSupport::driveModal<FileOpenDlg_GPSSearch>(
        [&] { return ToolBarClicks::click(dialog.getToolBar(), FileOpenDlg::ID_RENAME); },
        [&](FileOpenDlg_GPSSearch* search) {
            // Checked only after the modal call has returned, because OK has to be clicked in
            // either case to leave it.
            ran = runToEnd(*search, 20000);
            click(search, FileOpenDlg_GPSSearch::ID_OK);
        },
        30000));
    ASSERT_TRUE(ran);
}

TEST_F(FileBrowserCommandsTest, RenamesReplaceTheStampByTheGpsDateAndNeverAnExistingFile)
{
    struct Row
    {
        const char* name;
        std::vector<std::string> logs;
        // Files that are there already, without rows.
        std::vector<std::string> present;
        // One new name for each entry of logs, in the same order.
        std::vector<std::string> expected;
    };
    const std::string n(kNewStamp);
    // The last 19 characters before the ending give way to the date, and a name that exists gets
    // the next free number. A log that already carries the right stamp finds its own name taken
    // and becomes "(1)". "SDCard-a" has only 8 characters, so the date is added behind it, while
    // "SDCard-789012345678" has exactly 19 and is replaced as a whole.
    const std::vector<Row> rows = {
        {"plain", {kOldStamp}, {}, {n + ".quorlog"}},
        {"taken", {kOldStamp}, {n + ".quorlog"}, {n + "(1).quorlog"}},
        {"taken twice", {kOldStamp}, {n + ".quorlog", n + "(1).quorlog"}, {n + "(2).quorlog"}},
        {"same stamp twice in a run",
         {kOldStamp, "x-003-SDCard-2011.05.21-09.00.00.quorlog"},
         {},
         {n + ".quorlog", n + "(1).quorlog"}},
        {"already stamped, not marked", {n + ".quorlog"}, {}, {n + "(1).quorlog"}},
        {"shorter than 19", {"SDCard-a.quorlog"}, {}, {"SDCard-a2011.06.01-10.20.30.quorlog"}},
        {"exactly 19", {"SDCard-789012345678.quorlog"}, {}, {"2011.06.01-10.20.30.quorlog"}},
    };
    for (const Row& row : rows)
    {
        // Each row has a folder of its own, so a name taken in one is free in the next.
        TempDir scratch;
        folder = scratch.path() + "/";
        // These files have no rows in the table, so only a look at the disk can tell that their
        // names are taken.
        for (const std::string& name : row.present)
            TempDir::writeText(folder + name, "someone else's");
        for (const std::string& name : row.logs)
            sdCardLog(name, "rt:3 " + std::string(kGpsDate));
        detailRows(row.logs);
        // The search starts as the window is constructed; the window is never shown here.
        FileOpenDlg_GPSSearch search(nullptr, folder, true);
        ASSERT_TRUE(runToEnd(search)) << row.name;
        std::string text;
        for (size_t i = 0; i < row.logs.size(); ++i)
        {
            EXPECT_TRUE(wxFileExists(folder + row.expected[i])) << row.name << ": " << row.expected[i];
            // The window reports each rename on a line of its own, with full paths and in the
            // order of the table's rows.
            text += (folder + row.logs[i] + " => " + folder + row.expected[i] + "\n").ToStdString();
            // The row follows the file: it has the new name, the GPS time as its date and the mark
            // that the log was checked.
            EXPECT_EQ(details("SELECT fdate, isgpsdatechk FROM files WHERE fname = '" + row.expected[i] + "'"),
                      std::vector<std::string>{std::to_string(kGpsSeconds) + "|1"})
                << row.name;
        }
        // The content shows that no file which was there before has been overwritten.
        for (const std::string& name : row.present)
            EXPECT_EQ(TempDir::readText(folder + name), "someone else's") << row.name;
        EXPECT_EQ(search.getResultText()->GetValue().ToStdString(), text) << row.name;
        EXPECT_TRUE(search.getOkButton()->IsEnabled()) << row.name;
        EXPECT_FALSE(search.getCancelButton()->IsEnabled()) << row.name;
    }
}

// Three reasons to leave a log alone, each with its own effect on the mark: no free name, a date
// that cannot be, and a file that is gone.
TEST_F(FileBrowserCommandsTest, ALogStaysWhenItsDateCannotBeOrAllNumbersAreTaken)
{
    const std::string n(kNewStamp);
    // The plain name and the numbers 1 to 48 are all taken, 49 files in all, so no name is left
    // for the first log.
    TempDir::writeText(folder + n + ".quorlog", "taken");
    for (int i = 1; i <= 48; ++i)
        TempDir::writeText(folder + n + "(" + std::to_string(i) + ").quorlog", "taken");
    sdCardLog(kOldStamp, "rt:3 " + std::string(kGpsDate));
    // Month 13 of 2011: the date word as the ECU would send it.
    sdCardLog("z-SDCard-2011.05.20-13.45.12.quorlog", "raw:" + std::to_string(11 | 13 << 7 | 1 << 11) + ":10203");
    // Two logs that exist, a name that leads out of the folder, and a row whose file is missing.
    detailRows({kOldStamp, "z-SDCard-2011.05.20-13.45.12.quorlog", "../SDCard-outside.quorlog", "gone-SDCard.quorlog"});
    FileOpenDlg_GPSSearch search(nullptr, folder, true);
    // The missing log is still counted here; that it is gone shows only when its turn comes.
    EXPECT_EQ(search.getTotal(), 3u) << "the name leading out of the folder is no candidate";
    ASSERT_TRUE(runToEnd(search));
    EXPECT_TRUE(wxFileExists(folder + kOldStamp));
    EXPECT_TRUE(wxFileExists(folder + "z-SDCard-2011.05.20-13.45.12.quorlog"));
    EXPECT_TRUE(search.getResultText()->GetValue().Contains("all 48 numbered names are taken"));
    EXPECT_TRUE(search.getRenames().empty());
    // The impossible date counts as none; the full folder may be cleared later; the missing
    // log stays a candidate.
    EXPECT_EQ(details("SELECT fname, isgpsdatechk FROM files ORDER BY id"),
              (std::vector<std::string>{std::string(kOldStamp) + "|NULL", "z-SDCard-2011.05.20-13.45.12.quorlog|1",
                                        "../SDCard-outside.quorlog|NULL", "gone-SDCard.quorlog|NULL"}));
}

// The same log gives two results: read in part as the first of a run, it is left unmarked and can
// be found later; read in full as the second, it is renamed.
TEST_F(FileBrowserCommandsTest, TheFirstLogOfARunIsReadForItsFirstPacketsOnlyAndOfferedAgain)
{
    const char* late = "late-SDCard-2011.05.20-13.45.12.quorlog";
    // The date comes behind 150 packets, further in than the first log of a run is read. The other
    // tests place it behind 3 packets, where it is found.
    sdCardLog(late, "rt:150 " + std::string(kGpsDate));
    detailRows({late});
    {
        FileOpenDlg_GPSSearch search(nullptr, folder, true);
        ASSERT_TRUE(runToEnd(search));
        EXPECT_TRUE(wxFileExists(folder + late));
        EXPECT_EQ(details(std::string("SELECT isgpsdatechk FROM files WHERE fname = '") + late + "'"),
                  std::vector<std::string>{"NULL"})
            << "searched in part: not marked";
    }
    // Second in a run, it is read to its end.
    const char* first = "a-SDCard-2011.05.20-13.45.12.quorlog";
    // This log has no GPS date. It only takes the first place in the run, and is marked as checked
    // under its old name.
    sdCardLog(first, "rt:3");
    // The rows are made anew because the order of the ids decides which log is first: the log
    // without a date now comes before the late one.
    SqlScript::run(folder + FileInfo::kDatabaseName,
                   std::string("DELETE FROM files; INSERT INTO files (fname) VALUES ('") + first + "'), ('" + late +
                       "');");
    FileOpenDlg_GPSSearch search(nullptr, folder, true);
    ASSERT_TRUE(runToEnd(search));
    EXPECT_TRUE(wxFileExists(folder + "late-SDCard-2011.06.01-10.20.30.quorlog"));
    EXPECT_EQ(details("SELECT fname, isgpsdatechk FROM files ORDER BY id"),
              (std::vector<std::string>{std::string(first) + "|1", "late-SDCard-2011.06.01-10.20.30.quorlog|1"}));
}

TEST_F(FileBrowserCommandsTest, ProgressCountsTheSearchedLogsAndCancelKeepsTheRestUntouched)
{
    // Eight logs; progress when each result comes, before it is handled.
    std::vector<std::string> names;
    // None of these logs has a GPS date, so the run marks them without renaming any.
    for (int i = 0; i < 8; ++i)
    {
        names.push_back("l" + std::to_string(i) + "-SDCard-2011.05.20-13.45.12.quorlog");
        sdCardLog(names.back(), "rt:2");
    }
    detailRows(names);
    {
        FileOpenDlg_GPSSearch search(nullptr, folder, true);
        std::vector<wxString> shown;
        // Handlers bound later are called earlier, so this one sees the bar before the window has
        // dealt with the result. Skip() passes the event on; without it the search would not go
        // forward.
        search.Bind(wxEVT_GENERAL, [&](GeneralEvent& e) {
            shown.push_back(search.getProgressBar()->getText());
            e.Skip();
        });
        ASSERT_TRUE(runToEnd(search));
        ASSERT_EQ(shown.size(), 8u);
        // When the fourth result arrives three logs are done, and 3 / 8 is 37.5 %.
        EXPECT_EQ(shown[3], "37.5 %") << "3 of 8";
        EXPECT_EQ(search.getProgressBar()->getText(), "100.0 %");
        // A log that was read in full and has no date is marked too, so the next run passes it
        // over.
        EXPECT_EQ(details("SELECT count(*) FROM files WHERE isgpsdatechk = 1"), std::vector<std::string>{"8"});
    }

    // Cancel while the second of three is read: the first is renamed in both databases.
    TempDir other;
    folder = other.path() + "/";
    const std::string a = kOldStamp, b = "b-SDCard-2011.05.20-13.45.12.quorlog", c = "c-SDCard-2011.05.20-13.45.12.quorlog";
    sdCardLog(a, "rt:3 " + std::string(kGpsDate));
    // The many packets keep the second log in work long enough for Cancel to arrive before its
    // end.
    sdCardLog(b, "rt:600000 " + std::string(kGpsDate));
    sdCardLog(c, "rt:3 " + std::string(kGpsDate));
    detailRows({a, b, c});
    // The list of recent files gets the log that will be renamed and one that will not, to show
    // that only the first entry changes.
    RecentQuorFiles::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG));
    RecentQuorFiles::updateFile(folder + a, true);
    RecentQuorFiles::updateFile(folder + b, true);
    RecentQuorFiles::close();
    FileOpenDlg_GPSSearch search(nullptr, folder, true);
    int results = 0;
    // This handler runs ahead of the window's own. The click is therefore queued with CallAfter(),
    // and comes when the first result has been handled and the second log has begun.
    search.Bind(wxEVT_GENERAL, [&](GeneralEvent& e) {
        // After the first result is handled, the second log is being read.
        if (++results == 1)
            search.CallAfter([&] { click(&search, FileOpenDlg_GPSSearch::ID_CANCEL); });
        e.Skip();
    });
    ASSERT_TRUE(runToEnd(search, 20000));
    EXPECT_TRUE(search.getResultText()->GetValue().EndsWith("Aborted\n"));
    EXPECT_TRUE(search.getOkButton()->IsEnabled());
    EXPECT_FALSE(search.getCancelButton()->IsEnabled());
    // The log that was being read counts as pending, as does the one that was not begun.
    EXPECT_EQ(search.getPending().size(), 2u);
    EXPECT_TRUE(wxFileExists(folder + kNewStamp + ".quorlog"));
    EXPECT_TRUE(wxFileExists(folder + b));
    EXPECT_TRUE(wxFileExists(folder + c));
    // The two pending logs keep their names and stay unmarked, so a later run offers them again.
    EXPECT_EQ(details("SELECT fname, isgpsdatechk FROM files ORDER BY id"),
              (std::vector<std::string>{std::string(kNewStamp) + ".quorlog|1", b + "|NULL", c + "|NULL"}));
    EXPECT_EQ(SqlScript::rows(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "recentfiles.db",
                              "SELECT fname FROM recentfiles ORDER BY fname"),
              (std::vector<std::string>{(folder + b).ToStdString(), (folder + kNewStamp + ".quorlog").ToStdString()}));
}

// Closing the window has to end the search as Cancel does, without losing the rename that was
// already made on disk.
TEST_F(FileBrowserCommandsTest, ClosingTheRenameWindowWhileSearchingStillWritesTheRenames)
{
    const std::string b = "b-SDCard-2011.05.20-13.45.12.quorlog";
    sdCardLog(kOldStamp, "rt:3 " + std::string(kGpsDate));
    sdCardLog(b, "rt:600000");
    detailRows({kOldStamp, b});
    FileOpenDlg_GPSSearch search(nullptr, folder, true);
    int results = 0;
    // Queued as in the cancel test, so that the window closes only after the first rename is done.
    search.Bind(wxEVT_GENERAL, [&](GeneralEvent& e) {
        if (++results == 1)
            search.CallAfter([&] { search.Close(); });
        e.Skip();
    });
    ASSERT_TRUE(runToEnd(search, 20000));
    // The second log was not read to its end and stays unmarked.
    EXPECT_EQ(details("SELECT fname, isgpsdatechk FROM files ORDER BY id"),
              (std::vector<std::string>{std::string(kNewStamp) + ".quorlog|1", b + "|NULL"}));
    EXPECT_TRUE(wxFileExists(folder + kNewStamp + ".quorlog"));
}

TEST_F(FileBrowserCommandsTest, WithoutCandidatesTheRenameWindowSaysSoAndWritesNothing)
{
    // A candidate needs "SDCard" in its name and a row that is not marked yet. The first log fails
    // by its mark, set below, the second by its name, though both hold a GPS date.
    sdCardLog("checked-SDCard-2011.05.20-13.45.12.quorlog", "rt:1 " + std::string(kGpsDate));
    sdCardLog("plain.quorlog", "rt:1 " + std::string(kGpsDate));
    detailRows({"checked-SDCard-2011.05.20-13.45.12.quorlog", "plain.quorlog"});
    SqlScript::run(folder + FileInfo::kDatabaseName, "UPDATE files SET isgpsdatechk = 1 WHERE fname LIKE '%SDCard%';");
    // The whole database file is compared byte by byte, so a write that leaves the rows as they
    // are could show up as well.
    const std::string before = TempDir::readText(folder + FileInfo::kDatabaseName);
    // The second folder is not made by this test; looking into it must not leave a database behind
    // either.
    for (const wxString& where : {folder, wxString(docs.path() + "/empty/")})
    {
        FileOpenDlg_GPSSearch search(nullptr, where, true);
        EXPECT_FALSE(search.isSearching());
        EXPECT_EQ(search.getProgressBar()->getText(), "100.0 %");
        EXPECT_EQ(search.getResultText()->GetValue(), "No quorlog files found / No files to rename");
        EXPECT_TRUE(search.getOkButton()->IsEnabled());
        EXPECT_FALSE(search.getCancelButton()->IsEnabled());
    }
    EXPECT_EQ(TempDir::readText(folder + FileInfo::kDatabaseName), before);
    EXPECT_FALSE(wxFileExists(docs.path() + "/empty/" + FileInfo::kDatabaseName));
    // The database of recent files is not created when there is nothing to rename.
    EXPECT_FALSE(wxFileExists(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "recentfiles.db"));
}

TEST_F(FileBrowserCommandsTest, TheRenameToolAsksFirstAndRunsTheWindowOnTheShownFolder)
{
    sdCardLog(kOldStamp, "rt:3 " + std::string(kGpsDate));
    detailRows({kOldStamp});
    FileOpenDlg dialog(nullptr, "", folder, 7);
    {
        // In a block of its own, so this answerer is gone before the one that says yes is
        // installed.
        DialogTestSupport::BoxAnswerer no(wxID_NO);
        tool(dialog, FileOpenDlg::ID_RENAME);
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_TRUE(no.shown[0].StartsWith("If GPS data exists in a log, the QuorTune tries\n"));
        EXPECT_TRUE(wxFileExists(folder + kOldStamp)) << "No opens nothing";
    }
    DialogTestSupport::BoxAnswerer yes(wxID_YES);
    bool shown = false;
    DialogTestSupport::WhenModal<FileOpenDlg_GPSSearch> answer([&](FileOpenDlg_GPSSearch* d) {
        shown = true;
        EXPECT_EQ(d->GetTitle(), "Rename files by GPS data");
        // The search is left to finish before OK, so the rename is on disk when tool() returns and
        // the list is compared.
        EXPECT_TRUE(runToEnd(*d));
        click(d, FileOpenDlg_GPSSearch::ID_OK);
    });
    tool(dialog, FileOpenDlg::ID_RENAME);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(wxFileExists(folder + kNewStamp + ".quorlog"));
    const wxArrayString names = dialog.getFileNames();
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()), std::vector<wxString>{wxString(kNewStamp) + ".quorlog"})
        << "listed under its new name once the window closes";
}

namespace
{
// rpm in tenths (two bytes), map, the trigger-error flag.
VORUPacket browserEngineFrame(int rpmTenths, int map, int triggerError)
{
    // Byte 0 is unused and the high byte of the rpm comes first. 2500 tenths are sent as 9 and
    // 196, since 9 * 256 + 196 = 2500, and are shown as 250 rpm.
    const LogHistoryTestSupport::Bytes frame = {0, static_cast<uint8_t>(rpmTenths >> 8), static_cast<uint8_t>(rpmTenths),
                         static_cast<uint8_t>(map), static_cast<uint8_t>(triggerError)};
    return LiveDataTestSupport::realtimeFrame(1, frame);
}

// The program's log history over an engine table, registered as the program registers it.
class ProgramHistory
{
public:
    ProgramHistory()
    {
        // Offset, length and factor have to match the bytes of browserEngineFrame(): rpm at 1 with
        // two bytes and 0.1, the map at 3, the flag at 4.
        LiveDataTestSupport::addChannel(table, "rpm", 1, 2, 0.1);
        LiveDataTestSupport::addChannel(table, "map", 3, 1);
        LiveDataTestSupport::addChannel(table, "isTriggerError", 4, 1);
        LiveDataTestSupport::dependencies(table);
        // The context is shared by the whole process, so one left by an earlier test is used
        // again.
        context = QuorContext::getInstance() ? QuorContext::getInstance() : QuorContext::createInstance();
        // Clears the name first, so that nothing an earlier test registered is found under it.
        context->setObject("LogHistoryBase", nullptr);
        history.reset(LogHistoryMgr::createInstance(&rt, &st, &table));
    }
    // The history goes while the objects it was given pointers to still exist. The context
    // outlives this object, so its entry is cleared afterwards.
    ~ProgramHistory()
    {
        history.reset();
        context->setObject("LogHistoryBase", nullptr);
    }
    SymbolMgr table;
    RTDataMgrFacade rt;
    STDataMgrFacade st;
    QuorContext* context = nullptr;
    std::unique_ptr<LogHistoryMgr> history;
};

// What the browser's analysis tells, with where the run stood then.
class RunWatcher : public ObserverBase
{
public:
    // Holds a reference to the dialog, which must outlive it. The tests take the watcher off the
    // process again before it goes out of scope.
    RunWatcher(FileOpenDlg& dialog, std::function<void(int)> onFinished = nullptr)
        : m_dialog(dialog), m_onFinished(std::move(onFinished))
    {
    }
    // Only the end of a log's analysis counts; other notices are dropped. The state is recorded
    // before the callback runs, so what the callback does cannot change the entry for that log.
    void notify(const wxString& text) override
    {
        if (text != "qaFinished")
            return;
        indexes.push_back(m_dialog.getAnalysisIndex());
        // -1 stands for no progress window.
        bar.push_back(m_dialog.getAnalysisProgress() ? m_dialog.getAnalysisProgress()->GetValue() : -1);
        onGuiThread.push_back(wxThread::IsMain());
        // The callback gets the number of logs finished so far, counted from 1.
        if (m_onFinished)
            m_onFinished(static_cast<int>(indexes.size()));
    }
    // The three lists grow together: entry i of each belongs to the i-th finished log.
    std::vector<int> indexes;
    std::vector<int> bar;
    std::vector<bool> onGuiThread;

private:
    FileOpenDlg& m_dialog;
    std::function<void(int)> m_onFinished;
};

// Finds a column by its title, so the tests do not depend on the order of the columns. The -1 for
// an unknown title is ruled out by the callers before they use the index.
int columnNamed(FileOpenDlg& dialog, const wxString& name)
{
    for (size_t i = 0; i < dialog.getColumns().size(); ++i)
        if (dialog.getColumns()[i]->name == name)
            return static_cast<int>(i);
    return -1;
}
}

TEST_F(FileBrowserCommandsTest, AnalyseAllPassesOverDoneAndMissingLogsAndListsTheNewFigures)
{
    ProgramHistory program;
    using LogHistoryTestSupport::writeLog;
    writeLog(folder + "a.quorlog", {browserEngineFrame(1000, 40, 0), browserEngineFrame(2500, 60, 1)});
    writeLog(folder + "b.quorlog", {browserEngineFrame(1000, 40, 0)});
    writeLog(folder + "c.quorlog", {browserEngineFrame(3000, 70, 0)});
    writeLog(folder + "d.quorlog", {browserEngineFrame(4000, 80, 1), browserEngineFrame(4000, 80, 1)});
    writeLog(folder + "e.quorlog", {browserEngineFrame(5000, 90, 0)});
    // The rows are made in the order of the names, so the logs stand at positions 0 to 4 of the
    // queue.
    detailRows({"a.quorlog", "b.quorlog", "c.quorlog", "d.quorlog", "e.quorlog"});
    // All four figures are set, zeros included, so log c counts as analysed. Its file holds 300
    // rpm, so 4242 in the list shows that it was not read again.
    FileInfo done;
    done.rpmmax = 4242;
    done.mapmax = 1;
    done.trigerr = 0;
    done.hasGPS = 0;
    ASSERT_TRUE(FileAnalyzeSQL::addData(folder + "c.quorlog", done));
    FileOpenDlg dialog(nullptr, "", folder, 7);
    ModalRecorder boxes(wxID_OK);
    tool(dialog, FileOpenDlg::ID_ANALYZE);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Current log file (if any opened) will be closed.\nThe analyzis may take a while");
    // The tool has returned, but the run has only begun; the events pumped below carry it on.
    ASSERT_NE(dialog.getAnalysisProcess(), nullptr);
    // The second log vanishes while the first is analysed.
    RunWatcher watcher(dialog, [&](int finished) {
        if (finished == 1)
            wxRemoveFile(folder + "b.quorlog");
    });
    dialog.getAnalysisProcess()->addObserver(&watcher);
    // The progress window goes away at the end of the run, which makes its absence the sign to
    // wait for.
    ASSERT_TRUE(EventPump::until([&] { return dialog.getAnalysisProgress() == nullptr; }, 20000));
    dialog.getAnalysisProcess()->removeObserver(&watcher);

    // Queue positions 1 (missing) and 2 (analysed before) were passed over, and the bar
    // counted them.
    EXPECT_EQ(watcher.indexes, (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(watcher.bar, (std::vector<int>{0, 3, 4}));
    // The analysis reports its end on the GUI thread, so an observer may touch windows, as the
    // abort test does.
    EXPECT_EQ(watcher.onGuiThread, (std::vector<bool>{true, true, true}));
    EXPECT_NE(InfoWindow::findOpen("All files have been analyzed", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    const int rpm = columnNamed(dialog, "RPM Max");
    const int map = columnNamed(dialog, "MAP Max");
    ASSERT_GE(rpm, 0);
    ASSERT_GE(map, 0);
    std::vector<std::string> cells;
    for (long row = 0; row < dialog.getList()->GetItemCount(); ++row)
        cells.push_back((dialog.getList()->GetItemText(row, 0) + " " + dialog.getList()->GetItemText(row, rpm) + " " +
                         dialog.getList()->GetItemText(row, map)).ToStdString());
    // The figures are the highest of each log: a has 1000 and 2500 tenths with maps 40 and 60,
    // hence 250 and 60. The vanished log b is no longer listed.
    EXPECT_EQ(cells, (std::vector<std::string>{"a.quorlog 250 60", "c.quorlog 4242 1", "d.quorlog 400 80",
                                               "e.quorlog 500 90"}));
    EXPECT_EQ(dialog.getSortColumn(), 0u);
    EXPECT_TRUE(dialog.isSortAscending());
    // The program's history keeps the last analysed log.
    EXPECT_EQ(program.history->getFileName(), folder + "e.quorlog");
}

TEST_F(FileBrowserCommandsTest, AbortStopsAfterTheLogBeingAnalysedAndCancelTouchesNothing)
{
    ProgramHistory program;
    std::vector<std::string> names;
    for (int i = 1; i <= 5; ++i)
    {
        names.push_back("log" + std::to_string(i) + ".quorlog");
        // Log i has i * 100 rpm, so each figure in the table can be traced to its log.
        LogHistoryTestSupport::writeLog(folder + names.back(), {browserEngineFrame(1000 * i, 10 * i, 0)});
    }
    detailRows(names);
    FileOpenDlg dialog(nullptr, "", folder, 7);
    const std::string before = TempDir::readText(folder + FileInfo::kDatabaseName);
    {
        ModalRecorder cancel(wxID_CANCEL);
        tool(dialog, FileOpenDlg::ID_ANALYZE);
        EXPECT_EQ(cancel.shown.size(), 1u);
        EXPECT_EQ(dialog.getAnalysisProgress(), nullptr);
        EXPECT_EQ(dialog.getAnalysisProcess(), nullptr);
        // Gives a run that was started in spite of Cancel the time to show itself in the database.
        EventPump::forMs(100);
        EXPECT_EQ(TempDir::readText(folder + FileInfo::kDatabaseName), before);
    }
    ModalRecorder boxes(wxID_OK);
    tool(dialog, FileOpenDlg::ID_ANALYZE);
    ASSERT_NE(dialog.getAnalysisProcess(), nullptr);
    // Abort is pressed while the second log is analysed, before the window hears of its end.
    RunWatcher watcher(dialog, [&](int finished) {
        if (finished == 2)
            DialogTestSupport::press(*dialog.getAnalysisProgress(), wxID_CANCEL);
    });
    // The run begins with the events pumped below, so an observer added after the tool has
    // returned still hears of the first log.
    dialog.getAnalysisProcess()->addObserver(&watcher);
    ASSERT_TRUE(EventPump::until([&] { return dialog.getAnalysisProgress() == nullptr; }, 20000));
    // Goes on for a while after the window has closed, so that a third log begun after the abort
    // would appear in the watcher's list.
    EventPump::forMs(200);
    dialog.getAnalysisProcess()->removeObserver(&watcher);
    EXPECT_EQ(watcher.indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(InfoWindow::findOpen("All files have been analyzed", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
    // The log in work at the abort is finished and its figures are stored; only the three after it
    // stay NULL.
    EXPECT_EQ(details("SELECT fname, rpmmax FROM files ORDER BY fname"),
              (std::vector<std::string>{"log1.quorlog|100", "log2.quorlog|200", "log3.quorlog|NULL", "log4.quorlog|NULL",
                                        "log5.quorlog|NULL"}));
    // The database has 200 for log2 by now, but the list still shows what it read before the run,
    // as an aborted run does not refresh it.
    const int rpm = columnNamed(dialog, "RPM Max");
    ASSERT_GE(rpm, 0);
    EXPECT_EQ(dialog.getList()->GetItemText(1, rpm), "") << "not listed again";
}

TEST_F(FileBrowserCommandsTest, AnalyseAllWithoutLogsOpensAndClosesItsWindowSilently)
{
    ProgramHistory program;
    FileOpenDlg dialog(nullptr, "", folder, 7);
    ModalRecorder boxes(wxID_OK);
    tool(dialog, FileOpenDlg::ID_ANALYZE);
    // The question comes before the folder is looked through, so it is asked even when there is
    // nothing to analyse. The count must still be 1 after the pumping below.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(dialog.getAnalysisProgress(), nullptr);
    EventPump::forMs(100);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(InfoWindow::findOpen("All files have been analyzed", INFO_WINDOW_INFORMATION_NOTICE), nullptr);
}

TEST_F(FileBrowserCommandsTest, GpsExportWritesTheTrackAndThePictureBesideTheLog)
{
    ProgramHistory program;
    using LogHistoryTestSupport::gpsFix;
    using LogHistoryTestSupport::record;
    // Three different positions, each followed by a record, make up a track; the second log has a
    // record but no position.
    LogHistoryTestSupport::writeLog(folder + "lap.quorlog",
                                    {gpsFix(10000000, 10000000), record(1000), gpsFix(10000000, 10003000), record(1000),
                                     gpsFix(10003000, 10003000), record(1000)});
    LogHistoryTestSupport::writeLog(folder + "still.quorlog", {record(1000)});
    detailRows({"lap.quorlog", "still.quorlog"});
    FileOpenDlg dialog(nullptr, "", folder, 7);
    // Each click of the tool pops the menu up; Escape closes it.
    dialog.Show();
    wxMenu* shownMenu = nullptr;
    // The menu blocks the click until it is closed. Escape is queued, not sent at once, because
    // the menu is only about to open while this event is handled.
    dialog.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        shownMenu = e.GetMenu();
        dialog.CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
        e.Skip();
    });
    std::vector<wxMenu*> popped;
    for (int click = 0; click < 2; ++click)
    {
        shownMenu = nullptr;
        tool(dialog, FileOpenDlg::ID_EXPORT_GPS);
        popped.push_back(shownMenu);
    }
    wxMenu* menu = dialog.getGPSExportMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(popped, (std::vector<wxMenu*>{menu, menu})) << "made at the first click, then kept";
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Export to KML format");
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "Export to GPX format");

    struct Row
    {
        const char* log;
        int id;
        // The endings of the files expected beside the log, in the order in which they are looked
        // for below: kml, gpx, png.
        std::vector<wxString> written;
        size_t boxes;
    };
    const Row rows[] = {
        {"lap", FileOpenDlg::ID_EXPORT_KML, {"kml", "png"}, 1},
        {"lap", FileOpenDlg::ID_EXPORT_GPX, {"gpx", "png"}, 1},
        // A log without GPS positions writes nothing and says so.
        {"still", FileOpenDlg::ID_EXPORT_KML, {}, 1},
    };
    for (const Row& row : rows)
    {
        // Both export formats write the picture, so one left from the row before would hide that
        // it was not written again.
        for (const char* ext : {"kml", "gpx", "png"})
            wxRemoveFile(folder + row.log + "." + ext);
        ASSERT_TRUE(dialog.selectFile(wxString(row.log) + ".quorlog"));
        ModalRecorder boxes(wxID_OK);
        // The menu choice is sent straight to the dialog; the menu itself is not opened for it.
        wxCommandEvent choice(wxEVT_MENU, row.id);
        choice.SetEventObject(menu);
        dialog.GetEventHandler()->ProcessEvent(choice);
        std::vector<wxString> written;
        for (const char* ext : {"kml", "gpx", "png"})
            if (wxFileExists(folder + row.log + "." + ext))
                written.push_back(ext);
        EXPECT_EQ(written, row.written) << row.log << " " << row.id;
        ASSERT_EQ(boxes.shown.size(), row.boxes);
        if (row.boxes)
        {
            // The message about the log must come exactly when nothing was written; otherwise it
            // is the one about success.
            EXPECT_EQ(boxes.shown[0].message.StartsWith("The log "), row.written.empty()) << boxes.shown[0].message;
            if (!row.written.empty())
            {
                EXPECT_EQ(boxes.shown[0].message, "Conversion done");
            }
        }
        for (const wxString& ext : written)
        {
            // xmllint with --noout prints nothing for a well-formed file and ends with 0. The
            // picture is not XML and is left out of this check.
            const std::string check = ("xmllint --noout '" + folder + row.log + "." + ext + "'").ToStdString();
            if (ext != "png")
            {
                EXPECT_EQ(std::system(check.c_str()), 0) << check;
            }
        }
    }
}

TEST_F(FileBrowserCommandsTest, CleanUpPulsesPerRowAndClosesItsWindowAtTheEnd)
{
    sdCardLog("kept.quorlog", "rt:1");
    detailRows({"kept.quorlog"});
    FileOpenDlg dialog(nullptr, "", folder, 7);
    // Rows of vanished files, after the listing that would drop them.
    SqlScript::run(folder + FileInfo::kDatabaseName,
                   "INSERT INTO files (fname) VALUES ('gone1.quorlog'), ('gone2.quorlog');");
    std::vector<std::string> seen;
    // Bound after the dialog's own handlers and so called before them: it notes whether the
    // progress window is there before the event is handled.
    dialog.Bind(wxEVT_GENERAL, [&](GeneralEvent& e) {
        seen.push_back(e.getText().ToStdString() + (dialog.getCleanProgress() ? " shown" : " none"));
        e.Skip();
    });
    tool(dialog, FileOpenDlg::ID_CLEAN);
    // One pulse for each of the three rows, the kept one and the two vanished, and then the end.
    // The window is still there when the end is announced and gone when tool() returns.
    EXPECT_EQ(seen, (std::vector<std::string>{"CLEANDB_P shown", "CLEANDB_P shown", "CLEANDB_P shown",
                                              "CLEANDB_D shown"}));
    EXPECT_EQ(dialog.getCleanProgress(), nullptr);
    EXPECT_EQ(details("SELECT fname FROM files"), std::vector<std::string>{"kept.quorlog"});
}

// Follows one rename through all the places where the old names could linger: the disk, the list,
// the name field and the table.
TEST_F(FileBrowserCommandsTest, RenamingByGpsListsTheNewNamesTakesTheTriggerLogAlongAndRecordsTheGps)
{
    const std::string stem = "x-003-SDCard-2011.05.20-13.45.12";
    const wxString log = sdCardLog(stem + ".quorlog", "rt:3 " + std::string(kGpsDate));
    // The trigger log of the same recording: a log's header, no GPS of its own.
    TempDir::writeText(folder + stem + ".triggerlog", TempDir::readText(log).substr(0, 512));
    // Another card log of another recording, with no trigger log.
    sdCardLog("y-004-SDCard-2011.05.20-14.00.00.quorlog", "rt:2 gps:2011.06.02-08.00.00");

    FileOpenDlg dialog(nullptr, "", folder, 7);
    dialog.Show();
    const wxArrayString before = dialog.getFileNames();
    ASSERT_EQ(std::vector<wxString>(before.begin(), before.end()),
              (std::vector<wxString>{stem + ".quorlog", stem + ".triggerlog", "y-004-SDCard-2011.05.20-14.00.00.quorlog"}));
    // Puts the old name into the name field, which has to be empty again once that file is gone.
    ASSERT_TRUE(dialog.selectFile(stem + ".quorlog"));

    DialogTestSupport::BoxAnswerer yes(wxID_YES);
    ASSERT_NO_FATAL_FAILURE(renameByGpsDate(dialog));
    ASSERT_EQ(yes.shown.size(), 1u);

    const std::string n(kNewStamp);
    // The trigger log takes the date of the log with the same stem, while y-004 has its own, 2
    // June 2011 at 08:00, or 1307001600 in the table. Only the logs whose own GPS date was read
    // get hasGPS 1; the trigger log keeps NULL.
    const std::vector<std::string> renamed = {n + ".quorlog", n + ".triggerlog", "y-004-SDCard-2011.06.02-08.00.00.quorlog"};
    for (const std::string& name : renamed)
        EXPECT_TRUE(wxFileExists(folder + name)) << name;
    for (const wxString& name : before)
        EXPECT_FALSE(wxFileExists(folder + name)) << name;
    // The list shows the files under the names they have now, and the name chosen before is
    // gone with its file.
    const wxArrayString after = dialog.getFileNames();
    EXPECT_EQ(std::vector<wxString>(after.begin(), after.end()), std::vector<wxString>(renamed.begin(), renamed.end()));
    EXPECT_EQ(dialog.getFileNameField()->GetValue(), "");
    // The database holds the new names; a log whose GPS date was read holds GPS data.
    EXPECT_EQ(details("SELECT fname, fdate, hasGPS, isgpsdatechk FROM files ORDER BY fname"),
              (std::vector<std::string>{n + ".quorlog|" + std::to_string(kGpsSeconds) + "|1|1",
                                        n + ".triggerlog|" + std::to_string(kGpsSeconds) + "|NULL|1",
                                        "y-004-SDCard-2011.06.02-08.00.00.quorlog|1307001600|1|1"}));
}

TEST_F(FileBrowserCommandsTest, ACardLogOfTheSimulatedK5AndItsTriggerLogTakeTheirGpsDateTogether)
{
    // The simulated K5's card log with GPS frames, saved as the card window saves it: the log
    // and its trigger log under one stem that ends with the time of the save.
    const SdCardPersona::Bytes card = SdCardPersona::sampleImage(10400);
    const SdCardPersona::SampleLog& framed = SdCardPersona::sampleLogs().back();
    ASSERT_EQ(framed.kind, 2);
    FirmwareInfo ecu;
    ecu.setDevice(1);
    ecu.setVersionString("1.4.0");
    ecu.setSerialNumber("v2.1_u014000");
    SDCardLogFileWriter writer(ecu, nullptr, nullptr);
    writer.setFilePosition(2);
    // Blocks have 512 bytes and lastBlock belongs to the log, hence the + 1. Blocks 2 to 4, for
    // example, would start at byte 1024 and be 2560 - 1024 = 1536 bytes long.
    const size_t from = framed.firstBlock * 512u;
    ASSERT_TRUE(writer.saveFramedLog(card.data() + from, (framed.lastBlock + 1) * 512u - from)) << writer.getError();
    const wxFileName log(writer.getLogPath());
    const wxFileName trigger(writer.getTriggerLogPath());
    ASSERT_TRUE(log.FileExists() && trigger.FileExists());
    // The shared stem is what ties the trigger log to its log in the rename.
    ASSERT_EQ(log.GetName(), trigger.GetName());

    // The writer chose the place, so folder is moved there; details() then reads the table of that
    // folder.
    folder = log.GetPath() + "/";
    FileOpenDlg dialog(nullptr, "", folder, 7);
    dialog.Show();
    ASSERT_EQ(dialog.getFileNames().size(), 2u);
    DialogTestSupport::BoxAnswerer yes(wxID_YES);
    ASSERT_NO_FATAL_FAILURE(renameByGpsDate(dialog));

    // The card's first GPS fix: 2 January 2027, 14:30:00, in place of the save's stamp.
    const wxString stem = log.GetName().Left(log.GetName().size() - 19) + "2027.01.02-14.30.00";
    const std::vector<wxString> renamed = {stem + ".quorlog", stem + ".triggerlog"};
    const wxArrayString listed = dialog.getFileNames();
    EXPECT_EQ(std::vector<wxString>(listed.begin(), listed.end()), renamed);
    for (const wxString& name : renamed)
        EXPECT_TRUE(wxFileExists(folder + name)) << name;
    EXPECT_FALSE(log.FileExists());
    EXPECT_FALSE(trigger.FileExists());
    // The time is built as local time, which SetUp() has fixed to UTC, the zone of the GPS date.
    const std::string when = std::to_string(wxDateTime(2, wxDateTime::Jan, 2027, 14, 30, 0).GetTicks());
    EXPECT_EQ(details("SELECT fname, fdate, hasGPS, isgpsdatechk FROM files ORDER BY fname"),
              (std::vector<std::string>{(stem + ".quorlog|").ToStdString() + when + "|1|1",
                                        (stem + ".triggerlog|").ToStdString() + when + "|NULL|1"}));
}
