// Runs the tests inside the real application object, started on a writable tree that another
// TuneBench holds: the claim is taken on the tree before the start, on a handle of our own.
#include "application/startup/MyApp.h"

#include "foundation/platform/FolderLock.h"

#include "AppTestRun.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    return AppTestRun::main(argc, argv, [](const TempDir& writable, const AppTestRun::StartAndTest& startAndTest) {
        AppTestRun::Start start;
        // As the other one saved them: the ECU port chosen, GPS off at 4800 baud.
        start.ecuSettings = "port=COM2\n[gps]\nenabled=0\nport=COM1\nbaudrate=4800\n";
        start.windowAt = {60, 60};
        const FolderLock otherCopy(writable.file("config"));
        if (otherCopy.outcome() != FolderLock::TAKEN)
            return 2;
        return startAndTest(start);
    });
}
