#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

class wxPaintEvent;

// A panel that hosts exactly one drawn widget, made by its class name.
class bcWidgetControl : public wxPanel, public BitmapCanvasParentBase
{
public:
    // The position is not used: the panel is placed by its parent and the widget sits at its
    // origin.
    bcWidgetControl(wxWindow* parent, int id, const wxString& className, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);
    ~bcWidgetControl() override;

    // False when the name is unknown or names no drawn widget; nothing is hosted then.
    bool create(int id, const wxString& className, const wxSize& size, long style);

    BitmapCanvasWidgetBase* getWidget() const { return m_widget; }

private:
    void OnPaint(wxPaintEvent& event);

    // Owned, like every widget, by the canvas part.
    BitmapCanvasWidgetBase* m_widget = nullptr;
};
