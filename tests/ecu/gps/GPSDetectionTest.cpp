/*
 * Tests the GPS detection at two levels: the controller that walks through ports and rates, run on
 * pseudo-terminals, and the client for a single try, fed directly with bytes and idle passes. Both
 * report by posting events to a wxEvtHandler, so nothing reaches the DetectionListener until a
 * test pumps the event loop. A search posts a probing notice before each try and a verdict after
 * it, and closes with a finished or aborted event unless it found a receiver. A test of one port
 * posts its verdict alone. Where a time limit would blur the result, a ManualClock replaces the
 * real one, and it has to be set before the try starts.
 */
#include "ecu/gps/GPSCommunicationController.h"

#include "ecu/gps/GPSCommunicationEvent.h"
#include "ecu/gps/GPSDetectorClient.h"
#include "ecu/gps/NMEAParse.h"

#include "ecu/ecuclients/PassDriver.h"
#include "ecusim/GpsReceiverPersona.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/PtyLink.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include <wx/event.h>

#include <memory>
#include <vector>

namespace
{
// Keeps every detection event posted to it.
struct DetectionListener
{
    // The bound function holds this, so a listener must not be copied or moved. It has to outlive
    // whatever posts to it, which is why each test declares it before the controller or client.
    DetectionListener()
    {
        handler.Bind(wxEVT_GPS_COMMUNICATION, [this](GPSCommunicationEvent& event) { events.push_back(event); });
    }
    // Until an event ends the search (found, finished, aborted, or a single test's verdict).
    bool untilEnd(int ms)
    {
        // Looks through all events kept so far, not just new ones, so a listener used for a second
        // run has to be cleared first or this returns at once. False means the time ran out.
        return EventPump::until(
            [&] {
                for (const auto& e : events)
                    if (e.code == GPSCommunicationEvent::GPS_DETECT_FOUND || e.singleTest ||
                        e.scanState == GPSCommunicationEvent::GPS_SCAN_FINISHED ||
                        e.scanState == GPSCommunicationEvent::GPS_SCAN_ABORTED)
                        return true;
                return false;
            },
            ms);
    }
    // The announcements of a search, each sent ahead of its try. A single port test sends none.
    std::vector<GPSCommunicationEvent> notices() const
    {
        std::vector<GPSCommunicationEvent> out;
        for (const auto& e : events)
            if (e.scanState == GPSCommunicationEvent::GPS_SCAN_PROBING)
                out.push_back(e);
        return out;
    }
    // The outcomes of tries, including a find. The closing event of a search has a scan state of
    // its own and is in neither this list nor the notices.
    std::vector<GPSCommunicationEvent> verdicts() const
    {
        std::vector<GPSCommunicationEvent> out;
        for (const auto& e : events)
            if (e.scanState == GPSCommunicationEvent::GPS_SCAN_NONE)
                out.push_back(e);
        return out;
    }

    wxEvtHandler handler;
    std::vector<GPSCommunicationEvent> events;
};

// The terminal is held by reference and must outlive the receiver. Sentences are readable only
// when the line is set to the given rate; the tests pass 0 for a port that yields garbage at every
// rate.
std::unique_ptr<GpsReceiverPersona> receiverOn(PtyPair& pty, int rate)
{
    return std::make_unique<GpsReceiverPersona>([&pty](const GpsReceiverPersona::Bytes& b) { return pty.send(b); },
                                                [&pty] { return pty.lineBaudRate(); }, rate);
}

// Keeps the order of its arguments, which is the order in which a search goes through the ports.
wxArrayString portsOf(std::initializer_list<const PtyPair*> ptys)
{
    wxArrayString ports;
    for (const PtyPair* pty : ptys)
        ports.Add(pty->path());
    return ports;
}
}

