/*
 * Checks the recorder that writes spark samples to a tab-separated text file. A test hands value
 * sets to refresh(), which takes the values at once but leaves the writing to an event of the
 * recorder; the line reaches the file when those events are processed, by record() or by
 * EventPump. The first kWarmUp sets are swallowed, so most tests call warmUp() before they record.
 * Results are read back from the file on disk, where two header lines come before the samples.
 */
#include "tuning/sparktest/WriteInFileByTime.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/LiveValue.h"
#include "foundation/common/UserLog.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using ValueSet = std::map<std::string, double>;
using Fields = std::vector<std::string>;

// Sixteen names, which the Column values below number in this order, so the two must change
// together.
const char* const kColumnLine = "time\tSpark\tSparkW\tSpark_ch2\tSparkW_ch2\trpm\tdwell\tdwell_ch2\tmissing\t"
                                "missingRatio\tmissing_ch2\tmissingRatio_ch2\tpw_ch1\tpw_ch2\tdwell_pos_ch1\t"
                                "dwell_pos_ch2";

// Column numbers of the sample lines.
enum Column
{
    TIME,
    SPARK,
    SPARKW,
    SPARK2,
    SPARKW2,
    RPM,
    DWELL,
    DWELL2,
    MISSING,
    MISSING_RATIO,
    MISSING2,
    MISSING_RATIO2,
    PW,
    PW2,
    DWELL_POS,
    DWELL_POS2
};

// Month 12, day 16, year 26, then 14, 05 and 09: no two parts are alike, so a swapped order in the
// file name would show.
const wxDateTime kCreated(16, wxDateTime::Dec, 2026, 14, 5, 9);

