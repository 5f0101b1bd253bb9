/*
 * Checks that a ColourProfile keeps three colours and two numbers in constructor order, and that
 * copies and assignments compare equal. Single fields are then altered one at a time to show that
 * equality notices each change.
 */
#include "toolkit/bitmapcanvas/ColourProfile.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
TEST(ColourProfileTest, KeepsItsColoursAndNumbersInOrderAndCopiesEqual)
{
    const wxColour red(255, 0, 0, 200);
    const wxColour green(0, 255, 0);
    const wxColour blue(0, 0, 255, 17);
    const ColourProfile profile(red, green, blue, 1.0, 2.0);
    EXPECT_EQ(red, profile.m_colour1);
    EXPECT_EQ(green, profile.m_colour2);
    EXPECT_EQ(blue, profile.m_colour3);
    EXPECT_EQ(200, profile.m_colour1.Alpha());
    EXPECT_EQ(1.0, profile.m_value1);
    EXPECT_EQ(2.0, profile.m_value2);

    const ColourProfile copy(profile);
    EXPECT_EQ(profile, copy);
    ColourProfile assigned;
    assigned = profile;
    EXPECT_EQ(profile, assigned);

    // Each field counts, alpha and an unset colour too.
    ColourProfile other = profile;
    // Differs from the original in alpha alone, 18 against 17.
    other.m_colour3 = wxColour(0, 0, 255, 18);
    EXPECT_NE(profile, other);
    // Restored before each change, so that one field alone can cause the difference.
    other = profile;
    other.m_value2 = 2.5;
    EXPECT_NE(profile, other);
    other = profile;
    other.m_colour2 = wxColour();
    EXPECT_NE(profile, other);

    // As the named tables keep them.
    std::map<wxString, ColourProfile> byName;
    // Indexing a map default-constructs the entry before assigning to it, so the type needs a
    // default constructor.
    byName["red"] = profile;
    byName["black"] = ColourProfile(wxColour(0, 0, 0), wxColour(0, 0, 0), wxColour(255, 255, 255), 0.5, 3.0);
    EXPECT_EQ(profile, byName.at("red"));
    EXPECT_EQ(3.0, byName.at("black").m_value2);
}
}