TEST(GPSDetectionTest, ASearchGoesPortByPortAndFindsTheReceiverAtItsRate)
{
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    // Garbage at every rate on the first port; the receiver speaks 38400 on the second.
    auto noise = receiverOn(first, 0);
    auto receiver = receiverOn(second, 38400);
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, portsOf({&first, &second}));
    gps.detectGPS();
    ASSERT_TRUE(listener.untilEnd(30000));
    // Pumps on after the find so that a stray later event would be caught by the check on the last
    // event.
    EventPump::forMs(50);

    const auto notices = listener.notices();
    // All eight rates on the first port and six on the second, where 38400 is the sixth: 8 + 6 =
    // 14.
    ASSERT_EQ(notices.size(), 14u);
    const int rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    for (size_t i = 0; i < notices.size(); ++i)
    {
        EXPECT_EQ(notices[i].port, (i < 8 ? first : second).path()) << i;
        EXPECT_EQ(notices[i].baudRate, rates[i % 8]) << i;
        EXPECT_TRUE(notices[i].scanning) << i;
    }
    const auto verdicts = listener.verdicts();
    ASSERT_EQ(verdicts.size(), 14u);
    // Stops one short of the end, because the last verdict is the find.
    for (size_t i = 0; i + 1 < verdicts.size(); ++i)
    {
        EXPECT_EQ(verdicts[i].code, GPSCommunicationEvent::GPS_DETECT_NO_GGA) << i;
        // Progress counts tries against 2 ports x 8 rates = 16: 6.25 after the first, 81.25 after
        // the thirteenth. The find then goes straight to 100.
        EXPECT_DOUBLE_EQ(verdicts[i].progress, (i + 1) * 100.0 / 16) << i;
    }
    const GPSCommunicationEvent& found = verdicts.back();
    EXPECT_EQ(found.code, GPSCommunicationEvent::GPS_DETECT_FOUND);
    EXPECT_EQ(found.port, second.path());
    EXPECT_EQ(found.baudRate, 38400);
    EXPECT_DOUBLE_EQ(found.progress, 100.0);
    EXPECT_FALSE(found.singleTest);
    // The record of the first whole GGA sentence.
    EXPECT_EQ(found.nmea.latitude, 47285725);
    EXPECT_EQ(found.nmea.noofsatellite, 7);
    EXPECT_EQ(listener.events.back().code, GPSCommunicationEvent::GPS_DETECT_FOUND) << "nothing after the find";
}

// Garbage and silence are treated differently: garbage moves the search on to the next rate, while
// silence gives up the port with its remaining rates.
TEST(GPSDetectionTest, ATimeOutGivesUpThePortAndTheProgressEndsAtAHundred)
{
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(first.ok() && second.ok());
    auto quietAt4800 = receiverOn(first, 0);
    // The same port gives garbage at 1200 and 2400 and nothing at 4800, so the third try is the
    // one that times out.
    quietAt4800->silentAt(4800);
    auto noise = receiverOn(second, 0);
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, portsOf({&first, &second}));
    // On a clock that stands still no try reaches its time limit, however slowly the noise
    // comes: the silent rate's try ends on its count of empty reads.
    ManualClock clock;
    gps.setClock(clock.clock());
    gps.detectGPS();
    ASSERT_TRUE(listener.untilEnd(40000));
    EventPump::forMs(50);

    const auto notices = listener.notices();
    // The rates 1200, 2400 and 4800 on the first port, then all eight on the second.
    ASSERT_EQ(notices.size(), 11u) << "three rates of the first port, eight of the second";
    EXPECT_EQ(notices[2].baudRate, 4800);
    EXPECT_EQ(notices[3].port, second.path());
    EXPECT_EQ(notices[3].baudRate, 1200);
    const auto verdicts = listener.verdicts();
    ASSERT_EQ(verdicts.size(), 11u);
    EXPECT_EQ(verdicts[2].code, GPSCommunicationEvent::GPS_DETECT_TIMEOUT);
    EXPECT_EQ(verdicts[2].port, first.path());
    EXPECT_EQ(verdicts[2].baudRate, 4800);
    // Three tries made and five rates skipped count as 8 of 16, so progress stands at 50. The
    // eight tries on the second port then bring it to exactly 100.
    EXPECT_DOUBLE_EQ(verdicts[2].progress, 8 * 100.0 / 16) << "the current rate and the five skipped";
    EXPECT_DOUBLE_EQ(verdicts.back().progress, 100.0);
    const GPSCommunicationEvent& end = listener.events.back();
    // Without a find the search closes with an extra event after the last verdict, although that
    // verdict already shows 100.
    EXPECT_EQ(end.scanState, GPSCommunicationEvent::GPS_SCAN_FINISHED);
    EXPECT_EQ(end.code, GPSCommunicationEvent::GPS_DETECT_NO_GGA);
    EXPECT_DOUBLE_EQ(end.progress, 100.0);
}