// A line that ends in a tab gives no empty last field, so an empty last column would show up as 15
// fields instead of 16.
Fields fieldsOf(const std::string& line)
{
    Fields fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// A recorder in a fresh program tree; the sets it records go through the warm-up first.
class WriteInFileByTimeTest : public ::testing::Test
{
protected:
    // With true the path ends in a separator, which lets the tests append a file name directly.
    static wxString logsDir() { return DirHelper::getDir(DirHelper::DIR_LOGS, true); }

    std::unique_ptr<WriteInFileByTime> makeRecorder(const wxDateTime& created = kCreated)
    {
        return std::make_unique<WriteInFileByTime>(created);
    }
    // Sends the table as it stands, so values set before the call go through the warm-up. Events
    // are not processed here; a test that wants to see that nothing was queued has to pump them
    // itself.
    void warmUp(WriteInFileByTime& recorder)
    {
        for (int i = 0; i < WriteInFileByTime::kWarmUp; ++i)
            recorder.refresh(&table);
    }
    // One set from the consumer thread, and its line written on the GUI thread before the next.
    void record(WriteInFileByTime& recorder, const ValueSet& set)
    {
        // Names from the set before would otherwise stay in the table, among them those that
        // refresh() adds with 0.
        table.clear();
        for (const auto& entry : set)
            table[entry.first] = entry.second;
        recorder.refresh(&table);
        // Without this the line would still be waiting as an event when the test reads the file.
        recorder.ProcessPendingEvents();
    }
    static std::string text(const WriteInFileByTime& recorder) { return TempDir::readText(recorder.getFilePath()); }
    static std::vector<std::string> lines(const WriteInFileByTime& recorder) { return textLines(text(recorder)); }
    static Fields lastLine(const WriteInFileByTime& recorder) { return fieldsOf(lines(recorder).back()); }

    SettingsDir tree;
    DoubleHash table;
};

TEST_F(WriteInFileByTimeTest, StartsAFileInTheLogsFolderNamedAfterTheTimeOfCreation)
{
    // Set up before the recorder, since the message comes from its constructor.
    LogCapture log;
    const auto recorder = makeRecorder();
    const wxString expected = logsDir() + "test12_16_26_14_05_09.txt";
    EXPECT_EQ(recorder->getFilePath(), expected);
    EXPECT_TRUE(recorder->isFileOpen());
    EXPECT_EQ(text(*recorder), std::string("#k5GUI\n") + kColumnLine + "\n");
    EXPECT_EQ(fieldsOf(kColumnLine).size(), 16u);
    EXPECT_TRUE(log.contains("WriteInFileByTime::WriteInFileByTime() file name " + expected));
}

TEST_F(WriteInFileByTimeTest, TheRecorderOfTheMenuIsNamedAfterNow)
{
    // The clock may move on to the next second while the recorder is created, so the name of
    // either moment is accepted.
    const wxDateTime before = wxDateTime::Now();
    WriteInFileByTime recorder;
    const wxDateTime after = wxDateTime::Now();
    const wxString name = wxFileName(recorder.getFilePath()).GetFullName();
    EXPECT_TRUE(name == WriteInFileByTime::baseNameFor(before) + ".txt" ||
                name == WriteInFileByTime::baseNameFor(after) + ".txt")
        << name;
    EXPECT_EQ(wxFileName(recorder.getFilePath()).GetPath(wxPATH_GET_SEPARATOR), logsDir());
}

TEST_F(WriteInFileByTimeTest, RecordersOfOneSecondEachGetAFileAndNoneTakesOverAnother)
{
    const wxString first = logsDir() + "test12_16_26_14_05_09.txt";
    // Something already there under the names: a file and a link to a file elsewhere.
    TempDir elsewhere;
    const wxString target = elsewhere.file("target.txt");
    TempDir::writeText(target, "keep me\n");
    TempDir::writeText(first, "earlier samples\n");
    // The link takes up the second name. A recorder that opened it for writing would change
    // target.txt, which the check further down would reveal.
    ASSERT_EQ(::symlink(target.fn_str(), (logsDir() + "test12_16_26_14_05_09-2.txt").fn_str()), 0);

    const auto a = makeRecorder();
    const auto b = makeRecorder();
    // The plain name and -2 are taken, so the first recorder gets -3. Its own file then blocks
    // that name for the second one, created with the same time, which moves on to -4.
    EXPECT_EQ(a->getFilePath(), logsDir() + "test12_16_26_14_05_09-3.txt");
    EXPECT_EQ(b->getFilePath(), logsDir() + "test12_16_26_14_05_09-4.txt");
    EXPECT_EQ(TempDir::readText(first), "earlier samples\n");
    EXPECT_EQ(TempDir::readText(target), "keep me\n");
    warmUp(*a);
    record(*a, {{"phase", 5}});
    // Two header lines and one sample here, while the other recorder's file keeps just its two
    // header lines.
    EXPECT_EQ(lines(*a).size(), 3u);
    EXPECT_EQ(lines(*b).size(), 2u);
}

TEST_F(WriteInFileByTimeTest, TheFirstHundredSetsWriteNothingAndTheNextIsTheFirstLine)
{
    const auto recorder = makeRecorder();
    table["phase"] = 42;
    warmUp(*recorder);
    // Gives a line wrongly queued during the warm-up the time to reach the file.
    EventPump::forMs(20);
    ASSERT_EQ(lines(*recorder).size(), 2u);
    record(*recorder, {{"phase", 43}, {"missing", 1}});
    const std::vector<std::string> all = lines(*recorder);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "#k5GUI");
    EXPECT_EQ(all[1], kColumnLine);
    const Fields first = fieldsOf(all[2]);
    EXPECT_EQ(first[SPARK], "43");
    // The warm-up sets count nowhere.
    EXPECT_EQ(first[MISSING], "1");
    // The share is out of 50 from the start, not out of the sets seen so far: 1 of 50 is 2
    // percent.
    EXPECT_EQ(first[MISSING_RATIO], "2");
}

TEST_F(WriteInFileByTimeTest, EveryColumnComesFromItsValueTruncatedTowardZero)
{
    const auto recorder = makeRecorder();
    warmUp(*recorder);
    record(*recorder, {{"phase", 359.9},
                       {"phase2", 150.5},
                       {"rpm", 3000.99},
                       {"dwell", 2500.2},
                       {"dwell2", -7.8},
                       {"missing", 0.4},
                       {"missing2", 1},
                       {"pulse_width", 812.7},
                       {"pulse_width2", 640},
                       {"Dphase", 301},
                       {"Dphase2", -12.3},
                       // Names the line has no column for.
                       {"pw", 1},
                       {"sparkPos", 9}});
    const Fields fields = lastLine(*recorder);
    ASSERT_EQ(fields.size(), 16u);
    EXPECT_TRUE(std::regex_match(fields[TIME], std::regex("[0-5][0-9]\\.[0-9]{3}"))) << fields[TIME];
    // The time differs from run to run, so it is checked by its pattern above and then taken over
    // as it is. In the SparkW columns 359 folds to 218, while 150 lies within the band and stays.
    const Fields expected = {fields[TIME], "359", "218", "150", "150", "3000", "2500", "-7",
                             // 0.4 is no missing spark; the ring keeps its 0 too.
                             "0", "0", "1", "2", "812", "640", "301", "-12"};
    EXPECT_EQ(fields, expected);
}

