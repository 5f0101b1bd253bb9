#include "application/app/LogFileLoader.h"
#include "application/app/QuorTuneController.h"

#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/QTPreferencesBase.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/SelectInputEvent.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/ThreadSchedTimes.h"
#include "support/WindowLookup.h"
#include "support/XServerWaits.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/hashmap.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace
{
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

using Clock = std::chrono::steady_clock;

constexpr int kRecordLength = 20;
constexpr int kBlockSize = 512;
// 512 - 480 is more than one record, 512 - 500 is not: 25 records fill a block.
constexpr int kRecordsPerBlock = 25;
constexpr int kMillion = 1000000;

// A version-1 log of fixed-size real-time records, each numbered in its bytes 1-4; the frame
// counter (byte 0) steps every 10 records, so the records get interpolated times.
void writeRecordLog(const wxString& path, int records, const std::string& serial = "v2.1_u777")
{
    std::string header = "# Quor Log Header, 512 byte\nLogVersion=1\nBlockSize=" + std::to_string(kBlockSize) +
                         "\nDataLength=" + std::to_string(kRecordLength) + "\nGPSDataLength=0\nSerialNumber=" + serial +
                         "\n";
    header.resize(512, '\0');
    FILE* file = std::fopen(path.utf8_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(header.data(), 1, header.size(), file);
    std::vector<uint8_t> block(kBlockSize);
    for (int first = 0; first < records; first += kRecordsPerBlock)
    {
        std::fill(block.begin(), block.end(), 0);
        for (int n = 0; n < kRecordsPerBlock && first + n < records; ++n)
        {
            const uint32_t i = static_cast<uint32_t>(first + n);
            uint8_t* record = block.data() + n * kRecordLength;
            record[0] = static_cast<uint8_t>(i / 10);
            for (int b = 0; b < 4; ++b)
                record[1 + b] = static_cast<uint8_t>(i >> (24 - 8 * b));
            for (int b = 5; b < kRecordLength; ++b)
                record[b] = static_cast<uint8_t>(i * 7 + static_cast<uint32_t>(b));
        }
        std::fwrite(block.data(), 1, block.size(), file);
    }
    std::fclose(file);
}

std::vector<uint8_t> bytesOf(const VORUPacket* packet)
{
    if (packet == nullptr || packet->getPayload() == nullptr)
        return {};
    return std::vector<uint8_t>(packet->getPayload(), packet->getPayload() + packet->getLength());
}

// What a loaded input shows of itself, to compare the two forms of loading.
struct InputSnapshot
{
    int records = -1;
    int realtime = -1;
    std::vector<uint8_t> first;
    std::vector<uint8_t> last;
    double lastTime = -2;
    int offline = -1;
    int input = -1;
    wxString serial;
    wxString logFile;
    int logVersion = -1;

    bool operator==(const InputSnapshot& o) const
    {
        return records == o.records && realtime == o.realtime && first == o.first && last == o.last &&
               lastTime == o.lastTime && offline == o.offline && input == o.input && serial == o.serial &&
               logFile == o.logFile && logVersion == o.logVersion;
    }
};

std::ostream& operator<<(std::ostream& out, const InputSnapshot& s)
{
    return out << s.records << " records (" << s.realtime << " real-time), offline " << s.offline << ", input "
               << s.input << ", serial " << s.serial << ", file " << s.logFile << ", version " << s.logVersion;
}

std::vector<bcProgressDialog*> progressDialogs()
{
    return WindowLookup::topLevelsOf<bcProgressDialog>();
}

// Ticks every 10 ms and keeps the longest time between two ticks, and whether a progress
// dialog was up at a tick, and over which window.
class GapMeter
{
public:
    GapMeter()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { tick(); });
        m_last = Clock::now();
        m_lastSched = ThreadSchedTimes::now();
        m_lastServer = XServerWaits::ofThisThread();
        m_timer.Start(10);
    }
    ~GapMeter() { m_timer.Stop(); }

    long longestGapMs() const { return static_cast<long>(m_longest.count()); }
    bool sawDialog() const { return m_sawDialog; }
    wxWindow* dialogParent() const { return m_dialogParent; }
    bool parentWasDisabled() const { return m_parentDisabled; }
    // The highest percentage the dialog's bar showed.
    int highestShare() const { return m_highestShare; }

private:
    void tick()
    {
        // A busy machine keeps the GUI thread waiting for a processor, and in each round trip
        // to the X server it waits for the server's; that is not the window blocked, so the gap
        // leaves both out.
        const Clock::time_point now = Clock::now();
        const ThreadSchedTimes sched = ThreadSchedTimes::now();
        const std::chrono::nanoseconds server = XServerWaits::ofThisThread();
        m_longest = std::max(m_longest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            (now - m_last) - (sched.waiting - m_lastSched.waiting) -
                                            (server - m_lastServer)));
        m_last = now;
        m_lastSched = sched;
        m_lastServer = server;
        for (bcProgressDialog* dialog : progressDialogs())
            if (dialog->IsShown())
            {
                m_sawDialog = true;
                m_dialogParent = dialog->GetParent();
                if (m_dialogParent != nullptr && !m_dialogParent->IsEnabled())
                    m_parentDisabled = true;
                m_highestShare = std::max(m_highestShare, dialog->getValue());
            }
    }

    wxTimer m_timer;
    Clock::time_point m_last;
    ThreadSchedTimes m_lastSched;
    std::chrono::nanoseconds m_lastServer{0};
    std::chrono::milliseconds m_longest{0};
    bool m_sawDialog = false;
    wxWindow* m_dialogParent = nullptr;
    bool m_parentDisabled = false;
    int m_highestShare = 0;
};

