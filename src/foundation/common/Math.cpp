/*
 * Checksums, hexadecimal and big-endian conversion, and interpolation up to the resampling of a
 * whole table. The CRC functions take the running value and return the next one, so calls can be
 * chained over a packet. interpolateAt and interpolate3D refuse a target outside their points,
 * while the clamped functions hold the edge value. resampleTable finds the old breakpoints around
 * each new point and passes the four corners to interpolate3D.
 */
#include "foundation/common/Math.h"

#include "foundation/common/Logger.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Every received byte of the link and every logged packet goes through this CRC: one table
// look-up a byte instead of eight shifts.
constexpr std::array<uint16_t, 256> makeModbusTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value)
    {
        // The CRC of a single byte from a start of 0, lowest bit first: each 1 shifted out folds
        // in 0xA001. Entry 1 comes to 0xC0C1.
        uint16_t crc = static_cast<uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001u) : static_cast<uint16_t>(crc >> 1);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kModbusTable = makeModbusTable();

// Row k: what a byte does to the CRC when k more bytes follow it, so that eight bytes take
// eight independent look-ups rather than a chain of eight.
using SlicedTable = std::array<std::array<uint16_t, 256>, 8>;
// Each row is the one before it advanced by one zero byte, which is why row k stands for k bytes
// still to follow.
constexpr SlicedTable makeSlicedTable()
{
    SlicedTable table{};
    table[0] = kModbusTable;
    for (size_t k = 1; k < table.size(); ++k)
        for (size_t value = 0; value < 256; ++value)
        {
            const uint16_t before = table[k - 1][value];
            table[k][value] = static_cast<uint16_t>((before >> 8) ^ kModbusTable[before & 0xFFu]);
        }
    return table;
}

constexpr SlicedTable kSlicedTable = makeSlicedTable();
}

uint16_t Math::crc16Update(uint16_t crc, uint8_t byte)
{
    return static_cast<uint16_t>((crc >> 8) ^ kModbusTable[(crc ^ byte) & 0xFFu]);
}

// Gives the same result as crc16Update called for each byte in turn, so a packet may be split
// anywhere between calls. Of 20 bytes, 16 go through the sliced loop and 4 through the one below.
uint16_t Math::crc16Block(uint16_t crc, const uint8_t* bytes, size_t count)
{
    const SlicedTable& t = kSlicedTable;
    for (; count >= 8; count -= 8, bytes += 8)
    {
        // The running CRC affects only the first two bytes, its low half the first of them. Those
        // have seven and six bytes after them, hence rows 7 and 6.
        const unsigned x = crc ^ (bytes[0] | (bytes[1] << 8));
        crc = static_cast<uint16_t>(t[7][x & 0xFFu] ^ t[6][x >> 8] ^ t[5][bytes[2]] ^ t[4][bytes[3]] ^
                                    t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]]);
    }
    for (; count > 0; --count, ++bytes)
        crc = static_cast<uint16_t>((crc >> 8) ^ kModbusTable[(crc ^ *bytes) & 0xFFu]);
    return crc;
}

// Highest bit first, unlike the CRC above, so the byte enters at the top and bits leave to the
// left. From 0, byte 1 gives 0x1021.
uint16_t Math::crc16XmodemUpdate(uint16_t crc, uint8_t byte)
{
    crc ^= static_cast<uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x8000u) ? static_cast<uint16_t>((crc << 1) ^ 0x1021u) : static_cast<uint16_t>(crc << 1);
    return crc;
}

namespace
{
// Sizes other than 1 to 3, zero and negative ones included, mean 4; dest must then have room for
// four bytes.
int effectiveSize(int size)
{
    return (size >= 1 && size <= 3) ? size : 4;
}
}

// Writes the low n bytes, highest first: 0x123456 with size 2 becomes 34 56, and the upper part is
// dropped.
void Math::putBigEndian(int value, unsigned char* dest, int size)
{
    const int n = effectiveSize(size);
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < n; ++i)
        dest[i] = static_cast<unsigned char>(v >> (8 * (n - 1 - i)));
}

