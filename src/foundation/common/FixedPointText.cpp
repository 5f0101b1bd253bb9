#include "foundation/common/FixedPointText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
const uint64_t kPowersOfTen[] = {1ULL,           10ULL,           100ULL,           1000ULL,
                                 10000ULL,       100000ULL,       1000000ULL,       10000000ULL,
                                 100000000ULL,   1000000000ULL};
const int kShortPrecision = 9;
__extension__ typedef unsigned __int128 Wide;

// The value times 10^precision rounded as printf rounds, half to even on the exact binary
// value, for the values live data and table cells hold: a double is m * 2^e exactly, and
// with m below 2^53 and the power of ten below 2^30 the product fits 128 bits. False where
// the result would not fit 64 bits, for the general printer to do.
bool scaledExactly(double magnitude, int precision, uint64_t& scaled)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    uint64_t mantissa = bits & ((1ULL << 52) - 1);
    int exponent = 0;
    if (biased == 0)
        exponent = -1074;
    else
    {
        mantissa |= 1ULL << 52;
        exponent = biased - 1075;
    }
    const Wide product = static_cast<Wide>(mantissa) * kPowersOfTen[precision];
    if (exponent >= 0)
    {
        if (exponent > 40)
            return false;
        const Wide shifted = product << exponent;
        if (shifted >> 64 != 0)
            return false;
        scaled = static_cast<uint64_t>(shifted);
        return true;
    }
    const int shift = -exponent;
    if (shift >= 120)
    {
        // Below 2^-67: nothing survives rounding at nine places.
        scaled = 0;
        return true;
    }
    const Wide quotient = product >> shift;
    if (quotient >> 64 != 0)
        return false;
    const Wide remainder = product - (quotient << shift);
    const Wide half = Wide{1} << (shift - 1);
    scaled = static_cast<uint64_t>(quotient);
    if (remainder > half || (remainder == half && (scaled & 1) != 0))
        ++scaled;
    return true;
}

// The digits of a scaled value with the point put back: "-0.05" from 5 at two places.
int shortDigits(double value, int precision, char* out)
{
    uint64_t scaled = 0;
    if (!scaledExactly(std::fabs(value), precision, scaled))
        return -1;
    char whole[24];
    const int length = static_cast<int>(std::to_chars(whole, whole + sizeof whole, scaled).ptr - whole);
    char* at = out;
    if (std::signbit(value))
        *at++ = '-';
    // At least one digit before the point, as printf gives.
    const int leading = std::max(0, precision + 1 - length);
    std::fill(at, at + leading, '0');
    std::copy(whole, whole + length, at + leading);
    const int digits = leading + length;
    at += digits;
    if (precision > 0)
    {
        std::memmove(at - precision + 1, at - precision, static_cast<size_t>(precision));
        at[-precision] = '.';
        ++at;
    }
    return static_cast<int>(at - out);
}
} // namespace

bool FixedPointText::print(double value, int width, int precision, wxString& text)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e60 || width < 0 || width > 99 || precision < 0 ||
        precision > 30)
        return false;
    char digits[128];
    int length = precision <= kShortPrecision ? shortDigits(value, precision, digits) : -1;
    if (length < 0)
    {
        const std::to_chars_result printed =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
        if (printed.ec != std::errc())
            return false;
        length = static_cast<int>(printed.ptr - digits);
    }
    // Made at once, into the storage the text already has: a live value's text is printed
    // again for every changed value.
    wchar_t wide[sizeof digits + 100];
    const int padding = std::max(0, width - length);
    std::fill(wide, wide + padding, L' ');
    std::copy(digits, digits + length, wide + padding);
    text.assign(wide, static_cast<size_t>(padding + length));
    return true;
}
