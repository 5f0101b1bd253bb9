// The main window of the real program, started five times under a window manager on one tree,
// moved once and closed by its close box each time: it opens where it was closed, start after
// start, its outer frame within a pixel of the same place on the screen.
#include "support/ChildProcess.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <wx/filefn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
struct Origin
{
    int x = -1, y = -1;
};

// Where the window manager's frame around the window stands on the screen: the window's
// ancestor that is a child of the root.
Origin outerOrigin(unsigned long window)
{
    Origin origin;
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return origin;
    Window w = window;
    for (int depth = 0; depth < 10; ++depth)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n))
            break;
        if (children != nullptr)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        w = parent;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, w, &attributes))
        origin = {attributes.x, attributes.y};
    XCloseDisplay(d);
    return origin;
}

bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " > /dev/null 2>&1").c_str()) == 0;
}

// The origin once it has held still for half a second, within 5 s.
Origin settledOrigin(unsigned long window)
{
    Origin last = outerOrigin(window);
    for (int i = 0; i < 10; ++i)
    {
        std::this_thread::sleep_for(500ms);
        const Origin now = outerOrigin(window);
        if (now.x == last.x && now.y == last.y)
            return now;
        last = now;
    }
    return last;
}
} // namespace

TEST(MainWindowPlacementTest, TheWindowOpensWhereItWasClosedStartAfterStart)
{
    TempDir rw, scratch;
    // A port of our own that nobody answers: no port question, and no real device touched.
    PtyPair port;
    ASSERT_TRUE(port.ok());
    ASSERT_TRUE(wxMkdir(rw.file("config")));
    TempDir::writeText(rw.file("config/k5gui.cfg"),
                       "port=" + port.path() + "\ntimeout=200\ncomm_enabled=1\n[gps]\nenabled=0\n"
                       "[communication]\nmode=SERIAL\n[communication/serial]\nbaudrate=19200\n");
    Origin first;
    for (int start = 1; start <= 5; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        ChildProcess::Options options;
        options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
        options.setEnv["NO_AT_BRIDGE"] = "1";
        options.stderrPath = std::string(scratch.file("stderr" + std::to_string(start) + ".txt").utf8_str());
        ChildProcess child(TestPaths::windowedProgram(), options);
        const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s);
        ASSERT_NE(window, 0u) << "no main window";
        Origin at = settledOrigin(window);
        if (start == 1)
        {
            // Moved once by the user, to a place no default gives, the window whole on the screen.
            ASSERT_TRUE(xdotool("windowmove " + std::to_string(window) + " 137 91"));
            at = settledOrigin(window);
            // The manager puts its frame about the window where the move asked for the window.
            ASSERT_NEAR(at.x, 137, 20);
            ASSERT_NEAR(at.y, 91, 40);
            first = at;
        }
        else
        {
            EXPECT_NEAR(at.x, first.x, 1) << "the window's outer origin moved";
            EXPECT_NEAR(at.y, first.y, 1) << "the window's outer origin moved";
        }
        std::printf("start %d: the frame at %d,%d\n", start, at.x, at.y);
        // Closed as its close box does, and the exit confirmed with the focused Yes.
        ASSERT_TRUE(XWindows::requestClose(window));
        const unsigned long question = XWindows::waitForWindow("Confirm exit", child.pid(), 10s);
        if (question != 0)
        {
            std::this_thread::sleep_for(500ms);
            EXPECT_TRUE(xdotool("windowactivate --sync " + std::to_string(question) + " key Return"));
        }
        int status = -2;
        if (!child.wait(30s, status))
        {
            child.kill();
            FAIL() << "the program did not end on its close";
        }
        EXPECT_EQ(status, 0);
        const std::string state = TempDir::readText(rw.file("config/gui.cfg"));
        ASSERT_NE(state.find("[layout/maingui]"), std::string::npos) << state;
    }
}
