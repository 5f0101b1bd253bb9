// What the user is told of a burn: heard taken only after live frames sent after it, not known
// while the link is down or the ECU silent, and on the ECU's return what its pages hold.
#include "ManagerTestSupport.h"

#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecudata/staticdata/CutLinkReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Told
{
    CutLinkReport::Outcome outcome;
    wxString text;
};

struct Notice
{
    wxString title;
    wxString text;
    bool failed;
};

class CutLinkReportTest : public ManagerFixture
{
protected:
    CutLinkReportTest() : report(*manager.getCutLinkReport())
    {
        report.setFrames([this] { return &frames; });
        report.setClock([this] { return clock; });
        report.setNotice([this](const wxString& title, const wxString& text, bool failed) {
            notices.push_back({title, text, failed});
        });
        manager.setOnline(true);
    }

    // Sends the value, burns while live data flows, and follows the burn; false when no burn
    // is watched.
    bool sendAndBurn(const Symbol& symbol, int row, int column, double value)
    {
        manager.setValue(symbol, row, column, value);
        manager.commitCell(symbol, row, column);
        framesHeard(1);
        manager.burn();
        const int token = report.follow(
            "Test", nullptr, [this](CutLinkReport::Outcome outcome, const wxString& text) {
                told.push_back({outcome, text});
            });
        return token != 0;
    }
    void framesHeard(int count)
    {
        for (int i = 0; i < count; ++i)
            frames.addPacket();
    }
    // The ECU's return: its pages in the mirror, then the manager online.
    void returns(const Symbol& symbol, int row, int column, double holds)
    {
        ecu.setCellValue(symbol, row, column, holds);
        manager.setOnline(true);
        report.refreshed();
    }
    static bool marked(const STDataCellMarks& marks, const char* name, int index)
    {
        const auto found = marks.find(name);
        return found != marks.end() && found->second.count(index) != 0;
    }

    RealtimeStatistics frames;
    long long clock = 1000;
    CutLinkReport& report;
    std::vector<Told> told;
    std::vector<Notice> notices;
};
} // namespace

TEST_F(CutLinkReportTest, ABurnIsBurnedOnlyOnceThreeFramesFollowIt)
{
    ASSERT_TRUE(sendAndBurn(wide, 0, 0, 258));
    // Up to two polls may be on the line when the burn is queued: their frames prove nothing.
    framesHeard(2);
    report.poll();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(report.isWatching());
    framesHeard(1);
    report.poll();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].outcome, CutLinkReport::TAKEN);
    EXPECT_EQ(told[0].text, "Burned: wide 258");
    EXPECT_FALSE(report.isWatching());
    EXPECT_FALSE(manager.hasPendingChanges());
    EXPECT_TRUE(notices.empty());
}

TEST_F(CutLinkReportTest, AnEcuSilentPastTheWaitLeavesTheBurnUnknownAndTheCellsWaitingForABurn)
{
    ASSERT_TRUE(sendAndBurn(wide, 0, 0, 258));
    EXPECT_TRUE(manager.getSentCells().empty());
    clock += CutLinkReport::kHeardWaitMs - 1;
    report.poll();
    EXPECT_TRUE(told.empty());
    clock += 1;
    report.poll();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].outcome, CutLinkReport::SILENT);
    EXPECT_EQ(told[0].text,
              "Not known to be burned: the ECU did not answer after the burn of wide 258. They wait for a burn: "
              "press Burn again.");
    EXPECT_TRUE(marked(manager.getSentCells(), "wide", 0));
    // No return is awaited: the link never went.
    EXPECT_FALSE(report.isAwaitingReturn());
}

struct ReturnCase
{
    const char* what;
    // What the ECU's pages hold for the cell on its return.
    double holds;
    const char* text;
    bool sent;
    bool changed;
};

