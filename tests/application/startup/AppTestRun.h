#pragma once

#include "support/CaseProcesses.h"
#include "support/SavedSettings.h"
#include "support/TempDir.h"
#include "support/WxTestAssert.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/init.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// The tests of a program that runs them inside the real application object: a writable tree
// of their own, then the start-up with a command line, the tests, and the end.
class AppTestRun
{
public:
    // What the start finds, as a user left it.
    struct Start
    {
        // config/k5gui.cfg.
        std::string ecuSettings;
        // The main window's stored place; it was 640 x 480 and not maximised.
        wxPoint windowAt;
        // The command line after the program's name.
        std::vector<std::string> switches;
    };
    using StartAndTest = std::function<int(const Start&)>;

    // The whole main of such a program. `prepare` gets the writable tree (empty but for a
    // config folder) and the start, which it calls with what the start is to find; what it
    // holds meanwhile, a claim on the tree say, lasts through the tests. Its result is the
    // program's exit status.
    static int main(int argc, char** argv, const std::function<int(const TempDir&, const StartAndTest&)>& prepare)
    {
        ::testing::InitGoogleTest(&argc, argv);
        if (const int status = CaseProcesses::run(); status != CaseProcesses::kRunHere)
            return status;
        // Listing the tests needs no display and no tree.
        if (::testing::GTEST_FLAG(list_tests))
            return RUN_ALL_TESTS();
        // Each case on a display of the program's own meets it as the first case did.
        if (std::getenv("TUNEBENCH_OWN_DISPLAY"))
            XWindows::centrePointer();

        TempDir writable;
        useWritableTree(writable);
        return prepare(writable, [&](const Start& start) {
            TempDir::writeText(writable.file("config/k5gui.cfg"), savedWhole(start.ecuSettings));
            TempDir::writeText(writable.file("config/gui.cfg"),
                               savedWhole("[layout]\n[layout/maingui]\nx=" + std::to_string(start.windowAt.x)
                                          + "\ny=" + std::to_string(start.windowAt.y)
                                          + "\nwidth=640\nheight=480\nmaximized=0\nfullscreen=0\n"));
            std::vector<std::string> words{argv[0]};
            words.insert(words.end(), start.switches.begin(), start.switches.end());
            return runTests(words);
        });
    }

private:
    AppTestRun() = delete;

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
    static int runTests(std::vector<std::string> words)
    {
        std::vector<char*> args;
        for (std::string& word : words)
            args.push_back(word.data());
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
};
