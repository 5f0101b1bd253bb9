#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/panel.h>

#include <cstdint>

class bcButton;
class bcLabel;
class wxCommandEvent;
class wxPaintEvent;

// The strip from which the user starts and stops the AiM test exchange and opens the AiM
// port settings: three drawn buttons and a message. It does no work itself: the clicks go on
// to its parent's parent, the display settings panel. "AIM Port" always goes; "Start AIM"
// and "Stop AIM" only while the test state is not 0.
class AIMTestButtonPanel : public wxPanel, public BitmapCanvasParentBase
{
public:
    static const int ID_AIM_STOP;
    static const int ID_AIM_START;
    static const int ID_AIM_PORT;

    // Test state bits: Start and AIM Port usable; Stop usable. 0: the test is not enabled.
    static constexpr uint8_t STATE_START = 0x1;
    static constexpr uint8_t STATE_STOP = 0x2;

    AIMTestButtonPanel(wxWindow* parent, const wxSize& size, uint8_t initialState);

    void setTestState(uint8_t state);
    uint8_t getTestState() const { return m_testState; }

    // The display panel switches the buttons itself while a test runs.
    bcButton* getStartButton() const { return m_startButton; }
    bcButton* getStopButton() const { return m_stopButton; }
    bcButton* getPortButton() const { return m_portButton; }
    bcLabel* getMessage() const { return m_message; }

private:
    void onPaint(wxPaintEvent& event);
    // Hands a click to the display panel.
    void forwardClick(wxCommandEvent& event);

    wxWindow* m_owner;
    bcLabel* m_message = nullptr;
    bool m_handlersConnected = false;
    bcButton* m_startButton = nullptr;
    bcButton* m_stopButton = nullptr;
    bcButton* m_portButton = nullptr;
    uint8_t m_testState;
};
