/*
 * Shows a slider for each dash channel and sends the chosen values as AiM frames over a serial
 * port. A slider move stores the encoded value in the parser's map; each tick of the main timer
 * queues one frame per map entry, and sendNext writes them singly with a gap timer between them.
 * The Set button swaps the port, which first needs both timers stopped and the queue emptied. The
 * window owns the parser and the port.
 */
#include "tuning/aim/AIMTestFrame.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "tuning/aim/AIMParser.h"
#include "ecu/eculink/SerialPortHandler.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

const char* const AIMTestFrame::kDefaultPort = "COM5";

namespace
{
const int ID_AIMTEST_TIMER = wxNewId();
const int ID_AIMTEST_SET = wxNewId();
const int ID_AIMTEST_START = wxNewId();
const int ID_AIMTEST_STOP = wxNewId();
const int ID_AIMTEST_GAP_TIMER = wxNewId();

// Each row gives the label, the slider's least and greatest position, and the channel id. The
// range is in slider units, before encode: gear runs 0 to 10 here and is sent as 1 to 11.
const AIMTestChannel kChannels[] = {
    {"RPM (1/min)", 0, 16000, 1},
    {"Wheel speed (km/h)", 0, 1000, 5},
    {"Oil pressure (bar*1000)", 0, 10000, 9},
    {"Oil temp (C)", -100, 100, 13},
    {"Water temp (C)", -100, 100, 17},
    {"Fuel pressure (bar*1000)", 0, 10000, 21},
    {"Battery voltage (mV)", 0, 18000, 33},
    {"Throttle angle (%*10)", 0, 1000, 45},
    {"Mainfold press (mBar)", 0, 10000, 69},
    {"Air charge temp (C)", -100, 200, 97},
    {"Exhaust temp (C)", -100, 500, 101},
    {"Lambda sensors (l*1000)", 0, 10000, 105},
    {"Fuel temp (C)", -100, 200, 109},
    {"Gear", 0, 10, 113},
};

// Has to be kept in step with the table: a temperature channel missing here would be sent as its
// plain slider position.
bool isTemperature(int channelId)
{
    return channelId == 13 || channelId == 17 || channelId == 97 || channelId == 101 || channelId == 109;
}
}