class CutLinkReportReturnTest : public CutLinkReportTest, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P(CutLinkReportReturnTest, TheReturnSaysWhatTheEcuHoldsAndLeavesTheCellsAsItHoldsThem)
{
    const ReturnCase& c = GetParam();
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(sendAndBurn(wide, 0, 0, 258));
    manager.setOnline(false);
    report.poll();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].outcome, CutLinkReport::CUT);
    EXPECT_EQ(told[0].text,
              "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of wide 258. Once "
              "the ECU is back, its pages are read again and you are told what it holds.");
    EXPECT_TRUE(report.isAwaitingReturn());
    // Offline refreshes are no return.
    report.refreshed();
    EXPECT_EQ(told.size(), 1u);

    returns(wide, 0, 0, c.holds);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].outcome, CutLinkReport::BACK);
    EXPECT_EQ(told[1].text, c.text);
    EXPECT_FALSE(report.isAwaitingReturn());
    EXPECT_EQ(marked(manager.getSentCells(), "wide", 0), c.sent);
    EXPECT_EQ(marked(manager.getChangedCells(), "wide", 0), c.changed);
    // The user's value stays in the working model either way.
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 258);
    // Told once: the next refresh says nothing more.
    report.refreshed();
    EXPECT_EQ(told.size(), 2u);
    EXPECT_TRUE(notices.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Returns, CutLinkReportReturnTest,
    ::testing::Values(ReturnCase{"kept: it holds the value, not known to be burned", 258,
                                 "The ECU is back and holds wide 258, but it was not heard to take the burn: press Burn "
                                 "so that it keeps them when it is switched off.",
                                 true, false},
                      ReturnCase{"lost: it came back with what it had burned", 7,
                                 "Not burned: the link to the ECU was lost before the ECU took wide 258. The ECU is "
                                 "back and holds wide 7; your values are kept as unsent edits: press Burn in a window "
                                 "that shows them to send and burn them.",
                                 false, true}));

TEST_F(CutLinkReportTest, AReturnWithSomeCellsHeldAndOthersLostNamesEach)
{
    manager.setValue(wide, 0, 0, 258);
    manager.commitCell(wide, 0, 0);
    ASSERT_TRUE(sendAndBurn(table, 1, 2, 9));
    manager.setOnline(false);
    report.poll();
    ecu.setCellValue(table, 1, 2, 4);
    returns(wide, 0, 0, 258);
    ASSERT_EQ(told.size(), 2u);
    // table[6]: row 1, column 2 of a table four cells wide.
    EXPECT_EQ(told[1].text, "The ECU is back and holds wide 258, but it was not heard to take the burn: press Burn so "
                            "that it keeps them when it is switched off.\nNot burned: the link to the ECU was lost "
                            "before the ECU took table[6] 9. The ECU is back and holds table[6] 4; your values are "
                            "kept as unsent edits: press Burn in a window that shows them to send and burn them.");
    EXPECT_TRUE(marked(manager.getSentCells(), "wide", 0));
    EXPECT_TRUE(marked(manager.getChangedCells(), "table", 6));
    EXPECT_FALSE(marked(manager.getSentCells(), "table", 6));
}

TEST_F(CutLinkReportTest, AFollowerThatHandedOverHasTheReturnToldByTheNoticeInItsWords)
{
    manager.setValue(wide, 0, 0, 258);
    manager.commitCell(wide, 0, 0);
    framesHeard(1);
    manager.burn();
    const int token = report.follow(
        "Wide window", [](const CutLinkReport::Cells& cells) { return wxString::Format("%zu wide", cells.size()); },
        [this](CutLinkReport::Outcome outcome, const wxString& text) { told.push_back({outcome, text}); });
    ASSERT_NE(token, 0);
    manager.setOnline(false);
    report.poll();
    ASSERT_EQ(told.size(), 1u);
    report.handOver(token);
    returns(wide, 0, 0, 258);
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Wide window");
    EXPECT_EQ(notices[0].text, "The ECU is back and holds 1 wide, but it was not heard to take the burn: press Burn "
                               "so that it keeps them when it is switched off.");
    EXPECT_FALSE(notices[0].failed);
}

