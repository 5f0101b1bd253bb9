/*
 * Checks the gauge descriptor, whose settings live in the property map m_properties and are read
 * and written through typed getters and setters. Many tests write to the map directly, because the
 * getters must convert what they find there and notice a change however it was made. Scale labels
 * are a separate result: they appear when buildScaleLabels() is called and are not carried along
 * by copying. Number formats pass through checkedNumFormat() before a value is printed, and the
 * tests compare labels and values with what snprintf gives.
 */
#include "viewers/widgets/QUORGaugeDesc.h"

#include <gtest/gtest.h>

#include <wx/variant.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The labels printf gives for the same accumulation: the reference the descriptor must match.
std::vector<std::string> printfLabels(double lo, double hi, int scale, int majorDiv, int decimals)
{
    // Works in scaled units, adding one step at a time up to and including the end. For 0 to 100
    // with scale 10 and 5 divisions, the step is (100 / 10) / 5 = 2 and the end is 10, which gives
    // the six labels 0, 2, 4, 6, 8, 10. The step must be positive and large enough to change v, or
    // the loop would not end, so only usable scales may be passed in.
    std::vector<std::string> labels;
    const double step = ((hi - lo) / scale) / majorDiv;
    const double end = hi / scale;
    char format[16];
    // The doubled percent sign prints as one, so 2 decimals give the format "%.2f".
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    for (double v = lo / scale; end >= v; v = v + step)
    {
        char text[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof text, format, v);
#pragma GCC diagnostic pop
        labels.emplace_back(text);
    }
    return labels;
}

std::vector<std::string> labelsOf(const QUORGaugeDesc& descriptor)
{
    std::vector<std::string> labels;
    for (const wxString& label : descriptor.m_scaleLabels)
        labels.push_back(label.ToStdString());
    return labels;
}

void addAreas(QUORGaugeDesc& descriptor, int count, int firstId)
{
    // Area i runs from i * 10 to i * 10 + 5, and its colour name carries its id. With firstId 10,
    // the third area is 20 to 25, "c12", id 12.
    for (int i = 0; i < count; ++i)
        descriptor.m_coloredAreas.Add(new ColoredArea(i * 10.0, i * 10.0 + 5, wxString::Format("c%d", firstId + i), firstId + i));
}
} // namespace

TEST(QUORGaugeDescTest, NewDescriptorHasTheDocumentedDefaults)
{
    QUORGaugeDesc d;
    EXPECT_EQ(d.getName(), "defaultgauge");
    EXPECT_EQ(d.getType(), "");
    EXPECT_EQ(d.getUnit(), "");
    EXPECT_EQ(d.getNumFormat(), "%.0f");
    EXPECT_DOUBLE_EQ(d.getLo(), 0.0);
    EXPECT_DOUBLE_EQ(d.getHi(), 1000.0);
    EXPECT_EQ(d.getScale(), 1);
    EXPECT_EQ(d.getMajorDiv(), 10);
    EXPECT_EQ(d.getMinorDiv(), 5);
    EXPECT_EQ(d.getSweepAngle(), 270);
    // 10 major divisions with 5 minor ones each.
    EXPECT_EQ(d.getTotalMinorDiv(), 50);
    EXPECT_EQ(d.getLD(), 1);
    EXPECT_EQ(d.getVD(), 0);
    // The factor is the eight-digit constant, not pi / 180.
    EXPECT_DOUBLE_EQ(d.getStartAngleRad(), 135 * 0.01745329);
    EXPECT_DOUBLE_EQ(d.getSweepAngleRad(), 270 * 0.01745329);
    EXPECT_TRUE(d.m_scaleLabels.IsEmpty());
}

TEST(QUORGaugeDescTest, AbsentKeyReadsZeroAndIsAddedToTheMap)
{
    QUORGaugeDesc d;
    // count() looks without inserting, so it shows that the entry comes from the getter. Code that
    // walks the map or counts its entries can therefore see more keys after a read.
    EXPECT_EQ(d.m_properties.count("TitleAngle"), 0u);
    EXPECT_EQ(d.getTitleAngle(), 0);
    EXPECT_EQ(d.m_properties.count("TitleAngle"), 1u);
    EXPECT_EQ(d.getValuePos(), 0);
}

