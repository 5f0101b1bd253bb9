// The running main window against the simulated K5 of the sample firmware behind a noisy line
// (a cable that damages the ECU's bytes): the session stays online, or comes back by itself,
// while the ECU answers, writes nothing the user did not ask for and names the line, not the
// firmware; a device that never gets through the connection steps is still given up.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/MsSince.h"
#include "support/NoisyLine.h"
#include "support/SampleK5Window.h"
#include "support/UserLogLines.h"

#include <wx/regex.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
const char* const kLineNoticeStart = "Line errors on the link to the ECU on ";
const char* const kGivenUpStart = "Device cannot connect!\nIf firmware is too old, firmware upgrade might help.\n";

using Code = QuorDeviceControllerEvent;

class MainFrameNoisyLineTest : public SampleK5Window
{
protected:
    ~MainFrameNoisyLineTest() override
    {
        if (frame)
            frame->getEventDispatcher()->removeHandler(&watcher);
    }
    bool startOn(const std::string& path)
    {
        if (!loaded || !opened)
            return false;
        startWithSettings("port=" + path + "\ntimeout=200\n[gps]\nenabled=0\n");
        userLog = std::make_unique<UserLogLines>();
        frame->getEventDispatcher()->addHandler(&watcher);
        watcher.Bind(wxEVT_QUOR_DEVICE_CONTROLLER,
                     [this](QuorDeviceControllerEvent& event) { codes.push_back(event.GetId()); });
        return true;
    }
    int count(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    // The most losses the link reported in a row with no connection completed between them.
    // The device found three times without getting through used to end the session at its
    // third loss after a connection, so more than three in a row are tries it kept on with.
    int mostLossesInARow() const
    {
        int most = 0;
        int run = 0;
        for (const int code : codes)
        {
            if (code == Code::QDC_EVENT_DEVICE_CONNECTED || code == Code::QDC_EVENT_DEVICE_RECONNECTED)
                run = 0;
            else if (code == Code::QDC_EVENT_DEVICE_DISCONNECTED)
                most = std::max(most, ++run);
        }
        return most;
    }
    QuorDeviceController* device() const { return frame->getController()->getDevice(); }
    unsigned liveFrames() const { return device()->getRealtimeStatistics()->getPackets(); }
    wxString linkField() const { return frame->getQuorStatusBar()->GetStatusText(2); }
    std::vector<wxString> userLogLinesStarting(const wxString& start) const
    {
        std::vector<wxString> found;
        std::copy_if(userLog->lines.begin(), userLog->lines.end(), std::back_inserter(found),
                     [&](const wxString& line) { return line.StartsWith(start); });
        return found;
    }
    // Nothing reached the ECU's pages or its stored tables.
    ::testing::AssertionResult nothingWritten() const
    {
        const MegatunePersona& ecuPages = persona->megatune();
        if (!ecuPages.writes().empty() || ecuPages.refusedWrites() != 0 || ecuPages.burns() != 0 ||
            configStore->stores(0) != 0 || configStore->stores(1) != 0)
            return ::testing::AssertionFailure()
                   << ecuPages.writes().size() << " writes, " << ecuPages.refusedWrites() << " refused, "
                   << ecuPages.burns() << " burns, " << configStore->stores(0) << " + " << configStore->stores(1)
                   << " stores";
        return ::testing::AssertionSuccess();
    }

    NameTheEcuHook dialogs;
    std::unique_ptr<UserLogLines> userLog;
    wxEvtHandler watcher;
    std::vector<int> codes;
};
} // namespace