TEST_F(CutLinkReportTest, SentCellsTheReturnedEcuLostBecomeUnsentEditsAndTheNoticeSaysSo)
{
    manager.setValue(wide, 0, 0, 258);
    manager.commitCell(wide, 0, 0);
    ASSERT_TRUE(marked(manager.getSentCells(), "wide", 0));
    manager.setOnline(false);
    returns(wide, 0, 0, 7);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Send");
    EXPECT_EQ(notices[0].text, "Not kept: the link to the ECU was lost after wide 258 had been sent, and the ECU is "
                               "back holding wide 7. Your values are kept as unsent edits: press Send or Burn in a "
                               "window that shows them to write them again.");
    EXPECT_TRUE(notices[0].failed);
    EXPECT_TRUE(marked(manager.getChangedCells(), "wide", 0));
    EXPECT_FALSE(marked(manager.getSentCells(), "wide", 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 258);
}

struct StoreCase
{
    const char* what;
    // Where the store commands that left were to keep the bytes; empty when none left.
    const char* tables;
    // The bytes the ECU's pages hold on its return, at offsets 10, 11 and 12 of page 2.
    std::vector<int> holds;
    const char* text;
    bool failed;
    // Something of the upload waits for a burn: the tool bar's Burn and Exit say so.
    bool unburned;
};

class CutLinkReportStoreTest : public CutLinkReportTest, public ::testing::WithParamInterface<StoreCase>
{
};

TEST_P(CutLinkReportStoreTest, ACutStoreIsToldFromTheBytesTheReturnedEcuHolds)
{
    const StoreCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // As the upload marks its bytes while it writes them.
    manager.setUnburnedUpload(true);
    manager.setOnline(false);
    report.storeCutOff("Config upload", {{2, 10, 0x11}, {2, 11, 0x22}, {2, 12, 0x33}}, c.tables);
    EXPECT_TRUE(report.isAwaitingReturn());
    for (size_t i = 0; i < c.holds.size(); ++i)
        ecu.setByte(static_cast<uint8_t>(c.holds[i]), 2, 10 + static_cast<int>(i), 0);
    manager.setOnline(true);
    report.refreshed();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Config upload");
    EXPECT_EQ(notices[0].text, c.text);
    EXPECT_EQ(notices[0].failed, c.failed);
    EXPECT_EQ(manager.hasUnburnedUpload(), c.unburned);
    EXPECT_FALSE(report.isAwaitingReturn());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, CutLinkReportStoreTest,
    ::testing::Values(StoreCase{"every byte", "table A and table B", {0x11, 0x22, 0x33},
                                "The ECU is back and holds the uploaded config, but it was not heard to store it into "
                                "table A and table B: upload the config again so that table A and table B keep it.",
                                false, true},
                      StoreCase{"none", "table A and table B", {0, 0, 0},
                                "Not burned: the link to the ECU was lost before the ECU stored the config. The ECU "
                                "is back and holds its earlier config: upload the config again.",
                                true, false},
                      StoreCase{"two of three", "table A and table B", {0x11, 0, 0x33},
                                "Not burned whole: the link to the ECU was lost before the ECU stored the config. The "
                                "ECU is back and holds 2 of the 3 bytes the upload wrote: upload the config again.",
                                true, true},
                      StoreCase{"every byte, no store sent", "", {0x11, 0x22, 0x33},
                                "The ECU is back and holds the uploaded config in its working memory only: no store "
                                "of it was sent, so it is lost when the ECU is switched off. Burn keeps it, or upload "
                                "the config again.",
                                true, true},
                      StoreCase{"none, no store sent", "", {0, 0, 0},
                                "Not burned: the link to the ECU was lost before the ECU stored the config. The ECU "
                                "is back and holds its earlier config: upload the config again.",
                                true, false}));

struct TemporaryCase
{
    const char* what;
    // The window gave the cell its own value (7) back while the ECU was away.
    bool givenBack;
    // The own value was burned when the window took the cell.
    bool ownBurned;
    // What the ECU's pages hold of the cell on its return.
    int holds;
    // The notice on the return; empty for none.
    const char* text;
    bool changed;
    bool sent;
    bool userChanges;
};

class CutLinkReportTemporaryTest : public CutLinkReportTest, public ::testing::WithParamInterface<TemporaryCase>
{
};

// A window's temporary value (an output test's 255) sent before the link went is never the
// user's value to send or burn again: the return says what the ECU holds of the cell, and only
// the own value given back can be a change of the user's.
TEST_P(CutLinkReportTemporaryTest, TheReturnTellsATemporaryValueApartFromTheUsers)
{
    const TemporaryCase& c = GetParam();
    SCOPED_TRACE(c.what);
    ecu.setCellValue(wide, 0, 0, 7);
    working.setCellValue(wide, 0, 0, 7);
    manager.setValue(wide, 0, 0, 255);
    manager.commitCell(wide, 0, 0);
    report.holdTemporarily("Output channels", "the test's hold of it", "wide", 0, 255, 7, c.ownBurned);
    EXPECT_FALSE(manager.hasUserChanges());
    manager.setOnline(false);
    if (c.givenBack)
    {
        manager.setValue(wide, 0, 0, 7);
        manager.commitCell(wide, 0, 0);
        report.giveBack("wide", 0, false);
    }
    returns(wide, 0, 0, c.holds);
    if (*c.text == '\0')
        EXPECT_TRUE(notices.empty()) << notices.front().text;
    else
    {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].title, "Output channels");
        EXPECT_EQ(notices[0].text, c.text);
    }
    EXPECT_EQ(marked(manager.getChangedCells(), "wide", 0), c.changed);
    EXPECT_EQ(marked(manager.getSentCells(), "wide", 0), c.sent);
    EXPECT_EQ(report.isHeldTemporarily("wide", 0), !c.givenBack);
    EXPECT_EQ(manager.hasUserChanges(), c.userChanges);
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), c.givenBack ? 7 : 255);
    // Told once: a later refresh says nothing more.
    report.refreshed();
    EXPECT_LE(notices.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, CutLinkReportTemporaryTest,
    ::testing::Values(
        TemporaryCase{"held, the ECU woke with the own value", false, true, 7,
                      "The ECU is back and holds wide 7: the test's hold of it was lost with the link, so the ECU "
                      "uses that value again.",
                      false, true, false},
        TemporaryCase{"held, the ECU still holds the temporary value", false, true, 255, "", false, true, false},
        TemporaryCase{"given back, the ECU holds the own burned value", true, true, 7,
                      "The ECU is back and holds wide 7, the value given back after the test's hold of it: nothing "
                      "of it is left to write or burn.",
                      false, false, false},
        TemporaryCase{"given back, the own value was not burned", true, false, 7,
                      "The ECU is back and holds wide 7, the value given back after the test's hold of it: it waits "
                      "for a burn, as it did before.",
                      false, true, true},
        TemporaryCase{"given back, the ECU still holds the temporary value", true, true, 255,
                      "The ECU is back and holds wide 255, not wide 7 given back after the test's hold of it: that "
                      "value is kept as an unsent edit: press Send in a window that shows it to write it.",
                      true, false, true}));

