/*
 * Checks Md5Digest against fixed vectors and against the md5sum program, for bytes in memory and
 * for files. ofFile gives an empty string when it can't read the file or its abort flag is raised,
 * which differs from the digest of an empty file.
 */
#include "foundation/platform/Md5Digest.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <string>

namespace
{
// What coreutils says of the file.
std::string md5sumOf(const wxString& path)
{
    // The quotes keep a name with a space, such as "data 65535.bin", as one argument.
    const std::string command = "md5sum '" + path.ToStdString() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::string();
    char line[256] = {};
    const bool read = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // The digest is the first 32 characters of the line, before the file name. No output gives an
    // empty string.
    return read ? std::string(line).substr(0, 32) : std::string();
}
}

TEST(Md5DigestTest, TheVectorsOfRfc1321)
{
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    TempDir dir;
    for (const auto& c : cases)
    {
        EXPECT_EQ(Md5Digest::ofBytes(c.text.data(), c.text.size()), c.digest) << c.text;
        // One name serves all vectors, so each write must replace the text before it.
        const wxString path = dir.file("vector.txt");
        TempDir::writeText(path, c.text);
        EXPECT_EQ(Md5Digest::ofFile(path), c.digest) << c.text;
    }
}

TEST(Md5DigestTest, FilesAcrossBlockEdgesDigestAsMd5sumSays)
{
    TempDir dir;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Empty, one byte short of a block, a block, a block and one, several blocks.
    for (size_t size : {size_t(0), size_t(65535), size_t(65536), size_t(65537), size_t(300001)})
    {
        std::string bytes(size, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        const wxString path = dir.file(wxString::Format("data %zu.bin", size));
        TempDir::writeText(path, bytes);
        const std::string expected = md5sumOf(path);
        // Without this, a missing md5sum would give an empty string and match the one ofFile
        // returns on failure.
        ASSERT_EQ(expected.size(), 32u);
        EXPECT_EQ(Md5Digest::ofFile(path).ToStdString(), expected) << size;
    }
}

TEST(Md5DigestTest, AFileThatCannotBeReadOrIsAbortedGivesNoDigest)
{
    TempDir dir;
    EXPECT_EQ(Md5Digest::ofFile(dir.file("missing")), "");
    EXPECT_EQ(Md5Digest::ofFile(dir.path()), "");
    const wxString path = dir.file("abc");
    TempDir::writeText(path, "abc");
    // Raised before the call on a readable file, so the flag is the one reason for the empty
    // result.
    const std::atomic<bool> raised{true};
    EXPECT_EQ(Md5Digest::ofFile(path, &raised), "");
}
