/*
 * Compares the system's reported properties with the same facts read here straight from /proc,
 * /sys, uname and os-release, so the expected values follow the machine the tests run on. Property
 * ids run from 2 to 11, and they are collected into a map that may already hold entries. Windows
 * names and memory texts depend only on their input and are checked by table. Tests that need
 * another process, or limits of its own, fork a child, so the test process is left as it was.
 */
#include "foundation/platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// Read here independently of the code under test.
unsigned long long memInfoKb(const std::string& key)
{
    std::ifstream in("/proc/meminfo");
    std::string name;
    unsigned long long value = 0;
    std::string unit;
    while (in >> name >> value >> unit)
        if (name == key + ":")
            return value;
    return 0;
}

// A pattern that does not compile counts as no match, so a mistake in it fails the test.
bool matches(const wxString& text, const wxString& pattern)
{
    wxRegEx re(pattern, wxRE_ADVANCED);
    return re.IsValid() && re.Matches(text);
}

// One non-empty file of the three is enough, the condition under which the BIOS property is
// expected.
bool anyDmiFileReadable()
{
    for (const char* name : {"bios_vendor", "bios_version", "bios_date"})
    {
        std::ifstream in(std::string("/sys/class/dmi/id/") + name);
        std::string line;
        if (std::getline(in, line) && !line.empty())
            return true;
    }
    return false;
}

struct NameCase
{
    int id;
    const char* name;
};

// The texts are compared letter by letter, spelling included. Ids 1 and 12 are the neighbours just
// outside the range and get the same text as those far from it.
const NameCase kNames[] = {
    {2, "OsName"},
    {3, "OsVer"},
    {4, "OsManufacturer"},
    {5, "Istalled"},
    {6, "Uptime"},
    {7, "SystemType"},
    {8, "CPUInfo"},
    {9, "Bios"},
    {10, "TotalPhysicalMemory"},
    {11, "AvailablePhysicalMemory"},
    {0, "Unkown system property"},
    {1, "Unkown system property"},
    {12, "Unkown system property"},
    {-1, "Unkown system property"},
    {100, "Unkown system property"},
};
}

TEST(SystemInfoTest, PropertiesHaveTheirReportNames)
{
    for (const NameCase& c : kNames)
        EXPECT_EQ(SystemInfo::getPropertyName(c.id), c.name) << c.id;
}

TEST(SystemInfoTest, PropertiesOfThisMachineArePresentAndPlausible)
{
    SystemInfo::PropertyMap props;
    SystemInfo::getProperties(props);

    utsname uts{};
    ASSERT_EQ(uname(&uts), 0);

    // Presence is asserted before the value is read, because operator[] would add an empty entry
    // for a missing id.
    ASSERT_TRUE(props.count(SystemInfo::PROP_OS_NAME));
    EXPECT_FALSE(props[SystemInfo::PROP_OS_NAME].empty());

    ASSERT_TRUE(props.count(SystemInfo::PROP_OS_VERSION));
    const wxString version = props[SystemInfo::PROP_OS_VERSION];
    EXPECT_TRUE(matches(version, "^[0-9]+\\.[0-9]+\\.[0-9]+$")) << version;
    // Only major and minor are compared with the kernel's release: a version of 6.8.0 is cut to
    // 6.8, which "6.8.0-45-generic" starts with.
    EXPECT_TRUE(wxString::FromUTF8(uts.release).StartsWith(version.BeforeLast('.')))
        << version << " vs " << uts.release;

    EXPECT_EQ(props[SystemInfo::PROP_SYSTEM_TYPE], wxString::FromUTF8(uts.machine));
    EXPECT_TRUE(matches(props[SystemInfo::PROP_UPTIME], "^[0-9]+ days [0-9]{2}:[0-9]{2}:[0-9]{2}$"))
        << props[SystemInfo::PROP_UPTIME];

    // From kB to whole MB, rounded down: 16303428 kB become 15921 MB.
    const unsigned long long totalMb = memInfoKb("MemTotal") >> 10;
    ASSERT_GT(totalMb, 0u);
    EXPECT_EQ(props[SystemInfo::PROP_TOTAL_MEMORY], wxString::Format("%llu MB", totalMb));
    ASSERT_TRUE(props.count(SystemInfo::PROP_AVAILABLE_MEMORY));
    unsigned long availableMb = 0;
    EXPECT_TRUE(props[SystemInfo::PROP_AVAILABLE_MEMORY].BeforeFirst(' ').ToULong(&availableMb));
    EXPECT_TRUE(props[SystemInfo::PROP_AVAILABLE_MEMORY].EndsWith(" MB"));
    EXPECT_GT(availableMb, 0u);
    EXPECT_LE(availableMb, totalMb);

    // Processor and BIOS are optional: the entry must be there exactly when the source gives
    // something.
    EXPECT_EQ(props.count(SystemInfo::PROP_CPU_INFO) == 1, !SystemInfo::getCpuInfo().empty());
    EXPECT_EQ(props.count(SystemInfo::PROP_BIOS) == 1, anyDmiFileReadable());

    // An entry that operator[] had to add above would be empty and would fail here.
    for (const auto& entry : props)
    {
        EXPECT_GE(entry.first, 2);
        EXPECT_LE(entry.first, 11);
        EXPECT_FALSE(entry.second.empty()) << entry.first;
        EXPECT_NE(SystemInfo::getPropertyName(entry.first), "Unkown system property");
    }
}

