// Runs the tests inside the real application object, started as a user starts it: no switch
// on the command line, and a port set on which no ECU is.
#include "application/startup/MyApp.h"

#include "AppTestRun.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    return AppTestRun::main(argc, argv, [](const TempDir& writable, const AppTestRun::StartAndTest& startAndTest) {
        AppTestRun::Start start;
        start.ecuSettings = "port=" + writable.file("no-such-port").ToStdString() + "\ntimeout=200\n";
        start.windowAt = {60, 60};
        return startAndTest(start);
    });
}
