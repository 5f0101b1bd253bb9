// The windowed program started as "tunebench -play FILE" on the example log with its file made
// 8 GiB by an empty tail: the log comes in reading little more than its real content, and
// SIGTERM ends the program within 2 s, while it opens the log as after; and on a log of fixed
// records made as long, whose empty blocks are records and so read, while it reads them.
#include "support/ChildProcess.h"
#include "support/HollowLogs.h"
#include "support/ProcessReads.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace
{
struct PlayCase
{
    const char* what;
    // SIGTERM once this line is in the program's log: the reading of the log's header, which
    // starts its opening, or the log read.
    const char* afterLine;
    bool checkReads;
    // The log given its empty tail; the example log when null.
    const char* fixture = nullptr;
};

// The program's own log of what it did, once there is one.
std::string programLog(const TempDir& rw)
{
    wxArrayString logs;
    if (wxDirExists(rw.file("logs")))
        wxDir::GetAllFiles(rw.file("logs"), &logs, "filelog-*.log", wxDIR_FILES);
    return logs.size() == 1 ? TempDir::readText(logs[0]) : std::string();
}

class HollowLogPlayTest : public ::testing::TestWithParam<PlayCase>
{
};
} // namespace

TEST_P(HollowLogPlayTest, EndsWithin2sOfSigtermAndReadsOnlyTheData)
{
    const PlayCase& c = GetParam();
    TempDir rw, scratch;
    const std::string log = std::string(scratch.file("cut.quorlog").utf8_str());
    const std::string source = c.fixture != nullptr
                                   ? std::string((wxString(TestPaths::dataDir()) + "/device/" + c.fixture).utf8_str())
                                   : HollowLogs::exampleLog();
    ASSERT_TRUE(HollowLogs::withEmptyTail(source, log, int64_t{8} << 30));

    ChildProcess::Options options;
    options.args = {"-play", log};
    options.setEnv["QUORDIR_RW"] = std::string(rw.path().utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.stderrPath = std::string(scratch.file("stderr.txt").utf8_str());
    ChildProcess child(TestPaths::windowedProgram(), options);
    const unsigned long window = XWindows::waitForWindowPastPortSetup("QuorTune", child.pid(), 30s);
    ASSERT_NE(window, 0u) << "no main window";
    // The window takes up its command line once it is up, whether or not it has the focus:
    // on a display that other programs share, the focus may stay with another window.
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (programLog(rw).find(c.afterLine) == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_NE(programLog(rw).find(c.afterLine), std::string::npos) << c.afterLine << " not logged within 20 s";
    if (c.checkReads)
    {
        // The whole start reads too (the tree, its settings, the fonts): far below the 8 GiB
        // that a reading of the hole would cost.
        const int64_t read = bytesReadBy(child.pid());
        EXPECT_GE(read, 0);
        EXPECT_LT(read, int64_t{256} << 20) << "bytes the program read";
    }
    ASSERT_EQ(::kill(child.pid(), SIGTERM), 0);
    const auto sent = std::chrono::steady_clock::now();
    int status = -2;
    const bool ended = child.wait(2s, status);
    EXPECT_TRUE(ended) << "still running 2 s after SIGTERM";
    if (ended)
    {
        EXPECT_EQ(status, 0);
    }
    std::printf("[ figures  ] %s: ended %.0f ms after SIGTERM\n", c.what,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
}

const PlayCase kPlayCases[] = {
    {"WhileOpening", "QuorLogReader::ParseHeader() version:", false},
    {"AfterTheLogCameIn", " read: yes", true},
    {"WhileReadingFixedRecords", "QUORLogBuffer::loadLogFromFile - packet reading started", false,
     "v1_b512_r16_g0.quorlog"},
};

INSTANTIATE_TEST_SUITE_P(Sigterm, HollowLogPlayTest, ::testing::ValuesIn(kPlayCases),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.what); });
