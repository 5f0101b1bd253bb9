#pragma once

#include "foundation/fileformats/wxZipDataEntryBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// What goes into an error or sharing report package, and the packages already made: the
// entry list in packing order, the "systeminfo.ini" text, the next free package name and
// the listing of a directory's packages, newest first.
class ErrorReportPackage
{
public:
    struct Contents
    {
        // The log and the configuration go in only when this is set.
        bool attach = false;
        wxString logPath;
        wxString configText;
        wxString configName;
        wxArrayString otherFiles;
        wxString message;
        wxString wikiPage;
        wxString userName;
        bool secret = false;
    };

    // Appends, in order: the program's log files, the log, the configuration text, the other
    // files under "other", "systeminfo.ini" and "msg.txt" (when there is a message). Files
    // missing now are left out. The entries belong to the caller (the zip writer takes them).
    static void buildEntries(const Contents& contents, ZipDataEntryArray& entries);
    // What buildEntries would pack now, in words for the user, in packing order.
    static wxString summary(const Contents& contents);
    // The system snapshot with "wikipage", "username" and "secret" at the root.
    static wxString systemInfoText(const Contents& contents);
    // A name taken from data made fit for the archive's root: separators, control characters
    // and ".." become "_"; an empty result gives the fallback.
    static wxString entryName(const wxString& name, const wxString& fallback);
    // "Report-<date>-<time>.zip" in the directory, "-0", "-1" ... added when it is taken.
    static wxString newPackagePath(const wxString& dir);
    // Whether the file name is one of our packages, counter names included.
    static bool isPackageName(const wxString& name);
    // The names (without directory) of the directory's packages: "Report-" ones newest
    // first, a counter name after the name it follows, then "ErrorReport-" ones alike.
    static int listPackages(const wxString& dir, wxArrayString& names);

private:
    ErrorReportPackage() = delete;
};
