#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"

#include <wx/defs.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

class bcButton;

// Two drawn arrow buttons that step an integer within a range; a held arrow repeats, the
// value may wrap at the ends and the arrow keys may step it. Every step that changes the
// value posts wxEVT_SCROLL_THUMBTRACK, then wxEVT_SCROLL_LINEUP or wxEVT_SCROLL_LINEDOWN.
class bcSpinButton : public BitmapCanvasWidgetBase
{
public:
    static constexpr int kFirstRepeat = 300;
    static constexpr int kRepeat = 40;
    static constexpr long kArrowStyle = 0x4005;

    bcSpinButton(BitmapCanvasParentBase* parent, int id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);
    ~bcSpinButton() override;

    bool Create(BitmapCanvasParentBase* parent, int id, const wxPoint& position, const wxSize& size, long style);

    void DrawWidget() override {}
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}
    bool AcceptsFocus() const override { return false; }
    // Reaches the arrows only; the spin button's own enabled property stays.
    void Enable(bool enable = true) override;
    void Disable() override { Enable(false); }

    int GetValue() const { return m_value; }
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    // Both pull the value into the range; neither posts.
    void SetValue(int value);
    void SetRange(int minimum, int maximum);

    bcButton* getUpButton() const { return m_upButton; }
    bcButton* getDownButton() const { return m_downButton; }
    bool isStacked() const { return m_vertical; }
    bool isRepeating() const { return m_timer.IsRunning(); }
    int getRepeatInterval() const { return m_timer.IsRunning() ? m_timer.GetInterval() : 0; }
    bool isKeyPressed() const { return m_keyPressed; }

    // The spin button's own mouse events: a release ends the repeat.
    void OnButtonMouse(wxMouseEvent& event);
    void OnTimer(wxTimerEvent& event);
    // One tick of the auto-repeat: steps again while the pointer is over the held arrow.
    void repeatTick();
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    // The arrows stand side by side with this bit (wxSP_VERTICAL's value), stacked without.
    static constexpr long SIDE_BY_SIDE = 0x0008;

private:
    void OnUpArrowDown(wxMouseEvent& event);
    void OnDownArrowDown(wxMouseEvent& event);
    void onArrowDown(wxMouseEvent& event, bool up);
    void press(bool up);
    void step(bool up);
    void postSpin(bool up);
    void startRepeat();
    bool pointerOver(bool up) const;

    bcButton* m_upButton = nullptr;
    bcButton* m_downButton = nullptr;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_wrap = false;
    bool m_arrowKeys = false;
    wxTimer m_timer;
    bool m_downHeld = false;
    bool m_upHeld = false;
    bool m_keyPressed = false;
    bool m_vertical = true;
    // Set while the key path shows an arrow pressed, so that the press is not a click.
    bool m_synthetic = false;

    wxDECLARE_EVENT_TABLE();
};
