#include "foundation/web/FirmwareInstallService.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/web/UnpackBudget.h"
#include "foundation/web/WebPanelDesc.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Copies the entry's data to the file; false unless the archive gave the whole entry with a
// matching checksum within the budget and the file took every byte.
bool unpackEntryData(wxZipInputStream& zip, const wxString& path, UnpackBudget& budget)
{
    wxFFile out;
    if (!out.Open(path, "wb"))
        return false;
    char buffer[16384];
    bool written = true;
    while (true)
    {
        zip.Read(buffer, sizeof(buffer));
        const size_t got = zip.LastRead();
        if (got == 0)
            break;
        if (!budget.take(got) || out.Write(buffer, got) != got)
        {
            written = false;
            break;
        }
    }
    const bool readWhole = zip.GetLastError() == wxSTREAM_EOF;
    return out.Close() && written && readWhole;
}

const char* const kStagingPrefix = ".installing-";

void removeStagingTree(const wxString& folder)
{
    if (wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
}

bool FirmwareInstallService::isSafeEntryName(const wxString& name)
{
    if (name.empty() || wxFileName(name).IsAbsolute() || name.StartsWith("/") || name.StartsWith("\\"))
        return false;
    wxStringTokenizer steps(name, "/\\");
    while (steps.HasMoreTokens())
        if (steps.GetNextToken() == "..")
            return false;
    return true;
}

bool FirmwareInstallService::readStoredEntryName(const wxString& packagePath, wxFileOffset offset, wxString& name)
{
    wxFFile file;
    if (offset < 0 || !file.Open(packagePath, "rb") || !file.Seek(offset))
        return false;
    unsigned char header[30];
    if (file.Read(header, sizeof(header)) != sizeof(header) || header[0] != 'P' || header[1] != 'K' ||
        header[2] != 3 || header[3] != 4)
        return false;
    const size_t length = header[26] | (header[27] << 8);
    std::string bytes(length, '\0');
    if (length > 0 && file.Read(&bytes[0], length) != length)
        return false;
    name = wxString::From8BitData(bytes.data(), bytes.size());
    return true;
}

wxString FirmwareInstallService::archiveCutShort(const wxString& packagePath)
{
    wxLogNull quiet;
    wxFFile file;
    if (!file.Open(packagePath, "rb"))
        return wxString();
    const wxFileOffset size = file.Length();
    unsigned char start[4] = {};
    if (size < 4 || file.Read(start, 4) != 4 || std::memcmp(start, "PK\x03\x04", 4) != 0)
        return wxString();
    // The end record takes 22 bytes and its comment at most 65535 more.
    const size_t kEndRecord = 22;
    const wxFileOffset tail = std::min<wxFileOffset>(size, static_cast<wxFileOffset>(kEndRecord + 65535));
    std::vector<unsigned char> bytes(static_cast<size_t>(tail));
    if (!file.Seek(size - tail) || file.Read(bytes.data(), bytes.size()) != bytes.size())
        return wxString();
    for (size_t at = bytes.size() >= kEndRecord ? bytes.size() - kEndRecord + 1 : 0; at-- > 0;)
    {
        if (std::memcmp(&bytes[at], "PK\x05\x06", 4) != 0)
            continue;
        const size_t comment = bytes[at + 20] | (bytes[at + 21] << 8);
        if (at + kEndRecord + comment == bytes.size())
            return wxString();
    }
    return wxString::Format("it ends at byte %lld without the end record of its archive, so it looks cut off",
                            static_cast<long long>(size));
}

int FirmwareInstallService::install(const wxString& fileName, const WebPanelDesc& desc)
{
    m_lastRefusal.clear();
    const int result = installQuietly(fileName, desc);
    if (!m_lastRefusal.empty())
        Logger::logMessage(0, "%s", "FirmwareInstallService::install " + fileName + " refused: " + m_lastRefusal);
    return result;
}

int FirmwareInstallService::installQuietly(const wxString& fileName, const WebPanelDesc& desc)
{
    // A damaged archive is a status or a result here, not a message box.
    wxLogNull quiet;
    if (!desc.isValid() || !isSafeEntryName(fileName))
        return -1;
    const wxString path = desc.packagePath(fileName);
    if (!wxFileExists(path))
        return -1;
    m_lastRefusal = archiveCutShort(path);
    if (!m_lastRefusal.empty())
        return -1;
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk())
        return -1;
    wxZipInputStream zip(file, wxConvLocal);
    UnpackBudget budget(file.GetLength());

    const wxString root = DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
    const wxString staging = root + kStagingPrefix + fileName + wxFileName::GetPathSeparator();
    removeStagingTree(staging);
    if (!wxFileName::Mkdir(staging, 0777))
        return -1;

    // Name and whether it is a folder, in archive order.
    std::vector<std::pair<wxString, bool>> unpacked;
    bool complete = true;
    while (complete)
    {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        if (!budget.admitEntry())
        {
            complete = false;
            break;
        }
        wxString name = entry->GetName(wxPATH_NATIVE);
        wxString stored;
        // The staging prefix is ours: such an entry would land in, or be removed with, the
        // staging tree.
        if (!isSafeEntryName(name) || name.StartsWith(kStagingPrefix) ||
            !readStoredEntryName(path, entry->GetOffset(), stored) || !isSafeEntryName(stored))
            continue;
        const bool isFolder = entry->IsDir();
        if (isFolder)
        {
            if (name.EndsWith(wxFileName::GetPathSeparator()))
                name.RemoveLast();
            complete = wxDirExists(staging + name) || wxFileName::Mkdir(staging + name, 0777);
        }
        else
        {
            // Its folder comes before it in a package; without it the package is broken.
            complete = unpackEntryData(zip, staging + name, budget);
        }
        unpacked.emplace_back(name, isFolder);
    }
    // An archive that ends in damaged data gives no further entry with a read error set.
    if (zip.GetLastError() == wxSTREAM_READ_ERROR || unpacked.empty())
        complete = false;
    if (budget.refused())
    {
        // Nothing of it is moved into place.
        m_lastRefusal = budget.describe();
        removeStagingTree(staging);
        return -1;
    }

    for (size_t i = 0; complete && i < unpacked.size(); ++i)
    {
        const wxString target = root + unpacked[i].first;
        if (unpacked[i].second)
            complete = wxDirExists(target) || wxFileName::Mkdir(target, 0777);
        else
            complete = wxRenameFile(staging + unpacked[i].first, target, true);
    }
    removeStagingTree(staging);
    return complete ? 1 : -1;
}
