// The support-file updater of the running main window against the loopback server, as the
// Preferences menu reaches it: the server's list, bounded in files and in bytes, digests
// compared, files fetched into the writable tree (the program folder stays as installed) only
// when their digest is the listed one, an earlier update kept as ".bak", the revision kept for
// the next start, the answer limit, the progress dialog's two buttons and the update policy's
// dialog.
#include "FilesUpdateWindow.h"

#include "foundation/config/ConfigFile.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/ProgressBar.h"
#include "foundation/platform/Md5Digest.h"
#include "tools/updates/QTFilesMD5CheckerThread.h"
#include "tools/updates/QTFilesUpdater.h"
#include "foundation/web/WebTransferSetup.h"

#include "support/DialogTestSupport.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/strconv.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace FilesUpdate;

namespace
{
class MainFrameFilesUpdateTest : public FilesUpdateWindow
{
};

class WorkingCopyFilesUpdateTest : public FilesUpdateWindow
{
protected:
    WorkingCopyFilesUpdateTest() : FilesUpdateWindow(true) {}
};

// The stock buttons carry the platform's labels.
wxButton* buttonWithId(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxButton);
}

// Runs the action once, as the updater's event of the code arrives and before it is handled;
// from the given sender only, when one is given.
class OnceBeforeItIsHandled : public wxEventFilter
{
public:
    OnceBeforeItIsHandled(int code, std::function<void()> action, const void* sender = nullptr)
        : m_code(code), m_sender(sender), m_action(std::move(action))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~OnceBeforeItIsHandled() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        if (!ran && event.GetEventType() == wxEVT_GENERAL && event.GetId() == m_code &&
            (!m_sender || static_cast<GeneralEvent&>(event).getSender() == m_sender))
        {
            ran = true;
            m_action();
        }
        return Event_Skip;
    }

    bool ran = false;

private:
    int m_code;
    const void* m_sender;
    std::function<void()> m_action;
};

// Presses Stop in the progress dialog once its file bar has moved, looking at each tick of its
// timer: a loop pumped inside a tick would run nothing when the tick comes within another
// yield, as the connection's progress window yields while the K5 comes online.
class StopOnceAFileMoves : public wxTimer
{
public:
    StopOnceAFileMoves() { Start(20); }
    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<PrgDialog*>(w))
                if (dialog->IsModal() && (fileBarSeen = dialog->getFileBar()->getValue()) > 0)
                {
                    Stop();
                    WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Stop"));
                    stopCode = dialog->GetReturnCode();
                    return;
                }
    }

    double fileBarSeen = 0;
    int stopCode = 0;
};

bool contains(const std::vector<std::string>& all, const std::string& one)
{
    return std::find(all.begin(), all.end(), one) != all.end();
}
}

