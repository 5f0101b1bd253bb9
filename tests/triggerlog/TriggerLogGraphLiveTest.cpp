// The trigger-log graph capturing from the simulated K5 with its trigger log on a pty, through
// the program's device controller: the view follows the newest events, Pause holds the
// display while frames keep coming, Stop shows the whole capture and hands it to the log.
#include "triggerlog/TriggerLogGraph.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "bitmapcanvas/bcButton.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/DirHelper.h"
#include "device/QuorDeviceController.h"
#include "device/QuorTuneEventDispatcher.h"
#include "parsers/MTConfigData.h"
#include "triggerlog/TriggerLog.h"
#include "triggerlog/TriggerLogManager.h"

#include "device/DeviceControllerTestSupport.h"
#include "ecusim/TriggerLogPersona.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SimulatedK5.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "triggerlog/TriggerLogLink.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using LiveGraphDevice = TriggerLogLink::Device;
} // namespace

class TriggerLogGraphLiveTest : public ::testing::Test
{
protected:
    TriggerLogGraphLiveTest()
    {
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TB_PROGRAM_DIR);
        BitmapCanvasParentBase::initDefaultTheme();
        MTConfigData::createGlobal();
        dispatcher.addHandler(&recorder);
    }
    ~TriggerLogGraphLiveTest() override
    {
        if (graph != nullptr)
            graph->Destroy();
        EventPump::forMs(50);
        TriggerLogLink::close(k5, device);
        MTConfigData::destroyGlobal();
        wxUnsetEnv("QUORDIR_RW");
    }

    bool connect(int frames)
    {
        TriggerLogPersona::Options options;
        options.frames = frames;
        return TriggerLogLink::open(k5, device, dispatcher, recorder,
                                    [options](EcuSimulator& ecu) { TriggerLogPersona::install(ecu, options); });
    }

    // As the main window opens it for the ECU.
    void openGraph()
    {
        graph = new TriggerLogGraph(nullptr, &dispatcher, wxEmptyString);
        auto* manager = new TriggerLogManager(device.get(), wxEmptyString, graph, TriggerLogManager::kModeK5);
        manager->setOwner(graph);
        graph->setManager(manager);
    }

    void press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    size_t secondaryCount() const
    {
        const auto found = graph->getEventTimes().find(2);
        return found == graph->getEventTimes().end() ? 0 : found->second.size();
    }

    TempDir writable;
    std::unique_ptr<SimulatedK5> k5;
    QuorTuneEventDispatcher dispatcher;
    DeviceControllerTestSupport::Recorder recorder;
    std::unique_ptr<LiveGraphDevice> device;
    TriggerLogGraph* graph = nullptr;
};

TEST_F(TriggerLogGraphLiveTest, ACaptureFollowsPausesAndStopsWithTheWholeLog)
{
    ASSERT_TRUE(connect(2000)) << recorder.sequence();
    openGraph();
    ModalRecorder boxes;
    EXPECT_TRUE(graph->isLive());
    EXPECT_TRUE(graph->getStartButton()->IsEnabled());
    EXPECT_FALSE(graph->getStopButton()->IsEnabled());

    k5->ecu.setMode(EcuSimulator::MODE_MAN);
    device->believeMode(ECUInfo::Man);
    press(TriggerLogGraph::ID_START);
    EXPECT_FALSE(graph->getStartButton()->IsEnabled());
    EXPECT_TRUE(graph->getStopButton()->IsEnabled());
    // Following: the view ends at the newest event and is 800 ms wide.
    ASSERT_TRUE(EventPump::until([this] { return graph->getTotalTime() > 2000; }, 30000)) << secondaryCount();
    ASSERT_TRUE(EventPump::until(
        [this] { return graph->getViewEnd() == graph->getTotalTime() && graph->getViewStart() > 0; }, 3000));
    EXPECT_DOUBLE_EQ(graph->getViewStart(), graph->getTotalTime() - 800);
    EXPECT_TRUE(graph->isFollowing());

    // Paused, the view stays while the frames keep coming.
    press(TriggerLogGraph::ID_PAUSE);
    EXPECT_TRUE(graph->isPaused());
    EXPECT_EQ(graph->getPauseButton()->getLabel(), "Resume");
    const double frozenEnd = graph->getViewEnd();
    const size_t before = secondaryCount();
    EventPump::forMs(1200);
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), frozenEnd);
    EXPECT_GT(secondaryCount(), before);
    press(TriggerLogGraph::ID_PAUSE);
    EXPECT_EQ(graph->getPauseButton()->getLabel(), "Pause");

    // Stopped, the next tick shows the whole capture and the log takes the window's events.
    press(TriggerLogGraph::ID_STOP);
    EXPECT_FALSE(graph->isLive());
    EXPECT_FALSE(graph->isFollowing());
    EXPECT_TRUE(graph->getResultButton()->IsEnabled());
    ASSERT_TRUE(EventPump::until([this] { return !graph->getRefreshTimer().IsRunning(); }, 3000));
    EXPECT_DOUBLE_EQ(graph->getViewEnd(), graph->getTotalTime());
    const TriggerLog* log = graph->getManager()->getLog();
    for (const auto& entry : graph->getEventTimes())
    {
        ASSERT_EQ(log->m_eventTimes.count(entry.first), 1u) << entry.first;
        EXPECT_EQ(log->m_eventTimes.at(entry.first).size(), entry.second.size()) << entry.first;
    }
    EXPECT_TRUE(boxes.shown.empty());
}
