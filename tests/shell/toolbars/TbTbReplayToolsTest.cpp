/*
 * Runs the replay tools of a tool bar against a real controller, its file play commander and its
 * log player. The commander reaches the tools through the layout handler under code 27; four of
 * the five then register with it by name and stay disabled until it enables them. The pause tool
 * does not register and is disabled by code 9. Clicks go from a tool to the commander and on to
 * the player, and the tests compare the states along that path. Further tests destroy the tools
 * before the commander, and the commander before the tools.
 */
#include "application/app/FilePlayCommander.h"
#include "application/app/QuorTuneController.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/ThreadLogPlayer.h"
#include "shell/toolbars/TbTbLogPlaySpeed.h"
#include "shell/toolbars/TbTbLogRepeat.h"
#include "shell/toolbars/TbTbPause.h"
#include "shell/toolbars/TbTbPlay.h"
#include "shell/toolbars/TbTbStop.h"

#include "ToolBarTestBench.h"
#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <vector>

namespace
{
class ReplayToolsTest : public ToolBarTestBench
{
protected:
    void SetUp() override
    {
        // The base class comes first, because place() below needs its bar.
        ToolBarTestBench::SetUp();
        // The settings are on disk, with comm_enabled and the gps entry both at 0, before the
        // controller is created and initialised.
        SettingsDir::writeFile(0, "comm_enabled=0\n[gps]\nenabled=0\n");
        MTConfigData::createGlobal();
        wxFileName::Mkdir(DirHelper::getDir(1, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        controller = std::make_unique<QuorTuneController>(nullptr);
        controller->init();
        // The commander goes with the controller, so this pointer must not be used after
        // controller.reset().
        commander = controller->getFilePlayCommander();
        play = place<TbTbPlay>("Play");
        stop = place<TbTbStop>("Stop");
        pause = place<TbTbPause>("Pause");
        speed = place<TbTbLogPlaySpeed>("PlaySpeed");
        repeat = place<TbTbLogRepeat>("Repeat");
        ASSERT_TRUE(play && stop && pause && speed && repeat);
    }
    void TearDown() override
    {
        // The tools go with the bar's handler, before the commander they are registered at.
        ToolBarTestBench::TearDown();
        controller.reset();
        // The reverse of SetUp(): the global data was there before the controller and goes after
        // it.
        MTConfigData::destroyGlobal();
    }
    // A log of three records, opened and handed over as the main window does it.
    void loadLog()
    {
        using namespace LogHistoryTestSupport;
        const wxString path = files.file("replay.quorlog");
        // Six entries are written, but only the three from record() count as realtime records; the
        // time marks at 0, 400 and 800 do not. Hence the 3 below.
        writeLog(path, {timeMark(0), timeMark(400), timeMark(800), record(1000), record(2000), record(3000)});
        controller->selectInputFile(path);
        ASSERT_EQ(controller->getLogHistory()->getRecordCount(LogHistoryBase::LHK_REALTIME), 3);
        // The hand-over disables the tools that register, so enableTools(true) has to come after
        // it, or the tests would start with disabled tools.
        layout->SendObject(27, commander, wxEmptyString);
        commander->resetPlayer();
        commander->enableTools(true);
    }
    // Asks the commander on each call instead of keeping a pointer, since resetPlayer() runs
    // between uses.
    ThreadLogPlayer* player() const { return commander->getPlayer(); }

    // Declared before the controller and so destroyed after it: the log file's directory outlives
    // its reader.
    TempDir files;
    std::unique_ptr<QuorTuneController> controller;
    FilePlayCommander* commander = nullptr;
    // The tools belong to the bar's handler. These pointers are stale once a test removes a tool.
    TbTbPlay* play = nullptr;
    TbTbStop* stop = nullptr;
    TbTbPause* pause = nullptr;
    TbTbLogPlaySpeed* speed = nullptr;
    TbTbLogRepeat* repeat = nullptr;
};
} // namespace

TEST_F(ReplayToolsTest, EachToolStartsWithItsPicturesTextsAndNeeds)
{
    struct Row
    {
        QuorToolBarToolBase* tool;
        const char* normal;
        const char* disabled;
        const char* help;
        const char* longHelp;
        // The one object code the tool asks for: 27 brings the commander, 9 is the code that
        // disables the pause tool.
        int need;
    };
    // Repeat starts switched off, so its normal picture is the inactive one, the same as its
    // disabled picture.
    const Row rows[] = {
        {play, "tbPlayActive48.png", "tbPlayInactive48.png", "Play", "On/Off play log", 27},
        {stop, "tbStopActive48.png", "tbStopInactive48.png", "Stop", "Stop log", 27},
        {pause, "tbPauseActive48.png", "tbPauseInactive48.png", "Pause", "Pause log replay", 9},
        {speed, "tbPlaySpeed148.png", "tbPlaySpeedInactive48.png", "Replay log speed", "Replay log speed", 27},
        {repeat, "tbRepeatInactive48.png", "tbRepeatInactive48.png", "Repeat on/off", "Repeat on/off", 27},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.help);
        EXPECT_TRUE(shows(row.tool, row.normal));
        EXPECT_TRUE(showsWhenDisabled(row.tool, row.disabled));
        EXPECT_EQ(help(row.tool), row.help);
        EXPECT_EQ(longHelp(row.tool), row.longHelp);
        // Stops at a wrong size, because element 0 is read next.
        ASSERT_EQ(row.tool->getNeeds().size(), 1u);
        EXPECT_EQ(row.tool->getNeeds()[0], row.need);
        EXPECT_TRUE(enabled(row.tool)) << "enabled as every new item until the commander comes";
    }
}

TEST_F(ReplayToolsTest, BeforeTheCommanderClicksChangeNoSpeedNoRepeatAndNoPicture)
{
    // The commander exists but has not been sent to the tools. The clicks must therefore leave its
    // own speed and repeat untouched, which the last two checks confirm.
    for (QuorToolBarToolBase* tool : std::vector<QuorToolBarToolBase*>{play, stop, speed, repeat, pause})
        click(tool);
    EXPECT_EQ(speed->getSpeed(), 1);
    EXPECT_EQ(help(speed), "Replay log speed");
    EXPECT_TRUE(shows(speed, "tbPlaySpeed148.png"));
    EXPECT_FALSE(repeat->isRepeat());
    EXPECT_TRUE(shows(repeat, "tbRepeatInactive48.png"));
    EXPECT_EQ(help(play), "Play");
    EXPECT_TRUE(shows(play, "tbPlayActive48.png"));
    EXPECT_EQ(commander->getSpeed(), 1);
    EXPECT_FALSE(commander->getRepeat());
}

TEST_F(ReplayToolsTest, TheCommanderRegistersEveryToolOnceByNameAndDisablesIt)
{
    // The second round sends the same commander again: each name must still lead to the same tool,
    // and the tool must be disabled once more.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        layout->SendObject(27, commander, wxEmptyString);
        const std::pair<const char*, QuorToolBarToolBase*> registered[] = {
            {"Play", play}, {"Stop", stop}, {"PlaySpeed", speed}, {"Repeat", repeat}};
        for (const auto& [key, tool] : registered)
        {
            EXPECT_EQ(commander->getTool(key), tool) << key;
            EXPECT_FALSE(enabled(tool)) << key;
            // Enabled by hand, or the check in the second round would pass on the state left by
            // the first.
            toolBar->EnableTool(tool->getToolId(), true);
        }
        EXPECT_FALSE(commander->hasToolKey("Pause")) << "the pause tool does without the commander";
    }
}

