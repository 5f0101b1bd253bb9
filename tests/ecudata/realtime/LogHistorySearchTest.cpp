/*
 * Checks how a search turns one verdict per record into ranges of matching records, first with
 * verdicts fed by hand, then with a pass over a loaded log that evaluates the expression. Ranges
 * are half-open: the end is the index after the last match. A run is closed by the first record
 * that does not match or by the record whose index is the last one given to the constructor.
 */
#include "ecudata/realtime/LogHistorySearch.h"

#include "LogHistoryTestSupport.h"

#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Feeds one verdict per record, '1' a match, records first, first + 1, ... in order.
void feed(LogHistorySearch& search, const std::string& verdicts, int first = 0)
{
    for (size_t i = 0; i < verdicts.size(); ++i)
    {
        DoubleHash values;
        // The search takes its position from this value and not from the number of calls, so a
        // feed may start anywhere.
        values["rtidx"] = first + static_cast<int>(i);
        values["rpm"] = 1000;
        search.addRecord(values, verdicts[i] == '1');
    }
}
}

TEST(LogHistorySearchTest, EachRunOfMatchesBecomesOneRangeThatEndsAfterIt)
{
    // In "1100100000001" record 2 closes {0, 2}, record 5 closes {4, 5}, and record 12 is both a
    // match and the last record, so it closes {12, 13} itself.
    const struct
    {
        const char* name;
        std::string verdicts;
        Ranges expected;
    } rows[] = {
        {"all match", "1111111111111", {{0, 13}}},
        {"only the first", "1000000000000", {{0, 1}}},
        {"3 to 5 and 9 to the last", "0001110001111", {{3, 6}, {9, 13}}},
        {"only the last", "0000000000001", {{12, 13}}},
        {"a run on the last after closed ones", "1100100000001", {{0, 2}, {4, 5}, {12, 13}}},
        {"a single record, matching", "1", {{0, 1}}},
        {"a single record, not matching", "0", {}},
        {"none", "0000000000000", {}},
        {"alternating", "1010101", {{0, 1}, {2, 3}, {4, 5}, {6, 7}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        RangeList list;
        LogHistorySearch search("rpm > 50", static_cast<int>(row.verdicts.size()) - 1, &list);
        feed(search, row.verdicts);
        EXPECT_EQ(rangesOf(list), row.expected);
        EXPECT_EQ(&search.getResults(), &list);
    }
}

TEST(LogHistorySearchTest, APassThatDoesNotStartAtZeroKeepsItsIndexesAndTheLastRecordCounts)
{
    RangeList list;
    LogHistorySearch search("", 120, &list);
    // Records 114 to 120: the run from 115 ends at 118, the first miss, and 120 closes its own run
    // as the last record.
    feed(search, "0111001", 114);
    EXPECT_EQ(rangesOf(list), (Ranges{{115, 118}, {120, 121}}));
}

TEST(LogHistorySearchTest, WithoutAListTheRangesAreItsOwnAndAnOpenRunGivesNothing)
{
    // With 9 as the last index, feeding stops short of it. The run from 1 is closed by record 3,
    // but the one from 4 meets neither a miss nor record 9.
    LogHistorySearch search("", 9, nullptr);
    // A pass stopped at record 5: the run open there is never closed.
    feed(search, "011011");
    EXPECT_EQ(rangesOf(search.getResults()), (Ranges{{1, 3}}));
    EXPECT_TRUE(search.m_valueExpression.empty());
}

TEST(LogHistorySearchTest, TheIndexIsTheRoundedUpRecordIndexAndRecordsPastTheLastAreNotTaken)
{
    RangeList list;
    LogHistorySearch search("", 3, &list);
    const std::vector<std::pair<double, bool>> records = {{-0.5, true}, {0.2, false}, {2.0, true}, {2.7, true}, {4, true}, {5, false}};
    for (const auto& record : records)
    {
        DoubleHash values;
        values["rtidx"] = record.first;
        search.addRecord(values, record.second);
    }
    // -0.5 is record 0, 0.2 record 1, 2.7 record 3, the last; 4 and 5 lie past it.
    EXPECT_EQ(rangesOf(list), (Ranges{{0, 1}, {2, 4}}));

    // Without "rtidx" every record counts as record 0.
    RangeList missing;
    // The last index is 0 too, so this single record opens the run and closes it at once.
    LogHistorySearch bare("", 0, &missing);
    bare.addRecord(DoubleHash(), true);
    EXPECT_EQ(rangesOf(missing), (Ranges{{0, 1}}));
}

TEST(LogHistorySearchTest, APassOverALogFindsTheRecordsWhereTheExpressionHolds)
{
    using namespace LogHistoryTestSupport;
    TempDir dir;
    HistoryRig rig;
    const wxString path = dir.file("log.quorlog");
    // rpm = 1000 + 10 i for 40 records.
    writeLog(path, evenLog(40, 10));
    // Requested before the load, so that rpm is among the values the pass works out for the
    // expression.
    rig.request({"rpm"});
    ASSERT_TRUE(rig.history.loadFromFile(path));

    // Record 3 has rpm 1030 and record 6 has 1060, the only ones between 1025 and 1065 with those
    // from 4 to 5, hence {3, 7}. An empty expression matches each record of the pass.
    const struct
    {
        const char* expression;
        int first;
        int last;
        Ranges expected;
    } rows[] = {
        {"(rpm > 1025) & (rpm < 1065)", 0, 39, {{3, 7}}},
        {"rpm > 1355", 0, 39, {{36, 40}}},
        {"rpm > 1385", 0, 39, {{39, 40}}},
        {"rpm < 1000", 0, 39, {}},
        {"", 10, 12, {{10, 13}}},
        {"rpm > 0", 5, 5, {{5, 6}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        RangeList list;
        // Takes the end of the pass as its last index; the two must agree, or a run still open at
        // the end would not be closed.
        LogHistorySearch search(row.expression, row.last, &list);
        rig.history.registerLogFilter(&search);
        rig.history.processFilter(row.first, row.last);
        // The search is destroyed at the end of each turn, so the history, which lives on, must
        // let go of it first.
        rig.history.unregisterLogFilter(&search);
        EXPECT_EQ(rangesOf(list), row.expected);
    }
}
