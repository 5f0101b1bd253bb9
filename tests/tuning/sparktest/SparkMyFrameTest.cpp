/*
 * Runs the Spark Tester window with its real threads on a fake audio backend and checks its menus,
 * status bar, log, viewers and shutdown. Sound blocks enter a ring buffer, either from produce()
 * in a test thread or from the fake capture device after a full-duplex command; the consumer
 * thread analyses them, and viewers registered with the frame's data manager show the result. A
 * test prepares the backend, calls open(), sends menu commands and usually ends with closeFrame(),
 * which measures how long the window and its threads take to go. Events are pumped while waiting,
 * as the windows live on the test's own thread.
 */
#include "tuning/sparktest/SparkMyFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "ecudata/realtime/RTDataInputSignalgen.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RingBuffer.h"
#include "ecudata/realtime/SignalGen.h"
#include "ecudata/realtime/SignalProcessThread.h"
#include "ecudata/realtime/SyncObj.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioThread.h"
#include "tuning/sparktest/GridByTime.h"
#include "tuning/sparktest/Quor2DHistogramWidget.h"
#include "tuning/sparktest/QuorSignalGridWidget.h"
#include "tuning/sparktest/ShowSparkPhaseWidget.h"
#include "tuning/sparktest/QuorGridWidget.h"

