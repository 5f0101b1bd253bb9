#pragma once

#include "gui/QuorToolIconBase.h"

class wxBitmapLayer;
class wxMenu;

// Pops up the menu its owner hands it when released; binds none of its commands.
class ScreenIcon : public QuorToolIconBase
{
public:
    ScreenIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);
    ~ScreenIcon() override;

    void initBitmap() override;
    // The menu stays the caller's.
    void setMenu(wxMenu* menu) { m_menu = menu; }
    wxMenu* getMenu() const { return m_menu; }

    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;
    wxMenu* m_menu = nullptr;
    [[maybe_unused]] wxWindow* m_parent = nullptr;

    wxDECLARE_EVENT_TABLE();
};
