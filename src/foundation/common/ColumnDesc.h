#pragma once

#include <wx/dynarray.h>
#include <wx/hashmap.h>
#include <wx/string.h>
#include <wx/variant.h>

// One column of a table as a store describes it in code.
class ColumnDesc
{
public:
    // A null default means the column has none.
    ColumnDesc(const wxString& name, const wxString& type, const wxVariant& defaultValue = wxVariant(),
               bool primaryKey = false, bool autoIncrement = false, bool unique = false, bool notNull = false);

    // The column's definition for a CREATE TABLE or ALTER TABLE statement.
    wxString GetColDefStr() const;

    wxString m_name;
    wxString m_type;
    wxVariant m_default;
    bool m_primaryKey;
    bool m_autoIncrement;
    bool m_unique;
    bool m_notNull;
};

WX_DECLARE_OBJARRAY(ColumnDesc, ColumnDescArray);
// Table name to its columns in order: the first creates the table, the others are added to it
// (a new table takes the plain ones at once), so columns that ALTER TABLE cannot add stand first.
WX_DECLARE_STRING_HASH_MAP(ColumnDescArray, TableColumnsHash);
