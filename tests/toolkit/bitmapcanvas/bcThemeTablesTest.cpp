#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/geometry/GeometryVariants.h"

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
    EXPECT_EQ(getThemePoint(BC_THEME_FACE_COLOUR), wxDefaultPosition);
    EXPECT_EQ(getThemeRealPoint(BC_THEME_FACE_COLOUR), wxRealPoint(0, 0));
    EXPECT_EQ(getThemeRealSize(BC_THEME_FACE_COLOUR), wxRealSize(-1, -1, 0.001));
    EXPECT_DOUBLE_EQ(getThemeRealSize(BC_THEME_FACE_COLOUR).tolerance, 0.001);
    EXPECT_EQ(getThemeSize(BC_THEME_FACE_COLOUR), wxDefaultSize);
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

namespace
{
wxVariant colourVariant(const wxColour& colour)
{
    wxVariant v;
    v << colour;
    return v;
}
}

TEST(bcThemeTablesTest, SetDefaultThemeStoresEveryDefaultAndReplacesOnlyThose)
{
    bcThemeTable& table = bcThemeTables()[1];
    table[BC_THEME_LINK_COLOUR_2] = colourVariant(wxColour(1, 2, 3));
    table[BC_THEME_INDICATOR] = wxVariant(wxString("stale"));
    table[3000] = wxVariant(7L);
    setDefaultTheme(-1);

    const struct
    {
        unsigned id;
        wxColour colour;
    } colours[] = {
        {2000, wxColour(255, 255, 255, 255)}, {2001, wxColour(140, 140, 140, 255)}, {2002, wxColour(0, 0, 0, 255)},
        {2003, wxColour(0, 0, 0, 255)},       {2006, wxColour(255, 255, 255, 255)}, {2007, wxColour(0, 102, 153, 255)},
        {2012, wxColour(0, 0, 0, 255)},       {2013, wxColour(190, 190, 190, 255)}, {2014, wxColour(255, 255, 255, 255)},
        {2015, wxColour(255, 255, 255, 255)}, {2016, wxColour(0, 0, 0, 180)},       {2017, wxColour(171, 8, 8, 255)},
        {2018, wxColour(171, 8, 8, 255)},
    };
    for (const auto& row : colours)
    {
        EXPECT_EQ(getThemeColour(row.id), row.colour) << row.id;
        EXPECT_EQ(bcThemeTables()[1][row.id].GetType(), "wxColour") << row.id;
    }
    const struct
    {
        unsigned id;
        double value;
    } doubles[] = {{2004, 1.0}, {2005, 2.0}, {2008, 2.0}, {2010, 12.0}, {2011, 0.0}};
    for (const auto& row : doubles)
    {
        EXPECT_EQ(getThemeDouble(row.id), row.value) << row.id;
        EXPECT_EQ(bcThemeTables()[1][row.id].GetType(), "double") << row.id;
    }
    EXPECT_EQ(getThemeString(2009), "arial.ttf");
    // 2018 is a copy of what 2017 got, not of what 2017 held before.
    EXPECT_EQ(getThemeColour(BC_THEME_INDICATOR), getThemeColour(BC_THEME_LINK_COLOUR_2));
    // Ids outside the defaults stay.
    EXPECT_EQ(getThemeLong(3000), 7);
    EXPECT_EQ(bcThemeTables()[1].size(), 20u);
    bcThemeTables()[1].erase(3000);
}

TEST(bcThemeTablesTest, GeometryLookupsConvertOrFallBack)
{
    setDefaultTheme(-1);
    bcThemeTable& table = bcThemeTables()[1];
    table[3001] = wxPointExToVariant(wxPointEx(3, 4));
    table[3002] = wxRealPointExToVariant(wxRealPointEx(1.5, -2.5));
    table[3003] = wxRealSizeToVariant(wxRealSize(7.5, 8.25, 0.01));
    table[3004] = wxSizeExToVariant(wxSizeEx(30, 40));

    EXPECT_EQ(getThemePoint(3001), wxPoint(3, 4));
    EXPECT_EQ(getThemeRealPoint(3002), wxRealPoint(1.5, -2.5));
    const wxRealSize realSize = getThemeRealSize(3003);
    EXPECT_DOUBLE_EQ(realSize.width, 7.5);
    EXPECT_DOUBLE_EQ(realSize.height, 8.25);
    EXPECT_DOUBLE_EQ(realSize.tolerance, 0.01);
    EXPECT_EQ(getThemeSize(3004), wxSize(30, 40));

    // Missing ids give the fallbacks.
    EXPECT_EQ(getThemePoint(3999), wxDefaultPosition);
    EXPECT_EQ(getThemeRealPoint(3999), wxRealPoint(0, 0));
    EXPECT_EQ(getThemeRealSize(3999), wxRealSize(-1, -1, 0.001));
    EXPECT_EQ(getThemeSize(3999), wxDefaultSize);
    // A value of another type gives the type's default.
    EXPECT_EQ(getThemePoint(BC_THEME_FONT_SIZE), wxDefaultPosition);
    EXPECT_EQ(getThemeSize(BC_THEME_FACE_COLOUR), wxDefaultSize);
    EXPECT_EQ(getThemeRealSize(BC_THEME_FONT_FILE), wxRealSize(-1, -1, 0.001));
    // Numbers and strings convert through the variant.
    EXPECT_EQ(getThemeLong(BC_THEME_FRAME_WIDTH), 1);
    EXPECT_EQ(getThemeString(BC_THEME_FONT_SIZE), "12");
    EXPECT_TRUE(getThemeBool(BC_THEME_FONT_SIZE));

    setCurrentTheme(42);
    EXPECT_EQ(getThemePoint(3001), wxDefaultPosition);
    EXPECT_EQ(getThemeRealPoint(3002), wxRealPoint(0, 0));
    EXPECT_EQ(getThemeSize(3004), wxDefaultSize);
    EXPECT_EQ(getThemeString(BC_THEME_FONT_FILE), "");
    setCurrentTheme(1);
    for (unsigned id : {3001u, 3002u, 3003u, 3004u})
        table.erase(id);
}
