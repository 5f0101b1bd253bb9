#pragma once

#include "gui/QuorToolIconBase.h"

class wxBitmapLayer;

// Closes the window it sits on when released; the window may refuse.
class ExitIcon : public QuorToolIconBase
{
public:
    ExitIcon(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);
    ~ExitIcon() override;

    void initBitmap() override;

    wxBitmapLayer* getNormalBitmap() const { return m_normal; }
    wxBitmapLayer* getPressedBitmap() const { return m_pressed; }

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

private:
    wxBitmapLayer* m_normal = nullptr;
    wxBitmapLayer* m_pressed = nullptr;
    wxWindow* m_parent = nullptr;

    wxDECLARE_EVENT_TABLE();
};
