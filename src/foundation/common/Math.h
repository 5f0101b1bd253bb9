#pragma once

#include "foundation/common/GridPoint.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The program's small numeric operations. Only inline parts of wxRealPoint and wxRect are
// used, so this stays usable without the GUI library.
//
// Axes may be any array of ascending doubles with size() and operator[] (DoubleArray,
// wxArrayDouble, std::vector<double>).
class Math
{
public:
    virtual ~Math() = default;

    // CRC-16/MODBUS step; callers start from 0xFFFF.
    static uint16_t crc16Update(uint16_t crc, uint8_t byte);
    // crc16Update over count bytes, eight at a time where it can.
    static uint16_t crc16Block(uint16_t crc, const uint8_t* bytes, size_t count);
    // CRC-16/XMODEM step; callers start from 0.
    static uint16_t crc16XmodemUpdate(uint16_t crc, uint8_t byte);

    // Descriptions and values can put a coordinate anywhere; what reaches a DC stays an integer
    // within this many pixels of the origin, and a coordinate that is not a number becomes 0.
    static constexpr int kPixelLimit = 1000000;
    static int pixelCoord(double value)
    {
        if (std::isnan(value))
            return 0;
        if (value <= -kPixelLimit)
            return -kPixelLimit;
        if (value >= kPixelLimit)
            return kPixelLimit;
        return static_cast<int>(value);
    }

    // A description's linear conversion between a stored number and the value it stands for.
    static double rawToValue(double raw, double scale, double translate) { return (raw + translate) * scale; }
    static double valueToRaw(double value, double scale, double translate) { return value / scale - translate; }

    // Sizes 1 to 3 use that many bytes; any other size means 4.
    static void putBigEndian(int value, unsigned char* dest, int size);
    // Every channel of every live frame is read here: the common sizes without a loop.
    static uint32_t getBigEndian(const unsigned char* src, int size)
    {
        switch (size)
        {
        case 1:
            return src[0];
        case 2:
            return uint32_t(src[0]) << 8 | src[1];
        case 3:
            return uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
        default:
            return uint32_t(src[0]) << 24 | uint32_t(src[1]) << 16 | uint32_t(src[2]) << 8 | src[3];
        }
    }

    // 0 to 15, or 255 for a character that is no hexadecimal digit.
    static unsigned char hexDigitValue(wxUniChar c);
    // The first eight characters as hexadecimal; 0 when one of them is no digit.
    static uint32_t hexToInt(const wxString& text);
    // " %02X" per byte, so the text starts with a blank.
    static wxString toHexString(const unsigned char* bytes, size_t count);

    // 1 for an exponent of 0 or less.
    static int ipow(int base, int exponent);
    // Halves go up: 2.5 -> 3, -2.5 -> -2.
    static double toNearest(double x);

    // Sets target.y on the segment p0-p1; false outside it (target untouched).
    static bool interpolateAt(const wxRealPoint& p0, const wxRealPoint& p1, wxRealPoint& target);
    // p0, p1 on one row and p2, p3 on the other; p0 and p2 share the lower x.
    static bool interpolate3D(const GridPoint& p0, const GridPoint& p1, const GridPoint& p2,
                              const GridPoint& p3, GridPoint& target);
    static double interpolateClamped(double x0, double y0, double x1, double y1, double x);
    static double interpolateClamped(const wxRealPoint& p0, const wxRealPoint& p1, double x);
    static double interpolateBilinear(const GridPoint& p0, const GridPoint& p1, const GridPoint& p2,
                                      const GridPoint& p3, double x, double y);
    static double linearMap(double x0, double y0, double x1, double y1, double x);
    // The line through both points at x, also beyond them; equal x1 and x2 give no finite
    // value, which the caller must test for.
    static double extrapolate(double x1, double y1, double x2, double y2, double x);
    // The x at which the line through both points reaches the value (not finite for a
    // horizontal or vertical line).
    static double inverseInterpolate(const wxRealPoint& p0, const wxRealPoint& p1, double value);

    // The breakpoint at or below x. Outside the axis: index 0 and result 0; an empty axis
    // leaves the index alone.
    template <typename Axis>
    static double lowerBreakpoint(double x, const Axis& axis, int& index);
    // The breakpoint at or above x, with the same outside rule; a one-element axis gives 0.
    template <typename Axis>
    static double upperBreakpoint(double x, const Axis& axis, int& index);

    // Resamples the table (rows along y, columns along x, row by row) in place onto the new
    // axes; values must have room for the larger of both tables. New breakpoints beyond the
    // old axis take the old edge values. False (values untouched) for an empty old axis, or
    // at the first cell that cannot be interpolated (cells before it stay written).
    template <typename Axis>
    static bool resample2D(const Axis& oldX, const Axis& oldY, const Axis& newX, const Axis& newY,
                           double* values);

    // "[%2i] = %12f " per value.
    static wxString dumpValues(const double* values, unsigned count);
    // 0 degrees points right, angles grow counter-clockwise on a y-down screen.
    static wxRealPoint pointOnCircle(double angle, double radius, double cx, double cy);
    // Makes width and height positive without moving the covered area.
    static void normalizeRect(wxRect& rect);

private:
    static bool resampleTable(const std::vector<double>& oldX, const std::vector<double>& oldY,
                              const std::vector<double>& newX, const std::vector<double>& newY,
                              double* values);

    template <typename Axis>
    static std::vector<double> toVector(const Axis& axis)
    {
        std::vector<double> out;
        out.reserve(axis.size());
        for (size_t i = 0; i < axis.size(); ++i)
            out.push_back(axis[i]);
        return out;
    }
};

template <typename Axis>
double Math::lowerBreakpoint(double x, const Axis& axis, int& index)
{
    const size_t n = axis.size();
    if (n == 0)
        return 0.0;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        if (x == axis[i] || (axis[i] <= x && x < axis[i + 1]))
        {
            index = static_cast<int>(i);
            return axis[i];
        }
    }
    if (x == axis[n - 1])
    {
        index = static_cast<int>(n - 1);
        return x;
    }
    index = 0;
    return 0.0;
}

template <typename Axis>
double Math::upperBreakpoint(double x, const Axis& axis, int& index)
{
    const size_t n = axis.size();
    if (n == 0)
        return 0.0;
    for (size_t i = 0; i + 1 < n; ++i)
    {
        if (x == axis[i])
        {
            index = static_cast<int>(i);
            return x;
        }
        if (axis[i] < x && x <= axis[i + 1])
        {
            index = static_cast<int>(i + 1);
            return axis[i + 1];
        }
    }
    index = 0;
    return 0.0;
}

template <typename Axis>
bool Math::resample2D(const Axis& oldX, const Axis& oldY, const Axis& newX, const Axis& newY,
                      double* values)
{
    return resampleTable(toVector(oldX), toVector(oldY), toVector(newX), toVector(newY), values);
}
