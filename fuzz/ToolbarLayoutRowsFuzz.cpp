// Arbitrary bytes as the rows of a stored tool bar: each line "type|key|param" becomes one
// item row, read back by the layout handler's loader, which places a tool through createTool
// for every "Icon" row with a key it knows and skips the rest. The tool bar is a real one,
// so the run brings up an X server of its own when it has no display. Every known key gives
// exactly one placed tool labelled with its key, unknown keys place nothing, every "Flag" row
// one flag whatever its name, and clearing leaves neither tools, flags nor needs behind.
#include "common/DirHelper.h"
#include "gui/FrameLayoutHandler.h"
#include "gui/QuorToolBarToolBase.h"
#include "platform/UnicodeText.h"

#include "FuzzSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
pid_t g_layoutFuzzServer = 0;

// The server can take a TERM in the instant before it goes to sleep and sleep on: the TERM
// goes again every half second, and a KILL after five.
void stopLayoutFuzzServer()
{
    if (g_layoutFuzzServer <= 0)
        return;
    for (int tenths = 0; tenths < 50; ++tenths)
    {
        if (tenths % 5 == 0)
            kill(g_layoutFuzzServer, SIGTERM);
        if (waitpid(g_layoutFuzzServer, nullptr, WNOHANG) == g_layoutFuzzServer)
            return;
        usleep(100000);
    }
    kill(g_layoutFuzzServer, SIGKILL);
    while (waitpid(g_layoutFuzzServer, nullptr, 0) < 0 && errno == EINTR)
    {
    }
}

// The display number up to its line end. The server writes the number and the line end
// apart and gives up if the pipe is closed between them, so the pipe stays open until the
// line end is in. A read cut by a signal goes on; end of file without a line means the
// server never started.
std::string readDisplayNumber(int fd)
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
void ensureDisplay()
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return;
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    g_layoutFuzzServer = fork();
    if (g_layoutFuzzServer == 0)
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
    std::atexit(stopLayoutFuzzServer);
    const std::string digits = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (digits.empty())
    {
        std::fprintf(stderr, "no X server for the tool bar\n");
        std::abort();
    }
    setenv("DISPLAY", (":" + digits).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
}

struct LayoutFuzzWorld
{
    wxFrame* frame = nullptr;
    FrameLayoutHandler* layout = nullptr;
};

LayoutFuzzWorld& world()
{
    static LayoutFuzzWorld made = [] {
        ensureDisplay();
        setenv("NO_AT_BRIDGE", "1", 1);
        static int argc = 1;
        static char name[] = "tb_fuzz_toolbar_layout_rows";
        static char* argv[] = {name, nullptr};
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
        // No icons directory: every tool falls back to the missing-image picture.
        DirHelper::init(fuzzTempPath("tree"));
        LayoutFuzzWorld w;
        w.frame = new wxFrame(nullptr, wxID_ANY, "layout");
        w.layout = new FrameLayoutHandler(w.frame, nullptr, nullptr);
        return w;
    }();
    return made;
}

const std::set<wxString>& placingKeys()
{
    static const std::set<wxString> keys = {"ECUState",   "Devices", "InputSource", "isLogging",     "isAdvLogging",
                                            "GPS",        "ConfigValidate", "StaticControl", "SerialMode", "Play",
                                            "Stop",       "Pause",   "PlaySpeed",   "Repeat",        "EditMode",
                                            "GaugeGroup"};
    return keys;
}

std::vector<std::string> splitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
    {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
} // namespace

// GTK's font setup keeps its caches to the end of the process; that is not the tool bar's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\nleak:libpango\nleak:libcairo.so\n";
}

// The server and the toolkit start before libFuzzer arms its timers: on a loaded machine the
// start alone can outlast an input's time-out, and the alarm would cut the wait for the server.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LayoutFuzzWorld& w = world();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const wxString path = fuzzTempPath("layout.s3db");
    std::remove(path.utf8_str());
    size_t expected = 0;
    size_t expectedFlags = 0;
    {
        wxSQLite3Database db;
        db.Open(path);
        // Nothing here needs to survive a crash of the machine; the runs go faster without.
        db.ExecuteUpdate("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
        db.Begin();
        db.ExecuteUpdate("CREATE TABLE toolbars (id INTEGER PRIMARY KEY, name TEXT, bitmap_size INTEGER);"
                         "CREATE TABLE items (id INTEGER PRIMARY KEY, toolbar_id INTEGER, type TEXT, name TEXT, "
                         "param1 TEXT, size INTEGER);"
                         "INSERT INTO toolbars VALUES (1, 'Main', 16);");
        wxSQLite3Statement insert =
            db.PrepareStatement("INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, ?, ?, ?, 0);");
        for (const std::string& line : splitOn(text, '\n'))
        {
            std::vector<std::string> fields = splitOn(line, '|');
            fields.resize(3);
            const wxString type = wxString::FromUTF8(fields[0].c_str());
            const wxString key = wxString::FromUTF8(fields[1].c_str());
            const wxString param = wxString::FromUTF8(fields[2].c_str());
            // A stored text is UTF-8: characters that have no UTF-8 form never reach the table.
            if (!UnicodeText::isEncodable(type) || !UnicodeText::isEncodable(key) ||
                !UnicodeText::isEncodable(param))
                continue;
            insert.Bind(1, type);
            insert.Bind(2, key);
            insert.Bind(3, param);
            insert.ExecuteUpdate();
            insert.Reset();
            if (type == "Icon" && placingKeys().count(key))
                ++expected;
            if (type == "Flag")
                ++expectedFlags;
        }
        db.Commit();
    }
    fuzzCheck(w.layout->openLayoutStore(path));
    fuzzCheck(w.layout->LoadFromSQL());
    const std::vector<QuorToolBarToolBase*> tools = w.layout->getTools();
    fuzzCheck(tools.size() == expected);
    fuzzCheck(w.layout->getFlags().size() == expectedFlags);
    for (QuorToolBarToolBase* tool : tools)
    {
        wxToolBarToolBase* item = tool->getToolBar()->FindById(tool->getToolId());
        fuzzCheck(item != nullptr && placingKeys().count(item->GetLabel()) == 1);
    }
    w.layout->Clear();
    fuzzCheck(w.layout->getTools().empty() && w.layout->getNeeds().empty() && w.layout->getToolBars().empty() &&
              w.layout->getFlags().empty());
    return 0;
}
