#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/frame.h>

class wxPaintEvent;

// A top-level frame that carries drawn widgets.
class bcParentFrame : public wxFrame, public BitmapCanvasParentBase
{
public:
    bcParentFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~bcParentFrame() override;

    // Unlike the panels, a frame erases when asked to.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
