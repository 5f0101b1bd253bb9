/*
 * Follows edits through the manager and its two models: working holds what the user sees, ecu
 * mirrors what the ECU is known to hold. An edit goes into the working model and is marked as
 * changed where it differs from the mirror. A commit sends the bytes, copies them to the mirror
 * and moves the mark to the sent cells, which an accepted burn empties. Incoming pages fill the
 * mirror and, except while syncing, the working model too, sparing bytes edited offline.
 */
#include "ManagerTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using STDataMgrFacadeTest = ManagerFixture;

// Marks map a symbol name to a set of cell indexes, counted row by row. A name without an entry
// counts as unmarked.
bool isMarked(const STDataCellMarks& marks, const wxString& name, int index)
{
    const auto found = marks.find(name);
    return found != marks.end() && found->second.count(index) != 0;
}
}

TEST_F(STDataMgrFacadeTest, SettingACellMarksItAgainstTheMirror)
{
    // The table has four columns, so row 1, column 2 is index 1 * 4 + 2 = 6. Its cells take one
    // byte each from offset 0 of page 3, so the offline edit is recorded at offset 6 as well.
    manager.setValue(table, 1, 2, 7);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "table", 6));
    EXPECT_TRUE(manager.hasPendingChanges());
    EXPECT_EQ(manager.getOfflineEdits().at(3), std::set<int>{6});

    // Too close to the mirror's 0 to count as a difference, so the mark goes away again.
    manager.setValue(table, 1, 2, 0.0000001);
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_FALSE(manager.hasPendingChanges());
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getEcuValue(table, 1, 2)), 0);
}

TEST_F(STDataMgrFacadeTest, EveryByteOfAnOfflineEditSurvivesIncomingPages)
{
    manager.setValue(wide, 0, 0, 0x1234);
    // The value lies in two bytes. If only the first were protected, the block below would turn
    // 0x1234 into 0x12AA.
    EXPECT_EQ(manager.getOfflineEdits().at(2), (std::set<int>{10, 11}));
    manager.processPacket(block(0xAA));
    for (int offset = 0; offset < 20; ++offset)
        EXPECT_EQ(ecu.getRawData(2, offset), 0xAA) << offset;
    // The neighbours on both sides take the block, so the protection covers the edited bytes and
    // no more.
    EXPECT_EQ(working.getRawData(2, 9), 0xAA);
    EXPECT_EQ(working.getRawData(2, 12), 0xAA);
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 0x1234);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "wide", 0));
}

TEST_F(STDataMgrFacadeTest, CommitCellOfAnUnchangedCellSendsNothingAndUnmarks)
{
    manager.setOnline(true);
    manager.setRawValue(table, 0, 0, 0);
    manager.commitCell(table, 0, 0);
    EXPECT_TRUE(receiver.taken.empty());
    manager.setValue(wide, 0, 0, 5);
    // Writes past the manager, so the mark from the line before stays although the cell equals the
    // mirror again. The commit has to compare the values, not trust the mark.
    working.setCellValue(wide, 0, 0, 0);
    manager.commitCell(wide, 0, 0);
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_TRUE(manager.getChangedCells().empty());
}

TEST_F(STDataMgrFacadeTest, OfflineCommitSendsNothingAndKeepsTheMark)
{
    manager.setValue(wide, 0, 0, 258);
    manager.commitCell(wide, 0, 0);
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "wide", 0));
    // The mirror stands for the ECU's content, so an edit that was not sent must not show up in
    // it.
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getEcuValue(wide, 0, 0)), 0);

    // Online without an I/O object nothing can go either.
    manager.setOnline(true);
    manager.setIO(nullptr);
    manager.commitCell(wide, 0, 0);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "wide", 0));
}

TEST_F(STDataMgrFacadeTest, OnlineCommitSendsBothBytesFillsTheMirrorAndBurnForgetsIt)
{
    manager.setOnline(true);
    manager.setValue(wide, 0, 0, 0x0102);
    manager.commitCell(wide, 0, 0);
    // The high byte goes first, to the lower offset.
    const std::vector<SentCommand> writes = {writeOf(2, 10, 0x01), writeOf(2, 11, 0x02)};
    EXPECT_EQ(receiver.taken, writes);
    // The mirror is filled as soon as the writes are accepted; no answer from the ECU has been
    // processed here.
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getEcuValue(wide, 0, 0)), 0x0102);
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_TRUE(isMarked(manager.getSentCells(), "wide", 0));

    EXPECT_FALSE(manager.lastBurnSent());
    manager.burn();
    EXPECT_EQ(receiver.taken.back().kind, "burn");
    EXPECT_TRUE(manager.getSentCells().empty());
    EXPECT_TRUE(manager.lastBurnSent());

    // Offline a burn goes nowhere, and says so.
    manager.setOnline(false);
    manager.burn();
    // The result belongs to the latest burn, so the earlier success does not linger.
    EXPECT_FALSE(manager.lastBurnSent());
}

