// The console program started on a writable tree that takes no file: a full disk, a
// read-only one, a tree that cannot be made. Each runs in a private mount of its own (a small
// memory file system filled up or made read-only), so the disk really answers "no space" or
// "read-only". The main window comes up and ends cleanly, the user is told once, in one
// notice naming the folder, that nothing is kept and that the session's log is lost, and no
// file of a used tree is lost or cut short.
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
const char* const kUnshare = "/usr/bin/unshare";
// Exit codes of the script when the private mount cannot be had here.
constexpr int kNoMount = 90;

// Runs with MNT, MODE (fresh, used, none), DISK (full, ro), SEED, PIDFILE, AFTER, PROGRAM.
const char* const kScript = R"(
mount -t tmpfs -o size=16m tmpfs "$MNT" || exit 90
case "$MODE" in
  fresh) mkdir "$MNT/rw" ;;
  used) cp -a "$SEED" "$MNT/rw" ;;
  file) echo x > "$MNT/plain" ;;
esac
case "$DISK" in
  full) dd if=/dev/zero of="$MNT/fill" bs=4096 2>/dev/null ;;
  ro) mount -o remount,ro "$MNT" || exit 90 ;;
esac
"$PROGRAM" &
echo $! > "$PIDFILE"
wait $!
rc=$?
[ -d "$MNT/rw" ] && cp -a "$MNT/rw" "$AFTER"
exit $rc
)";

struct DiskCase
{
    const char* name;
    const char* mode;    // fresh: an empty tree; used: a tree a start has made; none: no tree; file: under a file
    const char* disk;    // full or ro
    const char* rw;      // the writable tree below the mount
    const char* reason;  // what the notice says of the folder
};

void PrintTo(const DiskCase& c, std::ostream* os)
{
    *os << c.name;
}

const DiskCase kCases[] = {
    {"FreshTreeOnAFullDisk", "fresh", "full", "rw", "No space left on device"},
    {"UsedTreeOnAFullDisk", "used", "full", "rw", "No space left on device"},
    {"UsedTreeOnAReadOnlyDisk", "used", "ro", "rw", "Read-only file system"},
    {"NoTreeOnAReadOnlyDisk", "none", "ro", "rw", "Read-only file system"},
    {"TreeBelowAPlainFile", "file", "full", "plain/rw", "Not a directory"},
};

std::vector<std::string> filesBelow(const wxString& root)
{
    std::vector<std::string> files;
    wxArrayString found;
    if (wxDirExists(root))
        wxDir::GetAllFiles(root, &found, "*", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : found)
        files.push_back(path.Mid(root.length()).ToStdString());
    return files;
}

