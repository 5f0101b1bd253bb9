#pragma once

#include "foundation/web/UnpackBudget.h"

#include <wx/filefn.h>
#include <wx/string.h>

// Opens the firmware package the update server prepares for one ECU: a zip archive whose
// entry "quor.hex" is the image, and whose image names the ECU's session on its first line.
// The archive comes from the network, so no entry may land outside its folder and the
// whole archive is bounded (UnpackBudget).
class FirmwarePackageUnpacker
{
public:
    static constexpr wxFileOffset kMaxTotalBytes = UnpackBudget::kMaxTotalBytes;

    // The package's file name without its extension: one path component, or empty when the
    // name is made of dots only (".", "..", "...") or holds no character at all.
    static wxString folderNameOf(const wxString& packagePath);

    // Writes the archive's entries below folder (which ends with the path separator; it
    // must exist). Entries with an absolute name or a ".." step are skipped, also when the
    // archive spells them with backslashes, and so is a damaged entry. Returns the number of
    // files written; -1 when the archive passes its budget (maxTotalBytes, the entry count or
    // the packing ratio) or was cut short, in which case every file this call wrote is
    // removed again and why says which. A file that is no zip archive yields 0.
    static int unpack(const wxString& packagePath, const wxString& folder,
                      wxFileOffset maxTotalBytes = kMaxTotalBytes, wxString* why = nullptr);

    // What the line carries after its first "#"; empty without "#".
    static wxString sessionOfLine(const wxString& line);
    // The image's first line carries exactly this session. False for an empty session, a
    // missing file or a file without lines.
    static bool imageCarriesSession(const wxString& imagePath, const wxString& session);
};
