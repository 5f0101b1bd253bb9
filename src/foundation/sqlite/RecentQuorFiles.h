#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// The log files and configuration files the user opened, newest first, in "recentfiles.db":
// one row per path, at most ten per kind (rows tied with the tenth-newest stay). Two lists
// in memory mirror the table up to a list length that all callers share. Database errors are
// logged and end the operation; a file that cannot be opened or checked leaves as the
// database wrapper's exception. Until a database folder is set the lists stay empty and
// nothing is recorded. GUI thread only.
class RecentQuorFiles
{
public:
    enum ListSelection
    {
        LIST_LOG = 1,
        LIST_CONFIG = 2
    };

    // The folder of the database file (one trailing separator is dropped); checks the table
    // and reads both lists. Another folder than the one in use closes the connection.
    static void setDatabaseDir(const wxString& dir);
    // The log list or the configuration list. Another count than the last one re-reads both
    // lists with it, so a list taken earlier changes with it.
    static const wxArrayString& getList(bool isLog, int count);
    // Records that the file was opened now; a path has one row whatever its kind.
    static void updateFile(const wxString& path, bool isLog);
    // Forgets the file, of either kind, and re-reads the list of the given kind.
    static void deleteFile(const wxString& path, bool isLog);
    // Re-reads the lists selected by the ListSelection bits.
    static void refreshList(int which);

    static void checkTables();
    // Closes the connection; the next operation opens it again.
    static void close();

private:
    RecentQuorFiles() = delete;
};
