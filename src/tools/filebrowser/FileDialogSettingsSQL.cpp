/*
 * Keeps the file browser's layout in a small SQLite store with three tables: the columns, one row
 * for the window size and one row for the sort. One static connection is shared by all calls,
 * together with the path it was opened with. Readers and writers go through ready(), which mends
 * the file and tables, opens the connection and adds missing default rows before the real query
 * runs. SQLite errors inside the guarded queries are swallowed, so a caller gets defaults or
 * whatever was read so far.
 */
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/DirHelper.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

namespace
{
// relativeWidth is a share of the list's width: 0.375 of a list 600 pixels wide is 225 pixels.
struct DefaultColumn
{
    const char* name;
    double relativeWidth;
};
// The order counts twice. An entry's index becomes its first position, and rows are inserted in
// this order with the id left to the database; FileOpenDlg tells columns apart by that id.
// Reordering entries would therefore change what the ids of a new store mean.
const DefaultColumn kDefaultColumns[] = {{"Name", 0.375},         {"Size", 0.114},   {"Type", 0.136},
                                         {"Date Modified", 0.217}, {"Firmware Version", 0.158},
                                         {"RPM Max", 0.1},         {"MAP Max", 0.1},  {"No.of trigger errors", 0.15},
                                         {"GPS data", 0.15}};

wxSQLite3Database& settingsConnection()
{
    static wxSQLite3Database db;
    return db;
}

// The path the shared connection was opened with. Comparing it with storePath() shows that the
// settings folder has changed since.
wxString& openedPath()
{
    static wxString path;
    return path;
}

wxString storePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + FileDialogSettingsSQL::kFileName;
}

TableColumnsHash settingsSchema()
{
    TableColumnsHash tables;
    ColumnDescArray columns;
    columns.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    columns.Add(ColumnDesc("name", "VARCHAR(255)"));
    columns.Add(ColumnDesc("visible", "TINYINT", wxVariant("1")));
    columns.Add(ColumnDesc("c_order", "TINYINT"));
    columns.Add(ColumnDesc("colwidth", "DOUBLE"));
    columns.Add(ColumnDesc("columnwidth", "INTEGER"));
    tables["columns"] = columns;
    ColumnDescArray size;
    size.Add(ColumnDesc("width", "INTEGER"));
    size.Add(ColumnDesc("height", "INTEGER"));
    tables["dlgsize"] = size;
    ColumnDescArray sort;
    sort.Add(ColumnDesc("defcol", "INTEGER", wxVariant("0")));
    sort.Add(ColumnDesc("ascending", "INTEGER", wxVariant("1")));
    tables["defaultsort"] = sort;
    return tables;
}

// By place in the query: a result column is named as the table spells it, which may differ
// in case from the query.
int32_t intOr(wxSQLite3ResultSet& rows, int index, int32_t fallback)
{
    // NULL gives the fallback; other values are cut from 64 to 32 bits.
    return rows.IsNull(index) ? fallback : static_cast<int32_t>(rows.GetInt64(index).GetValue());
}

bool hasRows(wxSQLite3Database& db, const char* table)
{
    wxSQLite3ResultSet rows = db.ExecuteQuery(wxString("SELECT * FROM ") + table);
    return rows.NextRow();
}

// Both readers and writers start here.
wxSQLite3Database& ready()
{
    FileDialogSettingsSQL::checkDatabase();
    return settingsConnection();
}
}

// Keeps an open connection that still fits the current path and file, so calling this repeatedly
// is cheap; otherwise it opens the store and remembers the path.
void FileDialogSettingsSQL::openDatabase()
{
    wxSQLite3Database& db = settingsConnection();
    const wxString path = storePath();
    // A file deleted or replaced under the kept connection is opened again: the old one would
    // read and write a file that is no longer there.
    if (db.IsOpen() && (openedPath() != path || !wxFileExists(path)))
        db.Close();
    if (db.IsOpen())
        return;
    wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(settingsSchema());
    wxSqliteHelper::OpenStore(db, path, shape);
    openedPath() = path;
}

