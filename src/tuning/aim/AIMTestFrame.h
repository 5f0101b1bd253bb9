#pragma once

#include "ecu/eculink/SerialConfig.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>

class AIMParser;
class SerialPortHandler;
class wxCommandEvent;
class wxScrollEvent;
class wxTextCtrl;

// One row of the AiM test window: a slider for one AiM channel.
struct AIMTestChannel
{
    const char* label;
    int min;
    int max;
    int channelId;
};

// A test tool that plays an ECU to an AiM dash: one slider per channel, and while it runs
// every channel goes out as an AiM frame every 200 ms. Nothing is read back.
class AIMTestFrame : public wxFrame
{
public:
    static constexpr int kPeriodMs = 200;
    static constexpr int kLeastChannelsWidth = 640;
    static constexpr int kLeastChannelsHeight = 240;
    // The pause between two frames of a tick; a timer paces them, so the window stays
    // responsive while it sends.
    static constexpr int kFrameGapMs = 10;
    static constexpr int kDefaultSpeed = 19200;
    static const char* const kDefaultPort;

    explicit AIMTestFrame(wxWindow* parent);
    ~AIMTestFrame() override;

    static const AIMTestChannel* channels();
    static int channelCount();
    // The value that goes on the wire for a slider position of the channel.
    static int encode(int channelId, int position);
    // The whole text as a positive decimal number, else the default speed.
    static int readSpeed(const wxString& text);

    AIMParser* getParser() const { return m_parser; }
    const wxTimer& getTimer() const { return m_timer; }
    const SerialConfig& getPortConfig() const { return m_portConfig; }
    SerialPortHandler* getPort() const { return m_port; }

private:
    void OnScroll(wxScrollEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnFrameGap(wxTimerEvent& event);

    // Sends queued frames until one went out (then the gap timer waits) or none is left.
    void sendNext();
    void replacePort(const SerialConfig& config);

    SerialPortHandler* m_port;
    SerialConfig m_portConfig;
    wxTextCtrl* m_portCtrl;
    wxTextCtrl* m_speedCtrl;
    AIMParser* m_parser;
    wxTimer m_timer;
    wxTimer m_gapTimer;
    uint8_t m_txBuffer[256];
    int m_period;
    // Set while sends fail, so a failing spell is logged once.
    bool m_failing;
};
