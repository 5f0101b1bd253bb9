/*
 * Drives a StaticViewersController through the real device controller against a simulated K5 on a
 * pty, and checks what reaches the simulated ECU. Values typed into small test controls are stored
 * into the working model and committed, then go out as page writes that are read back into the
 * mirror model. Writes, reads and refreshes arrive through the event loop, so the cases pump
 * events before they look at results. Offline cases run before connect() is called, and read
 * counts are taken after it. The last two tests need no link and cover stepping between dialogs
 * alone.
 */
#include "tuning/editors/StaticViewersController.h"

#include "shell/gui/UserDialogStepIF.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A one-cell control: what the user typed, stored into the working model and committed as a
// dialog's field would do it.
class CellViewer : public STDataViewerBase
{
public:
    // Keeps a reference to the symbol, not a copy, so the symbol has to outlive the control.
    CellViewer(const Symbol& symbol, double typed) : m_symbol(symbol), typed(typed) {}
    ~CellViewer() override { detachFromDataMgr(); }

    void update() override
    {
        ++updates;
        // Reads the working model rather than the typed value, so a refresh that undoes an edit
        // shows up here.
        shown = double(m_dataMgr->getValue(m_symbol, 0, 0));
    }
    void requestRead() override { m_dataMgr->addPageToRead(m_symbol.m_pageNo); }
    void storeValues() override
    {
        ++stores;
        m_dataMgr->setValue(m_symbol, 0, 0, typed);
    }
    void commitValues() override
    {
        ++commits;
        m_dataMgr->commitCell(m_symbol, 0, 0);
    }

    const Symbol& m_symbol;
    double typed;
    // Starts at a value no case stores, so a later 0 proves that update() ran and was not just the
    // initial state.
    double shown = -1;
    int updates = 0;
    int stores = 0;
    int commits = 0;
};

// The user-dialog manager's stepping, over a menu of dialog names in order.
class MenuSteps : public UserDialogStepIF
{
public:
    // Only records the steps and never changes the controller's dialog name, so two steps in a row
    // both report the same name.
    explicit MenuSteps(std::vector<wxString> order) : m_order(std::move(order)) {}

    void changeToPreviousDialog(const wxString& name) override { calls.push_back("previous " + name); }
    void changeToNextDialog(const wxString& name) override { calls.push_back("next " + name); }
    bool hasNextDialog(const wxString& name) override
    {
        const auto at = std::find(m_order.begin(), m_order.end(), name);
        // The test against end() has to come first, because std::next on end() is undefined. With
        // {"engine", "limits"}, "engine" has a next dialog, while "limits" and an unknown name
        // have none.
        return at != m_order.end() && std::next(at) != m_order.end();
    }
    bool hasPreviousDialog(const wxString& name) override
    {
        const auto at = std::find(m_order.begin(), m_order.end(), name);
        // An unknown name yields end(), which also differs from begin(); without the first test it
        // would seem to have a previous dialog.
        return at != m_order.end() && at != m_order.begin();
    }

    std::vector<wxString> calls;

private:
    std::vector<wxString> m_order;
};

// The real device controller on the simulated K5's pty, the configuration image over it, and
// the test's handler in place of the application controller routing page packets.
class StaticViewersControllerEndToEndTest : public ::testing::Test
{
protected:
    // The member initialisers have already added the three scalars to the symbol table when this
    // body opens the image over it. The manager is fetched only after openImage.
    StaticViewersControllerEndToEndTest()
    {
        link.openImage(symbols.table());
        controller.setDataMgr(manager.get());
    }
    // The link stops in the destructor's body, while the controller, the controls and the models
    // it works with still exist.
    ~StaticViewersControllerEndToEndTest() override { link.stop(); }

    // A fatal assertion in a helper only returns from the helper, so callers wrap this call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    void connect() { ASSERT_NO_FATAL_FAILURE(link.connectOnPty()); }

    // Waits for the page reads the controller's read-back asks for.
    bool pageReadBack(int page, int readsBefore)
    {
        // Gives up after ten seconds and returns false. readsBefore must be taken before the
        // action under test, or a quick read could be missed.
        return EventPump::until([&] { return persona.megatune().pageReads(page) > readsBefore; }, 10000);
    }

