#include "foundation/common/DirHelper.h"
#include "foundation/common/LogFileTarget.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
size_t occurrences(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}

class WriteTroubleNoticeTest : public ::testing::Test
{
protected:
    WriteTroubleNoticeTest() { WriteTroubleNotice::reset(); }
    ~WriteTroubleNoticeTest() override
    {
        WriteTroubleNotice::setTeller(nullptr);
        WriteTroubleNotice::reset();
    }
};

// Writes one line through the target.
void logThrough(LogFileTarget& target, const wxString& text)
{
    wxLogRecordInfo info(__FILE__, __LINE__, __func__, nullptr);
    target.LogRecord(wxLOG_Message, text, info);
}

// Builds the layout on QUORDIR_RW and puts the variable back.
void initOn(const wxString& writable, const wxString& programDir)
{
    const char* old = std::getenv("QUORDIR_RW");
    const std::string saved = old ? old : "";
    setenv("QUORDIR_RW", writable.utf8_str(), 1);
    DirHelper::init(programDir);
    if (old)
        setenv("QUORDIR_RW", saved.c_str(), 1);
    else
        unsetenv("QUORDIR_RW");
}
}

// What a full disk makes fail all at once is told in one text: the folder once, files inside
// it not again, other files by name, the lost log once; a second take has nothing new.
TEST_F(WriteTroubleNoticeTest, EverythingNotedIsToldOnceAndTheFolderSpeaksForItsFiles)
{
    WriteTroubleNotice::noteFolder("/data/rw", ENOSPC);
    WriteTroubleNotice::noteFolder("/data/rw", ENOSPC);
    WriteTroubleNotice::noteFile("/data/rw/config/gui.cfg", "settings not saved");
    WriteTroubleNotice::noteFile("/elsewhere/k5gui.cfg", "Permission denied");
    WriteTroubleNotice::noteFile("/elsewhere/k5gui.cfg", "Permission denied");
    WriteTroubleNotice::noteLogLost("/data/rw/logs/filelog-1.log", "No space left on device");
    WriteTroubleNotice::noteLogLost("/data/rw/logs/filelog-1.log", "No space left on device");

    const wxString text = WriteTroubleNotice::takeText();
    EXPECT_EQ(occurrences(text, "The folder /data/rw cannot be written (No space left on device)."), 1u) << text;
    EXPECT_EQ(occurrences(text, "/data/rw/config/gui.cfg"), 0u) << text;
    EXPECT_EQ(occurrences(text, "/elsewhere/k5gui.cfg cannot be written (Permission denied)."), 1u) << text;
    EXPECT_EQ(occurrences(text, "goes on with what it has"), 1u) << text;
    EXPECT_EQ(occurrences(text, "this session's log /data/rw/logs/filelog-1.log is lost."), 1u) << text;
    EXPECT_EQ(WriteTroubleNotice::takeText(), "");

    // What comes later is told by itself.
    WriteTroubleNotice::noteFile("/data/rw/config/k5gui.cfg", "settings not saved");
    EXPECT_EQ(WriteTroubleNotice::takeText(), "");
    WriteTroubleNotice::noteFile("/other/recentfiles.db", "read only");
    EXPECT_EQ(WriteTroubleNotice::takeText(), "/other/recentfiles.db cannot be written (read only).\n"
                                              "The program goes on with what it has; what is changed now is lost "
                                              "when it closes.");
}

// A teller set once the window stands hears what was pending at once, and nothing twice.
TEST_F(WriteTroubleNoticeTest, ATellerHearsWhatIsPendingOnce)
{
    std::vector<wxString> told;
    WriteTroubleNotice::noteFolder("/data/rw", EROFS);
    WriteTroubleNotice::setTeller([&](const wxString& text) { told.push_back(text); });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].StartsWith("The folder /data/rw cannot be written (Read-only file system).")) << told[0];
    WriteTroubleNotice::setTeller([&](const wxString& text) { told.push_back(text); });
    EXPECT_EQ(told.size(), 1u);
}

// A log file that takes no line (a full disk) is said lost once, with the reason; a target
// that was not told its name stays quiet, and a log on a good file notes nothing.
TEST_F(WriteTroubleNoticeTest, ALogFileThatTakesNoLineIsSaidLostOnce)
{
    struct Case
    {
        const char* name;
        bool fullDevice;
        bool named;
        const char* expected;
    };
    TempDir dir;
    const Case cases[] = {
        {"full disk, named", true, true, "The program log cannot be written (No space left on device); this session's "
                                         "log /logs/filelog-1.log is lost."},
        {"full disk, not named", true, false, ""},
        {"good file, named", false, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteTroubleNotice::reset();
        std::FILE* file = std::fopen(c.fullDevice ? "/dev/full" : static_cast<const char*>(dir.file("a.log").mb_str()), "w");
        ASSERT_NE(file, nullptr);
        LogFileTarget target(file);
        if (c.named)
            target.noteLossAs("/logs/filelog-1.log");
        for (int i = 0; i < 3; ++i)
            logThrough(target, wxString::Format("line %d", i));
        EXPECT_EQ(WriteTroubleNotice::takeText(), c.expected);
    }
}

// The start's layout checks that the writable tree takes files: a tree that cannot be made
// is named once as a whole; a good tree is not named, and the probes leave nothing behind.
TEST_F(WriteTroubleNoticeTest, TheLayoutNamesAWritableTreeThatTakesNoFile)
{
    TempDir program, dir;
    TempDir::writeText(dir.file("plain-file"), "x");
    {
        LogCapture quiet;
        initOn(dir.file("plain-file/rw"), program.path());
    }
    const wxString text = WriteTroubleNotice::takeText();
    EXPECT_EQ(occurrences(text, "The folder " + dir.file("plain-file/rw") + " cannot be written (Not a directory)."), 1u)
        << text;
    EXPECT_EQ(occurrences(text, "The folder"), 1u) << text;

    initOn(dir.file("rw"), program.path());
    EXPECT_EQ(WriteTroubleNotice::takeText(), "");
    wxArrayString left;
    wxDir::GetAllFiles(dir.file("rw"), &left, "*", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];
}

// A store whose name a setting left empty is opened as its folder: that fails, but says
// nothing of a disk that takes no file, since the folder takes files.
TEST_F(WriteTroubleNoticeTest, AStoreNamedAsItsFolderIsNoWriteTrouble)
{
    TempDir dir;
    for (const wxString& path : {dir.path(), dir.path() + "/"})
    {
        LogCapture quiet;
        wxSQLite3Database db;
        EXPECT_ANY_THROW(wxSqliteHelper::OpenStore(db, path)) << path;
        EXPECT_EQ(WriteTroubleNotice::takeText(), "") << path;
    }
}
