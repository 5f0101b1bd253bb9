#include "tuning/sparktest/AudioPanel.h"

#include "PanelWindow.h"

#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/sparktest/AudioController.h"

#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>


#include <thread>
#include <vector>

namespace
{
const char* const kLog = "QUOR log v1\n"
                         "time\trpm\tmap\n"
                         "0.1\t850\t30\n"
                         "0.2\t70000\t31\n"
                         "0.3\t3000\t32\n";

class AudioPanelTest : public PanelWindow
{
protected:
    RTDataMgrFacade* manager() const { return controller()->getDataMgr(); }

    // The slider and the generator after each push.
    std::vector<std::pair<int, uint16_t>> push(int times)
    {
        std::vector<std::pair<int, uint16_t>> seen;
        for (int i = 0; i < times; ++i)
        {
            manager()->updateViewers();
            seen.emplace_back(rpmSlider()->GetValue(), controller()->getGeneratorRpm());
        }
        return seen;
    }

    TempDir dir;
};

using Seen = std::vector<std::pair<int, uint16_t>>;
} // namespace

TEST_F(AudioPanelTest, NewPanelHasItsManagerAndTheRpmSliderAt1000)
{
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(manager()->getViewerCount(), 0);
    ASSERT_NE(rpmSlider(), nullptr);
    EXPECT_EQ(rpmSlider()->GetMin(), 0);
    EXPECT_EQ(rpmSlider()->GetMax(), 12000);
    EXPECT_EQ(rpmSlider()->GetValue(), 1000);
}

TEST_F(AudioPanelTest, FirstPressRegistersAPlayerThatStepsSliderAndGeneratorThroughTheLog)
{
    TempDir::writeText(dir.file("play.csv"), kLog);
    panel->setPlaybackFile(dir.file("play.csv"));
    LogCapture log;
    pressFilePlay();
    EXPECT_TRUE(log.contains("void AudioPanel::OnFilePlayButton"));
    EXPECT_EQ(log.count("rpmfromfile constructor"), 1u);
    EXPECT_EQ(manager()->getViewerCount(), 1);

    // 70000 reaches both as its low 16 bits; after the last speed nothing moves.
    EXPECT_EQ(push(5), (Seen{{850, 850}, {4464, 4464}, {3000, 3000}, {3000, 3000}, {3000, 3000}}));
}

TEST_F(AudioPanelTest, LaterPressRewindsTheSamePlayerWithoutReadingTheLogAgain)
{
    TempDir::writeText(dir.file("play.csv"), kLog);
    panel->setPlaybackFile(dir.file("play.csv"));
    LogCapture log;
    pressFilePlay();
    push(3);
    // A changed file shows whether the second press read it again.
    TempDir::writeText(dir.file("play.csv"), "head\ntime\trpm\n0\t111\n");
    pressFilePlay();

    EXPECT_EQ(log.count("void AudioPanel::OnFilePlayButton"), 2u);
    EXPECT_EQ(log.count("rpmfromfile constructor"), 1u);
    EXPECT_EQ(manager()->getViewerCount(), 1);
    EXPECT_EQ(push(2), (Seen{{850, 850}, {4464, 4464}}));
}

TEST_F(AudioPanelTest, FirstPressWithoutAFileAsksForTheDataLog)
{
    TempDir::writeText(dir.file("chosen.txt"), kLog);
    FileChooserAnswer answer(dir.file("chosen.txt"));
    pressFilePlay();

    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, "Open data log");
    EXPECT_NE(answer.wildcard.Find("*.csv"), wxNOT_FOUND);
    EXPECT_NE(answer.wildcard.Find("*.txt"), wxNOT_FOUND);
    EXPECT_NE(answer.wildcard.Find("*.*"), wxNOT_FOUND);
    EXPECT_EQ(panel->getPlaybackFile(), dir.file("chosen.txt"));
    EXPECT_EQ(push(1), (Seen{{850, 850}}));

    pressFilePlay();
    EXPECT_EQ(answer.shown, 1) << "a rewind asks nothing";
}

TEST_F(AudioPanelTest, CancelledFileDialogCreatesNoPlayer)
{
    FileChooserAnswer cancel;
    LogCapture log;
    pressFilePlay();
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_FALSE(log.contains("rpmfromfile constructor"));
    EXPECT_EQ(manager()->getViewerCount(), 0);
    EXPECT_TRUE(panel->getPlaybackFile().empty());

    pressFilePlay();
    EXPECT_EQ(cancel.shown, 2) << "the next press asks again";
}

TEST_F(AudioPanelTest, MissingLogRegistersAPlayerThatLeavesTheRpmAlone)
{
    panel->setPlaybackFile(dir.file("absent.csv"));
    pressFilePlay();
    EXPECT_EQ(manager()->getViewerCount(), 1);
    EXPECT_EQ(push(2), (Seen{{1000, 1000}, {1000, 1000}}));
}

TEST_F(AudioPanelTest, PushFromAWorkerThreadMovesTheSliderOnTheGuiThread)
{
    TempDir::writeText(dir.file("play.csv"), kLog);
    panel->setPlaybackFile(dir.file("play.csv"));
    pressFilePlay();

    std::thread consumer([this] { manager()->updateViewers(); });
    consumer.join();
    EXPECT_EQ(controller()->getGeneratorRpm(), 850);
    // Left to the GUI thread: not moved until its event loop runs, and moved when it does.
    EXPECT_EQ(rpmSlider()->GetValue(), 1000) << "the worker moved the slider itself";
    EXPECT_TRUE(EventPump::until([this] { return rpmSlider()->GetValue() == 850; }));
}
