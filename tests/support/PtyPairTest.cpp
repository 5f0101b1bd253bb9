#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct Fd
{
    explicit Fd(int value) : fd(value) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};
} // namespace

// Unplugged, the device's path is gone for the code under test, and its number is not given to
// another test's pty while the pair lives: the code under test may still retry that path.
TEST(PtyPairTest, AnUnpluggedPathIsGoneAndItsNumberStaysTakenWhileThePairLives)
{
    PtyPair pair;
    ASSERT_TRUE(pair.ok());
    const std::string path = pair.path();
    {
        Fd port(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        ASSERT_GE(port.fd, 0);
    }
    pair.unplug();
    errno = 0;
    EXPECT_LT(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC), 0);
    EXPECT_EQ(errno, ENOENT);
    std::vector<std::unique_ptr<Fd>> others;
    for (int i = 0; i < 16; ++i)
    {
        others.push_back(std::make_unique<Fd>(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)));
        ASSERT_GE(others.back()->fd, 0);
        EXPECT_NE(::ptsname(others.back()->fd), path);
    }
}
