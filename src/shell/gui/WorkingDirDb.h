#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// One item of the main window's "Recent ECUs" menu: the ECU entry it shows and the menu id
// the window gave it.
struct RecentECUSlot
{
    wxString entry;
    int menuId = -1;
};

// The working directory and the ECUs met so far, in "workingdirs.db": the working-directory
// history, and per ECU key the name the user gave it and when it was last used. Keeps
// directory 12 (the working directory) and directory 1 (the current ECU's folder) in step
// and creates the ECU folders. An ECU entry is "<name>-<key>", its folder
// <working directory>/<entry>; names that would not make one plain folder there are refused.
// Database errors inside an operation are logged and shown in a message box; a file that
// cannot be opened or checked leaves as the database wrapper's exception. GUI thread only.
class WorkingDirDb
{
public:
    static constexpr int kRecentSlots = 10;

    // The folder of the database file, with its trailing separator. Another folder than the
    // one in use closes the connection, so the next operation opens the file there.
    static void setDatabaseDir(const wxString& dir);
    static const wxString& getDatabaseDir();

    static void dropTables();
    // Entries of the most recently used ECUs, newest first; count -1 gives all.
    static wxArrayString getECUList(int count);
    static wxArrayString getAllECUs();
    // The current ECU's entry, or "".
    static wxString getLastECU();
    // The same, but a store not made yet stays unmade: "" then, as for an empty one.
    static wxString getLastECUIfStored();

    // Records the path as the working directory (unless it is the newest already) and points
    // directories 12 and 1 at it and at the current ECU's folder.
    static void setWorkingDir(const wxString& path);
    // The newest working directory; on first use "QUOR_Files" in the documents folder.
    static wxString getLastPath();

    static wxString getECUName(const wxString& key);
    static wxString getECUName(int serial, const wxString& prefix);
    // Makes the ECU the current one.
    static void touchECU(const wxString& key);
    static void touchECU(int serial, const wxString& prefix);
    // Registers the ECU and creates its folder. A time stamp of -1 means now; 0 marks an ECU
    // found as a folder and never connected. False when the name cannot be a folder name or
    // the database refuses the row.
    static bool addECU(const wxString& key, const wxString& name, int timeStamp = -1);
    static bool addECU(int serial, const wxString& name, const wxString& prefix, int timeStamp = -1);
    // Forgets every row of the key; the folder stays.
    static bool removeECU(const wxString& key);
    static bool removeECU(int serial, const wxString& prefix);
    // Whether any registered ECU has ever been used (not only found as a folder).
    static bool checkedForUsedECU();

    // The prefix's first character in upper case followed by the serial ("R77", "77").
    static wxString makeECUKey(int serial, const wxString& prefix);
    // Names of the folders <name>-<key> directly in the working directory, sorted.
    static wxArrayString findECUDirs(int serial, const wxString& prefix);

    static RecentECUSlot& getRecentECUSlot(int index);
    static void setRecentECUSlot(int index, const RecentECUSlot& slot);

    // Creates the tables and columns that are missing.
    static void checkTables();
    // Closes the connection; the next operation opens it again.
    static void close();

private:
    WorkingDirDb() = delete;
};