    TestSymbols symbols;
    const Symbol& first = symbols.scalar("first", 2, 10);
    const Symbol& second = symbols.scalar("second", 2, 12);
    const Symbol& same = symbols.scalar("same", 2, 14);
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    // This and the next two refer to the link's unique_ptrs, not to the objects, so they can be
    // bound before openImage runs and still see the current object.
    std::unique_ptr<STDataModelSerial>& working = link.working;
    std::unique_ptr<STDataModelSerial>& mirror = link.mirror;
    std::unique_ptr<STDataMgrFacade>& manager = link.manager;
    // The controls outlive the controller, as a dialog's windows do.
    CellViewer a{first, 0};
    CellViewer b{second, 0};
    CellViewer c{same, 0};
    StaticViewersController controller{nullptr, "Engine"};
};

int ecuByte(const MegatunePersona& persona, int page, int offset)
{
    return persona.pageImage(page).at(size_t(offset));
}
}

TEST_F(StaticViewersControllerEndToEndTest, SendOfflineChangesNothingThenOnlineWritesEachChangedCellOnceAndReadsBack)
{
    a.typed = 0x21;
    b.typed = 0x42;
    controller.addViewer(&a);
    controller.addViewer(&b);

    // Offline, send() does not even ask the controls to store: all four counters stay 0 and the
    // working model keeps its 0.
    controller.send();
    EXPECT_EQ(a.stores + a.commits + b.stores + b.commits, 0);
    EXPECT_TRUE(manager->getChangedCells().empty());
    EXPECT_DOUBLE_EQ(double(manager->getValue(first, 0, 0)), 0);

    ASSERT_NO_FATAL_FAILURE(connect());
    // One control shows what the ECU holds: nothing to write for it.
    c.typed = ecuByte(persona.megatune(), 2, 14);
    controller.addViewer(&c);
    // Counted after connecting, since connecting brings in pages of its own.
    const int readsBefore = persona.megatune().pageReads(2);
    controller.send();
    EXPECT_EQ(a.stores, 1);
    EXPECT_EQ(a.commits, 1);
    EXPECT_EQ(c.commits, 1);
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().writes().size() >= 2; }, 10000));
    ASSERT_TRUE(pageReadBack(2, readsBefore));
    // The waits above end as soon as enough has arrived. This pause gives a surplus write or
    // second read time to show up before the exact counts are checked.
    EventPump::forMs(200);
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].offset, 10);
    EXPECT_EQ(writes[0].value, 0x21);
    EXPECT_EQ(writes[1].offset, 12);
    EXPECT_EQ(writes[1].value, 0x42);
    // Both changed cells lie on page 2, so two writes lead to one read of the page, not two.
    EXPECT_EQ(persona.megatune().pageReads(2), readsBefore + 1);
    EXPECT_EQ(ecuByte(persona.megatune(), 2, 10), 0x21);
    EXPECT_DOUBLE_EQ(double(manager->getEcuValue(second, 0, 0)), 0x42);
    EXPECT_TRUE(manager->getChangedCells().empty());
    // Sent cells stay listed after the read-back because nothing has been burned; the burn test
    // below sees the list empty.
    EXPECT_EQ(manager->getSentCells().size(), 2u);
    EXPECT_EQ(persona.megatune().burns(), 0);
}

TEST_F(StaticViewersControllerEndToEndTest, BurnOfflineDoesNothingAndOnlineWritesPendingEditsFirst)
{
    a.typed = 0x33;
    controller.addViewer(&a);
    // Nothing is queued for later either: the control is not stored, so the edit exists only in
    // the control until the online burn.
    controller.burn();
    EXPECT_EQ(a.stores, 0);
    EXPECT_TRUE(manager->getChangedCells().empty());

    ASSERT_NO_FATAL_FAILURE(connect());
    controller.burn();
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().burns() == 1; }, 10000));
    // The link keeps the order of the commands: the write was in before the burn.
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].offset, 10);
    EXPECT_EQ(writes[0].value, 0x33);
    // Burning empties the list of sent cells that a plain send leaves filled.
    EXPECT_TRUE(manager->getSentCells().empty());
    EXPECT_TRUE(manager->getChangedCells().empty());
}

