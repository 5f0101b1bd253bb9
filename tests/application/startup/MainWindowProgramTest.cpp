#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/string.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
struct Output
{
    int status = -1;
    std::string text;
};

Output run(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out.text += buffer;
    out.status = pclose(pipe);
    return out;
}

std::map<std::string, int> geometryOf(unsigned long window)
{
    std::map<std::string, int> values;
    const Output out = run("xdotool getwindowgeometry --shell " + std::to_string(window));
    wxRegEx line("^([A-Z]+)=([0-9-]+)$", wxRE_NEWLINE);
    wxString text = out.text;
    while (line.Matches(text))
    {
        long v = 0;
        line.GetMatch(text, 2).ToLong(&v);
        values[std::string(line.GetMatch(text, 1).utf8_str())] = static_cast<int>(v);
        size_t start = 0, length = 0;
        line.GetMatch(&start, &length, 0);
        text = text.Mid(start + length);
    }
    return values;
}

// The normalised distance of the best match of the small picture inside the big one.
double bestMatch(const wxString& big, const wxString& small)
{
    const Output out = run("compare -metric RMSE -subimage-search -dissimilarity-threshold 1 '" +
                           std::string(big.utf8_str()) + "' '" + std::string(small.utf8_str()) + "' null:");
    wxRegEx normalised("\\(([0-9.e+-]+)\\)");
    double value = 1.0;
    if (normalised.Matches(out.text))
        normalised.GetMatch(out.text, 1).ToCDouble(&value);
    return value;
}

// Pixels that differ between two pictures of the same size.
long differingPixels(const wxString& a, const wxString& b)
{
    const Output out = run("compare -metric AE -fuzz 5% '" + std::string(a.utf8_str()) + "' '" +
                           std::string(b.utf8_str()) + "' null:");
    long value = -1;
    wxString(out.text).BeforeFirst(' ').ToLong(&value);
    return value;
}

std::string crop(const wxString& source, const wxString& target, int w, int h, int x, int y)
{
    return "convert '" + std::string(source.utf8_str()) + "' -crop " + std::to_string(w) + "x" + std::to_string(h) +
           "+" + std::to_string(x) + "+" + std::to_string(y) + " +repage '" + std::string(target.utf8_str()) + "'";
}

struct Program
{
    std::string path;
    bool console;
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << (p.console ? "console" : "windowed");
}

// The program on a fresh writable tree, its output kept, up to its main window.
struct RunningProgram
{
    static ChildProcess::Options optionsFor(const TempDir& rw, const TempDir& scratch)
    {
        ChildProcess::Options o;
        o.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
        o.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
        o.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
        return o;
    }

    explicit RunningProgram(const std::string& path)
        : child(path, optionsFor(rw, scratch)),
          window(XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s))
    {
    }

    // Ends the program; what it wrote on both outputs.
    std::string end()
    {
        child.kill();
        int status = 0;
        child.wait(10s, status);
        return TempDir::readText(scratch.file("stderr.txt")) + TempDir::readText(scratch.file("stdout.txt"));
    }

    TempDir rw, scratch;
    ChildProcess child;
    const unsigned long window;
};

class MainWindowProgramTest : public ::testing::TestWithParam<Program>
{
};
}

