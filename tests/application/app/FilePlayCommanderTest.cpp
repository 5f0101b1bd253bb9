#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/QTPreferencesIni.h"
#include "formats/description/MTConfigData.h"
#include "ecu/eculink/InputEvent.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/SliderPosEvent.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/ThreadLogPlayer.h"

#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/PlaybackTools.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// The records the player announces on its thread, each with the pause the player took after
// the packet before it; the time marks all come first, so that packet is the record before.
class PlayedRecords : public ObserverBase
{
public:
    explicit PlayedRecords(const ThreadLogPlayer* const* player) : m_player(player) {}
    void notify(int record, int count) override
    {
        if (record < 0 || count <= 0 || wxThread::IsMain() || *m_player == nullptr)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_played.emplace_back(record, (*m_player)->getLastPause());
    }
    using ObserverBase::notify;
    std::vector<std::pair<int, int>> played()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_played;
    }
    std::vector<int> records()
    {
        std::vector<int> out;
        for (const auto& entry : played())
            out.push_back(entry.first);
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_played.clear();
    }

private:
    const ThreadLogPlayer* const* m_player;
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_played;
};

class FilePlayCommanderTest : public ::testing::Test
{
protected:
    FilePlayCommanderTest()
    {
        SettingsDir::writeFile(0, "comm_enabled=0\n[gps]\nenabled=0\n");
        MTConfigData::createGlobal();
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        controller = std::make_unique<QuorTuneController>(nullptr);
        controller->init();
        commander = controller->getFilePlayCommander();
        tools.handTo(commander);
    }
    ~FilePlayCommanderTest() override
    {
        if (controller->getLogHistory() != nullptr)
            controller->getLogHistory()->removeObserver(&played);
        for (auto& tool : tools.tools)
            tool.reset();
        controller.reset();
        QTPreferencesBase::setGlobal(nullptr);
        MTConfigData::destroyGlobal();
    }

    // Three records at 0, 0.5 and 1.5 s: the player waits 500 and then 1000 ms at x1.
    void loadFixtureLog()
    {
        using namespace LogHistoryTestSupport;
        const wxString path = files.file("fixture.quorlog");
        writeLog(path, {timeMark(0), timeMark(500), timeMark(1500), record(1000), record(2000), record(3000)});
        controller->selectInputFile(path);
        ASSERT_EQ(controller->getLogHistory()->getRecordCount(LogHistoryBase::LHK_REALTIME), 3);
        ASSERT_EQ(controller->getLogHistory()->getRecordCount(LogHistoryBase::LHK_ALL), 6);
        controller->getLogHistory()->addObserver(&played);
        // What the main window does once the file is parsed.
        commander->enablePlayTool(true);
        commander->enableSpeedTool(true);
        commander->enableRepeatTool(true);
        commander->resetPlayer();
        player = commander->getPlayer();
    }
    bool waitForRecords(size_t count, int ms = 10000)
    {
        return EventPump::until([&] { return played.played().size() >= count; }, ms);
    }
    bool waitForEnd(int ms = 10000)
    {
        return EventPump::until([&] { return tools.help("Play") == "Play" && !player->isRunning(); }, ms);
    }
    void slideTo(unsigned position)
    {
        SliderPosEvent event;
        event.setPosition(position);
        commander->AddPendingEvent(event);
        EventPump::forMs(20);
    }

    SettingsDir settings;
    TempDir files;
    std::unique_ptr<QuorTuneController> controller;
    FilePlayCommander* commander = nullptr;
    PlaybackToolBar tools;
    ThreadLogPlayer* player = nullptr;
    PlayedRecords played{const_cast<const ThreadLogPlayer* const*>(&player)};
};
}