// Drives the client without a port, so that time moves only when the test says so.
TEST(GPSDetectionTest, ATryEndsAsATimeOutOnceItsTimeLimitHasPassed)
{
    DetectionListener listener;
    GPSDetectorClient client(&listener.handler);
    ManualClock clock;
    client.setClock(clock.clock());
    PassDriver driver(client);
    // The test makes twelve idle passes in all, far below the number of empty reads that would end
    // a try, so only the clock can end this one.
    driver.idle(10);
    // The limit is exclusive: a try goes on while exactly kTimeLimitMs have passed and ends one
    // millisecond later. An idle pass follows each advance so that the client can notice the new
    // time.
    clock.advanceMs(GPSDetectorClient::kTimeLimitMs);
    driver.idle(1);
    EXPECT_FALSE(driver.finished()) << "at the limit itself";
    clock.advanceMs(1);
    driver.idle(1);
    ASSERT_TRUE(driver.finished());
    EXPECT_TRUE(driver.sent().empty()) << "a try only listens";
    // The verdict is posted rather than delivered directly, so the loop has to run before it can
    // be counted.
    EventPump::forMs(20);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_TIMEOUT);
}

TEST(GPSDetectionTest, WithoutPortsASearchEndsAtOnce)
{
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, wxArrayString());
    gps.detectGPS();
    EventPump::forMs(50);
    // The closing event is the only one: no probing notice comes first, and the search counts as
    // aborted, not finished. It still reports 100 percent, so a progress display is completed.
    ASSERT_EQ(listener.events.size(), 1u);
    const GPSCommunicationEvent& e = listener.events[0];
    EXPECT_EQ(e.code, GPSCommunicationEvent::GPS_DETECT_NO_PORT);
    EXPECT_EQ(e.scanState, GPSCommunicationEvent::GPS_SCAN_ABORTED);
    EXPECT_TRUE(e.scanning);
    EXPECT_DOUBLE_EQ(e.progress, 100.0);
    EXPECT_EQ(gps.getMode(), GPSCommunicationController::MODE_IDLE);
    EXPECT_FALSE(gps.isRunning());
}

TEST(GPSDetectionTest, ASinglePortTest)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto receiver = receiverOn(pty, 9600);
    // The name is matched without regard to case. The assertion below makes sure the path holds a
    // letter that upper case changes, or the first row would prove nothing.
    wxString upper = wxString(pty.path()).Upper();
    ASSERT_NE(upper, wxString(pty.path()));
    // The tries column says whether a try is started at all. A rate that is not offered or an
    // empty port name is answered without one, whereas an unknown port name is tried and fails on
    // opening, which reads as a timeout.
    const struct
    {
        const char* name;
        wxString port;
        int rate;
        int code;
        bool tries;
    } cases[] = {
        {"found, name in another case", upper, 9600, GPSCommunicationEvent::GPS_DETECT_FOUND, true},
        {"garbage at another rate", pty.path(), 4800, GPSCommunicationEvent::GPS_DETECT_NO_GGA, true},
        {"rate not offered", pty.path(), 4000, GPSCommunicationEvent::GPS_DETECT_BAD_BAUD, false},
        // Typed by the user: tried as typed, and the port layer says it cannot be opened.
        {"port not listed", "/dev/tb-no-gps", 9600, GPSCommunicationEvent::GPS_DETECT_TIMEOUT, true},
        {"no port named", "", 9600, GPSCommunicationEvent::GPS_DETECT_NO_PORT, false},
    };
    for (const auto& c : cases)
    {
        DetectionListener listener;
        GPSCommunicationController gps(&listener.handler, portsOf({&pty}));
        gps.testPort(c.port, c.rate);
        // Checked before any event is pumped, so it shows what testPort itself decided.
        EXPECT_EQ(gps.isRunning(), c.tries) << c.name;
        ASSERT_TRUE(listener.untilEnd(10000)) << c.name;
        EventPump::forMs(30);
        // One verdict and nothing else in every row, also where no try was made, so a caller can
        // wait for the answer in the same way each time.
        ASSERT_EQ(listener.events.size(), 1u) << c.name;
        const GPSCommunicationEvent& e = listener.events[0];
        EXPECT_EQ(e.code, c.code) << c.name;
        EXPECT_TRUE(e.singleTest) << c.name;
        EXPECT_FALSE(e.scanning) << c.name;
        EXPECT_EQ(e.scanState, GPSCommunicationEvent::GPS_SCAN_NONE) << c.name;
        EXPECT_EQ(e.baudRate, c.rate) << c.name;
        // The same comparison without case that the first row relies on. If it matches, the event
        // has to carry the spelling from the list, and otherwise the text as it was passed in.
        const bool listed = c.port.IsSameAs(pty.path(), false);
        EXPECT_EQ(e.port, listed ? wxString(pty.path()) : c.port) << c.name << ": the listed spelling";
        if (c.tries)
        {
            EXPECT_EQ(gps.getMode(), GPSCommunicationController::MODE_IDLE) << c.name << ": back after its verdict";
        }
    }
    // Checked once for all rows, since they share this terminal.
    EXPECT_TRUE(pty.receive(1, 100).empty()) << "a try only listens";
}

