#pragma once

#include "shell/toolbars/PressIconBase.h"

// Closes the window it sits on when released; the window may refuse.
class ExitIcon : public PressIconBase
{
public:
    ExitIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);

private:
    void released() override;

    wxWindow* m_parent = nullptr;
};