TEST_F(MainFrameFilesUpdateTest, TheCheckAtTheStartFetchesWhatDiffersIntoTheWritableTreeWithoutAsking)
{
    ASSERT_TRUE(loaded && opened);
    const std::vector<ServedFile> files = {
        {"sub/dir/a b.ini", "new file in a new folder\n"},
        {"old.ini", "the server's old.ini\n"},
        {"same.ini", "already here\n"},
    };
    // The base ends in two "/": one of them stays. Names that leave the folder are dropped.
    serve(serverBase() + "/files//|r7", files,
          {md5("x") + " /abs.ini", md5("x") + " ../up.ini", md5("x") + " sub/../../up2.ini"});
    for (const ServedFile& file : files)
        web.route("/files//" + std::string(file.name == "sub/dir/a b.ini" ? "sub/dir/a%20b.ini" : file.name),
                  HttpTestServer::text(200, file.content));
    // As installed, and as an earlier update left it.
    TempDir::writeText(programFile("old.ini"), "shipped old.ini\n");
    writeUpdated("old.ini", "my old.ini\n");
    writeUpdated("old.ini.bak", "an older backup\n");
    TempDir::writeText(programFile("same.ini"), "already here\n");
    // Policy 2: the check at the start downloads at once.
    start(updateSettings("2"));

    ASSERT_TRUE(noticeShows("All files have been downloaded")) << notices.messages();
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(notices.count("Checking for file updates..."), 1u);

    EXPECT_EQ(readFile("sub/dir/a b.ini"), "new file in a new folder\n");
    EXPECT_EQ(readFile("old.ini"), "the server's old.ini\n");
    EXPECT_EQ(TempDir::readText(updatedFile("old.ini.bak")), "my old.ini\n");
    // The program folder stays as installed.
    EXPECT_EQ(TempDir::readText(programFile("old.ini")), "shipped old.ini\n");
    EXPECT_FALSE(wxDirExists(programFile("sub")));
    EXPECT_TRUE(wxFileExists(updatedFile("sub/dir/a b.ini")));
    EXPECT_EQ(readFile("same.ini"), "already here\n");
    EXPECT_FALSE(landed("same.ini.bak"));
    EXPECT_FALSE(landed("sub/dir/a b.ini.bak"));
    EXPECT_FALSE(wxFileExists(program.file("../up.ini")));
    // Nothing staged is left behind.
    wxArrayString all;
    wxDir::GetAllFiles(updatedFile("sub"), &all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_FALSE(landed("old.ini.download"));

    // One line, the revision.
    EXPECT_EQ(TempDir::readText(stateFile()), "r7\n");

    // The list and each changed file, by GET with the program's user-agent, and nothing else.
    const std::vector<std::string> paths = requestedPaths();
    EXPECT_EQ(paths.size(), 3u);
    EXPECT_TRUE(contains(paths, "/getfiles.php"));
    EXPECT_TRUE(contains(paths, "/files//sub/dir/a%20b.ini"));
    EXPECT_TRUE(contains(paths, "/files//old.ini"));
    for (const HttpTestServer::Request& request : web.requests())
    {
        EXPECT_EQ(request.method, "GET") << request.target;
        EXPECT_EQ(request.header("user-agent"), makeUserAgent().ToStdString()) << request.target;
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_TRUE(watchdog.abandoned.empty());

    // An automatic check opens no window of its own.
    EXPECT_EQ(updateWindow(), nullptr);

    // Asked again by the user, nothing differs any more.
    updateManually();
    ASSERT_TRUE(windowSays("No new/modified files found")) << windowMessages();
    EXPECT_EQ(web.requestCount(), 4u);
}

TEST_F(MainFrameFilesUpdateTest, AListNamingTheProgramOrAnythingButSupportFilesReplacesNothingOfIt)
{
    ASSERT_TRUE(loaded && opened);
    // The program's own file of this program folder, and ones that would run.
    const std::string own = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetFullName().ToStdString();
    const std::vector<std::string> refused = {"../tunebench", "tunebench", own, "libtb_web.so", "tools/run.sh"};
    std::vector<std::string> lines;
    for (const std::string& name : refused)
    {
        lines.push_back(md5("evil\n") + " " + name);
        web.route("/files/" + name, HttpTestServer::text(200, "evil\n"));
    }
    serve(serverBase() + "/files|r9", {{"good.ini", "good\n"}}, lines);
    web.route("/files/good.ini", HttpTestServer::text(200, "good\n"));
    // The program folder links to the shipped programs: they are only read here.
    const wxString ownDigest = Md5Digest::ofFile(programFile(own));
    ASSERT_FALSE(ownDigest.empty());
    start(updateSettings("2"));

    ASSERT_TRUE(noticeShows("All files have been downloaded")) << notices.messages();
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(readFile("good.ini"), "good\n");
    EXPECT_EQ(Md5Digest::ofFile(programFile(own)), ownDigest);
    for (const std::string& name : refused)
    {
        EXPECT_FALSE(wxFileExists(programFile(name) + ".bak")) << name;
        EXPECT_NE(Md5Digest::ofFile(programFile(name)), wxString(md5("evil\n"))) << name;
        EXPECT_FALSE(wxFileExists(updatedFile(name))) << name;
    }
    EXPECT_FALSE(wxFileExists(program.file("../tunebench")));
    EXPECT_FALSE(landed("libtb_web.so"));
    EXPECT_FALSE(landed("tools/run.sh"));
    // Only the list and the one support file were asked for.
    const std::vector<std::string> paths = requestedPaths();
    EXPECT_EQ(paths, (std::vector<std::string>{"/getfiles.php", "/files/good.ini"}));
}

TEST_F(MainFrameFilesUpdateTest, OnlyAFileWithTheListedDigestReplacesTheOldOne)
{
    ASSERT_TRUE(loaded && opened);
    // The first file comes whole; the second is not what the list says; the third is missing
    // on the server; the fourth is cut off; the fifth's folder cannot be made, a file is there;
    // the sixth announces a size far above any support file.
    web.route("/getfiles.php",
              HttpTestServer::text(200, serverBase() + "/files|r8\n" + md5("good\n") + " good.ini\n" +
                                            md5("listed\n") + " wrong.ini\n" + md5("gone\n") + " gone.ini\n" +
                                            md5("whole\n") + " cut.ini\n" + md5("deep\n") +
                                            " blocker/deep.ini\n" + md5("huge\n") + " huge.ini\n"));
    HttpTestServer::Response huge = HttpTestServer::text(200, "huge\n");
    huge.announcedLength = static_cast<size_t>(kWebSupportFileMaxBytes) + 1;
    huge.holdMs = 20000;
    web.route("/files/huge.ini", huge);
    web.route("/files/blocker/deep.ini", HttpTestServer::text(200, "deep\n"));
    writeUpdated("blocker", "a file where a folder should be\n");
    web.route("/files/good.ini", HttpTestServer::text(200, "good\n"));
    web.route("/files/wrong.ini", HttpTestServer::text(200, "something else\n"));
    HttpTestServer::Response cut = HttpTestServer::text(200, "who");
    cut.announcedLength = 6;
    web.route("/files/cut.ini", cut);
    // As an earlier update left them.
    for (const char* name : {"good.ini", "wrong.ini", "gone.ini", "cut.ini", "huge.ini"})
        writeUpdated(name, std::string("mine ") + name + "\n");
    TempDir::writeText(stateFile(), "r1\n");
    start(updateSettings("2"));

    ASSERT_TRUE(EventPump::until(
        [&] {
            for (const ShownNotices::Notice& n : notices.seen)
                if (n.message.StartsWith("5 of 6 files could not be updated:"))
                    return true;
            return false;
        },
        20000))
        << notices.messages();
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(notices.count("All files have been downloaded"), 0u);
    EXPECT_EQ(TempDir::readText(updatedFile("blocker")), "a file where a folder should be\n");
    EXPECT_EQ(readFile("good.ini"), "good\n");
    EXPECT_EQ(TempDir::readText(updatedFile("good.ini.bak")), "mine good.ini\n");
    for (const char* name : {"wrong.ini", "gone.ini", "cut.ini", "huge.ini"})
    {
        EXPECT_EQ(readFile(name), std::string("mine ") + name + "\n") << name;
        EXPECT_FALSE(landed(wxString(name) + ".download")) << name;
        EXPECT_FALSE(landed(wxString(name) + ".download.tmp")) << name;
    }
    // A broken batch settles nothing: the next check tries again.
    EXPECT_EQ(TempDir::readText(stateFile()), "r1\n");

    web.route("/files/wrong.ini", HttpTestServer::text(200, "listed\n"));
    web.route("/files/gone.ini", HttpTestServer::text(200, "gone\n"));
    web.route("/files/cut.ini", HttpTestServer::text(200, "whole\n"));
    web.route("/files/huge.ini", HttpTestServer::text(200, "huge\n"));
    ASSERT_TRUE(wxRemoveFile(updatedFile("blocker")));
    const size_t asked = web.requestCount();
    updateManually();
    ASSERT_TRUE(windowSays("All files have been downloaded")) << windowMessages();
    ASSERT_TRUE(batchEnds());
    // Only the five that failed.
    EXPECT_EQ(web.requestCount(), asked + 6);
    EXPECT_EQ(readFile("blocker/deep.ini"), "deep\n");
    EXPECT_EQ(readFile("wrong.ini"), "listed\n");
    EXPECT_EQ(TempDir::readText(updatedFile("wrong.ini.bak")), "mine wrong.ini\n");
    EXPECT_EQ(TempDir::readText(stateFile()), "r8\n");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, AnAutomaticCheckOfTheSettledListShowsNothingMoreAndAManualOneComparesDigests)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r7 \xC3\xBC", {{"changed.ini", "new\n"}});
    TempDir::writeText(programFile("changed.ini"), "old\n");
    // The stored revision in UTF-16 with its mark, blanks around it and a second line: read
    // as the same revision.
    const wxString stored = wxString::FromUTF8("  r7 \xC3\xBC  \nsecond line\n");
    const wxScopedCharBuffer utf16 = stored.mb_str(wxMBConvUTF16LE());
    TempDir::writeText(stateFile(), std::string("\xFF\xFE") + std::string(utf16.data(), utf16.length()));
    start(updateSettings("2"));

    // The check at the start: the list's revision is the stored one.
    ASSERT_TRUE(web.waitForRequests(1, 10000));
    ASSERT_TRUE(noticeShows("Checking for file updates..."));
    EventPump::forMs(1500);
    // The window's own notices aside, the checking notice is all.
    for (const ShownNotices::Notice& notice : notices.seen)
        EXPECT_TRUE(notice.message == "Checking for file updates..." || notice.message.StartsWith("ECU "))
            << notice.message;
    EXPECT_TRUE(notices.find("Checking for file updates...")->kind == InfoWindow::KIND_INFORMATION);
    EXPECT_EQ(web.requestCount(), 1u);
    EXPECT_EQ(readFile("changed.ini"), "old\n");

    updateManually();
    ASSERT_TRUE(windowSays("All files have been downloaded")) << windowMessages();
    EXPECT_EQ(readFile("changed.ini"), "new\n");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, AManualCheckWithNothingToDoSaysSoAndAskingDuringTheComparisonIsRefused)
{
    ASSERT_TRUE(loaded && opened);
    // The digest of the listed file is written in capitals: it still matches.
    web.route("/getfiles.php", HttpTestServer::text(200, serverBase() + "/files|r3\n" +
                                                             wxString(md5("same\n")).Upper().ToStdString() +
                                                             " same.ini\n"));
    TempDir::writeText(programFile("same.ini"), "same\n");
    // Policy 0, as shipped.
    start(updateSettings(nullptr));
    EventPump::forMs(1000);
    EXPECT_EQ(web.requestCount(), 0u);

    // The comparison can end within one pass of the event loop, so the user asks again
    // just before its end is handled: the files are still being compared then.
    bool wasChecking = false;
    OnceBeforeItIsHandled askAgain(QTFilesMD5CheckerThread::kCheckDone, [&] {
        wasChecking = updater() && updater()->isChecking();
        updateManually();
    });
    updateManually();
    ASSERT_TRUE(EventPump::until([&] { return askAgain.ran; }, 15000));
    EXPECT_TRUE(wasChecking);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].message, "Checking in files in progress.");
    EXPECT_EQ(dialogs.boxes[0].title, "Information");
    EXPECT_TRUE(dialogs.boxes[0].style & wxICON_INFORMATION);
    EXPECT_TRUE(dialogs.boxes[0].style & wxOK);

    ASSERT_TRUE(windowSays("No new/modified files found")) << windowMessages();
    InfoWindow::Kind kind = InfoWindow::KIND_ERROR;
    EXPECT_TRUE(windowTold("No new/modified files found", &kind));
    EXPECT_EQ(kind, InfoWindow::KIND_INFORMATION);
    EXPECT_EQ(web.requestCount(), 1u);
    // A manual check with nothing to do settles nothing.
    EXPECT_FALSE(wxFileExists(stateFile()));
    // The user's check raised the policy for this run only.
    EXPECT_EQ(updater()->getPolicy(), 1);
    EXPECT_EQ(getConfigFile(0)->read("/updates/update", wxString("none")), "none");
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, AListOfOnlyItsFirstLineSettlesAnAutomaticCheck)
{
    ASSERT_TRUE(loaded && opened);
    web.route("/getfiles.php", HttpTestServer::text(200, serverBase() + "/files|r4 \xC3\xBC"));
    TempDir::writeText(stateFile(), "r3\n");
    start(updateSettings("1"));
    // One line in UTF-8.
    ASSERT_TRUE(EventPump::until([&] { return TempDir::readText(stateFile()) == "r4 \xC3\xBC\n"; }, 10000))
        << TempDir::readText(stateFile());
    EXPECT_EQ(updater()->getStoredRevision(), wxString::FromUTF8("r4 \xC3\xBC"));

    updateManually();
    ASSERT_TRUE(windowSays("No new/modified files found")) << windowMessages();
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// A list far longer than any update of the support files: refused whole, said so, at the check
// of the start and at the user's, with no question asked and nothing fetched; the list is asked
// for once per check.
TEST_F(MainFrameFilesUpdateTest, AListOfMoreFilesThanAnUpdateHoldsIsRefusedWholeAndNothingIsFetched)
{
    ASSERT_TRUE(loaded && opened);
    std::vector<std::string> lines;
    for (int i = 0; i < 10002; ++i)
    {
        const std::string name = "many/f" + std::to_string(i) + ".ini";
        lines.push_back(md5(name) + " " + name);
    }
    serve(serverBase() + "/files|r5", {}, lines);
    web.route("/files/many/f0.ini", HttpTestServer::text(200, "many/f0.ini"));
    // Asking first: the question would be a dialog no one answers.
    start(updateSettings("1"));
    const wxString refusal = "The update server lists 10002 files, more than the 1000 an update of the support "
                             "files may hold.\nNothing was downloaded.";
    ASSERT_TRUE(noticeShows(refusal)) << notices.messages();
    EXPECT_TRUE(notices.find(refusal)->kind == InfoWindow::KIND_WARNING);
    EventPump::forMs(1000);
    EXPECT_EQ(web.requestCount(), 1u);
    updateManually();
    ASSERT_TRUE(EventPump::until([&] { return web.requestCount() == 2 && !updater()->isRequesting(); }, 10000));
    ASSERT_TRUE(batchEnds());
    EventPump::forMs(500);
    // In view in the window of the user's check.
    ASSERT_NE(updateWindow(), nullptr);
    EXPECT_EQ(updateWindow()->getMessage(), refusal);
    EXPECT_EQ(updateWindow()->getKind(), InfoWindow::KIND_WARNING);
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/getfiles.php", "/getfiles.php"}));
    EXPECT_FALSE(landed("many/f0.ini"));
    EXPECT_FALSE(wxDirExists(DirHelper::getUpdatesDir()));
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_TRUE(watchdog.abandoned.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

// The list names no sizes: the bytes of a batch are counted as they come, and the file that
// would take the batch past its bound ends it; what is left is not asked for.
TEST_F(MainFrameFilesUpdateTest, ABatchThatWouldDownloadMoreThanItsBoundEndsWithTheRestNotFetched)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r6", {{"a.ini", std::string(12, 'a')}, {"b.ini", std::string(50, 'b')},
                                       {"c.ini", std::string(5, 'c')}});
    start(updateSettings("2"));
    // Before the list's reply, which the event loop brings.
    ASSERT_NE(updater(), nullptr);
    updater()->setBatchByteLimit(20);
    const wxString summary = "The update would download more than 20 B in all: 2 of 3 files were not "
                             "updated:\nb.ini\nc.ini";
    ASSERT_TRUE(noticeShows(summary)) << notices.messages();
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(readFile("a.ini"), std::string(12, 'a'));
    EXPECT_FALSE(landed("b.ini"));
    EXPECT_FALSE(landed("b.ini.download"));
    EXPECT_FALSE(landed("c.ini"));
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/getfiles.php", "/files/a.ini", "/files/b.ini"}));
    // A batch cut short settles nothing.
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, APlainHttpUpdateServerIsNotAskedWithoutTheTestServerSetting)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r3", {{"a.ini", "a"}});
    start("[updates]\nupdateserver=" + serverBase() + "\nupdate=2\n");
    const wxString refused = "The server address \"" + wxString(serverBase()) +
                             "/getfiles.php\" is not an https address; it is not used.";
    ASSERT_TRUE(noticeShows(refused)) << notices.messages();
    EventPump::forMs(300);
    EXPECT_EQ(web.requestCount(), 0u);
    EXPECT_FALSE(landed("a.ini"));
    EXPECT_FALSE(updater()->isRequesting());
}