// One byte in a thousand from the ECU damaged, at 19200 baud about two errors a second, for 75 s:
// each damaged frame costs that frame and the live data goes on, so the session stays online
// (a second of six damaged frames may still make the client start over once), is never given
// up, and the user is told of the line once.
TEST_F(MainFrameNoisyLineTest, ALineThatDamagesOneByteInAThousandKeepsTheSessionOnline)
{
    NoisyLine line(server.ptyPath(), 0.001, 20);
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(startOn(line.path())) << firmware.error() << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "online at first";

    int reconnects = 0;
    bool wasOnline = true;
    bool stopped = false;
    bool noticeSeen = false;
    long long offlineSince = -1;
    long long longestOfflineMs = 0;
    long long onlineMs = 0;
    long long sampledMs = 0;
    const unsigned framesBefore = liveFrames();
    const auto started = std::chrono::steady_clock::now();
    const auto msNow = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    };
    EventPump::until(
        [&] {
            stopped = stopped || !device()->isWorking();
            const long long sample = msNow();
            if (wasOnline)
                onlineMs += sample - sampledMs;
            sampledMs = sample;
            const bool isOnline = online();
            if (wasOnline && !isOnline)
                offlineSince = msNow();
            if (!wasOnline && isOnline)
            {
                ++reconnects;
                longestOfflineMs = std::max(longestOfflineMs, msNow() - offlineSince);
            }
            wasOnline = isOnline;
            // The notice is on the screen while its line is new in the user log.
            const std::vector<wxString> notices = userLogLinesStarting(kLineNoticeStart);
            if (!noticeSeen && !notices.empty())
                noticeSeen = InfoWindow::findOpen(notices.front(), INFO_WINDOW_WARNING) != nullptr;
            return false;
        },
        75000);

    EXPECT_FALSE(stopped) << "the link was given up";
    EXPECT_EQ(count(Code::QDC_EVENT_CANNOT_CONNECT), 0);
    EXPECT_EQ(count(Code::QDC_EVENT_STOPPED), 0);
    EXPECT_GE(line.errors(), 30u) << "the line damaged " << line.errors() << " bytes of " << line.bytesFromDevice();
    EXPECT_LE(reconnects, 1) << "the link was cut " << reconnects << " times";
    EXPECT_GE(onlineMs, sampledMs * 85 / 100) << "online " << onlineMs << " ms of " << sampledMs;
    EXPECT_LE(longestOfflineMs, 30000) << "the longest time offline";
    // The line carries 19.2 frames of 100 bytes a second; a damaged one costs a frame or two.
    const unsigned framed = liveFrames() - framesBefore;
    RecordProperty("framesPerSecond", std::to_string(1000.0 * framed / double(std::max(sampledMs, 1LL))));
    RecordProperty("reconnects", std::to_string(reconnects));
    EXPECT_GE(framed, static_cast<unsigned>(19.2 * 0.5 * double(sampledMs) / 1000.0))
        << framed << " live frames in " << sampledMs << " ms";

    // Still on the noisy line: online again, saying so, with live frames coming while it is.
    long long framesAtOnline = -1;
    bool saidOnline = false;
    EXPECT_TRUE(EventPump::until(
        [&] {
            if (!online())
            {
                framesAtOnline = -1;
                return false;
            }
            if (framesAtOnline < 0)
                framesAtOnline = liveFrames();
            saidOnline = linkField().StartsWith(" Online: ");
            return saidOnline && liveFrames() > framesAtOnline + 2;
        },
        30000))
        << "online with live frames moving; the link field says \"" << linkField() << "\"";

    EXPECT_TRUE(nothingWritten());
    // One notice for the line, with its counts; no firmware advice.
    const std::vector<wxString> notices = userLogLinesStarting(kLineNoticeStart);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(noticeSeen) << "shown on the screen";
    wxRegEx counts("^Line errors on the link to the ECU on (.+)!\n([0-9]+) real-time frames failed their CRC check "
                   "and ([0-9]+) page answers failed their CRC check or came incomplete.\n"
                   "The program connects again by itself while the ECU answers.\n"
                   "Please check the cable and its connectors.$",
                   wxRE_ADVANCED);
    ASSERT_TRUE(counts.Matches(notices.front())) << notices.front();
    EXPECT_EQ(counts.GetMatch(notices.front(), 1), wxString(line.path()));
    unsigned long frames = 0;
    unsigned long pages = 0;
    ASSERT_TRUE(counts.GetMatch(notices.front(), 2).ToULong(&frames));
    ASSERT_TRUE(counts.GetMatch(notices.front(), 3).ToULong(&pages));
    const RealtimeStatistics& statistics = *device()->getRealtimeStatistics();
    EXPECT_GT(frames + pages, 0u);
    EXPECT_LE(frames, statistics.getCrcErrors());
    EXPECT_LE(pages, statistics.getPageErrors());
    EXPECT_TRUE(userLogLinesStarting(kGivenUpStart).empty());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A burst of heavy noise, one byte in 100, for 40 s: the pages rarely come through whole, so
