// Runs the tests inside the real application object: the start-up runs first, with its
// writable tree in a temporary directory, a stored window state and a command line of ours.
#include "application/startup/MyApp.h"

#include "AppTestRun.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    return AppTestRun::main(argc, argv, [](const TempDir&, const AppTestRun::StartAndTest& startAndTest) {
        AppTestRun::Start start;
        // A user who chose the ECU port before: the start asks nothing.
        start.ecuSettings = "port=COM2\n";
        // Off the display to the right and above it: both come back to 50.
        start.windowAt = {5000, -5000};
        start.switches = {"-play", "/data/run.quorlog", "-convert", "/data/b.raw"};
        return startAndTest(start);
    });
}