TEST_F(FilePlayCommanderTest, IsRegisteredAndKnowsItsToolsByKey)
{
    EXPECT_EQ(QuorContextHelper::getObject("FilePlayCommander"), commander);
    EXPECT_NE(wxDynamicCast(QuorContextHelper::getObject("FilePlayCommander"), FilePlayCommander), nullptr);
    for (const char* key : {"Play", "Stop", "PlaySpeed", "Repeat"})
    {
        EXPECT_EQ(commander->getTool(key), &tools.tool(key)) << key;
        EXPECT_FALSE(tools.enabled(key)) << key << ": a tool disables itself when it registers";
    }
    // A gone tool leaves its key without a tool; calls for it do nothing.
    tools.tools[0].reset();
    EXPECT_TRUE(commander->hasToolKey("Play"));
    EXPECT_EQ(commander->getTool("Play"), nullptr);
    commander->enableTools(true);
    commander->resetPlayTool();
    EXPECT_TRUE(tools.enabled("Stop"));
    commander->clearTool("Stop");
    EXPECT_EQ(commander->getTool("Stop"), nullptr);
    commander->enableStopTool(false);
    EXPECT_TRUE(tools.enabled("Stop")) << "a cleared key reaches no tool";
}

TEST_F(FilePlayCommanderTest, PlayBeforeAnyPlayerOnlyEnablesStop)
{
    commander->play();
    EXPECT_EQ(commander->getPlayer(), nullptr);
    EXPECT_FALSE(commander->isPlaying());
    EXPECT_TRUE(tools.enabled("Stop"));
    for (const char* key : {"Play", "PlaySpeed", "Repeat"})
        EXPECT_FALSE(tools.enabled(key)) << key;
}

TEST_F(FilePlayCommanderTest, WithoutRealtimeRecordsOnlyStopIsEnabled)
{
    using namespace LogHistoryTestSupport;
    const wxString path = files.file("marks.quorlog");
    writeLog(path, {timeMark(0), timeMark(10)});
    controller->selectInputFile(path);
    ASSERT_EQ(controller->getLogHistory()->getRecordCount(LogHistoryBase::LHK_REALTIME), 0);
    commander->enableTools(true);
    EXPECT_TRUE(tools.enabled("Stop"));
    for (const char* key : {"Play", "PlaySpeed", "Repeat"})
        EXPECT_FALSE(tools.enabled(key)) << key;
    // A new player over such a history turns all four off.
    commander->resetPlayer();
    EXPECT_FALSE(tools.enabled("Stop"));
}

