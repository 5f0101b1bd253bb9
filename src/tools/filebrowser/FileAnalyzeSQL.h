#pragma once

#include "tools/filebrowser/FileInfo.h"

#include <wx/string.h>

// Writes the analysis of a data log (highest engine speed and manifold pressure, trigger
// errors, GPS data) into the file-details database of the log's own directory, creating the
// database, its table and the log's row when they are missing. One connection for the whole
// run, opened afresh by each call on the directory of its path. Every value is bound as a
// statement parameter. Calls from several threads take turns.
class FileAnalyzeSQL
{
public:
    static constexpr const char* kDatabaseName = FileInfo::kDatabaseName;
    static constexpr const char* kTable = FileInfo::kTable;

    // Updates the log's row, or inserts a full one; false when nothing could be written (an
    // unknown type, a missing file, a database failure).
    static bool addData(const wxString& path, FileInfo info);
    // The log's row holds all four analysis figures; a database failure counts as false.
    static bool isAnalyzed(const wxString& path);
    static void setHasGPS(const wxString& path, bool hasGps);

    static void openDatabase();
    static void checkDatabase();
    static bool hasFile(const wxString& name);
    // Closes the connection (at the end of the run, or before a test removes the file).
    static void close();

    static wxString databasePath(const wxString& directory);

private:
    FileAnalyzeSQL() = delete;
    // What every call needs first: the module directory, the schema, the connection; the
    // file name of the path.
    static wxString begin(const wxString& path);
};
