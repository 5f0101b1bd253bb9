// The support-file updater of the running main window on a machine without libcrypto
// (support/NoCryptoLibrary): with no digest to compare, it says so and neither fetches a file
// nor settles the list, automatically or when the user asks.
#include "FilesUpdateWindow.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"

#include <wx/filefn.h>

#include <string>
#include <vector>

using namespace FilesUpdate;

namespace
{
class MainFrameFilesUpdateWithoutCryptoTest : public FilesUpdateWindow
{
};

const char* const kCannotCheck =
    "The support files cannot be checked: the cryptography library libcrypto.so.3 cannot be opened.";
}

TEST_F(MainFrameFilesUpdateWithoutCryptoTest, TheFilesAreNeitherComparedNorFetchedAndTheListIsNotSettled)
{
    ASSERT_TRUE(loaded && opened);
    // The digests of what is served, written out: none can be made here. With the library
    // changed.ini would be replaced and added.ini fetched.
    web.route("/getfiles.php", HttpTestServer::text(200, serverBase() +
                                                             "/files|r5\n"
                                                             "9cd599a3523898e6a12e13ec787da50a changed.ini\n"
                                                             "2832e21254f4d3b0ed755a827d07ce58 added.ini\n"));
    web.route("/files/changed.ini", HttpTestServer::text(200, "new\n"));
    web.route("/files/added.ini", HttpTestServer::text(200, "added\n"));
    TempDir::writeText(programFile("changed.ini"), "old\n");
    TempDir::writeText(stateFile(), "r1\n");
    // Policy 2: a check that could compare would fetch without asking.
    start(updateSettings("2"));
    ASSERT_TRUE(noticeShows(kCannotCheck)) << notices.messages();
    EXPECT_EQ(notices.find(kCannotCheck)->kind, InfoWindow::KIND_WARNING);
    EXPECT_EQ(notices.find(kCannotCheck)->title, "Information");

    // Asked by the user once that notice is gone, the same, in the window of the user's check.
    ASSERT_TRUE(EventPump::until([] { return !InfoWindow::findOpen(kCannotCheck, INFO_WINDOW_WARNING); }, 15000));
    updateManually();
    ASSERT_TRUE(EventPump::until([&] { return windowCount(kCannotCheck) == 1; }, 15000)) << windowMessages();
    EventPump::forMs(300);
    InfoWindow::Kind kind = InfoWindow::KIND_INFORMATION;
    EXPECT_TRUE(windowTold(kCannotCheck, &kind));
    EXPECT_EQ(kind, InfoWindow::KIND_WARNING);
    EXPECT_EQ(notices.count(kCannotCheck), 1u) << notices.messages();

    EXPECT_FALSE(updater()->isChecking());
    EXPECT_FALSE(updater()->isBatchRunning());
    EXPECT_EQ(updater()->getProgressDialog(), nullptr);
    // Only the list, once for each check.
    EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/getfiles.php", "/getfiles.php"}));
    EXPECT_EQ(readFile("changed.ini"), "old\n");
    EXPECT_FALSE(landed("changed.ini.bak"));
    EXPECT_FALSE(landed("changed.ini.download"));
    EXPECT_FALSE(landed("added.ini"));
    // Neither checked nor settled: the next check tries again.
    EXPECT_EQ(notices.count("No new/modified files found"), 0u) << notices.messages();
    EXPECT_EQ(notices.count("All files have been downloaded"), 0u) << notices.messages();
    EXPECT_EQ(windowCount("No new/modified files found"), 0u) << windowMessages();
    EXPECT_EQ(windowCount("All files have been downloaded"), 0u) << windowMessages();
    EXPECT_EQ(TempDir::readText(stateFile()), "r1\n");
    EXPECT_EQ(updater()->getStoredRevision(), "r1");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(dialogs.unexpected.empty());
    EXPECT_TRUE(watchdog.abandoned.empty());
}
