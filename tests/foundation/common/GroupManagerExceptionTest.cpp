#include "foundation/common/GroupManagerException.h"

#include <gtest/gtest.h>

namespace
{
struct GroupErrorRow
{
    int code;
    const char* name;
    const char* message;
};

const GroupErrorRow kGroupErrors[] = {
    {0, "GGME_DB_NOT_FOUND", "The database file is not found!"},
    {1, "GGME_DB_NOT_SUITABLE", "The current database is not suitable."},
    {2, "GGME_DB_EMPTY_GROUPS_DB", "Empty groups database!"},
    {3, "GGME_NOT_VALID_MTCONFIG", "Realtime descriptors not found."},
    {7, "UNKOWN", "Unknown error."},
    {-1, "UNKOWN", "Unknown error."},
};
}

TEST(GroupManagerExceptionTest, EachCodeHasItsNameAndText)
{
    for (const GroupErrorRow& row : kGroupErrors)
    {
        const GroupManagerException e(row.code, "");
        EXPECT_EQ(e.getErrorName(), row.name) << row.code;
        EXPECT_EQ(e.getMessage(), row.message) << row.code;
        EXPECT_EQ(e.getCode(), row.code);
        EXPECT_EQ(e.getDetail(), "");
    }
}

TEST(GroupManagerExceptionTest, ADetailFollowsOnItsOwnLine)
{
    const GroupManagerException e(GroupManagerException::GGME_DB_NOT_FOUND, "/home/u/QUOR_Files/groups.db");
    EXPECT_EQ(e.getMessage(), "The database file is not found!\n/home/u/QUOR_Files/groups.db");
    EXPECT_EQ(e.getDetail(), "/home/u/QUOR_Files/groups.db");
}

TEST(GroupManagerExceptionTest, CaughtThroughTheBaseGivesTheDerivedTexts)
{
    try
    {
        throw GroupManagerException(2, "groups.db");
    }
    catch (const QuorExceptionBase& e)
    {
        EXPECT_EQ(e.getMessage(), "Empty groups database!\ngroups.db");
        EXPECT_EQ(e.getErrorName(), "GGME_DB_EMPTY_GROUPS_DB");
        return;
    }
    FAIL() << "not caught as the base";
}
