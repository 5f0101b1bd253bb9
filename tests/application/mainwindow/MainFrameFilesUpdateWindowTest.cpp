// "Update files manually" of the running main window, clicked through the X server: the window
// "Update files" tells the check's states and its outcome in place of the notices and keeps
// them, at one size, until Escape, Enter, its Close button or its close box closes it; asked
// again while its check runs it comes to the front and no second check starts; closed while
// its download runs, the file still comes whole and the outcome is told as a notice.
#include "FilesUpdateWindow.h"

#include "support/DialogTestSupport.h"
#include "support/MenuClicks.h"
#include "support/ScreenInput.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/dir.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

using namespace FilesUpdate;

namespace
{
class MainFrameFilesUpdateWindowTest : public FilesUpdateWindow
{
protected:
    // Preferences > Update files manually, clicked on the screen.
    void clickUpdateManually()
    {
        const std::string missed = MenuClicks::choose(frame.get(), {"Preferences", "Update files manually"});
        EXPECT_EQ(missed, "");
    }
    // The window once it is on the screen and holds the focus.
    ManualUpdateWindow* windowInFront()
    {
        ManualUpdateWindow* window = nullptr;
        EventPump::until([&] { return (window = updateWindow()) != nullptr && window->IsShownOnScreen(); }, 10000);
        if (window == nullptr)
            return nullptr;
        window->Raise();
        EventPump::until([&] { return window->IsActive(); }, 3000);
        return window->IsActive() ? window : nullptr;
    }
    static bool closes() { return EventPump::until([] { return updateWindow() == nullptr; }, 3000); }
};

enum Leaving
{
    BY_ESCAPE,
    BY_ENTER,
    BY_ITS_BUTTON,
    BY_CLOSE_BOX
};
}

