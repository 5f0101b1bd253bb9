/*
 * Checks a tool that shows whether the link is online and that starts or stops a communication
 * process when clicked. Its partners arrive under numbered codes: 7 for the menu, 8 for a help
 * text, 18 for the event source and 19 for the process. Link events change the picture, the menu
 * marks and the text held by the tool, while a click switches the process and brings that text to
 * the bar. The fixture queues events at its own source and waits until a handler behind the tool
 * has counted each one.
 */
#include "foundation/common/ProcessBase.h"
#include "foundation/events/ECUCommEvent.h"
#include "shell/toolbars/TbTbSerialMode.h"

#include "ToolBarTestBench.h"
#include "support/LogCapture.h"

#include <wx/menu.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
// A communication process whose passes only idle, with the priorities it was started at.
class IdleLinkProcess : public ProcessBase
{
public:
    // Stopped here, while the overridden process() still exists; in the base destructor the
    // derived part would already be gone.
    ~IdleLinkProcess() override { stop(); }
    bool process() override
    {
        // The short sleep keeps repeated passes from using up a processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }
    void reset() override {}
    void finished() override {}
    void start(int priority) override
    {
        priorities.push_back(priority);
        ProcessBase::start(priority);
    }
    // One entry for each start() call, so an empty list shows that the process was not started.
    std::vector<int> priorities;
};

class SerialModeToolTest : public ToolBarTestBench
{
protected:
    void SetUp() override
    {
        ToolBarTestBench::SetUp();
        tool = place<TbTbSerialMode>("SerialMode");
        ASSERT_NE(tool, nullptr);
        // The tool is handed the menu alone and has to find these two entries in it.
        online = menu.AppendCheckItem(wxID_ANY, "Online");
        offline = menu.AppendCheckItem(wxID_ANY, "Offline");
        // Bound before the tool: it runs after it, so it sees only what the tool passed on.
        source.Bind(wxEVT_ECU_COMM, [this](ECUCommEvent& event) {
            ++seenBehind;
            event.Skip();
        });
    }
    void TearDown() override
    {
        // The tool holds a pointer to the process, so the bar and its tool go first.
        ToolBarTestBench::TearDown();
        process.stop();
    }
    void post(int state)
    {
        const int before = seenBehind;
        // QueueEvent takes ownership of the event, so it must not be deleted here.
        source.QueueEvent(new ECUCommEvent(0, state));
        // One more arrival means that the tool has already handled the event. If the tool kept it,
        // the wait would fail after 3000 ms.
        ASSERT_TRUE(EventPump::until([&] { return seenBehind == before + 1; }, 3000));
    }

    TbTbSerialMode* tool = nullptr;
    wxEvtHandler source;
    wxMenu menu;
    // Both items belong to the menu and are deleted with it.
    wxMenuItem* online = nullptr;
    wxMenuItem* offline = nullptr;
    IdleLinkProcess process;
    int seenBehind = 0;
};
} // namespace

TEST_F(SerialModeToolTest, StartsOnlineWithItsTextsAndAsksForMenuHelpSourceAndProcess)
{
    EXPECT_TRUE(shows(tool, "tbSerialModeOn48.png"));
    EXPECT_EQ(help(tool), "Set offline");
    EXPECT_EQ(longHelp(tool), "Set serial mode: Online/offline");
    const wxArrayInt& needs = tool->getNeeds();
    EXPECT_EQ(std::vector<int>(needs.begin(), needs.end()), (std::vector<int>{7, 8, 18, 19}));
    EXPECT_FALSE(toolBar->FindById(tool->getToolId())->GetDisabledBitmap().IsOk());

    // A bar of small tools takes the small pictures.
    wxToolBar* small = new wxToolBar(frame, wxID_ANY);
    small->SetToolBitmapSize(wxSize(16, 16));
    QuorToolBarToolBase* smallTool = layout->createTool(small, "SerialMode", "", 2);
    small->Realize();
    EXPECT_TRUE(same(small->FindById(smallTool->getToolId())->GetNormalBitmap().ConvertToImage(),
                     toolIconAt("tbSerialModeOn.png", 16)));
}