TEST_F(StaticViewersControllerEndToEndTest, ViewerAddedTwiceIsRegisteredOnceAndWrittenTwice)
{
    a.typed = 0x44;
    controller.addViewer(&a);
    controller.addViewer(&a);
    // The manager holds the control once, while the controller keeps one entry for each addViewer
    // call and walks both on send.
    EXPECT_EQ(std::count(manager->getViewers().begin(), manager->getViewers().end(), &a), 1);
    ASSERT_NO_FATAL_FAILURE(connect());
    controller.send();
    EXPECT_EQ(a.stores, 2);
    EXPECT_EQ(a.commits, 2);
    // The second commit finds the cell equal to the mirror: still one write on the wire.
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().writes().size() >= 1; }, 10000));
    EventPump::forMs(200);
    EXPECT_EQ(persona.megatune().writes().size(), 1u);

    // Takes out one of the two entries. The next send therefore stores once more, 2 + 1 = 3.
    controller.removeViewer(&a);
    ASSERT_EQ(controller.getViewers().size(), 1u);
    a.typed = 0x45;
    controller.send();
    EXPECT_EQ(a.stores, 3);
}

TEST_F(StaticViewersControllerEndToEndTest, SteppingOfflineKeepsTheEditsForTheNextOnlineSend)
{
    MenuSteps menu({"engine", "limits"});
    controller.setDialogManager(&menu);
    // The menu looks dialogs up by exact name, so the "Engine" given at construction is replaced
    // with the name in the list.
    controller.m_dialogName = "engine";
    a.typed = 0x55;
    controller.addViewer(&a);

    controller.nextDialog();
    // "engine" is the first in the menu, yet the step is still passed on: the controller does not
    // ask hasPreviousDialog() first.
    controller.previousDialog();
    EXPECT_EQ(menu.calls, (std::vector<wxString>{"next engine", "previous engine"}));
    // Unlike send(), a step stores the controls even when offline, once per step, and leaves the
    // cell pending.
    EXPECT_EQ(a.stores, 2);
    EXPECT_EQ(manager->getChangedCells().count("first"), 1u);
    EXPECT_DOUBLE_EQ(double(manager->getValue(first, 0, 0)), 0x55);

    // The pages that arrive on connecting keep the offline edit.
    ASSERT_NO_FATAL_FAILURE(connect());
    EXPECT_DOUBLE_EQ(double(manager->getValue(first, 0, 0)), 0x55);
    // Connecting alone does not push pending edits; it takes the explicit send below.
    EXPECT_TRUE(persona.megatune().writes().empty());
    controller.send();
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().writes().size() >= 1; }, 10000));
    EXPECT_EQ(persona.megatune().writes()[0].value, 0x55);
}

TEST_F(StaticViewersControllerEndToEndTest, SteppingOnlineWritesAndReadsBackBeforeTheDialogChanges)
{
    MenuSteps menu({"engine", "limits"});
    controller.setDialogManager(&menu);
    controller.m_dialogName = "limits";
    a.typed = 0x67;
    controller.addViewer(&a);
    ASSERT_NO_FATAL_FAILURE(connect());
    const int readsBefore = persona.megatune().pageReads(2);
    controller.previousDialog();
    // The dialog manager is told within the call itself, whereas the write and the read-back
    // arrive later over the link and have to be awaited.
    EXPECT_EQ(menu.calls, std::vector<wxString>{"previous limits"});
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().writes().size() >= 1; }, 10000));
    EXPECT_TRUE(pageReadBack(2, readsBefore));
}