TEST_F(MainFrameFilesUpdateWindowTest, TheUsersCheckIsToldInTheWindowUntilItIsClosed)
{
    ASSERT_TRUE(loaded && opened);
    // Each list comes after a while, so the window is seen checking first.
    HttpTestServer::Response same =
        HttpTestServer::text(200, serverBase() + "/files|r3\n" + md5("same\n") + " same.ini\n");
    same.delayMs = 1500;
    HttpTestServer::Response failing = HttpTestServer::text(500, "");
    failing.delayMs = 1500;
    // Six files the server lists but does not have.
    std::string sixLines = serverBase() + "/files|r3\n";
    for (const char* name : {"a.ini", "b.ini", "c.ini", "d.ini", "e.ini", "f.ini"})
        sixLines += md5(name) + " " + name + "\n";
    HttpTestServer::Response six = HttpTestServer::text(200, sixLines);
    six.delayMs = 1500;
    TempDir::writeText(programFile("same.ini"), "same\n");
    // The list is settled: the check at the start stops at its revision. Policy 2: the user's
    // check downloads what differs without asking.
    web.route("/getfiles.php", same);
    TempDir::writeText(stateFile(), "r3\n");
    start(updateSettings("2"));
    ASSERT_TRUE(web.waitForRequests(1, 10000));
    // The menus are built anew as the K5 comes online.
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EventPump::forMs(1500);
    ASSERT_EQ(web.requestCount(), 1u);
    ASSERT_EQ(updateWindow(), nullptr);
    const XWindows::ShapeRect area = XWindows::workArea();
    const wxRect work(area.x, area.y, area.width, area.height);

    using Told = std::vector<std::pair<wxString, InfoWindow::Kind>>;
    const InfoWindow::Kind info = InfoWindow::KIND_INFORMATION;
    const InfoWindow::Kind warning = InfoWindow::KIND_WARNING;
    const wxString checking = "Checking for file updates...";
    const struct
    {
        const char* what;
        const HttpTestServer::Response& reply;
        Leaving leaving;
        bool askedAgain;
        // The list and the files asked for.
        size_t requests;
        Told told;
    } cases[] = {
        {"nothing to do, left by Escape", same, BY_ESCAPE, false, 1, {{checking, info}, {"No new/modified files found", info}}},
        {"a request that fails, left by Enter", failing, BY_ENTER, false, 1,
         {{checking, info}, {"No answer from the server\nPlease try later", warning}}},
        {"asked for again while it checks, left by its Close button", same, BY_ITS_BUTTON, true, 1,
         {{checking, info}, {"No new/modified files found", info}}},
        // Seven lines, in the room held for them from the start.
        {"six files that do not come, left by its close box", six, BY_CLOSE_BOX, false, 7,
         {{checking, info},
          {"Downloading file 1 of 6: a.ini", info},
          {"Downloading file 2 of 6: b.ini", info},
          {"Downloading file 3 of 6: c.ini", info},
          {"Downloading file 4 of 6: d.ini", info},
          {"Downloading file 5 of 6: e.ini", info},
          {"Downloading file 6 of 6: f.ini", info},
          {"6 of 6 files could not be updated:\na.ini\nb.ini\nc.ini\nd.ini\ne.ini\n...", warning}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const size_t before = web.requestCount();
        const size_t noticesBefore = notices.seen.size();
        web.route("/getfiles.php", c.reply);
        clickUpdateManually();
        ManualUpdateWindow* window = windowInFront();
        ASSERT_NE(window, nullptr) << "no window \"Update files\" in front";
        EXPECT_EQ(window->GetTitle(), "Update files");
        const unsigned long xid = xWindowOf(window);
        EXPECT_EQ(XWindows::title(xid), "Update files");
        XWindows::ShapeRect outer{};
        ASSERT_TRUE(XWindows::outerRect(xid, outer));
        EXPECT_TRUE(work.Contains(wxRect(outer.x, outer.y, outer.width, outer.height)))
            << outer.x << "," << outer.y << " " << outer.width << "x" << outer.height;
        EXPECT_EQ(window->getMessage(), checking);
        const wxSize whileChecking = window->GetSize();
        wxButton* close = WindowLookup::buttonLabelled(window, "Close");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->IsShownOnScreen());

        if (c.askedAgain)
        {
            // Tab keeps the focus in the window.
            wxUIActionSimulator keys;
            keys.Char(WXK_TAB);
            EventPump::forMs(200);
            wxWindow* focus = wxWindow::FindFocus();
            EXPECT_TRUE(focus != nullptr && wxGetTopLevelParent(focus) == window);
            // The main window in front again, as a user who went back to it has it.
            frame->Raise();
            EventPump::until([&] { return frame->IsActive(); }, 3000);
            ASSERT_TRUE(frame->IsActive());
            clickUpdateManually();
            EXPECT_TRUE(EventPump::until([&] { return window->IsActive(); }, 3000)) << "the window stays behind";
            EXPECT_EQ(updateWindow(), window);
        }

        const wxString outcome = c.told.back().first;
        ASSERT_TRUE(windowSays(outcome, 20000)) << windowMessages();
        ASSERT_TRUE(batchEnds());
        EXPECT_EQ(web.requestCount(), before + c.requests);
        // Each state once, in order, and only here.
        const std::vector<ManualUpdateWindow::Told> all = told();
        ASSERT_EQ(all.size(), c.told.size()) << windowMessages();
        for (size_t i = 0; i < all.size(); ++i)
        {
            EXPECT_EQ(all[i].message, c.told[i].first);
            EXPECT_EQ(all[i].kind, c.told[i].second) << all[i].message;
        }
        for (size_t n = noticesBefore; n < notices.seen.size(); ++n)
            for (const auto& [message, kind] : c.told)
                EXPECT_NE(notices.seen[n].message, message) << "also a notice";
        EXPECT_EQ(window->getMessage(), outcome);
        EXPECT_EQ(window->GetSize(), whileChecking);
        // It stays long after a notice would have gone.
        if (c.leaving == BY_ESCAPE)
        {
            EventPump::forMs(6000);
            EXPECT_EQ(updateWindow(), window);
        }

        ASSERT_EQ(windowInFront(), window);
        wxUIActionSimulator keys;
        switch (c.leaving)
        {
        case BY_ESCAPE:
            keys.Char(WXK_ESCAPE);
            break;
        case BY_ENTER:
            keys.Char(WXK_RETURN);
            break;
        case BY_ITS_BUTTON:
            EXPECT_TRUE(ScreenInput::clickOn(close));
            break;
        case BY_CLOSE_BOX:
            EXPECT_TRUE(XWindows::requestClose(xid));
            break;
        }
        EXPECT_TRUE(closes());
        frame->Raise();
        EventPump::until([&] { return frame->IsActive(); }, 3000);
    }
    // Neither a manual check with nothing to do nor a broken batch settles the list.
    EXPECT_EQ(TempDir::readText(stateFile()), "r3\n");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_TRUE(watchdog.abandoned.empty());
}

TEST_F(MainFrameFilesUpdateWindowTest, ClosedWhileItsDownloadRunsTheFileStillComesWholeAndTheOutcomeIsANotice)
{
    ASSERT_TRUE(loaded && opened);
    const std::string content(20000, 'n');
    HttpTestServer::Response slow = HttpTestServer::text(200, content);
    slow.chunkSize = 200;
    slow.pauseMs = 50;
    web.route("/getfiles.php", HttpTestServer::text(200, serverBase() + "/files|r6\n" + md5(content) + " slow.ini\n"));
    web.route("/files/slow.ini", slow);
    writeUpdated("slow.ini", "mine\n");
    // The list is settled, so the check at the start stops at its revision; the user's check
    // compares and, with policy 2, downloads without asking.
    TempDir::writeText(stateFile(), "r6\n");
    DialogTestSupport::WhenModal<PrgDialog> background([&](PrgDialog* dialog) {
        WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Continue in the background"));
    });
    start(updateSettings("2"));
    ASSERT_TRUE(web.waitForRequests(1, 10000));
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EventPump::forMs(1000);
    ASSERT_EQ(web.requestCount(), 1u);

    clickUpdateManually();
    ASSERT_TRUE(windowSays("Downloading file 1 of 1: slow.ini")) << windowMessages();
    ASSERT_TRUE(EventPump::until([&] { return web.activeConnections() > 0 && updater()->isBatchRunning(); }, 15000));
    // The progress dialog went to the background: the window is the user's again.
    ManualUpdateWindow* window = windowInFront();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(EventPump::until([&] { return window->IsEnabled(); }, 5000));
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(closes());
    EXPECT_TRUE(updater()->isBatchRunning());
    EXPECT_NE(readFile("slow.ini"), content);

    ASSERT_TRUE(noticeShows("All files have been downloaded", 30000)) << notices.messages();
    EXPECT_EQ(notices.find("All files have been downloaded")->kind, InfoWindow::KIND_INFORMATION);
    ASSERT_TRUE(batchEnds());
    EXPECT_EQ(readFile("slow.ini"), content);
    EXPECT_EQ(TempDir::readText(updatedFile("slow.ini.bak")), "mine\n");
    // Nothing half-written is left beside them.
    wxArrayString left;
    wxDir::GetAllFiles(DirHelper::getUpdatesDir(true), &left, "slow.ini*", wxDIR_FILES);
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(TempDir::readText(stateFile()), "r6\n");
    EXPECT_EQ(updateWindow(), nullptr);
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_TRUE(watchdog.abandoned.empty());
}
