#pragma once

#include "foundation/common/ColumnDesc.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class wxSQLite3Database;
class wxSQLite3ResultSet;

// The database work the stores share. Schemas only grow: missing tables and columns are
// added, nothing is dropped or changed. Failures the operations do not handle themselves
// leave as wxSQLite3ExceptionEx, with the database file and the statement.
class wxSqliteHelper
{
public:
    // Creates each missing table with its first column and adds each missing column with its
    // own ALTER TABLE; a column SQLite refuses to add is logged and skipped. The schema is the
    // attached database's name, or empty for the main one. The changes are made in one
    // immediate transaction, so two programs checking one file at once never collide.
    // Always true.
    static bool DatabaseCheck(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema);
    // The same on a connection of its own to the file, opened by OpenStore with the schema's
    // tables as the store's.
    static bool DatabaseCheckFile(const wxString& path, const TableColumnsHash& tables, const wxString& schema);

    // How every store opens its file: to read and write, a missing file created, a lock of
    // another program waited for a few seconds. A file that is there but is no database, or a
    // damaged one, is moved aside to SetAsideName and a fresh file opened in its place; that
    // is logged as an error and told to the user once (the log window and the notice of
    // SetNoticeHandler). A fresh file of a store the program ships (ShippedFile) is a copy of
    // the shipped one. Whatever else stops the open (a missing folder, no permission, a lock
    // held too long) leaves as wxSQLite3ExceptionEx naming the file.
    static void OpenStore(wxSQLite3Database& db, const wxString& path);

    // What OpenStore needs to know of a store to tell a database of another program from an
    // older file of its own, and what a fresh file starts from.
    struct StoreShape
    {
        // The store's own tables. A file holding tables, none of them these, is foreign.
        wxArrayString tables;
        // When set, a table is the store's own when it has this column (stores that name
        // their tables after what they hold).
        wxString ownColumn;
        // The program never adds a table to this store: a file lacking any is foreign, and so
        // is one without tables when a shipped copy can take its place.
        bool fixed = false;
        // The store grows with use and is read a part at a time: its open checks the file's
        // length against its header instead of reading every page, which costs in proportion
        // to its size. A cut file is still found; a page damaged inside is found when read.
        bool growsWithUse = false;
        // The file lies in a folder the user browses and may come from anyone (another
        // person's SD card): it is opened as DistrustSchema says, and a file whose schema
        // holds a trigger or a view, which no store makes, is foreign.
        bool untrusted = false;
        // The store holds only what starts again from its defaults: DatabaseCheckFile sets a
        // file aside, as a damaged one, when its tables cannot be brought to the schema (a
        // column SQLite refuses to add, a table it cannot make).
        bool replacedWhenUnfit = false;
    };
    // For a file from anyone: the functions its triggers and views may call are only the
    // harmless ones, and no SQL may damage the file (SQLite's defensive mode). Throws
    // wxSQLite3ExceptionEx naming the file when SQLite refuses either.
    static void DistrustSchema(wxSQLite3Database& db, const wxString& path);
    // Every table of the schema, which grows the missing ones.
    static StoreShape ShapeOf(const TableColumnsHash& tables);
    // DatabaseCheckFile, opened with that shape (the schema's tables are its tables all the same).
    static bool DatabaseCheckFile(const wxString& path, const TableColumnsHash& tables, const wxString& schema,
                                  const StoreShape& shape);
    // As above, and a foreign file is set aside as a damaged one is.
    static void OpenStore(wxSQLite3Database& db, const wxString& path, const StoreShape& shape);
    // The program's own copy of a store in the writable settings folder, by its file name;
    // empty when it ships none or the writable tree is the program's.
    static wxString ShippedFile(const wxString& path);

    // Where a set-aside file is told to the user besides the log window, for a notice the
    // user sees. Files set aside while there is none wait for it; a null one ends it. GUI
    // thread only; a worker's notice is handed to the GUI thread.
    static void SetNoticeHandler(std::function<void(const wxString&)> handler);
    // Beside the file: its whole name, the date and time, ".bak"; a counter when that is taken.
    static wxString SetAsideName(const wxString& path);

    // The file exists and ends in .db or .s3db; tells the user otherwise.
    static bool CheckDbFile(const wxString& path);
    // The file opens as a database (a missing file is created).
    static bool IsDatabase(const wxString& path);
    // Every table is in the file; tells the user of each one that is not.
    static bool CheckDbTable(const wxArrayString& tables, const wxString& path);
    // Whether the column was there before the call; with add set a missing one is added.
    static bool ColumnExists(wxSQLite3Database* db, const wxString& table, const wxString& column, bool add,
                             const wxString& type);

    // Column type for a variant type name.
    static wxString GetSqlType(const wxString& variantType);
    // Puts the row's columns into the hash by name; BLOB columns are left out.
    static void ReadRowToHash(wxSQLite3ResultSet& row, wxVariantHash& hash);
    // The column as text, as GetAsString gives it, but a file's bytes that are no UTF-8 (a value
    // past U+10FFFF, a surrogate) give the empty text instead of values no conversion takes.
    static wxString ReadText(wxSQLite3ResultSet& row, int column);
    static wxString ReadText(wxSQLite3ResultSet& row, const wxString& column);
    // Runs the file's lines, one piece of SQL each, in one transaction, or inside the one the
    // connection is in. A failing line undoes the lines before it and stops the run; false then.
    static bool ExecuteFromFile(wxSQLite3Database* db, const wxString& path);

    static bool IsAttached(wxSQLite3Database* db, const wxString& schema);
    // Both the name and the file are attached, each looked up by itself.
    static bool IsAttachedFile(wxSQLite3Database* db, const wxString& schema, const wxString& path);
    // Attaches the file under the name unless that is done already.
    static void AttachDB(wxSQLite3Database* db, const wxString& schema, const wxString& path);

    // Puts a backslash before every backslash, apostrophe and double quote. This is NOT SQL
    // quoting (SQL doubles the apostrophe): never build SQL from outside text with it; bind
    // the value as a statement parameter instead.
    static wxString EscapeString(const wxString& text);

    // The text as a quoted SQL identifier.
    static wxString QuoteIdentifier(const wxString& name);

    // Every table and column is there; reads only.
    static bool SchemaComplete(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema);

private:
    wxSqliteHelper() = delete;
    static bool HasColumn(wxSQLite3Database* db, const wxString& schema, const wxString& table,
                          const wxString& column);
    static void AddMissing(wxSQLite3Database* db, const TableColumnsHash& tables, const wxString& schema);
};