// A controller after init with nothing started, over a frame that is the application's top
// window; the logs live in a temporary folder.
class LogFileLoaderFixture : public ::testing::Test
{
protected:
    LogFileLoaderFixture()
    {
        SettingsDir::writeFile(0, "comm_enabled=0\n[gps]\nenabled=0\n");
        MTConfigData::createGlobal();
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        frame = new wxFrame(nullptr, wxID_ANY, "log loading");
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        controller = std::make_unique<QuorTuneController>(nullptr);
        controller->init();
        controller->Bind(wxEVT_SELECT_INPUT,
                         [this](SelectInputEvent& event) { codes.push_back(event.getInputCode()); });
    }
    ~LogFileLoaderFixture() override
    {
        controller.reset();
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        EventPump::forMs(20);
        QTPreferencesBase::setGlobal(nullptr);
        MTConfigData::destroyGlobal();
    }

    // The big log is written once for the whole program.
    static const wxString& millionRecordLog()
    {
        static TempDir folder;
        static const wxString path = [] {
            const wxString file = folder.file("million.quorlog");
            writeRecordLog(file, kMillion);
            return file;
        }();
        return path;
    }

    InputSnapshot snapshot() const
    {
        InputSnapshot s;
        QUORLogBuffer* records = controller->getLogRecords();
        s.records = records->getRecords(QUORLogBuffer::KIND_ALL);
        s.realtime = records->getRecords(QUORLogBuffer::KIND_REALTIME);
        s.first = bytesOf(records->getPacket(0));
        s.last = bytesOf(records->getPacket(s.records - 1));
        s.lastTime = records->getTime(s.realtime - 1);
        s.offline = controller->getOfflineState();
        s.input = controller->getRealtimeInputId();
        s.serial = controller->getFirmwareInfo().getSerialNumber();
        s.logFile = controller->getLogFileName();
        s.logVersion = controller->getLogVersion();
        return s;
    }

    // Each answer of one callback form's call, in order.
    struct Answers
    {
        std::vector<bool> values;
        std::function<void(bool)> callback()
        {
            return [this](bool loaded) { values.push_back(loaded); };
        }
    };

    bool waitFor(const Answers& answers, int ms = 120000)
    {
        return EventPump::until([&] { return !answers.values.empty(); }, ms);
    }