TEST_F(MainFrameFilesUpdateTest, AListWhoseDownloadBaseIsNoHttpsAddressIsLeftAlone)
{
    ASSERT_TRUE(loaded && opened);
    // Not even the test server's setting lets a base of another scheme through.
    serve("ftp://joe:pw@127.0.0.1/files|r4", {{"a.ini", "a"}});
    TempDir::writeText(stateFile(), "r1\n");
    start(updateSettings("2"));
    ASSERT_TRUE(noticeShows("The server address \"ftp://127.0.0.1/files\" is not an https address; it is not used."))
        << notices.messages();
    EventPump::forMs(300);
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/getfiles.php"});
    EXPECT_FALSE(landed("a.ini"));
    EXPECT_EQ(TempDir::readText(stateFile()), "r1\n");
}

TEST_F(MainFrameFilesUpdateTest, ARequestThatFailsIsToldAsNoAnswerAndSettlesNothing)
{
    ASSERT_TRUE(loaded && opened);
    HttpTestServer::Response dropped;
    dropped.dropConnection = true;
    HttpTestServer::Response cut = HttpTestServer::text(200, serverBase() + "/files|r2\n");
    cut.announcedLength = 200;
    const HttpTestServer::Response replies[] = {HttpTestServer::text(500, serverBase() + "/files|r2\n"),
                                                HttpTestServer::text(404, "not found"), dropped, cut,
                                                HttpTestServer::text(200, "")};
    TempDir::writeText(stateFile(), "r1\n");
    start(updateSettings(nullptr));
    size_t told = 0;
    for (const HttpTestServer::Response& reply : replies)
    {
        SCOPED_TRACE(reply.status);
        web.route("/getfiles.php", reply);
        // A notice shows once while the same one is up.
        ASSERT_TRUE(EventPump::until(
            [] { return !InfoWindow::findOpen("No answer from the server\nPlease try later", INFO_WINDOW_WARNING); },
            15000));
        updateManually();
        ASSERT_TRUE(EventPump::until(
            [&] { return windowCount("No answer from the server\nPlease try later") > told; }, 15000))
            << windowMessages();
        ++told;
        EXPECT_FALSE(updater()->isRequesting());
    }
    EventPump::forMs(300);
    EXPECT_EQ(windowCount("No answer from the server\nPlease try later"), told) << windowMessages();
    EXPECT_EQ(notices.count("No new/modified files found"), 0u) << notices.messages();
    EXPECT_EQ(windowCount("No new/modified files found"), 0u) << windowMessages();
    EXPECT_EQ(TempDir::readText(stateFile()), "r1\n");
}

