#include "toolkit/drawing/wxHSLColor.h"

#include <gtest/gtest.h>

#include <wx/colour.h>

namespace
{
struct HslRow
{
    unsigned char r, g, b;
    double h, s, l;
    // What the colour comes back as: the coloured path rounds up, the grey one down.
    unsigned char backR, backG, backB;
};

const HslRow kRows[] = {
    {255, 0, 0, 0.0, 1.0, 0.5, 255, 0, 0},
    {0, 255, 0, 2.0, 1.0, 0.5, 0, 255, 0},
    {0, 0, 255, 4.0, 1.0, 0.5, 0, 0, 255},
    // Two channels at the maximum: blue beats red, green beats red, blue beats green.
    {255, 0, 255, 5.0, 1.0, 0.5, 255, 0, 255},
    {255, 255, 0, 1.0, 1.0, 0.5, 255, 255, 0},
    {0, 255, 255, 3.0, 1.0, 0.5, 0, 255, 255},
    // Red dominant with more blue than green lies below 0.
    {255, 0, 128, -128.0 / 255.0, 1.0, 0.5, 255, 0, 128},
    {255, 255, 255, 0.0, 0.0, 1.0, 255, 255, 255},
    {0, 0, 0, 0.0, 0.0, 0.0, 0, 0, 0},
    {128, 128, 128, 0.0, 0.0, 128.0 / 255.0, 128, 128, 128},
    // Lightness exactly 0.5 and above it take d / (2 - max - min), below it d / (max + min).
    {200, 55, 100, -45.0 / 145.0, 145.0 / 255.0, 0.5, 200, 55, 100},
    {255, 128, 128, 0.0, 1.0, 383.0 / 510.0, 255, 128, 128},
    {64, 32, 32, 0.0, 1.0 / 3.0, 96.0 / 510.0, 64, 32, 32},
    {100, 150, 200, 3.5, 100.0 / 210.0, 300.0 / 510.0, 101, 150, 200},
    {250, 10, 10, 0.0, 240.0 / 250.0, 260.0 / 510.0, 250, 11, 11},
};
}

TEST(wxHSLColorTest, ConvertsRgbAsTheTableAndBack)
{
    for (const HslRow& row : kRows)
    {
        SCOPED_TRACE(testing::Message() << int(row.r) << "," << int(row.g) << "," << int(row.b));
        const wxHSLColor hsl(wxColour(row.r, row.g, row.b, 77));
        EXPECT_NEAR(hsl.m_h, row.h, 1e-12);
        EXPECT_NEAR(hsl.m_s, row.s, 1e-12);
        EXPECT_NEAR(hsl.m_l, row.l, 1e-12);
        EXPECT_EQ(hsl.m_alpha, 77);
        const wxColour back = hsl.ToColour();
        EXPECT_EQ(back.Red(), row.backR);
        EXPECT_EQ(back.Green(), row.backG);
        EXPECT_EQ(back.Blue(), row.backB);
        EXPECT_EQ(back.Alpha(), 77);
    }
}

TEST(wxHSLColorTest, BuildsFromComponentsAndFillsAGivenColour)
{
    const wxHSLColor none;
    EXPECT_EQ(none.m_h, 0.0);
    EXPECT_EQ(none.m_s, 0.0);
    EXPECT_EQ(none.m_l, 0.0);

    const struct
    {
        double h, s, l;
        wxColour expected;
    } cases[] = {
        // Grey truncates 127.5.
        {0.0, 0.0, 0.5, wxColour(127, 127, 127)},
        {2.0, 1.0, 0.25, wxColour(0, 128, 0)},
        {4.0, 0.5, 0.75, wxColour(160, 160, 224)},
    };
    for (const auto& c : cases)
    {
        wxColour filled(1, 2, 3, 4);
        wxHSLColor(c.h, c.s, c.l).ToColour(filled);
        EXPECT_EQ(filled.GetRGB(), c.expected.GetRGB()) << c.h << " " << c.s << " " << c.l;
        EXPECT_EQ(filled.Alpha(), 255);
    }
}

TEST(wxHSLColorTest, OutOfRangeComponentsSaturateInsteadOfWrapping)
{
    // Saturation 1.5 gives q above 1 and p below 0: red held at 255, the others at 0,
    // where keeping the low byte would have given a dark red and bright green and blue.
    EXPECT_EQ(wxHSLColor(0.0, 1.5, 0.5).ToColour().GetRGB(), wxColour(255, 0, 0).GetRGB());
    EXPECT_EQ(wxHSLColor(0.0, 0.0, 1.2).ToColour().GetRGB(), wxColour(255, 255, 255).GetRGB());
    EXPECT_EQ(wxHSLColor(0.0, 0.0, -0.3).ToColour().GetRGB(), wxColour(0, 0, 0).GetRGB());
}

TEST(wxHSLColorTest, AddLightnessClampsAndChains)
{
    const struct
    {
        wxColour colour;
        double delta;
        double l;
        wxColour expected;
    } cases[] = {
        {wxColour(255, 0, 0), 2.0, 1.0, wxColour(255, 255, 255)},
        {wxColour(10, 200, 30), -2.0, 0.0, wxColour(0, 0, 0)},
        {wxColour(255, 0, 0), 0.35, 0.85, wxColour(255, 179, 179)},
        {wxColour(128, 128, 128), 0.35, 128.0 / 255.0 + 0.35, wxColour(217, 217, 217)},
        {wxColour(10, 200, 30), -0.2, 210.0 / 510.0 - 0.2, wxColour(6, 103, 16)},
    };
    for (const auto& c : cases)
    {
        wxHSLColor hsl(c.colour);
        const wxColour result = hsl.AddLightness(c.delta).ToColour();
        EXPECT_NEAR(hsl.m_l, c.l, 1e-12);
        EXPECT_EQ(result.GetRGB(), c.expected.GetRGB()) << c.colour.GetAsString().ToStdString();
    }
}

TEST(wxHSLColorTest, ToStringUsesThePrecisionForAllThree)
{
    EXPECT_EQ(wxHSLColor(wxColour(255, 0, 0)).ToString(2), "h=0.00, s=1.00, l=0.50");
    EXPECT_EQ(wxHSLColor(3.5, 0.25, 0.125).ToString(3), "h=3.500, s=0.250, l=0.125");
    EXPECT_EQ(wxHSLColor(-0.5, 1.0, 0.75).ToString(1), "h=-0.5, s=1.0, l=0.8");
}
