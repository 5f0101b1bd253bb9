// The running main window against the simulated K5 over TCP when the ECU answers a page whole,
// with a valid CRC, but with another number of bytes than the page has (90 % or 110 % of it):
// the user is told which page and both sizes, the link keeps trying at a bounded rate and with
// bounded logging, nothing of such pages is shown, and live data follows within seconds once
// the page fits again.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/LogCapture.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"
#include "support/UserLogLines.h"

#include <wx/log.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample firmware's ignition page and its size.
const int kPage = 3;
const size_t kPageSize = 254;

class MainFrameWrongPageSizeTest : public SampleK5Window
{
protected:
    void startOverTcp()
    {
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(server.listenTcp()) << server.error();
        address = "127.0.0.1:" + std::to_string(server.tcpPort());
        startWithSettings("port=COM2\n[gps]\nenabled=0\n[communication]\nmode=TCP\n[communication/tcp]\nip=" +
                          address + "\ntimeout=200\n");
        userLog = std::make_unique<UserLogLines>();
    }
    // The notices naming the page with both sizes.
    size_t noticesOf(size_t received) const
    {
        size_t count = 0;
        for (const ShownNotices::Notice& notice : notices.seen)
            count += notice.kind != InfoWindow::KIND_INFORMATION &&
                             notice.message.Contains(wxString::Format("Page %d ", kPage)) &&
                             notice.message.Contains(wxString::Format(" %zu bytes", received)) &&
                             notice.message.Contains(wxString::Format("%zu ", kPageSize)) &&
                             notice.message.Contains(address)
                         ? 1
                         : 0;
        return count;
    }
    // Runs the window for the time; false when it came online meanwhile.
    bool staysOfflineFor(int ms)
    {
        bool wentOnline = false;
        EventPump::until(
            [&] {
                wxLog::FlushActive();
                wentOnline = wentOnline || online();
                return false;
            },
            ms);
        return !wentOnline;
    }
    int pageReads() const { return persona->megatune().pageReads(kPage); }

    NameTheEcuHook dialogs;
    ShownNotices notices;
    LogCapture log;
    std::unique_ptr<UserLogLines> userLog;
    std::string address;
};
} // namespace

TEST_F(MainFrameWrongPageSizeTest, APageOfAnotherSizeIsNamedWhileTheLinkKeepsTryingAndLiveDataFollowsOnceItFits)
{
    // 90 % of the page, whole.
    const size_t shorter = kPageSize * 9 / 10;
    persona->megatune().answerPageWithSize(kPage, shorter);
    ASSERT_NO_FATAL_FAILURE(startOverTcp());
    bool wentOnline = false;
    ASSERT_TRUE(EventPump::until(
        [&] {
            wentOnline = wentOnline || online();
            return noticesOf(shorter) > 0;
        },
        30000))
        << notices.messages();
    EXPECT_FALSE(wentOnline);

    // It keeps trying, at a bounded rate and with bounded logging, and says it once.
    wxLog::FlushActive();
    const size_t linesBefore = log.lines().size();
    const int readsBefore = pageReads();
    const int kWatchMs = 8000;
    EXPECT_TRUE(staysOfflineFor(kWatchMs));
    const int reads = pageReads() - readsBefore;
    const size_t lines = log.lines().size() - linesBefore;
    RecordProperty("pageReads", std::to_string(reads));
    RecordProperty("logLines", std::to_string(lines));
    EXPECT_GE(reads, 2) << "the page is asked for again";
    EXPECT_LE(reads, kWatchMs / 250) << "more than four asks a second";
    EXPECT_LE(lines, size_t(kWatchMs / 1000 * 40)) << "log lines in " << kWatchMs << " ms";
    EXPECT_EQ(noticesOf(shorter), 1u) << notices.messages();
    EXPECT_TRUE(frame->getController()->getDevice()->isWorking()) << "not given up";

    // 110 % of the page, whole: named with its own size.
    const size_t longer = kPageSize * 11 / 10;
    persona->megatune().answerPageWithSize(kPage, longer);
    EXPECT_TRUE(EventPump::until(
        [&] {
            wentOnline = wentOnline || online();
            return noticesOf(longer) > 0;
        },
        30000))
        << notices.messages();
    EXPECT_FALSE(wentOnline);
    EXPECT_TRUE(staysOfflineFor(3000));
    EXPECT_EQ(noticesOf(longer), 1u) << notices.messages();

    // The page fits again: online within seconds, with live data and the page as the ECU holds it.
    persona->megatune().answerPageWithSize(kPage, 0);
    const auto honest = std::chrono::steady_clock::now();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 15000)) << "not online once the page fits";
    EXPECT_LT(std::chrono::steady_clock::now() - honest, std::chrono::seconds(10));
    EXPECT_TRUE(liveFramesResume());
    const MegatunePersona::Bytes image = persona->megatune().pageImage(kPage);
    for (size_t offset = 0; offset < image.size(); ++offset)
        ASSERT_EQ(data()->getEcuModel()->getRawData(kPage, int(offset)), image[offset]) << "offset " << offset;
    // One line in the user log for each of the two sizes.
    int logged = 0;
    for (const wxString& line : userLog->lines)
        logged += line.Contains(wxString::Format("Page %d ", kPage)) ? 1 : 0;
    EXPECT_EQ(logged, 2);
    // Its connection never completed while the page did not fit: nothing was disconnected.
    EXPECT_EQ(notices.count("Device Disconnected!"), 0u) << notices.messages();
    EXPECT_FALSE(userLog->has("Device Disconnected!"));
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The same unit back after a drop, its pages read again with the layout it had: a page of
// another size there is named the same way, the pages are asked for again, and the unit is
// taken back with live data once the page fits.
TEST_F(MainFrameWrongPageSizeTest, APageOfAnotherSizeWhenTheSameUnitComesBackIsNamedUntilItFits)
{
    ASSERT_NO_FATAL_FAILURE(startOverTcp());
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    ASSERT_TRUE(liveFramesResume());
    const size_t longer = kPageSize * 11 / 10;
    persona->megatune().answerPageWithSize(kPage, longer);
    persona->megatune().silencePolls(MegatunePersona::kAlways);
    ASSERT_TRUE(EventPump::until([&] { return !frame->getController()->isConnected(); }, 30000));
    persona->megatune().silencePolls(0);
    const int readsBefore = pageReads();

    ASSERT_TRUE(EventPump::until([&] { return noticesOf(longer) > 0; }, 30000)) << notices.messages();
    EXPECT_TRUE(staysOfflineFor(4000));
    EXPECT_GE(pageReads(), readsBefore + 2) << "asked for again";
    EXPECT_EQ(noticesOf(longer), 1u) << notices.messages();
    // A whole page of another size is no fault of the line.
    EXPECT_EQ(frame->getController()->getDevice()->getRealtimeStatistics()->getPageErrors(), 0u);
    // The unit was disconnected once, when its polls fell silent; each try since that fails on
    // the page is no disconnection of its own.
    EXPECT_EQ(notices.count("Device Disconnected!"), 1u) << notices.messages();

    persona->megatune().answerPageWithSize(kPage, 0);
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 15000)) << "not online once the page fits";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