#include "FakeCaptureBackend.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/platinfo.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace
{
// The engine speed the analysis reads from a steady 1000 rpm wave at 96 kHz: 11520 frames a
// cycle.
const double kSteadyRpm = double((((1u << 24) / 11520) * 3065) >> 12);

// A c004 wave at 1000 rpm, 96 kHz, block after block, as the generator makes it.
class C004Wave
{
public:
    // The type is chosen before the block is set up for 1000 rpm, full scale factor 1.0 and 96000
    // Hz.
    C004Wave()
    {
        m_gen.setType("c004");
        m_gen.initBlock(1000, 1.0, 96000);
    }
    // The call passes no position: the generator keeps its own, so one object has to supply
    // consecutive blocks. A new object for each block would restart the wave and spoil the steady
    // speed.
    void fill(int16_t* frames, unsigned long count) { m_gen.fillFrames(frames, static_cast<unsigned>(count)); }

private:
    SignalGen m_gen;
};

class SparkMyFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Flushes what earlier tests left pending, so that it does not land in this test's
        // capture. The window is not opened here, since tests change the devices or the thread
        // creator first.
        wxLog::FlushActive();
        backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Line in", 2, 0)}, 0, 1);
    }
    void TearDown() override
    {
        // Still set when a failed ASSERT ended the test early. The window points to the fixture's
        // backend, so it has to go before the fixture does.
        if (frame != nullptr)
            closeFrame();
        // The creator is shared by the whole class; left in place, it would also decide over the
        // threads of later tests.
        SparkMyFrame::setThreadCreator(nullptr);
    }

    void open()
    {
        frame = new SparkMyFrame(nullptr, "Spark Tester", &backend);
        frame->Show();
        EventPump::forMs(20);
    }
    // Closes as the user does and waits until the window is gone; the milliseconds it took.
    long closeFrame()
    {
        const auto asked = std::chrono::steady_clock::now();
        frame->Close(false);
        // The frame may already be deleted here, so its pointer is only looked up in the two lists
        // and never followed. It has to be absent from both: a closed window can wait for deletion
        // a while longer.
        const bool gone = EventPump::until(
            [&] { return !isTopLevel(frame) && !wxTheApp->IsScheduledForDestruction(frame); }, 15000);
        // Cleared even after a timeout, so that TearDown() does not close the window a second
        // time.
        frame = nullptr;
        EXPECT_TRUE(gone);
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count());
    }
    void command(int id)
    {
        // The handler runs before this returns. A command that shows a modal box would block here,
        // which is why such tests create a ModalRecorder first.
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    static bool isTopLevel(wxWindow* window)
    {
        for (wxWindow* each : wxTopLevelWindows)
            if (each == window)
                return true;
        return false;
    }
    template <typename Window> static std::vector<Window*> windowsOf()
    {
        return WindowLookup::topLevelsOf<Window>();
    }
    static bool logged(LogCapture& log, const wxString& text)
    {
        wxLog::FlushActive();
        return log.contains(text);
    }
    // Writes wave blocks into the frame's ring as a producer would, until stopped.
    void produce(std::atomic<bool>& stop, std::atomic<unsigned>& written)
    {
        C004Wave wave;
        RingBuffer* ring = frame->getRingBuffer();
        SyncObj* sync = frame->getSyncObj();
        while (!stop.load())
        {
            {
                wxMutexLocker lock(sync->getNotFullMutex());
                // The wait ends every 20 ms to look at the stop flag, so the thread can be joined
                // even when nobody empties the ring.
                while (ring->isFull() && !stop.load())
                    sync->getNotFull().WaitTimeout(20);
            }
            // The wait may have ended because of the flag with the ring still full; writing then
            // would overwrite a block not yet read.
            if (stop.load())
                break;
            // The slot is filled before advanceWrite() shows it to the consumer. That step and the
            // broadcast happen under the mutex the consumer waits with, so a wake-up cannot fall
            // between its check and its wait.
            wave.fill(reinterpret_cast<int16_t*>(ring->getWriteSlot()), 1024);
            wxMutexLocker lock(sync->getNotEmptyMutex());
            ring->advanceWrite();
            sync->getNotEmpty().Broadcast();
            // Counted once the block is in the ring, so the total can be compared with what the
            // analysis has seen.
            ++written;
        }
    }
    // Rows of the grid whose speed is the wave's and whose phase is a cycle position.
    static int steadyRows(GridByTime* grid)
    {
        int rows = 0;
        for (int row = 0; row < grid->getGrid()->GetNumberRows(); ++row)
        {
            long rpm = 0;
            long phase = -1;
            // Column 1 is the speed and column 0 the phase; cells that are not numbers do not
            // count. The expected speed follows the analysis's whole-number steps: 16777216 /
            // 11520 is 1456, times 3065 is 4462640, and shifted right by 12 gives 1089. The wave
            // made for 1000 rpm is thus shown as 1089, give or take 1.
            if (grid->getGrid()->GetCellValue(row, 1).ToLong(&rpm) && std::abs(double(rpm) - kSteadyRpm) <= 1.0 &&
                grid->getGrid()->GetCellValue(row, 0).ToLong(&phase) && phase >= 0 && phase < 720)
                ++rows;
        }
        return rows;
    }

    FakeCaptureBackend backend;
    SparkMyFrame* frame = nullptr;
};

// A menu entry as the test expects it: the label with its mnemonic and accelerator, and the help
// text.
struct Item
{
    const char* label;
    const char* help;
};
}

