/*
 * Tests the edit mode tool of the toolbar: a click toggles the manager's edit flag, a timer blinks
 * the picture, and a menu saves the layout with or without leaving edit mode. The bench places the
 * tool without a manager, and each test that needs one calls handOver() first. From then on the
 * tool and the test share that manager, so the tests check its flag and its record of saves
 * against the tool's picture, state and timer.
 */
#include "shell/toolbars/TbTbEditMode.h"
#include "viewers/widgets/GaugeGroupManager.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "ToolBarTestBench.h"
#include "support/ModalRecorder.h"

#include <wx/menu.h>
#include <wx/timer.h>

#include <vector>

namespace
{
// The group manager's edit flag as it is, with saves counted and failed on demand.
class EditFlagManager : public GaugeGroupManager
{
public:
    // Stores the edit flag at the moment of the call, so that a test can tell a save made before
    // leaving edit mode from one made after it. A failing save is recorded too.
    bool save(const wxString& groupName) override
    {
        savedInEditMode.push_back(isEditMode());
        EXPECT_TRUE(groupName.empty()) << "every open group is saved";
        return !failing;
    }
    bool failing = false;
    std::vector<bool> savedInEditMode;
};

class EditModeToolTest : public ToolBarTestBench
{
protected:
    void SetUp() override
    {
        // The bench has to be up before place() can put a tool on its bar. A fatal failure here
        // keeps the test body from running with a null tool.
        ToolBarTestBench::SetUp();
        tool = place<TbTbEditMode>("EditMode");
        ASSERT_NE(tool, nullptr);
    }
    void handOver() { layout->SendObject(15, &manager, wxEmptyString); }
    // One tick of the blink timer, as the timer delivers it.
    void tick()
    {
        // The event is handled inside ProcessEvent(), so the picture can be checked right after
        // tick() without waiting a second.
        wxTimerEvent event(tool->getBlinkTimer());
        tool->ProcessEvent(event);
    }
    bool blinking() { return tool->getBlinkTimer().IsRunning(); }
    // Right-clicks the tool; whether its menu popped up. Escape closes a menu that did.
    bool popsUpMenu()
    {
        int opened = 0;
        auto onOpen = [&](wxMenuEvent& event) {
            ++opened;
            event.Skip();
        };
        // The handler is a named variable because Unbind() finds a functor by its address. It has
        // to be unbound before returning, as it holds a reference to the local counter.
        toolBar->Bind(wxEVT_MENU_OPEN, onOpen);
        wxTimer escape;
        escape.Bind(wxEVT_TIMER, [](wxTimerEvent&) { CanvasProbes::xdotool("key Escape"); });
        // A popup menu can hold up the click until it closes, so the key has to come from a timer.
        // The first Escape is due after 300 ms, while the wait after the click is 100 ms, so a
        // click without a menu normally sends no key.
        escape.Start(300);
        click(tool, wxEVT_COMMAND_TOOL_RCLICKED);
        EventPump::forMs(100);
        escape.Stop();
        toolBar->Unbind(wxEVT_MENU_OPEN, onOpen);
        return opened > 0;
    }

    EditFlagManager manager;
    TbTbEditMode* tool = nullptr;
};
} // namespace

TEST_F(EditModeToolTest, StartsInViewModeAndDoesNothingBeforeTheManager)
{
    EXPECT_TRUE(shows(tool, "tbEditMode48-off.png"));
    EXPECT_EQ(help(tool), "Edit mode");
    EXPECT_EQ(longHelp(tool), "On/Off Edit mode");
    ASSERT_EQ(tool->getNeeds().size(), 1u);
    EXPECT_EQ(tool->getNeeds()[0], 15);
    ASSERT_NE(tool->getMenu(), nullptr);
    const wxMenuItemList& items = tool->getMenu()->GetMenuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetItemLabel(), "Save gauges layout");
    EXPECT_EQ(items[0]->GetId(), tool->getSaveId());
    EXPECT_EQ(items[1]->GetItemLabel(), "Save gauges layout and switch to View mode");
    EXPECT_EQ(items[1]->GetId(), tool->getSaveAndViewId());

    click(tool);
    choose(tool->getSaveId());
    choose(tool->getSaveAndViewId());
    EXPECT_FALSE(blinking());
    EXPECT_TRUE(shows(tool, "tbEditMode48-off.png"));
    EXPECT_FALSE(manager.isEditMode());
    EXPECT_TRUE(manager.savedInEditMode.empty());
    // A code the tool has no use for is still answered with true, so the return value does not
    // tell whether the object was taken.
    EXPECT_TRUE(tool->SendObject(16, &manager, wxEmptyString));
    EXPECT_EQ(tool->getManager(), nullptr) << "only code 15 brings the manager";
}