// A pty the user typed was refused because the system's list did not hold it.
TEST(GPSDetectionTest, ASinglePortTestTakesAReceiverOnAPortTheListDoesNotHold)
{
    PtyPair listed;
    PtyPair typed;
    ASSERT_TRUE(listed.ok() && typed.ok());
    // The receiver sits on the port missing from the controller's list, so the find can only come
    // from using the typed name as it is.
    auto receiver = receiverOn(typed, 9600);
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, portsOf({&listed}));
    gps.testPort(typed.path(), 9600);
    ASSERT_TRUE(listener.untilEnd(10000));
    EventPump::forMs(30);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_FOUND);
    EXPECT_EQ(listener.events[0].port, typed.path());
}

// A silent port is listened to for the whole time limit (2500 empty reads of 1 ms or
// 6.25 s), not given up after about a second.
TEST(GPSDetectionTest, ATryOnASilentPortListensForItsWholeLimit)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, portsOf({&pty}));
    // Measured on the real clock, since the length of the try is what is tested; no ManualClock is
    // set here.
    const auto started = std::chrono::steady_clock::now();
    gps.testPort(pty.path(), 9600);
    ASSERT_TRUE(listener.untilEnd(15000));
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_TIMEOUT);
    std::cout << "silent try ended after " << ms << " ms\n";
    // The lower bound is 2500 reads of at least 1 ms each. The upper one is the 6250 ms limit plus
    // two seconds of slack for a busy machine.
    EXPECT_GE(ms, 2500);
    EXPECT_LE(ms, 6250 + 2000);
}

// Goes through the three states in turn: an interrupt is ignored when idle, ignored during a
// single test, and accepted during a search.
TEST(GPSDetectionTest, AnInterruptEndsOnlyASearchAndOnlyAfterTheRunningTry)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    auto noise = receiverOn(pty, 0);
    DetectionListener listener;
    GPSCommunicationController gps(&listener.handler, portsOf({&pty}));
    gps.interrupt();
    EXPECT_FALSE(gps.isInterrupted()) << "idle";
    gps.testPort(pty.path(), 1200);
    gps.interrupt();
    EXPECT_FALSE(gps.isInterrupted()) << "testing";
    ASSERT_TRUE(listener.untilEnd(10000));
    EventPump::forMs(30);
    // The ignored interrupt left no trace: the test still gives its own verdict.
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_NO_GGA);

    // Needed because untilEnd would otherwise be satisfied by the single test's verdict that is
    // still in the list.
    listener.events.clear();
    gps.detectGPS();
    gps.interrupt();
    EXPECT_TRUE(gps.isRunning()) << "the running try goes on";
    ASSERT_TRUE(listener.untilEnd(10000));
    EventPump::forMs(50);
    // The interrupt came right after the start, yet the first try runs to its verdict before the
    // search closes. The remaining seven rates are dropped, and the closing event still shows 100
    // percent.
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0].scanState, GPSCommunicationEvent::GPS_SCAN_PROBING);
    EXPECT_EQ(listener.events[1].code, GPSCommunicationEvent::GPS_DETECT_NO_GGA);
    EXPECT_EQ(listener.events[2].scanState, GPSCommunicationEvent::GPS_SCAN_ABORTED);
    EXPECT_DOUBLE_EQ(listener.events[2].progress, 100.0);
}

