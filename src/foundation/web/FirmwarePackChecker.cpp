#include "foundation/web/FirmwarePackChecker.h"

#include "foundation/common/DirHelper.h"
#include "foundation/web/FirmwareInstallService.h"
#include "foundation/web/WebPanelDesc.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

wxString FirmwarePackChecker::getStatus(const wxString& fileName, const WebPanelDesc& desc)
{
    // A damaged archive is a status or a result here, not a message box.
    wxLogNull quiet;
    if (!desc.isValid())
        return "-error-";
    const wxString path = desc.packagePath(fileName);
    if (!wxFileExists(path))
        return "file not found";
    wxFFileInputStream file(path, "rb");
    if (!file.IsOk())
        return "file not found";
    wxZipInputStream zip(file, wxConvLocal);
    std::unique_ptr<wxZipEntry> first(zip.GetNextEntry());
    if (!first)
        return "Zip archive error";
    const wxString name = first->GetName(wxPATH_NATIVE);
    // A top folder that the install would never write is never installed.
    wxString stored;
    if (!FirmwareInstallService::isSafeEntryName(name) ||
        !FirmwareInstallService::readStoredEntryName(path, first->GetOffset(), stored) ||
        !FirmwareInstallService::isSafeEntryName(stored))
        return "Not installed";
    const wxString folder = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + name;
    return wxDirExists(folder) ? "Installed" : "Not installed";
}

int FirmwarePackChecker::getStatusCode(const wxString& status)
{
    if (status == "Not installed")
        return 0;
    if (status == "Installed")
        return 1;
    return -1;
}