TEST_F(EditModeToolTest, AClickBlinksEveryTimerTickAndTheNextClickStopsIt)
{
    handOver();
    click(tool);
    EXPECT_TRUE(manager.isEditMode());
    EXPECT_TRUE(blinking());
    EXPECT_EQ(tool->getBlinkTimer().GetInterval(), 1000);
    EXPECT_FALSE(tool->getBlinkTimer().IsOneShot());
    EXPECT_EQ(tool->getState(), TbTbEditMode::STATE_ON);
    EXPECT_TRUE(shows(tool, "tbEditMode48-on.png"));
    // The click itself shows the plain "on" picture, so the first tick brings the "-w" one and the
    // fourth ends on the plain one again.
    const char* expected[] = {"tbEditMode48-on-w.png", "tbEditMode48-on.png", "tbEditMode48-on-w.png",
                              "tbEditMode48-on.png"};
    for (const char* picture : expected)
    {
        tick();
        EXPECT_TRUE(shows(tool, picture)) << picture;
    }
    click(tool);
    EXPECT_FALSE(manager.isEditMode());
    EXPECT_FALSE(blinking());
    EXPECT_EQ(tool->getState(), TbTbEditMode::STATE_OFF);
    // The real timer brings no further step.
    EventPump::forMs(1300);
    // The 1300 ms wait is longer than the 1000 ms interval, so a timer left running would have
    // changed the picture by now.
    EXPECT_TRUE(shows(tool, "tbEditMode48-off.png"));
}

TEST_F(EditModeToolTest, AClickFollowsTheManagersFlagNotThePicture)
{
    handOver();
    // The flag is set behind the tool's back, which still shows "off". Going by its own state, the
    // click would switch edit mode on.
    manager.setEditMode(true);
    click(tool);
    EXPECT_FALSE(manager.isEditMode());
    EXPECT_FALSE(blinking());
    EXPECT_TRUE(shows(tool, "tbEditMode48-off.png"));
}

TEST_F(EditModeToolTest, SavingKeepsEditModeAndSavingWithViewSavesFirstThenLeaves)
{
    handOver();
    click(tool);
    // One tick moves the blink to the "-w" picture, so the check after the save also proves that
    // saving does not restart the blinking.
    tick();
    choose(tool->getSaveId());
    EXPECT_EQ(manager.savedInEditMode, std::vector<bool>{true});
    EXPECT_TRUE(manager.isEditMode());
    EXPECT_TRUE(blinking());
    EXPECT_TRUE(shows(tool, "tbEditMode48-on-w.png"));

    choose(tool->getSaveAndViewId());
    EXPECT_EQ(manager.savedInEditMode, (std::vector<bool>{true, true})) << "saved while still in edit mode";
    EXPECT_FALSE(manager.isEditMode());
    EXPECT_FALSE(blinking());
    EXPECT_TRUE(shows(tool, "tbEditMode48-off.png"));
}

TEST_F(EditModeToolTest, AFailedSaveIsReportedAndEditModeStaysOn)
{
    handOver();
    click(tool);
    manager.failing = true;
    ModalRecorder boxes;
    for (int id : {tool->getSaveId(), tool->getSaveAndViewId()})
    {
        SCOPED_TRACE(id);
        // Counting from here demands exactly one message for each of the two menu items.
        const size_t before = boxes.shown.size();
        choose(id);
        ASSERT_EQ(boxes.shown.size(), before + 1);
        EXPECT_EQ(boxes.shown.back().message, "The gauges layout could not be saved. Edit mode stays on.");
        EXPECT_TRUE(manager.isEditMode());
        EXPECT_TRUE(blinking());
    }
    manager.failing = false;
    choose(tool->getSaveAndViewId());
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(manager.isEditMode());
}

TEST_F(EditModeToolTest, TheRightClickMenuComesOnlyInEditMode)
{
    EXPECT_FALSE(popsUpMenu()) << "no manager";
    handOver();
    EXPECT_FALSE(popsUpMenu()) << "view mode";
    click(tool);
    EXPECT_TRUE(popsUpMenu());
    click(tool);
    EXPECT_FALSE(popsUpMenu());
}