TEST(GPSDetectionTest, APortThatGoesAwayEndsItsTryLikeATimeOutAndTheSearchGoesOn)
{
    // Gone before its try: the driver cannot open it. The name is cut, not the terminal, so
    // its number is not handed to another test's terminal that the try would then open.
    auto gone = std::make_unique<PtyPair>();
    PtyPair live;
    ASSERT_TRUE(gone->ok() && live.ok());
    PtyLink goneName(gone->path());
    ASSERT_TRUE(goneName.ok());
    const wxString gonePath = goneName.path();
    goneName.cut();
    // The receiver uses the first rate tried, so the second port needs only one try.
    auto receiver = receiverOn(live, 1200);
    DetectionListener listener;
    wxArrayString ports;
    ports.Add(gonePath);
    ports.Add(live.path());
    GPSCommunicationController gps(&listener.handler, ports);
    // The time limit cannot end a try on a clock that stands still.
    ManualClock clock;
    gps.setClock(clock.clock());
    // Set up before the search so that the message about the failed port is captured.
    LogCapture log;
    gps.detectGPS();
    ASSERT_TRUE(listener.untilEnd(10000));
    EXPECT_EQ(log.countContaining("the port of the try failed"), 1u) << "the failure ends the try, not a limit";
    const auto verdicts = listener.verdicts();
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts[0].code, GPSCommunicationEvent::GPS_DETECT_TIMEOUT);
    EXPECT_EQ(verdicts[0].port, gonePath);
    // A failed open skips the port's other rates just as silence does: 8 of 16, although only one
    // try was made.
    EXPECT_DOUBLE_EQ(verdicts[0].progress, 50.0);
    EXPECT_EQ(verdicts[1].code, GPSCommunicationEvent::GPS_DETECT_FOUND);
    EXPECT_EQ(verdicts[1].port, live.path());

    // Unplugged while its try listens: the try ends as a silent one.
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->ok());
    listener.events.clear();
    // A second controller on the same listener, on the real clock. The events were cleared first,
    // so the search above cannot be taken for its verdict.
    GPSCommunicationController single(&listener.handler, portsOf({pty.get()}));
    single.testPort(pty->path(), 9600);
    ASSERT_TRUE(EventPump::until([&] { return single.isRunning(); }, 2000));
    // Gives the try time to open the port and listen; unplugging earlier would repeat the case of
    // a port that is gone beforehand.
    EventPump::forMs(100);
    pty->unplug();
    ASSERT_TRUE(listener.untilEnd(10000));
    EventPump::forMs(30);
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_TIMEOUT);
    EXPECT_EQ(single.getMode(), GPSCommunicationController::MODE_IDLE);
}

