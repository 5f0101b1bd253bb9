#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

class wxPaintEvent;

// A borderless panel that carries a row of drawn tool buttons.
class bcToolBar : public wxPanel, public BitmapCanvasParentBase
{
public:
    bcToolBar(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~bcToolBar() override;

    // Never erases, as the parent panel does not.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