TEST_F(MainFrameFilesUpdateTest, TheWindowClosedDuringABatchLeavesTheOldFileWhole)
{
    ASSERT_TRUE(loaded && opened);
    HttpTestServer::Response slow = HttpTestServer::text(200, std::string(20000, 'n'));
    slow.chunkSize = 200;
    slow.pauseMs = 50;
    web.route("/getfiles.php",
              HttpTestServer::text(200, serverBase() + "/files|r6\n" + md5(std::string(20000, 'n')) + " slow.ini\n"));
    web.route("/files/slow.ini", slow);
    TempDir::writeText(programFile("slow.ini"), "mine\n");
    DialogTestSupport::WhenModal<PrgDialog> background([&](PrgDialog* dialog) {
        WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Continue in the background"));
    });
    start(updateSettings("2"));
    ASSERT_TRUE(EventPump::until([&] { return web.activeConnections() > 0 && updater()->isBatchRunning(); }, 15000));
    EventPump::forMs(300);
    closeWindows();
    EXPECT_EQ(readFile("slow.ini"), "mine\n");
    wxArrayString left;
    wxDir::GetAllFiles(program.path(), &left, "slow.ini*", wxDIR_FILES);
    EXPECT_EQ(left.size(), 1u) << left.size();
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_TRUE(EventPump::until([&] { return web.activeConnections() == 0; }, 5000));
}