// the ECU is found again and again without the link completing, and since its answers come
// damaged the program keeps trying; once the line is clean again the session is back.
TEST_F(MainFrameNoisyLineTest, ABurstOfHeavyNoiseNeverEndsTheSessionAndItComesBackAfterIt)
{
    NoisyLine line(server.ptyPath(), 0, 21);
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(startOn(line.path())) << firmware.error() << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "online at first";

    line.setErrorRate(1.0 / 100);
    bool stopped = false;
    EventPump::until(
        [&] {
            stopped = stopped || !device()->isWorking();
            return false;
        },
        40000);
    line.setErrorRate(0);
    EXPECT_FALSE(stopped) << "the link was given up";
    EXPECT_GE(mostLossesInARow(), 4) << "tries after three finds without getting through";
    EXPECT_EQ(count(Code::QDC_EVENT_CANNOT_CONNECT), 0);

    EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "back once the line is clean";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(linkField().StartsWith(" Online: ")) << linkField();
    EXPECT_TRUE(nothingWritten());
    EXPECT_EQ(userLogLinesStarting(kLineNoticeStart).size(), 1u);
    EXPECT_TRUE(userLogLinesStarting(kGivenUpStart).empty());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A clean line to an ECU that still answers the port probe, its password and identity check,
// but no page read nor poll any more: after three finds without getting through the program
// gives up with the notice that says so, and names no line errors, for there were none.
TEST_F(MainFrameNoisyLineTest, AnEcuThatNeverGetsThroughTheConnectionStepsOnACleanLineIsStillGivenUp)
{
    NoisyLine line(server.ptyPath(), 0, 1);
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(startOn(line.path())) << firmware.error() << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "online at first";

    persona->megatune().silencePolls(MegatunePersona::kAlways);
    for (const MegatunePersona::Page& page : firmware.description().pages)
        persona->megatune().silencePage(page.pageNo, MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !device()->isWorking(); }, 90000)) << "the program gave up";
    // The controller stops on its worker; the window hears of it through its events.
    EXPECT_TRUE(EventPump::until([&] { return !userLogLinesStarting(kGivenUpStart).empty(); }, 5000));
    EventPump::forMs(500);

    EXPECT_EQ(userLogLinesStarting(kGivenUpStart).size(), 1u);
    const wxString expected = wxString(kGivenUpStart) +
                              "( On orbel try Tools/Firmware/Orbel emergency revival )\n\nThe ECU on " + line.path() +
                              " was found but did not answer within the time-out of 200 ms, so the link has "
                              "stopped.\nA longer Timeout in Preferences > ECU Communication may help.";
    EXPECT_TRUE(
        EventPump::until([&] { return InfoWindow::findOpen(expected, INFO_WINDOW_ERROR_NOTICE) != nullptr; }, 5000));
    EXPECT_TRUE(userLogLinesStarting(kLineNoticeStart).empty());
    EXPECT_EQ(device()->getRealtimeStatistics()->getLineErrors(), 0u);
    EXPECT_EQ(count(Code::QDC_EVENT_CANNOT_CONNECT), 1);
    EXPECT_EQ(mostLossesInARow(), 3) << "the loss and the tries after the first and second find";
    EXPECT_GE(persona->megatune().pageReads(firmware.description().pages.front().pageNo), 3)
        << "the pages were asked for again after each find";
    EXPECT_EQ(line.errors(), 0u);
    EXPECT_FALSE(online());
    EXPECT_TRUE(linkField().StartsWith(" Offline: ")) << linkField();
    EXPECT_TRUE(nothingWritten());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

