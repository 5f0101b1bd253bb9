#include "drawing/DrawHelper.h"

#include "common/DirHelper.h"
#include "common/Logger.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/log.h>

wxImage DrawHelper::GetImage(const wxString& fileName)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + fileName;
    if (wxFileName::FileExists(path))
    {
        wxLogNull quiet; // a broken file falls back like a missing one
        wxImage image(path, wxBITMAP_TYPE_PNG);
        if (image.IsOk())
            return image;
    }
    Logger::log(Logger::LEVEL_MESSAGE, "DrawHelper::GetImage() not found: " + path);
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(16, 16)).ConvertToImage();
}