TEST_F(STDataMgrFacadeTest, ACommandTheLinkRefusesIsNotCountedAsSent)
{
    LogCapture log;
    manager.setOnline(true);
    manager.setValue(far, 0, 0, 9);
    manager.commitCell(far, 0, 0);
    EXPECT_TRUE(receiver.taken.empty());
    // The receiver turns down the write to this cell before the test sets any rule of its own. The
    // cell stays changed, not sent, so the edit is still known as pending.
    EXPECT_EQ(receiver.refused.size(), 1u);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "far", 0));
    EXPECT_TRUE(manager.getSentCells().empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getEcuValue(far, 0, 0)), 0);
    EXPECT_EQ(log.countContaining("STDataMgrFacade::commitCell() - far [0, 0] not sent"), 1u);

    // A refused burn keeps the sent cells.
    manager.setValue(wide, 0, 0, 3);
    manager.commitCell(wide, 0, 0);
    // Replaces the receiver's earlier rule: writes pass now and only the burn is refused. The sent
    // cells must stay listed because nothing has burned them.
    receiver.refuse = [](const SentCommand& c) { return c.kind == "burn"; };
    manager.burn();
    EXPECT_TRUE(isMarked(manager.getSentCells(), "wide", 0));
    EXPECT_FALSE(manager.lastBurnSent());
}

TEST_F(STDataMgrFacadeTest, OnlinePagesReachBothModelsAndDropCellsThatNoLongerDiffer)
{
    manager.setOnline(true);
    // One cell already holds what the block will bring, the other does not. Online edits are not
    // protected, so 0x55 is overwritten and both marks fall.
    manager.setValue(table, 0, 0, 0xAA);
    manager.setValue(table, 0, 1, 0x55);
    ASSERT_EQ(manager.getChangedCells().at("table").size(), 2u);
    // Kind 13 also fills page 3, where the table lies.
    manager.processPacket(block(0xAA, 2));
    EXPECT_EQ(working.getRawData(3, 1), 0xAA);
    EXPECT_EQ(ecu.getRawData(3, 1), 0xAA);
    EXPECT_TRUE(manager.getChangedCells().empty());
    // The working model's own byte marks are cleared as well, separately from the manager's cell
    // marks.
    EXPECT_FALSE(working.isPageChanged(3));
}

TEST_F(STDataMgrFacadeTest, WhileSyncingPagesFillTheMirrorOnly)
{
    manager.setSyncing(true);
    manager.processPacket(block(0x33));
    EXPECT_EQ(ecu.getRawData(2, 0), 0x33);
    EXPECT_EQ(working.getRawData(2, 0), 0);
}

TEST_F(STDataMgrFacadeTest, OfflineReadCopiesTheMirrorAndKeepsTheMarks)
{
    manager.setValue(wide, 0, 0, 1);
    // The last byte of the last page, and no symbol of this test lies there: the read copies whole
    // pages, not only known cells.
    ecu.getPage(31)[511] = 7;
    manager.read();
    EXPECT_EQ(working.getRawData(31, 511), 7);
    // The copy overwrites the edit with the mirror's 0, yet the mark stays.
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 0);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "wide", 0));
    EXPECT_TRUE(receiver.taken.empty());

    manager.setOnline(true);
    manager.read();
    const std::vector<SentCommand> readAll = {{"readAll", -1, -1, -1}};
    EXPECT_EQ(receiver.taken, readAll);
}

TEST_F(STDataMgrFacadeTest, RequestReadPageAsksTheViewersForTheirPages)
{
    LogCapture log;
    CountingViewer viewer;
    // The same page twice is read once, since the pages are gathered in a set.
    viewer.pages = {2, 2};
    manager.registerViewer(&viewer);
    manager.setValue(wide, 0, 0, 1);
    manager.setValue(table, 0, 0, 1);
    ecu.getPage(2)[0] = 9;
    manager.requestReadPage();
    EXPECT_EQ(manager.getPagesToRead(), std::set<int>{2});
    EXPECT_EQ(working.getRawData(2, 0), 9);
    // The low byte of the edit is gone. Page 2 came from the mirror, so its offline edits are
    // dropped, while those of page 3 stay.
    EXPECT_EQ(working.getRawData(2, 11), 0);
    EXPECT_EQ(manager.getOfflineEdits().count(2), 0u);
    EXPECT_EQ(manager.getOfflineEdits().count(3), 1u);
    EXPECT_EQ(log.countContaining("STDataMgrFacade::requestReadPage()"), 1u);

    viewer.pages = {3, 5};
    manager.setOnline(true);
    manager.requestReadPage();
    // Online each page becomes a read command of its own, in ascending order.
    const std::vector<SentCommand> reads = {{"read", 3, -1, -1}, {"read", 5, -1, -1}};
    EXPECT_EQ(receiver.taken, reads);
    manager.unregisterViewer(&viewer);
}