TEST(SystemInfoTest, ProcessorNameComesFromCpuinfo)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    std::string model;
    // Stops at the first processor. In "model name : X" the text starts two characters after the
    // colon, past the blank.
    while (model.empty() && std::getline(in, line))
        if (line.compare(0, 10, "model name") == 0)
            model = line.substr(line.find(':') + 2);
    if (model.empty())
        GTEST_SKIP() << "this processor has no model name";
    EXPECT_EQ(SystemInfo::getCpuInfo(), wxString::FromUTF8(model).Trim());
}

TEST(SystemInfoTest, PropertiesReplaceEntriesOfTheSameIdAndKeepOthers)
{
    SystemInfo::PropertyMap props;
    props[SystemInfo::PROP_OS_NAME] = "stale";
    // Id 1 lies outside the range that is filled in, so its entry has to survive.
    props[1] = "kept";
    SystemInfo::getProperties(props);
    EXPECT_NE(props[SystemInfo::PROP_OS_NAME], "stale");
    EXPECT_EQ(props[1], "kept");
}

TEST(SystemInfoTest, OwnProcessMemoryIsPositiveAndTheSameByPid)
{
    // Zero stands for the calling process, which the comparison with its own pid confirms.
    const unsigned long long own = SystemInfo::getProcessMemory(0);
    EXPECT_GT(own, 0u);
    const unsigned long long byPid = SystemInfo::getProcessMemory(getpid());
    EXPECT_GT(byPid, 0u);
    // Both read the same counters a moment apart.
    EXPECT_LT(byPid > own ? byPid - own : own - byPid, 16ull << 20);
    EXPECT_GT(SystemInfo::getProcessMemory(-5), 0u);
}

TEST(SystemInfoTest, ProcessMemoryGrowsWithTouchedMemory)
{
    const unsigned long long before = SystemInfo::getProcessMemory(0);
    std::vector<char> block(64 << 20);
    // Writing to the pages makes them count as memory in use. Of the 64 MB only 48 are demanded,
    // which leaves room for other memory given back meanwhile.
    std::memset(block.data(), 1, block.size());
    const unsigned long long after = SystemInfo::getProcessMemory(0);
    EXPECT_GE(after, before + (48ull << 20));
    // Using the block after the second measurement keeps it, and the writes to it, from being
    // optimised away.
    EXPECT_EQ(block[block.size() / 2], 1);
}

TEST(SystemInfoTest, MemoryOfAnotherProcessIsReadByItsPid)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child sleeps until a signal comes, so its pid stays valid while the parent reads.
        // _exit would leave without running the test program's own clean-up a second time.
        pause();
        _exit(0);
    }
    EXPECT_GT(SystemInfo::getProcessMemory(child), 0u);
    kill(child, SIGKILL);
    // Until it is waited for, a killed child keeps its pid as a zombie, so the check for 0 has to
    // come after this.
    waitpid(child, nullptr, 0);
    // Reaped: the pid names no process now.
    EXPECT_EQ(SystemInfo::getProcessMemory(child), 0u);
}

TEST(SystemInfoTest, NonexistentProcessHasNoMemory)
{
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    // Also catches a pid_max that could not be read, which leaves 0.
    ASSERT_GT(pidMax, 0);
    // Process ids are always below pid_max.
    EXPECT_EQ(SystemInfo::getProcessMemory(pidMax), 0u);
    EXPECT_EQ(SystemInfo::getProcessMemory(pidMax + 12345), 0u);
}

