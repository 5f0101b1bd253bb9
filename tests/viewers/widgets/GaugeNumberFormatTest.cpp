#include "viewers/widgets/GaugeNumberFormat.h"

#include "foundation/common/LiveValue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GaugeNumberFormatTest, OnlyOneFloatingConversionReachesPrintf)
{
    const struct
    {
        wxVariant format;
        double value;
        const char* text;
        size_t refusals;
    } cases[] = {{wxVariant("%.2f"), 3.14159, "3.14", 0},  {wxVariant("%5.1f%%"), 3.14159, "  3.1%", 0},
                 {wxVariant("%e"), 1500, "1.500000e+03", 0}, {wxVariant("%s"), 3.4, "3", 1},
                 {wxVariant("%d"), 2.6, "3", 1},           {wxVariant("%f %f"), 1, "1", 1},
                 {wxVariant("%n%f"), 1, "1", 1},           {wxVariant("%*f"), 1, "1", 1},
                 {wxVariant(""), 7, "", 0},                {wxVariant(), 7, "", 0}};
    for (const auto& c : cases)
    {
        LogCapture log;
        const GaugeNumberFormat format(c.format, "rpm");
        EXPECT_EQ(format.format(c.value), c.text) << c.format.MakeString();
        EXPECT_EQ(log.countContaining("is not one floating conversion"), c.refusals) << c.format.MakeString();
    }
}

TEST(GaugeNumberFormatTest, PrintingStaysInsideTheBufferAndTellsTheLengthWritten)
{
    const GaugeNumberFormat format(wxVariant("%.2f"), "rpm");
    char small[4];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(format.print(12345.678, small, sizeof small), 3u);
    EXPECT_STREQ(small, "123");
    char none[1] = {'x'};
    EXPECT_EQ(format.print(1, none, 0), 0u);
    EXPECT_EQ(none[0], 'x');
    // The widest a checked format can ask for still comes back whole (a value below the
    // missing-value mark is no reading, so the widest is positive).
    const GaugeNumberFormat wide(wxVariant("%99.99f"), "rpm");
    EXPECT_EQ(wide.format(1e300).length(), 401u);
}

// A lost channel reads "N/A" in every format, never the mark as a number; a value just above
// the mark is a reading.
TEST(GaugeNumberFormatTest, AValueThatIsNotLiveReadsNotAvailable)
{
    for (const char* text : {"%.2f", "%5.0f rpm", "%e"})
    {
        const GaugeNumberFormat format(wxVariant(text), "rpm");
        EXPECT_EQ(format.format(LiveValue::kNone), "N/A") << text;
        EXPECT_EQ(format.format(-2e6), "N/A") << text;
        EXPECT_NE(format.format(LiveValue::kNone + 1), "N/A") << text;
        char two[2];
        EXPECT_EQ(format.print(LiveValue::kNone, two, sizeof two), 1u);
        EXPECT_STREQ(two, "N");
    }
}