TEST_F(STDataMgrFacadeTest, RevertsPutTheMirrorBackAndForgetTheMarks)
{
    ecu.setCellValue(table, 1, 1, 4);
    // Writing the mirror directly sets no mark, even though the two models now differ in this
    // cell.
    ecu.setCellValue(wide, 0, 0, 500);
    manager.setValue(table, 1, 1, 9);
    manager.revertCell(table, 1, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(table, 1, 1)), 4);
    EXPECT_TRUE(manager.getChangedCells().empty());

    manager.setRawValue(table, 0, 3, 8);
    EXPECT_TRUE(isMarked(manager.getChangedCells(), "table", 3));
    manager.revertRawCell(table, 0, 3);
    EXPECT_EQ(working.getRawData(3, 3), 0);
    EXPECT_TRUE(manager.getChangedCells().empty());

    manager.setValue(table, 0, 0, 1);
    manager.setValue(table, 1, 3, 1);
    // One call takes back both edits above, in different rows.
    manager.revertSymbol(table);
    EXPECT_TRUE(manager.getChangedCells().empty());
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(table, 1, 3)), 0);

    manager.setValue(wide, 0, 0, 1);
    manager.revertAll();
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 500);
    EXPECT_FALSE(manager.hasPendingChanges());
}

TEST_F(STDataMgrFacadeTest, ResetInputEmptiesBothModelsAndEveryMark)
{
    manager.setValue(wide, 0, 0, 1);
    ecu.getPage(2)[0] = 1;
    // Closes the refresh gate, so the last check shows that the reset opens it.
    manager.processPacket(marker(2));
    manager.resetInput();
    EXPECT_FALSE(manager.hasPendingChanges());
    EXPECT_TRUE(manager.getOfflineEdits().empty());
    EXPECT_EQ(ecu.getRawData(2, 0), 0);
    EXPECT_EQ(working.getRawData(2, 11), 0);
    EXPECT_TRUE(manager.isRefreshGateOpen());
}

TEST_F(STDataMgrFacadeTest, AConfigurationIsHeldOnceAPageCameAndUntilTheInputChanges)
{
    EXPECT_FALSE(manager.hasConfiguration()) << "nothing came yet";
    manager.processPacket(marker(2));
    EXPECT_FALSE(manager.hasConfiguration()) << "a transfer marker is no page";
    manager.processPacket(block(0xAA));
    EXPECT_TRUE(manager.hasConfiguration());
    manager.resetInput();
    EXPECT_FALSE(manager.hasConfiguration());
}

TEST_F(STDataMgrFacadeTest, SendAllHasEveryViewerStoreThenCommit)
{
    LogCapture log;
    CountingViewer first;
    CountingViewer second;
    manager.registerViewer(&first);
    manager.registerViewer(&second);
    manager.requestWriteAll();
    const std::vector<const char*> order = {"store", "commit"};
    EXPECT_EQ(first.calls, order);
    EXPECT_EQ(second.calls, order);
    EXPECT_EQ(log.countContaining("STDataMgrFacade::requestWriteAll()"), 1u);
    // With false the viewers are let go but not deleted; these two live on the stack.
    manager.clearViewers(false);
}

TEST_F(STDataMgrFacadeTest, ViewerRegistry)
{
    int destroyed = 0;
    // Counts its destruction in destroyed. It lives on the heap because clearViewers(true) deletes
    // it below.
    auto* owned = new CountingViewer(&destroyed);
    CountingViewer observer;
    CountingViewer never;
    manager.registerViewer(owned);
    // A second registration is ignored. Two entries would have the same viewer deleted twice.
    manager.registerViewer(owned);
    manager.registerObserver(&observer);
    EXPECT_EQ(manager.getViewers().size(), 1u);
    EXPECT_EQ(owned->getDataMgr(), &manager);
    EXPECT_EQ(observer.getDataMgr(), &manager);

    // Never registered: detaching has to work without a manager, and more than once.
    never.detachFromDataMgr();
    never.detachFromDataMgr();
    EXPECT_EQ(never.getName(), "STDataViewerBase");
    EXPECT_TRUE(never.getSymbols().empty());
    never.moveCursorToPosition(1, 2);

    manager.clearViewers(true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(manager.getViewers().empty());
    // Observers are kept apart from viewers, so clearing the viewers leaves them registered.
    EXPECT_EQ(manager.getObservers().size(), 1u);

    observer.detachFromDataMgr();
    observer.detachFromDataMgr();
    EXPECT_TRUE(manager.getObservers().empty());
}

TEST_F(STDataMgrFacadeTest, EvaluatesExpressionsOverTheWorkingModel)
{
    working.setCellValue(wide, 0, 0, 300);
    // The mirror still holds 0 for this symbol, so 301 can only come from the working model.
    EXPECT_DOUBLE_EQ(manager.evaluate("wide + 1"), 301);
}

TEST_F(STDataMgrFacadeTest, IsCreatableByItsClassName)
{
    wxObject* made = wxCreateDynamicObject("STDataMgrFacade");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(STDataMgrBase)));
    // The caller owns what wxCreateDynamicObject() returns.
    delete made;
    EXPECT_EQ(wxString(working.GetClassInfo()->GetClassName()), "STDataModelBase");
}
