#pragma once

#include "common/DirHelper.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/string.h>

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
