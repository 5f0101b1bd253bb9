// Runs the tests inside the real application object, started on a writable tree that another
// TuneBench holds: the claim is taken on the tree before the start, on a handle of our own.
#include "startup/MyApp.h"

#include "platform/FolderLock.h"

#include "AppTestRun.h"
#include "support/CaseProcesses.h"

#include <gtest/gtest.h>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const int status = CaseProcesses::run(); status != CaseProcesses::kRunHere)
        return status;
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    TempDir writable;
    AppTestRun::useWritableTree(writable);
    // As the other one saved them: the ECU port chosen, GPS off at 4800 baud.
    TempDir::writeText(writable.file("config/k5gui.cfg"), "port=COM2\n[gps]\nenabled=0\nport=COM1\nbaudrate=4800\n");
    TempDir::writeText(writable.file("config/gui.cfg"),
                       "[layout]\n[layout/maingui]\nx=60\ny=60\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n");
    const FolderLock otherCopy(writable.file("config"));
    if (otherCopy.outcome() != FolderLock::TAKEN)
        return 2;

    return AppTestRun::runTests({argv[0]});
}