    // The dialog goes at the next idle time after the reading.
    static bool dialogsGone()
    {
        return EventPump::until([] { return progressDialogs().empty(); }, 2000);
    }

    SettingsDir settings;
    TempDir files;
    wxFrame* frame = nullptr;
    std::unique_ptr<QuorTuneController> controller;
    std::vector<int> codes;
};

TEST_F(LogFileLoaderFixture, AMillionRecordLogOpensOnAWorkerAsTheSynchronousFormOpensIt)
{
    const wxString& big = millionRecordLog();
    controller->selectInputFile(big);
    const InputSnapshot synchronous = snapshot();
    ASSERT_EQ(synchronous.records, kMillion);
    ASSERT_EQ(synchronous.offline, 1);

    // Another input between the two, so nothing of the first load can be taken for the second.
    const wxString small = files.file("small.quorlog");
    writeRecordLog(small, 50, "v2.1_u1");
    controller->selectInputFile(small);
    ASSERT_EQ(snapshot().records, 50);
    EventPump::forMs(20);
    codes.clear();

    // A fast machine reads the million records in about the default delay: the dialog comes at once.
    controller->getLogLoader().setShowDelay(0);
    Answers answers;
    std::unique_ptr<GapMeter> meter = std::make_unique<GapMeter>();
    controller->selectInputFile(big, answers.callback());
    EXPECT_TRUE(answers.values.empty()) << "done is called from the event loop, not inside the call";
    EXPECT_TRUE(controller->isLoadingFile());
    ASSERT_TRUE(waitFor(answers));
    long longestGap = meter->longestGapMs();
    const bool sawDialog = meter->sawDialog();
    wxWindow* dialogParent = meter->dialogParent();
    const bool parentDisabled = meter->parentWasDisabled();
    const int highestShare = meter->highestShare();
    meter.reset();

    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(snapshot(), synchronous);
    EXPECT_FALSE(controller->isLoadingFile());
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(dialogParent, frame);
    EXPECT_TRUE(parentDisabled);
    EXPECT_GT(highestShare, 0) << "the bar never moved";
    EXPECT_LE(highestShare, 100);
    EXPECT_TRUE(dialogsGone());
    EXPECT_TRUE(frame->IsEnabled());
    EventPump::forMs(20);
    EXPECT_EQ(codes, std::vector<int>{QuorTuneController::kInputLogFile});

    // The longest gap of one more load of the big log, from the small one or over itself.
    const auto gapOfALoad = [&](bool fromSmall) {
        if (fromSmall)
        {
            controller->selectInputFile(small);
            EXPECT_EQ(snapshot().records, 50);
        }
        Answers answered;
        GapMeter loadMeter;
        controller->selectInputFile(big, answered.callback());
        EXPECT_TRUE(waitFor(answered));
        EXPECT_EQ(answered.values, std::vector<bool>{true});
        EXPECT_EQ(snapshot(), synchronous);
        return loadMeter.longestGapMs();
    };

    // Once more over the million records just loaded: dropping them must not block either.
    long longestGapAgain = gapOfALoad(false);

    // A loaded machine stalls the window now and then beyond what the meter leaves out (the
    // first dialog of a process reads the toolkit's code in from a busy disk); a load on the
    // window's thread blocks it every time. So each gap is the best of three.
    for (int more = 0; more < 2 && longestGap >= 100; ++more)
        longestGap = std::min(longestGap, gapOfALoad(true));
    for (int more = 0; more < 2 && longestGapAgain >= 100; ++more)
        longestGapAgain = std::min(longestGapAgain, gapOfALoad(false));

    RecordProperty("longestGapMs", static_cast<int>(longestGap));
    RecordProperty("longestGapAgainMs", static_cast<int>(longestGapAgain));
#ifndef TUNEBENCH_SANITIZED
    EXPECT_LT(longestGap, 100) << "the window was blocked";
    EXPECT_LT(longestGapAgain, 100) << "the window was blocked";
#else
    (void)longestGap;
    (void)longestGapAgain;
#endif
}