TEST_F(SparkMyFrameTest, MenusPagesAndStatusBarNameThisProgramAndTheRunningToolkit)
{
    // Remembered before the window opens, to show that opening it does not swap the program's log
    // target.
    wxLog* fileTarget = Logger::getFileTarget();
    LogCapture log;
    open();
    EXPECT_EQ("Spark Tester", frame->GetTitle());
    EXPECT_TRUE(logged(log, "SPARK tester START!"));
    EXPECT_EQ(fileTarget, Logger::getFileTarget()) << "the program log is left alone";

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(3u, bar->GetMenuCount());
    EXPECT_EQ("&File", bar->GetMenuLabel(0));
    EXPECT_EQ("&Help", bar->GetMenuLabel(1));
    EXPECT_EQ("&Test Gauges", bar->GetMenuLabel(2));
    const std::vector<std::vector<Item>> menus = {
        {{"&Show audio devices", "Show audio devices"},
         {"&Test Fullduplex 0", "Test Fullduplex 0"},
         {"&Test Fullduplex 1", "Test Fullduplex 1"},
         {"&Test Gauge", "Test Gauge"},
         {"Write In File", "Write In File"},
         {"&Quit\tAlt-F4", "Quit the application"}},
        {{"&About\tF1", "Show info about this application"}},
        {{"Grid Widget", "Add Grid Widget"},
         {"2D Hist Widget", "Add 2D Hist Widget"},
         {"Spark RPM Ploter", "Add Spark Widget"},
         {"Grid By Time", "Add Grid By Time"},
         {"QuorGauge", "Add QuorGauge"}},
    };
    for (size_t m = 0; m < menus.size(); ++m)
    {
        const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
        // A wrong number of entries stops the test here, which keeps the index into the expected
        // entries, and later into the five kinds, within bounds.
        ASSERT_EQ(menus[m].size(), items.size()) << m;
        size_t i = 0;
        for (wxMenuItem* item : items)
        {
            EXPECT_EQ(menus[m][i].label, item->GetItemLabel()) << m << " " << i;
            EXPECT_EQ(menus[m][i].help, item->GetHelp()) << m << " " << i;
            ++i;
        }
    }
    // The Test Gauges entries in their order make kinds 1, 0, 2, 3 and 4.
    const unsigned kinds[] = {1, 0, 2, 3, 4};
    size_t at = 0;
    for (wxMenuItem* item : bar->GetMenu(2)->GetMenuItems())
        EXPECT_EQ(SparkMyFrame::idAddSignalViewer(kinds[at++]), item->GetId());
    // Kinds run from 0 to 4, so 5 is the first without a menu id.
    EXPECT_EQ(wxID_NONE, SparkMyFrame::idAddSignalViewer(5));

    wxNotebook* pages = frame->getNotebook();
    ASSERT_EQ(2u, pages->GetPageCount());
    EXPECT_EQ("Log", pages->GetPageText(0));
    EXPECT_EQ("Settings", pages->GetPageText(1));
    EXPECT_EQ(0, pages->GetSelection());

    const wxString version = wxGetLibraryVersionInfo().GetVersionString();
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(nullptr, status);
    ASSERT_EQ(2, status->GetFieldsCount());
    EXPECT_EQ("Spark tester", status->GetStatusText(0));
    EXPECT_EQ(wxTheApp->GetAppDisplayName() + " - " + version, status->GetStatusText(1));
    EXPECT_EQ(wxString::npos, status->GetStatusText(1).find("2.8.11"));

    // Records the box instead of showing it, so the command returns and its text can be read.
    ModalRecorder boxes;
    command(SparkMyFrame::idAbout());
    ASSERT_EQ(1u, boxes.shown.size());
    const wxPlatformInfo& platform = wxPlatformInfo::Get();
    EXPECT_EQ(wxTheApp->GetAppDisplayName() + " - " + version + "-" + platform.GetOperatingSystemIdName() + "-" +
                  platform.GetPortIdName() + " build",
              boxes.shown[0].message);
    EXPECT_EQ("Welcome to...", boxes.shown[0].caption);
    EXPECT_TRUE(boxes.shown[0].style & wxOK);
}

