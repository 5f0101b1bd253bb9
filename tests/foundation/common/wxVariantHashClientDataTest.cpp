/*
 * Checks that the client data keeps its own copy of the variant hash it is built from.
 */
#include "foundation/common/wxVariantHashClientData.h"

#include <gtest/gtest.h>

TEST(wxVariantHashClientDataTest, EmptySourceGivesAnEmptySet)
{
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    wxVariantHashClientData data{wxVariantHash()};
    EXPECT_TRUE(data.GetData().empty());
}

TEST(wxVariantHashClientDataTest, HoldsACopyThatLaterChangesDoNotReach)
{
    wxVariantHash profile;
    profile["name"] = "Track";
    profile["id"] = 4L;
    wxVariantHashClientData data(profile);

    profile["name"] = "Street";
    profile["id"] = 9L;
    profile["extra"] = true;

    EXPECT_EQ(data.GetData().size(), 2u);
    EXPECT_EQ(data.GetData()["name"].GetString(), "Track");
    EXPECT_EQ(data.GetData()["id"].GetLong(), 4L);
}
