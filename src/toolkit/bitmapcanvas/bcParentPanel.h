#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

class wxPaintEvent;

// A panel that carries drawn widgets and paints them over its back colour.
class bcParentPanel : public wxPanel, public BitmapCanvasParentBase
{
public:
    bcParentPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                  const wxString& name = wxPanelNameStr);
    ~bcParentPanel() override;

    // Never erases: the paint handler covers the whole area anyway, and erasing flickers.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // Virtual, so that a panel built on this one can paint in its own way.
    virtual void OnPaint(wxPaintEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