namespace
{
// os-release read here with its own small parser.
std::string osRelease(const std::string& key)
{
    // The copy in /etc comes first, the one in /usr/lib is the fallback.
    std::ifstream in("/etc/os-release");
    if (!in)
        in.open("/usr/lib/os-release");
    std::string line;
    // The key has to stand at the start of the line and be followed by the equals sign, so NAME
    // does not match PRETTY_NAME. The first match counts.
    while (std::getline(in, line))
        if (line.rfind(key + "=", 0) == 0)
        {
            std::string v = line.substr(key.size() + 1);
            // Drops one pair of quotes: "Debian" in quotes has 8 characters, and 6 are kept from
            // the second on. Escapes inside are left as they are.
            if (!v.empty() && (v[0] == '"' || v[0] == '\''))
                v = v.substr(1, v.size() - 2);
            return v;
        }
    return std::string();
}

// The expected edition names hold non-breaking spaces in places, and an ordinary blank there would
// not compare equal.
const wxString kNbsp(wxUniChar(0x00A0));

struct EditionCase
{
    SystemInfo::WindowsVersion version;
    wxString edition;
};
}

TEST(SystemInfoTest, OperatingSystemNameAndMakerComeFromOsRelease)
{
    const std::string pretty = osRelease("PRETTY_NAME");
    if (pretty.empty())
        GTEST_SKIP() << "no os-release here";
    SystemInfo::PropertyMap props;
    SystemInfo::getProperties(props);
    EXPECT_EQ(props[SystemInfo::PROP_OS_NAME], wxString::FromUTF8(pretty));
    const std::string vendor = osRelease("VENDOR_NAME");
    // The vendor's name is preferred, and the system's own name stands in where there is none.
    EXPECT_EQ(props[SystemInfo::PROP_OS_MANUFACTURER], wxString::FromUTF8(vendor.empty() ? osRelease("NAME") : vendor));
}

// Product type 1 is a workstation, 2 and 3 are servers, which separates 7 from Server 2008 R2 at
// the same 6.1. The suite mask is tested by bit: 0x0300 contains 0x0200 and is still the Home
// Edition, while 0x0100 alone is Professional. Minor numbers are compared whole, so 5.12 is not
// taken for 5.1. Versions after 6.1 have no entry and read as unknown.
TEST(SystemInfoTest, WindowsEditionsFollowTheVersionTable)
{
    // major, minor, build, suite mask, product type, server R2, x64
    const EditionCase cases[] = {
        {{6, 1, 7601, 0, 1, false, true}, "7"},
        {{6, 1, 7601, 0, 3, false, true}, "Server" + kNbsp + "2008" + kNbsp + "R2"},
        {{6, 1, 7601, 0, 2, false, true}, "Server" + kNbsp + "2008" + kNbsp + "R2"},
        {{6, 0, 6002, 0, 1, false, false}, "Vista"},
        {{6, 0, 6002, 0, 3, false, false}, "Server" + kNbsp + "2008"},
        {{5, 2, 3790, 0, 3, true, false}, "Server" + kNbsp + "2003 R2"},
        {{5, 2, 3790, 0, 3, false, false}, "Server" + kNbsp + "2003"},
        {{5, 2, 3790, 0x8000, 3, false, false}, "Home Server"},
        {{5, 2, 3790, 0, 1, false, true}, "XP Professional x64 Edition"},
        {{5, 1, 2600, 0x0200, 1, false, false}, "XP Home Edition"},
        {{5, 1, 2600, 0x0300, 1, false, false}, "XP Home Edition"},
        {{5, 1, 2600, 0, 1, false, false}, "XP Professional"},
        {{5, 1, 2600, 0x0100, 1, false, false}, "XP Professional"},
        {{5, 0, 2195, 0, 1, false, false}, "2000"},
        {{6, 2, 9200, 0, 1, false, true}, "unknown"},
        {{10, 0, 19045, 0, 1, false, true}, "unknown"},
        {{4, 0, 1381, 0, 1, false, false}, "unknown"},
        {{5, 12, 0, 0, 1, false, false}, "unknown"},
        {{0, 0, 0, 0, 1, false, false}, "unknown"},
    };
    for (const EditionCase& c : cases)
    {
        EXPECT_EQ(SystemInfo::windowsEditionName(c.version), c.edition)
            << c.version.major << "." << c.version.minor << " suite " << c.version.suiteMask;
        // The full name is the edition behind a fixed prefix, also when the edition is unknown.
        EXPECT_EQ(SystemInfo::windowsOsName(c.version), "Microsoft Windows " + c.edition);
    }
}

