#pragma once

#include <wx/gdicmn.h>
#include <wx/object.h>
#include <wx/string.h>

// A window's stored state: geometry, maximised and full-screen flags and, for the main
// window, the docking perspective of one device kind.
class MainGuiConfig : public wxObject
{
public:
    void setRect(const wxRect& rect)
    {
        x = rect.x;
        y = rect.y;
        width = rect.width;
        height = rect.height;
    }

    int x = 50;
    int y = 50;
    int width = 300;
    int height = 200;
    bool maximized = false;
    bool fullscreen = false;
    // 1 the K5 ECU, 2 the Orbel display, 3 Brane; -1 leaves the perspective out of a load.
    int deviceType = -1;
    wxString perspective;

private:
    wxDECLARE_DYNAMIC_CLASS(MainGuiConfig);
};
