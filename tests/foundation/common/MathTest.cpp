/*
 * Checks the numeric helpers in Math: checksums, byte order, hex text, rounding, interpolation,
 * table resampling and some screen geometry. Most groups are tables of inputs and expected results
 * run through one loop, with the input printed on failure. Outputs that a call must leave alone
 * are preset to a marker such as -99 or -7, so an unwanted write shows. The resampling tests pass
 * one buffer that holds the old table on entry and the new one on return.
 */
#include "foundation/common/Math.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Runs the byte-wise update over a string. The start value is a parameter so that a checksum can
// be continued from an earlier part.
uint16_t modbus(const std::string& bytes, uint16_t crc = 0xFFFF)
{
    // Read as unsigned char, so the byte 0xFF arrives as 255 and not as a negative number.
    for (unsigned char b : bytes)
        crc = Math::crc16Update(crc, b);
    return crc;
}

// The same for the other checksum, which starts from 0; leading zero bytes therefore leave it at
// 0.
uint16_t xmodem(const std::string& bytes, uint16_t crc = 0)
{
    for (unsigned char b : bytes)
        crc = Math::crc16XmodemUpdate(crc, b);
    return crc;
}

struct CrcCase
{
    // A std::string built with an explicit length can hold zero bytes, which a plain literal would
    // end at.
    std::string bytes;
    uint16_t modbus;
    uint16_t xmodem;
};

// Reference values from an independent CRC implementation (crcmod's "modbus" and "xmodem").
const CrcCase kCrcCases[] = {
    {"123456789", 0x4B37, 0x31C3},
    {"", 0xFFFF, 0x0000},
    {std::string(1, '\0'), 0x40BF, 0x0000},
    {"\xFF", 0x00FF, 0x1EF0},
    {std::string("\x0A\x01\x07\x00", 4), 0x0C50, 0xC60C},
    {std::string(512, 'A'), 0x588F, 0xBF75},
};
}

TEST(MathTest, CrcUpdatesGiveTheStandardValues)
{
    for (const CrcCase& c : kCrcCases)
    {
        // For the single byte 0xFF, 0xFFFF ^ 0x00FF leaves 0xFF00. Its eight low bits are zero, so
        // eight shifts to the right give 0x00FF.
        EXPECT_EQ(modbus(c.bytes), c.modbus) << "length " << c.bytes.size();
        EXPECT_EQ(xmodem(c.bytes), c.xmodem) << "length " << c.bytes.size();
    }
}

TEST(MathTest, CrcOverAllBytesIsContinuable)
{
    const std::string text = "123456789";
    // The result for "1234" is the start value for "56789", which must equal one pass over all
    // nine.
    EXPECT_EQ(modbus(text.substr(4), modbus(text.substr(0, 4))), 0x4B37);
    EXPECT_EQ(xmodem(text.substr(4), xmodem(text.substr(0, 4))), 0x31C3);
}