TEST_F(ReplayToolsTest, SpeedClicksStepTwoFourOneAtToolCommanderAndPlayer)
{
    loadLog();
    struct Step
    {
        const char* help;
        const char* picture;
        int factor;
    };
    // The factor goes from 1 to 2, to 4 and back to 1. The fourth click leaves it at 2, so the
    // check after resetPlayer() can tell a kept speed from the starting value 1. The factor stands
    // before the 48 in the picture name: x2 gives tbPlaySpeed248.png.
    const Step steps[] = {{"Playing with speed x2", "tbPlaySpeed248.png", 2},
                          {"Playing with speed x4", "tbPlaySpeed448.png", 4},
                          {"Playing with speed x1", "tbPlaySpeed148.png", 1},
                          {"Playing with speed x2", "tbPlaySpeed248.png", 2}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.help);
        click(speed);
        EXPECT_EQ(help(speed), step.help);
        EXPECT_TRUE(shows(speed, step.picture));
        EXPECT_EQ(commander->getSpeed(), step.factor);
        EXPECT_EQ(player()->getSpeed(), step.factor);
    }
    // A new log keeps the chosen speed, as the tool still shows it.
    commander->resetPlayer();
    EXPECT_EQ(player()->getSpeed(), 2);
}

TEST_F(ReplayToolsTest, PlayAndPauseFollowThePlaybackAndStopRewindsAndResetsPlay)
{
    loadLog();
    ASSERT_TRUE(enabled(play));
    // The play tool is also the pause button of a running replay: its picture and text name what
    // the next click does.
    click(play);
    EXPECT_TRUE(commander->isPlaying());
    EXPECT_TRUE(shows(play, "tbPauseActive48.png"));
    EXPECT_EQ(help(play), "Pause");
    EXPECT_TRUE(enabled(stop));

    click(play);
    EXPECT_FALSE(commander->isPlaying());
    EXPECT_TRUE(commander->isPaused());
    // Pause and stop differ at the player: it still runs during a pause, but after a stop it no
    // longer runs and is back at position 0.
    EXPECT_TRUE(player()->isRunning()) << "a pause holds the replay";
    EXPECT_TRUE(shows(play, "tbPlayActive48.png"));
    EXPECT_EQ(help(play), "Play");

    click(play);
    EXPECT_TRUE(commander->isPlaying());
    EXPECT_EQ(help(play), "Pause");

    click(stop);
    EXPECT_FALSE(player()->isRunning());
    EXPECT_EQ(player()->getPosition(), 0u) << "rewound";
    EXPECT_FALSE(commander->isPaused());
    EXPECT_TRUE(shows(play, "tbPlayActive48.png"));
    // Reads the text held by the tool itself, while help() reads the one on the bar.
    EXPECT_EQ(play->getShortHelp(), "Play");
}

