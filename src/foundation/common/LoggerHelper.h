#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <ctime>

// The program log's directory, its file names and the pruning of old files.
class LoggerHelper
{
public:
    static const char* const kLogFilePattern;

    static void setLogDir(const wxString& dir);
    static wxString getLogDir();
    // <log dir>filelog-<Unix time>.log for now.
    static wxString makeLogFileName();
    // The same for a given time; -1 stands for a time outside 1970 .. 2^31-1.
    static wxString makeLogFileName(std::time_t when);
    // Creates this program's own empty log file and returns its name, or "" when none can be
    // made. Another program started in the same second has taken that name already: the
    // next free second is used, so the name still sorts by time and each log stays whole.
    static wxString createLogFile();
    static wxString createLogFile(std::time_t when);
    // Appends the program's log files in the log directory, ascending; returns their number.
    static int listLogFiles(wxArrayString& files);
    // Deletes all but the newest count log files; false for a count outside 1 .. 10000.
    static bool keepNewestLogFiles(int count);

private:
    LoggerHelper() = delete;
};
