#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>

class wxAgg2;

// A drawn widget with a label that a click toggles: the check box and the radio button. A
// click is a press on the widget and the release that follows on it; a release anywhere else
// on the host only ends the press.
class bcToggleWidgetBase : public BitmapCanvasWidgetBase
{
public:
    enum : uint32_t
    {
        STATE_PRESSED = 1,
        STATE_CHECKED = 2
    };

    ~bcToggleWidgetBase() override;

    bool AcceptsFocus() const override { return false; }
    bool isChecked() const { return (m_state & STATE_CHECKED) != 0; }
    bool isPressed() const { return (m_state & STATE_PRESSED) != 0; }
    void setChecked(bool checked);
    const wxString& getLabel() const { return m_label; }
    virtual wxSize getBestSize() = 0;

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

protected:
    bcToggleWidgetBase() = default;
    bcToggleWidgetBase(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxPoint& position,
                       const wxSize& size, long style);

    // A click: the press has ended; the widget changes its state and tells its listeners.
    virtual void onClick() = 0;
    wxString fontPath() const;
    // The outline pen (BC_THEME_FACE_COLOUR_2, one pixel, solid) and the face's gradient
    // (BC_THEME_FACE_COLOUR); the base angle is 270 when reversed, else 90. Answers the base angle.
    double useFace(wxAgg2& context, bool reversed);
    // A gradient brush from the colour to a darker one, at that angle.
    static void useGradient(wxAgg2& context, const wxColour& colour, double darker, double angle);
    // With the auto-size style bit the best size replaces the size (a missing font keeps the
    // old one, else there would be nothing to draw on); answers the size to draw.
    wxRealSize fitSize(long autoSizeFlag);

    uint32_t m_state = 0;
    wxString m_label;

private:
    void OnHostLeftUp(wxMouseEvent& event);

    wxWeakRef<wxWindow> m_watchedHost;

    wxDECLARE_ABSTRACT_CLASS(bcToggleWidgetBase);
    wxDECLARE_EVENT_TABLE();
};
