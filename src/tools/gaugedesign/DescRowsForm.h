#pragma once

#include <wx/string.h>
#include <wx/variant.h>

#include <utility>
#include <vector>

class GUIDescFieldArray;
class GUIDescGUIItem;
class wxBitmapButton;
class wxButton;
class wxGridBagSizer;
class wxSQLite3Database;
class wxWindow;

// The descriptor editors lay out their stored lines the same way: a bold header over the
// shown fields, one row of cells per line with a delete button at its end, then a button that
// adds a line and the save button. Their edited cells reach the file as one update per row.
class DescRowsForm
{
public:
    using Columns = std::vector<std::pair<wxString, wxVariant>>;

    // The labels of the shown fields in grid row 0 and a line across row 1.
    static void addHeader(wxWindow* panel, wxGridBagSizer* grid, const GUIDescFieldArray& fields, int border);
    // The grid, the add button and the save button into the panel's sizer; returns the save
    // button, disabled until something is edited.
    static wxButton* addFooter(wxWindow* panel, wxGridBagSizer* grid, int addId, const wxString& addLabel, int saveId,
                               const wxString& saveLabel, int border);
    // The delete button at the end of a row; the caller binds its click.
    static wxBitmapButton* addDeleteButton(wxWindow* panel, wxGridBagSizer* grid, int row, int column,
                                           const wxString& toolTip, int border);
    // The user changed the cell and it does not read as it was loaded.
    static bool cellEdited(const GUIDescGUIItem& item);
    // Inserts a record of that name with the one-parameter statement; its row id.
    static long insertNamed(wxSQLite3Database& db, const wxString& sql, const wxString& name);
    // "update <table> set a=?, b=? where id=<id>;" for the edited columns of one row.
    static wxString updateSql(const wxString& table, const Columns& columns, long id);
    // Runs updateSql's statement with the columns' values bound as text.
    static void runUpdate(wxSQLite3Database& db, const wxString& sql, const Columns& columns);

private:
    DescRowsForm() = delete;
};
