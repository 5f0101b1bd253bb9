/*
 * Checks the text VariantToString gives for geometry, colour and plain variants, then the helpers
 * that turn colours and bitmaps into variants and back. The first test is a table of variants with
 * their expected text; a failing row prints the variant's type.
 */
#include "toolkit/drawing/VariantToString.h"

#include "foundation/common/URLDesc.h"
#include "foundation/common/wxVariantDataDoubleHash.h"
#include "foundation/geometry/GeometryVariants.h"

#include <gtest/gtest.h>

TEST(VariantToStringTest, TextFormsOfEachType)
{
    struct Case
    {
        wxVariant variant;
        const char* text;
    };
    DoubleHash hash;
    hash["rpm"] = 1000;
    wxVariant doubleHash;
    // The variant takes over the new data object, so nothing is deleted here.
    doubleHash.SetData(new wxVariantDataDoubleHash(hash));
    wxVariant url;
    url << URLDesc("files.example.invalid");

    // Real sizes and rectangles are written with two decimals. An opaque colour becomes hex, 128
    // giving 80, and one with alpha 4 takes the rgba form.
    const Case cases[] = {
        {wxPointExToVariant(wxPointEx(3, -4)), "x=3,y=-4"},
        {wxSizeExToVariant(wxSizeEx(640, 480)), "w=640,h=480"},
        {wxRealSizeToVariant(wxRealSize(1.5, 2.25)), "w=1.50,h=2.25"},
        {wxRealRectToVariant(wxRealRect(1, 2, 3, 4)), "x=1.00, y=2.00, w=3.00, h=4.00"},
        {wxRealPointExToVariant(wxRealPointEx(1, 2)), ""},
        {wxVariant(7L), "7"},
        {wxVariant("text"), "text"},
        {wxVariant(), ""},
        {doubleHash, ""},
        {url, ""},
        {wxColourToVariant(wxColour(255, 0, 128)), "#FF0080"},
        {wxColourToVariant(wxColour(1, 2, 3, 4)), "rgba(1,2,3,4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantToString(c.variant), c.text) << c.variant.GetType();
}

TEST(VariantToStringTest, ColourAndBitmapConversionsFallBack)
{
    const wxColour red(255, 0, 0);
    EXPECT_EQ(wxColourFromVariant(wxColourToVariant(red)), red);
    // A variant of another type, or one without a value, gives an invalid colour and no error.
    EXPECT_FALSE(wxColourFromVariant(wxVariant(5L)).IsOk());
    EXPECT_FALSE(wxColourFromVariant(wxVariant()).IsOk());

    const wxBitmap bitmap(4, 3);
    const wxBitmap back = wxBitmapFromVariant(wxBitmapToVariant(bitmap));
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetWidth(), 4);
    EXPECT_EQ(back.GetHeight(), 3);
    EXPECT_FALSE(wxBitmapFromVariant(wxColourToVariant(red)).IsOk());
}
