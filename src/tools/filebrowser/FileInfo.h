#pragma once

#include "foundation/common/ColumnDesc.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class wxSQLite3ResultSet;

// One row of a directory's file-details table in memory. The analysis figures are -1 while a
// file has not been analysed.
class FileInfo
{
public:
    wxString fname;
    int32_t fsize = 0;
    int32_t fdate = 0;
    wxString ftype;
    uint8_t fw_major = 0;
    uint8_t fw_minor = 0;
    uint8_t fw_build = 0;
    int32_t rpmmax = -1;
    int32_t mapmax = -1;
    int32_t trigerr = -1;
    int32_t hasGPS = -1;

    // The details database every shown or analysed directory holds, and its one table.
    static constexpr const char* kDatabaseName = "quordetails.db";
    static constexpr const char* kTable = "files";
    // The table as the schema check grows it: every writer of the database uses this one.
    static TableColumnsHash tableColumns();
    // The record of the current row of a "SELECT *" over the table.
    static FileInfo fromRow(wxSQLite3ResultSet& row);
    // The first "a.b.c", else "a.b" with build 0, anywhere in the text; false with none.
    static bool parseVersion(const wxString& text, long parts[3]);
    // A stored name that could steer a path elsewhere: one holding a separator or "..".
    static bool isPlainName(const wxString& name);
};

using FileInfoArray = std::vector<std::unique_ptr<FileInfo>>;
// Criterion key to its low and high bound; -1 is no bound.
using FileSearchCriteria = std::map<wxString, std::pair<int32_t, int32_t>>;