// The port opens wherever the receiver is in its sentences: the fix is the first whole GGA
// sentence whose checksum matches, never an RMC before it, a cut one or a damaged one.
TEST(GPSDetectionTest, AFoundReceiversFixIsItsFirstWholeGgaSentenceWhereverTheBytesBegin)
{
    // Starts with the GGA sentence, followed later by the RMC; the cuts further down count their
    // offsets from that start.
    const std::string cycle = GpsReceiverPersona::cycleAt("4729.8800", 'N', "01902.4600", 'E', 8);
    const size_t rmcStart = cycle.find("$GPRMC");
    // Carries another position and 3 satellites instead of 8, so any field taken from the damaged
    // sentence would show in the checks. One changed digit without a new checksum is the whole
    // damage.
    std::string damaged = GpsReceiverPersona::cycleAt("4807.0380", 'S', "01131.0000", 'W', 3);
    damaged[damaged.find("4807")] = '5';
    // Whole sentences of another kind, enough to fill the buffer on their own.
    std::string others;
    // Uses the client's own capacity as the bound, so the row still fills the buffer if that
    // constant changes.
    while (others.size() < GPSDetectorClient::kCapacity)
        others += GpsReceiverPersona::sentence("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
    std::string repeated;
    // Several cycles, so that a row which cuts into the first GGA still has whole ones after it.
    for (int i = 0; i < 6; ++i)
        repeated += cycle;
    const struct
    {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"from a sentence's start", repeated},
        {"the $ cut off", repeated.substr(1)},
        {"inside the GGA's time", repeated.substr(12)},
        {"inside the GGA's position", repeated.substr(30)},
        {"at the RMC", repeated.substr(rmcStart)},
        {"inside the RMC", repeated.substr(rmcStart + 20)},
        {"a damaged GGA first", damaged + repeated},
        // The buffer fills with a damaged GGA and other sentences: the next whole GGA is
        // listened for.
        {"no whole GGA in the buffer", damaged.substr(0, damaged.find("$GPRMC")) + others + repeated},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        DetectionListener listener;
        GPSDetectorClient client(&listener.handler);
        // The clock is never advanced, so a try can end only because of the bytes it was fed.
        ManualClock clock;
        client.setClock(clock.clock());
        PassDriver driver(client);
        driver.feed(PassDriver::Bytes(row.bytes.begin(), row.bytes.end()));
        ASSERT_TRUE(driver.finished());
        EventPump::forMs(20);
        ASSERT_EQ(listener.events.size(), 1u);
        const GPSCommunicationEvent& found = listener.events[0];
        EXPECT_EQ(found.code, GPSCommunicationEvent::GPS_DETECT_FOUND);
        EXPECT_EQ(found.nmea.sentencetype, NMEAParse::kGGA);
        EXPECT_EQ(found.nmea.noofsatellite, 8);
        // The digits of 4729.8800 without the point. The longitude 01902.4600 becomes 19024600 in
        // the same way, its leading zero being lost in the number.
        EXPECT_EQ(found.nmea.latitude, 47298800);
        EXPECT_EQ(found.nmea.latitudeindicator, 'N');
        EXPECT_EQ(found.nmea.longnitude, 19024600);
        EXPECT_EQ(found.nmea.errorbyte, 0);
    }
}

// A receiver that never sends a whole GGA sentence in time is found, but with no fix: its
// satellites are not judged from nothing, and the try does not end as a port that stayed shut.
TEST(GPSDetectionTest, AReceiverWithoutAWholeGgaSentenceIsFoundWithoutAFix)
{
    const std::string cycle = GpsReceiverPersona::cycleAt("4729.8800", 'N', "01902.4600", 'E', 8);
    std::string damaged = cycle;
    // Turns 4729 into 5729 in the GGA and keeps the old checksum, so no repetition of this cycle
    // holds a GGA that can be accepted.
    damaged[damaged.find("4729")] = '5';
    std::string bytes;
    // Three times the capacity, so the buffer fills more than once without a usable GGA.
    while (bytes.size() < 3 * GPSDetectorClient::kCapacity)
        bytes += damaged;
    // Two ways to the same verdict: the bytes are fed to a listening try that runs into its time
    // limit, or they are set directly and the end is called by hand.
    const struct
    {
        const char* name;
        bool collected;
    } rows[] = {{"at its time limit", false}, {"from set bytes", true}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        DetectionListener listener;
        GPSDetectorClient client(&listener.handler);
        if (row.collected)
        {
            // The string is declared outside the loop and outlives the client, so the pointer
            // stays valid until finish() has used it.
            client.setCollected(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
            client.finish();
        }
        else
        {
            ManualClock clock;
            client.setClock(clock.clock());
            PassDriver driver(client);
            driver.feed(PassDriver::Bytes(bytes.begin(), bytes.end()));
            EXPECT_FALSE(driver.finished()) << "a full buffer with a cut GGA listens on";
            // One past the limit, because a try is still going on at the limit itself.
            clock.advanceMs(GPSDetectorClient::kTimeLimitMs + 1);
            driver.idle(1);
            ASSERT_TRUE(driver.finished());
        }
        EventPump::forMs(20);
        ASSERT_EQ(listener.events.size(), 1u);
        EXPECT_EQ(listener.events[0].code, GPSCommunicationEvent::GPS_DETECT_FOUND);
        // A sentence type of -1 marks a record that no sentence has filled. The damaged sentences
        // name 8 satellites, so the 0 below shows that nothing was taken from them.
        EXPECT_EQ(listener.events[0].nmea.sentencetype, -1);
        EXPECT_EQ(listener.events[0].nmea.noofsatellite, 0);
    }
}