namespace
{
// Where the line is when it comes clean: at the end of the burst's time, whatever the link does
// then, or at the first start of a page synchronisation after it, so that the clean line meets
// a synchronisation that began on a noisy one.
enum class CleanAt
{
    BURST_END,
    NEXT_SYNC
};

struct Burst
{
    uint32_t seed;
    unsigned damage;
    double errorRate;
    int burstMs;
    CleanAt cleanAt;
};

std::ostream& operator<<(std::ostream& out, const Burst& burst)
{
    return out << "seed " << burst.seed << ", damage " << burst.damage << ", 1 in " << 1 / burst.errorRate
               << " for " << burst.burstMs << " ms" << (burst.cleanAt == CleanAt::NEXT_SYNC ? ", then a sync" : "");
}

const unsigned kAny = NoisyLine::ANY_DAMAGE;
const unsigned kLost = NoisyLine::DROP;
const unsigned kAdded = NoisyLine::INSERT;
const unsigned kChanged = NoisyLine::FLIP;
const unsigned kCutOrLong = NoisyLine::DROP | NoisyLine::INSERT;

class MainFrameNoisyBurstTest : public MainFrameNoisyLineTest, public ::testing::WithParamInterface<Burst>
{
};

// The worst moment for the line to come clean is just after the ECU's answer to a probe at
// its own rate was damaged: the scan waits out that probe, probes the five other rates, and
// the next scan starts a second after it. Each probe waits the settings' time-out of 200 ms
// and the detector's 256 ms, the first of a scan after the driver's pause of 64 ms: 3800 ms
// the link cannot shorten. Then come the find, the password probe, the identity answers, the
// pages at 19200 baud and three live frames, some 1.5 s in the plain tree; the sanitized tree,
// several times slower and run under load, needs more for them.
constexpr int kProbeMs = 200 + 256;
constexpr int kRescanMs = 64 + 6 * kProbeMs + 1000;
#ifdef TUNEBENCH_SANITIZED
constexpr int kConnectionMs = 5000;
#else
constexpr int kConnectionMs = 2000;
#endif
constexpr int kBackWithinMs = kRescanMs + kConnectionMs;
} // namespace

// A burst of heavy noise, then a clean line, with the ECU answering all along: whatever the
// burst did to the polls, the page reads and the synchronisations (bytes lost, added or
// changed, answers cut short or too long) and wherever the link was when the line came clean,
// the session is never given up and is back online, with live frames, within a scan of every
// rate, the second before the next one, and the connection.
TEST_P(MainFrameNoisyBurstTest, TheSessionIsBackWithinARescanAndAConnectionOfTheLineComingClean)
{
    const Burst& burst = GetParam();
    NoisyLine line(server.ptyPath(), 0, burst.seed, burst.damage);
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(startOn(line.path())) << firmware.error() << server.error();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "online at first";

    const int firstPage = firmware.description().pages.front().pageNo;
    const int pageReadsBefore = persona->megatune().pageReads(firstPage);
    const unsigned crcErrorsBefore = device()->getRealtimeStatistics()->getCrcErrors();
    const int findsBefore = count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
    line.setErrorRate(burst.errorRate);
    bool stopped = false;
    EventPump::until(
        [&] {
            stopped = stopped || !device()->isWorking();
            return false;
        },
        burst.burstMs);
    if (burst.errorRate >= 0.01)
    {
        // The noise is to meet the steps after a find at least twice. A find gets through it
        // only now and then, and a loaded machine scans more slowly, so the burst goes on past
        // its time until it has.
        EventPump::until(
            [&] {
                stopped = stopped || !device()->isWorking();
                return stopped || count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD) - findsBefore >= 2;
            },
            60000);
    }
    if (burst.cleanAt == CleanAt::NEXT_SYNC)
    {
        // A synchronisation begins only after a find and the seven identity answers got through
        // whole, one try in seven at 1 in 50; and once the program has set the ECU's rate (after
        // a find at another one), only one probe in six of its scan reaches the ECU. So the wait
        // is long: it is no claim about how soon the link gets through the noise.
        const size_t seen = codes.size();
        EXPECT_TRUE(EventPump::until(
            [&] {
                stopped = stopped || !device()->isWorking();
                return stopped || std::find(codes.begin() + static_cast<std::ptrdiff_t>(seen), codes.end(),
                                            Code::QDC_EVENT_DEVICE_FIRMWAREDATA_SYNCING) != codes.end();
            },
            60000))
            << "no synchronisation began";
    }
    line.setErrorRate(0);
    const auto clean = std::chrono::steady_clock::now();
    RecordProperty("lineErrors", std::to_string(line.errors()));
    // The noise met the polls; at 1 in 100 and more it cut the session and met the steps
    // after each find too (the rows that end in a synchronisation say it met one), while at
    // 1 in 333 the session may ride it out.
    EXPECT_GT(device()->getRealtimeStatistics()->getCrcErrors(), crcErrorsBefore);
    if (burst.errorRate >= 0.01)
    {
        EXPECT_GE(count(Code::QDC_EVENT_DEVICE_DISCONNECTED), 1);
        EXPECT_GE(count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD) - findsBefore, 2);
    }
    RecordProperty("pageReads", std::to_string(persona->megatune().pageReads(firstPage) - pageReadsBefore));

    // The last find on the clean line starts the connection that brings the session back.
    int finds = count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
    long long foundMs = 0;
    long long framesAtOnline = -1;
    const bool back = EventPump::until(
        [&] {
            stopped = stopped || !device()->isWorking();
            if (count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD) != finds)
            {
                finds = count(Code::QDC_EVENT_DEVICE_CHECKING_PASSWORD);
                foundMs = msSince(clean);
            }
            if (!online())
            {
                framesAtOnline = -1;
                return false;
            }
            if (framesAtOnline < 0)
                framesAtOnline = liveFrames();
            return linkField().StartsWith(" Online: ") && liveFrames() > framesAtOnline + 2;
        },
        kBackWithinMs);
    const long long backMs = msSince(clean);
    RecordProperty("backMs", std::to_string(backMs));
    RecordProperty("foundMs", std::to_string(foundMs));
    EXPECT_TRUE(back) << "not online with live frames within " << kBackWithinMs
                      << " ms of the clean line; the link field says \""
                      << linkField() << "\"";
    EXPECT_LE(backMs - foundMs, kConnectionMs) << "the connection from the find " << foundMs
                                               << " ms after the clean line";
    EXPECT_FALSE(stopped) << "the link was given up";
    EXPECT_EQ(count(Code::QDC_EVENT_CANNOT_CONNECT), 0);
    EXPECT_TRUE(userLogLinesStarting(kGivenUpStart).empty());
    EXPECT_GE(line.errors(), 20u) << "the burst damaged " << line.errors() << " bytes";
    EXPECT_TRUE(nothingWritten());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Twenty bursts, two to a suite, so that the suites run side by side: lost bytes most, for they
