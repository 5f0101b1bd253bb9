#include "foundation/web/FirmwarePackageUnpacker.h"

#include "foundation/platform/CheckedTextConv.h"
#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/UnpackBudget.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>
#include <vector>

namespace
{
enum class EntryCopy
{
    written,
    failed,
    tooLarge
};

// Copies the entry in chunks, counting against the archive's budget.
EntryCopy copyPackageEntry(wxZipInputStream& zip, const wxString& path, UnpackBudget& budget)
{
    wxFFile out;
    if (!out.Open(path, "wb"))
        return EntryCopy::failed;
    char buffer[16384];
    EntryCopy result = EntryCopy::written;
    while (true)
    {
        zip.Read(buffer, sizeof(buffer));
        const size_t got = zip.LastRead();
        if (got == 0)
            break;
        if (!budget.take(got))
        {
            result = EntryCopy::tooLarge;
            break;
        }
        if (out.Write(buffer, got) != got)
        {
            result = EntryCopy::failed;
            break;
        }
    }
    // A damaged entry ends the data early with a read error: it is not the server's file.
    if (result == EntryCopy::written && zip.GetLastError() == wxSTREAM_READ_ERROR)
        result = EntryCopy::failed;
    out.Close();
    if (result != EntryCopy::written)
        wxRemoveFile(path);
    return result;
}
}

wxString FirmwarePackageUnpacker::folderNameOf(const wxString& packagePath)
{
    const wxString name = wxFileName(packagePath).GetName();
    if (name.find_first_not_of('.') == wxString::npos)
        return wxString();
    if (name.find_first_of("/\\") != wxString::npos)
        return wxString();
    return name;
}

int FirmwarePackageUnpacker::unpack(const wxString& packagePath, const wxString& folder, wxFileOffset maxTotalBytes,
                                    wxString* why)
{
    wxLogNull quiet;
    if (!wxFileExists(packagePath))
        return 0;
    // A package cut short would unpack its first entries whole and lack the rest unseen.
    const wxString cut = FirmwareInstallService::archiveCutShort(packagePath);
    if (!cut.empty())
    {
        if (why)
            *why = cut;
        return -1;
    }
    wxFFileInputStream file(packagePath, "rb");
    if (!file.IsOk())
        return 0;
    wxZipInputStream zip(file, wxConvLocal);
    UnpackBudget budget(file.GetLength(), maxTotalBytes);
    std::vector<wxString> written;
    const auto refuse = [&]() {
        for (const wxString& path : written)
            wxRemoveFile(path);
        if (why)
            *why = budget.describe();
        return -1;
    };
    while (true)
    {
        std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
        if (!entry)
            break;
        if (!budget.admitEntry())
            return refuse();
        wxString name = entry->GetName(wxPATH_NATIVE);
        wxString stored;
        // The reader drops leading separators, so the name as stored is checked as well.
        if (!FirmwareInstallService::isSafeEntryName(name) ||
            !FirmwareInstallService::readStoredEntryName(packagePath, entry->GetOffset(), stored) ||
            !FirmwareInstallService::isSafeEntryName(stored))
            continue;
        if (entry->IsDir())
        {
            wxFileName::Mkdir(folder + name, 0777, wxPATH_MKDIR_FULL);
            continue;
        }
        const wxString target = folder + name;
        const wxString parent = wxFileName(target).GetPath();
        if (!parent.empty() && !wxDirExists(parent))
            wxFileName::Mkdir(parent, 0777, wxPATH_MKDIR_FULL);
        const EntryCopy copy = copyPackageEntry(zip, target, budget);
        if (copy == EntryCopy::tooLarge)
            return refuse();
        if (copy == EntryCopy::written)
            written.push_back(target);
    }
    return static_cast<int>(written.size());
}

wxString FirmwarePackageUnpacker::sessionOfLine(const wxString& line)
{
    const size_t mark = line.find('#');
    return mark == wxString::npos ? wxString() : line.substr(mark + 1);
}

bool FirmwarePackageUnpacker::imageCarriesSession(const wxString& imagePath, const wxString& session)
{
    if (session.empty())
        return false;
    wxLogNull quiet;
    wxTextFile image;
    if (!wxFileExists(imagePath) || !image.Open(imagePath, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return false;
    const wxString line = image.GetLineCount() > 0 ? image.GetFirstLine() : wxString();
    image.Close();
    return sessionOfLine(line) == session;
}
