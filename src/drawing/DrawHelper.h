#pragma once

#include <wx/image.h>
#include <wx/string.h>

// Pictures of the program's icons directory by file name.
class DrawHelper
{
public:
    // The PNG file of that name in the icons directory; when there is none, the art
    // provider's 16 x 16 missing-image picture, and the miss is logged.
    static wxImage GetImage(const wxString& fileName);

private:
    DrawHelper() = delete;
};
