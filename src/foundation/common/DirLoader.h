#pragma once

#include <wx/dir.h>
#include <wx/dynarray.h>
#include <wx/filename.h>

WX_DEFINE_ARRAY_PTR(wxFileName*, wxFileNamePtrArray);

// Collects the files of a directory walk as new wxFileName objects that the caller owns.
class DirLoader : public wxDirTraverser
{
public:
    explicit DirLoader(wxFileNamePtrArray* files) : m_files(files) {}

    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;

    wxFileNamePtrArray* m_files;
};
