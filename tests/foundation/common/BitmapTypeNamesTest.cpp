/*
 * Checks the lookup from the text of a wxWidgets bitmap type constant to its number, through both
 * the table and the loader's function. The match is exact in case and spacing, and an unknown name
 * gives 0, the same answer as wxBITMAP_TYPE_INVALID.
 */
#include "foundation/common/BitmapTypeNames.h"

#include <gtest/gtest.h>

// This test has to stay ahead of the others here, because googletest by default runs a suite's
// tests in the order they are defined and the later ones fill the table themselves.
TEST(BitmapTypeNamesTest, LookupBeforeInitialisationFindsTheValue)
{
    // Deliberately the first call in this program: nothing has filled the table yet.
    EXPECT_EQ(getBitmapTypeByName("wxBITMAP_TYPE_PNG"), 15);
}

TEST(BitmapTypeNamesTest, NamesGiveTheirValuesExactly)
{
    initBitmapTypeNames();
    const struct
    {
        const char* name;
        int value;
    } cases[] = {
        {"wxBITMAP_TYPE_PNG", 15},
        {"wxBITMAP_TYPE_ANY", 50},
        {"wxBITMAP_TYPE_INVALID", 0},
        {"wxBITMAP_TYPE_BMP", 1},
        {"wxBITMAP_TYPE_JPEG", 17},
        {"wxBITMAP_TYPE_MACCURSOR_RESOURCE", 31},
        {"wxbitmap_type_png", 0},
        {"WXBITMAP_TYPE_ANY", 0},
        {"wxBITMAP_TYPE_PNG ", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getBitmapTypeByName(c.name), c.value) << c.name;
}

TEST(BitmapTypeNamesTest, InitialisingTwiceKeepsTheValues)
{
    initBitmapTypeNames();
    initBitmapTypeNames();
    EXPECT_EQ(getBitmapTypeByName("wxBITMAP_TYPE_GIF"), 13);
}

TEST(BitmapTypeNamesTest, LoaderNameGivesTheSameValues)
{
    const struct
    {
        const char* name;
        int value;
    } cases[] = {
        {"wxBITMAP_TYPE_INVALID", 0},
        {"wxBITMAP_TYPE_GIF", 13},
        {"wxBITMAP_TYPE_PNG", 15},
        {"wxBITMAP_TYPE_JPEG", 17},
        {"PNG", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bitmapTypeFromName(c.name), c.value) << c.name;
}
