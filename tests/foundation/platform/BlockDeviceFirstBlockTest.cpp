#include "foundation/platform/BlockDeviceFirstBlock.h"

#include "support/FakeBlockDevices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

TEST(BlockDeviceFirstBlockTest, LogMarkerBeginsALine)
{
    const struct
    {
        std::string block;
        bool marked;
    } rows[] = {
        {"QUOR", true},
        {"QUOR\x27\x9b\0\x03", true},
        {"header\nQUORlog", true},
        {"a\r\nQUOR", true},
        {"\nQUOR", true},
        {"xQUOR", false},
        {" QUOR", false},
        {"QUO", false},
        {"first\nQUO", false},
        {"quor", false},
        {"", false},
        {"\n\n\n", false},
        {std::string(511, 'x') + "\n", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BlockDeviceFirstBlock::hasLogMarker(reinterpret_cast<const uint8_t*>(row.block.data()),
                                                       row.block.size()),
                  row.marked)
            << row.block;
}

TEST(BlockDeviceFirstBlockTest, ReadsTheFirst512BytesOrWhatTheDeviceHolds)
{
    TempDir dir;
    const struct
    {
        size_t size;
        size_t expected;
    } rows[] = {{4096, 512}, {512, 512}, {100, 100}};
    for (const auto& row : rows)
    {
        const FakeBlockDevices::Bytes card = FakeBlockDevices::logCard(row.size, row.size);
        const wxString path = dir.file("card");
        FakeBlockDevices::writeBytes(path, card);
        std::vector<uint8_t> block;
        wxString error;
        ASSERT_TRUE(BlockDeviceFirstBlock::read(path, block, error)) << error;
        EXPECT_EQ(block, FakeBlockDevices::Bytes(card.begin(), card.begin() + static_cast<long>(row.expected)));
        EXPECT_TRUE(error.empty());
    }
}

TEST(BlockDeviceFirstBlockTest, FailuresSayWhichDeviceAndWhy)
{
    TempDir dir;
    FakeBlockDevices::writeBytes(dir.file("empty"), {});
    wxFileName::Mkdir(dir.file("folder"));
    const struct
    {
        wxString path;
        const char* reason;
    } rows[] = {
        {dir.file("missing"), "No such file or directory"},
        {dir.file("empty"), "the device holds no data"},
        {dir.file("folder"), "Is a directory"},
    };
    for (const auto& row : rows)
    {
        std::vector<uint8_t> block{1, 2, 3};
        wxString error;
        EXPECT_FALSE(BlockDeviceFirstBlock::read(row.path, block, error));
        EXPECT_EQ(error, "Cannot read " + row.path + ": " + row.reason);
        EXPECT_TRUE(block.empty());
    }
}

// The superuser reads anything, so the check runs as a plain user in a child process.
TEST(BlockDeviceFirstBlockTest, DeviceWithoutReadPermissionIsReportedPlainly)
{
    TempDir dir;
    const wxString path = dir.file("sdz");
    FakeBlockDevices::writeBytes(path, FakeBlockDevices::logCard(1024, 1024));
    ASSERT_EQ(::chmod(path.utf8_str(), 0), 0);
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0)
                ::_exit(2);
            std::vector<uint8_t> block;
            wxString error;
            const bool read = BlockDeviceFirstBlock::read(path, block, error);
            const bool plain = error.StartsWith("Cannot read " + path + ": Permission denied") &&
                               error.Contains("read access to the device");
            ::_exit(!read && plain ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