TEST_F(SerialModeToolTest, LinkEventsSwapPictureAndMenuMarksAndTheTooltipWaitsForTheNextClick)
{
    layout->SendObject(7, &menu, wxEmptyString);
    EXPECT_TRUE(layout->SendObject(18, &source, wxEmptyString));
    layout->SendObject(19, &process, wxEmptyString);
    struct Step
    {
        int state;
        bool isOnline;
        const char* picture;
        const char* pendingHelp;
    };
    // State 1 is online, 0 and 2 are both offline. From the second step on, each one reverses the
    // step before, so no check can pass on a leftover state.
    const Step steps[] = {{1, true, "tbSerialModeOn48.png", "Set offline"},
                          {0, false, "tbSerialModeOff48.png", "Set online"},
                          {1, true, "tbSerialModeOn48.png", "Set offline"},
                          {2, false, "tbSerialModeOff48.png", "Set online"}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.state);
        post(step.state);
        EXPECT_EQ(tool->isOnline(), step.isOnline);
        EXPECT_TRUE(shows(tool, step.picture));
        EXPECT_EQ(online->IsChecked(), step.isOnline);
        EXPECT_EQ(offline->IsChecked(), !step.isOnline);
        EXPECT_EQ(tool->getShortHelp(), step.pendingHelp);
    }
    EXPECT_EQ(help(tool), "Set offline") << "no click yet: the bar keeps the first tooltip";
    // The last step left "Set online" in the tool, and the click brings it to the bar. It also
    // starts the process handed over above, which TearDown() stops.
    click(tool);
    EXPECT_EQ(help(tool), "Set online");
    EXPECT_TRUE(shows(tool, "tbSerialModeOff48.png")) << "a click changes no picture";
}

TEST_F(SerialModeToolTest, AClickStopsARunningProcessAndStartsAStoppedOneAtPriorityFifty)
{
    click(tool);
    EXPECT_TRUE(process.priorities.empty()) << "no process, no start";
    layout->SendObject(19, &process, wxEmptyString);
    EXPECT_EQ(tool->getProcess(), &process);
    // Begins after the first click, so the counts cover the three that follow. They find the
    // process stopped, running and stopped, which gives isRunning=0 twice and isRunning=1 once.
    LogCapture log;
    click(tool);
    EXPECT_TRUE(process.isRunning());
    EXPECT_EQ(process.priorities, std::vector<int>{50});
    click(tool);
    EXPECT_FALSE(process.isRunning());
    click(tool);
    EXPECT_TRUE(process.isRunning());
    EXPECT_EQ(process.priorities, (std::vector<int>{50, 50}));
    EXPECT_EQ(log.count("TbTbSerialMode::OnTool isRunning=0"), 2u);
    EXPECT_EQ(log.count("TbTbSerialMode::OnTool isRunning=1"), 1u);
    // The picture follows link events, and none was posted here.
    EXPECT_TRUE(shows(tool, "tbSerialModeOn48.png"));
}

TEST_F(SerialModeToolTest, AReplacementHelpTextReachesTheBarAtOnce)
{
    // The text travels in the last argument, without an object, and replaces the short help while
    // the long help stays.
    EXPECT_TRUE(layout->SendObject(8, nullptr, "Offline"));
    EXPECT_EQ(help(tool), "Offline");
    EXPECT_EQ(longHelp(tool), "Set serial mode: Online/offline");
}

TEST_F(SerialModeToolTest, WrongObjectsAreRefusedOrIgnoredAndAGoneToolHearsNoMore)
{
    LogCapture log;
    wxObject plain;
    EXPECT_FALSE(tool->SendObject(18, &plain, wxEmptyString));
    EXPECT_EQ(tool->getEventSource(), nullptr);
    EXPECT_TRUE(tool->SendObject(19, &plain, wxEmptyString)) << "a wrong process is logged, not refused";
    EXPECT_EQ(tool->getProcess(), nullptr);
    // One message each for codes 18 and 19; the wrong object under code 7 comes later and is
    // accepted without effect.
    EXPECT_EQ(log.countContaining("virtual bool TbTbSerialMode::SendObject() in line:"), 2u);
    EXPECT_TRUE(tool->SendObject(7, &plain, wxEmptyString));
    EXPECT_EQ(tool->getMenu(), nullptr);
    click(tool);
    EXPECT_TRUE(process.priorities.empty());

    // A menu without the two items is left alone.
    wxMenu other;
    wxMenuItem* unrelated = other.AppendCheckItem(wxID_ANY, "Elsewhere");
    layout->SendObject(7, &other, wxEmptyString);
    layout->SendObject(18, &source, wxEmptyString);
    post(1);
    EXPECT_FALSE(unrelated->IsChecked());

    layout->removeIconFromToolBar(toolBar, "Main", tool->getToolId(), -1);
    EventPump::forMs(20);
    // A handler of the removed tool that was still bound to the source would now run on a
    // destroyed object.
    post(0);
    EXPECT_EQ(seenBehind, 2) << "the source's other handlers still get the events";
}
