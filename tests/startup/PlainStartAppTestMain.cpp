// Runs the tests inside the real application object, started as a user starts it: no switch
// on the command line, and a port set on which no ECU is.
#include "startup/MyApp.h"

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
    TempDir::writeText(writable.file("config/k5gui.cfg"), "port=" + writable.file("no-such-port").ToStdString() + "\ntimeout=200\n");
    TempDir::writeText(writable.file("config/gui.cfg"),
                       "[layout]\n[layout/maingui]\nx=60\ny=60\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n");

    return AppTestRun::runTests({argv[0]});
}