TEST_F(MainFrameFilesUpdateTest, NoAnswerWithinTheLimitEndsTheRequestAndALateReplyIsLost)
{
    ASSERT_TRUE(loaded && opened);
    HttpTestServer::Response slow = HttpTestServer::text(200, serverBase() + "/files|r9\n");
    slow.delayMs = 2500;
    web.route("/getfiles.php", slow);
    start(updateSettings(nullptr));
    ASSERT_NE(updater(), nullptr);
    EXPECT_EQ(updater()->isRequesting(), false);
    updater()->setAnswerLimitMs(300);

    updateManually();
    ASSERT_TRUE(windowSays("No answer from the server\nPlease try later", 5000)) << windowMessages();
    InfoWindow::Kind kind = InfoWindow::KIND_INFORMATION;
    EXPECT_TRUE(windowTold("No answer from the server\nPlease try later", &kind));
    EXPECT_EQ(kind, InfoWindow::KIND_WARNING);
    EXPECT_FALSE(updater()->isRequesting());
    // The request was ended, not left waiting.
    EXPECT_TRUE(EventPump::until([&] { return web.activeConnections() == 0; }, 2000));
    EventPump::forMs(3000);
    EXPECT_EQ(notices.count("No new/modified files found"), 0u) << notices.messages();
    EXPECT_EQ(windowCount("No new/modified files found"), 0u) << windowMessages();
    EXPECT_FALSE(updater()->isChecking());
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_EQ(web.requestCount(), 1u);
}

