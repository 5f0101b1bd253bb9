#include "common/FixedPointText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

// Wherever it answers, the text is printf's to the character; where it does not, the
// caller's text is left alone for printf to fill.
TEST(FixedPointTextTest, TextIsPrintfsOrNone)
{
    const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.05, 0.15, 1.005, 2.675, 1e-7, -1e-7,
                             5e-324, 123.456, -99.95, 999.9999, 4294967296.5, 1e15, 1e22, 9.99e59, -9.99e59};
    const int widths[] = {0, 1, 3, 8, 12, 99};
    const int precisions[] = {0, 1, 2, 3, 6, 12, 17, 30};
    for (double value : values)
        for (int width : widths)
            for (int precision : precisions)
            {
                char expected[256];
                std::snprintf(expected, sizeof expected, "%*.*f", width, precision, value);
                wxString text;
                ASSERT_TRUE(FixedPointText::print(value, width, precision, text)) << value;
                EXPECT_EQ(text.utf8_string(), std::string(expected))
                    << value << " width " << width << " precision " << precision;
            }

    const struct
    {
        double value;
        int width;
        int precision;
    } refused[] = {{std::nan(""), 1, 1},   {std::numeric_limits<double>::infinity(), 1, 1},
                   {-std::numeric_limits<double>::infinity(), 1, 1},
                   {1e60, 1, 1},           {-1e300, 1, 1},
                   {1.0, 100, 1},          {1.0, -1, 1},
                   {1.0, 1, 31},           {1.0, 1, -1}};
    for (const auto& c : refused)
    {
        wxString text = "kept";
        EXPECT_FALSE(FixedPointText::print(c.value, c.width, c.precision, text)) << c.value;
        EXPECT_EQ(text, "kept");
    }
}