void FileDialogSettingsSQL::close()
{
    if (settingsConnection().IsOpen())
        settingsConnection().Close();
    openedPath().clear();
}

// The order matters: a connection to a vanished file is dropped, the file is checked and mended by
// path, the connection is opened, the tables are checked once more through it, and only then are
// default rows added. Rows that exist are left alone, so the user's choices survive.
void FileDialogSettingsSQL::checkDatabase()
{
    if (settingsConnection().IsOpen() && !wxFileExists(openedPath()))
        close();
    // Only the browser's layout lives here: a file whose tables cannot be mended starts again
    // from the defaults rather than leaving the browser without columns.
    wxSqliteHelper::StoreShape shape = wxSqliteHelper::ShapeOf(settingsSchema());
    // Set on this local shape only; openDatabase builds its own without it.
    shape.replacedWhenUnfit = true;
    wxSqliteHelper::DatabaseCheckFile(storePath(), settingsSchema(), wxString(), shape);
    openDatabase();
    wxSQLite3Database& db = settingsConnection();
    // The open may have set the file aside as unreadable and begun an empty one, even one that
    // only the check above left so (its new columns showing values that rows held past their
    // old ones): the tables are made again there, or this read would find none.
    wxSqliteHelper::DatabaseCheck(&db, settingsSchema(), wxString());
    // Counts along with the table whether or not a row was inserted, so a lost column returns at
    // its default place: "RPM Max" comes back at position 5.
    int position = 0;
    for (const DefaultColumn& column : kDefaultColumns)
    {
        // Guarded per column, so one that fails does not keep the later ones from being added.
        try
        {
            wxSQLite3Statement find = db.PrepareStatement("SELECT id FROM columns WHERE name = ?");
            find.Bind(1, wxString(column.name));
            if (!find.ExecuteQuery().NextRow())
            {
                // A columnwidth of -1 stands for no stored width; FileOpenDlg::computeColumnWidths
                // uses stored widths above 0 only.
                wxSQLite3Statement insert = db.PrepareStatement(
                    "INSERT INTO columns (id, name, visible, c_order, colwidth, columnwidth) VALUES (NULL, ?, 1, ?, ?, -1)");
                insert.Bind(1, wxString(column.name));
                insert.Bind(2, position);
                insert.Bind(3, column.relativeWidth);
                insert.ExecuteUpdate();
            }
        }
        catch (const wxSQLite3Exception&)
        {
        }
        ++position;
    }
    // setDialogSize updates without a WHERE clause, so it needs a row to be there already. The
    // same holds for defaultsort and setDefaultSort below.
    try
    {
        if (!hasRows(db, "dlgsize"))
            db.ExecuteUpdate("INSERT INTO dlgsize (width, height) VALUES (-1, -1)");
    }
    catch (const wxSQLite3Exception&)
    {
    }
    try
    {
        if (!hasRows(db, "defaultsort"))
            db.ExecuteUpdate("INSERT INTO defaultsort (defcol, ascending) VALUES (0, 1)");
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

// An error part way through ends the reading and returns the columns gathered until then, which
// may be none.
std::vector<std::unique_ptr<FileDialogColumn>> FileDialogSettingsSQL::getColumns(bool visibleOnly)
{
    wxSQLite3Database& db = ready();
    std::vector<std::unique_ptr<FileDialogColumn>> columns;
    try
    {
        // The cells are read by number below, so a change to this list of names has to be matched
        // there.
        const wxString sql = wxString("SELECT name, c_order, visible, colwidth, id, columnwidth FROM columns") +
                             (visibleOnly ? " WHERE visible = 1" : "") + " ORDER BY c_order ASC";
        wxSQLite3ResultSet rows = db.ExecuteQuery(sql);
        while (rows.NextRow())
        {
            auto column = std::make_unique<FileDialogColumn>();
            column->name = rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0);
            column->order = intOr(rows, 1, 0);
            column->visible = intOr(rows, 2, 0) != 0;
            column->relativeWidth = rows.IsNull(3) ? 0.0f : static_cast<float>(rows.GetDouble(3));
            column->id = intOr(rows, 4, 0);
            column->width = intOr(rows, 5, 0);
            columns.push_back(std::move(column));
        }
    }
    catch (const wxSQLite3Exception&)
    {
    }
    return columns;
}

std::vector<int32_t> FileDialogSettingsSQL::getColumnWidths()
{
    wxSQLite3Database& db = ready();
    std::vector<int32_t> widths;
    try
    {
        // The filter and the order must stay those of getColumns(true): the browser pairs the two
        // results by index.
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT columnwidth FROM columns WHERE visible = 1 ORDER BY c_order ASC");
        while (rows.NextRow())
            widths.push_back(rows.IsNull(0) ? 0 : static_cast<int32_t>(rows.GetInt64(0).GetValue()));
    }
    catch (const wxSQLite3Exception&)
    {
    }
    return widths;
}

// A negative order leaves the stored position untouched. A name that is not in the table changes
// nothing.
void FileDialogSettingsSQL::setColumnVisible(const wxString& name, bool visible, int32_t order)
{
    wxSQLite3Database& db = ready();
    try
    {
        wxSQLite3Statement update = db.PrepareStatement(order >= 0 ? "UPDATE columns SET visible = ?, c_order = ? WHERE name = ?"
                                                                   : "UPDATE columns SET visible = ? WHERE name = ?");
        // The parameters shift with the statement: the name is bound third when a position is
        // written and second when it is not.
        int at = 1;
        update.Bind(at++, visible ? 1 : 0);
        if (order >= 0)
            update.Bind(at++, static_cast<int>(order));
        update.Bind(at, name);
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void FileDialogSettingsSQL::setColumnWidths(const std::map<wxString, int32_t>& widths)
{
    wxSQLite3Database& db = ready();
    // One transaction for the whole set, so SQLite does not commit after each update. An entry
    // that fails is skipped and the others are still committed.
    db.Begin();
    for (const auto& entry : widths)
    {
        try
        {
            wxSQLite3Statement update = db.PrepareStatement("UPDATE columns SET columnwidth = ? WHERE name = ?");
            update.Bind(1, static_cast<int>(entry.second));
            update.Bind(2, entry.first);
            update.ExecuteUpdate();
        }
        catch (const wxSQLite3Exception&)
        {
        }
    }
    db.Commit();
}

wxSize FileDialogSettingsSQL::getDialogSize()
{
    wxSQLite3Database& db = ready();
    try
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT width, height FROM dlgsize");
        if (rows.NextRow())
            return wxSize(intOr(rows, 0, 0), intOr(rows, 1, 0));
    }
    catch (const wxSQLite3Exception&)
    {
    }
    return wxSize(-1, -1);
}

void FileDialogSettingsSQL::setDialogSize(const wxSize& size)
{
    wxSQLite3Database& db = ready();
    try
    {
        wxSQLite3Statement update = db.PrepareStatement("UPDATE dlgsize SET width = ?, height = ?");
        update.Bind(1, size.GetWidth());
        update.Bind(2, size.GetHeight());
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

// An error sets the first column, ascending. With no row at all neither argument is written, so
// callers should preset both. The stored column is cut to 8 bits.
void FileDialogSettingsSQL::getDefaultSort(uint8_t& column, bool& ascending)
{
    wxSQLite3Database& db = ready();
    try
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT defcol, ascending FROM defaultsort");
        while (rows.NextRow())
        {
            column = static_cast<uint8_t>(intOr(rows, 0, 0));
            ascending = intOr(rows, 1, 0) != 0;
        }
    }
    catch (const wxSQLite3Exception&)
    {
        column = 0;
        ascending = true;
    }
}

void FileDialogSettingsSQL::setDefaultSort(uint8_t column, bool ascending)
{
    wxSQLite3Database& db = ready();
    try
    {
        wxSQLite3Statement update = db.PrepareStatement("UPDATE defaultsort SET defcol = ?, ascending = ?");
        update.Bind(1, static_cast<int>(column));
        update.Bind(2, ascending ? 1 : 0);
        update.ExecuteUpdate();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}
