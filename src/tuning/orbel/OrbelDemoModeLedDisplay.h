#pragma once

#include "toolkit/drawing/SevenSegmentRenderer.h"

#include <wx/panel.h>

#include <array>
#include <memory>

class LedLamp;
class wxAgg2;

// The Orbel display's face as the demo mode forces it: three large digits on top, four
// smaller ones below, six LEDs and the knob. A click on a segment or an LED goes to the parent
// as a LedClickEvent; the display itself changes only through its setters.
class OrbelDemoModeLedDisplay : public wxPanel
{
public:
    enum
    {
        DIGIT_COUNT = 7,
        LED_COUNT = 6
    };

    // Scheme 1 is red, 0 green.
    OrbelDemoModeLedDisplay(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                            int topScheme, int bottomScheme);
    ~OrbelDemoModeLedDisplay() override;

    // A segment code; -1 hides the digit, which keeps its place. Other n are ignored.
    void setDigitCode(int n, int code);
    // -1 hidden, 0 off, 1 green, 2 red, 3 both. Other n are ignored.
    void setLedState(int n, int state);
    // The setters do not repaint by themselves.
    void refresh();

    // Paints the face onto the context, rebuilding the digits and LEDs that clicks are
    // matched against.
    void draw(wxAgg2& context);

    int getDigitCode(int n) const { return m_digitCodes[n]; }
    int getLedState(int n) const { return m_ledStates[n]; }
    // Null before the first paint.
    const SevenSegmentRenderer* getRenderer(int n) const { return m_renderers[n].get(); }
    const LedLamp* getLed(int n) const { return m_leds[n].get(); }
    // Whether the last paint drew the LED: one whose corner fell off the window is not drawn
    // and takes no clicks.
    bool isLedDrawn(int n) const { return m_ledDrawn[n]; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    std::array<std::unique_ptr<SevenSegmentRenderer>, DIGIT_COUNT> m_renderers;
    int m_topScheme;
    int m_bottomScheme;
    int m_digitCodes[DIGIT_COUNT] = {0, 0, 0, 0, 0, 0, 0};
    wxWindow* m_target;
    std::array<std::unique_ptr<LedLamp>, LED_COUNT> m_leds;
    int m_ledStates[LED_COUNT] = {0, 0, 0, 0, 0, 0};
    bool m_ledDrawn[LED_COUNT] = {false, false, false, false, false, false};

    wxDECLARE_EVENT_TABLE();
};
