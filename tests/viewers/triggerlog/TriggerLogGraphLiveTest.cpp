// The trigger-log graph capturing from the simulated K5 with its trigger log on a pty, through
// the program's device controller: the view follows the newest events, Pause holds the
// display while frames keep coming, Stop shows the whole capture and hands it to the log.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "foundation/common/DirHelper.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include "ecu/device/DeviceControllerTestSupport.h"
#include "ecusim/TriggerLogPersona.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/ShippedProgramTree.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "viewers/triggerlog/TriggerLogLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using LiveGraphDevice = TriggerLogLink::Device;
} // namespace

// Sets up the same chain as the program: simulated K5, device controller, manager and graph. The
// tests work the graph through button and mouse events and read the result from its getters.
class TriggerLogGraphLiveTest : public ::testing::Test
{
protected:
    TriggerLogGraphLiveTest()
    {
        BitmapCanvasParentBase::initDefaultTheme();
        MTConfigData::createGlobal();
        // Added before connecting, so the events of the connection are recorded too and can
        // explain a failed one.
        dispatcher.addHandler(&recorder);
    }
    ~TriggerLogGraphLiveTest() override
    {
        if (graph != nullptr)
            graph->Destroy();
        // Lets the window's pending destruction finish while the device still exists, because the
        // manager was given a pointer to that device.
        EventPump::forMs(50);
        TriggerLogLink::close(k5, device);
        MTConfigData::destroyGlobal();
    }

    bool connect(int frames)
    {
        TriggerLogPersona::Options options;
        options.frames = frames;
        return connect(options);
    }

    bool connect(const TriggerLogPersona::Options& options)
    {
        // Captures the options by value, so the callback does not depend on the caller's object.
        return TriggerLogLink::open(k5, device, dispatcher, recorder, [options](EcuSimulator& ecu) {
            TriggerLogPersona::install(ecu, options);
        });
    }

    // As the main window opens it for the ECU.
    void openGraph()
    {
        graph = new TriggerLogGraph(nullptr, &dispatcher, wxEmptyString);
        // Takes the bare device pointer, so connect() must have succeeded before the graph is
        // opened.
        auto* manager = new TriggerLogManager(device.get(), wxEmptyString, graph, TriggerLogManager::kModeK5);
        manager->setOwner(graph);
        graph->setManager(manager);
    }

    // Sends the event to the graph itself and returns when it has been handled, so the effects can
    // be checked on the next line. The button takes no part, which is why its enabled state is
    // tested separately.
    void press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    void startCapture()
    {
        k5->ecu.setMode(EcuSimulator::MODE_MAN);
        // The device has to believe what the simulator was just set to; otherwise the capture
        // would begin with a mode switch.
        device->believeMode(ECUInfo::Man);
        press(TriggerLogGraph::ID_START);
    }

    // A motion over the middle of the plot; whether the chart then holds a hover position.
    bool hoverShowsABox()
    {
        const TriggerLogChart* chart = graph->getChart();
        wxMouseEvent motion(wxEVT_MOTION);
        // The plot rectangle is relative to the chart's origin, so both are added. With an origin
        // of 10, a plot at 40 and a width of 600 the pointer lands at 10 + 40 + 300 = 350.
        motion.m_x = static_cast<int>(chart->m_originX + chart->m_plotRect.x + chart->m_plotRect.width / 2);
        motion.m_y = static_cast<int>(chart->m_originY + chart->m_plotRect.y + chart->m_plotRect.height / 2);
        motion.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(motion);
        // Read between the two motions, since the second one takes the position away again. A
        // negative value means that no position is held.
        const bool shown = chart->m_cursorX >= 0;
        // Off the plot again, for the next look.
        motion.m_x = motion.m_y = 1;
        graph->GetEventHandler()->ProcessEvent(motion);
        return shown;
    }

    size_t secondaryCount() const
    {
        // Looks the id up without creating it: before the first secondary event there is no entry,
        // and the count is 0.
        const auto found = graph->getEventTimes().find(2);
        return found == graph->getEventTimes().end() ? 0 : found->second.size();
    }

