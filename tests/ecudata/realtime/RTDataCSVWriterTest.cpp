/*
 * Writes logs through the writer and compares the complete text with golden files or literals: a
 * title line, a line of column names, then one line per record. The order is setFileName, open,
 * addRecord, close, and failures are read from the results of open and close. The last case writes
 * no file and checks how the writer requests and releases its symbols at a manager.
 */
#include "ecudata/realtime/RTDataCSVWriter.h"

#include "ecudata/realtime/RTDataMgrFacade.h"

#include "TextLogTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using TextLogTestSupport::entry;
using TextLogTestSupport::golden;

namespace
{
// "int" truncates, "Int" is no integer type, a missing value is "---".
const std::vector<DatalogEntry> kEntries{entry("rpm", "RPM", "int", "%d"), entry("map", "MAP", "Int", "%.1f"),
                                         entry("afr", "AFR", "float", "%.2f"), entry("clt", "CLT", "int", "%4d")};

// Shared by the golden and the locale test, so both compare the same records with the same file.
std::string writeRecords(const wxString& path)
{
    RTDataCSVWriter writer(&kEntries);
    writer.setFileName(path);
    EXPECT_TRUE(writer.open());
    DoubleHash first;
    // Negative here and positive in the second record, because truncation gives -2 and 2 where
    // rounding down would give -3 and 2.
    first["rpm"] = -2.9;
    first["map"] = 101.3;
    first["afr"] = 14.7;
    first["clt"] = 80;
    writer.addRecord(first, true);
    // Leaves out "map" so that one column has no value in this record.
    DoubleHash second;
    second["rpm"] = 2.9;
    second["afr"] = 14.7;
    second["clt"] = -40.5;
    writer.addRecord(second, false);
    EXPECT_TRUE(writer.close());
    return TempDir::readText(path);
}
}

TEST(RTDataCSVWriterTest, RecordsMatchTheGoldenFile)
{
    TempDir dir;
    EXPECT_EQ(writeRecords(dir.file("log.txt")), golden("tab_text_records.txt"));
}

TEST(RTDataCSVWriterTest, NumbersKeepTheDecimalPointUnderAGermanLocale)
{
    TextLogTestSupport::GermanNumbers german;
    if (!german.active())
        GTEST_SKIP() << "no de_DE locale and none could be built";
    // Proves that the C library now prints a decimal comma; otherwise the comparison below would
    // pass without testing anything about the locale.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");
    TempDir dir;
    EXPECT_EQ(writeRecords(dir.file("log.txt")), golden("tab_text_records.txt"));
}

TEST(RTDataCSVWriterTest, NoEntriesGiveTheTitleAndEmptyLines)
{
    TempDir dir;
    // The writer is given a pointer to the list, so the list is declared first and outlives it.
    const std::vector<DatalogEntry> none;
    RTDataCSVWriter writer(&none);
    writer.setFileName(dir.file("empty.txt"));
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(TempDir::readText(dir.file("empty.txt")), golden("tab_text_no_entries.txt"));

    // Opening the same writer again replaces the old content: the expected text has one title, an
    // empty heading line and an empty record line. "rpm" is not among the columns, so its value
    // leaves no trace.
    ASSERT_TRUE(writer.open());
    DoubleHash values;
    values["rpm"] = 1000;
    writer.addRecord(values, true);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(TempDir::readText(dir.file("empty.txt")), "#QuorTune\n\n\n");
}

TEST(RTDataCSVWriterTest, BadFormatIsLoggedAndReplacedByThePlainConversion)
{
    // Capturing starts before the writer exists, so a message counts whether it is logged on
    // construction, on open or with a record.
    LogCapture log;
    // Used as given, "%s" would take an integer for a pointer, and "%d %n" would misread a double
    // and then store through a pointer that was never passed.
    const std::vector<DatalogEntry> entries{{"rpm", "RPM", "int", "%s"}, {"afr", "AFR", "float", "%d %n"}};
    TempDir dir;
    RTDataCSVWriter writer(&entries);
    writer.setFileName(dir.file("bad.txt"));
    ASSERT_TRUE(writer.open());
    DoubleHash values;
    values["rpm"] = 900.7;
    values["afr"] = 14.5;
    writer.addRecord(values, true);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(log.countContaining("does not suit its type"), 2u);
    // 900.7 is still truncated to 900, while 14.5 gets the six decimals of a plain "%f". A tab
    // follows each field, the last one included.
    EXPECT_EQ(TempDir::readText(dir.file("bad.txt")), "#QuorTune\nRPM\tAFR\t\n900\t14.500000\t\n");
}

TEST(RTDataCSVWriterTest, OpenFailsForAFileThatCannotBeCreated)
{
    TempDir dir;
    RTDataCSVWriter writer(&kEntries);
    // The directory "missing" is never created, so the file cannot be either.
    writer.setFileName(dir.file("missing/log.txt"));
    EXPECT_FALSE(writer.open());
    DoubleHash values;
    // Without an open file a record must do no harm, and close has nothing to report.
    writer.addRecord(values, true);
    EXPECT_TRUE(writer.close());
}

TEST(RTDataCSVWriterTest, WriteFailuresReachTheCaller)
{
    // This device can be opened, but writes to it fail as on a full disk. Not every platform has
    // it.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    RTDataCSVWriter writer(&kEntries);
    writer.setFileName("/dev/full");
    // The title line may sit in the stream's buffer; the failure shows at the latest at close.
    if (writer.open())
    {
        DoubleHash values;
        values["rpm"] = 1;
        // At 15 bytes or more per record this makes at least 30000 bytes, more than a usual stream
        // buffer holds. Writes therefore fail while records are still being added, and close has
        // to report that earlier failure as well.
        for (int i = 0; i < 2000; ++i)
            writer.addRecord(values, true);
        EXPECT_FALSE(writer.close());
    }
}

TEST(RTDataCSVWriterTest, RequestsItsColumnsOnceAndReleasesThem)
{
    RTDataMgrFacade manager(nullptr);
    {
        RTDataCSVWriter writer(&kEntries);
        writer.m_manager = &manager;
        manager.registerViewer(&writer);
        writer.registerSymbols();
        // A repeated call must not raise the use count. After a release, though, registering has
        // to request the symbols again, which the check on "afr" shows.
        writer.registerSymbols();
        EXPECT_EQ(manager.getUseCount("rpm"), 1);
        EXPECT_EQ(manager.getUseCount("clt"), 1);
        writer.unregisterSymbols();
        EXPECT_EQ(manager.getUseCount("rpm"), 0);
        writer.registerSymbols();
        EXPECT_EQ(manager.getUseCount("afr"), 1);
    }
    // The destructor left the manager.
    EXPECT_EQ(manager.getUseCount("afr"), 0);
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 0);
}