TEST_F(MainFrameFilesUpdateTest, StopEndsTheBatchAndContinuingInTheBackgroundBringsEveryFile)
{
    ASSERT_TRUE(loaded && opened);
    const std::string big(6000, 'x');
    std::vector<ServedFile> files = {{"a.ini", big + "a"}, {"b.ini", big + "b"}, {"c.ini", big + "c"}};
    serve(serverBase() + "/files|r5", files);
    for (const ServedFile& file : files)
    {
        HttpTestServer::Response slow = HttpTestServer::text(200, file.content);
        slow.chunkSize = 500;
        slow.pauseMs = 60;
        web.route("/files/" + file.name, slow);
    }
    // Stop: the dialog goes with the return code -1, and the batch ends after the file in
    // transfer.
    StopOnceAFileMoves stop;
    // The check at the start brings the dialog.
    start(updateSettings("2"));
    ASSERT_TRUE(noticeShows("Download aborted")) << notices.messages();
    EXPECT_EQ(notices.find("Download aborted")->kind, InfoWindow::KIND_WARNING);
    EXPECT_EQ(notices.find("Download aborted")->title, "Info");
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(stop.stopCode, -1);
    // The bar of the file followed the transfer, whose size came with its progress.
    EXPECT_GT(stop.fileBarSeen, 0);
    EXPECT_LE(web.requestCount(), 3u);
    EXPECT_FALSE(landed("c.ini"));
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_EQ(notices.count("All files have been downloaded"), 0u);
    EXPECT_EQ(updater()->getProgressDialog(), nullptr);

    // Continue in the background: the dialog hides, the return code stays 0, the window is
    // the user's again while the files come. The last file is answered only once that was
    // seen: a busy GUI thread (the window rebuilds as the K5 comes online) could otherwise
    // let the whole batch end before the test looks.
    auto lastFileMayCome = std::make_shared<std::atomic<bool>>(false);
    struct OpensOnAnyReturn
    {
        std::shared_ptr<std::atomic<bool>> gate;
        ~OpensOnAnyReturn() { *gate = true; }
    } opens{lastFileMayCome};
    HttpTestServer::Response last = HttpTestServer::text(200, files.back().content);
    last.chunkSize = 500;
    last.pauseMs = 60;
    web.route("/files/" + files.back().name, [lastFileMayCome, last](const HttpTestServer::Request&) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!*lastFileMayCome && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return last;
    });
    int backgroundCode = -2;
    bool hidden = false;
    bool windowUsable = false;
    DialogTestSupport::WhenModal<PrgDialog> background([&](PrgDialog* dialog) {
        WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Continue in the background"));
        backgroundCode = dialog->GetReturnCode();
        hidden = !dialog->IsShown();
    });
    updateManually();
    ASSERT_TRUE(EventPump::until([&] { return backgroundCode != -2; }, 20000));
    EXPECT_EQ(backgroundCode, 0);
    EXPECT_TRUE(hidden);
    EventPump::until([&] { return (windowUsable = frame->IsEnabled()); }, 10000);
    EXPECT_TRUE(windowUsable);
    EXPECT_TRUE(updater()->isBatchRunning());
    *lastFileMayCome = true;
    ASSERT_TRUE(windowSays("All files have been downloaded", 30000)) << windowMessages();
    for (const ServedFile& file : files)
        EXPECT_EQ(readFile(file.name), file.content) << file.name;
    EXPECT_EQ(TempDir::readText(stateFile()), "r5\n");
    EXPECT_TRUE(watchdog.abandoned.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, AStopThatComesAsAFileEndsStartsNoFurtherFile)
{
    ASSERT_TRUE(loaded && opened);
    const std::vector<ServedFile> files = {{"a.ini", "first\n"}, {"b.ini", "second\n"}};
    serve(serverBase() + "/files|r4", files);
    start(updateSettings("2"));
    ASSERT_NE(updater(), nullptr);
    // Stop is pressed while the first file's end waits to be handled in the dialog's own
    // loop, as when another window's yield hands that end on before the dialog has returned.
    OnceBeforeItIsHandled stopAtTheEnd(
        QTFilesUpdater::CODE_FILE_DONE,
        [&] {
            PrgDialog* dialog = updater()->getProgressDialog();
            ASSERT_NE(dialog, nullptr);
            WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Stop"));
        },
        updater());

    ASSERT_TRUE(noticeShows("Download aborted")) << notices.messages();
    ASSERT_TRUE(batchEnds());
    EXPECT_TRUE(stopAtTheEnd.ran);
    EXPECT_EQ(readFile("a.ini"), "first\n");
    EXPECT_FALSE(landed("b.ini"));
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/getfiles.php", "/files/a.ini"}));
    EXPECT_FALSE(wxFileExists(stateFile()));
    EXPECT_EQ(updater()->getProgressDialog(), nullptr);
    EXPECT_TRUE(watchdog.abandoned.empty());
}

