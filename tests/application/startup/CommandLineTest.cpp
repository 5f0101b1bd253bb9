// The programs' command line as a user types it: the switches that answer without starting,
// and relative files, which mean the folder the program was started in.
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <string>
#include <vector>

#include <csignal>

using namespace std::chrono_literals;

namespace
{
struct InfoCase
{
    const char* name;
    std::string program;
    std::vector<std::string> args;
    // Every one of these is in what the program prints.
    std::vector<std::string> printed;
    bool exact; // the first line of printed is all of it
};

void PrintTo(const InfoCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<std::string> kHelpLines = {"-play FILE", "-convert FILE", "-quickupload FILE",
                                             "-quickfirmwareupload FILE", "-quickconfigupload FILE",
                                             "--help", "--version", "QUORDIR_RW"};

std::vector<std::string> helpFor(const std::string& program)
{
    std::vector<std::string> lines = kHelpLines;
    lines.push_back("Usage: " + program + " [SWITCH [FILE]]");
    return lines;
}

const InfoCase kInfoCases[] = {
    {"WindowedVersion", TestPaths::windowedProgram(), {"--version"}, {"QuorTune 0.20.46 (2011.05.27)\n"}, true},
    {"ConsoleVersion", TestPaths::consoleProgram(), {"--version"}, {"QuorTune 0.20.46 (2011.05.27)\n"}, true},
    {"WindowedHelp", TestPaths::windowedProgram(), {"--help"}, helpFor("tunebench"), false},
    {"ConsoleHelp", TestPaths::consoleProgram(), {"--help"}, helpFor("tunebench-console"), false},
    // Only the first argument counts.
    {"HelpBeforeOtherArguments", TestPaths::consoleProgram(), {"--help", "-play", "x.quorlog"},
     helpFor("tunebench-console"), false},
    {"VersionBeforeOtherArguments", TestPaths::windowedProgram(), {"--version", "--help"},
     {"QuorTune 0.20.46 (2011.05.27)\n"}, true},
};

class InfoSwitchTest : public ::testing::TestWithParam<InfoCase>
{
};

// Without a display, so nothing may reach for the window system; and without starting, so the
// writable tree stays as it was.
TEST_P(InfoSwitchTest, PrintsAndExitsWithoutDisplayOrWindow)
{
    const InfoCase& c = GetParam();
    TempDir rw, scratch;
    ChildProcess::Options options;
    options.args = c.args;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.stdoutPath = std::string(scratch.file("stdout.txt").utf8_str());
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(c.program, options);
    int status = -2;
    ASSERT_TRUE(child.wait(20s, status)) << "the program did not exit";
    EXPECT_EQ(status, 0);
    const std::string out = TempDir::readText(scratch.file("stdout.txt"));
    if (c.exact)
    {
        EXPECT_EQ(out, c.printed.front());
    }
    for (const std::string& line : c.printed)
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing in\n" << out;
    EXPECT_EQ(TempDir::readText(scratch.file("stderr.txt")), "");
    wxArrayString made;
    wxDir::GetAllFiles(rw.path(), &made);
    EXPECT_TRUE(made.empty()) << "the program started: " << made[0];
    EXPECT_FALSE(wxDirExists(rw.file("logs")));
}

INSTANTIATE_TEST_SUITE_P(Switches, InfoSwitchTest, ::testing::ValuesIn(kInfoCases),
                         [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

struct PathCase
{
    const char* name;
    const char* given;    // relative to the start folder, or absolute below it with "@"
    const char* resolved; // below the start folder
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

const PathCase kPathCases[] = {
    {"Bare", "run.quorlog", "run.quorlog"},
    {"InASubfolder", "logs/run.quorlog", "logs/run.quorlog"},
    {"DotSlash", "./logs/run.quorlog", "logs/run.quorlog"},
    {"UpAndDown", "logs/../other/run.quorlog", "other/run.quorlog"},
    {"AlreadyAbsolute", "@logs/run.quorlog", "logs/run.quorlog"},
};

class RelativePlayTest : public ::testing::TestWithParam<PathCase>
{
};

// The program changes into its own folder while starting: the file must still be the one
// beside the user.
TEST_P(RelativePlayTest, ResolvesAgainstTheFolderTheProgramStartedIn)
{
    const PathCase& c = GetParam();
    TempDir rw, start, scratch;
    const std::string base = std::string(start.path().utf8_str());
    std::string given = c.given;
    if (given.front() == '@')
        given = base + "/" + given.substr(1);

    ChildProcess::Options options;
    options.args = {"-play", given};
    options.workingDir = base;
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TestPaths::consoleProgram(), options);
    ASSERT_NE(XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s), 0u) << "no main window";
    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    int status = -2;
    ASSERT_TRUE(child.wait(30s, status));
    EXPECT_EQ(status, 0);

    wxArrayString logs;
    wxDir::GetAllFiles(rw.file("logs"), &logs, "filelog-*.log", wxDIR_FILES);
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = TempDir::readText(logs[0]);
    const std::string expected = "MyApp::OnInit() command line: -play " + base + "/" + c.resolved + "\n";
    EXPECT_NE(log.find(expected), std::string::npos) << expected << " missing in\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Paths, RelativePlayTest, ::testing::ValuesIn(kPathCases),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
}