TEST_F(FilePlayCommanderTest, TheEndWithoutRepeatRestoresPlayAndTheNextPlayStartsAgain)
{
    loadFixtureLog();
    for (const char* key : {"Play", "PlaySpeed", "Repeat"})
        EXPECT_TRUE(tools.enabled(key)) << key;
    std::vector<int> received;
    controller->Bind(wxEVT_INPUT, [&](InputEvent& event) {
        received.push_back(event.getIndex());
        event.Skip();
    });
    uint8_t fast = 4;
    commander->setSpeed(fast);
    tools.tool("Play").click();
    EXPECT_EQ(tools.help("Play"), "Pause");
    EXPECT_TRUE(commander->isPlaying());
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(played.records(), (std::vector<int>{0, 1, 2}));
    // Every stored packet came to the controller as an input event, in order.
    EXPECT_EQ(received, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ((*controller->getRTDataMgrFacade()->getValueMap())["rtidx"], 2);
    EXPECT_FALSE(commander->isPaused());

    played.clear();
    tools.tool("Play").click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(played.records(), (std::vector<int>{0, 1, 2}));
}

TEST_F(FilePlayCommanderTest, OnlyTwoAndFourChangeThePace)
{
    loadFixtureLog();
    struct Row
    {
        uint8_t speed;
        int afterFirst;
        int afterSecond;
    };
    const Row rows[] = {{2, 250, 500}, {3, 500, 1000}, {0, 500, 1000}, {4, 125, 250}};
    for (const Row& row : rows)
    {
        commander->resetPlayer();
        player = commander->getPlayer();
        played.clear();
        uint8_t speed = row.speed;
        commander->setSpeed(speed);
        commander->play();
        ASSERT_TRUE(waitForEnd()) << int(row.speed);
        EXPECT_EQ(played.played(), (std::vector<std::pair<int, int>>{{0, 5}, {1, row.afterFirst}, {2, row.afterSecond}}))
            << int(row.speed);
    }
}

TEST_F(FilePlayCommanderTest, PlayAfterPauseResumesAtThePausedRecordWithItsSpeedAndRepeat)
{
    loadFixtureLog();
    uint8_t speed = 2;
    commander->setSpeed(speed);
    tools.tool("Play").click();
    ASSERT_TRUE(waitForRecords(1));
    tools.tool("Play").click();
    EXPECT_EQ(tools.help("Play"), "Play");
    EXPECT_TRUE(commander->isPaused());
    EXPECT_FALSE(commander->isPlaying());
    EXPECT_TRUE(player->isRunning()) << "a pause holds the thread, it does not end it";
    commander->pause();
    EXPECT_TRUE(commander->isPaused());
    // Repeat given while paused holds for this replay.
    commander->setRepeat(true);
    // The thread holds once its pause after the record is over: nothing more is played.
    EventPump::forMs(400);
    EXPECT_EQ(played.records(), std::vector<int>{0});
    EXPECT_EQ(player->getPosition(), 4u);

    tools.tool("Play").click();
    EXPECT_FALSE(commander->isPaused());
    ASSERT_TRUE(waitForRecords(4));
    commander->stop();
    const std::vector<std::pair<int, int>> seen = played.played();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], (std::pair<int, int>{1, 250}));
    EXPECT_EQ(seen[2], (std::pair<int, int>{2, 500}));
    EXPECT_EQ(seen[3].first, 0) << "repeat starts the log again";
}

TEST_F(FilePlayCommanderTest, StopWhilePausedRewindsAndTheNextPlayStartsAtTheFirstRecord)
{
    loadFixtureLog();
    commander->play();
    ASSERT_TRUE(waitForRecords(1));
    commander->pause();
    LogCapture log;
    commander->stop();
    EXPECT_EQ(log.countContaining("KILL the thread"), 0u) << "the wait before the next record ends at once";
    EXPECT_FALSE(player->isRunning());
    EXPECT_FALSE(commander->isPaused());
    EXPECT_EQ(player->getPosition(), 0u);
    EXPECT_EQ(tools.help("Play"), "Play");
    EXPECT_TRUE(tools.enabled("Stop")) << "the stop tool stays enabled";

    played.clear();
    uint8_t fast = 4;
    commander->setSpeed(fast);
    commander->play();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(played.records(), (std::vector<int>{0, 1, 2}));
}

TEST_F(FilePlayCommanderTest, ASliderPositionCountsOnlyWhileTheReplayRunsOrIsPaused)
{
    loadFixtureLog();
    uint8_t fast = 4;
    commander->setSpeed(fast);
    slideTo(2);
    commander->play();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(played.records(), (std::vector<int>{0, 1, 2})) << "a position given while stopped is lost";

    played.clear();
    commander->play();
    ASSERT_TRUE(waitForRecords(1));
    commander->pause();
    slideTo(2);
    commander->play();
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(played.records(), (std::vector<int>{0, 2}));
}

TEST_F(FilePlayCommanderTest, OtherGeneralEventsLeaveTheReplayAlone)
{
    loadFixtureLog();
    commander->play();
    ASSERT_TRUE(waitForRecords(1));
    tools.tool("Play").setShortHelp("Pause");
    tools.tool("Play").applyHelp();
    for (const char* text : {"", "SET_PLAYING", "set_stopped"})
    {
        GeneralEvent event;
        event.setText(text);
        commander->ProcessEvent(event);
        EXPECT_EQ(tools.help("Play"), "Pause") << text;
    }
    EXPECT_TRUE(commander->isPlaying());
    commander->stop();
    EXPECT_EQ(tools.help("Play"), "Play");
}
