#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcParentPanel.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <vector>

// The drawn controls on a shown host frame with the build's fonts, a recorder of the command
// and scroll events the host window receives, pixels read from a widget's cached image, and
// mouse events handed to the host as GTK would hand them.
namespace ControlsTestSupport
{
struct Posted
{
    wxEventType type;
    int id;
    int integer;
    wxString text;
};

// A frame at a fixed place of the screen (no window manager moves it under Xvfb), filled by
// the toolkit's canvas panel.
struct PanelFrame
{
    PanelFrame(const wxString& title, const wxPoint& place, const wxSize& size)
    {
        frame = new wxFrame(nullptr, wxID_ANY, title, place, size, wxBORDER_NONE);
        host = new bcParentPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    }
    ~PanelFrame()
    {
        frame->Destroy();
        EventPump::forMs(20);
    }
    void show()
    {
        frame->Show();
        frame->Raise();
        EventPump::until([this] { return host->IsShownOnScreen(); }, 3000);
        EventPump::forMs(80);
    }

    wxFrame* frame = nullptr;
    bcParentPanel* host = nullptr;
};

class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BitmapCanvasParentBase::initDefaultTheme();
        m_frame = std::make_unique<PanelFrame>("controls", wxPoint(40, 40), wxSize(300, 200));
        listen(m_frame->host);
        m_frame->show();
    }
    void TearDown() override
    {
        m_frame.reset();
    }

    bcParentPanel* host() const { return m_frame->host; }

    void listen(wxWindow* window)
    {
        for (const auto& type : {wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_RADIOBUTTON_SELECTED,
                                 wxEVT_COMMAND_TEXT_UPDATED})
            window->Bind(type, [this](wxCommandEvent& e) { record(e); });
        for (const auto& type : {wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_LINEUP,
                                 wxEVT_SCROLL_LINEDOWN})
            window->Bind(type, [this](wxCommandEvent& e) { record(e); });
    }

    std::vector<Posted> postedOf(wxEventType type) const
    {
        std::vector<Posted> out;
        for (const Posted& p : m_posted)
            if (p.type == type)
                out.push_back(p);
        return out;
    }

    // A mouse event at the host's client point, through the canvas router.
    void sendMouse(wxEventType type, const wxPoint& point, bool leftDown = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.m_leftDown = leftDown;
        event.SetEventObject(host());
        host()->GetEventHandler()->ProcessEvent(event);
        EventPump::forMs(10);
    }
    void clickThroughRouter(const wxPoint& point)
    {
        sendMouse(wxEVT_MOTION, point);
        sendMouse(wxEVT_LEFT_DOWN, point, true);
        sendMouse(wxEVT_LEFT_UP, point);
    }

    // xdotool's --sync waits for a move that never comes when the pointer is already there:
    // each real move starts from the screen's corner.
    bool pointOn(const wxPoint& point)
    {
        CanvasProbes::xdotool("mousemove 0 0");
        EventPump::forMs(20);
        return CanvasProbes::pointTo(host(), point);
    }
    bool clickOn(const wxPoint& point)
    {
        CanvasProbes::xdotool("mousemove 0 0");
        EventPump::forMs(20);
        return CanvasProbes::clickAt(host(), point);
    }

    std::vector<Posted> m_posted;
    CanvasProbes::PointerLock m_lock;
    ShippedProgramTree m_tree;
    std::unique_ptr<PanelFrame> m_frame;

private:
    void record(wxCommandEvent& e)
    {
        m_posted.push_back({e.GetEventType(), e.GetId(), e.GetInt(), e.GetString()});
        e.Skip();
    }
};

struct Pixel
{
    int r, g, b, a;
};

inline Pixel pixelOf(const BitmapCanvasWidgetBase& widget, int x, int y)
{
    const wxImage* image = widget.getImage();
    if (!image || !image->IsOk() || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return {-1, -1, -1, -1};
    return {image->GetRed(x, y), image->GetGreen(x, y), image->GetBlue(x, y),
            image->HasAlpha() ? image->GetAlpha(x, y) : 255};
}

inline bool isRedMark(const Pixel& p)
{
    return p.a > 200 && p.r > 50 && p.r > 2 * p.g && p.r > 2 * p.b;
}

inline bool isColour(const Pixel& p, int r, int g, int b, int tolerance = 3)
{
    return p.a > 250 && std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}
}
