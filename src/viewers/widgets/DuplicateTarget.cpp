/*
 * Turns a step in window sizes into the place for a copy, and offers that step as a menu entry
 * under its own command id.
 */
#include "viewers/widgets/DuplicateTarget.h"

#include <wx/bitmap.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/menu.h>

DuplicateTarget::DuplicateTarget(int id_, int dx_, int dy_, const wxString& imagePath_, const wxString& label_)
    : id(id_)
    , dx(dx_)
    , dy(dy_)
    , imagePath(imagePath_)
    , label(label_)
{
}

wxPoint DuplicateTarget::targetPosition(const wxPoint& position, const wxSize& size) const
{
    // With dx -1 and dy 0, a 200 by 100 window at (300, 50) gives (100, 50).
    return wxPoint(position.x + dx * size.GetWidth(), position.y + dy * size.GetHeight());
}

wxMenuItem* DuplicateTarget::createMenuItem(wxMenu* menu) const
{
    if (menu == nullptr)
        return nullptr;
    auto* item = new wxMenuItem(menu, id, wxS("label"));
    // A missing picture leaves a plain text item rather than a broken one.
    if (wxFileExists(imagePath))
    {
        // wxImage reads PNG only once a handler is registered; the check avoids adding a second,
        // and wxImage owns the one added.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        wxBitmap bitmap(imagePath, wxBITMAP_TYPE_PNG);
        if (bitmap.IsOk())
            item->SetBitmap(bitmap);
    }
    item->SetItemLabel(label);
    // The menu owns the item from here on, so the caller must not delete the returned pointer.
    menu->Append(item);
    return item;
}