TEST_F(LogFileLoaderFixture, ALogThatCannotBeReadAnswersFalseAndTheWindowsRoadKeepsTheInputItHad)
{
    const wxString previous = files.file("previous.quorlog");
    writeRecordLog(previous, 75, "v2.1_u42");
    const wxString garbled = files.file("garbled.quorlog");
    TempDir::writeText(garbled, std::string(600, '\x7f'));
    const wxString noBlockSize = files.file("no-block-size.quorlog");
    TempDir::writeText(noBlockSize, "# Quor Log Header\nLogVersion=2\n" + std::string(1000, '\0'));
    const wxString shortFile = files.file("short.quorlog");
    TempDir::writeText(shortFile, "# Quor Log Header\nBlockSize=512\n");
    const wxString empty = files.file("empty.quorlog");
    TempDir::writeText(empty, "");

    struct Row
    {
        const char* what;
        wxString path;
        bool previousIsLog;
    };
    const std::vector<Row> rows = {
        {"missing file after a log", files.file("missing.quorlog"), true},
        {"garbled bytes after a log", garbled, true},
        {"header without a block size after a log", noBlockSize, true},
        {"file shorter than a header after a log", shortFile, true},
        {"empty file after a log", empty, true},
        {"missing file after the ECU", files.file("missing.quorlog"), false},
    };
    for (const Row& row : rows)
    {
        const auto selectPrevious = [&] {
            if (row.previousIsLog)
                controller->selectInputFile(previous);
            else
                controller->selectInputECU();
            EventPump::forMs(10);
            codes.clear();
        };
        selectPrevious();
        controller->selectInputFile(row.path);
        EventPump::forMs(10);
        const std::vector<int> synchronousCodes = codes;

        // The window's road weighs the log before it leaves its input: one that cannot be
        // read leaves the input as it was, where the plain road has left it already.
        selectPrevious();
        const InputSnapshot before = snapshot();
        Answers answers;
        controller->selectInputFile(row.path, answers.callback());
        ASSERT_TRUE(waitFor(answers, 10000)) << row.what;
        EventPump::forMs(10);
        EXPECT_EQ(answers.values, std::vector<bool>{false}) << row.what;
        EXPECT_EQ(snapshot(), before) << row.what;
        EXPECT_EQ(codes, synchronousCodes) << row.what;
        EXPECT_EQ(codes, std::vector<int>{QuorTuneController::kInputLoadFailed}) << row.what;
        EXPECT_EQ(controller->getOfflineState(), row.previousIsLog ? 1 : 0) << row.what;
        if (row.previousIsLog)
        {
            EXPECT_EQ(controller->getFirmwareInfo().getSerialNumber(), "v2.1_u42") << row.what;
        }
    }
}

TEST_F(LogFileLoaderFixture, AnotherInputSelectionCancelsTheRunningLoad)
{
    const wxString small = files.file("small.quorlog");
    writeRecordLog(small, 100, "v2.1_u5");
    const wxString config = files.file("tune.quorcfg");
    TempDir::writeText(config, "# Version: 1.2.34\n");

    controller->getLogLoader().setShowDelay(0);
    Answers second;
    struct Row
    {
        const char* what;
        std::function<void()> select;
        int offline;
        int records;
        std::vector<bool> secondAnswers;
    };
    const std::vector<Row> rows = {
        {"another log by the callback form", [&] { controller->selectInputFile(small, second.callback()); }, 1, 100,
         {true}},
        {"another log by the synchronous form", [&] { controller->selectInputFile(small); }, 1, 100, {}},
        {"the ECU", [&] { controller->selectInputECU(); }, 0, 0, {}},
        {"a configuration file", [&] { controller->selectInputQuorCfg(config); }, 2, 0, {}},
    };
    for (const Row& row : rows)
    {
        second.values.clear();
        Answers first;
        controller->selectInputFile(millionRecordLog(), first.callback());
        // Events are pumped only until the dialog is up: the reading, however quick, cannot
        // have been told as finished before.
        ASSERT_TRUE(EventPump::until([] { return !progressDialogs().empty(); }, 10000)) << row.what;
        row.select();
        // Only the second load of the callback form may still be running.
        EXPECT_EQ(controller->isLoadingFile(), !row.secondAnswers.empty()) << row.what;
        if (!row.secondAnswers.empty())
        {
            ASSERT_TRUE(waitFor(second, 10000)) << row.what;
        }
        EXPECT_TRUE(dialogsGone()) << row.what;
        EventPump::forMs(50);
        EXPECT_TRUE(first.values.empty()) << row.what << ": a cancelled load never answers";
        EXPECT_EQ(second.values, row.secondAnswers) << row.what;
        EXPECT_EQ(controller->getOfflineState(), row.offline) << row.what;
        EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), row.records) << row.what;
        EXPECT_TRUE(frame->IsEnabled()) << row.what;
    }
}

