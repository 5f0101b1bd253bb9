/*
 * Checks the status bar event and the event types around it. The event carries two descriptions,
 * the present and the old one, with flags for the left button. It must be creatable by its class
 * name and must clone with its whole content, since wxWidgets clones events that are posted for
 * later. The last tests send events through a bare wxEvtHandler, without a window, to show that
 * the five types are distinct and which event class each one uses.
 */
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/StatusBarEvent.h"

#include <gtest/gtest.h>

#include <memory>

TEST(StatusBarEventTest, FactoryCarriesTheDefaultDescriptionTwice)
{
    // The caller owns the object made by name. An unknown name gives null, and the cast below
    // keeps it null, so one assertion covers both a missing and a wrong class.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("StatusBarEvent"));
    auto* event = dynamic_cast<StatusBarEvent*>(object.get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), wxEVT_STATUS_BAR);
    EXPECT_EQ(event->GetId(), -1);
    EXPECT_FALSE(event->isLeftDown());
    EXPECT_FALSE(event->isLeftUp());
    EXPECT_EQ(event->getDesc().m_textItem.toString(), defaultStatusTextDesc.m_textItem.toString());
    EXPECT_EQ(event->getOldDesc().m_iconY, defaultStatusTextDesc.m_iconY);
    EXPECT_EQ(event->getOldDesc().m_field, 0);
}

TEST(StatusBarEventTest, EachTypeClonesWithBothDescriptionsAndFlags)
{
    const wxEventType types[] = {wxEVT_STATUS_BAR, wxEVT_STATUS_BAR_UP, wxEVT_STATUS_BAR_TEXT_CHANGED};
    for (wxEventType type : types)
    {
        StatusTextDesc now(2, "Online", 60, *wxGREEN, wxNullColour);
        StatusBarEvent event(now, type);
        // The old text differs from the present one, so a clone that mixed up the two descriptions
        // would show.
        event.setOldDesc(StatusTextDesc(2, "Offline", 60, *wxRED, wxNullColour));
        event.setLeftDown(true);
        std::unique_ptr<wxEvent> raw(event.Clone());
        auto* clone = dynamic_cast<StatusBarEvent*>(raw.get());
        ASSERT_NE(clone, nullptr);
        // Overwriting the original after cloning proves that the clone holds descriptions of its
        // own.
        event.setDesc(StatusTextDesc());
        EXPECT_EQ(clone->GetEventType(), type);
        EXPECT_EQ(clone->getDesc().m_textItem.m_text, "Online");
        EXPECT_EQ(clone->getOldDesc().m_textItem.m_text, "Offline");
        EXPECT_TRUE(clone->isLeftDown());
        EXPECT_FALSE(clone->isLeftUp());
    }
}

// A handler of one type never hears another: each event sent once reaches its own handler once.
TEST(StatusBarEventTest, EachTypeReachesOnlyItsOwnHandler)
{
    wxEvtHandler handler;
    // One counter for each bound type, in the order in which the events are sent below.
    int heard[5] = {};
    handler.Bind(wxEVT_STATUS_BAR, [&heard](StatusBarEvent&) { ++heard[0]; });
    handler.Bind(wxEVT_STATUS_BAR_UP, [&heard](StatusBarEvent&) { ++heard[1]; });
    handler.Bind(wxEVT_STATUS_BAR_TEXT_CHANGED, [&heard](StatusBarEvent&) { ++heard[2]; });
    handler.Bind(wxEVT_CONTENT_CHANGED, [&heard](wxCommandEvent&) { ++heard[3]; });
    handler.Bind(wxEVT_REFRESH_USER_MENU, [&heard](wxCommandEvent&) { ++heard[4]; });
    StatusBarEvent down(defaultStatusTextDesc, wxEVT_STATUS_BAR);
    StatusBarEvent up(defaultStatusTextDesc, wxEVT_STATUS_BAR_UP);
    StatusBarEvent text(defaultStatusTextDesc, wxEVT_STATUS_BAR_TEXT_CHANGED);
    wxCommandEvent changed(wxEVT_CONTENT_CHANGED);
    wxCommandEvent refresh(wxEVT_REFRESH_USER_MENU);
    wxEvent* events[] = {&down, &up, &text, &changed, &refresh};
    for (int i = 0; i < 5; ++i)
    {
        handler.ProcessEvent(*events[i]);
        // After event i the counters 0 to i stand at one and the rest at zero: after event 2 they
        // read 1, 1, 1, 0, 0. Two types with the same number would raise a counter too early or
        // twice.
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(heard[j], j <= i ? 1 : 0) << "after event " << i << ", handler " << j;
    }
}

TEST(StatusBarEventTest, ClasslessTypesRideOnCommandEvents)
{
    wxEvtHandler handler;
    int changes = 0;
    // Adding the event's number rather than one shows that the payload arrives as well as the
    // call.
    handler.Bind(wxEVT_CONTENT_CHANGED, [&changes](wxCommandEvent& event) { changes += event.GetInt(); });
    wxCommandEvent changed(wxEVT_CONTENT_CHANGED);
    changed.SetInt(1);
    EXPECT_TRUE(handler.ProcessEvent(changed));
    EXPECT_EQ(changes, 1);
    wxCommandEvent refresh(wxEVT_REFRESH_USER_MENU, 0);
    // No handler is bound for this type, so ProcessEvent reports it as unhandled.
    EXPECT_FALSE(handler.ProcessEvent(refresh));
}