TEST(QUORGaugeDescTest, ValuesOfAnotherTypeAreConverted)
{
    QUORGaugeDesc d;
    // Fractions are cut towards zero, so 7.9 reads as 7 and -7.9 as -7, not -8. A number too large
    // for 32 bits, like 1e12, reads as the largest one that fits.
    d.m_properties["MajorDiv"] = wxVariant(7.9);
    d.m_properties["MinorDiv"] = wxVariant(-7.9);
    d.m_properties["Hi"] = wxVariant(250L);
    d.m_properties["Lo"] = wxVariant(wxString("12.5"));
    d.m_properties["name"] = wxVariant(42L);
    d.m_properties["LD"] = wxVariant(1e12);
    EXPECT_EQ(d.getMajorDiv(), 7);
    EXPECT_EQ(d.getMinorDiv(), -7);
    EXPECT_DOUBLE_EQ(d.getHi(), 250.0);
    EXPECT_DOUBLE_EQ(d.getLo(), 12.5);
    EXPECT_EQ(d.getName(), "42");
    EXPECT_EQ(d.getLD(), std::numeric_limits<int32_t>::max());
}

TEST(QUORGaugeDescTest, ScaleLabelsMatchPrintf)
{
    struct Case
    {
        double lo, hi;
        int scale, majorDiv, decimals;
        std::vector<std::string> expected;
    };
    // An empty list leaves the case to the printf reference alone. In the 0 to 1 case, ten steps
    // of 0.1 add up to slightly less than 1, so the last mark is still within the end and prints
    // as 1.00.
    const std::vector<Case> cases = {
        {0, 1000, 1, 10, 1, {"0.0", "100.0", "200.0", "300.0", "400.0", "500.0", "600.0", "700.0", "800.0", "900.0", "1000.0"}},
        {0, 100, 10, 5, 0, {"0", "2", "4", "6", "8", "10"}},
        {-40, 120, 1, 8, 0, {"-40", "-20", "0", "20", "40", "60", "80", "100", "120"}},
        {0, 1, 1, 10, 2, {}},
        {0.5, 2.0, 1, 3, 2, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " scale " << c.scale);
        QUORGaugeDesc d;
        d.setLo(c.lo);
        d.setHi(c.hi);
        d.setScale(c.scale);
        d.setMajorDiv(c.majorDiv);
        d.setLD(c.decimals);
        d.buildScaleLabels();
        const std::vector<std::string> reference = printfLabels(c.lo, c.hi, c.scale, c.majorDiv, c.decimals);
        EXPECT_EQ(labelsOf(d), reference);
        if (!c.expected.empty())
        {
            EXPECT_EQ(labelsOf(d), c.expected);
        }
    }
}

TEST(QUORGaugeDescTest, ScalesWithoutAUsableStepGiveNoLabels)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        double lo, hi;
        long scale;
        int majorDiv;
    };
    // No labels is the answer to each of these. In the lost step case the bounds are neighbouring
    // doubles 16384 apart, so a tenth of that, 1638.4, added to 1e20 rounds back to 1e20 and a
    // plain loop would never advance. The last case has a valid step of 1 but would need a billion
    // labels.
    const std::vector<Case> cases = {
        {"hi below lo", 100, 0, 1, 10},
        {"hi equal to lo", 50, 50, 1, 10},
        {"no major divisions", 0, 100, 1, 0},
        {"negative major divisions", 0, 100, 1, -5},
        {"scale 0 stored directly", 0, 100, 0, 10},
        {"negative scale stored directly", 0, 100, -2, 10},
        {"infinite high end", 0, inf, 1, 10},
        {"infinite low end", -inf, 0, 1, 10},
        {"not a number", nan, 100, 1, 10},
        {"step lost against the bounds", 1e20, std::nextafter(1e20, inf), 1, 10},
        {"too many marks", 0, 1e9, 1, 1000000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QUORGaugeDesc d;
        d.setLo(c.lo);
        d.setHi(c.hi);
        // Written past setScale(), which ignores zero and negative values and would leave the
        // default of 1, so those two cases would test nothing.
        d.m_properties["scale"] = wxVariant(c.scale);
        d.setMajorDiv(c.majorDiv);
        d.buildScaleLabels();
        EXPECT_TRUE(d.m_scaleLabels.IsEmpty()) << d.m_scaleLabels.GetCount();
    }
}

