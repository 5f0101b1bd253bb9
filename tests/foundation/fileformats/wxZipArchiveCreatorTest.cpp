/*
 * Packs files and texts into zip archives and lets the command line unzip judge the result, so
 * popen and an installed unzip are needed. A creator works through a list of entries either step
 * by step in the calling thread, through pack(), or in the background after start(). Its progress
 * events wait in the queue of a Recorder until deliver() is called, which has to happen before a
 * test looks at them. Two tests drive the creator into a failure, and the last one reads the entry
 * classes directly, without a creator.
 */
#include "foundation/fileformats/wxZipArchiveCreator.h"

#include "foundation/events/ProgressEvent.h"
#include "foundation/fileformats/wxZipDataEntryFile.h"
#include "foundation/fileformats/wxZipDataEntryString.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Collects the progress events that reach it through its queue.
class Recorder : public wxEvtHandler
{
public:
    Recorder() { Bind(wxEVT_PROGRESS, &Recorder::onProgress, this); }

    // Delivers everything queued so far, as the event loop would.
    void deliver()
    {
        // One call of ProcessPendingEvents() handles a single event, hence the loop. The queue
        // pointer is null until a first event has been queued.
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }

    std::vector<ProgressEvent> events;

private:
    void onProgress(ProgressEvent& event) { events.push_back(event); }
};

// What a command prints, and its exit status.
std::pair<int, std::string> run(const wxString& command)
{
    std::string output;
    FILE* pipe = popen(command.utf8_str(), "r");
    if (!pipe)
        return {-1, output};
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // pclose() gives the wait status, not the plain exit code, but 0 still means that the command
    // ended normally with exit code 0. The pipe is read to its end first, so the command can't
    // block on a full pipe.
    return {pclose(pipe), output};
}

wxString quoted(const wxString& path)
{
    // Single quotes keep the shell from splitting or expanding the path. The path itself must not
    // contain one, as it would end the quoting.
    return "'" + path + "'";
}

bool archiveIsValid(const wxString& zip)
{
    // unzip also exits with a non-zero status for mere warnings, so an archive has to pass without
    // any. The empty archive below is therefore checked by its bytes instead.
    return run("unzip -tqq " + quoted(zip) + " 2>&1").first == 0;
}

std::string entryNames(const wxString& zip)
{
    // Names come one per line in archive order, so a comparison with this text checks the order of
    // the entries too.
    return run("unzip -Z1 " + quoted(zip) + " 2>/dev/null").second;
}

std::string entryData(const wxString& zip, const wxString& name)
{
    return run("unzip -p " + quoted(zip) + " " + quoted(name)).second;
}

// Stands in for the background run: process() is called until it returns false, then finished()
// once. The final event with the result is expected after this, even when the archive failed.
void pack(wxZipArchiveCreator& creator)
{
    while (creator.process())
    {
    }
    creator.finished();
}

long longAt(const ProgressEvent& e, int key)
{
    // No test expects -99, so a missing key shows up as a wrong number and is not mistaken for a
    // real 0.
    return e.getValue(key, wxVariant(-99L)).GetLong();
}
}

TEST(wxZipArchiveCreatorTest, PacksFilesAndTextsThatUnzipAccepts)
{
    TempDir dir;
    const wxString file = dir.file("a.txt");
    TempDir::writeText(file, "alpha\n");
    const wxString zip = dir.file("report.zip");

    ZipDataEntryArray entries;
    entries.Add(new wxZipDataEntryFile(file, "other"));
    entries.Add(new wxZipDataEntryFile(file, ""));
    entries.Add(new wxZipDataEntryString(wxString::FromUTF8("Zündzeitpunkt 12° \xE2\x82\xAC"), "msg.txt"));
    // This file is never created. The entry must be left out without making the archive fail,
    // which is why three names are expected below for four entries.
    entries.Add(new wxZipDataEntryFile(dir.file("missing.log"), "logs"));
    {
        // Without an event handler the creator still has to do its work; there is just nobody to
        // tell.
        wxZipArchiveCreator creator(zip, entries, nullptr);
        EXPECT_TRUE(wxFileName::FileExists(zip));
        pack(creator);
        EXPECT_FALSE(creator.hasFailed());
    }
    EXPECT_TRUE(archiveIsValid(zip));
    EXPECT_EQ(entryNames(zip), "other/a.txt\na.txt\nmsg.txt\n");
    EXPECT_EQ(entryData(zip, "other/a.txt"), "alpha\n");
    EXPECT_EQ(entryData(zip, "msg.txt"), "Z\xC3\xBCndzeitpunkt 12\xC2\xB0 \xE2\x82\xAC");
}

