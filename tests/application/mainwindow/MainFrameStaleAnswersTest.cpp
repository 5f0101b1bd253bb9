// The running main window against the simulated K5 behind a relay that answers some polls
// with an answer the ECU gave seconds before: those are neither shown, nor recorded, nor put
// on the live time axis; the live answers are, and the time axis keeps with the clock.
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include "support/MenuClicks.h"
#include "support/RawLogRecords.h"
#include "support/SampleK5Window.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using Bytes = SampleFirmwareEcu::Bytes;

// Between the program and the sample ECU: every fourth answer, once it has three seconds of
// them, is the one the ECU gave about three seconds before instead of the live one.
class RepeatingRelay
{
public:
    static constexpr int kEvery = 4;
    static constexpr std::chrono::milliseconds kAge{3000};

    Bytes answer(const SampleFirmwareEcu& ecu, uint32_t number, const std::map<int, Bytes>& images)
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (number % kEvery == kEvery - 1 && !m_live.empty() && now - m_live.front().first >= kAge)
        {
            size_t old = 0;
            while (old + 1 < m_live.size() && now - m_live[old + 1].first >= kAge)
                ++old;
            ++m_repeats;
            return m_live[old].second;
        }
        Bytes bytes = ecu.realtimeData(number, &images);
        m_live.emplace_back(now, bytes);
        return bytes;
    }
    int repeats() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_repeats;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, Bytes>> m_live;
    int m_repeats = 0;
};

// Every value of the ECU's clock the live data hands a viewer, in order.
class ClockReadings : public RTDataViewerBase
{
public:
    ~ClockReadings() override
    {
        if (m_manager != nullptr)
        {
            m_manager->releaseSymbol("secl");
            m_manager->unregisterViewer(this);
        }
    }
    void attach(RTDataMgrBase* manager)
    {
        m_manager = manager;
        manager->registerViewer(this);
        manager->requestSymbol("secl");
    }
    void reserved() override {}
    void refresh(DoubleHash* values) override
    {
        const auto found = values->find("secl");
        if (found != values->end() && std::isfinite(found->second))
            seen.push_back(found->second);
    }
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int) override {}

    std::vector<double> seen;
};

// The one-byte seconds counter's step from a to b, the shorter way round.
int stepOf(int a, int b)
{
    const int forward = ((b - a) % 256 + 256) % 256;
    return forward < 128 ? forward : forward - 256;
}

class MainFrameStaleAnswersTest : public SampleK5Window
{
protected:
    MainFrameStaleAnswersTest()
    {
        if (!loaded)
            return;
        persona->megatune().setRealtimeSource(
            [this](uint32_t number, const std::map<int, Bytes>& images) { return relay.answer(firmware, number, images); });
    }
    ~MainFrameStaleAnswersTest() override { closeWindows(); }

    // The newest live record's place on the time axis, in seconds; -1 before the first.
    double newestRecordTime() const
    {
        QUORLogBuffer* buffer = frame->getController()->getLogHistory()->getRecordBuffer();
        const int records = buffer != nullptr ? buffer->getRecords(QUORLogBuffer::KIND_REALTIME) : 0;
        return records > 0 ? buffer->getTime(records - 1) : -1.0;
    }
    bool chooseRecording() { return MenuClicks::choose(frame.get(), {"Tools", "Start new quorlog"}).empty(); }

    RepeatingRelay relay;
    NameTheEcuHook dialogs;
};
} // namespace

TEST_F(MainFrameStaleAnswersTest, AnswersARelayRepeatsFromSecondsBeforeAreNeitherShownNorRecorded)
{
    ASSERT_TRUE(startedOnline());
    QuorTuneController* controller = frame->getController();
    ClockReadings readings;
    readings.attach(controller->getRTDataMgrFacade());
    ASSERT_TRUE(EventPump::until([&] { return newestRecordTime() >= 0.0 && relay.repeats() > 0; }, 20000));

    ASSERT_TRUE(chooseRecording()) << "Tools > Start new quorlog";
    ASSERT_TRUE(EventPump::until([&] { return controller->isLogging(); }, 5000)) << "not recording";
    const wxString file = controller->getRecordFileName();
    const int repeatsBefore = relay.repeats();
    const double axisBefore = newestRecordTime();
    const Clock::time_point before = Clock::now();
    EventPump::forMs(12000);
    const double axisAfter = newestRecordTime();
    const double clockSeconds = std::chrono::duration<double>(Clock::now() - before).count();
    ASSERT_TRUE(chooseRecording()) << "Tools > Start new quorlog, to stop";
    ASSERT_TRUE(EventPump::until([&] { return !controller->isLogging(); }, 5000)) << "still recording";
    MenuClicks::closeOpenMenus();

    // The relay did its part: about one answer in four while recording.
    const int repeated = relay.repeats() - repeatsBefore;
    EXPECT_GE(repeated, 20);
    const RealtimeStatistics& statistics = *controller->getDevice()->getRealtimeStatistics();
    EXPECT_GE(statistics.getStaleFrames(), unsigned(repeated));

    // The recorded log, read back from the disk: its ECU clock never goes back, and it holds
    // about three live answers for each repeat.
    ASSERT_TRUE(wxFileExists(file)) << file;
    const std::vector<std::vector<uint8_t>> records = RawLogRecords::realtimeFrames(file);
    ASSERT_GE(records.size(), size_t(repeated) * 2) << "the live answers are recorded";
    int backwards = 0;
    for (size_t i = 1; i < records.size(); ++i)
        if (stepOf(records[i - 1].at(0), records[i].at(0)) < 0)
            ++backwards;
    EXPECT_EQ(backwards, 0) << "older answers among " << records.size() << " records";

    // The live values shown never went back either.
    ASSERT_GE(readings.seen.size(), records.size() / 2);
    int shownBackwards = 0;
    for (size_t i = 1; i < readings.seen.size(); ++i)
        if (stepOf(int(readings.seen[i - 1]), int(readings.seen[i])) < 0)
            ++shownBackwards;
    EXPECT_EQ(shownBackwards, 0) << "older values among " << readings.seen.size() << " shown";

    // The live time axis moved on as the clock did: 12 s, give or take the second of the
    // ECU's clock at each end.
    EXPECT_NEAR(axisAfter - axisBefore, clockSeconds, 2.0);
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
