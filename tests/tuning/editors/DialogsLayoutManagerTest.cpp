/*
 * Checks how dialog positions and sizes are stored by title in an SQLite file and what comes back
 * on loading. The fixture opens a store on a new file in a temporary folder; its tests save
 * through the store and read back through load(), and many also look at the rows through RawDb, a
 * second connection that shows what was really written. Separate tests without the fixture cover a
 * table from before the maximized column, a file that cannot be opened and the default path.
 */
#include "tuning/editors/DialogsLayoutManager.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/DisplayHelper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The file read beside the store through SQLite's own interface.
class RawDb
{
public:
    explicit RawDb(const wxString& path)
    {
        if (sqlite3_open(path.utf8_str(), &m_db) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
    }
    // SQLite refuses to close a connection that still has unfinalized statements, which is why
    // rows() finalizes its statement before returning.
    ~RawDb() { sqlite3_close(m_db); }

    // Every row of the query, its columns joined by "|", NULL as "NULL".
    std::vector<std::string> rows(const std::string& sql)
    {
        std::vector<std::string> result;
        sqlite3_stmt* statement = nullptr;
        // On a failed prepare SQLite leaves the statement null, so the early return has nothing to
        // finalize.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return result;
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
            {
                const unsigned char* text = sqlite3_column_text(statement, i);
                // A null text pointer means SQL NULL, while an empty text gives an empty field. A
                // row of 1 and NULL becomes "1|NULL"; the first column gets no separator.
                row += (i ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(statement);
        return result;
    }
    // A failed ASSERT returns from this function only, so the calling test records the failure and
    // carries on.
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* m_db = nullptr;
};

// The -7 values are ones that no test here saves, so finding them after a load proves that the
// outputs were not written.
struct Layout
{
    wxPoint position{-7, -7};
    wxSize size{-7, -7};
    bool maximized = false;
};

class DialogsLayoutManagerTest : public ::testing::Test
{
protected:
    // Opening the store creates the file and its table, so each fixture test starts with an empty
    // layout table.
    void SetUp() override
    {
        store = std::make_unique<DialogsLayoutManager>();
        store->init(path);
    }

    Layout load(const wxString& name, bool* found = nullptr)
    {
        Layout layout;
        const bool ok = store->loadLayout(name, layout.position, layout.size, layout.maximized);
        if (found)
            *found = ok;
        return layout;
    }

    // The order of these members matters: path is built from dir, and store comes last so that it
    // is destroyed first and lets go of the file before the folder goes.
    TempDir dir;
    const wxString path = dir.file("dialogLayout.db");
    std::unique_ptr<DialogsLayoutManager> store;
};
}

TEST_F(DialogsLayoutManagerTest, CreatesTheLayoutTableWithItsColumns)
{
    ASSERT_TRUE(wxFileExists(path));
    RawDb raw(path);
    // Each expected text is name, type, not-null flag and primary key flag, in column order. The
    // word notnull is quoted because it is a keyword in SQLite.
    EXPECT_EQ(raw.rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('layout') ORDER BY cid"),
              (std::vector<std::string>{"name|VARCHAR(128)|0|0", "xpos|INTEGER|0|0", "ypos|INTEGER|0|0",
                                        "width|INTEGER|0|0", "height|INTEGER|0|0", "maximized|INTEGER(1)|0|0"}));
    EXPECT_EQ(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{"layout"});
    // The UNIQUE constraint is the only index.
    EXPECT_EQ(raw.rows("SELECT count(*) FROM sqlite_master WHERE type = 'index'"), std::vector<std::string>{"1"});
}

TEST_F(DialogsLayoutManagerTest, OneRowPerTitleInsertedThenUpdated)
{
    EXPECT_TRUE(store->saveLayout("Engine", 50, 60, 400, 300, false));
    // The second save under the same title has to replace the first row, so 70, 80 is found below
    // and not 50, 60.
    EXPECT_TRUE(store->saveLayout("Engine", 70, 80, 500, 350, false));
    EXPECT_TRUE(store->saveLayout("Other", 1, 2, 300, 200, false));
    // Reads while the store is still open, so the saves must already have been committed by the
    // time saveLayout returns.
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT * FROM layout ORDER BY name"),
              (std::vector<std::string>{"Engine|70|80|500|350|0", "Other|1|2|300|200|0"}));
    const Layout engine = load("Engine");
    EXPECT_EQ(engine.position, wxPoint(70, 80));
    EXPECT_EQ(engine.size, wxSize(500, 350));
    EXPECT_FALSE(engine.maximized);
}

TEST_F(DialogsLayoutManagerTest, QuotesAndAnEmptyTitleAreKeysLikeAnyOther)
{
    // Pasted into the SQL text, the second title would drop the table. Four rows at the end show
    // that each title was taken as a plain value.
    const wxString titles[] = {"Driver's \"view\"", "'; DROP TABLE layout; --", "", "a\\b"};
    int x = 20;
    for (const wxString& title : titles)
        EXPECT_TRUE(store->saveLayout(title, x++, 30, 300, 200, false)) << title;
    // Both loops count x up from 20 in the same order, so each title has a position of its own and
    // a mix-up between titles would show.
    x = 20;
    for (const wxString& title : titles)
    {
        bool found = false;
        const Layout layout = load(title, &found);
        EXPECT_TRUE(found) << title;
        EXPECT_EQ(layout.position, wxPoint(x++, 30)) << title;
    }
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT count(*) FROM layout"), std::vector<std::string>{"4"});
    // The empty title is third in the list, so it was saved with 20 + 2 = 22.
    EXPECT_EQ(raw.rows("SELECT xpos FROM layout WHERE name = ''"), std::vector<std::string>{"22"});
}

TEST_F(DialogsLayoutManagerTest, UnknownTitleLeavesTheOutputsAlone)
{
    // Starts as true, so the check shows that the load itself reported the miss.
    bool found = true;
    const Layout layout = load("never stored", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(layout.position, wxPoint(-7, -7));
    EXPECT_EQ(layout.size, wxSize(-7, -7));
}

TEST_F(DialogsLayoutManagerTest, MaximizedStoreKeepsTheLastNormalGeometry)
{
    // The geometry passed with a maximized save is dropped: with no earlier row, the four numbers
    // stay NULL and only the flag is stored.
    EXPECT_TRUE(store->saveLayout("Max first", 5, 6, 700, 500, true));
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT * FROM layout"), std::vector<std::string>{"Max first|NULL|NULL|NULL|NULL|1"});
    Layout layout = load("Max first");
    // The NULL numbers load as 0. That is a valid position, but a width and height of 0 are below
    // the accepted minimum and are replaced by 200 and 100.
    EXPECT_EQ(layout.position, wxPoint(0, 0));
    EXPECT_EQ(layout.size, wxSize(200, 100));
    EXPECT_TRUE(layout.maximized);

    EXPECT_TRUE(store->saveLayout("Normal first", 50, 60, 400, 300, false));
    // Over an existing row only the flag changes: 1, 1, 900, 900 is discarded and 50, 60, 400, 300
    // remains for the return to normal size.
    EXPECT_TRUE(store->saveLayout("Normal first", 1, 1, 900, 900, true));
    layout = load("Normal first");
    EXPECT_EQ(layout.position, wxPoint(50, 60));
    EXPECT_EQ(layout.size, wxSize(400, 300));
    EXPECT_TRUE(layout.maximized);

    // A normal save writes the new geometry and clears the flag.
    EXPECT_TRUE(store->saveLayout("Normal first", 51, 61, 401, 301, false));
    layout = load("Normal first");
    EXPECT_EQ(layout.position, wxPoint(51, 61));
    EXPECT_FALSE(layout.maximized);
}

TEST_F(DialogsLayoutManagerTest, LoadCorrectsAgainstThePrimaryDisplay)
{
    const wxSize display = DisplayHelper::getDisplaySize();
    const int W = display.GetWidth();
    const int H = display.GetHeight();
    // The replacement size of 200 by 100 has to fit the display, otherwise the expected values
    // below would make no sense.
    ASSERT_GT(W, 200);
    ASSERT_GT(H, 100);
    struct Case
    {
        int x, y, width, height;
        int wantX, wantY, wantWidth, wantHeight;
    };
    // Each number is corrected by itself. A position outside 0 to W - 1 or 0 to H - 1 becomes 10,
    // a width outside 100 to W becomes 200 and a height outside 50 to H becomes 100. On a display
    // 1024 wide, x = 1024 loads as 10 while 1023 is kept. The rows sit on both sides of these
    // limits.
    const Case cases[] = {
        {W, 20, 300, 200, 10, 20, 300, 200},
        {W - 1, 20, 300, 200, W - 1, 20, 300, 200},
        {-1, 20, 300, 200, 10, 20, 300, 200},
        {20, H, 300, 200, 20, 10, 300, 200},
        {20, -1, 300, 200, 20, 10, 300, 200},
        {-W, 2 * H, 300, 200, 10, 10, 300, 200},
        {0, 0, 99, 200, 0, 0, 200, 200},
        {0, 0, 100, 200, 0, 0, 100, 200},
        {0, 0, W + 1, 200, 0, 0, 200, 200},
        {0, 0, W, 200, 0, 0, W, 200},
        {0, 0, 300, 49, 0, 0, 300, 100},
        {0, 0, 300, 50, 0, 0, 300, 50},
        {0, 0, 300, H + 1, 0, 0, 300, 100},
        {0, 0, 300, H, 0, 0, 300, H},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A title for each case keeps the rows apart and lets the last check find the first case
        // again.
        const wxString name = wxString::Format("case %d", n++);
        ASSERT_TRUE(store->saveLayout(name, c.x, c.y, c.width, c.height, false));
        const Layout layout = load(name);
        EXPECT_EQ(layout.position, wxPoint(c.wantX, c.wantY)) << name;
        EXPECT_EQ(layout.size, wxSize(c.wantWidth, c.wantHeight)) << name;
    }
    // Nothing corrected is written back.
    RawDb raw(path);
    // Case 0 loaded with x = 10, yet its row still holds the W that was saved.
    EXPECT_EQ(raw.rows("SELECT xpos FROM layout WHERE name = 'case 0'"), std::vector<std::string>{std::to_string(W)});
}

TEST(DialogsLayoutManagerUpgradeTest, OldTableGainsMaximizedAndItsRowsLoadNormal)
{
    TempDir dir;
    const wxString path = dir.file("dialogLayout.db");
    {
        // The inner block builds the five-column table and closes the connection before the store
        // opens the file and adds the sixth column.
        RawDb raw(path);
        raw.exec("CREATE TABLE layout (name VARCHAR(128) UNIQUE, xpos INTEGER, ypos INTEGER, width INTEGER, "
                 "height INTEGER)");
        raw.exec("INSERT INTO layout VALUES ('Old', 30, 40, 320, 240)");
    }
    DialogsLayoutManager store;
    store.init(path);
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT type FROM pragma_table_info('layout') WHERE name = 'maximized'"),
              std::vector<std::string>{"INTEGER(1)"});
    wxPoint position;
    wxSize size;
    // Starts as true, so the row from before the column existed is seen to load as not maximized.
    bool maximized = true;
    ASSERT_TRUE(store.loadLayout("Old", position, size, maximized));
    EXPECT_EQ(position, wxPoint(30, 40));
    EXPECT_EQ(size, wxSize(320, 240));
    EXPECT_FALSE(maximized);
    // A second opening finds the column and changes nothing.
    DialogsLayoutManager again;
    again.init(path);
    // Five old columns and the added one make six, also after the second init.
    EXPECT_EQ(raw.rows("SELECT count(*) FROM pragma_table_info('layout')"), std::vector<std::string>{"6"});
}

TEST(DialogsLayoutManagerFailureTest, UnopenableFileIsReportedToTheCaller)
{
    TempDir dir;
    DialogsLayoutManager store;
    // SQLite creates a missing file but not a missing folder, so this open has to fail. The
    // exception must reach the caller.
    EXPECT_THROW(store.init(dir.file("missing-folder/dialogLayout.db")), wxSQLite3Exception);
    // A store that never opened still goes quietly, and its statements report too.
    wxPoint position;
    wxSize size;
    bool maximized = false;
    EXPECT_THROW(store.loadLayout("x", position, size, maximized), wxSQLite3Exception);
    EXPECT_THROW(store.saveLayout("x", 1, 2, 300, 200, false), wxSQLite3Exception);
}

TEST(DialogsLayoutManagerDefaultPathTest, EmptyPathPicksTheConfigurationDirectory)
{
    TempDir root;
    // Cleared before init, so that a value in the environment running the tests has no say in the
    // directory; the path must then lie under the temporary root.
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(root.path());
    DialogsLayoutManager store;
    store.init(wxString());
    EXPECT_EQ(store.getPath(), DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "dialogLayout.db");
    EXPECT_TRUE(store.getPath().StartsWith(root.path()));
    EXPECT_TRUE(wxFileExists(store.getPath()));
}
