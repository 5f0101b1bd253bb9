#pragma once

#include "foundation/common/Observable.h"
#include "tools/filebrowser/FileInfo.h"

#include <wx/string.h>
#include <wx/wxsqlite3.h>

class wxEvtHandler;

// The file-details database of one directory: new logs, trigger logs and configurations are
// entered by a scan, listed filtered and sorted, cleaned of vanished files, and searched
// across the QUOR_Files tree. Progress of a scan goes to the observers (0 to 100), that of a
// clean-up to the event handler. Every value is bound as a statement parameter.
class FileOpenSQL : public Observable
{
public:
    explicit FileOpenSQL(wxEvtHandler* eventHandler = nullptr);
    FileOpenSQL(const wxString& directory, wxEvtHandler* eventHandler);
    ~FileOpenSQL() override;

    FileOpenSQL(const FileOpenSQL&) = delete;
    FileOpenSQL& operator=(const FileOpenSQL&) = delete;

    // One trailing separator is dropped; then the scan.
    bool setDirectory(const wxString& directory);
    // False when the directory holds none of the three kinds, or no database can be kept
    // for it (getError says why: the caller lists the files without details).
    bool scanDirectory();
    void openDatabase();
    void checkDatabase();
    bool hasFile(const wxString& name);
    // What getFiles orders by; unknown keys order by name.
    enum SortKey : int
    {
        kSortByName = 0,
        kSortBySize = 1,
        kSortByDate = 2,
        kSortByType = 3,
        kSortByFirmware = 4,
        kSortByRpmMax = 5,
        kSortByMapMax = 6,
        kSortByTriggerErrors = 7,
        kSortByGps = 8,
    };

    // Type filter 1 logs, 2 configurations, 4 trigger logs, else all. Rows of vanished files
    // are dropped.
    FileInfoArray getFiles(int typeFilter, int sortKey, bool ascending);
    // Every database below the QUOR_Files folder; names come back as full paths.
    static FileInfoArray searchFiles(const FileSearchCriteria& criteria);
    void cleanDatabase();
    void deleteFile(const wxString& name);

    const wxString& getDirectory() const { return m_directory; }
    // Why the last scan kept no database; empty when it did.
    const wxString& getError() const { return m_error; }

    static constexpr const char* kCleanProgressText = "CLEANDB_P";
    static constexpr const char* kCleanDoneText = "CLEANDB_D";

    // Receives kCleanProgressText per row and kCleanDoneText at the end of a clean-up.
    wxEvtHandler* m_eventHandler;

private:
    wxString databasePath() const;
    wxString pathOf(const wxString& name) const;
    void sendCleanEvent(const char* text);

    wxString m_directory;
    wxSQLite3Database m_db;
    wxString m_error;
};
