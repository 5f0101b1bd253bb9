#pragma once

#include "gui/QuorToolIconBase.h"

class wxBitmapLayer;
class WindowReg;

// Hides every window of its registry when released; Maximize shows them again.
class HideIcon : public QuorToolIconBase
{
public:
    HideIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);
    ~HideIcon() override;

    void initBitmap() override;
    void setWindowReg(WindowReg* registry) { m_windowReg = registry; }
    WindowReg* getWindowReg() const { return m_windowReg; }

    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;
    WindowReg* m_windowReg = nullptr;

    wxDECLARE_EVENT_TABLE();
};