TEST_F(SparkMyFrameTest, ShowAudioDevicesLogsEveryDeviceWithItsNameUnchanged)
{
    // Replaces the devices from SetUp(). The name holds "%" sequences that would be altered if it
    // were used as a format string.
    backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("100% Line %s in", 2, 0)},
                       0, 1);
    open();
    ModalRecorder boxes;
    LogCapture log;
    command(SparkMyFrame::idShowAudioDevices());
    EXPECT_TRUE(log.contains("Audio device: 0, name: Speakers"));
    EXPECT_TRUE(log.contains("Audio device: 1, name: 100% Line %s in"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(0, backend.state->scopesOpen);
}

// The device list and the full-duplex requests went only to the program log: the window
// said nothing, also when there was no device or the library failed.
TEST_F(SparkMyFrameTest, TheDeviceListAndTheFullDuplexTestSayTheirOutcomeInTheStatusBar)
{
    using Step = FakeAudioBackend::Step;
    // Each case gives the devices, the default recorder (-1 for none) and the exact status text
    // after each of the two commands. Only the failing library also brings up a message box.
    const struct
    {
        const char* what;
        std::vector<AudioDeviceInfo> devices;
        int defaultInput;
        Step failAt;
        const char* listed;
        const char* duplex;
        size_t boxes;
    } cases[] = {
        {"two devices",
         {FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic", 2, 0)},
         1,
         Step::None,
         "Audio devices: 0 Speakers, 1 Mic",
         "Full-duplex test 1: recording from the default input device",
         0},
        {"no recorder",
         {FakeAudioBackend::device("Speakers", 0, 2)},
         -1,
         Step::None,
         "Audio devices: 0 Speakers",
         "No recording device: the full-duplex test cannot run",
         0},
        {"no device", {}, -1, Step::None, "No audio device found",
         "No recording device: the full-duplex test cannot run", 0},
        {"the library fails", {FakeAudioBackend::device("Speakers", 0, 2)}, -1, Step::List, "No audio device found",
         "No recording device: the full-duplex test cannot run", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.setDevices(c.devices, c.devices.empty() ? -1 : 0, c.defaultInput);
        open();
        // Set after open(), so the failure hits the command's own listing and not the one made at
        // opening. It is lifted again before the full-duplex command, which then fails only for
        // lack of a recorder.
        backend.state->failAt = c.failAt;
        ModalRecorder boxes;
        command(SparkMyFrame::idShowAudioDevices());
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), c.listed);
        EXPECT_EQ(boxes.shown.size(), c.boxes);
        backend.state->failAt = Step::None;
        command(SparkMyFrame::idFullDuplex1());
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), c.duplex);
        EXPECT_LT(closeFrame(), 5000);
    }
}

// Opened on a computer without a sound card the tester said nothing of it.
TEST_F(SparkMyFrameTest, OpenedWithoutASoundCardItSaysSoInItsStatusBarAndLog)
{
    const struct
    {
        const char* what;
        std::vector<AudioDeviceInfo> devices;
        bool told;
    } cases[] = {
        {"no device", {}, true},
        {"a card", {FakeAudioBackend::device("Speakers", 0, 2), FakeAudioBackend::device("Mic", 2, 0)}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.setDevices(c.devices, c.devices.empty() ? -1 : 0, c.devices.empty() ? -1 : 1);
        // In place before the window opens, because a box shown during opening would halt the
        // test.
        ModalRecorder boxes;
        open();
        // The two exact comparisons below leave just two possible texts, the warning or the usual
        // greeting.
        const wxString status = frame->GetStatusBar()->GetStatusText(0);
        // The status field holds a few words; the log beside it the whole sentence.
        EXPECT_EQ(status == "No sound card found.", c.told) << status;
        EXPECT_EQ(status == "Spark tester", !c.told) << status;
        // Gathers the text controls of the whole window; the first one found is the log.
        std::vector<wxTextCtrl*> texts;
        WindowLookup::collect(frame, texts);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0]->GetValue().Contains("No sound card found."), c.told);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_LT(closeFrame(), 5000);
    }
}