TEST_F(MainFrameFilesUpdateTest, TheSettingsDialogShowsAndStoresThePolicy)
{
    ASSERT_TRUE(loaded && opened);
    HelpHelper::addBook(DirHelper::getDir(DirHelper::DIR_HELP, true) + "../help2/quortune.hhp");
    start(updateSettings("2"));
    const wxString cfg = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
    const int item = menuItem("Preferences", "Automatic updates settings");
    ASSERT_NE(item, wxNOT_FOUND);

    const auto show = [&](std::function<void(QTFilesUpdaterSettings*)> act) {
        int shown = wxID_NONE;
        DialogTestSupport::WhenModal<QTFilesUpdaterSettings> when([&](QTFilesUpdaterSettings* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Automatic updates");
            shown = dialog->getPolicyChoice()->GetSelection();
            act(dialog);
        });
        command(item);
        return shown;
    };
    const auto key = [](wxDialog* dialog, int code) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(event);
    };

    // Cancel and Escape write nothing, whatever was chosen.
    const std::string before = TempDir::readText(cfg);
    EXPECT_EQ(show([](QTFilesUpdaterSettings* dialog) {
                  dialog->getPolicyChoice()->SetSelection(0);
                  WindowLookup::press(buttonWithId(dialog, wxID_CANCEL));
              }),
              2);
    EXPECT_EQ(show([&](QTFilesUpdaterSettings* dialog) {
                  dialog->getPolicyChoice()->SetSelection(1);
                  key(dialog, WXK_ESCAPE);
              }),
              2);
    EXPECT_EQ(TempDir::readText(cfg), before);

    // F1 opens the topic; the help of a modal dialog is modal itself and is closed here.
    wxString page;
    show([&](QTFilesUpdaterSettings* dialog) {
        wxTimer* reader = new wxTimer;
        reader->Bind(wxEVT_TIMER, [&, reader](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* help = dynamic_cast<wxHtmlHelpFrame*>(w))
                {
                    page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle();
                    if (page == "Automatic file updates (description and settings)")
                    {
                        reader->Stop();
                        help->Close(true);
                        return;
                    }
                }
        });
        reader->Start(20);
        key(dialog, WXK_F1);
        EventPump::until([&] { return !reader->IsRunning(); }, 10000);
        reader->Stop();
        delete reader;
        WindowLookup::press(buttonWithId(dialog, wxID_CANCEL));
    });
    EXPECT_EQ(page, "Automatic file updates (description and settings)");

    // OK after "Never update files" stores "0" on disk at once.
    std::vector<wxString> labels;
    EXPECT_EQ(show([&](QTFilesUpdaterSettings* dialog) {
                  for (unsigned i = 0; i < dialog->getPolicyChoice()->GetCount(); ++i)
                      labels.push_back(dialog->getPolicyChoice()->GetString(i));
                  dialog->getPolicyChoice()->SetSelection(0);
                  WindowLookup::press(buttonWithId(dialog, wxID_OK));
              }),
              2);
    EXPECT_EQ(labels, (std::vector<wxString>{"Never update files", "Show confirmation dialog on update",
                                             "Update automatically"}));
    const std::string after = TempDir::readText(cfg);
    EXPECT_NE(after.find("[updates]"), std::string::npos) << after;
    EXPECT_NE(after.find("update=0\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("update=2"), std::string::npos) << after;
    // The running updater keeps what it read; the stored value counts from the next start.
    EXPECT_EQ(updater()->getPolicy(), 2);
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(MainFrameFilesUpdateTest, AStoredPolicyOutsideTheRangeMeansNever)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r1", {{"a.ini", "a"}});
    for (const char* stored : {"7", "-1", "3", "x"})
    {
        SCOPED_TRACE(stored);
        start(updateSettings(stored));
        EventPump::forMs(1000);
        EXPECT_EQ(web.requestCount(), 0u);
        ASSERT_NE(updater(), nullptr);
        EXPECT_EQ(updater()->getPolicy(), 0);
        int shown = -2;
        DialogTestSupport::WhenModal<QTFilesUpdaterSettings> when([&](QTFilesUpdaterSettings* dialog) {
            shown = dialog->getPolicyChoice()->GetSelection();
            WindowLookup::press(buttonWithId(dialog, wxID_CANCEL));
        });
        command(menuItem("Preferences", "Automatic updates settings"));
        EXPECT_EQ(shown, 0);
        closeWindows();
    }
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(WorkingCopyFilesUpdateTest, AWorkingCopyNeitherChecksNorOffersTheManualUpdate)
{
    ASSERT_TRUE(loaded && opened);
    serve(serverBase() + "/files|r1", {{"a.ini", "a"}});
    start(updateSettings("2"));
    EXPECT_EQ(updater(), nullptr);
    EXPECT_EQ(menuItem("Preferences", "Update files manually"), wxNOT_FOUND);
    const int item = menuItem("Preferences", "Update files manually (Disabled because of SVN)");
    ASSERT_NE(item, wxNOT_FOUND);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(item));
    wxMenuItem* found = frame->GetMenuBar()->FindItem(item);
    EXPECT_EQ(found->GetHelp(), "Update/restore files manually");
    EXPECT_NE(menuItem("Preferences", "Automatic updates settings"), wxNOT_FOUND);
    // Chosen all the same, it does nothing.
    command(item);
    EventPump::forMs(1000);
    EXPECT_EQ(web.requestCount(), 0u);
    EXPECT_EQ(updater(), nullptr);
}
