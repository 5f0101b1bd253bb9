#include "common/FixedPointText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool FixedPointText::print(double value, int width, int precision, wxString& text)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e60 || width < 0 || width > 99 || precision < 0 ||
        precision > 30)
        return false;
    char digits[128];
    const std::to_chars_result printed =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (printed.ec != std::errc())
        return false;
    const int length = static_cast<int>(printed.ptr - digits);
    // Made at once, into the storage the text already has: a live value's text is printed
    // again for every changed value.
    wchar_t wide[sizeof digits + 100];
    const int padding = std::max(0, width - length);
    std::fill(wide, wide + padding, L' ');
    std::copy(digits, printed.ptr, wide + padding);
    text.assign(wide, static_cast<size_t>(padding + length));
    return true;
}