TEST_F(WriteInFileByTimeTest, AbsentValuesAreZeroAndJoinTheValueSet)
{
    const auto recorder = makeRecorder();
    warmUp(*recorder);
    record(*recorder, {{"phase", 200}});
    const Fields fields = lastLine(*recorder);
    EXPECT_EQ(fields[SPARK2], "0");
    // An absent phase goes through the folding like any other value, and 0 folds to 117.
    EXPECT_EQ(fields[SPARKW2], "117");
    EXPECT_EQ(fields[RPM], "0");
    EXPECT_EQ(fields[DWELL_POS2], "0");
    // Viewers served after this one find the names it read.
    for (const char* name : {"phase2", "rpm", "dwell", "dwell2", "missing", "missing2", "pulse_width", "pulse_width2",
                             "Dphase", "Dphase2"})
    {
        // This has to come first and end the test on failure, because table[name] would itself add
        // a missing name with 0.
        ASSERT_EQ(table.count(name), 1u) << name;
        EXPECT_EQ(table[name], 0.0) << name;
    }
}

// A set with a lost input's mark is no sample: no line, and no missing spark counted from it.
TEST_F(WriteInFileByTimeTest, ASetOfALostInputWritesNoLine)
{
    const auto recorder = makeRecorder();
    warmUp(*recorder);
    record(*recorder, {{"phase", 200}, {"rpm", 900}});
    const size_t before = lines(*recorder).size();
    for (const char* lost : {"phase", "rpm", "missing", "missing2", "Dphase2"})
    {
        SCOPED_TRACE(lost);
        table.clear();
        table["phase"] = 201;
        table["rpm"] = 900;
        // Set last, so that it replaces the good phase or rpm when one of those is the lost input.
        table[lost] = LiveValue::kNone;
        recorder->refresh(&table);
        EventPump::forMs(5);
        EXPECT_EQ(lines(*recorder).size(), before);
    }
    record(*recorder, {{"phase", 202}, {"rpm", 910}});
    ASSERT_EQ(lines(*recorder).size(), before + 1);
    const Fields fields = lastLine(*recorder);
    EXPECT_EQ(fields[SPARK], "202");
    EXPECT_EQ(fields[RPM], "910");
    // Had a mark in missing or missing2 been taken for a missing spark, the counts and shares of
    // this line would not be 0.
    EXPECT_EQ(fields[MISSING], "0");
    EXPECT_EQ(fields[MISSING_RATIO], "0");
    EXPECT_EQ(fields[MISSING2], "0");
    EXPECT_EQ(fields[MISSING_RATIO2], "0");
}

TEST_F(WriteInFileByTimeTest, PhasesFoldIntoTheSparkWBand)
{
    // The expected values follow one rule. A phase is first reduced by whole turns, keeping its
    // sign: 400 becomes 40, -400 becomes -40, 719 becomes 359. From 130 to 230 it stays as it is.
    // Outside, a tenth of the distance to the nearer edge, remainder dropped, is carried beyond
    // that edge: 359 is 129 above 230, so 230 - 12 = 218; 0 is 130 below 130, so 130 - 13 = 117;
    // -40 gives 130 - 17 = 113.
    const std::pair<double, const char*> cases[] = {
        {0, "117"},   {100, "127"}, {129, "130"}, {130, "130"}, {180, "180"}, {230, "230"}, {231, "230"},
        {235, "230"}, {239, "230"}, {240, "229"}, {300, "223"}, {359, "218"}, {360, "117"}, {400, "121"},
        {-10, "116"}, {-400, "113"}, {719, "218"},
    };
    const auto recorder = makeRecorder();
    warmUp(*recorder);
    for (const auto& c : cases)
    {
        record(*recorder, {{"phase", c.first}, {"phase2", c.first}});
        const Fields fields = lastLine(*recorder);
        EXPECT_EQ(fields[SPARKW], c.second) << "phase " << c.first;
        EXPECT_EQ(fields[SPARKW2], c.second) << "phase2 " << c.first;
        EXPECT_EQ(WriteInFileByTime::foldPhase(static_cast<long>(c.first)), std::stol(c.second));
    }
}

