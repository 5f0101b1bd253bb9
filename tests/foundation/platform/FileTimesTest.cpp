#include "foundation/platform/FileTimes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// A modification set in the past is read back as it is; the birth, where the file system
// keeps one, is the moment the file was made, which no later change of times moves.
TEST(FileTimesTest, TimesAreTheFileSystemsOwn)
{
    const std::string path = "/tmp/tb-filetimes-" + std::to_string(::getpid());
    const time_t before = std::time(nullptr);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    utimbuf times = {1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &times), 0);

    int64_t seconds = 0;
    ASSERT_TRUE(FileTimes::modificationTime(path, seconds));
    EXPECT_EQ(seconds, 1000000000);
    if (FileTimes::birthTime(path, seconds))
    {
        EXPECT_GE(seconds, before - 1);
        EXPECT_LE(seconds, std::time(nullptr) + 1);
    }
    std::remove(path.c_str());

    EXPECT_FALSE(FileTimes::modificationTime(path, seconds));
    EXPECT_FALSE(FileTimes::birthTime(path, seconds));
}
