#pragma once

#include "shell/toolbars/PressIconBase.h"

class wxMenu;

// Pops up the menu its owner hands it when released; binds none of its commands.
class ScreenIcon : public PressIconBase
{
public:
    ScreenIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);

    // The menu stays the caller's.
    void setMenu(wxMenu* menu) { m_menu = menu; }
    wxMenu* getMenu() const { return m_menu; }

private:
    void released() override;

    wxMenu* m_menu = nullptr;
};
