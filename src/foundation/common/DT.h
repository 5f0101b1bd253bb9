#pragma once

#include <wx/arrstr.h>
#include <wx/dir.h>

// DT, the directory traverser: collects the directories of a walk; descends into them only
// when recursive.
class DT : public wxDirTraverser
{
public:
    DT(wxArrayString* dirs, bool recursive) : m_dirs(dirs), m_recursive(recursive) {}

    wxDirTraverseResult OnFile(const wxString& filename) override;
    wxDirTraverseResult OnDir(const wxString& dirname) override;

    wxArrayString* m_dirs;
    bool m_recursive;
};
