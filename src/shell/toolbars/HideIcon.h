#pragma once

#include "shell/toolbars/PressIconBase.h"

class WindowReg;

// Hides every window of its registry when released; Maximize shows them again.
class HideIcon : public PressIconBase
{
public:
    HideIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);

    void setWindowReg(WindowReg* registry) { m_windowReg = registry; }
    WindowReg* getWindowReg() const { return m_windowReg; }

private:
    void pressed() override;
    void released() override;

    WindowReg* m_windowReg = nullptr;
};
