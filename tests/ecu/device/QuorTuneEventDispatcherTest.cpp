#include "ecu/device/QuorTuneEventDispatcher.h"

#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/event.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Writes "name:kind code" for every event it is given; may act once on the next event.
class Handler : public wxEvtHandler
{
public:
    Handler(std::string name, std::vector<std::string>& seen, bool skip = false)
        : m_name(std::move(name)), m_seen(seen)
    {
        Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this, skip](QuorDeviceControllerEvent& e) {
            note("D" + std::to_string(e.GetId()));
            e.Skip(skip);
        });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& e) { note("C" + std::to_string(e.GetId())); });
    }
    std::function<void()> onNext;

private:
    void note(const std::string& what)
    {
        m_seen.push_back(m_name + ":" + what);
        if (onNext)
        {
            auto action = onNext;
            onNext = nullptr;
            action();
        }
    }
    std::string m_name;
    std::vector<std::string>& m_seen;
};

void post(QuorTuneEventDispatcher& dispatcher, int code)
{
    dispatcher.AddPendingEvent(QuorDeviceControllerEvent(code));
}
}

TEST(QuorTuneEventDispatcherTest, WithoutHandlersAnEventGoesNowhere)
{
    QuorTuneEventDispatcher dispatcher;
    post(dispatcher, 11);
    EventPump::forMs(10);
    EXPECT_TRUE(dispatcher.getHandlers().empty());
}

TEST(QuorTuneEventDispatcherTest, EveryHandlerGetsEveryEventInRegistrationOrder)
{
    std::vector<std::string> seen;
    Handler a("a", seen), b("b", seen), c("c", seen);
    QuorTuneEventDispatcher dispatcher;
    dispatcher.addHandler(&a);
    dispatcher.addHandler(&b);
    dispatcher.addHandler(&c);
    // a does not skip: b and c get it all the same.
    post(dispatcher, 11);
    dispatcher.AddPendingEvent(CommunicationEvent(CommunicationEvent::PORT_CLOSED));
    post(dispatcher, 12);
    EventPump::forMs(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:D11", "b:D11", "c:D11", "a:C3", "b:C3", "c:C3", "a:D12", "b:D12",
                                              "c:D12"}));
}

TEST(QuorTuneEventDispatcherTest, DuplicatesGetItTwiceAndRemoveTakesTheFirst)
{
    std::vector<std::string> seen;
    Handler a("a", seen), b("b", seen), never("never", seen);
    QuorTuneEventDispatcher dispatcher;
    dispatcher.addHandler(&a);
    dispatcher.addHandler(&b);
    dispatcher.addHandler(&a);
    post(dispatcher, 2);
    EventPump::forMs(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:D2", "b:D2", "a:D2"}));

    dispatcher.removeHandler(&never);
    EXPECT_EQ(dispatcher.getHandlers().size(), 3u);
    dispatcher.removeHandler(&a);
    EXPECT_EQ(dispatcher.getHandlers(), (std::vector<wxEvtHandler*>{&b, &a}));
    seen.clear();
    post(dispatcher, 5);
    EventPump::forMs(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"b:D5", "a:D5"}));
}

TEST(QuorTuneEventDispatcherTest, RemovalDuringDeliverySkipsNoOtherHandler)
{
    std::vector<std::string> seen;
    Handler a("a", seen), b("b", seen), c("c", seen), d("d", seen);
    QuorTuneEventDispatcher dispatcher;
    for (Handler* h : {&a, &b, &c, &d})
        dispatcher.addHandler(h);

    // b removes itself while it handles the event: c and d still get it.
    b.onNext = [&] { dispatcher.removeHandler(&b); };
    post(dispatcher, 11);
    EventPump::forMs(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:D11", "b:D11", "c:D11", "d:D11"}));

    // c removes a, which has had it already: d still gets it. A handler removed before its
    // turn does not get it.
    seen.clear();
    c.onNext = [&] { dispatcher.removeHandler(&a); };
    a.onNext = [&] { dispatcher.removeHandler(&d); };
    post(dispatcher, 12);
    EventPump::forMs(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:D12", "c:D12"}));

    // One added during delivery, at the end, gets the event too.
    seen.clear();
    Handler late("late", seen);
    c.onNext = [&] { dispatcher.addHandler(&late); };
    post(dispatcher, 13);
    EventPump::forMs(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"c:D13", "late:D13"}));
}