TEST(QUORGaugeDescTest, AStepNearTheBoundsPrecisionGivesOneLabelPerDivision)
{
    // Here the step is a little over one unit in the last place of the bounds: summed mark by
    // mark it rounded down every time and gave over 10000 labels for 9471 divisions.
    QUORGaugeDesc d;
    d.setLo(4.460149039716012e+43);
    d.setHi(4.460149039722414e+43);
    d.m_properties["scale"] = wxVariant(320L);
    d.setMajorDiv(9472);
    d.setLD(0);
    d.buildScaleLabels();
    EXPECT_EQ(d.m_scaleLabels.GetCount(), 9472u);
}

TEST(QUORGaugeDescTest, LabelDecimalsOutsidePrintfRangeStayPrintable)
{
    QUORGaugeDesc d;
    d.setHi(10);
    d.setMajorDiv(1);
    // Put into a format as it is, -3 would give "%.-3f", which is no valid conversion. The labels
    // come out with no decimals instead.
    d.setLD(-3);
    d.buildScaleLabels();
    EXPECT_EQ(labelsOf(d), (std::vector<std::string>{"0", "10"}));
}

TEST(QUORGaugeDescTest, AutoNumberFormatByRange)
{
    // The low end is 0 throughout, so the first number is the whole range. A limit belongs to the
    // band below it: 1000 still gets one decimal, and 100 and 10 get two. From 0.1 down, and for a
    // value that is not a number, the format falls back to "%.0f".
    const std::vector<std::pair<double, const char*>> cases = {
        {2000, "%.0f"}, {1000, "%3.1f"}, {150, "%3.1f"}, {100, "%2.2f"}, {50, "%2.2f"}, {10, "%1.2f"},
        {5, "%1.2f"},   {1, "%1.2f"},    {0.5, "%1.2f"}, {0.1, "%.0f"},  {0, "%.0f"},   {-10, "%.0f"},
        {std::numeric_limits<double>::quiet_NaN(), "%.0f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        QUORGaugeDesc d;
        d.setLo(0);
        d.setHi(c.first);
        EXPECT_EQ(d.getAutoNumFormat(), c.second);
        // Asking for the automatic format does not store it.
        EXPECT_EQ(d.getNumFormat(), "%.0f");
    }
}

TEST(QUORGaugeDescTest, ScaleOfZeroOrLessIsIgnored)
{
    QUORGaugeDesc d;
    // Starts from 4 and not the default 1, so that a refused value resetting the scale would be
    // noticed.
    d.setScale(4);
    for (int refused : {0, -5})
    {
        d.setScale(refused);
        EXPECT_EQ(d.getScale(), 4) << refused;
    }
}

TEST(QUORGaugeDescTest, NumberFormatMustBeOneFloatingConversion)
{
    // One double is passed when printing, so the text must hold exactly one conversion that takes
    // a double; %% is plain text and does not count. "%*f" would need a second argument, and "%s"
    // and "%n" would treat the value as a pointer. The width is limited too: 100 is refused here,
    // while the next test prints with 99. Whatever is refused becomes "%.0f".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"%.1f", "%.1f"},        {"%5.2f rpm", "%5.2f rpm"}, {"%%%g%%", "%%%g%%"}, {"%e", "%e"},
        {"%s", "%.0f"},          {"%d", "%.0f"},             {"%n", "%.0f"},       {"%f%f", "%.0f"},
        {"%s%s%n", "%.0f"},      {"no conversion", "%.0f"},  {"%*f", "%.0f"},      {"%100f", "%.0f"},
        {"%", "%.0f"},           {"", "%.0f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        QUORGaugeDesc d;
        d.setNumFormat(c.first);
        EXPECT_EQ(d.checkedNumFormat(), c.second);
        // The stored text is left as it was: the editor shows what the user wrote.
        EXPECT_EQ(d.getNumFormat(), c.first);
    }
}

TEST(QUORGaugeDescTest, FormatValueUsesTheCheckedFormat)
{
    QUORGaugeDesc d;
    d.setNumFormat("%.2f bar");
    EXPECT_EQ(d.formatValue(1.234), "1.23 bar");
    d.setNumFormat("%s%s%s%n");
    // The format is refused, so 1.6 is printed with "%.0f" and rounds to 2.
    EXPECT_EQ(d.formatValue(1.6), "2");
    d.setNumFormat("%99.60f");
    // 1 with 60 decimals takes 62 characters, and the width pads it to 99.
    EXPECT_EQ(d.formatValue(1.0).length(), 99u);
}

// Plain fixed formats are printed without printf; they must give printf's text to the
// character for every kind of value, and a format with anything more still goes to printf.
TEST(QUORGaugeDescTest, FormattedValuesAreWhatPrintfPrints)
{
    const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%f", "%3.1f", "%2.2f", "%1.2f", "%8.3f",
                             "%.f", "%10f", "%.12f", "%.30f", "%05.1f", "%+.1f", "%.1f kPa", "%-6.1f", "%.31f"};
    // Picked for where hand-written rounding goes astray. 0.5, 1.5 and 2.5 are exact ties that go
    // to the even digit, giving 0, 2 and 2, while 2.675 is stored slightly below its written value
    // and prints as 2.67. Negative zero has to keep its sign, and very large values have to print
    // all their digits.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.05, 0.15, 0.25, 0.35, 1.005, 2.675,
                             123.456, -123.456, 99.95, 999.9999, 1e15, 1e22, 1.23e59, -9.87e59, 1e60, 1e300,
                             -1e300, 5e-324, 1e-7, -1e-7, 4294967296.5, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), -std::nan("")};
    for (const char* format : formats)
    {
        QUORGaugeDesc d;
        d.setNumFormat(format);
        for (double value : values)
        {
            // The longest text is -1e300 with 31 decimals: a sign, 301 digits, the point and the
            // decimals make 334 characters.
            char expected[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            // The reference uses the checked format and not the raw one, so both sides print with
            // the same text.
            std::snprintf(expected, sizeof expected, d.checkedNumFormat().utf8_str(), value);
#pragma GCC diagnostic pop
            EXPECT_EQ(d.formatValue(value).utf8_string(), std::string(expected)) << format << " of " << value;
        }
    }
}

