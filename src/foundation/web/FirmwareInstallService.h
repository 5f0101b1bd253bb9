#pragma once

#include "foundation/web/PackageInstallServiceBase.h"

#include <wx/filefn.h>

// Unpacks a firmware package into the projects directory. The archive is unpacked whole into
// a hidden folder there first and only then moved into place, so a damaged package leaves the
// projects directory as it was. The archive unpacks within UnpackBudget, the bound the
// firmware unpacker keeps too.
class FirmwareInstallService : public PackageInstallServiceBase
{
public:
    // 1 when every entry was read to its end (checksum included) and written; -1 for an
    // invalid descriptor, a missing or unreadable package, one without entries, or any entry
    // that could not be written. Entries that would lead outside the projects directory are
    // skipped. An archive past its budget writes nothing; why goes to the log and stays in
    // getLastRefusal().
    int install(const wxString& fileName, const WebPanelDesc& desc) override;
    // Why the last install was refused for its size, entry count or packing ratio, or for
    // an archive cut short; empty otherwise.
    const wxString& getLastRefusal() const { return m_lastRefusal; }

    // Why the zip archive at the path is no whole one: it does not end with the end record
    // of its central directory, as every zip writer ends one, so it was cut short (at an entry
    // boundary the entries read so far are whole and the rest would be missing unseen).
    // Empty for an archive that ends whole, and for a file that is no zip archive at all.
    static wxString archiveCutShort(const wxString& packagePath);
    // A relative name without ".." steps.
    static bool isSafeEntryName(const wxString& name);
    // The entry name as the archive's local header at that offset spells it; the zip reader
    // drops leading separators, which must not turn "/abs" into a name below the root.
    static bool readStoredEntryName(const wxString& packagePath, wxFileOffset offset, wxString& name);

private:
    int installQuietly(const wxString& fileName, const WebPanelDesc& desc);

    wxString m_lastRefusal;
};