// cut answers short without a CRC to say so, and each other damage alone and together; the line
// coming clean at the burst's end or as a synchronisation begun on the noisy line goes on.
INSTANTIATE_TEST_SUITE_P(BurstsA, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{101, kLost, 0.02, 25000, CleanAt::BURST_END},
                                           Burst{102, kAny, 0.01, 25000, CleanAt::NEXT_SYNC}));
INSTANTIATE_TEST_SUITE_P(BurstsB, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{103, kLost, 0.02, 25000, CleanAt::NEXT_SYNC},
                                           Burst{104, kAdded, 0.01, 20000, CleanAt::BURST_END}));
INSTANTIATE_TEST_SUITE_P(BurstsC, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{105, kLost, 0.02, 25000, CleanAt::BURST_END},
                                           Burst{106, kChanged, 0.01, 20000, CleanAt::NEXT_SYNC}));
INSTANTIATE_TEST_SUITE_P(BurstsD, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{107, kLost, 0.02, 25000, CleanAt::NEXT_SYNC},
                                           Burst{108, kCutOrLong, 0.02, 25000, CleanAt::BURST_END}));
INSTANTIATE_TEST_SUITE_P(BurstsE, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{109, kLost, 0.02, 25000, CleanAt::BURST_END},
                                           Burst{110, kAny, 0.003, 20000, CleanAt::BURST_END}));
INSTANTIATE_TEST_SUITE_P(BurstsF, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{111, kLost, 0.02, 25000, CleanAt::NEXT_SYNC},
                                           Burst{112, kCutOrLong, 0.02, 25000, CleanAt::NEXT_SYNC}));
INSTANTIATE_TEST_SUITE_P(BurstsG, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{113, kLost, 0.02, 25000, CleanAt::BURST_END},
                                           Burst{114, kLost, 0.01, 25000, CleanAt::NEXT_SYNC}));
INSTANTIATE_TEST_SUITE_P(BurstsH, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{115, kLost, 0.02, 25000, CleanAt::NEXT_SYNC},
                                           Burst{116, kAdded, 0.01, 20000, CleanAt::NEXT_SYNC}));
INSTANTIATE_TEST_SUITE_P(BurstsI, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{117, kLost, 0.02, 25000, CleanAt::BURST_END},
                                           Burst{118, kChanged, 0.003, 20000, CleanAt::BURST_END}));
INSTANTIATE_TEST_SUITE_P(BurstsJ, MainFrameNoisyBurstTest,
                         ::testing::Values(Burst{119, kLost, 0.02, 25000, CleanAt::NEXT_SYNC},
                                           Burst{120, kLost, 0.01, 25000, CleanAt::BURST_END}));
