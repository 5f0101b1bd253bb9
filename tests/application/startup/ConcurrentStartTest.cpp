// Two copies of the console program started at the same moment on one fresh writable tree:
// both lay out the same folders and settings at once, and neither may fail or lose a folder or
// a file to the other.
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
constexpr int kRounds = 20;
// A loaded machine runs fewer rounds, but never fewer than these.
constexpr int kLeastRounds = 3;
constexpr int kCopies = 2;
// No round starts once the rounds so far took this long; one round has kRoundLimit. The
// sanitized programs start several times slower; the last round still ends within the
// test's limit of 300 s.
#ifdef TUNEBENCH_SANITIZED
constexpr auto kBudget = 180s;
#else
constexpr auto kBudget = 50s;
#endif
constexpr auto kRoundLimit = 45s;

std::chrono::milliseconds until(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds most)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return std::clamp(left, 0ms, most);
}

std::vector<std::string> logTexts(const wxString& dir)
{
    std::vector<std::string> texts;
    wxArrayString files;
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files, "", wxDIR_FILES);
    for (const wxString& f : files)
        texts.push_back(TempDir::readText(f));
    return texts;
}

// A copy that lost a race to a folder or a file the other one made: the toolkit's words for a
// folder it could not make, or anyone's report of EEXIST.
void expectNoLostRace(const std::string& text, const std::string& where)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        const bool lost = line.find("couldn't be created") != std::string::npos ||
                          line.find("File exists") != std::string::npos;
        EXPECT_FALSE(lost) << where << ": " << line;
    }
}
}

TEST(ConcurrentStartTest, TwoCopiesOnOneFreshTreeBothStartAndCloseWithoutLosingARace)
{
    const auto start = std::chrono::steady_clock::now();
    int round = 0;
    for (; round < kRounds && !HasFailure() &&
           (round < kLeastRounds || std::chrono::steady_clock::now() - start < kBudget);
         ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto deadline = std::chrono::steady_clock::now() + kRoundLimit;
        TempDir rw, scratch;
        std::vector<std::unique_ptr<ChildProcess>> copies;
        for (int i = 0; i < kCopies; ++i)
        {
            ChildProcess::Options options;
            options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
            options.stderrPath = std::string(scratch.file(wxString::Format("stderr%d.txt", i)).utf8_str());
            copies.push_back(std::make_unique<ChildProcess>(TestPaths::consoleProgram(), options));
        }

        // Past start-up once the main window is there; the console program then closes
        // without asking.
        for (int i = 0; i < kCopies; ++i)
        {
            ChildProcess& copy = *copies[i];
            const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", copy.pid(), until(deadline, 20s));
            EXPECT_NE(window, 0u) << "copy " << i << " did not come up; its standard error:\n"
                                  << TempDir::readText(scratch.file(wxString::Format("stderr%d.txt", i)));
            if (window)
            {
                EXPECT_TRUE(XWindows::requestClose(window));
            }
        }
        for (int i = 0; i < kCopies; ++i)
        {
            int status = -2;
            EXPECT_TRUE(copies[i]->wait(until(deadline, 20s), status)) << "copy " << i << " did not exit";
            EXPECT_EQ(status, 0) << "copy " << i;
            copies[i]->kill();
        }
        copies.clear();

        for (int i = 0; i < kCopies; ++i)
        {
            const wxString path = scratch.file(wxString::Format("stderr%d.txt", i));
            expectNoLostRace(TempDir::readText(path), std::string(path.utf8_str()));
        }
        const std::vector<std::string> logs = logTexts(rw.file("logs"));
        EXPECT_FALSE(logs.empty()) << "no log file";
        for (const std::string& text : logs)
            expectNoLostRace(text, "log file");
    }
    EXPECT_GE(round, kLeastRounds);
}