TEST_F(ReplayToolsTest, RepeatTogglesAndHoldsForTheReplayThatStartsAfterIt)
{
    loadLog();
    // An odd number of clicks leaves repeat switched on, which the check on the player below
    // needs.
    const std::pair<bool, const char*> steps[] = {
        {true, "tbRepeatActive48.png"}, {false, "tbRepeatInactive48.png"}, {true, "tbRepeatActive48.png"}};
    for (const auto& [on, picture] : steps)
    {
        click(repeat);
        EXPECT_EQ(repeat->isRepeat(), on);
        EXPECT_EQ(commander->getRepeat(), on);
        EXPECT_TRUE(shows(repeat, picture));
        EXPECT_EQ(help(repeat), "Repeat on/off");
    }
    // Starting the player resets it; the repeat chosen before must survive that.
    click(play);
    ASSERT_TRUE(commander->isPlaying());
    EXPECT_TRUE(player()->m_repeat.load());
    // Ends the replay before TearDown() destroys the controller.
    click(stop);
}

TEST_F(ReplayToolsTest, ThePauseToolIsDisabledAtEveryRealisedBar)
{
    for (int round = 0; round < 3; ++round)
    {
        // Enabled by hand in each round, so each check shows that code 9 has disabled the tool
        // anew. The code comes without an object.
        toolBar->EnableTool(pause->getToolId(), true);
        layout->SendObject(9, nullptr, wxEmptyString);
        EXPECT_FALSE(enabled(pause)) << round;
    }
    // The result true means that the commander is not refused; the tool still does not register
    // with it.
    EXPECT_TRUE(pause->SendObject(27, commander, wxEmptyString));
    click(pause);
    EXPECT_FALSE(commander->hasToolKey("Pause"));
}

TEST_F(ReplayToolsTest, ADestroyedToolLeavesItsNameAtTheCommanderWithoutTool)
{
    layout->SendObject(27, commander, wxEmptyString);
    const std::pair<const char*, QuorToolBarToolBase*> registered[] = {
        {"Play", play}, {"Stop", stop}, {"PlaySpeed", speed}, {"Repeat", repeat}};
    for (const auto& [key, tool] : registered)
        layout->removeIconFromToolBar(toolBar, "Main", tool->getToolId(), -1);
    // Lets pending events run first, so that a tool whose deletion was put off is gone before the
    // checks.
    EventPump::forMs(30);
    // Only the names are used from here on, because the tool pointers in the table are stale.
    for (const auto& entry : registered)
    {
        EXPECT_TRUE(commander->hasToolKey(entry.first)) << entry.first;
        EXPECT_EQ(commander->getTool(entry.first), nullptr) << entry.first;
    }
    // The commander drives no gone tool.
    commander->enableTools(false);
    // The name "Play" is still known but has no tool, so this call has to cope with null.
    commander->resetPlayTool();
}

TEST_F(ReplayToolsTest, AToolOutlivingItsCommanderDoesNotReachIt)
{
    layout->SendObject(27, commander, wxEmptyString);
    // Destroys the commander while the tools are still on the bar, and they have to drop their
    // pointers to it. The fixture's own pointer is stale from here on, and the reset in TearDown()
    // finds nothing left to destroy.
    controller.reset();
    EXPECT_EQ(play->getCommander(), nullptr);
    click(play);
    click(speed);
    // With a commander the click would have stepped the speed to 2.
    EXPECT_EQ(speed->getSpeed(), 1);
}

TEST_F(ReplayToolsTest, AnObjectThatIsNoCommanderIsLoggedAndRefused)
{
    wxEvtHandler notACommander;
    struct Row
    {
        QuorToolBarToolBase* tool;
        const char* signature;
    };
    const Row rows[] = {{play, "virtual bool TbTbPlay::SendObject() in line:"},
                        {stop, "virtual bool TbTbStop::SendObject() in line:"},
                        {speed, "virtual bool TbTbLogPlaySpeed::SendObject() in line:"},
                        {repeat, "virtual bool TbTbLogRepeat::SendObject() in line:"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.signature);
        // A new capture for each row: the wrong class and the null pointer give one message each,
        // so both counts are exactly 2.
        LogCapture log;
        EXPECT_FALSE(row.tool->SendObject(27, &notACommander, wxEmptyString));
        EXPECT_FALSE(row.tool->SendObject(27, nullptr, wxEmptyString));
        EXPECT_EQ(log.countContaining(row.signature), 2u);
        EXPECT_EQ(log.countContaining("Cannot cast to FilePlayCommander"), 2u);
        // An accepted commander would have disabled the item, so an enabled one shows that the
        // refusal came before any change.
        EXPECT_TRUE(enabled(row.tool)) << "the item stays as it was";
        EXPECT_TRUE(row.tool->SendObject(13, &notACommander, wxEmptyString)) << "other codes are taken";
    }
    click(speed);
    EXPECT_EQ(speed->getSpeed(), 1);
}