TEST_F(CutLinkReportTest, WithoutLiveDataFlowingNoBurnIsWatchedAndNothingIsSaid)
{
    // The live data stopped: its last frame is older than any burn could be heard by.
    manager.setValue(wide, 0, 0, 258);
    manager.commitCell(wide, 0, 0);
    manager.burn();
    EXPECT_FALSE(report.isWatching());
    EXPECT_EQ(report.follow("Test", nullptr, [this](CutLinkReport::Outcome outcome, const wxString& text) {
        told.push_back({outcome, text});
    }),
              0);
    manager.setOnline(false);
    report.poll();
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(report.isAwaitingReturn());
}

TEST_F(CutLinkReportTest, ANewInputForgetsWhatACutBurnLeftToCheck)
{
    ASSERT_TRUE(sendAndBurn(wide, 0, 0, 258));
    manager.setOnline(false);
    report.poll();
    ASSERT_TRUE(report.isAwaitingReturn());
    manager.resetInput();
    EXPECT_FALSE(report.isAwaitingReturn());
    returns(wide, 0, 0, 7);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(CutLinkReportTest, TakingTheEcusPagesOnItsReturnTellsWhatItHoldsAndLeavesNoEditBehind)
{
    ASSERT_TRUE(sendAndBurn(wide, 0, 0, 258));
    manager.setOnline(false);
    report.poll();
    // Back with what it had burned; the user takes the ECU's pages before any refresh.
    ecu.setCellValue(wide, 0, 0, 7);
    manager.setOnline(true);
    manager.revertAll();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].outcome, CutLinkReport::BACK);
    EXPECT_FALSE(report.isAwaitingReturn());
    EXPECT_DOUBLE_EQ(static_cast<double>(manager.getValue(wide, 0, 0)), 7);
    EXPECT_FALSE(manager.hasPendingChanges());
    report.refreshed();
    EXPECT_FALSE(manager.hasPendingChanges());
    EXPECT_EQ(told.size(), 2u);
}