TEST(SystemInfoTest, WindowsVersionTextHoldsMajorMinorAndBuild)
{
    SystemInfo::WindowsVersion v;
    v.major = 6;
    v.minor = 2;
    v.build = 9200;
    EXPECT_EQ(SystemInfo::windowsOsVersion(v), "6.2.9200");
    EXPECT_EQ(SystemInfo::windowsOsName(v), "Microsoft Windows unknown");
}

TEST(SystemInfoTest, MemoryIsGivenInWholeMebibytes)
{
    // Rounded down, never up: one byte short of 8193 MB is still 8192 MB, and one byte short of a
    // single MB is 0. There is no larger unit, so 64 TB are written as 67108864 MB.
    const struct
    {
        unsigned long long bytes;
        const char* text;
    } cases[] = {
        {8ull << 30, "8192 MB"},
        {(8ull << 30) + (1ull << 20) - 1, "8192 MB"},
        {(1ull << 20) - 1, "0 MB"},
        {0, "0 MB"},
        {64ull << 40, "67108864 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemInfo::memoryText(c.bytes), c.text) << c.bytes;
}

TEST(SystemInfoTest, TheUtilitiesNamesGiveTheSameAnswers)
{
    Int2StringHash props;
    getSystemInformation(props);
    SystemInfo::PropertyMap direct;
    SystemInfo::getProperties(direct);
    // Only properties that hold still between two calls are compared; up time or available memory
    // could differ by then.
    EXPECT_EQ(props[SystemInfo::PROP_OS_NAME], direct[SystemInfo::PROP_OS_NAME]);
    EXPECT_EQ(props[SystemInfo::PROP_TOTAL_MEMORY], direct[SystemInfo::PROP_TOTAL_MEMORY]);
    EXPECT_EQ(getSystemPropertyName(1), "Unkown system property");
    EXPECT_EQ(getSystemPropertyName(8), "CPUInfo");
    EXPECT_EQ(getCpuInfo(), SystemInfo::getCpuInfo());
    EXPECT_GT(getProcessMemoryUsage(0), 0u);
}

namespace
{
// A /proc/self/status figure in bytes (VmSize, VmData).
unsigned long long statusBytes(const std::string& key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stoull(line.substr(key.size() + 1)) << 10;
    return 0;
}
} // namespace

// The room left is what the process's limits leave beside what it holds: real limits, set in
// a child so that this process keeps its own. Without them only the system's memory counts.
TEST(SystemInfoTest, MemoryRoomIsWhatTheLimitsLeaveBesideWhatTheProcessHolds)
{
    // Measured in the parent, before any limit is set. The figure must be a real amount and not
    // the mark for no limit.
    const SystemInfo::MemoryRoom free = SystemInfo::getMemoryRoom();
    EXPECT_GT(free.available, 0u);
    EXPECT_LT(free.available, SystemInfo::MemoryRoom::kUnlimited);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not reach the parent's results, so each failure has
    // its own exit code, from 10 to 13, which the last line shows.
    if (child == 0)
    {
        constexpr unsigned long long kMb = 1ull << 20;
        rlimit space{};
        rlimit data{};
        // The present limits are read first so that the hard ones are handed back unchanged; only
        // the soft ones are replaced.
        getrlimit(RLIMIT_AS, &space);
        getrlimit(RLIMIT_DATA, &data);
        // Limits are totals, so the room wanted is added to what is already held. The two amounts
        // differ, 256 and 128 MB, so that figures swapped by mistake would be noticed.
        space.rlim_cur = statusBytes("VmSize") + 256 * kMb;
        data.rlim_cur = statusBytes("VmData") + 128 * kMb;
        if (setrlimit(RLIMIT_AS, &space) != 0 || setrlimit(RLIMIT_DATA, &data) != 0)
            _exit(10);
        const SystemInfo::MemoryRoom room = SystemInfo::getMemoryRoom();
        // Reading the figures costs a little of the room itself.
        if (room.addressSpace > 256 * kMb || room.addressSpace < 250 * kMb)
            _exit(11);
        if (room.data > 128 * kMb || room.data < 122 * kMb)
            _exit(12);
        // A limit below what is held leaves nothing.
        space.rlim_cur = statusBytes("VmSize") / 2;
        // The limit may be set below what is in use: it only stops further growth, and the child
        // runs on. Limit minus use would be negative here and wrap to a huge unsigned number, so 0
        // is demanded.
        if (setrlimit(RLIMIT_AS, &space) != 0 || SystemInfo::getMemoryRoom().addressSpace != 0)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so a child ended by a signal fails
    // here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