TEST_F(StaticViewersControllerEndToEndTest, RefreshOfflineRestoresOnlyThisControllersPages)
{
    const Symbol& other = symbols.scalar("other", 3, 20);
    CellViewer& mine = a;
    mine.typed = 7;
    // Declared before otherDialog so that it is destroyed after the controller that points to it.
    CellViewer theirs(other, 9);
    StaticViewersController otherDialog(nullptr, "Other");
    otherDialog.setDataMgr(manager.get());
    controller.addViewer(&mine);
    otherDialog.addViewer(&theirs);
    // Both dialogs leave unsent edits behind, on different pages.
    controller.nextDialog();
    otherDialog.nextDialog();
    ASSERT_EQ(manager->getChangedCells().size(), 2u);

    controller.refresh();
    // Page 2 falls back to the mirror's 0, while the 9 on page 3 survives because no control of
    // this controller lies there.
    EXPECT_DOUBLE_EQ(double(manager->getValue(first, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(double(manager->getValue(other, 0, 0)), 9);
    // Both dialogs are still registered, in their order, and both see the refresh.
    const std::vector<STDataViewerBase*> expected = {&mine, &theirs};
    EXPECT_EQ(manager->getViewers(), expected);
    // Controls are updated from the event loop, not inside refresh(), so shown is stale until
    // events are pumped.
    EventPump::forMs(50);
    EXPECT_EQ(mine.shown, 0);
    EXPECT_EQ(theirs.shown, 9);
}

TEST_F(StaticViewersControllerEndToEndTest, DestroyedControllerLeavesItsViewersUnregistered)
{
    // Lives outside the inner block, so it is the controller's destructor, not the control's own
    // detach, that has to unregister it.
    CellViewer goneViewer(first, 1);
    CellViewer& kept = b;
    controller.addViewer(&kept);
    {
        StaticViewersController gone(nullptr, wxString());
        gone.setDataMgr(manager.get());
        gone.addViewer(&goneViewer);
        // The second entry checks that the destructor copes with a control listed twice. The
        // manager still counts two controls, this one and kept.
        gone.addViewer(&goneViewer);
        ASSERT_EQ(manager->getViewers().size(), 2u);
    }
    EXPECT_EQ(manager->getViewers(), std::vector<STDataViewerBase*>{&kept});
    manager->postRefresh();
    EventPump::forMs(50);
    EXPECT_EQ(goneViewer.updates, 0);
    EXPECT_EQ(kept.updates, 1);
}

TEST(StaticViewersControllerStepTest, NeighboursFollowTheMenuAndAreFalseWithoutIt)
{
    MenuSteps menu({"first", "middle", "last"});
    struct Case
    {
        const char* name;
        bool withMenu;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {"first", true, false, true}, {"middle", true, true, true}, {"last", true, true, false},
        {"", true, false, false},     {"unknown", true, false, false}, {"middle", false, false, false},
    };
    for (const Case& c : cases)
    {
        // A fresh controller for each row, so that the row without a menu cannot inherit the
        // manager set by an earlier one.
        StaticViewersController controller;
        if (c.withMenu)
            controller.setDialogManager(&menu);
        controller.m_dialogName = c.name;
        EXPECT_EQ(controller.hasPreviousDialog(), c.previous) << c.name << " " << c.withMenu;
        EXPECT_EQ(controller.hasNextDialog(), c.next) << c.name << " " << c.withMenu;
    }
}

TEST(StaticViewersControllerStepTest, SteppingWithoutAManagerStillStores)
{
    TestSymbols symbols;
    const Symbol& cell = symbols.scalar("cell", 2, 1);
    // Two separate models, working and mirror: a cell counts as changed when the two differ, here
    // 3 against the mirror's untouched value.
    STDataModelSerial working(symbols.table(), nullptr);
    STDataModelSerial mirror(symbols.table(), nullptr);
    STDataMgrFacade manager;
    manager.setWorkingModel(&working);
    manager.setEcuModel(&mirror);
    manager.setOnline(false);
    CellViewer viewer(cell, 3);
    StaticViewersController controller;
    controller.setDataMgr(&manager);
    controller.addViewer(&viewer);
    // Without a manager there is nowhere to step to, but the controls are stored and committed all
    // the same, once for each call.
    controller.nextDialog();
    controller.previousDialog();
    EXPECT_EQ(viewer.stores, 2);
    EXPECT_EQ(viewer.commits, 2);
    EXPECT_EQ(manager.getChangedCells().count("cell"), 1u);
}
