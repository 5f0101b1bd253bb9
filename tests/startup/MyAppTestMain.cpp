// Runs the tests inside the real application object: the start-up runs first, with its
// writable tree in a temporary directory, a stored window state and a command line of ours.
#include "startup/MyApp.h"

#include "AppTestRun.h"
#include "support/CaseProcesses.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const int status = CaseProcesses::run(); status != CaseProcesses::kRunHere)
        return status;
    // Each case on a display of the program's own meets it as the first case did.
    if (std::getenv("TUNEBENCH_OWN_DISPLAY") && !::testing::GTEST_FLAG(list_tests))
        XWindows::centrePointer();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    TempDir writable;
    AppTestRun::useWritableTree(writable);
    // A user who chose the ECU port before: the start asks nothing.
    TempDir::writeText(writable.file("config/k5gui.cfg"), "port=COM2\n");
    // Off the display to the right and above it: both come back to 50.
    TempDir::writeText(writable.file("config/gui.cfg"),
                       "[layout]\n[layout/maingui]\nx=5000\ny=-5000\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n");

    return AppTestRun::runTests({argv[0], const_cast<char*>("-play"), const_cast<char*>("/data/run.quorlog"),
                                 const_cast<char*>("-convert"), const_cast<char*>("/data/b.raw")});
}