TEST_F(SparkMyFrameTest, GeneratedBlocksInTheRingReachTheAnalysisAndAViewerShowsSpeedAndPhase)
{
    LogCapture log;
    open();
    ASSERT_TRUE(frame->isConsumerRunning());
    ASSERT_NE(nullptr, frame->getAudioThread());
    EXPECT_EQ(11, frame->getDataMgr()->getCurrentInputId());
    // Kind 3 is the "Grid By Time" viewer. It is opened before the first block, so it sees the
    // results from the start.
    command(SparkMyFrame::idAddSignalViewer(3));
    ASSERT_EQ(1u, windowsOf<GridByTime>().size());
    GridByTime* grid = windowsOf<GridByTime>()[0];

    std::atomic<bool> stop{false};
    std::atomic<unsigned> written{0};
    // The blocks come from a thread of their own because this one has to pump events, or the grid
    // would never get its rows.
    std::thread producer([&] { produce(stop, written); });
    const bool shown = EventPump::until([&] { return steadyRows(grid) >= 5; }, 60000);
    // Stopped and joined before the ASSERT below: an early return with a running std::thread would
    // end the whole program, and the thread uses local variables of this test.
    stop = true;
    producer.join();
    ASSERT_TRUE(shown) << grid->getGrid()->GetNumberRows() << " rows after " << written.load() << " blocks";
    // A slot is freed only after its block pass, so an empty ring means every block was seen.
    ASSERT_TRUE(EventPump::until([&] { return frame->getRingBuffer()->isEmpty(); }, 10000));
    const SignalProcessThread* analysis = frame->getInput()->getSignalThread();
    ASSERT_NE(nullptr, analysis);
    // The analysis counts frames, 1024 to a block, so a lost or repeated block would show as a
    // difference.
    EXPECT_EQ(written.load() * 1024u, analysis->getSampleIdx()) << "whole blocks, each once";

    // The viewers are still open when the window closes: the threads go first, then they.
    EXPECT_LT(closeFrame(), 5000);
    // The grid is a window of its own, yet it has to vanish together with the tester.
    EXPECT_TRUE(windowsOf<GridByTime>().empty());
    EXPECT_TRUE(logged(log, "GUIConsumerThread::Entry() exit!"));
    EXPECT_TRUE(logged(log, "AudioThread::Entry() exit"));
}

TEST_F(SparkMyFrameTest, TheCaptureDeviceFillsTheRingForTheAnalysisFromTheFullDuplexCommands)
{
    // The filler holds its own share of the wave, so the wave lives as long as the capture device
    // may ask for blocks, even past the end of this test's body. It is set before the window and
    // its audio thread exist.
    auto wave = std::make_shared<C004Wave>();
    backend.capture->filler = [wave](int16_t* frames, unsigned long count) { wave->fill(frames, count); };
    backend.capture->paced = false;
    LogCapture log;
    open();
    command(SparkMyFrame::idAddSignalViewer(3));
    ASSERT_EQ(1u, windowsOf<GridByTime>().size());
    GridByTime* grid = windowsOf<GridByTime>()[0];

    command(SparkMyFrame::idFullDuplex1());
    // No test thread writes here: rows can come only from blocks the capture device delivered.
    ASSERT_TRUE(EventPump::until([&] { return steadyRows(grid) >= 5; }, 60000)) << grid->getGrid()->GetNumberRows();
    // The mode is the number of the command, and one capture has been started for it.
    EXPECT_EQ(1, frame->getAudioThread()->getMode());
    EXPECT_EQ(1u, frame->getAudioThread()->getCaptures());
    // Closing in the middle of the capture ends it with both threads.
    EXPECT_LT(closeFrame(), 5000);
    // Checked after the window is gone: the stream and the audio library both have to be released
    // by then.
    EXPECT_FALSE(backend.capture->open.load());
    EXPECT_EQ(0, backend.state->scopesOpen);
    EXPECT_TRUE(logged(log, "AudioThread::Entry() exit"));
}

