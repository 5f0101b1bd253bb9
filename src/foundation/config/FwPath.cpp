/*
 * Recognises firmware folders by their name prefix and fills one record per folder with its paths,
 * image file name and version. The prefixes and file names come from FwDeviceTable, so that table
 * must be filled before AddFirmwareDir() is called. Accepted records can be filed in a catalogue
 * of raw pointers, which clearFwPathHash() later frees.
 */
#include "foundation/config/FwPath.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/FwDeviceTable.h"

#include <wx/filename.h>

bool FwPath::AddFirmwareDir(const wxString& folderName, FwPathHash* hash)
{
    return AddFirmwareDir(folderName, hash, DirHelper::getDir(DirHelper::DIR_PROJECTS, true));
}

wxArrayString FwPath::catalogueRoots()
{
    wxArrayString roots;
    const wxString own = DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
    if (!own.empty())
        roots.Add(own);
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    if (program.empty())
        return roots;
    const wxString shipped = program + "quorprojects" + DirHelper::getSeparator();
    // Without QUORDIR_RW both are one folder, whatever the spelling of the two paths.
    if (own.empty() || !wxFileName::DirName(own).SameAs(wxFileName::DirName(shipped)))
        roots.Add(shipped);
    return roots;
}

bool FwPath::AddFirmwareDir(const wxString& folderName, FwPathHash* hash, const wxString& projects)
{
    // The name becomes part of paths that must stay inside the projects directory.
    if (!DirHelper::isSafeFolderName(folderName))
        return false;
    const wxString k5Prefix = FwDeviceTable::getString("k5", "dir_prefix");
    const wxString orbelPrefix = FwDeviceTable::getString("orbel", "dir_prefix");
    const wxString separator = DirHelper::getSeparator();

    // An empty prefix (table not filled) would take every folder for firmware.
    if (!k5Prefix.empty() && folderName.StartsWith(k5Prefix))
    {
        m_device = "k5";
        m_fileName = FwDeviceTable::getString("k5", "filename");
        const wxString candidate = projects + folderName + separator + "my_make.16x14" + separator;
        // The second build counts only when the image file itself is there; the folder alone, or a
        // table without a file name, leaves ONE_BUILD.
        if (!m_fileName.empty() && wxFileName::FileExists(candidate + m_fileName))
        {
            m_folder16x14 = candidate;
            m_has16x14 = TWO_BUILDS;
        }
        else
        {
            m_has16x14 = ONE_BUILD;
        }
        m_folder = projects + folderName + separator;
        // With the prefix "firmware_", the folder "firmware_1.2.3" leaves "1.2.3", which parse()
        // below splits into 1, 2 and 3.
        m_versionText = folderName.Mid(k5Prefix.length());
    }
    else if (!orbelPrefix.empty() && folderName.StartsWith(orbelPrefix))
    {
        m_device = "orbel";
        m_folder = projects + folderName + separator;
        m_fileName = FwDeviceTable::getString("orbel", "filename");
        m_has16x14 = NO_TABLE_VARIANTS;
        m_versionText = folderName.Mid(orbelPrefix.length());
    }
    else
    {
        return false;
    }
    FirmwareVersion::parse(m_versionText, m_version);
    // The catalogue stores this very pointer, so a filed record must be created with new, stay at
    // its address and be filed only once, since clearFwPathHash() deletes every entry.
    if (hash)
        (*hash)[m_device].push_back(this);
    return true;
}

void clearFwPathHash(FwPathHash& hash)
{
    // The records go first, as clearing the map would drop only the pointers.
    for (auto& device : hash)
        for (FwPath* entry : device.second)
            delete entry;
    hash.clear();
}