// 255 marks a character that is no hex digit. The comparison uses the full code point, so a wide
// character cannot pass for a digit by truncation.
unsigned char Math::hexDigitValue(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<unsigned char>(v - '0');
    if (v >= 'A' && v <= 'F')
        return static_cast<unsigned char>(v - 'A' + 10);
    if (v >= 'a' && v <= 'f')
        return static_cast<unsigned char>(v - 'a' + 10);
    return 255;
}

// Reads at most eight digits and ignores the rest. One bad character among them makes the whole
// result 0, as does an empty text, so 0 alone does not tell failure from a zero.
uint32_t Math::hexToInt(const wxString& text)
{
    const size_t n = std::min<size_t>(text.length(), 8);
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char digit = hexDigitValue(text[i]);
        if (digit == 255)
            return 0;
        v = (v << 4) | digit;
    }
    return v;
}

// Each byte has a blank in front, the first one too: " 0A FF".
wxString Math::toHexString(const unsigned char* bytes, size_t count)
{
    wxString out;
    for (size_t i = 0; i < count; ++i)
        out += wxString::Format(" %02X", static_cast<unsigned>(bytes[i]));
    return out;
}

// An exponent of 0 or less gives 1.
int Math::ipow(int base, int exponent)
{
    // Unsigned, so an overflowing power wraps instead of being undefined.
    uint32_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= static_cast<uint32_t>(base);
    return static_cast<int>(result);
}

// Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
double Math::toNearest(double x)
{
    const double up = std::ceil(x);
    return (up - x > 0.5) ? std::floor(x) : up;
}

// target.x is the input and target.y the result, left unchanged on false.
bool Math::interpolateAt(const wxRealPoint& p0, const wxRealPoint& p1, wxRealPoint& target)
{
    // Two points at one x have a value only if their y agree; this avoids the division by zero,
    // and target.x is not checked here.
    if (p0.x == p1.x)
    {
        if (p0.y != p1.y)
            return false;
        target.y = p0.y;
        return true;
    }
    const double x = target.x;
    if (x < std::min(p0.x, p1.x) || x > std::max(p0.x, p1.x))
        return false;
    target.y = p0.y + (x - p0.x) * (p1.y - p0.y) / (p1.x - p0.x);
    return true;
}

// p0 and p1 form one row of the cell, p2 and p3 the other. z is interpolated along x on both rows,
// then along y between the two results. target.z is written only on success.
bool Math::interpolate3D(const GridPoint& p0, const GridPoint& p1, const GridPoint& p2,
                         const GridPoint& p3, GridPoint& target)
{
    wxRealPoint a(target.x, 0.0);
    if (!interpolateAt(wxRealPoint(p0.x, p0.z), wxRealPoint(p1.x, p1.z), a))
        return false;
    wxRealPoint b(target.x, 0.0);
    if (!interpolateAt(wxRealPoint(p2.x, p2.z), wxRealPoint(p3.x, p3.z), b))
        return false;
    // In this point x carries the y coordinate and y receives the z value.
    wxRealPoint z(target.y, 0.0);
    if (!interpolateAt(wxRealPoint(p0.y, a.y), wxRealPoint(p2.y, b.y), z))
        return false;
    target.z = z.y;
    return true;
}