TEST_F(SparkMyFrameTest, ClosingWhileNothingFillsTheRingLetsTheWaitingConsumerGo)
{
    LogCapture log;
    open();
    // Built and registered by hand. The manager is set before the registration, so the viewer
    // already knows it when it joins.
    auto* gauge = new QuorGridWidget(frame, wxID_ANY);
    gauge->m_manager = frame->getDataMgr();
    frame->getDataMgr()->registerViewer(gauge);
    // Gives the consumer time to find the ring empty and start waiting.
    EventPump::forMs(300);
    EXPECT_TRUE(frame->getRingBuffer()->isEmpty());
    // Nothing will fill the ring, so closing has to wake the consumer itself. A thread left
    // waiting would show as a timeout here.
    EXPECT_LT(closeFrame(), 3000);
    EXPECT_TRUE(windowsOf<QuorGridWidget>().empty());
    EXPECT_TRUE(logged(log, "GUIConsumerThread::Entry() exit!"));
    EXPECT_TRUE(logged(log, "AudioThread::Entry() exit"));
}

TEST_F(SparkMyFrameTest, TestGaugeOpensAGridWidgetRegisteredWithTheTestersOwnManager)
{
    open();
    command(SparkMyFrame::idTestGauge());
    // The second command has to add another gauge and not raise the first.
    command(SparkMyFrame::idTestGauge());
    std::vector<QuorGridWidget*> gauges = windowsOf<QuorGridWidget>();
    ASSERT_EQ(2u, gauges.size());
    for (QuorGridWidget* gauge : gauges)
    {
        EXPECT_EQ("gridwidget", gauge->GetTitle());
        EXPECT_EQ(frame, gauge->GetParent());
        EXPECT_TRUE(gauge->IsShown());
        EXPECT_EQ(frame->getDataMgr(), gauge->m_manager);
        EXPECT_TRUE(gauge->m_registered);
    }
    EXPECT_NE(gauges[0], gauges[1]);
    // A lower bound, since the window may have registered viewers of its own.
    EXPECT_GE(frame->getDataMgr()->getViewerCount(), 2);
    // One gauge closed by the user leaves the manager before it goes.
    gauges[0]->Destroy();
    // The destroyed gauge is deleted while events are pumped; the other one has to remain.
    EventPump::forMs(50);
    EXPECT_EQ(1u, windowsOf<QuorGridWidget>().size());
}

namespace
{
size_t samplesFiles()
{
    wxArrayString files;
    // Without the flag for directories the search stays in the logs folder itself.
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_LOGS, true), &files, "test*.txt", wxDIR_FILES);
    return files.size();
}

std::vector<wxFrame*> framesTitled(const wxString& title)
{
    std::vector<wxFrame*> found;
    // A destroyed frame stays in this list until idle time, so frames already scheduled for
    // deletion are passed over.
    for (wxWindow* each : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxFrame*>(each))
            if (frame->GetTitle() == title && !wxTheApp->IsScheduledForDestruction(frame))
                found.push_back(frame);
    return found;
}
}

