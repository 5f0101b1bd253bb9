#pragma once

// For targets that need real windows: an X server of the run's own when there is no display,
// and the toolkit started on it. Both start before libFuzzer arms its timers (call
// startFuzzToolkit from LLVMFuzzerInitialize): on a loaded machine the start alone can
// outlast an input's time-out, and the alarm would cut the wait for the server.
#include "FuzzSupport.h"

#include "foundation/platform/UnicodeText.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzdisplay
{
inline pid_t& serverPid()
{
    static pid_t pid = 0;
    return pid;
}

// The server can take a TERM in the instant before it goes to sleep and sleep on: the TERM
// goes again every half second, and a KILL after five.
inline void stopServer()
{
    const pid_t server = serverPid();
    if (server <= 0)
        return;
    for (int tenths = 0; tenths < 50; ++tenths)
    {
        if (tenths % 5 == 0)
            kill(server, SIGTERM);
        if (waitpid(server, nullptr, WNOHANG) == server)
            return;
        usleep(100000);
    }
    kill(server, SIGKILL);
    while (waitpid(server, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// The display number up to its line end. The server writes the number and the line end
// apart and gives up if the pipe is closed between them, so the pipe stays open until the
// line end is in. A read cut by a signal goes on; end of file without a line means the
// server never started.
inline std::string readDisplayNumber(int fd)
{
    std::string text;
    char c = 0;
    for (;;)
    {
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            break;
        text += c;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// An Xvfb that picks its own display number and tells it on a pipe.
inline void ensureDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return;
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    serverPid() = fork();
    if (serverPid() == 0)
    {
        // The server goes with the run however it ends, and keeps out of its output.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::atexit(stopServer);
    const std::string digits = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (digits.empty())
    {
        std::fprintf(stderr, "no X server for the windows\n");
        std::abort();
    }
    setenv("DISPLAY", (":" + digits).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
}
} // namespace fuzzdisplay

// The display, then the toolkit with an application object; wx assertions stop the run and
// wx's own log is off.
inline void startFuzzToolkit(const char* programName)
{
    fuzzdisplay::ensureDisplay();
    setenv("NO_AT_BRIDGE", "1", 1);
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {&name[0], nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "the toolkit did not start on display %s\n", display ? display : "(none)");
        std::abort();
    }
    if (!wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "the application did not initialise\n");
        std::abort();
    }
    wxSetAssertHandler(abortOnWxAssert);
    wxLog::EnableLogging(false);
}

// What a text field can hold of the bytes: the toolkit's entry hands over only Unicode
// characters, while its UTF-8 reader lets values past U+10FFFF through, which the field's own
// conversion then asserts on.
inline wxString typedText(const char* bytes, size_t size)
{
    return UnicodeText::encodable(wxString::FromUTF8(bytes, size));
}

// GTK's font setup keeps its caches to the end of the process; those are not the target's.
// Each target is one source, so this is defined once.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\nleak:libpango\nleak:libcairo.so\n";
}
