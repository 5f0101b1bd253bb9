/*
 * Loads the icon from disk anew at each call and sets it on a window. A missing or unreadable file
 * travels as an invalid icon, which apply tests before it touches the window.
 */
#include "toolkit/bitmapcanvas/ProgramIcon.h"

#include "foundation/common/DirHelper.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/toplevel.h>

wxIcon ProgramIcon::get()
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quorLogoIcon2.png";
    wxIcon icon;
    if (path.empty() || !wxFileExists(path))
        return icon;
    // A window may come up before the program has registered its picture formats.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    icon.LoadFile(path, wxBITMAP_TYPE_PNG);
    return icon;
}

void ProgramIcon::apply(wxTopLevelWindow* window)
{
    const wxIcon icon = get();
    if (window && icon.IsOk())
        window->SetIcon(icon);
}
