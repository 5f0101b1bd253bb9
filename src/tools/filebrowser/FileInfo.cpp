/*
 * Describes the file-details table and turns its rows into records, with two checks on text that
 * the browser's parts share. The table's columns and fromRow belong together: a name read there
 * has to be declared in tableColumns.
 */
#include "tools/filebrowser/FileInfo.h"

#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/regex.h>
#include <wx/wxsqlite3.h>

namespace
{
int32_t intOr(wxSQLite3ResultSet& row, const char* column, int32_t fallback)
{
    const int index = row.FindColumnIndex(column);
    return row.IsNull(index) ? fallback : static_cast<int32_t>(row.GetInt64(index).GetValue());
}
}

TableColumnsHash FileInfo::tableColumns()
{
    ColumnDescArray columns;
    columns.Add(ColumnDesc("id", "INTEGER", wxVariant(), true, true));
    columns.Add(ColumnDesc("fname", "VARCHAR(255)"));
    columns.Add(ColumnDesc("fsize", "INTEGER"));
    columns.Add(ColumnDesc("fdate", "INTEGER"));
    columns.Add(ColumnDesc("ftype", "VARCHAR(255)"));
    columns.Add(ColumnDesc("fw_major", "INTEGER"));
    columns.Add(ColumnDesc("fw_minor", "INTEGER"));
    columns.Add(ColumnDesc("fw_build", "INTEGER"));
    columns.Add(ColumnDesc("rpmmax", "INTEGER"));
    columns.Add(ColumnDesc("mapmax", "INTEGER"));
    columns.Add(ColumnDesc("trigerr", "INTEGER"));
    columns.Add(ColumnDesc("hasGPS", "TINYINT"));
    columns.Add(ColumnDesc("isgpsdatechk", "TINYINT"));
    TableColumnsHash tables;
    tables[kTable] = columns;
    return tables;
}

// NULL becomes 0 or an empty text for the plain file details, but -1 for the analysis figures,
// which keeps "not analysed" apart from a measured 0. The firmware parts are cut to 8 bits.
FileInfo FileInfo::fromRow(wxSQLite3ResultSet& row)
{
    FileInfo info;
    const int name = row.FindColumnIndex("fname");
    info.fname = row.IsNull(name) ? wxString() : wxSqliteHelper::ReadText(row, name);
    info.fsize = intOr(row, "fsize", 0);
    info.fdate = intOr(row, "fdate", 0);
    const int type = row.FindColumnIndex("ftype");
    info.ftype = row.IsNull(type) ? wxString() : wxSqliteHelper::ReadText(row, type);
    info.fw_major = static_cast<uint8_t>(intOr(row, "fw_major", 0));
    info.fw_minor = static_cast<uint8_t>(intOr(row, "fw_minor", 0));
    info.fw_build = static_cast<uint8_t>(intOr(row, "fw_build", 0));
    info.rpmmax = intOr(row, "rpmmax", -1);
    info.mapmax = intOr(row, "mapmax", -1);
    info.trigerr = intOr(row, "trigerr", -1);
    info.hasGPS = intOr(row, "hasGPS", -1);
    return info;
}

// The three-part pattern is tried first, since the two-part one would also match "1.2.3" and lose
// the 3. "fw 2.10" gives 2, 10, 0. A group too large for a long counts as 0, and parts stays
// untouched when the result is false.
bool FileInfo::parseVersion(const wxString& text, long parts[3])
{
    // Made per call: a compiled expression keeps its last match, and the analysis worker reads
    // versions while the browser scans.
    const wxRegEx three("([0-9]+)\\.([0-9]+)\\.([0-9]+)", wxRE_EXTENDED);
    const wxRegEx two("([0-9]+)\\.([0-9]+)", wxRE_EXTENDED);
    const wxRegEx* match = three.Matches(text) ? &three : two.Matches(text) ? &two : nullptr;
    if (match == nullptr)
        return false;
    const size_t groups = match == &three ? 3 : 2;
    for (size_t i = 0; i < 3; ++i)
    {
        parts[i] = 0;
        if (i < groups && !match->GetMatch(text, i + 1).ToLong(&parts[i]))
            parts[i] = 0;
    }
    return true;
}

// Both separators are refused on every platform, and ".." anywhere in the name, so "a..b.quorlog"
// is refused too. An empty name is not plain either.
bool FileInfo::isPlainName(const wxString& name)
{
    return !name.empty() && name.find('/') == wxString::npos && name.find('\\') == wxString::npos &&
           name.find("..") == wxString::npos;
}