// Every way the format reaches the descriptor after a value was printed: the checked format
// kept between values must never outlive the text it came from.
TEST(QUORGaugeDescTest, EveryChangeOfTheFormatReachesTheNextValue)
{
    struct Case
    {
        const char* route;
        void (*change)(QUORGaugeDesc& d);
        const char* printed;
    };
    // All cases print 1.25. That is an exact tie for one decimal and rounds to the even 1.2. A
    // missing entry or the number 2.5 holds no conversion, so "%.0f" applies and gives 1.
    const Case cases[] = {
        {"setter", [](QUORGaugeDesc& d) { d.setNumFormat("%.3f"); }, "1.250"},
        {"entry given a variant", [](QUORGaugeDesc& d) { d.m_properties["numformat"] = wxVariant("%.2f V"); }, "1.25 V"},
        // A lone string variant is rewritten in place by this assignment.
        {"entry given a string", [](QUORGaugeDesc& d) { d.m_properties["numformat"] = wxString("%.1f"); }, "1.2"},
        {"entry given a number", [](QUORGaugeDesc& d) { d.m_properties["numformat"] = 2.5; }, "1"},
        {"entry erased", [](QUORGaugeDesc& d) { d.m_properties.erase("numformat"); }, "1"},
        {"map cleared", [](QUORGaugeDesc& d) { d.m_properties.clear(); }, "1"},
        {"map replaced",
         [](QUORGaugeDesc& d) {
             // This descriptor is gone when the function returns, so the target has to hold its
             // own copy of the text.
             QUORGaugeDesc other;
             other.setNumFormat("%.4f");
             d.m_properties = other.m_properties;
         },
         "1.2500"},
        {"descriptor assigned",
         [](QUORGaugeDesc& d) {
             QUORGaugeDesc other;
             other.setNumFormat("%.2f%%");
             d = other;
         },
         "1.25%"},
        {"refused then fixed",
         [](QUORGaugeDesc& d) {
             d.setNumFormat("%s");
             // Printing once makes the descriptor settle on the fallback for "%s"; the good format
             // set next must replace it.
             d.formatValue(0.0);
             d.setNumFormat("%.1f");
         },
         "1.2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.route);
        QUORGaugeDesc d;
        d.setNumFormat("%.0f rpm");
        // This print is needed: it gives the descriptor a checked format to keep, without which
        // nothing could be out of date after the change.
        ASSERT_EQ(d.formatValue(1.25), "1 rpm");
        c.change(d);
        EXPECT_EQ(d.formatValue(1.25), c.printed);
        // The first print after a change may check the format anew, and the second may use the
        // kept one; both must agree.
        EXPECT_EQ(d.formatValue(1.25), c.printed);
    }

    // A copy prints by its own format from the start, and its changes stay its own.
    QUORGaugeDesc original;
    // Printed before it is copied, so that a format kept inside the original is present when the
    // copy is made.
    original.setNumFormat("%.1f");
    ASSERT_EQ(original.formatValue(2.0), "2.0");
    QUORGaugeDesc copy(original);
    EXPECT_EQ(copy.formatValue(2.0), "2.0");
    copy.m_properties["numformat"] = wxString("%.3f");
    EXPECT_EQ(copy.formatValue(2.0), "2.000");
    EXPECT_EQ(original.formatValue(2.0), "2.0");
    EXPECT_EQ(original.checkedNumFormat(), "%.1f");
}

TEST(QUORGaugeDescTest, EveryChangeOfTheRangeAndAnglesReachesTheNextRead)
{
    // The gauges read these on every value; each way of writing them must show at once.
    struct Case
    {
        const char* route;
        void (*change)(QUORGaugeDesc& d);
        double hi;
        int32_t startAngle;
    };
    // Erased and cleared entries read as 0, not as the 1000 and 135 of a new descriptor, since the
    // defaults are ordinary entries in the map. The angle is a whole number, so 45.7 reads as 45.
    const Case cases[] = {
        {"setters", [](QUORGaugeDesc& d) { d.setHi(250.0); d.setStartAngle(90); }, 250.0, 90},
        {"entries given variants",
         [](QUORGaugeDesc& d) {
             d.m_properties["Hi"] = wxVariant(300L);
             d.m_properties["StartAngle"] = wxVariant(45.7);
         },
         300.0, 45},
        // A lone number variant is rewritten in place by these assignments.
        {"entries given numbers",
         [](QUORGaugeDesc& d) {
             d.m_properties["Hi"] = 2.5;
             d.m_properties["StartAngle"] = 60L;
         },
         2.5, 60},
        {"entries given texts",
         [](QUORGaugeDesc& d) {
             d.m_properties["Hi"] = wxString("12.5");
             d.m_properties["StartAngle"] = wxString("30");
         },
         12.5, 30},
        {"entries erased",
         [](QUORGaugeDesc& d) {
             d.m_properties.erase("Hi");
             d.m_properties.erase("StartAngle");
         },
         0.0, 0},
        {"map cleared", [](QUORGaugeDesc& d) { d.m_properties.clear(); }, 0.0, 0},
        {"map replaced",
         [](QUORGaugeDesc& d) {
             QUORGaugeDesc other;
             other.setHi(8000.0);
             other.setStartAngle(180);
             d.m_properties = other.m_properties;
         },
         8000.0, 180},
        {"descriptor assigned",
         [](QUORGaugeDesc& d) {
             QUORGaugeDesc other;
             other.setHi(16.0);
             other.setStartAngle(200);
             d = other;
         },
         16.0, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.route);
        QUORGaugeDesc d;
        // These reads also come before the change on purpose, so that any number the descriptor
        // keeps from a read is there to go stale.
        ASSERT_DOUBLE_EQ(d.getHi(), 1000.0);
        ASSERT_EQ(d.getStartAngle(), 135);
        ASSERT_DOUBLE_EQ(d.getReal("Hi"), 1000.0);
        c.change(d);
        // The second round shows that what the first read left behind gives the same numbers.
        for (int read = 0; read < 2; ++read)
        {
            EXPECT_DOUBLE_EQ(d.getHi(), c.hi);
            EXPECT_DOUBLE_EQ(d.getReal("Hi"), c.hi);
            EXPECT_EQ(d.getStartAngle(), c.startAngle);
            EXPECT_DOUBLE_EQ(d.getStartAngleRad(), c.startAngle * 0.01745329);
            // Holds for the erased and cleared cases too, because reading a missing key puts it
            // back.
            EXPECT_EQ(d.m_properties.count("Hi"), 1u);
        }
    }

    // A copy reads its own numbers, and its changes stay its own.
    QUORGaugeDesc original;
    original.setLo(-40.0);
    ASSERT_DOUBLE_EQ(original.getLo(), -40.0);
    QUORGaugeDesc copy(original);
    EXPECT_DOUBLE_EQ(copy.getLo(), -40.0);
    copy.m_properties["Lo"] = -20.0;
    EXPECT_DOUBLE_EQ(copy.getLo(), -20.0);
    EXPECT_DOUBLE_EQ(original.getLo(), -40.0);
    // The same key read as a whole number and as a real one keeps both apart.
    original.m_properties["Lo"] = -40.6;
    EXPECT_EQ(original.getReal("Lo"), -40.6);
    original.setStartAngle(0);
    original.m_properties["StartAngle"] = 33.9;
    // Read whole, then real, then whole again: 33, 33.9, 33. Neither way of reading may leave its
    // result where the other would pick it up.
    EXPECT_EQ(original.getStartAngle(), 33);
    EXPECT_DOUBLE_EQ(original.getReal("StartAngle"), 33.9);
    EXPECT_EQ(original.getStartAngle(), 33);
}

TEST(QUORGaugeDescTest, AssignmentReplacesAreasAndPropertiesOnly)
{
    QUORGaugeDesc source;
    source.setName("src");
    source.setHi(77);
    addAreas(source, 3, 10);
    source.setSymbolName("map");
    source.buildScaleLabels();

    QUORGaugeDesc target;
    // The target begins with more areas than the source, another symbol and an extra key, so
    // anything left over or wrongly taken shows afterwards.
    addAreas(target, 5, 100);
    target.setSymbolName("rpm");
    target.setHi(5);
    target.buildScaleLabels();
    target.m_properties["extra"] = wxVariant(1L);
    const size_t targetLabels = target.m_scaleLabels.GetCount();

    target = source;
    // Three and not eight: the old areas are dropped before or while the new ones come in, never
    // added to.
    ASSERT_EQ(target.m_coloredAreas.GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const ColoredArea& copy = target.m_coloredAreas[i];
        const ColoredArea& original = source.m_coloredAreas[i];
        // The areas are copied as objects of their own, so changing one descriptor's area cannot
        // change the other's.
        EXPECT_NE(&copy, &original);
        EXPECT_EQ(copy.id, original.id);
        EXPECT_EQ(copy.min, original.min);
        EXPECT_EQ(copy.max, original.max);
        EXPECT_EQ(copy.colorname, original.colorname);
    }
    EXPECT_EQ(target.getName(), "src");
    EXPECT_DOUBLE_EQ(target.getHi(), 77);
    // The map is replaced as a whole and not merged.
    EXPECT_EQ(target.m_properties.count("extra"), 0u);
    EXPECT_EQ(target.getSymbolName(), "rpm");
    EXPECT_EQ(target.m_scaleLabels.GetCount(), targetLabels);

    // Through a reference, as self-assignment reaches the operator in real code.
    const QUORGaugeDesc& same = target;
    // An operator that emptied its own areas before copying would end up with none here.
    target = same;
    EXPECT_EQ(target.m_coloredAreas.GetCount(), 3u);
}

TEST(QUORGaugeDescTest, CopyTakesPropertiesAndAreasButNoLabelsSymbolOrTitle)
{
    QUORGaugeDesc source;
    source.setName("copied");
    source.setSymbolName("clt");
    addAreas(source, 2, 1);
    source.buildScaleLabels();

    const QUORGaugeDesc copy(source);
    // getName() cannot be called on a const descriptor, in keeping with getters that may add a
    // missing key to the map.
    QUORGaugeDesc& readable = const_cast<QUORGaugeDesc&>(copy);
    EXPECT_EQ(readable.getName(), "copied");
    EXPECT_EQ(readable.m_properties.size(), source.m_properties.size());
    ASSERT_EQ(copy.m_coloredAreas.GetCount(), 2u);
    EXPECT_NE(&copy.m_coloredAreas[0], &source.m_coloredAreas[0]);
    // The source had its labels built, but a copy starts without them and needs its own
    // buildScaleLabels() call.
    EXPECT_TRUE(copy.m_scaleLabels.IsEmpty());
    EXPECT_EQ(copy.getSymbolName(), "");
}

TEST(QUORGaugeDescTest, FindColoredAreaNeverMatchesMinusOne)
{
    QUORGaugeDesc d;
    EXPECT_EQ(d.findColoredArea(3), nullptr);
    // An area may carry the id -1, but searching for -1 still finds nothing. Ids need not be
    // unique either: of the two areas with id 3, the one added first is returned.
    d.m_coloredAreas.Add(new ColoredArea(0, 1, "red", -1));
    d.m_coloredAreas.Add(new ColoredArea(1, 2, "green", 3));
    d.m_coloredAreas.Add(new ColoredArea(2, 3, "blue", 3));
    EXPECT_EQ(d.findColoredArea(-1), nullptr);
    ASSERT_NE(d.findColoredArea(3), nullptr);
    EXPECT_EQ(d.findColoredArea(3)->colorname, "green");
    EXPECT_EQ(d.findColoredArea(4), nullptr);
}

TEST(QUORGaugeDescTest, CompareByNameIgnoresCase)
{
    QUORGaugeDesc a, b, c;
    a.setName("RPM");
    b.setName("rpm");
    c.setName("tps");
    // The comparison takes pointers to pointers, the form a wxWidgets array sort passes, so each
    // descriptor needs a pointer variable whose address can be given.
    QUORGaugeDesc* pa = &a;
    QUORGaugeDesc* pb = &b;
    QUORGaugeDesc* pc = &c;
    EXPECT_EQ(QUORGaugeDesc::compareByName(&pa, &pb), 0);
    EXPECT_LT(QUORGaugeDesc::compareByName(&pb, &pc), 0);
    EXPECT_GT(QUORGaugeDesc::compareByName(&pc, &pa), 0);
}

TEST(QUORGaugeDescTest, ToStringSummarisesWithOneLinePerArea)
{
    QUORGaugeDesc d;
    d.setName("boost");
    d.setSymbolName("map");
    d.setLo(-1);
    d.setHi(2.5);
    d.setScale(2);
    d.setMajorDiv(7);
    d.m_coloredAreas.Add(new ColoredArea(1.5, 2, "red", 1));
    d.m_coloredAreas.Add(new ColoredArea(-1, 0, "blue", 2));
    // The range and area bounds print with six decimals, while the scale and divisions are whole
    // numbers. Areas appear in the order they were added, not sorted by value.
    EXPECT_EQ(d.toString(), "Name : boost \nSymbol Name : map \nMin Value : -1.000000 \nMax Value : 2.500000 \n"
                            "Scale factor: 2 \nMajor divisions: 7 \n"
                            "min value : 1.500000; max value : 2.000000; \n"
                            "min value : -1.000000; max value : 0.000000; \n");
}

TEST(QUORGaugeDescTest, AreaArraySearchesByAddressFromEitherEnd)
{
    ColoredAreaRefArray areas;
    const ColoredArea sample(0, 1, "red", 5);
    // Stores two copies of the sample. Index() compares addresses and not contents, so the sample
    // itself is not found although two equal areas are in the array.
    areas.Add(sample, 2);
    EXPECT_EQ(areas.Index(sample), wxNOT_FOUND);
    EXPECT_EQ(areas.Index(areas[1]), 1);
    EXPECT_EQ(areas.Index(areas[1], true), 1);
    EXPECT_EQ(areas.Index(areas[0], true), 0);
    const ColoredAreaRefArray copy(areas);
    EXPECT_EQ(copy.GetCount(), 2u);
    // Copying the array copies its areas, so an element of the copy has an address the first array
    // does not know.
    EXPECT_EQ(areas.Index(copy[0], true), wxNOT_FOUND);
}
