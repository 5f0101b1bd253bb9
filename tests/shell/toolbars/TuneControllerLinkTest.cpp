#include "shell/toolbars/TuneControllerLink.h"

#include "ecu/device/QuorTuneControllerIF.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <memory>

namespace
{
class EventController : public wxEvtHandler, public QuorTuneControllerIF
{
public:
    void startDevice(bool) override {}
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
};

// A controller that sends no events.
class SilentController : public wxObject, public QuorTuneControllerIF
{
public:
    void startDevice(bool) override {}
    DeviceInfo getConnectionInfo() const override { return DeviceInfo(); }
};

// No event handler itself, so wx cannot unbind it on its own: only the link does.
struct Counter
{
    void onButton(wxCommandEvent&) { ++buttons; }
    void onMenu(wxCommandEvent&) { ++menus; }
    int buttons = 0;
    int menus = 0;
};

void send(wxEvtHandler& source, wxEventType type)
{
    wxCommandEvent event(type);
    source.ProcessEvent(event);
}

void bindBoth(TuneControllerLink& link, Counter& counter)
{
    link.bind(wxEVT_BUTTON, &Counter::onButton, &counter);
    link.bind(wxEVT_MENU, &Counter::onMenu, &counter);
}

const char* const kFailure = "Tool::SendObject() dynamic_cast failed!";
}

TEST(TuneControllerLinkTest, TakesTheControllerAndBindsToIt)
{
    EventController controller;
    Counter counter;
    TuneControllerLink link;
    LogCapture log;
    ASSERT_TRUE(link.take(&controller, kFailure));
    bindBoth(link, counter);
    EXPECT_EQ(link.get(), &controller);
    send(controller, wxEVT_BUTTON);
    send(controller, wxEVT_MENU);
    EXPECT_EQ(counter.buttons, 1);
    EXPECT_EQ(counter.menus, 1);
    EXPECT_EQ(log.count(kFailure), 0u);
}

TEST(TuneControllerLinkTest, AHandOverReplacesTheEarlierOne)
{
    EventController first;
    EventController second;
    Counter counter;
    TuneControllerLink link;
    ASSERT_TRUE(link.take(&first, kFailure));
    bindBoth(link, counter);
    ASSERT_TRUE(link.take(&second, kFailure));
    bindBoth(link, counter);
    EXPECT_EQ(link.get(), &second);
    send(first, wxEVT_BUTTON);
    send(first, wxEVT_MENU);
    EXPECT_EQ(counter.buttons + counter.menus, 0) << "the first controller no longer reaches the tool";
    send(second, wxEVT_BUTTON);
    EXPECT_EQ(counter.buttons, 1) << "bound once, not twice";
}

TEST(TuneControllerLinkTest, AnObjectThatIsNoEventSendingControllerIsRefused)
{
    wxObject plain;
    wxEvtHandler handler;
    SilentController silent;
    const struct
    {
        const char* what;
        wxObject* object;
    } refused[] = {{"no object", nullptr}, {"a plain object", &plain}, {"an event handler only", &handler},
                   {"a controller without events", &silent}};
    for (const auto& row : refused)
    {
        SCOPED_TRACE(row.what);
        EventController earlier;
        Counter counter;
        TuneControllerLink link;
        ASSERT_TRUE(link.take(&earlier, kFailure));
        bindBoth(link, counter);
        LogCapture log;
        EXPECT_FALSE(link.take(row.object, kFailure));
        bindBoth(link, counter);
        EXPECT_EQ(log.count(kFailure), 1u);
        EXPECT_EQ(link.get(), nullptr);
        send(handler, wxEVT_BUTTON);
        send(earlier, wxEVT_BUTTON);
        EXPECT_EQ(counter.buttons, 0) << "nothing bound, and the earlier controller let go";
    }
}

TEST(TuneControllerLinkTest, AControllerDestroyedFirstIsLeftAlone)
{
    auto controller = std::make_unique<EventController>();
    Counter counter;
    {
        TuneControllerLink link;
        ASSERT_TRUE(link.take(controller.get(), kFailure));
        bindBoth(link, counter);
        controller.reset();
        EXPECT_EQ(link.get(), nullptr);
        link.release();
        EventController next;
        EXPECT_TRUE(link.take(&next, kFailure)) << "a new hand-over still works";
        send(next, wxEVT_BUTTON);
        EXPECT_EQ(counter.buttons, 0) << "the handlers went with the destroyed controller";
    }
}

TEST(TuneControllerLinkTest, ReleaseAndTheLinksEndUnbindEveryHandler)
{
    EventController controller;
    Counter counter;
    TuneControllerLink link;
    ASSERT_TRUE(link.take(&controller, kFailure));
    bindBoth(link, counter);
    link.release();
    EXPECT_EQ(link.get(), nullptr);
    send(controller, wxEVT_BUTTON);
    send(controller, wxEVT_MENU);
    EXPECT_EQ(counter.buttons + counter.menus, 0);

    {
        TuneControllerLink scoped;
        ASSERT_TRUE(scoped.take(&controller, kFailure));
        bindBoth(scoped, counter);
    }
    send(controller, wxEVT_BUTTON);
    send(controller, wxEVT_MENU);
    EXPECT_EQ(counter.buttons + counter.menus, 0);
}
