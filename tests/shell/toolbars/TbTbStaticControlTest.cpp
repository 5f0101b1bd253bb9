/*
 * Checks the Read, Write and Burn buttons over a data manager whose outgoing commands end up in
 * receiver, and over a live value feed that makes Burn blink. The buttons get the manager through
 * handOver(); until then their clicks send nothing. Edits and link changes are shown by the
 * manager's deferred refresh, so tests run one with refreshed(), or wait with settled() for the
 * one a click posted, before they look at a button. The rise of editor.updates is the sign that it
 * ran.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "shell/toolbars/TbTbStaticControl.h"

#include "ecudata/staticdata/ManagerTestSupport.h"
#include "ToolBarFrame.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace
{
// The three buttons on a bar, over a configuration manager with a page I/O that records
// what it would send, and an editor that commits the "wide" cell when asked to.
class StaticControlTest : public ManagerFixture, protected ToolBarFrame
{
protected:
    void SetUp() override
    {
        for (const char* pattern : {"tbRead48-*.png", "tbWrite48-*.png", "tbBurn48-*.png"})
            copyProgramToolPictures(pattern);
        // A click on Write or Burn asks the viewers to commit, and this editor answers by sending
        // the "wide" cell through the manager.
        editor.onCommit = [this] { manager.commitCell(wide, 0, 0); };
        manager.registerViewer(&editor);

        // The live manager is passed in so that the tools can register for the busy value when
        // they are placed.
        openBar("read write burn", wxSize(300, 120), size, wxTB_HORIZONTAL, &live);
        read = place("Read", 1);
        write = place("Write", 2);
        burn = place("Burn", 3);
        toolBar->Realize();
        frame->Show();
    }
    // Runs while the manager, the editor and the live feed still exist, so the buttons can sign
    // off from them as they go.
    void TearDown() override { closeBar(); }
    TbTbStaticControl* place(const char* operation, int itemId)
    {
        // Another type gives null and a failed expectation, but the test goes on; callers that use
        // the result at once assert it first.
        auto* tool = dynamic_cast<TbTbStaticControl*>(layout->createTool(toolBar, "StaticControl", operation, itemId));
        EXPECT_NE(tool, nullptr) << operation;
        return tool;
    }
    void handOver() { layout->SendObject(24, &manager, wxEmptyString); }
    void goOnline(bool online)
    {
        manager.setConnected(online);
        manager.setOnline(online);
    }
    // The deferred refresh, run.
    void refreshed()
    {
        // Read before the refresh is posted, so that the rise can only come after this point.
        const int before = editor.updates;
        manager.postRefresh();
        ASSERT_TRUE(EventPump::until([&] { return editor.updates > before; }, 3000));
    }
    // The refresh a click posted, run.
    void settled(int before)
    {
        // The count has to be taken before the click. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(EventPump::until([&] { return editor.updates > before; }, 3000));
    }
    // "active", "inactive" or "warning": the picture shown.
    wxString shown(TbTbStaticControl* tool) const
    {
        // Builds names such as "tbRead48-active.png". The files carry 48 in their names but are
        // compared at the bar's size, 32. This function hides the frame's shown(), which shows()
        // goes on using for the image.
        for (const char* look : {"active", "inactive", "warning"})
            if (shows(tool, "tb" + tool->getOperation() + "48-" + look + ".png", size))
                return look;
        return "?";
    }
    void busy(double value)
    {
        (*live.getValueMap())["isEEBusy"] = value;
        // Changing the map alone tells no one; the push hands the value to the registered viewers.
        live.pushValues();
    }
    void tick()
    {
        // Delivers the timer's event by hand, so a blink step needs no real half second.
        wxTimerEvent event(burn->getTimer());
        burn->ProcessEvent(event);
    }

    const int size = 32;
    SettingsDir dir;
    CountingViewer editor;
    RTDataMgrFacade live;
    TbTbStaticControl* read = nullptr;
    TbTbStaticControl* write = nullptr;
    TbTbStaticControl* burn = nullptr;
};
} // namespace

TEST_F(StaticControlTest, EachButtonHasItsPicturesHelpAndName)
{
    struct Case
    {
        TbTbStaticControl* tool;
        const char* help;
        const char* name;
    };
    const Case cases[] = {{read, "Read data from ECU\nHotkey: Alt-R", "TbTbStaticControl - Read"},
                          {write, "Write data to ECU\nHotkey: Alt-W", "TbTbStaticControl - Write"},
                          {burn, "Burn data to ECU\nHotkey: Alt-B", "TbTbStaticControl - Burn"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.tool), "active");
        // Reads the bar's disabled bitmap directly; the button itself stays enabled.
        EXPECT_TRUE(showsWhenDisabled(c.tool, "tb" + c.tool->getOperation() + "48-inactive.png", size));
        EXPECT_EQ(help(c.tool), c.help);
        EXPECT_EQ(longHelp(c.tool), c.help);
        EXPECT_EQ(c.tool->getName(), c.name);
    }
    // Any other parameter: no pictures, no help, a click that does nothing.
    TbTbStaticControl* other = place("Erase", 4);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getNormalBitmap(), nullptr);
    EXPECT_TRUE(other->getShortHelp().empty());
    // With a manager in place, a click that does nothing is down to the parameter and not to a
    // missing manager.
    handOver();
    click(other);
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_EQ(editor.calls.size(), 0u);
}

TEST_F(StaticControlTest, PendingChangesShowOnWriteAndBurnAndTheClicksSendThem)
{
    handOver();
    EXPECT_EQ(read->getDataMgr(), &manager);
    goOnline(true);
    // The cell takes two bytes, high byte first: 0x0102 goes out as 0x01 at 10 and 0x02 at 11.
    manager.setValue(wide, 0, 0, 0x0102);
    refreshed();
    EXPECT_EQ(shown(read), "active");
    EXPECT_EQ(shown(write), "warning");
    EXPECT_EQ(shown(burn), "warning");

    int before = editor.updates;
    click(write);
    EXPECT_EQ(receiver.taken, (std::vector<SentCommand>{writeOf(2, 10, 0x01), writeOf(2, 11, 0x02)}));
    settled(before);
    EXPECT_EQ(shown(write), "active") << "written";
    EXPECT_EQ(shown(burn), "warning") << "not yet burned";

    before = editor.updates;
    click(burn);
    // Guards back() and sets the count for later: two writes and one burn make three.
    ASSERT_EQ(receiver.taken.size(), 3u);
    EXPECT_EQ(receiver.taken.back().kind, "burn");
    settled(before);
    EXPECT_EQ(shown(burn), "active");
    EXPECT_EQ(shown(write), "active");

    // Burn also writes what is still unwritten, first.
    manager.setValue(wide, 0, 0, 0x0304);
    click(burn);
    // Three commands from before, two new writes and one burn. The order matters, since a burn
    // sent first would miss the new bytes.
    ASSERT_EQ(receiver.taken.size(), 6u);
    EXPECT_EQ(receiver.taken[3], writeOf(2, 10, 0x03));
    EXPECT_EQ(receiver.taken[4], writeOf(2, 11, 0x04));
    EXPECT_EQ(receiver.taken[5].kind, "burn");
}

TEST_F(StaticControlTest, LosingTheLinkDisablesWriteAndBurnAndLeavesRead)
{
    handOver();
    goOnline(true);
    manager.setValue(wide, 0, 0, 9);
    refreshed();
    goOnline(false);
    // The buttons follow the lost link at this refresh. The edit is still pending, yet the
    // inactive look wins over the warning.
    refreshed();
    EXPECT_FALSE(enabled(write));
    EXPECT_FALSE(enabled(burn));
    EXPECT_EQ(shown(write), "inactive");
    EXPECT_EQ(shown(burn), "inactive");
    EXPECT_TRUE(enabled(read));
    EXPECT_EQ(shown(read), "active");
    // Offline Write still asks the editors, which cannot send.
    click(write);
    // click() hands the event straight to the bar, so a disabled button does not stop it.
    EXPECT_TRUE(receiver.taken.empty());

    goOnline(true);
    refreshed();
    EXPECT_TRUE(enabled(write));
    // The edit outlived the break in the link and is shown as pending again.
    EXPECT_EQ(shown(write), "warning");
}

TEST_F(StaticControlTest, ReadOfflineDiscardsUnwrittenEditsFromTheMirror)
{
    handOver();
    // The mirror holds 0x0505 and the edit 0x0707, so the value read back tells which of them won.
    ecu.setCellValue(wide, 0, 0, 0x0505);
    manager.setValue(wide, 0, 0, 0x0707);
    ASSERT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 0x0707);
    const int before = editor.updates;
    click(read);
    // The click disables the button at once and has already replaced the value; only the refresh
    // it posted, awaited below, enables it again.
    EXPECT_FALSE(enabled(read));
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 0x0505) << "the edit is gone";
    EXPECT_TRUE(receiver.taken.empty());
    settled(before);
    EXPECT_TRUE(enabled(read)) << "the read's own refresh";
    EXPECT_EQ(shown(read), "active");
}

TEST_F(StaticControlTest, ReadOnlineAsksTheEcuAndWaitsForTheRefresh)
{
    handOver();
    goOnline(true);
    refreshed();
    click(read);
    EXPECT_EQ(receiver.taken, (std::vector<SentCommand>{{"readAll", -1, -1, -1}}));
    // Time for a refresh that should not come: online, the button stays disabled until the manager
    // refreshes.
    EventPump::forMs(50);
    EXPECT_FALSE(enabled(read));
    EXPECT_EQ(shown(read), "inactive");
    refreshed();
    EXPECT_TRUE(enabled(read));
    EXPECT_EQ(shown(read), "active");
}

TEST_F(StaticControlTest, WithoutAManagerClicksDoNothingAndAForeignObjectIsLogged)
{
    LogCapture log;
    wxObject stranger;
    // The call still answers true for an object of the wrong type; the log line and the null
    // manager are the only signs.
    EXPECT_TRUE(read->SendObject(24, &stranger, wxEmptyString));
    EXPECT_TRUE(log.countContaining("Cannot cast to STDataMgrBase") > 0);
    EXPECT_EQ(read->getDataMgr(), nullptr);
    for (TbTbStaticControl* tool : {read, write, burn})
        click(tool);
    // With a manager, a click on Read would have disabled it.
    EXPECT_TRUE(enabled(read));
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(receiver.taken.empty());
}

TEST_F(StaticControlTest, TheBurnButtonBlinksWhileTheEepromIsBusy)
{
    // Placing the tools registered them for the live value; the rebuild asks for it.
    live.purgeViewers();
    // One use for each button, Read and Write included, though only Burn blinks.
    EXPECT_EQ(live.getUseCount("isEEBusy"), 3);
    live.rebuildValueMap();
    handOver();
    goOnline(true);
    refreshed();

    busy(0);
    EXPECT_FALSE(burn->isBlinking());
    busy(1);
    EXPECT_TRUE(burn->isBlinking());
    EXPECT_EQ(burn->getTimer().GetInterval(), 500);
    // Ticks switch the look in turn: warning, active, warning. The third leaves the warning on, so
    // the checks after busy(3) would notice a restart.
    tick();
    EXPECT_EQ(shown(burn), "warning");
    tick();
    EXPECT_EQ(shown(burn), "active");
    tick();
    busy(3);
    EXPECT_TRUE(burn->isBlinking());
    EXPECT_DOUBLE_EQ(burn->getValue(), 1) << "a second busy value is not taken";
    EXPECT_EQ(shown(burn), "warning") << "and does not restart the blinking";
    // Readings at or below -1e6 are no readings.
    busy(-1e6);
    busy(-5e6);
    EXPECT_TRUE(burn->isBlinking());
    busy(0);
    EXPECT_FALSE(burn->isBlinking());
    EXPECT_EQ(shown(burn), "active") << "ends active though it stopped in the warning look";
    EXPECT_FALSE(read->isBlinking());
    EXPECT_FALSE(write->isBlinking());

    // The next refresh shows what is pending again.
    manager.setValue(wide, 0, 0, 3);
    refreshed();
    EXPECT_EQ(shown(burn), "warning");
}

TEST_F(StaticControlTest, RemovedButtonsLeaveBothManagers)
{
    handOver();
    live.purgeViewers();
    ASSERT_EQ(live.getUseCount("isEEBusy"), 3);
    layout->Clear();
    live.purgeViewers();
    EXPECT_EQ(live.getViewerCount(), 0);
    EXPECT_EQ(live.getUseCount("isEEBusy"), 0);
    // The editor is the only viewer left, so all three buttons have signed off.
    EXPECT_EQ(manager.getViewers(), (std::vector<STDataViewerBase*>{&editor}));
    // A refresh and a push after the removal would reach any button still registered.
    refreshed();
    busy(1);
    EXPECT_EQ(live.getViewerCount(), 0) << "no push brought a removed button back";
}