// The real program under the test's X server: its main window, the logo in the status bar and
// a menu bar whose File menu opens.
TEST_P(MainWindowProgramTest, StartsIntoTheMainWindowWithLogoAndMenuBar)
{
    if (run("command -v import compare convert xdotool").status != 0)
        GTEST_SKIP() << "needs imagemagick and xdotool";
    RunningProgram program(GetParam().path);
    const unsigned long window = program.window;
    const TempDir& scratch = program.scratch;
    ASSERT_NE(window, 0u) << "no main window";
    std::this_thread::sleep_for(2s);

    std::map<std::string, int> g = geometryOf(window);
    ASSERT_GT(g["WIDTH"], 100);
    ASSERT_GT(g["HEIGHT"], 60);
    const wxString shot = scratch.file("shot.png");
    ASSERT_EQ(run("import -window root '" + std::string(shot.utf8_str()) + "'").status, 0);

    // The status bar is the window's bottom strip; the logo sits at its left end.
    const wxString strip = scratch.file("strip.png");
    const int stripHeight = 40;
    ASSERT_EQ(run(crop(shot, strip, 200, stripHeight, g["X"], g["Y"] + g["HEIGHT"] - stripHeight)).status, 0);
    const wxString logo = wxString(TestPaths::programDir()) + "/graphics/icons/quorlogo-icon-16.png";
    const wxString flatLogo = scratch.file("logo.png");
    // The picture is drawn over the bar's background; compare it flattened the same way.
    ASSERT_EQ(run("convert '" + std::string(logo.utf8_str()) + "' -background '#" +
                  std::string("dcdcdc") + "' -flatten '" + std::string(flatLogo.utf8_str()) + "'")
                  .status,
              0);
    const double logoDistance = bestMatch(strip, flatLogo);
    RecordProperty("logoDistance", std::to_string(logoDistance));
    EXPECT_LT(logoDistance, 0.2) << "no logo in the status bar";
    // A picture that is not in the window must not match as well.
    const wxString other = scratch.file("other.png");
    run("convert -size 16x16 xc:'#ff00ff' '" + std::string(other.utf8_str()) + "'");
    EXPECT_GT(bestMatch(strip, other), logoDistance + 0.1);

    // Clicking "File" at the left of the menu bar opens its popup below it.
    const wxString before = scratch.file("before.png");
    const wxString after = scratch.file("after.png");
    const wxString shot2 = scratch.file("shot2.png");
    const int areaX = g["X"], areaY = g["Y"] + 30, areaW = 160, areaH = 120;
    ASSERT_EQ(run(crop(shot, before, areaW, areaH, areaX, areaY)).status, 0);
    run("xdotool mousemove " + std::to_string(g["X"] + 15) + " " + std::to_string(g["Y"] + 12) + " click 1");
    std::this_thread::sleep_for(1500ms);
    ASSERT_EQ(run("import -window root '" + std::string(shot2.utf8_str()) + "'").status, 0);
    ASSERT_EQ(run(crop(shot2, after, areaW, areaH, areaX, areaY)).status, 0);
    const long changed = differingPixels(before, after);
    RecordProperty("menuPixels", std::to_string(changed));
    EXPECT_GT(changed, areaW * areaH / 10) << "the File menu did not open";
    run("xdotool key Escape");

    const std::string log = program.end();
    if (GetParam().console)
    {
        EXPECT_NE(log.find("MainFrame const" + std::string(63, '-')), std::string::npos);
    }
}

// The programs hold the areas' code themselves; the web view module lies in the libraries'
// folder beside them, and Help > Web browser must still find it there.
TEST_P(MainWindowProgramTest, TheWebBrowserOfTheHelpMenuOpensTheWebViewModule)
{
    if (run("command -v xdotool").status != 0)
        GTEST_SKIP() << "needs xdotool";
    RunningProgram program(GetParam().path);
    const unsigned long window = program.window;
    ASSERT_NE(window, 0u) << "no main window";

    const auto moduleMapped = [&] {
        std::ifstream maps("/proc/" + std::to_string(program.child.pid()) + "/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libtb_webview.so") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_FALSE(moduleMapped()) << "the module belongs to the first view, not to the start";
    bool mapped = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!mapped && std::chrono::steady_clock::now() < deadline)
    {
        // The menu may not take the keys until the window has settled; try again until it does.
        run("xdotool windowfocus --sync " + std::to_string(window) + " key --clearmodifiers alt+h");
        std::this_thread::sleep_for(500ms);
        run("xdotool key w");
        for (int i = 0; i < 40 && !(mapped = moduleMapped()); ++i)
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(mapped) << "Help > Web browser did not load the web view module";

    const std::string log = program.end();
    EXPECT_EQ(log.find("cannot be loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("no web view available"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, MainWindowProgramTest,
                         ::testing::Values(Program{TestPaths::windowedProgram(), false},
                                           Program{TestPaths::consoleProgram(), true}));