TEST_F(SparkMyFrameTest, TestGaugesEntriesMakeViewersOnTheTestersManagerEachTimeTheyAreChosen)
{
    // Declared before the window opens, so the recorders write below this test's own tree. The
    // logs folder is made at once because the files are counted there.
    SettingsDir tree;
    wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_LOGS, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    open();
    RTDataMgrFacade* manager = frame->getDataMgr();
    // Taken as a baseline: the checks below count only what the commands add.
    const int viewers = manager->getViewerCount();
    for (int round = 1; round <= 2; ++round)
    {
        command(SparkMyFrame::idAddSignalViewer(0));
        command(SparkMyFrame::idAddSignalViewer(1));
        command(SparkMyFrame::idAddSignalViewer(2));
        command(SparkMyFrame::idAddSignalViewer(3));
        EXPECT_EQ(size_t(round), windowsOf<QuorSignalGridWidget>().size());
        EXPECT_EQ(size_t(round), windowsOf<GridByTime>().size());
        // Kinds 0 and 2 share this title, so each round adds two such frames; kinds 1 and 3 are
        // counted by their class above.
        EXPECT_EQ(size_t(2 * round), framesTitled("new widget test").size()) << "histogram and plot frames";
    }
    for (auto* grid : windowsOf<QuorSignalGridWidget>())
    {
        EXPECT_EQ(frame, grid->GetParent());
        EXPECT_EQ(manager, grid->m_manager);
        EXPECT_TRUE(grid->m_registered);
    }
    for (auto* grid : windowsOf<GridByTime>())
        EXPECT_EQ(manager, grid->m_manager);
    // Each framed viewer alone in its frame: two phase plots and two histogram views.
    size_t plots = 0;
    size_t histograms = 0;
    for (wxFrame* viewerFrame : framesTitled("new widget test"))
    {
        EXPECT_EQ(frame, viewerFrame->GetParent());
        for (wxWindow* child : viewerFrame->GetChildren())
        {
            // The two viewer classes are told apart by cast, then checked through their common
            // base. Other children leave the pointer null and are ignored.
            RTDataViewerBase* viewer = nullptr;
            if (auto* plot = dynamic_cast<ShowSparkPhaseWidget*>(child))
            {
                viewer = plot;
                ++plots;
            }
            else if (auto* view = dynamic_cast<Quor2DHistogramWidget*>(child))
            {
                viewer = view;
                ++histograms;
            }
            if (viewer != nullptr)
            {
                EXPECT_EQ(manager, viewer->m_manager);
                EXPECT_TRUE(viewer->m_registered);
            }
        }
    }
    EXPECT_EQ(2u, plots);
    EXPECT_EQ(2u, histograms);
    // Two rounds of four viewers add 8.
    EXPECT_EQ(viewers + 8, manager->getViewerCount());

    // "QuorGauge" and "Write In File" make the same recorder: a samples file, no window.
    const size_t windows = wxTopLevelWindows.size();
    const size_t files = samplesFiles();
    command(SparkMyFrame::idAddSignalViewer(4));
    command(SparkMyFrame::idWriteInFile());
    command(SparkMyFrame::idWriteInFile());
    EXPECT_EQ(windows, wxTopLevelWindows.size());
    // Three commands in quick succession give three files, so the names have to differ even then.
    EXPECT_EQ(files + 3, samplesFiles());
    // Three recorders register with the manager, making 8 + 3 = 11 viewers, but this count is 2,
    // the number of "Write In File" commands.
    EXPECT_EQ(2u, frame->getRecorderCount());
    EXPECT_EQ(viewers + 11, manager->getViewerCount());

    // Everything goes with the window, the threads first.
    EXPECT_LT(closeFrame(), 5000);
    EXPECT_TRUE(windowsOf<QuorSignalGridWidget>().empty());
    EXPECT_TRUE(windowsOf<GridByTime>().empty());
    EXPECT_TRUE(framesTitled("new widget test").empty());
}

TEST_F(SparkMyFrameTest, AThreadThatCannotBeCreatedIsLoggedAndTheWindowWorksOn)
{
    // Has to be set before open(), which creates the threads. Both creations fail as if the system
    // had no resources left.
    SparkMyFrame::setThreadCreator([](wxThread&) { return wxTHREAD_NO_RESOURCE; });
    LogCapture log;
    open();
    EXPECT_TRUE(logged(log, "Can't create GUI Thread!"));
    EXPECT_TRUE(logged(log, "Can't create audioThread thread!"));
    EXPECT_FALSE(frame->isConsumerRunning());
    EXPECT_EQ(nullptr, frame->getAudioThread());

    ModalRecorder boxes;
    // With no audio thread to take the request, the command has to return quietly; the empty box
    // list below covers it too.
    command(SparkMyFrame::idFullDuplex0());
    command(SparkMyFrame::idShowAudioDevices());
    EXPECT_TRUE(log.contains("Audio device: 1, name: Line in"));
    command(SparkMyFrame::idTestGauge());
    EXPECT_EQ(1u, windowsOf<QuorGridWidget>().size());
    EXPECT_TRUE(boxes.shown.empty());
    // A shorter limit than elsewhere, as there is no thread to wait for.
    EXPECT_LT(closeFrame(), 2000);
    EXPECT_TRUE(windowsOf<QuorGridWidget>().empty());
}

