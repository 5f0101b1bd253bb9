#pragma once

#include "foundation/config/FirmwareVersion.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

class FwPath;

// Installed firmware folders by device key, in the order they were registered. The lists
// do not own the records: whoever builds the catalogue frees them (clearFwPathHash).
using FwPathHash = std::map<wxString, std::vector<FwPath*>>;

// One installed firmware folder below the projects directory.
class FwPath
{
public:
    // Fills the record from a folder name of the projects directory and, when a catalogue
    // is given, files it there under its device. False (record unchanged) for a name that
    // is no firmware folder of a known device or that could leave the projects directory.
    bool AddFirmwareDir(const wxString& folderName, FwPathHash* hash);
    // The same for a folder below the given projects directory (ending with the separator).
    bool AddFirmwareDir(const wxString& folderName, FwPathHash* hash, const wxString& projects);

    // The projects directory of the writable tree, then the one that ships beside the
    // program when that is another folder: the firmware packages installed with the program
    // serve until the user installs one of the same name.
    static wxArrayString catalogueRoots();

    FirmwareVersion m_version;
    wxString m_versionText;
    // Both end with the separator; the 16x14 folder is empty when there is no second build.
    wxString m_folder;
    wxString m_folder16x14;
    // The table variants a firmware folder holds, as m_has16x14.
    enum TableBuilds : signed char
    {
        NO_TABLE_VARIANTS = -1,
        ONE_BUILD = 0,
        TWO_BUILDS = 1
    };
    signed char m_has16x14 = ONE_BUILD;
    wxString m_fileName;
    wxString m_device;
    bool m_use16x14 = false;
};

// Deletes every record of the catalogue and empties it.
void clearFwPathHash(FwPathHash& hash);
