#pragma once

#include "foundation/common/DirHelper.h"

#include "support/TestPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstring>

// The program's tool pictures of one name pattern in the icons folder of the settings tree
// the test runs in.
inline void copyProgramToolPictures(const wxString& pattern = "tb*.png")
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxArrayString files;
    wxDir::GetAllFiles(wxString(TestPaths::programDir()) + "/graphics/icons", &files, pattern, wxDIR_FILES);
    for (const wxString& file : files)
        wxCopyFile(file, icons + wxFileName(file).GetFullName());
}

// Same size and same colours, alpha aside.
inline bool sameImage(const wxImage& shownImage, const wxImage& expected)
{
    return shownImage.IsOk() && expected.IsOk() && shownImage.GetSize() == expected.GetSize() &&
           std::memcmp(shownImage.GetData(), expected.GetData(),
                       size_t(shownImage.GetWidth()) * shownImage.GetHeight() * 3) == 0;
}

// Same size, colours and alpha (or the lack of it).
inline bool samePicture(const wxImage& a, const wxImage& b)
{
    if (!sameImage(a, b) || a.HasAlpha() != b.HasAlpha())
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), size_t(a.GetWidth()) * a.GetHeight()) == 0;
}

// A tool picture of the icons folder at the size a tool shows it: what the tool's bitmap must
// equal. Invalid when the file is missing.
inline wxImage toolIconAt(const wxString& name, int size)
{
    wxLogNull quiet;
    wxImage image(DirHelper::getDir(DirHelper::DIR_ICONS, true) + name, wxBITMAP_TYPE_PNG);
    if (image.IsOk() && image.GetWidth() != size)
        image.Rescale(size, size, wxIMAGE_QUALITY_BICUBIC);
    return image;
}