AIMTestFrame::AIMTestFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "AIM Test"),
      m_port(nullptr),
      m_portCtrl(nullptr),
      m_speedCtrl(nullptr),
      m_parser(nullptr),
      m_txBuffer{},
      m_period(0),
      m_failing(false)
{
    m_timer.SetOwner(this, ID_AIMTEST_TIMER);
    m_gapTimer.SetOwner(this, ID_AIMTEST_GAP_TIMER);
    // This window sends and does not parse, so the parser needs no event target.
    m_parser = new AIMParser(nullptr);
    m_period = kPeriodMs;
    SerialConfig config;
    config.setPortName(kDefaultPort);
    config.setBaudRate(kDefaultSpeed);
    // From here on a port object exists, so sendNext can use m_port without a null check.
    replacePort(config);

    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    // The channels scroll on a screen too low for all of them; the port row stays in view.
    auto* channels =
        new wxScrolledWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
    auto* channelRows = new wxBoxSizer(wxVERTICAL);
    for (const AIMTestChannel& channel : kChannels)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        const wxString label = wxString(channel.label) + wxString::Format(" (%i)", channel.channelId);
        row->Add(new wxStaticText(channels, wxID_ANY, label), 1, wxEXPAND | wxALL, 5);
        // The channel id doubles as the slider's window id; OnScroll relies on this to tell which
        // channel moved.
        auto* slider = new wxSlider(channels, channel.channelId, 0, channel.min, channel.max, wxDefaultPosition,
                                    wxDefaultSize, wxSL_HORIZONTAL | wxSL_MIN_MAX_LABELS | wxSL_VALUE_LABEL);
        row->Add(slider, 5, wxEXPAND | wxALL, 5);
        channelRows->Add(row, 0, wxEXPAND);
        // Each channel gets an entry now, because queueChannelFrame skips channels without one and
        // a tick would otherwise send only those whose slider had moved.
        m_parser->m_channelValues[static_cast<uint32_t>(channel.channelId)] = 0;
    }
    channels->SetSizer(channelRows);
    channels->SetScrollRate(10, 10);
    channels->FitInside();
    // All rows to begin with; the window may then keep to a smaller screen.
    channels->SetMinSize(channelRows->GetMinSize());
    rows->Add(channels, 1, wxEXPAND);
    rows->Add(new wxStaticLine(panel), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(panel, wxID_ANY, "Port:"), 0, wxEXPAND | wxALL, 5);
    m_portCtrl = new wxTextCtrl(panel, wxID_ANY, kDefaultPort);
    bottom->Add(m_portCtrl, 0, wxEXPAND | wxALL, 5);
    bottom->Add(new wxStaticText(panel, wxID_ANY, "Speed:"), 0, wxEXPAND | wxALL, 5);
    m_speedCtrl = new wxTextCtrl(panel, wxID_ANY, wxString::Format("%d", kDefaultSpeed));
    bottom->Add(m_speedCtrl, 0, wxEXPAND | wxALL, 5);
    bottom->Add(new wxButton(panel, ID_AIMTEST_SET, "Set"), 0, wxEXPAND | wxALL, 5);
    bottom->Add(new wxButton(panel, ID_AIMTEST_START, "Start"), 0, wxEXPAND | wxALL, 5);
    bottom->Add(new wxButton(panel, ID_AIMTEST_STOP, "Stop"), 0, wxEXPAND | wxALL, 5);
    rows->Add(bottom, 0, wxEXPAND);

    panel->SetSizer(rows);
    rows->SetSizeHints(panel);
    SetClientSize(panel->GetBestSize());
    // A few rows at least on any screen.
    channels->SetMinSize(wxSize(kLeastChannelsWidth, kLeastChannelsHeight));
    panel->SetMinSize(rows->GetMinSize());

    // Bound without an id, so OnButton sorts the three buttons out itself.
    Bind(wxEVT_BUTTON, &AIMTestFrame::OnButton, this);
    // Scroll events climb from the sliders to the frame. All kinds are bound so that dragging,
    // clicking and keys each update the value.
    for (const wxEventTypeTag<wxScrollEvent>& type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
          wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
        Bind(type, &AIMTestFrame::OnScroll, this);
    Bind(wxEVT_TIMER, &AIMTestFrame::OnTimer, this, ID_AIMTEST_TIMER);
    Bind(wxEVT_TIMER, &AIMTestFrame::OnFrameGap, this, ID_AIMTEST_GAP_TIMER);
}

AIMTestFrame::~AIMTestFrame()
{
    // The timers stop first, since their handlers use the parser and the port deleted below.
    m_timer.Stop();
    m_gapTimer.Stop();
    delete m_parser;
    delete m_port;
}

const AIMTestChannel* AIMTestFrame::channels()
{
    return kChannels;
}

int AIMTestFrame::channelCount()
{
    return static_cast<int>(sizeof(kChannels) / sizeof(kChannels[0]));
}

// 20 degrees becomes 1200 and -100 becomes 0. Over the table's ranges the results lie between 0
// and 18000, so they fit the 16 bits a frame carries.
int AIMTestFrame::encode(int channelId, int position)
{
    // Temperatures travel in tenths of a degree from -100 degrees; the gear one above.
    if (isTemperature(channelId))
        return position * 10 + 1000;
    if (channelId == 113)
        return position + 1;
    return position;
}