// The block form takes eight bytes at a time: every length around the multiples of eight,
// every start value's low and high byte, and both table edges must give the step's result.
TEST(MathTest, CrcOverABlockIsTheCrcOfItsSteps)
{
    for (const CrcCase& c : kCrcCases)
        EXPECT_EQ(Math::crc16Block(0xFFFF, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.modbus)
            << "length " << c.bytes.size();
    std::vector<uint8_t> bytes(300);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. The top byte is
    // taken because the low bits of such a generator repeat after a short period.
    uint32_t seed = 7;
    for (uint8_t& b : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    // Puts both table edges near the front, where the spans starting at 0 and 3 cover them once
    // they are long enough.
    bytes[5] = 0x00;
    bytes[6] = 0xFF;
    for (const uint16_t start : {uint16_t(0xFFFF), uint16_t(0x0000), uint16_t(0x12F0), uint16_t(0xA001)})
        for (size_t length = 0; length <= 40; ++length)
            for (size_t from : {size_t(0), size_t(3), size_t(250)})
            {
                // The farthest span ends at 250 + 40 = 290, inside the 300 bytes. The step-by-step
                // result over the same span is the reference.
                const std::string span(bytes.begin() + static_cast<long>(from),
                                        bytes.begin() + static_cast<long>(from + length));
                EXPECT_EQ(Math::crc16Block(start, bytes.data() + from, length), modbus(span, start))
                    << "start " << start << " length " << length << " from " << from;
            }
}

TEST(MathTest, PacketCrcLowByteFirstAndBlockCrcHighByteFirstCheckToZero)
{
    const std::string packet("\x0A\x01\x07\x03\x10\x20\x30", 7);
    const uint16_t crc = modbus(packet);
    std::string framed = packet;
    // This checksum shifts right and takes in the low byte first. Feeding it its own low byte
    // leaves crc >> 8, and the high byte then cancels that to 0.
    framed += static_cast<char>(crc & 0xFF);
    framed += static_cast<char>(crc >> 8);
    EXPECT_EQ(modbus(framed), 0);

    const std::string block(64, '\x5A');
    const uint16_t blockCrc = xmodem(block);
    std::string sealed = block;
    // This one shifts left, so its high byte has to come first to cancel out. Swapping the two
    // orders would break the zero check.
    sealed += static_cast<char>(blockCrc >> 8);
    sealed += static_cast<char>(blockCrc & 0xFF);
    EXPECT_EQ(xmodem(sealed), 0);
}

TEST(MathTest, BigEndianWritesAndReadsTheLowBytes)
{
    struct Row
    {
        int value;
        int size;
        std::vector<unsigned char> bytes;
    };
    // Sizes 1 to 4 write that many low bytes, highest first; 0 and 5 stand for sizes outside that
    // range and are treated as 4.
    const Row rows[] = {
        {0x0403, 1, {0x03}},
        {0x0403, 2, {0x04, 0x03}},
        {0x0403, 3, {0x00, 0x04, 0x03}},
        {0x01020304, 4, {0x01, 0x02, 0x03, 0x04}},
        {0x01020304, 0, {0x01, 0x02, 0x03, 0x04}},
        {0x01020304, 5, {0x01, 0x02, 0x03, 0x04}},
        {-1, 2, {0xFF, 0xFF}},
    };
    for (const Row& r : rows)
    {
        // Prefilled with a marker, so that the byte just behind the written ones shows a write
        // that went too far.
        unsigned char buffer[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        Math::putBigEndian(r.value, buffer, r.size);
        const std::vector<unsigned char> written(buffer, buffer + r.bytes.size());
        EXPECT_EQ(written, r.bytes) << "size " << r.size;
        EXPECT_EQ(buffer[r.bytes.size()], 0xEE) << "wrote past size " << r.size;
        // Four bytes need their own case, since shifting a 32-bit value by 32 is undefined. For
        // size 2 the mask is 0xFFFF, so -1 reads back as 65535: the result is not sign-extended.
        const uint32_t mask = r.bytes.size() == 4 ? 0xFFFFFFFFu : ((1u << (8 * r.bytes.size())) - 1);
        EXPECT_EQ(Math::getBigEndian(buffer, r.size), static_cast<uint32_t>(r.value) & mask);
    }
    const unsigned char bytes[] = {0x00, 0x04, 0x03};
    EXPECT_EQ(Math::getBigEndian(bytes, 3), 0x0403u);
    const unsigned char high[] = {0xFF, 0xFF, 0xFF, 0xFE};
    EXPECT_EQ(Math::getBigEndian(high, 4), 0xFFFFFFFEu);
}

TEST(MathTest, HexParsingAcceptsBothCasesAndRejectsOtherCharacters)
{
    EXPECT_EQ(Math::hexDigitValue('0'), 0);
    EXPECT_EQ(Math::hexDigitValue('9'), 9);
    EXPECT_EQ(Math::hexDigitValue('A'), 10);
    EXPECT_EQ(Math::hexDigitValue('f'), 15);
    EXPECT_EQ(Math::hexDigitValue('G'), 255);
    EXPECT_EQ(Math::hexDigitValue(' '), 255);
    // U+0661 is a digit in Unicode but not an ASCII one, so a general digit test would wrongly let
    // it through.
    EXPECT_EQ(Math::hexDigitValue(wxUniChar(0x0661)), 255);

    // At most eight characters are read, so the ninth is ignored even when it is no hex digit. An
    // invalid character among the first eight gives 0, which a caller cannot tell from a real
    // zero.
    const struct
    {
        const char* text;
        uint32_t value;
    } rows[] = {
        {"1A", 26},      {"1a", 26},         {"1G", 0},         {"", 0},
        {"FFFFFFFF", 0xFFFFFFFFu}, {"123456789", 0x12345678u}, {"12345678Z", 0x12345678u},
        {" 1", 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Math::hexToInt(r.text), r.value) << r.text;
}

TEST(MathTest, HexStringPutsABlankBeforeEveryByte)
{
    const unsigned char bytes[] = {0x0A, 0xFF};
    // The blank comes before the first byte as well, so two bytes give six characters.
    EXPECT_EQ(Math::toHexString(bytes, 2), " 0A FF");
    EXPECT_EQ(Math::toHexString(bytes, 0), "");
}

TEST(MathTest, IntegerPowerIsOneForNonPositiveExponents)
{
    EXPECT_EQ(Math::ipow(2, 10), 1024);
    EXPECT_EQ(Math::ipow(-3, 3), -27);
    EXPECT_EQ(Math::ipow(7, 0), 1);
    // Negative exponents give 1 as 0 does, not a fraction, because the result is an integer.
    EXPECT_EQ(Math::ipow(7, -3), 1);
    EXPECT_EQ(Math::ipow(16, 1), 16);
}

// Works like floor(x + 0.5): -2.5 goes to -2, where std::round would give -3, and -2.6 goes to
// floor(-2.1) = -3.
TEST(MathTest, ToNearestRoundsHalvesUp)
{
    const struct
    {
        double in;
        double out;
    } rows[] = {{2.5, 3}, {-2.5, -2}, {-2.6, -3}, {2.4, 2}, {2.6, 3}, {-0.4, 0}, {7, 7}};
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(Math::toNearest(r.in), r.out) << r.in;
}

// The target's x is the input and its y the output. Both ends belong to the segment and the points
// may come in either order: halfway from (1, 10) to (3, 30) gives 10 + 0.5 * 20 = 20. Two
// identical points give their y for an x elsewhere too, while a vertical segment is refused.
TEST(MathTest, InterpolateAtSetsTheTargetOnlyOnTheSegment)
{
    const struct
    {
        wxRealPoint p0, p1;
        double x;
        bool ok;
        double y;
    } rows[] = {
        {{1, 10}, {3, 30}, 2, true, 20},
        {{3, 30}, {1, 10}, 2, true, 20},
        {{1, 10}, {3, 30}, 1, true, 10},
        {{1, 10}, {3, 30}, 3, true, 30},
        {{1, 10}, {3, 30}, 4, false, -99},
        {{1, 10}, {3, 30}, 0.5, false, -99},
        {{1, 5}, {1, 5}, 7, true, 5},
        {{1, 5}, {1, 6}, 1, false, -99},
    };
    for (const auto& r : rows)
    {
        // On refusal y must still be -99, so callers can rely on their old value.
        wxRealPoint target(r.x, -99);
        EXPECT_EQ(Math::interpolateAt(r.p0, r.p1, target), r.ok) << r.x;
        EXPECT_DOUBLE_EQ(target.y, r.y) << r.x;
        EXPECT_DOUBLE_EQ(target.x, r.x);
    }
}

TEST(MathTest, Interpolate3DIsBilinearInsideTheCorners)
{
    // The corners follow z = x + 10 * y, so the centre is 5 + 50 = 55. p0 and p1 share the lower
    // y, p2 and p3 the upper one.
    const GridPoint p0(0, 0, 0), p1(10, 0, 10), p2(0, 10, 100), p3(10, 10, 110);
    GridPoint t(5, 5, -1);
    ASSERT_TRUE(Math::interpolate3D(p0, p1, p2, p3, t));
    EXPECT_DOUBLE_EQ(t.z, 55);

    GridPoint corner(10, 10, -1);
    ASSERT_TRUE(Math::interpolate3D(p0, p1, p2, p3, corner));
    EXPECT_DOUBLE_EQ(corner.z, 110);

    // A target beyond the corners is refused and keeps its z; interpolateBilinear below clamps
    // instead.
    GridPoint outside(11, 5, -1);
    EXPECT_FALSE(Math::interpolate3D(p0, p1, p2, p3, outside));
    EXPECT_DOUBLE_EQ(outside.z, -1);
    GridPoint below(5, -1, -1);
    EXPECT_FALSE(Math::interpolate3D(p0, p1, p2, p3, below));
    EXPECT_DOUBLE_EQ(below.z, -1);
}

TEST(MathTest, InterpolateClampedHoldsTheEndValuesInEitherPointOrder)
{
    // Below, above, inside and on both ends, run through the number and the point overloads with
    // the points in both orders.
    const double xs[] = {-5, 15, 5, 0, 10};
    const double expected[] = {0, 100, 50, 0, 100};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(Math::interpolateClamped(0, 0, 10, 100, xs[i]), expected[i]) << xs[i];
        EXPECT_DOUBLE_EQ(Math::interpolateClamped(10, 100, 0, 0, xs[i]), expected[i]) << xs[i];
        EXPECT_DOUBLE_EQ(Math::interpolateClamped(wxRealPoint(0, 0), wxRealPoint(10, 100), xs[i]), expected[i]);
        EXPECT_DOUBLE_EQ(Math::interpolateClamped(wxRealPoint(10, 100), wxRealPoint(0, 0), xs[i]), expected[i]);
    }
    // Equal x: the first point counts as the lower one.
    EXPECT_DOUBLE_EQ(Math::interpolateClamped(3, 7, 3, 9, 3), 7);
    // With both points at x = 3 the function is a step: 7 up to and including 3, and 9 above it.
    EXPECT_DOUBLE_EQ(Math::interpolateClamped(3, 7, 3, 9, 4), 9);
    EXPECT_DOUBLE_EQ(Math::interpolateClamped(3, 7, 3, 9, 2), 7);
}

TEST(MathTest, InterpolateBilinearHoldsEdgeValuesOutsideTheCorners)
{
    const GridPoint p0(0, 0, 0), p1(10, 0, 10), p2(0, 10, 100), p3(10, 10, 110);
    EXPECT_DOUBLE_EQ(Math::interpolateBilinear(p0, p1, p2, p3, 5, 5), 55);
    EXPECT_DOUBLE_EQ(Math::interpolateBilinear(p0, p1, p2, p3, -5, -5), 0);
    EXPECT_DOUBLE_EQ(Math::interpolateBilinear(p0, p1, p2, p3, 20, 20), 110);
    // Each axis is clamped on its own: y is held at 10 while x is still interpolated, giving 5 +
    // 100 = 105.
    EXPECT_DOUBLE_EQ(Math::interpolateBilinear(p0, p1, p2, p3, 5, 20), 105);
}

TEST(MathTest, LinearMapExtrapolatesAndInverseInterpolateFindsX)
{
    EXPECT_DOUBLE_EQ(Math::linearMap(0, 0, 10, 100, 15), 150);
    EXPECT_DOUBLE_EQ(Math::linearMap(0, 0, 10, 100, -5), -50);
    EXPECT_DOUBLE_EQ(Math::inverseInterpolate(wxRealPoint(1, 10), wxRealPoint(3, 30), 20), 2);
    // The way back from y to x: (9 - 5) / (13 - 5) * 4 = 2.
    EXPECT_DOUBLE_EQ(Math::inverseInterpolate(wxRealPoint(0, 5), wxRealPoint(4, 13), 9), 2);
    // Neither a vertical nor a flat line has a single answer. The result is then not finite, and
    // that is the sign a caller has to test for.
    EXPECT_FALSE(std::isfinite(Math::inverseInterpolate(wxRealPoint(1, 10), wxRealPoint(1, 30), 20)));
    EXPECT_FALSE(std::isfinite(Math::inverseInterpolate(wxRealPoint(1, 10), wxRealPoint(3, 10), 20)));
}

// The first case has a slope of 10 / 20 = 0.5, so x = 160 gives 60 + 40 * 0.5 = 80; swapping the
// points must not change it. The last case falls, 8 - 2 * (0 - 2) = 12.
TEST(MathTest, ExtrapolateFollowsTheLineBeyondBothPointsAndFailsOnEqualX)
{
    const struct
    {
        double x1, y1, x2, y2, x, expected;
    } cases[] = {
        {120, 60, 140, 70, 160, 80}, {140, 70, 120, 60, 160, 80}, {1000, 60, 1500, 64, 2000, 68},
        {0, 5, 10, 5, -20, 5},       {0, 0, 10, 100, 5, 50},      {2, 8, 4, 4, 0, 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Math::extrapolate(c.x1, c.y1, c.x2, c.y2, c.x), c.expected) << c.x;
    EXPECT_FALSE(std::isfinite(Math::extrapolate(130, 60, 130, 70, 160)));
    // Even the point's own x has no result when both points coincide, since the slope is 0 / 0.
    EXPECT_FALSE(std::isfinite(Math::extrapolate(130, 60, 130, 60, 130)));
}

// The lower lookup finds the last breakpoint not above x, the upper one the first not below it: 25
// lies between 20 and 30, while 20 is its own neighbour on both sides. Outside the axis value and
// index are both 0, so index 0 alone does not prove a hit.
TEST(MathTest, BreakpointLookupsOnAnAscendingAxis)
{
    const std::vector<double> axis = {10, 20, 30};
    const struct
    {
        double x;
        double lower;
        int lowerIndex;
        double upper;
        int upperIndex;
    } rows[] = {
        {25, 20, 1, 30, 2}, {20, 20, 1, 20, 1}, {10, 10, 0, 10, 0}, {30, 30, 2, 30, 2},
        {10.5, 10, 0, 20, 1}, {5, 0, 0, 0, 0}, {35, 0, 0, 0, 0},
    };
    for (const auto& r : rows)
    {
        // Starts at a value no lookup returns, which proves that the index is set for x outside
        // the axis too.
        int li = -7, ui = -7;
        EXPECT_DOUBLE_EQ(Math::lowerBreakpoint(r.x, axis, li), r.lower) << r.x;
        EXPECT_EQ(li, r.lowerIndex) << r.x;
        EXPECT_DOUBLE_EQ(Math::upperBreakpoint(r.x, axis, ui), r.upper) << r.x;
        EXPECT_EQ(ui, r.upperIndex) << r.x;
    }
}

TEST(MathTest, BreakpointLookupsOnEmptyAndSingleAxes)
{
    const std::vector<double> empty;
    int index = -7;
    EXPECT_DOUBLE_EQ(Math::lowerBreakpoint(5, empty, index), 0);
    EXPECT_DOUBLE_EQ(Math::upperBreakpoint(5, empty, index), 0);
    // An empty axis leaves the index as it was, unlike an x outside a filled axis, which sets it
    // to 0. Callers need to initialise it.
    EXPECT_EQ(index, -7);

    wxArrayDouble single;
    single.Add(5);
    EXPECT_DOUBLE_EQ(Math::lowerBreakpoint(5, single, index), 5);
    EXPECT_EQ(index, 0);
    index = -7;
    EXPECT_DOUBLE_EQ(Math::upperBreakpoint(5, single, index), 0);
    EXPECT_EQ(index, 0);
}

namespace
{
wxArrayDouble axisOf(std::initializer_list<double> values)
{
    wxArrayDouble a;
    for (double v : values)
        a.Add(v);
    return a;
}
}

TEST(MathTest, Resample2DWithTheSameAxesLeavesTheTableUnchanged)
{
    const wxArrayDouble x = axisOf({0, 10, 20});
    const wxArrayDouble y = axisOf({100, 200});
    std::vector<double> values = {1, 2, 3, 4, 5, 6};
    // Must exist before the call, as it records the lines resample2D logs along the way.
    LogCapture log;
    ASSERT_TRUE(Math::resample2D(x, y, x, y, values.data()));
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(log.contains("Math::resample2D()\nnewY.GetCount() = 2\nnewX.GetCount() = 3\n"));
    // The index is logged after each finished row of three columns, so two rows give 3 and 6.
    EXPECT_TRUE(log.contains("Math::resample2D() - idx : 3"));
    EXPECT_TRUE(log.contains("Math::resample2D() - idx : 6"));
}

TEST(MathTest, Resample2DInterpolatesBetweenOldBreakpoints)
{
    // value = x + y, so bilinear resampling is exact.
    const wxArrayDouble x = axisOf({0, 10});
    const wxArrayDouble y = axisOf({0, 100});
    // The old table fills 4 values and the new one 9. The result replaces the table in place, so
    // the buffer needs room for the larger of the two.
    std::vector<double> values(9, 0.0);
    values[0] = 0;
    values[1] = 10;
    values[2] = 100;
    values[3] = 110;
    ASSERT_TRUE(Math::resample2D(x, y, axisOf({0, 5, 10}), axisOf({0, 50, 100}), values.data()));
    EXPECT_EQ(values, (std::vector<double>{0, 5, 10, 50, 55, 60, 100, 105, 110}));
}

TEST(MathTest, Resample2DExtendsBeyondTheOldAxesWithTheEdgeValues)
{
    const wxArrayDouble x = axisOf({0, 10, 20});
    const wxArrayDouble y = axisOf({100, 200});
    // Rows: y 100 -> 1 2 3, y 200 -> 4 5 6.
    std::vector<double> values(4 * 5, 0.0);
    const double table[] = {1, 2, 3, 4, 5, 6};
    std::copy(table, table + 6, values.begin());
    // Axes are passed as old x, old y, new x, new y. Positions beyond an old axis take its edge: x
    // = 30, y = 250 gives the corner value 6.
    ASSERT_TRUE(Math::resample2D(x, y, axisOf({-10, 0, 10, 20, 30}), axisOf({50, 100, 200, 250}),
                                 values.data()));
    const std::vector<double> expected = {
        1, 1, 2, 3, 3, // below the y axis: the first row
        1, 1, 2, 3, 3,
        4, 4, 5, 6, 6,
        4, 4, 5, 6, 6, // above the y axis: the last row, not the first
    };
    EXPECT_EQ(values, expected);
}

TEST(MathTest, Resample2DOntoFewerBreakpointsShrinksTheTable)
{
    const wxArrayDouble x = axisOf({0, 10, 20});
    const wxArrayDouble y = axisOf({0, 10});
    std::vector<double> values = {0, 10, 20, 10, 20, 30};
    // At x = 15 the two rows give 15 and 25, and y = 5 lies halfway between them, which makes 20.
    // The shrunken table is a single value at the front of the buffer.
    ASSERT_TRUE(Math::resample2D(x, y, axisOf({15}), axisOf({5}), values.data()));
    EXPECT_DOUBLE_EQ(values[0], 20);
}

TEST(MathTest, Resample2DRefusesAnEmptyOldAxisAndKeepsTheValues)
{
    std::vector<double> values = {1, 2};
    // There is nothing to interpolate from, so the call reports failure before it writes to the
    // buffer.
    EXPECT_FALSE(Math::resample2D(axisOf({}), axisOf({0, 1}), axisOf({0}), axisOf({0}), values.data()));
    EXPECT_EQ(values, (std::vector<double>{1, 2}));
}

TEST(MathTest, DumpValuesFormatsIndexAndValue)
{
    const double values[] = {1.5, -2};
    // The index is padded to two places and the number to twelve with six decimals. A blank
    // follows each entry, the last one included.
    EXPECT_EQ(Math::dumpValues(values, 2), "[ 0] =     1.500000 [ 1] =    -2.000000 ");
    EXPECT_EQ(Math::dumpValues(values, 0), "");
}

// Screen y grows downwards, so the sine is subtracted: 90 degrees on a radius of 10 around (100,
// 100) lies at y = 90, above the centre. Angles are in degrees.
TEST(MathTest, PointOnCircleTurnsCounterClockwiseOnAYDownScreen)
{
    const struct
    {
        double angle;
        double x;
        double y;
    } rows[] = {{0, 110, 100}, {90, 100, 90}, {180, 90, 100}, {270, 100, 110}};
    for (const auto& r : rows)
    {
        const wxRealPoint p = Math::pointOnCircle(r.angle, 10, 100, 100);
        // The sine and cosine of these angles are not exact in floating point, hence the
        // tolerance.
        EXPECT_NEAR(p.x, r.x, 1e-6) << r.angle;
        EXPECT_NEAR(p.y, r.y, 1e-6) << r.angle;
    }
}

TEST(MathTest, NormalizeRectKeepsTheCoveredArea)
{
    // A negative size means the corner lies on the far side: x = 10 - 4 = 6 and y = 20 - 6 = 14,
    // with the sizes made positive.
    wxRect r(10, 20, -4, -6);
    Math::normalizeRect(r);
    EXPECT_EQ(r, wxRect(6, 14, 4, 6));
    wxRect positive(1, 2, 3, 4);
    Math::normalizeRect(positive);
    EXPECT_EQ(positive, wxRect(1, 2, 3, 4));
}