TEST_F(WriteInFileByTimeTest, MissingSparksAreCountedAndTheirShareOfTheLastFiftyFollowsThem)
{
    const auto recorder = makeRecorder();
    warmUp(*recorder);
    // Size of the file so far; what lies beyond it after the next set must be exactly one line.
    size_t bytes = text(*recorder).size();
    // Channel 1 misses 60 sparks and then none; channel 2 misses every other one.
    for (int sample = 1; sample <= 75; ++sample)
    {
        const bool missing = sample <= 60;
        const bool missing2 = sample % 2 == 0;
        record(*recorder, {{"missing", missing ? 1 : 0}, {"missing2", missing2 ? 1 : 0}});
        // Each line is on disk whole as soon as it is written.
        const std::string now = text(*recorder);
        ASSERT_EQ(now.back(), '\n');
        ASSERT_EQ(textLines(now.substr(bytes)).size(), 1u) << "sample " << sample;
        bytes = now.size();

        const Fields fields = lastLine(*recorder);
        // The share climbs by 2 for each miss until the window of 50 is full of them at sample 50,
        // stays at 100 up to sample 60, then loses 2 for each good spark that pushes out a miss.
        // At sample 75 the window holds samples 26 to 75 with 35 misses, hence 70.
        const int ratio = sample <= 50 ? 2 * sample : sample <= 60 ? 100 : 100 - 2 * (sample - 60);
        EXPECT_EQ(fields[MISSING], std::to_string(std::min(sample, 60))) << "sample " << sample;
        EXPECT_EQ(fields[MISSING_RATIO], std::to_string(ratio)) << "sample " << sample;
        EXPECT_EQ(fields[MISSING2], std::to_string(sample / 2)) << "sample " << sample;
        // Every second spark missing makes 25 of any 50 in a row, so the share stops at 50 while
        // the count goes on to 37.
        const int ratio2 = 2 * std::min(sample / 2, 25);
        EXPECT_EQ(fields[MISSING_RATIO2], std::to_string(ratio2)) << "sample " << sample;
    }
}

TEST_F(WriteInFileByTimeTest, SetsFromAWorkerThreadBecomeLinesInTheirOrder)
{
    const auto recorder = makeRecorder();
    // One hash serves all the sets and the events are handled only after join(), so refresh() has
    // to take its values before it returns. A recorder that kept the pointer instead could not
    // write a different phase on each line.
    std::thread worker([&] {
        DoubleHash values;
        for (int i = 0; i < WriteInFileByTime::kWarmUp + 300; ++i)
        {
            values["phase"] = i;
            recorder->refresh(&values);
        }
    });
    worker.join();
    ASSERT_TRUE(EventPump::until([&] { return lines(*recorder).size() == 302u; }));
    const std::vector<std::string> all = lines(*recorder);
    // The set with phase kWarmUp is the first one written, and it stands at index 2, after the
    // header lines.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(fieldsOf(all[static_cast<size_t>(i) + 2])[SPARK], std::to_string(i + WriteInFileByTime::kWarmUp));
}

TEST_F(WriteInFileByTimeTest, WithoutAPlaceForTheFileTheUserIsToldAndRecordingGoesOnHarmlessly)
{
    RecordingUserLogWindow window;
    UserLog::setWindow(&window, 5);
    // The logs folder has become a plain file.
    const wxString folder = DirHelper::getDir(DirHelper::DIR_LOGS);
    // wxRmdir() needs an empty folder, so this has to come before any recorder puts a file there.
    ASSERT_TRUE(wxRmdir(folder));
    TempDir::writeText(folder, "not a folder\n");
    {
        // The inner block ends the recorder while the window is still set, so a message from its
        // destructor would be counted too.
        const auto recorder = makeRecorder();
        EXPECT_FALSE(recorder->isFileOpen());
        EXPECT_TRUE(recorder->getFilePath().empty());
        warmUp(*recorder);
        for (int i = 0; i < 5; ++i)
            record(*recorder, {{"phase", i}, {"missing", 1}});
    }
    UserLog::clearWindow();
    // One message in all: the five samples that follow must not each repeat it.
    EXPECT_EQ(window.countContaining("The spark samples cannot be recorded"), 1u);
    EXPECT_EQ(TempDir::readText(folder), "not a folder\n");
}
}
