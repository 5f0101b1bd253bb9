/*
 * Checks how events of a host window travel to the canvas parent attached to it with init. Most
 * tests hand events straight to the host's handler; one simulates a real click. RecordingParent
 * lists what it receives and HostFrame counts the left presses that get through to its own
 * handler, so a test can see which side got an event. Attaching to a new host, or destroying the
 * parent, must cut the old route.
 */
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/wxEventCatcher.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
class RecordingParent : public BitmapCanvasParentBase
{
public:
    // There is no Skip() here, so the event counts as handled and the host's own handler does not
    // run.
    void handleHostEvent(wxEvent& event) override
    {
        types.push_back(event.GetEventType());
        objects.push_back(event.GetEventObject());
    }

    std::vector<wxEventType> types;
    std::vector<wxObject*> objects;
};

class HostFrame : public wxFrame
{
public:
    HostFrame() : wxFrame(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(300, 200))
    {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ++ownLeftDowns; });
        // Skipping lets the frame's normal size handling go on.
        Bind(wxEVT_SIZE, [](wxSizeEvent& e) { e.Skip(); });
    }

    int ownLeftDowns = 0;
};

// Hand-made events carry no source, so the host is entered as one. ProcessEvent returns after the
// handlers have run, and results can be checked at once.
void send(wxWindow* host, wxEvent& event)
{
    event.SetEventObject(host);
    host->GetEventHandler()->ProcessEvent(event);
}

const wxEventType kMouseTypes[] = {
    wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,      wxEVT_MIDDLE_DOWN,   wxEVT_MIDDLE_UP,     wxEVT_RIGHT_DOWN,
    wxEVT_RIGHT_UP,    wxEVT_MOTION,       wxEVT_ENTER_WINDOW,  wxEVT_LEAVE_WINDOW,  wxEVT_LEFT_DCLICK,
    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DCLICK, wxEVT_MOUSEWHEEL};
const wxEventType kKeyTypes[] = {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR};
}

TEST(wxEventCatcherTest, HostMouseFocusAndKeyEventsReachTheCanvasParent)
{
    auto* host = new HostFrame;
    host->Show();
    RecordingParent parent;
    parent.init(host);

    std::vector<wxEventType> expected;
    for (wxEventType type : kMouseTypes)
    {
        wxMouseEvent event(type);
        send(host, event);
        expected.push_back(type);
    }
    auto* child = new wxPanel(host);
    wxChildFocusEvent focus(child);
    send(host, focus);
    expected.push_back(wxEVT_CHILD_FOCUS);
    for (wxEventType type : kKeyTypes)
    {
        wxKeyEvent event(type);
        send(host, event);
        expected.push_back(type);
    }
    // Not one of the caught kinds.
    wxSizeEvent size(wxSize(10, 10));
    // Sent but not added to expected: the list stays at 13 mouse, 1 focus and 3 key entries.
    send(host, size);

    EXPECT_EQ(parent.types, expected);
    ASSERT_EQ(parent.objects.size(), expected.size());
    EXPECT_EQ(parent.objects.front(), host);
    // The base dispatch leaves the event to the host; this one kept it.
    EXPECT_EQ(host->ownLeftDowns, 0);
    // Destroy() only schedules a frame for deletion and the idle pass carries it out. The host
    // thus goes before the parent, which lives to the end of the scope.
    host->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(wxEventCatcherTest, ARealClickOnTheHostReachesTheCanvasParent)
{
    auto* host = new HostFrame;
    // A corner where windows of tests running beside this one do not come up.
    host->Move(860, 720);
    host->Show();
    host->Raise();
    EventPump::forMs(50);
    RecordingParent parent;
    parent.init(host);
    // A real pointer also brings motion and enter events, so this looks for the two wanted types
    // instead of comparing the whole list.
    const auto sawDownAndUp = [&parent]
    {
        const auto& t = parent.types;
        return std::find(t.begin(), t.end(), wxEVT_LEFT_DOWN) != t.end() &&
               std::find(t.begin(), t.end(), wxEVT_LEFT_UP) != t.end();
    };
    wxUIActionSimulator sim;
    sim.MouseMove(host->GetScreenRect().GetLeftTop() + wxPoint(60, 60));
    EventPump::forMs(30);
    sim.MouseClick();
    EXPECT_TRUE(EventPump::until(sawDownAndUp, 3000));
    host->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(wxEventCatcherTest, BaseDispatchLeavesEventsToTheHost)
{
    auto* host = new HostFrame;
    BitmapCanvasParentBase parent;
    parent.init(host);
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    send(host, event);
    EXPECT_EQ(host->ownLeftDowns, 1);
    host->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(wxEventCatcherTest, ANewHostOrAGoneParentStopsTheOldRoute)
{
    auto* first = new HostFrame;
    auto* second = new HostFrame;
    {
        // The inner block ends the parent's life while its second host still exists, the reverse
        // of the order in the other tests.
        RecordingParent parent;
        parent.init(first);
        parent.init(second);
        wxMouseEvent onFirst(wxEVT_MOTION);
        send(first, onFirst);
        wxMouseEvent onSecond(wxEVT_RIGHT_UP);
        send(second, onSecond);
        // The motion on the first host is absent, since the second init detached the parent from
        // it.
        EXPECT_EQ(parent.types, std::vector<wxEventType>{wxEVT_RIGHT_UP});
    }
    // The parent is gone; its host keeps working without it.
    wxMouseEvent after(wxEVT_LEFT_DOWN);
    send(second, after);
    EXPECT_EQ(second->ownLeftDowns, 1);
    first->Destroy();
    second->Destroy();
    wxTheApp->ProcessIdle();
}

TEST(wxEventCatcherTest, CatcherCallsItsTargetForBothEntries)
{
    RecordingParent target;
    wxEventCatcher<RecordingParent> catcher(&target);
    EXPECT_EQ(catcher.m_target, &target);
    wxKeyEvent key(wxEVT_CHAR);
    // Key and mouse events enter by different methods but end up in the same list, in call order.
    catcher.OnKeyEvent(key);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    catcher.OnMouseEvent(wheel);
    EXPECT_EQ(target.types, (std::vector<wxEventType>{wxEVT_CHAR, wxEVT_MOUSEWHEEL}));
}
