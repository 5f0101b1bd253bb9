#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/drawing/wxAgg2.h"

#include "support/EventPump.h"
#include "support/XWindows.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Drawn-widget probes for the canvas tests: a host window that records what reaches its own
// handlers, widgets that record what the host posts to them, and the pointer and keyboard
// driven through xdotool as a user would.
namespace CanvasProbes
{
struct Seen
{
    const void* who;
    wxEventType type;
    wxPoint position;
    int lines;
    int id;
    int key;
};

// Everything the probes saw, in the order it was processed.
inline std::vector<Seen>& log()
{
    static std::vector<Seen> seen;
    return seen;
}

inline std::vector<Seen> seenBy(const void* who)
{
    std::vector<Seen> out;
    for (const Seen& s : log())
        if (s.who == who)
            out.push_back(s);
    return out;
}

inline int count(const void* who, wxEventType type)
{
    int n = 0;
    for (const Seen& s : log())
        n += s.who == who && s.type == type;
    return n;
}

inline void recordMouse(const void* who, wxMouseEvent& e)
{
    log().push_back({who, e.GetEventType(), e.GetPosition(), e.m_linesPerAction, e.GetId(), 0});
    e.Skip();
}

inline void recordOther(const void* who, wxEvent& e, int key = 0)
{
    log().push_back({who, e.GetEventType(), wxPoint(), 0, e.GetId(), key});
    e.Skip();
}

// Read when called: the event types get their numbers during static initialisation.
inline std::vector<wxEventTypeTag<wxMouseEvent>> mouseTypes()
{
    return {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,      wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,
            wxEVT_MOTION,    wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW};
}

// A widget of one colour (property 0) that counts its drawings.
class ProbeWidget : public BitmapCanvasWidgetBase
{
public:
    ProbeWidget(BitmapCanvasParentBase* parent, int id, const wxRect& rect, const wxColour& colour, int zOrder = -1,
                bool focusable = true)
        : BitmapCanvasWidgetBase(parent, id, rect.GetPosition(), rect.GetSize(), zOrder, 0), m_focusable(focusable)
    {
        setPropertyVariant(0, colour);
        listen();
        DrawWidget();
    }
    ProbeWidget(BitmapCanvasParentBase* parent, const PropertyMap& properties)
        : BitmapCanvasWidgetBase(parent, properties)
    {
        listen();
    }

    void DrawWidget() override
    {
        ++draws;
        const wxSize size = getSize().GetCeil();
        if (size.x <= 0 || size.y <= 0)
            return;
        wxAgg2 context(size, getPropertyColour(0, *wxRED));
        cacheImage(context);
    }
    bool AcceptsFocus() const override { return m_focusable; }
    void refresh(bool redraw) override
    {
        ++refreshes;
        BitmapCanvasWidgetBase::refresh(redraw);
    }

    int draws = 0;
    int refreshes = 0;

private:
    void listen()
    {
        for (const auto& type : mouseTypes())
            Bind(type, [this](wxMouseEvent& e) { recordMouse(this, e); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { recordOther(this, e, e.GetKeyCode()); });
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { recordOther(this, e); });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { recordOther(this, e); });
    }

    bool m_focusable = true;
};

// A plain window hosting drawn widgets; it paints white, then the widgets, also into an
// off-screen copy that shows which widgets a paint pass drew whatever the clipping.
class TestHost : public wxWindow, public BitmapCanvasParentBase
{
public:
    TestHost(wxWindow* parent, const wxSize& size)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), size, wxWANTS_CHARS | wxBORDER_NONE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &TestHost::OnPaint, this);
        for (const auto& type : mouseTypes())
            Bind(type, [this](wxMouseEvent& e) { recordMouse(this, e); });
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { recordOther(this, e); });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { recordOther(this, e); });
        init(this);
    }

    int paints = 0;
    wxBitmap offscreen;

private:
    void OnPaint(wxPaintEvent&)
    {
        ++paints;
        wxPaintDC dc(this);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        paint(dc);
        offscreen = wxBitmap(GetClientSize());
        wxMemoryDC memory(offscreen);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        paint(memory);
    }
};

// A frame at a fixed place of the screen (no window manager moves it under Xvfb) with the host
// filling it.
struct HostFrame
{
    HostFrame(const wxString& title, const wxPoint& place, const wxSize& size)
    {
        frame = new wxFrame(nullptr, wxID_ANY, title, place, size, wxBORDER_NONE);
        host = new TestHost(frame, frame->GetClientSize());
    }
    ~HostFrame()
    {
        // The widgets go with the host; the frame goes at the next idle time.
        frame->Destroy();
        EventPump::forMs(20);
    }
    void show()
    {
        frame->Show();
        frame->Raise();
        EventPump::until([this] { return host->IsShownOnScreen() && host->paints > 0; }, 3000);
        EventPump::forMs(50);
    }

    wxFrame* frame = nullptr;
    TestHost* host = nullptr;
};

// Held by a test while it shows windows and drives the pointer: the test programs run side by
// side on one display, and two of them moving the one pointer would spoil each other's events.
class PointerLock
{
public:
    PointerLock();
    ~PointerLock();
    PointerLock(const PointerLock&) = delete;
    PointerLock& operator=(const PointerLock&) = delete;

private:
    int m_fd = -1;
};

inline bool xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Moves the pointer to the host's client point and lets the events through.
inline bool pointTo(wxWindow* host, const wxPoint& client)
{
    const wxPoint screen = host->ClientToScreen(client);
    const bool moved = xdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y));
    EventPump::forMs(80);
    return moved;
}

inline bool clickAt(wxWindow* host, const wxPoint& client)
{
    const bool moved = pointTo(host, client);
    const bool clicked = xdotool("click 1");
    EventPump::forMs(80);
    return moved && clicked;
}

inline bool key(const std::string& name)
{
    const bool pressed = xdotool("key " + name);
    EventPump::forMs(80);
    return pressed;
}

// Gives the frame's X window the keyboard focus, as a window manager would on a click.
inline bool focusFrame(wxTopLevelWindow* frame)
{
    const unsigned long id = XWindows::waitForWindow(frame->GetTitle().ToStdString(), getpid(),
                                                     std::chrono::milliseconds(2000));
    if (id == 0)
        return false;
    const bool focused = xdotool("windowfocus --sync " + std::to_string(id));
    EventPump::forMs(50);
    return focused;
}

// The colour on the screen at the point, as X has it (no compositor under Xvfb).
wxColour screenPixelAt(const wxPoint& screen);
// The window's client area on the screen in one read; black where X gives nothing. A window
// of another program lying over it is waited out first (the test programs share a display).
wxImage screenImage(wxWindow* window);

inline wxColour screenPixel(wxWindow* host, const wxPoint& client)
{
    return screenPixelAt(host->ClientToScreen(client));
}
}