TEST_F(LogFileLoaderFixture, DestroyingTheControllerWhileLoadingStopsTheWorker)
{
    controller->getLogLoader().setShowDelay(0);
    Answers answers;
    controller->selectInputFile(millionRecordLog(), answers.callback());
    ASSERT_TRUE(EventPump::until([] { return !progressDialogs().empty(); }, 10000));
    const Clock::time_point before = Clock::now();
    controller.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before).count();
    EXPECT_TRUE(dialogsGone());
    EventPump::forMs(50);
    EXPECT_TRUE(answers.values.empty());
    EXPECT_TRUE(frame->IsEnabled());
#ifndef TUNEBENCH_SANITIZED
    EXPECT_LT(took, 1000) << "the worker did not stop when asked";
#else
    (void)took;
#endif
}

// The loader on its own: a reading quicker than the delay shows no dialog; the progress ends
// at the whole file; a second start drops the first reading.
TEST_F(LogFileLoaderFixture, TheLoaderShowsNoDialogForAQuickReadAndAnswersTheLatestStartOnly)
{
    const wxString small = files.file("small.quorlog");
    writeRecordLog(small, 250);
    LogFileLoader loader;
    loader.setShowDelay(60000);
    std::vector<std::pair<int, bool>> answers;
    loader.start(millionRecordLog(), frame, [&](LogFileLoader&, bool read) { answers.emplace_back(1, read); });
    loader.start(small, frame, [&](LogFileLoader& l, bool read) {
        answers.emplace_back(l.getRecords().getRecords(QUORLogBuffer::KIND_ALL), read);
    });
    ASSERT_TRUE(EventPump::until([&] { return !answers.empty(); }, 10000));
    EventPump::forMs(50);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{250, true}}));
    EXPECT_EQ(loader.getProgress(), 1000);
    EXPECT_EQ(loader.getLogVersion(), 1);
    EXPECT_EQ(loader.getProgressDialog(), nullptr);
    EXPECT_TRUE(progressDialogs().empty());
}

// A reading that takes a while shows Cancel beside its bar: pressed, the reading stops within a
// moment, the answer is "not read" with the reason, nothing of the log is kept and the window
// is free again. The log: 2 GiB of records that are all zero, two to a block, eight million.
TEST_F(LogFileLoaderFixture, CancelInTheProgressDialogStopsTheReadingAndKeepsNothing)
{
    const wxString path = files.file("long.quorlog");
    std::string header = "# Quor Log Header, 512 byte\nLogVersion=1\nBlockSize=512\nDataLength=252\nGPSDataLength=0\n";
    header.resize(512, '\0');
    TempDir::writeText(path, header);
    ASSERT_EQ(::truncate(path.utf8_str(), static_cast<off_t>(512 + (int64_t{2} << 30))), 0);

    controller->getLogLoader().setShowDelay(0);
    Answers answers;
    controller->selectInputFile(path, answers.callback());
    bcProgressDialog* dialog = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            const std::vector<bcProgressDialog*> shown = progressDialogs();
            dialog = shown.empty() ? nullptr : shown.front();
            return dialog != nullptr && dialog->IsShown();
        },
        5000));
    ASSERT_NE(dialog->getCancelButton(), nullptr) << "no Cancel in the progress dialog";
    ASSERT_TRUE(controller->isLoadingFile()) << "the reading was over before Cancel could be pressed";
    const auto pressed = std::chrono::steady_clock::now();
    CanvasDialogSupport::press(dialog->getCancelButton());
    ASSERT_TRUE(waitFor(answers, 10000));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
    EXPECT_LT(ms, 1000.0) << "the reading went on after Cancel";
    EXPECT_EQ(answers.values, std::vector<bool>{false});
    EXPECT_NE(controller->getLoadRefusal().Find("cancelled"), wxNOT_FOUND) << controller->getLoadRefusal();
    EXPECT_EQ(controller->getLogRecords()->getRecords(QUORLogBuffer::KIND_ALL), 0);
    EXPECT_FALSE(controller->isLoadingFile());
    EXPECT_TRUE(dialogsGone());
    EXPECT_TRUE(frame->IsEnabled());
}

