#include "support/PtyPair.h"

#include "support/PtyNumberTaken.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Unplugged, the device's path is gone for the code under test, and its number is not given to
// another test's pty while the pair lives: the code under test may still retry that path.
TEST(PtyPairTest, AnUnpluggedPathIsGoneAndItsNumberStaysTakenWhileThePairLives)
{
    PtyPair pair;
    ASSERT_TRUE(pair.ok());
    const std::string path = pair.path();
    const int port = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(port, 0);
    ::close(port);
    pair.unplug();
    errno = 0;
    EXPECT_LT(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(PtyNumberTaken::check(path));
}
