#include "foundation/common/FixedPointText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include <cstdint>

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

// The short integer road for up to nine places must round every tie and near-tie as printf
// does: values of a few binary places (exact ties), decimal fractions just off a tie, the
// ends of its range, and a broad random spread.
TEST(FixedPointTextTest, ShortRoadMatchesPrintfEverywhere)
{
    std::vector<double> values;
    for (int n = -4000; n <= 4000; ++n)
    {
        values.push_back(n / 8.0);
        values.push_back(n / 1024.0);
        values.push_back(n * 0.005);
        values.push_back(n * 0.05 + 1e-9);
        values.push_back(std::nextafter(n * 0.5, 1e300));
        values.push_back(std::nextafter(n * 0.5, -1e300));
    }
    const double ends[] = {1.8446744073709552e10, 1.8446744073709552e19, 9007199254740993.0, 1e17, 4.5e18,
                           std::ldexp(1.0, -67), std::ldexp(1.0, -31), std::ldexp(3.0, -31), 2.2250738585072014e-308};
    for (double value : ends)
    {
        values.push_back(value);
        values.push_back(-value);
    }
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (int i = 0; i < 200000; ++i)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double mantissa = static_cast<double>(state >> 11) / 9007199254740992.0;
        values.push_back((mantissa - 0.5) * std::pow(10.0, static_cast<int>(state % 24) - 8));
    }
    for (double value : values)
        for (int precision = 0; precision <= 9; ++precision)
        {
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", precision, value);
            wxString text;
            ASSERT_TRUE(FixedPointText::print(value, 0, precision, text)) << value;
            ASSERT_EQ(text.utf8_string(), std::string(expected)) << value << " precision " << precision;
        }
}