TEST(wxZipArchiveCreatorTest, ReportsProgressPerChunkAndFinishes)
{
    TempDir dir;
    const wxString big = dir.file("big.bin");
    std::string data(25000, '\0');
    // The low byte of i * 7 runs through all 256 values, zero and line ends included, so text
    // conversion or a stop at a zero byte would show in the final comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    TempDir::writeText(big, data);
    const wxString zip = dir.file("p.zip");

    Recorder recorder;
    ZipDataEntryArray entries;
    entries.Add(new wxZipDataEntryFile(big, ""));
    // The absent file adds nothing to the total of 25000 and causes no step event.
    entries.Add(new wxZipDataEntryFile(dir.file("skipped.txt"), ""));
    {
        wxZipArchiveCreator creator(zip, entries, &recorder);
        creator.m_eventId = 15;
        creator.start(50);
        // Waits for at least 5000 sleeps of 1 ms before giving up, so a run that hangs fails the
        // check below instead of looping here forever.
        for (int i = 0; i < 5000 && creator.isRunning(); ++i)
            wxMilliSleep(1);
        EXPECT_FALSE(creator.isRunning());
    }
    recorder.deliver();

    // One start event, three steps and one end event. With 10240 bytes per chunk, 25000 bytes take
    // two full chunks and a rest of 4520.
    ASSERT_EQ(recorder.events.size(), 5u);
    const ProgressEvent& start = recorder.events[0];
    EXPECT_EQ(start.GetId(), -1);
    EXPECT_EQ(longAt(start, 0), 25000);
    const long expected[] = {10240, 20480, 25000};
    for (int i = 0; i < 3; ++i)
    {
        const ProgressEvent& step = recorder.events[1 + i];
        EXPECT_EQ(step.GetId(), 15);
        EXPECT_EQ(longAt(step, 0), 25000);
        // Key 2 holds the running sum of bytes, not the size of the chunk, and key 0 repeats the
        // total.
        EXPECT_EQ(longAt(step, 2), expected[i]);
        // Key 1 belongs to the end event, so a receiver can tell the end from a step by its
        // presence.
        EXPECT_TRUE(step.getValue(1, wxVariant()).IsNull());
    }
    const ProgressEvent& done = recorder.events[4];
    EXPECT_EQ(done.GetId(), 15);
    // The default is the opposite of the expected value, so a missing key fails the check. The
    // failure tests pass true for the same reason.
    EXPECT_TRUE(done.getValue(1, wxVariant(false)).GetBool());
    EXPECT_EQ(done.getValue(3, wxVariant()).GetString(), zip);

    EXPECT_TRUE(archiveIsValid(zip));
    EXPECT_EQ(entryData(zip, "big.bin"), data);
}

