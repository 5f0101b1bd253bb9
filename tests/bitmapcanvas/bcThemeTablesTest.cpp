#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "bitmapcanvas/bcThemeTables.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>

// Must stay the first test: no theme is installed yet.
TEST(bcThemeTablesTest, BeforeTheDefaultThemeEveryLookupGivesItsFallback)
{
    ASSERT_TRUE(bcThemeTables().empty());
    EXPECT_EQ(getThemeColour(BC_THEME_FACE_COLOUR), wxNullColour);
    EXPECT_EQ(getThemeDouble(BC_THEME_FRAME_WIDTH), -1);
    EXPECT_EQ(getThemeString(BC_THEME_FONT_FILE), "");
    EXPECT_EQ(getThemeLong(BC_THEME_FONT_SIZE), -1);
    EXPECT_FALSE(getThemeBool(BC_THEME_FONT_SIZE));
}

TEST(bcThemeTablesTest, TheDefaultThemeGoesUnderThemeOne)
{
    BitmapCanvasParentBase::initDefaultTheme(-1);
    EXPECT_EQ(bcCurrentThemeId(), 1u);
    ASSERT_EQ(bcThemeTables().count(1), 1u);
    EXPECT_EQ(bcThemeTables()[1].size(), 19u);
    EXPECT_EQ(getThemeString(BC_THEME_FONT_FILE), "arial.ttf");
    EXPECT_EQ(getThemeDouble(BC_THEME_FONT_SIZE), 12.0);
    EXPECT_EQ(getThemeLong(BC_THEME_FONT_SIZE), 12);
    EXPECT_EQ(getThemeDouble(BC_THEME_FONT_WIDTH), 0.0);
    EXPECT_EQ(getThemeColour(BC_THEME_INDICATOR), wxColour(171, 8, 8, 255));
    EXPECT_EQ(getThemeColour(BC_THEME_TEXT_SHADOW), wxColour(0, 0, 0, 180));
    EXPECT_EQ(getThemeColour(BC_THEME_LINK_COLOUR), wxColour(0, 102, 153, 255));
    // A string is no colour.
    EXPECT_EQ(getThemeColour(BC_THEME_FONT_FILE), wxNullColour);
    EXPECT_EQ(getThemeDouble(1999), -1);
}

TEST(bcThemeTablesTest, AnotherIdGetsItsOwnCopyAndATableWithoutThemeFallsBack)
{
    BitmapCanvasParentBase::initDefaultTheme(-1);
    bcThemeTables()[7][BC_THEME_FONT_FILE] = wxVariant(wxString("other.ttf"));
    bcThemeTables()[7][1234] = wxVariant(5L);
    BitmapCanvasParentBase::initDefaultTheme(7);
    EXPECT_EQ(bcCurrentThemeId(), 7u);
    EXPECT_EQ(getThemeString(BC_THEME_FONT_FILE), "arial.ttf");
    EXPECT_EQ(getThemeLong(1234), 5);

    setCurrentTheme(99);
    EXPECT_EQ(getThemeColour(BC_THEME_INDICATOR), wxNullColour);
    EXPECT_EQ(getThemeDouble(BC_THEME_FONT_SIZE), -1);
    setCurrentTheme(1);
    EXPECT_EQ(getThemeDouble(BC_THEME_FONT_SIZE), 12.0);
}