bool waitForFile(const wxString& path, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (!TempDir::readText(path).empty())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Runs the command, which starts the console program and writes its process id to the file,
// and ends the program from outside once its window has stood for a while; the command's exit
// status, -1 when no window came.
int startAndEnd(const std::vector<std::string>& command, ChildProcess::Options options, const wxString& pidFile)
{
    options.args.assign(command.begin() + 1, command.end());
    ChildProcess child(command.front(), options);
    int status = -2;
    if (!waitForFile(pidFile, 10s))
        return child.wait(10s, status) ? status : -1;
    const pid_t pid = static_cast<pid_t>(std::stol(TempDir::readText(pidFile)));
    if (XWindows::waitForWindowPastPortSetup("QuorTune", pid, 30s) == 0)
    {
        ::kill(pid, SIGKILL);
        child.wait(10s, status);
        return -1;
    }
    // The notice comes once the window stands; the start's failures are all in by then.
    std::this_thread::sleep_for(3s);
    ::kill(pid, SIGTERM);
    if (!child.wait(30s, status))
    {
        ::kill(pid, SIGKILL);
        return -1;
    }
    return status;
}

std::vector<std::string> privateMountCommand()
{
    std::vector<std::string> command = {kUnshare};
    // Without root the mount needs a user namespace of its own.
    if (::geteuid() != 0)
        command.push_back("-r");
    command.insert(command.end(), {"-m", "--propagation", "private", "/bin/sh", "-c", kScript});
    return command;
}

class FullDiskStartTest : public ::testing::TestWithParam<DiskCase>
{
protected:
    // One used tree for all cases: what a first start on a good disk leaves.
    static void SetUpTestSuite()
    {
        s_used = std::make_unique<TempDir>();
        ChildProcess::Options options;
        options.setEnv["QUORDIR_RW"] = std::string(s_used->file("rw").utf8_str());
        options.setEnv["NO_AT_BRIDGE"] = "1";
        options.setEnv["PROGRAM"] = TestPaths::consoleProgram();
        options.setEnv["PIDFILE"] = std::string(s_used->file("pid").utf8_str());
        s_usedStatus = startAndEnd({"/bin/sh", "-c", "\"$PROGRAM\" & echo $! > \"$PIDFILE\"; wait $!"}, options,
                                   s_used->file("pid"));
    }
    static void TearDownTestSuite() { s_used.reset(); }

    static std::unique_ptr<TempDir> s_used;
    static int s_usedStatus;
};

std::unique_ptr<TempDir> FullDiskStartTest::s_used;
int FullDiskStartTest::s_usedStatus = -2;

TEST_P(FullDiskStartTest, TheUserIsToldOnceAndNothingOfTheTreeIsLost)
{
    const DiskCase& c = GetParam();
    if (::access(kUnshare, X_OK) != 0)
        GTEST_SKIP() << "no unshare here";
    ASSERT_EQ(s_usedStatus, 0) << "the start that makes the used tree failed";
    const wxString seed = s_used->file("rw");
    ASSERT_TRUE(wxFileExists(seed + "/config/gui.cfg"));

    TempDir base;
    ASSERT_TRUE(wxMkdir(base.file("mnt")));
    const wxString rw = base.file("mnt/") + c.rw;
    ChildProcess::Options options;
    options.setEnv["QUORDIR_RW"] = std::string(rw.utf8_str());
    options.setEnv["NO_AT_BRIDGE"] = "1";
    options.setEnv["MNT"] = std::string(base.file("mnt").utf8_str());
    options.setEnv["MODE"] = c.mode;
    options.setEnv["DISK"] = c.disk;
    options.setEnv["SEED"] = std::string(seed.utf8_str());
    options.setEnv["PIDFILE"] = std::string(base.file("pid").utf8_str());
    options.setEnv["AFTER"] = std::string(base.file("after").utf8_str());
    options.setEnv["PROGRAM"] = TestPaths::consoleProgram();
    options.stderrPath = std::string(base.file("stderr.txt").utf8_str());
    const int status = startAndEnd(privateMountCommand(), options, base.file("pid"));
    if (status == kNoMount)
        GTEST_SKIP() << "no private mount here";
    const std::string err = TempDir::readText(base.file("stderr.txt"));
    ASSERT_EQ(status, 0) << err.substr(0, 4000);

    // The console program copies every log line to standard error, where the lost log's
    // lines still arrive; a log without a file doubles them, so each time stamp counts once.
    std::set<std::string> tellings;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.find("the user is told what cannot be written: ") != std::string::npos)
            tellings.insert(line);
    ASSERT_EQ(tellings.size(), 1u) << err.substr(0, 4000);
    const std::string& told = *tellings.begin();
    EXPECT_NE(told.find("The folder " + rw.ToStdString() + " cannot be written (" + c.reason + ")."),
              std::string::npos)
        << told;
    EXPECT_NE(err.find("The program goes on with what it has"), std::string::npos);
    EXPECT_NE(err.find("this session's log " + rw.ToStdString() + "/logs/filelog-"), std::string::npos) << err.substr(0, 4000);
    EXPECT_NE(err.find(" is lost."), std::string::npos);

    // Every file of a used tree is still there, byte for byte.
    if (std::string(c.mode) == "used")
    {
        const wxString after = base.file("after");
        for (const std::string& file : filesBelow(seed))
        {
            SCOPED_TRACE(file);
            ASSERT_TRUE(wxFileExists(after + file));
            EXPECT_EQ(TempDir::readText(after + file), TempDir::readText(seed + file));
        }
        // No temporary file of a save that failed is left behind.
        for (const std::string& file : filesBelow(after))
            EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskStartTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });
}