TEST(wxZipArchiveCreatorTest, EmptyListGivesAnEmptyArchive)
{
    TempDir dir;
    const wxString zip = dir.file("empty.zip");
    TempDir::writeText(zip, "old content that must go");
    Recorder recorder;
    {
        // The temporary list is destroyed at the end of this statement, before pack() runs.
        wxZipArchiveCreator creator(zip, ZipDataEntryArray(), &recorder);
        pack(creator);
    }
    recorder.deliver();
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(longAt(recorder.events[0], 0), 0);
    EXPECT_TRUE(recorder.events[1].getValue(1, wxVariant(false)).GetBool());
    // Only the end record: unzip warns "zipfile is empty" and lists nothing.
    const std::string bytes = TempDir::readText(zip);
    // An end record without a comment has 22 bytes. The old text had 24, so the size also proves
    // that the file was cut and not just overwritten from the start.
    EXPECT_EQ(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x05\x06");
    EXPECT_NE(run("unzip -l " + quoted(zip) + " 2>&1").second.find("zipfile is empty"), std::string::npos);
}

TEST(wxZipArchiveCreatorTest, FailedArchiveIsReportedAsFailed)
{
    TempDir dir;
    LogCapture capture;
    const wxString zip = dir.file("no/such/dir/report.zip");
    Recorder recorder;
    ZipDataEntryArray entries;
    entries.Add(new wxZipDataEntryString("text", "msg.txt"));
    {
        wxZipArchiveCreator creator(zip, entries, &recorder);
        pack(creator);
        EXPECT_TRUE(creator.hasFailed());
    }
    recorder.deliver();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.events.empty());
    const ProgressEvent& done = recorder.events.back();
    EXPECT_FALSE(done.getValue(1, wxVariant(true)).GetBool());
    EXPECT_EQ(done.getValue(3, wxVariant()).GetString(), zip);
    EXPECT_FALSE(wxFileName::FileExists(zip));
}

TEST(wxZipArchiveCreatorTest, ArchiveThatCannotBeWrittenOutIsReportedAsFailed)
{
    // Every write to this device fails for lack of space.
    if (!wxFileExists("/dev/full") && !wxFileName("/dev/full").Exists())
        GTEST_SKIP() << "no /dev/full";
    LogCapture capture;
    Recorder recorder;
    ZipDataEntryArray entries;
    entries.Add(new wxZipDataEntryString(wxString('x', 50000), "big.txt"));
    {
        wxZipArchiveCreator creator("/dev/full", entries, &recorder);
        pack(creator);
        EXPECT_TRUE(creator.hasFailed());
    }
    recorder.deliver();
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_FALSE(recorder.events.back().getValue(1, wxVariant(true)).GetBool());
    // The target is a device and not a file made by the creator, so it must outlive the failed
    // run.
    EXPECT_TRUE(wxFileName("/dev/full").Exists());
}

TEST(wxZipArchiveCreatorTest, EntriesReportTheirDataAndNames)
{
    TempDir dir;
    const wxString file = dir.file("b.cfg");
    TempDir::writeText(file, "12345");
    wxZipDataEntryFile present(file, "config");
    EXPECT_TRUE(present.hasData());
    EXPECT_EQ(present.getDataSize(), 5);
    EXPECT_EQ(present.getEntryName(), "config/b.cfg");
    char buffer[16];
    EXPECT_EQ(present.readData(buffer, 3), 3u);
    // The second read asks for 16 bytes and gets the 2 that remain of 5. A short count is no
    // error, and 0 marks the end.
    EXPECT_EQ(present.readData(buffer, sizeof buffer), 2u);
    EXPECT_EQ(present.readData(buffer, sizeof buffer), 0u);
    EXPECT_FALSE(present.hasReadError());

    wxZipDataEntryFile missing(dir.file("gone.cfg"), "");
    EXPECT_FALSE(missing.hasData());
    EXPECT_EQ(missing.getDataSize(), 0);
    EXPECT_EQ(missing.readData(buffer, sizeof buffer), 0u);
    // The name comes from the path alone, so it is available even when the file is not.
    EXPECT_EQ(missing.getEntryName(), "gone.cfg");

    wxZipDataEntryString text(wxString::FromUTF8("\xC3\xA4"), "t.txt");
    // The size counts UTF-8 bytes, not characters: the single letter here takes two.
    EXPECT_EQ(text.getDataSize(), 2);
    EXPECT_EQ(text.getEntryName(), "t.txt");
}
