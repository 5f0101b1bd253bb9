#pragma once

#include "foundation/geometry/RealPointArray.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/panel.h>

#include <map>
#include <memory>

class wxAgg;
class wxDC;
class wxPaintEvent;

// One Econoseal connector as a picture with a marker on every pin, which the owner paints in
// any colour to show what a setting uses. Pins are numbered from 1, row by row from the top,
// left to right. It takes no input of its own.
class EconosealPanel : public wxPanel
{
public:
    EconosealPanel(wxWindow* parent, int pinCount, int rows, wxWindowID id = wxID_ANY,
                   const wxPoint& position = wxDefaultPosition);
    ~EconosealPanel() override;

    // Pins outside 1..the number of laid-out pins are ignored.
    void setPinColour(int pin, const wxColour& colour, bool refresh);
    void clearPin(int pin);
    void resetPins();
    void showPinNumbers(bool show);

    // The whole face as OnPaint draws it, for callers that paint it elsewhere.
    void render(wxDC& dc);

    const RealPointArray& getPinCentres() const { return m_pinCentres; }
    bool showsPinNumbers() const { return m_showNumbers; }
    // The colour last painted on the pin; the face colour for a pin never painted.
    wxColour getPinColour(int pin) const;
    // Repaints asked for so far.
    int getRepaintCount() const { return m_repaints; }

protected:
    void createPins();
    void OnPaint(wxPaintEvent& event);

private:
    void repaint();

    std::unique_ptr<wxBitmap> m_picture;
    std::unique_ptr<wxBitmap> m_overlay;
    std::unique_ptr<wxAgg> m_canvas;
    bool m_showNumbers = true;
    int m_pinCount;
    double m_pinRadius = 10.0;
    int m_rows;
    double m_pitch = 28.0;
    RealPointArray m_pinCentres;
    int m_repaints = 0;
    std::map<int, wxColour> m_pinColours;

    wxDECLARE_EVENT_TABLE();
};
