#pragma once

#include "support/TempDir.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdlib>
#include <vector>

// The tests of a program that runs them inside the real application object: a writable tree
// of their own, then the start-up with a command line, the tests, and the end.
class AppTestRun
{
public:
    // The program's writable tree and home in the folder, with an empty config folder.
    static void useWritableTree(const TempDir& writable)
    {
        setenv("QUORDIR_RW", writable.path().utf8_str(), 1);
        setenv("HOME", writable.file("home").utf8_str(), 1);
        wxMkdir(writable.file("home"));
        wxMkdir(writable.file("config"));
    }

    // Starts the application on the command line and runs the selected tests in it; 2 when
    // it does not start. It ends as the running program does: its windows close first, so
    // that the main window stops its workers while the log still has its target.
    static int runTests(std::vector<char*> args)
    {
        int wxArgc = static_cast<int>(args.size());
        if (!wxEntryStart(wxArgc, args.data()))
            return 2;
        installWxTestAssertHandler();
        if (!wxTheApp->CallOnInit())
            return 2;
        // The start-up's last step waits for the event loop, which these tests do not run.
        wxTheApp->ProcessPendingEvents();
        const int result = RUN_ALL_TESTS();
        for (wxWindow* window : wxTopLevelWindows)
            window->Destroy();
        wxTheApp->ProcessIdle();
        wxTheApp->OnExit();
        wxEntryCleanup();
        return result;
    }

private:
    AppTestRun() = delete;
};
