// Runs the tests inside the real application object: the start-up runs first, with its
// writable tree in a temporary directory, a stored window state and a command line of ours.
#include "startup/MyApp.h"

#include "support/CaseProcesses.h"
#include "support/XWindows.h"
#include "support/TempDir.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <clocale>
#include <cstdlib>
#include <vector>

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
    setenv("QUORDIR_RW", writable.path().utf8_str(), 1);
    setenv("HOME", writable.file("home").utf8_str(), 1);
    wxMkdir(writable.file("home"));
    wxMkdir(writable.file("config"));
    // A user who chose the ECU port before: the start asks nothing.
    TempDir::writeText(writable.file("config/k5gui.cfg"), "port=COM2\n");
    // Off the display to the right and above it: both come back to 50.
    TempDir::writeText(writable.file("config/gui.cfg"),
                       "[layout]\n[layout/maingui]\nx=5000\ny=-5000\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n");

    std::vector<char*> args = {argv[0], const_cast<char*>("-play"), const_cast<char*>("/data/run.quorlog"),
                               const_cast<char*>("-convert"), const_cast<char*>("/data/b.raw")};
    int wxArgc = static_cast<int>(args.size());
    if (!wxEntryStart(wxArgc, args.data()))
        return 2;
    installWxTestAssertHandler();
    if (!wxTheApp->CallOnInit())
        return 2;
    // The start-up's last step waits for the event loop, which these tests do not run.
    wxTheApp->ProcessPendingEvents();
    const int result = RUN_ALL_TESTS();
    // Close the windows first, as the running program does: the main window stops its
    // workers while the log still has its target.
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