int AIMTestFrame::readSpeed(const wxString& text)
{
    long value = 0;
    // The whole text must be a decimal number from 1 to 4000000. "9600 baud", an empty field or 0
    // falls back to the default speed.
    if (!text.ToLong(&value, 10) || value <= 0 || value > 4000000)
        return kDefaultSpeed;
    return static_cast<int>(value);
}

void AIMTestFrame::replacePort(const SerialConfig& config)
{
    // The port keeps a pointer to its settings: they change only while no port exists.
    delete m_port;
    m_port = nullptr;
    m_portConfig = config;
    m_port = new SerialPortHandler(&m_portConfig);
    // A new port starts with a clean record, so its first failure is logged again.
    m_failing = false;
}

void AIMTestFrame::OnScroll(wxScrollEvent& event)
{
    const int channelId = event.GetId();
    // Nothing is sent here; the value goes out with the next round OnTimer queues.
    m_parser->m_channelValues[static_cast<uint32_t>(channelId)] = encode(channelId, event.GetPosition());
}

void AIMTestFrame::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ID_AIMTEST_START)
    {
        // Pressing Start again while running does not restart the current interval.
        if (!m_timer.IsRunning())
            m_timer.Start(m_period, wxTIMER_CONTINUOUS);
    }
    else if (id == ID_AIMTEST_STOP)
    {
        // The gap timer keeps going, so the frames already queued are still sent; just no new
        // round begins.
        m_timer.Stop();
    }
    else if (id == ID_AIMTEST_SET)
    {
        // Remembered before stopping: the timer resumes only where it had run before.
        const int lastPeriod = m_timer.GetInterval();
        m_timer.Stop();
        m_gapTimer.Stop();
        // With the gap timer stopped, nothing else would drain these frames: OnTimer returns while
        // the queue is not empty, so sending would never resume. It also keeps old frames off the
        // new port.
        while (m_parser->getQueuedCount() > 0)
        {
            int length = 0;
            m_parser->tx(m_txBuffer, &length);
        }
        SerialConfig config;
        config.setPortName(m_portCtrl->GetValue());
        config.setBaudRate(readSpeed(m_speedCtrl->GetValue()));
        replacePort(config);
        if (lastPeriod > 0)
            m_timer.Start(lastPeriod, wxTIMER_CONTINUOUS);
    }
}

void AIMTestFrame::OnTimer(wxTimerEvent&)
{
    // A tick that finds the last one still going leaves it to finish.
    if (m_parser->getQueuedCount() > 0)
        return;
    // The map is ordered, so a round goes by ascending channel id: 14 channels make 14 frames, 70
    // bytes in all.
    for (const auto& entry : m_parser->m_channelValues)
        m_parser->queueChannelFrame(static_cast<uint8_t>(entry.first));
    sendNext();
}

void AIMTestFrame::OnFrameGap(wxTimerEvent&)
{
    sendNext();
}

// Sends one frame and returns, leaving the rest to the gap timer, so the pause between frames does
// not block the window. The loop goes round again just for frames that were empty or failed.
void AIMTestFrame::sendNext()
{
    while (m_parser->getQueuedCount() > 0)
    {
        int length = 0;
        // The frame leaves the queue before it is sent, so a failing port still empties the queue
        // and the loop ends.
        m_parser->tx(m_txBuffer, &length);
        if (length <= 0)
            continue;
        try
        {
            m_port->SendString(reinterpret_cast<const char*>(m_txBuffer), length);
            m_failing = false;
            // The last frame starts no gap, which leaves the queue empty for the next tick.
            if (m_parser->getQueuedCount() > 0)
                m_gapTimer.StartOnce(kFrameGapMs);
            return;
        }
        catch (const SerialException&)
        {
            // The frame is dropped and the next one goes without the pause.
            if (!m_failing)
                Logger::logMessage(0, "AIMTestFrame::OnTimer() - Serial Exception!!!");
            // Stays set until a send succeeds or the port is replaced, so a lasting failure is
            // logged once and not for each frame.
            m_failing = true;
        }
    }
}