// The buffer's reading with a progress function: positions grow to the file's length, and a
// stop leaves nothing behind.
TEST(LogBufferProgress, PositionsGrowToTheLengthAndAStopEmptiesTheBuffer)
{
    TempDir folder;
    const wxString path = folder.file("log.quorlog");
    writeRecordLog(path, 2500);
    const int length = static_cast<int>(wxFileName::GetSize(path).GetValue());

    struct Row
    {
        const char* what;
        int stopAfterCalls;
        bool read;
        int records;
    };
    const std::vector<Row> rows = {
        {"never stopped", -1, true, 2500},
        {"stopped at the header's block", 1, false, 0},
        {"stopped half-way", 50, false, 0},
    };
    for (const Row& row : rows)
    {
        QUORLogBuffer buffer;
        std::vector<int> positions;
        wxStringToStringHashMap header;
        int version = -1;
        const bool read = buffer.loadLogFromFile(path, header, version, [&](int position, int total) {
            EXPECT_EQ(total, length) << row.what;
            positions.push_back(position);
            return row.stopAfterCalls < 0 || static_cast<int>(positions.size()) < row.stopAfterCalls;
        });
        EXPECT_EQ(read, row.read) << row.what;
        EXPECT_EQ(buffer.getRecords(QUORLogBuffer::KIND_ALL), row.records) << row.what;
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << row.what;
        if (row.read)
        {
            EXPECT_EQ(positions.back(), length) << row.what;
        }
    }
}

TEST(LogBufferProgress, SwapExchangesRecordsAndReadingState)
{
    TempDir folder;
    const wxString path = folder.file("log.quorlog");
    writeRecordLog(path, 500);
    QUORLogBuffer loaded;
    wxStringToStringHashMap header;
    int version = 0;
    ASSERT_TRUE(loaded.loadLogFromFile(path, header, version));
    QUORLogBuffer direct;
    ASSERT_TRUE(direct.loadLogFromFile(path, header, version));

    QUORLogBuffer taker;
    const uint8_t bytes[] = {1, 2, 3, 4};
    taker.addPacket(VORUPacket(0, 7, 1, 4, bytes));
    taker.swap(loaded);
    EXPECT_EQ(loaded.getRecords(QUORLogBuffer::KIND_ALL), 1);
    ASSERT_EQ(taker.getRecords(QUORLogBuffer::KIND_ALL), 500);
    EXPECT_EQ(taker.getRecords(QUORLogBuffer::KIND_REALTIME), 500);
    EXPECT_EQ(bytesOf(taker.getPacket(499)), bytesOf(direct.getPacket(499)));
    EXPECT_EQ(taker.getTime(499), direct.getTime(499));
    EXPECT_EQ(taker.findRealtimePosition(250, 0), 250);
    // The time interpolation carries on where the reading stopped.
    const uint8_t next[] = {50, 0, 0, 0};
    taker.addPacket(VORUPacket(0, 7, 1, 4, next));
    direct.addPacket(VORUPacket(0, 7, 1, 4, next));
    EXPECT_EQ(taker.getTime(500), direct.getTime(500));
}
}
