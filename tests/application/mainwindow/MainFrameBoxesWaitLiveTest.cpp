// The box that an ECU tool shows once its work is over waits for the user with the ECU back in
// its run-time mode and its live frames flowing: nobody's unread box holds the link away. Each
// tool is started from the main window's menus against the simulated K5, its closing box read
// for 3 s while the live frames are counted, then answered.
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "tools/sdcard/SDCardDialog.h"

#include "ecusim/SampleEcuTools.h"
#include "support/BoxesReadLive.h"
#include "support/FileChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"

#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// How long the user reads the closing box before answering it. The sanitized tree, several
// times slower under a loaded machine, took over 2.5 s to bring the ECU back from its card.
#ifdef TUNEBENCH_SANITIZED
const int kReadingMs = 6000;
#else
const int kReadingMs = 3000;
#endif
// Live frames come several times a second: fewer than this in the reading time means the
// link was held away for most of it.
const unsigned kFramesWhileRead = 3;

// File choosers get the test's file; the SD card's overview runs as the user sees it.
class ToolDialogs : public NameTheEcuHook
{
public:
    wxString file;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, file);
        return wxID_NONE;
    }
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<SDCardDialog*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

class MainFrameBoxesWaitLiveTest : public SampleK5Window
{
protected:
    MainFrameBoxesWaitLiveTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr)
    {
        SDCardFileDownloader::resetListCache();
    }
    ~MainFrameBoxesWaitLiveTest() override
    {
        closeWindows();
        SDCardFileDownloader::resetListCache();
    }

    unsigned liveFrames() const
    {
        return frame ? frame->getController()->getDevice()->getRealtimeStatistics()->getPackets() : 0u;
    }

    // The menu row clicked; a menu that a rebuild of the window's menus closed under the
    // pointer is opened again.
    std::string choose(const std::vector<const char*>& path)
    {
        std::string failed;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            // From off the menus, as a user's pointer comes to them.
            wxUIActionSimulator pointer;
            pointer.MouseMove(frame->GetScreenRect().GetBottomRight() - wxPoint(40, 40));
            EventPump::forMs(200);
            failed = path.size() == 2 ? MenuClicks::choose(frame.get(), {path[0], path[1]})
                                      : MenuClicks::choose(frame.get(), {path[0], path[1], path[2]});
            if (failed.empty())
                return failed;
            MenuClicks::closeOpenMenus();
            EventPump::forMs(500);
        }
        return failed;
    }

    // The steps run inside a running event loop, as the program's own main loop: a progress
    // window made outside any loop makes one of its own, which may not change under it.
    static void insideMainLoop(const std::function<void()>& steps)
    {
        wxGUIEventLoop loop;
        wxTimer start;
        start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            steps();
            loop.Exit();
        });
        start.StartOnce(1);
        loop.Run();
    }

    ToolDialogs dialogs;
    SampleEcuTools tools;
    BoxesReadLive read{[this] { return liveFrames(); }, kReadingMs};
};

struct Road
{
    const char* name;
    std::vector<const char*> menu;
    // The start of the closing box's text.
    const char* box;
};
} // namespace

TEST_F(MainFrameBoxesWaitLiveTest, TheClosingBoxOfEachToolWaitsWithLiveFramesFlowing)
{
    ASSERT_TRUE(startedOnline());
    // The configuration that the upload sends and the verify compares: the ECU's own, as a
    // download saved it.
    dialogs.file = writable.file("ecu.quorcfg");
    const Road roads[] = {
        {"config download", {"Tools", "Firmware", "Config Download"}, "Config download completed successfully!\n"},
        {"config verify", {"Tools", "Firmware", "Config verify"}, "Verify config was successful!"},
        {"config upload", {"Tools", "Firmware", "Config upload"}, "Verify config was successful!"},
        {"card logging started", {"Tools", "SD Card log", "Start"}, "SDCard - Logging started"},
        {"card logging stopped", {"Tools", "SD Card log", "Stop"}, "SDCard - Logging stopped"},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        read.boxes.clear();
        ASSERT_EQ(choose(road.menu), "");
        ASSERT_TRUE(EventPump::until([&] { return read.startingWith(road.box) != nullptr; }, 60000)) << read.all();
        // Answered once read: the frames are counted then.
        EventPump::forMs(kReadingMs + 500);
        if (road.menu[2] == std::string("Config Download"))
        {
            // The next roads send and compare what it saved.
            const wxString saved = read.startingWith(road.box)->text.AfterFirst('\n');
            ASSERT_TRUE(wxCopyFile(saved, dialogs.file)) << saved;
        }
        EXPECT_GE(read.startingWith(road.box)->frames, kFramesWhileRead) << read.all();
        EXPECT_TRUE(liveFramesResume());
        // The verify's summary opens beside the window, over its menus: the user closes it.
        for (wxWindow* window : wxTopLevelWindows)
            if (window != frame.get() && window->IsShown())
                window->Close();
        EventPump::forMs(200);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The search that the card leaves unanswered ends with its box, and the overview closes after
// it: the ECU is live again while the box waits.
TEST_F(MainFrameBoxesWaitLiveTest, TheBoxOfACardSearchThatTimedOutWaitsWithLiveFramesFlowing)
{
    ASSERT_TRUE(startedOnline());
    {
        std::lock_guard<std::mutex> lock(tools.card->lock);
        // The directory block goes unanswered however often it is asked.
        tools.card->silentBlocks[0] = 1000;
    }
    ASSERT_EQ(choose({"Tools", "SD Card log", "Search SD files"}), "");
    const char* const timedOut = "Timeout. Check cables and connection then try again!";
    ASSERT_TRUE(EventPump::until([&] { return read.startingWith(timedOut) != nullptr; }, 60000)) << read.all();
    EventPump::forMs(kReadingMs + 500);
    EXPECT_GE(read.startingWith(timedOut)->frames, kFramesWhileRead) << read.all();
    const auto overviewOpen = [] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* overview = dynamic_cast<SDCardDialog*>(window))
                if (overview->IsModal())
                    return true;
        return false;
    };
    EXPECT_TRUE(EventPump::until([&] { return !overviewOpen(); }, 5000)) << "the overview closed after its box";
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The erase waits in a progress window: once the card is empty the box says so with the ECU
// live again. Run inside the event loop that the program's main loop stands for: the progress
// window made outside any loop makes one of its own, which the box's reading would outlive.
TEST_F(MainFrameBoxesWaitLiveTest, TheBoxOfAnErasedCardWaitsWithLiveFramesFlowing)
{
    ASSERT_TRUE(startedOnline());
    const char* const erased = "SDCard - SDCard empty";
    insideMainLoop([&] {
        ASSERT_EQ(choose({"Tools", "SD Card log", "Erase"}), "");
        ASSERT_TRUE(EventPump::until([&] { return read.startingWith(erased) != nullptr; }, 60000)) << read.all();
        EventPump::forMs(kReadingMs + 500);
    });
    ASSERT_NE(read.startingWith(erased), nullptr);
    ASSERT_NE(read.startingWith("Erase the SD card?"), nullptr) << "the question comes first";
    EXPECT_GE(tools.card->erases, 1);
    EXPECT_GE(read.startingWith(erased)->frames, kFramesWhileRead) << read.all();
    EXPECT_TRUE(liveFramesResume());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
