#pragma once

#include "toolkit/drawing/wxBitmapLayer.h"
#include "shell/toolbars/LayerHandler.h"
#include "shell/toolbars/QuorToolIconBase.h"

#include "support/EventPump.h"
#include "support/InputOfId.h"
#include "support/TempDir.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <vector>

namespace ToolIconTest
{
// A picture folder of plain opaque squares, so that a pixel tells which file is on show.
class PictureDir
{
public:
    PictureDir()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    // The folder with its trailing separator, as the icons take it.
    wxString path() const { return m_dir.path() + wxFILE_SEP_PATH; }

    void add(const wxString& name, const wxColour& colour, int width = 24, int height = 24)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
        image.SaveFile(path() + name, wxBITMAP_TYPE_PNG);
    }

    // The unreadable picture: a file that is not an image.
    void addBroken(const wxString& name) { TempDir::writeText(path() + name, "not a picture"); }

private:
    TempDir m_dir;
};

// The icon as its paint handler draws it: black, then the layers.
inline wxImage rendered(const QuorToolIconBase& icon)
{
    const wxSize size = icon.GetSize();
    wxBitmap bitmap(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        icon.getLayerHandler()->draw(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour pixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The colour in the middle of what the icon shows.
inline wxColour shownColour(const QuorToolIconBase& icon)
{
    const wxImage image = rendered(icon);
    return pixelAt(image, 1, 1);
}

inline void mouse(wxWindow* window, wxEventType type)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(wxPoint(2, 2));
    window->GetEventHandler()->ProcessEvent(event);
}

inline void press(wxWindow* window)
{
    mouse(window, wxEVT_LEFT_DOWN);
}

inline void release(wxWindow* window)
{
    mouse(window, wxEVT_LEFT_UP);
}

inline void command(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// The labels of a menu in order, separators as "-".
inline std::vector<wxString> menuLabels(const wxMenu* menu)
{
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    return labels;
}

// An icon's pop-up menu recorded instead of shown: a shown pop-up waits for the user.
template <typename Icon>
class Recording : public Icon
{
public:
    using Icon::Icon;
    std::vector<wxMenu*> popped;

protected:
    void popUp(wxMenu* menu) override { popped.push_back(menu); }
};

// A shown frame for the icons to sit on.
class IconFrame
{
public:
    IconFrame() : frame(new wxFrame(nullptr, wxID_ANY, "Tool icons", wxPoint(20, 20), wxSize(400, 300)))
    {
        frame->Show();
    }
    ~IconFrame()
    {
        frame->Destroy();
        EventPump::forMs(10);
    }

    wxFrame* frame;
};
}
