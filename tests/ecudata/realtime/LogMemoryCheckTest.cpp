#include "ecudata/realtime/LogMemoryCheck.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

#include <cstdint>
#include <string>

#include <unistd.h>

namespace
{
constexpr unsigned long long kMb = 1ULL << 20;

// A log of fixed-size records with `dataBytes` of them, none written: sparse on disk.
wxString sparseRecordLog(const TempDir& folder, const char* name, int recordLength, uint64_t dataBytes)
{
    const wxString path = folder.file(name);
    std::string header = "LogVersion=1\nBlockSize=512\nDataLength=" + std::to_string(recordLength) + "\nGPSDataLength=0\n";
    header.resize(512, '\0');
    {
        wxFFile file(path, "wb");
        file.Write(header.data(), header.size());
    }
    EXPECT_EQ(::truncate(path.utf8_str(), static_cast<off_t>(512 + dataBytes)), 0);
    return path;
}

SystemInfo::MemoryRoom room(unsigned long long available, unsigned long long addressSpace, unsigned long long data)
{
    SystemInfo::MemoryRoom room;
    room.available = available;
    room.addressSpace = addressSpace;
    room.data = data;
    return room;
}
} // namespace

// 4 GiB of 20-byte records, 25 to a 512-byte block: 209,715,200 records, 8 bytes each held,
// a quarter more and 64 MB: 2,164,260,864 bytes (2064 MB) of memory; with the mapping of the
// file's 4,294,967,808 bytes, 6,459,228,672 (6160 MB) of address space. Each limit refuses
// the log when it leaves less, and names the memory of that limit.
TEST(LogMemoryCheckTest, ALogIsRefusedByWhicheverLimitLeavesTooLittle)
{
    TempDir folder;
    const wxString log = sparseRecordLog(folder, "big.quorlog", 20, uint64_t{4} << 30);
    const unsigned long long none = SystemInfo::MemoryRoom::kUnlimited;
    const struct
    {
        const char* what;
        SystemInfo::MemoryRoom room;
        const char* refusal;
    } cases[] = {
        {"no limit", room(none, none, none), ""},
        {"memory just enough", room(2065 * kMb, none, none), ""},
        {"memory short", room(2048 * kMb, none, none),
         "The log is 4096 MB; opening it would need about 2064 MB of memory, and 2048 MB are free."},
        {"address space just enough", room(none, 6161 * kMb, none), ""},
        {"address space short of the mapping", room(none, 6144 * kMb, none),
         "The log is 4096 MB; opening it would need about 6160 MB of memory, and 6144 MB are free."},
        {"data limit short", room(none, none, 1024 * kMb),
         "The log is 4096 MB; opening it would need about 2064 MB of memory, and 1024 MB are free."},
        {"all short: the address space is named", room(kMb, 2 * kMb, 3 * kMb),
         "The log is 4096 MB; opening it would need about 6160 MB of memory, and 2 MB are free."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogMemoryCheck::refusal(log, c.room), wxString(c.refusal));
    }
}

// One-byte records, 511 to a block (the last slot of a block is never read): the 8,388,608
// blocks of 4 GiB hold 4,286,578,688 records, more than the record indexes count, refused
// whatever memory there is.
TEST(LogMemoryCheckTest, ALogOfMoreRecordsThanAnIndexCountsIsRefused)
{
    TempDir folder;
    const wxString log = sparseRecordLog(folder, "tiny.quorlog", 1, uint64_t{4} << 30);
    const unsigned long long none = SystemInfo::MemoryRoom::kUnlimited;
    EXPECT_EQ(LogMemoryCheck::refusal(log, room(none, none, none)),
              wxString("The log is 4096 MB and holds about 4286578688 records, more than the 2147483647 a log may hold."));
}

// What cannot be read is left to the reading, which reports it as it always did.
TEST(LogMemoryCheckTest, AMissingOrHeaderlessFileIsNotRefusedHere)
{
    TempDir folder;
    TempDir::writeText(folder.file("text.quorlog"), "not a log");
    const SystemInfo::MemoryRoom nothing = room(0, 0, 0);
    EXPECT_TRUE(LogMemoryCheck::refusal(folder.file("missing.quorlog"), nothing).empty());
    EXPECT_TRUE(LogMemoryCheck::refusal(folder.file("text.quorlog"), nothing).empty());
}

// The limits read from the system: none is set for a test, so the memory available is what
// stands, and a small log fits it.
TEST(LogMemoryCheckTest, ASmallLogFitsTheMemoryOfTheMachine)
{
    TempDir folder;
    const wxString log = sparseRecordLog(folder, "small.quorlog", 20, uint64_t{1} << 20);
    const SystemInfo::MemoryRoom system = SystemInfo::getMemoryRoom();
    EXPECT_LT(system.available, SystemInfo::MemoryRoom::kUnlimited);
    EXPECT_TRUE(LogMemoryCheck::refusal(log).empty());
}