TEST_F(SparkMyFrameTest, QuitClosesTheWindow)
{
    open();
    command(SparkMyFrame::idQuit());
    // closeFrame() would send a second close request, so its wait is repeated here without one.
    EXPECT_TRUE(EventPump::until(
        [&] { return !isTopLevel(frame) && !wxTheApp->IsScheduledForDestruction(frame); }, 10000));
    // The window is already deleted; a pointer left behind would make TearDown() use it.
    frame = nullptr;
}

namespace
{
// The lines of the newest samples file in the logs folder; empty without one.
std::vector<std::string> newestSamplesLines()
{
    wxArrayString files;
    wxDir::GetAllFiles(DirHelper::getDir(DirHelper::DIR_LOGS, true), &files, "test*.txt", wxDIR_FILES);
    if (files.empty())
        return {};
    files.Sort();
    wxString newest = files[0];
    // The time alone may not decide, as files made in the same second can share it. Because the
    // names are sorted and the comparison accepts equal times, the last name wins such a tie.
    for (const wxString& file : files)
        if (wxFileModificationTime(file) >= wxFileModificationTime(newest))
            newest = file;
    std::ifstream in(newest.fn_str());
    std::vector<std::string> lines;
    // The recorder may still be writing, so a last line without its newline is returned as well.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
}

TEST_F(SparkMyFrameTest, WriteInFileSaysWhereTheSamplesGoAndWhetherAnythingRecordsThem)
{
    struct Case
    {
        const char* what;
        bool capturing;
        const char* status;
    } cases[] = {
        {"before any full-duplex test", false, "Write In File: start a full-duplex test to record"},
        {"during a full-duplex test", true, "Write In File: recording to "},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        // A new tree in each round, so the newest samples file cannot be one from the round
        // before.
        SettingsDir tree;
        wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_LOGS, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        auto wave = std::make_shared<C004Wave>();
        backend.capture->filler = [wave](int16_t* frames, unsigned long count) { wave->fill(frames, count); };
        backend.capture->paced = false;
        open();
        if (item.capturing)
        {
            command(SparkMyFrame::idFullDuplex1());
            // Waits for the capture to begin, because the message shown by "Write In File" depends
            // on whether one is running.
            ASSERT_TRUE(EventPump::until([&] { return frame->getAudioThread()->getCaptures() >= 1; }, 10000));
        }
        command(SparkMyFrame::idWriteInFile());
        const wxString status = frame->GetStatusBar()->GetStatusText(0);
        // Only the start is compared, since a file name with a changing part follows "recording to
        // ".
        EXPECT_TRUE(status.StartsWith(item.status)) << status;
        std::vector<wxTextCtrl*> texts;
        WindowLookup::collect(frame, texts);
        ASSERT_FALSE(texts.empty());
        EXPECT_TRUE(texts[0]->GetValue().Contains("Write In File: the samples go to " +
                                                  DirHelper::getDir(DirHelper::DIR_LOGS, true) + "test"))
            << texts[0]->GetValue();
        // The header, "#k5GUI" and the column names, is written at once.
        const size_t header = 2;
        ASSERT_GE(newestSamplesLines().size(), header);
        EXPECT_EQ(newestSamplesLines()[0], "#k5GUI");
        if (item.capturing)
            EXPECT_TRUE(EventPump::until([&] { return newestSamplesLines().size() > header; }, 60000))
                << "samples follow the header";
        else
        {
            // A growing file cannot be waited for here, so a fixed time passes and the line count
            // has to be unchanged.
            EventPump::forMs(500);
            EXPECT_EQ(newestSamplesLines().size(), header) << "nothing records, as the window said";
        }
        EXPECT_LT(closeFrame(), 5000);
    }
}
