#pragma once

#include "foundation/fileformats/wxZipDataEntryBase.h"

// A file from disk, stored under the folder in the archive. A file that is missing when the
// entry is made gives an entry without data, which the writer skips.
class wxZipDataEntryFile : public wxZipDataEntryBase
{
public:
    wxZipDataEntryFile(const wxString& path, const wxString& folder);

    // The folder, the path separator and the file's name; the name alone without a folder.
    wxString getEntryName() const override;

private:
    wxString m_path;
    wxString m_folder;
};
