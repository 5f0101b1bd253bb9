/*
 * Keeps one row per window name in an SQLite table and gives back a position and size corrected
 * against the display. init has to run first, because it opens the database that saveLayout and
 * loadLayout share through m_db. saveLayout looks for the row and then picks an insert or an
 * update; loadLayout reads the row and corrects it before handing it out. The create, lookup,
 * write and load statements run inside Guard along with their SQL text.
 */
#include "tuning/editors/DialogsLayoutManager.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "shell/gui/DisplayHelper.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "foundation/sqlite/wxSqliteHelper.h"

namespace
{
// UNIQUE limits each name to one row, so the updates change a single row and loadLayout needs only
// the first one.
const char* const kCreate = "CREATE TABLE IF NOT EXISTS layout (name VARCHAR(128) UNIQUE, xpos INTEGER, ypos INTEGER, "
                            "width INTEGER, height INTEGER, maximized INTEGER(1))";
const char* const kExists = "SELECT xpos FROM layout WHERE name = ?";
const char* const kInsertMaximized = "INSERT INTO layout (name, maximized) VALUES (?, 1)";
const char* const kUpdateMaximized = "UPDATE layout SET maximized = 1 WHERE name = ?";
const char* const kInsert = "INSERT INTO layout (name, xpos, ypos, width, height, maximized) VALUES (?, ?, ?, ?, ?, 0)";
const char* const kUpdate = "UPDATE layout SET xpos = ?, ypos = ?, width = ?, height = ?, maximized = 0 WHERE name = ?";
const char* const kLoad = "SELECT * FROM layout WHERE name = ?";
}

DialogsLayoutManager::~DialogsLayoutManager()
{
    // The store goes with its owner, often while the program shuts down: nothing may escape.
    try
    {
        if (m_db.IsOpen())
            m_db.Close();
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "DialogsLayoutManager::~DialogsLayoutManager() " + e.GetMessage());
    }
}

void DialogsLayoutManager::init(const wxString& path)
{
    // The file name is appended directly, so the directory has to end in a path separator.
    m_dbPath = path.empty() ? DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "dialogLayout.db" : path;
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add("layout");
    wxSqliteHelper::OpenStore(m_db, m_dbPath, shape);
    // Another copy of the program may create it between the look and the statement.
    wxSQLite3ExceptionEx::Guard(&m_db, kCreate, [&] {
        if (!m_db.TableExists("layout"))
            m_db.ExecuteUpdate(kCreate);
    });
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the column is checked
    // separately; the writes would fail without it.
    wxSqliteHelper::ColumnExists(&m_db, "layout", "maximized", true, "INTEGER(1)");
}

bool DialogsLayoutManager::saveLayout(const wxString& name, int x, int y, int width, int height, bool maximized)
{
    // The statement and its result set end with the lambda, so this read is finished before the
    // write below begins.
    const bool exists = wxSQLite3ExceptionEx::Guard(&m_db, kExists, [&] {
        wxSQLite3Statement query = m_db.PrepareStatement(kExists);
        query.Bind(1, name);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        return rows.NextRow();
    });
    const char* const sql = maximized ? (exists ? kUpdateMaximized : kInsertMaximized) : (exists ? kUpdate : kInsert);
    const int changed = wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] {
        wxSQLite3Statement statement = m_db.PrepareStatement(sql);
        if (maximized)
            statement.Bind(1, name);
        else if (exists)
        {
            // Parameters count from 1 in the order of the question marks: kUpdate has the name
            // last, in its WHERE clause, while kInsert has it first.
            statement.Bind(1, x);
            statement.Bind(2, y);
            statement.Bind(3, width);
            statement.Bind(4, height);
            statement.Bind(5, name);
        }
        else
        {
            statement.Bind(1, name);
            statement.Bind(2, x);
            statement.Bind(3, y);
            statement.Bind(4, width);
            statement.Bind(5, height);
        }
        return statement.ExecuteUpdate();
    });
    return changed > 0;
}

bool DialogsLayoutManager::loadLayout(const wxString& name, wxPoint& position, wxSize& size, bool& maximized)
{
    // The row goes into locals first, so an exception during the read leaves the caller's
    // variables as they were.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool wasMaximized = false;
    const bool found = wxSQLite3ExceptionEx::Guard(&m_db, kLoad, [&] {
        wxSQLite3Statement query = m_db.PrepareStatement(kLoad);
        query.Bind(1, name);
        wxSQLite3ResultSet rows = query.ExecuteQuery();
        if (!rows.NextRow())
            return false;
        // A row first stored while maximized has NULL geometry, which reads as 0 here; the checks
        // below then make it 200 by 100 at (0, 0).
        x = rows.GetInt("xpos", 0);
        y = rows.GetInt("ypos", 0);
        width = rows.GetInt("width", 0);
        height = rows.GetInt("height", 0);
        wasMaximized = rows.GetInt("maximized", 0) != 0;
        return true;
    });
    if (!found)
        return false;

    // A frame left on a monitor that is gone would open out of reach.
    const wxSize display = DisplayHelper::getDisplaySize();
    // On a 1920 by 1080 display, a stored x of 2500 becomes 10, and so does an x of -300.
    if (x >= display.GetWidth())
        x = 10;
    if (y >= display.GetHeight())
        y = 10;
    if (x < 0)
        x = 10;
    if (y < 0)
        y = 10;
    if (width > display.GetWidth() || width < 100)
        width = 200;
    if (height > display.GetHeight() || height < 50)
        height = 100;

    position = wxPoint(x, y);
    size = wxSize(width, height);
    maximized = wasMaximized;
    return true;
}