    ShippedProgramTree tree;
    std::unique_ptr<SimulatedK5> k5;
    QuorTuneEventDispatcher dispatcher;
    DeviceControllerTestSupport::Recorder recorder;
    std::unique_ptr<LiveGraphDevice> device;
    // A window is removed with Destroy(), not delete. After that the pointer must be set to null,
    // or the fixture's destructor would destroy it again.
    TriggerLogGraph* graph = nullptr;
};

TEST_F(TriggerLogGraphLiveTest, ACaptureFollowsPausesAndStopsWithTheWholeLog)
{
    // The number of frames has to outlast the pause below, where new ones must still arrive.
    ASSERT_TRUE(connect(2000)) << recorder.sequence();
    openGraph();
    // Notes any message box the graph opens; the test ends by expecting none.
    ModalRecorder boxes;
    EXPECT_TRUE(graph->isLive());
    EXPECT_TRUE(graph->getStartButton()->IsEnabled());
    EXPECT_FALSE(graph->getStopButton()->IsEnabled());

    startCapture();
    EXPECT_FALSE(graph->getStartButton()->IsEnabled());
    EXPECT_TRUE(graph->getStopButton()->IsEnabled());
    // Following: the view ends at the newest event and is 800 ms wide.
    ASSERT_TRUE(EventPump::until([this] { return graph->getTotalTime() > 2000; }, 30000)) << secondaryCount();
    // Events arrive between refreshes, so the total can run ahead of the view. This waits for a
    // moment when the two agree.
    ASSERT_TRUE(EventPump::until(
        [this] { return graph->getViewEnd() == graph->getTotalTime() && graph->getViewStart() > 0; }, 3000));
    // Nothing is pumped since the wait, so both values belong to the same refresh: a total of 2400
    // gives a start of 1600.
    EXPECT_DOUBLE_EQ(graph->getViewStart(), graph->getTotalTime() - 800);
    EXPECT_TRUE(graph->isFollowing());
    // While the view follows, hovering shows no box.
    ASSERT_TRUE(graph->hasChartImage());
    EXPECT_FALSE(hoverShowsABox());

    // Paused, the view stays while the frames keep coming.
    press(TriggerLogGraph::ID_PAUSE);
    EXPECT_TRUE(graph->isPaused());
    EXPECT_EQ(graph->getPauseButton()->getLabel(), "Resume");
    // Both values are taken after the pause has been handled, so whatever changes from here on
    // happened while paused.
    const double frozenEnd = graph->getViewEnd();
    const size_t before = secondaryCount();
    EventPump::forMs(1200);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), frozenEnd);
    // Pausing stops the display only; the events keep being collected.
    EXPECT_GT(secondaryCount(), before);
    press(TriggerLogGraph::ID_PAUSE);
    EXPECT_EQ(graph->getPauseButton()->getLabel(), "Pause");

    // Stopped, the next tick shows the whole capture and the log takes the window's events.
    press(TriggerLogGraph::ID_STOP);
    // These states change within the press itself, without waiting for the refresh timer.
    EXPECT_FALSE(graph->isLive());
    EXPECT_FALSE(graph->isFollowing());
    EXPECT_TRUE(graph->getResultButton()->IsEnabled());
    // The timer ends after its last refresh, so once it is idle the view and the log are final.
    ASSERT_TRUE(EventPump::until([this] { return !graph->getRefreshTimer().IsRunning(); }, 3000));
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), graph->getTotalTime());
    // Repaints at once, so the hover check works on the plot of the whole capture and not on an
    // older one.
    graph->Update();
    EXPECT_TRUE(hoverShowsABox());
    const TriggerLog* log = graph->getManager()->getLog();
    // Every event id of the window must be in the log with the same number of times, so nothing is
    // lost in the handover.
    for (const auto& entry : graph->getEventTimes())
    {
        ASSERT_EQ(log->m_eventTimes.count(entry.first), 1u) << entry.first;
        EXPECT_EQ(log->m_eventTimes.at(entry.first).size(), entry.second.size()) << entry.first;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TriggerLogGraphLiveTest, ASilentEcuBlinksTheErrorAndAnAnswerWithoutTriggersEndsIt)
{
    struct Case
    {
        const char* what;
        std::string checkAnswer;
        int code;
    } cases[] = {
        {"an answer without trigger input", "Yes," + std::string(21, 'k'), 5},
        {"no answer", "", CommunicationEvent::COMMUNICATION_ERROR},
    };
    const wxString message = "Communication error. Check cables\nand the AC/DC adapter";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TriggerLogPersona::Options options;
        options.output = TriggerLogPersona::OUTPUT_NONE;
        options.checkAnswer = c.checkAnswer;
        ASSERT_TRUE(connect(options)) << recorder.sequence();
        openGraph();
        ModalRecorder boxes;
        // Removes the events of the connection, so the wait for the case's code can only see this
        // capture.
        recorder.clear();
        startCapture();
        if (c.code == CommunicationEvent::COMMUNICATION_ERROR)
        {
            // The error blinks once a second: the text comes and goes again.
            ASSERT_TRUE(recorder.waitFor('C', c.code, 1, 30000)) << recorder.sequence();
            // The recorder and the graph handle the error separately, so the graph's own state is
            // waited for as well.
            ASSERT_TRUE(EventPump::until([this] { return graph->isCommError(); }, 3000));
            EXPECT_EQ(graph->getBlinkTimer().GetInterval(), 1000);
            // With a tick every 1000 ms, 2500 ms leaves room for two. The three waits see the text
            // appear, vanish and return, which a message shown once would not pass.
            ASSERT_TRUE(EventPump::until([&] { return graph->getCommText() == message; }, 2500));
            EXPECT_TRUE(EventPump::until([this] { return graph->getCommText().empty(); }, 2500));
            EXPECT_TRUE(EventPump::until([&] { return graph->getCommText() == message; }, 2500));
            // A new start takes the shown message down with the error.
            press(TriggerLogGraph::ID_STOP);
            press(TriggerLogGraph::ID_START);
            // Checked without waiting: the start itself clears the error, the text and the
            // blinking.
            EXPECT_FALSE(graph->isCommError());
            EXPECT_TRUE(graph->getCommText().empty());
            EXPECT_FALSE(graph->getBlinkTimer().IsRunning());
        }
        else
        {
            // An error shown while the reader still tries ends with the ECU's answer.
            CommunicationEvent error(CommunicationEvent::COMMUNICATION_ERROR);
            // The error is sent by hand, so the graph surely shows one before the ECU's answer has
            // to end it.
            graph->GetEventHandler()->ProcessEvent(error);
            ASSERT_TRUE(graph->isCommError());
            ASSERT_TRUE(recorder.waitFor('C', c.code, 1, 30000)) << recorder.sequence();
            ASSERT_TRUE(EventPump::until([this] { return !graph->isCommError(); }, 3000));
            EXPECT_FALSE(graph->getBlinkTimer().IsRunning());
            EXPECT_TRUE(graph->getCommText().empty());
        }
        // Accepts an empty map as well as a first entry without times; in both passes no trigger
        // may have been recorded.
        EXPECT_TRUE(graph->getEventTimes().empty() || graph->getEventTimes().begin()->second.size() == 0);
        EXPECT_TRUE(boxes.shown.empty());
        press(TriggerLogGraph::ID_STOP);
        graph->Destroy();
        // Keeps the destructor from destroying the window again, should a later assertion end the
        // test.
        graph = nullptr;
        // The window has to be gone before the device is stopped and deleted, as its manager still
        // refers to the device.
        EventPump::forMs(100);
        device->stopDevice(true);
        EventPump::forMs(20);
        // The device goes before the simulator it talks to, and the next pass connects a new pair.
        device.reset();
        k5->server.stop();
        k5.reset();
    }
}
