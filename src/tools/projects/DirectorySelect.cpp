#include "tools/projects/DirectorySelect.h"

#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace
{
DirectorySelect::Chooser& standIn()
{
    static DirectorySelect::Chooser chooser;
    return chooser;
}
}

void DirectorySelect::setChooser(Chooser chooser)
{
    standIn() = std::move(chooser);
}

wxString DirectorySelect::selectDirectory(wxWindow* parent, const wxString& message, const wxString& startPath,
                                          const wxString& baseDir, bool ask)
{
    wxString path;
    if (standIn())
        path = standIn()(parent, message, startPath);
    else
    {
        wxDirDialog dialog(parent, message, startPath, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK)
            path = dialog.GetPath();
    }
    if (path.empty())
        return wxString();
    wxString chosen = wxFileName::DirName(path).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (ask && !baseDir.empty() &&
        wxMessageBox("Keep this as a relative path?", "Question", wxYES_NO | wxICON_QUESTION, parent) == wxYES)
        chosen = relativeInside(chosen, baseDir);
    return chosen;
}

wxString DirectorySelect::relativeInside(const wxString& path, const wxString& base)
{
    if (base.empty() || !wxFileName(path).IsAbsolute())
        return path;
    const bool isDir = path.EndsWith(wxFileName::GetPathSeparator());
    wxFileName name = isDir ? wxFileName::DirName(path) : wxFileName(path);
    wxFileName from = wxFileName::DirName(base);
    from.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (!name.MakeRelativeTo(from.GetPath()))
        return path;
    const wxString relative = isDir ? name.GetPath(wxPATH_GET_SEPARATOR) : name.GetFullPath();
    // Outside the base it would climb out with "..": the absolute path says more.
    if (relative.StartsWith("..") || wxFileName(relative).IsAbsolute())
        return path;
    return relative;
}