double Math::interpolateClamped(double x0, double y0, double x1, double y1, double x)
{
    // Ordered by x, so that the edge tests below hold for points given in either order.
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    if (x < x0)
        return y0;
    if (x > x1)
        return y1;
    // Reached with equal ends only when x equals them too; without this the division would be 0 by
    // 0.
    if (x0 == x1)
        return y0;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

double Math::interpolateClamped(const wxRealPoint& p0, const wxRealPoint& p1, double x)
{
    return interpolateClamped(p0.x, p0.y, p1.x, p1.y, x);
}

// The same corner layout as interpolate3D, but a point outside the cell gets the value at its edge
// instead of a failure.
double Math::interpolateBilinear(const GridPoint& p0, const GridPoint& p1, const GridPoint& p2,
                                 const GridPoint& p3, double x, double y)
{
    const double c = interpolateClamped(p0.x, p0.z, p1.x, p1.z, x);
    const double d = interpolateClamped(p2.x, p2.z, p3.x, p3.z, x);
    return interpolateClamped(p0.y, c, p2.y, d, y);
}

// Not limited to the range between the points; x1 and x2 must differ.
double Math::extrapolate(double x1, double y1, double x2, double y2, double x)
{
    return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

double Math::linearMap(double x0, double y0, double x1, double y1, double x)
{
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

// Solves value = m * x + q for x. With (0, 10) and (10, 30), m is 2 and q is 10, so 20 gives 5.
// The points must differ in both x and y.
double Math::inverseInterpolate(const wxRealPoint& p0, const wxRealPoint& p1, double value)
{
    const double m = (p1.y - p0.y) / (p1.x - p0.x);
    const double q = (p1.y * p0.x - p1.x * p0.y) / (p0.x - p1.x);
    return (value - q) / m;
}

namespace
{
// The breakpoints around a coordinate of a new axis.
struct Bracket
{
    double at;
    double lower;
    double upper;
    int lowerIndex = 0;
    int upperIndex = 0;
};

// The axis must be ascending and not empty. On {10, 20, 30} a v of 5 is held at 10 and 35 at 30.
Bracket bracketOnAxis(double v, const std::vector<double>& axis)
{
    // The lookups report a point beyond the axis as index 0, which would give a breakpoint
    // above the axis the first row or column; held on the axis, it gets the edge it lies beyond.
    Bracket b;
    b.at = std::min(std::max(v, axis.front()), axis.back());
    b.lower = Math::lowerBreakpoint(b.at, axis, b.lowerIndex);
    b.upper = Math::upperBreakpoint(b.at, axis, b.upperIndex);
    return b;
}
}

// Replaces the table in place, row by row with x running fastest. The array must hold the larger
// of the old and the new table. Empty old axes return false before any write; a failure later
// leaves the values written so far.
bool Math::resampleTable(const std::vector<double>& oldX, const std::vector<double>& oldY,
                         const std::vector<double>& newX, const std::vector<double>& newY,
                         double* values)
{
    const size_t nx = oldX.size();
    const size_t ny = oldY.size();
    if (nx == 0 || ny == 0)
        return false;
    // A copy, because results overwrite values that later points still read.
    const std::vector<double> old(values, values + nx * ny);
    Logger::logMessage(0, "Math::resample2D()\nnewY.GetCount() = %d\nnewX.GetCount() = %d\n",
                       static_cast<int>(newY.size()), static_cast<int>(newX.size()));

    int written = 0;
    for (double newRow : newY)
    {
        const Bracket y = bracketOnAxis(newRow, oldY);
        const size_t lowRow = y.lowerIndex * nx;
        const size_t highRow = y.upperIndex * nx;
        for (double newColumn : newX)
        {
            const Bracket x = bracketOnAxis(newColumn, oldX);
            const GridPoint p0(x.lower, y.lower, old[lowRow + x.lowerIndex]);
            const GridPoint p1(x.upper, y.lower, old[lowRow + x.upperIndex]);
            const GridPoint p2(x.lower, y.upper, old[highRow + x.lowerIndex]);
            const GridPoint p3(x.upper, y.upper, old[highRow + x.upperIndex]);
            GridPoint t(x.at, y.at, 0.0);
            if (!interpolate3D(p0, p1, p2, p3, t))
            {
                Logger::logMessage(0, "Math::resample2D() - !res - idx : %d", written);
                return false;
            }
            values[written++] = t.z;
        }
        Logger::logMessage(0, "Math::resample2D() - idx : %d", written);
    }
    return true;
}

wxString Math::dumpValues(const double* values, unsigned count)
{
    wxString out;
    for (unsigned i = 0; i < count; ++i)
        out += wxString::Format("[%2i] = %12f ", static_cast<int>(i), values[i]);
    return out;
}

// The angle is in degrees. y is subtracted because it grows downwards on screen, so 90 gives the
// point straight above the centre.
wxRealPoint Math::pointOnCircle(double angle, double radius, double cx, double cy)
{
    const double a = angle * 0.01745329252;
    return wxRealPoint(cx + radius * std::cos(a), cy - radius * std::sin(a));
}

void Math::normalizeRect(wxRect& rect)
{
    // Moves the corner and flips the sign, so the same area is covered: x 10 with width -4 becomes
    // x 6 with width 4.
    if (rect.width < 0)
    {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
}
