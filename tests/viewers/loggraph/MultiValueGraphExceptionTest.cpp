/*
 * Checks how the exception turns a numeric code and a details text into a name and a message, and
 * that a handler for its base type receives it.
 */
#include "viewers/loggraph/MultiValueGraphException.h"

#include <gtest/gtest.h>

TEST(MultiValueGraphExceptionTest, CodesNameAndTexts)
{
    struct Row
    {
        int code;
        const char* details;
        const char* name;
        const char* message;
    };
    // Codes 5 and -1 fall to the fallback name with an empty text. The line break comes only with
    // non-empty details, so -1 with "x" gives "\nx".
    const Row rows[] = {
        {0, "", "MVGE_SYMBOL_LIMIT_REACHED", "The symbol limit reached."},
        {0, "node 3", "MVGE_SYMBOL_LIMIT_REACHED", "The symbol limit reached.\nnode 3"},
        {5, "", "UNKOWN", ""},
        {-1, "x", "UNKOWN", "\nx"},
    };
    for (const Row& row : rows)
    {
        const MultiValueGraphException e(row.code, row.details);
        EXPECT_EQ(e.getErrorName(), row.name) << row.code;
        EXPECT_EQ(e.getMessage(), row.message) << row.code;
        EXPECT_EQ(e.getCode(), row.code);
        EXPECT_EQ(e.getDetails(), row.details);
    }
}

TEST(MultiValueGraphExceptionTest, CaughtThroughTheBase)
{
    try
    {
        throw MultiValueGraphException(MultiValueGraphException::MVGE_SYMBOL_LIMIT_REACHED);
    }
    catch (const QuorExceptionBase& e)
    {
        EXPECT_EQ(e.getMessage(), "The symbol limit reached.");
        return;
    }
    FAIL() << "not caught as the base";
}
