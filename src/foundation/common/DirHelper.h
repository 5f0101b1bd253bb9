#pragma once

#include <wx/string.h>

// The one place that knows the program's directory layout. Everything else asks for a
// directory by its id. Ids below the writable root move with QUORDIR_RW; the others stay
// beside the program.
class DirHelper
{
public:
    enum : unsigned
    {
        DIR_CACHE = 0,
        DIR_ECU = 1,
        DIR_GRAPHICS = 2,
        DIR_CONFIG = 3,
        DIR_ICONS = 4,
        DIR_PROJECTS = 5,
        DIR_PROGRAM = 6,
        DIR_WEBCACHE = 7,
        DIR_CONFIGLETS = 8,
        DIR_CONFIGFILTERS = 9,
        DIR_HOTKEYS = 10,
        DIR_DEFAULT_FW_CONFIGS = 11,
        DIR_ECU_ROOT = 12,
        DIR_LOGS = 13,
        DIR_HELP = 14,
        DIR_DEFAULT_STATEMENTS = 15,
        DIR_MAPS = 16,
        DIR_TILES = 17,
        DIR_FONTS = 18,
        DIR_HELP_HTML = 19,
        DIR_FW_DESC = 22
    };

    // Fills the table anew from the program directory and QUORDIR_RW, then creates the
    // directories (all but the per-ECU ones).
    static void init(const wxString& programDir);
    // The path of the id, with a trailing separator when asked; "" for an id without a path.
    static wxString getDir(unsigned id, bool withSeparator = false);
    static wxString getSeparator();
    // Registers the path under the id if the directory exists or can be created.
    static void ensureDir(unsigned id, const wxString& path);
    // The folder that files made for the ECU are written to: the working folder (id 1) while
    // it lies outside the program's own tree, else the last ECU folder that did (at first
    // QUOR_Files of the writable tree). Opening a shipped file moves the working folder into
    // the program's tree; nothing may be written there.
    static wxString getEcuSaveDir(bool withSeparator = false);
    // Whether the path lies in the program's own, read-only tree: below the program folder
    // but outside the writable tree, or, when both trees are one, in a shipped folder.
    static bool isInProgramTree(const wxString& path);
    // Where the support-file updater puts its files: "updates" in the writable tree, laid out
    // as the program folder is, so that the program's own tree stays as it was installed.
    static wxString getUpdatesDir(bool withSeparator = false);
    // The file to read for a shipped file of the program folder: its updated copy in the
    // updates folder when there is one, else the path as given (also for any path outside
    // the program folder).
    static wxString updatedFile(const wxString& programPath);
    // Points id 1 at <id 12>/<ecuName>-<serial> and creates it; an empty name or serial
    // changes nothing.
    static void setEcuDir(const wxString& serialNumber, const wxString& ecuName);
    // Whether the text may become one folder inside another: not empty, not "." or "..", and
    // without separators or control characters, so a path built from it stays in its parent.
    static bool isSafeFolderName(const wxString& name);
    // False when the directory exists; otherwise tries to create it and returns true.
    static bool makeDir(const wxString& path);
    // Creates every missing directory along the path; false (and logged) when a level
    // cannot be made.
    static bool makePath(const wxString& path);
    // A path in the directory for the name with date and/or time that no file has yet.
    static wxString makeDatedFileName(const wxString& fileName, const wxString& directory,
                                      bool withTime, bool withDate);

    // Version-control checks (older working-copy layout, one .svn folder per directory).
    static bool hasSvnFolder(const wxString& directory);
    static bool isSvnCheckout();
    static bool isUnderSvn(const wxString& filePath);

private:
    DirHelper() = delete;
};
