#pragma once

#include <wx/colour.h>
#include <wx/control.h>

// The drawing pane of the colour test frame: a checkerboard with a fixed scene of the
// anti-aliased context over it, and a circle in the colour chosen with the sliders.
class ColorWindow : public wxControl
{
public:
    explicit ColorWindow(wxWindow* parent);

    void setColour(const wxColour& colour);
    const wxColour& getColour() const { return m_colour; }

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    // The pane's picture: what OnPaint puts on the screen.
    void paintScene(wxDC& dc);

private:
    wxColour m_colour{255, 0, 0, 128};
};
