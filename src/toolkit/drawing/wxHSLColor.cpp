/*
 * Converts 8-bit RGB to hue, saturation and lightness in reals and back, carrying alpha through
 * unchanged. FromRGBA leaves the hue in sextants, and ToColour divides it by 6 to get a fraction
 * of a turn.
 */
#include "toolkit/drawing/wxHSLColor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double EPS = 0.00001;
constexpr double ONE_THIRD = 0.3333333333333333;
constexpr double TWO_THIRDS = 0.6666666666666666;

// Gives one channel from its hue offset t: a rise from p to q, a plateau at q, a fall back, then
// p. One turn is added or taken off at most, so t must lie within -1..2.
double channelValue(double p, double q, double t)
{
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (6.0 * t < 1.0)
        return p + (q - p) * 6.0 * t;
    if (2.0 * t < 1.0)
        return q;
    if (3.0 * t < 2.0)
        return p + (q - p) * (TWO_THIRDS - t) * 6.0;
    return p;
}

// Held within 0..255 before the byte is taken: rounding can lift q a hair above 1, and
// out-of-range (h, s, l) values would otherwise wrap a bright channel round to a dark one.
uint8_t toByte(double scaled)
{
    return static_cast<uint8_t>(std::clamp(scaled, 0.0, 255.0));
}
}

wxHSLColor::wxHSLColor(double h, double s, double l) : m_h(h), m_s(s), m_l(l)
{
}

wxHSLColor::wxHSLColor(const wxColour& colour)
{
    FromRGBA(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

void wxHSLColor::FromRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t alpha)
{
    m_alpha = alpha;
    const double rd = r / 255.0;
    const double gd = g / 255.0;
    const double bd = b / 255.0;
    const double max = std::max({rd, gd, bd});
    const double min = std::min({rd, gd, bd});
    const double d = max - min;
    const double sum = max + min;
    m_l = sum * 0.5;
    // Greys leave here, before the divisions by d and, for black, by a sum of 0.
    if (std::fabs(d) < EPS)
    {
        m_s = 0.0;
        m_h = 0.0;
        return;
    }
    m_s = m_l < 0.5 ? d / sum : d / (2.0 - max - min);
    // Later tests win when two channels share the maximum.
    if (std::fabs(rd - max) < EPS)
        m_h = (gd - bd) / d;
    if (std::fabs(gd - max) < EPS)
        m_h = (bd - rd) / d + 2.0;
    // Magenta gets (0 - 1) / 1 = -1 from the red test and ends with (1 - 0) / 1 + 4 = 5, the same
    // hue one turn on.
    if (std::fabs(bd - max) < EPS)
        m_h = (rd - gd) / d + 4.0;
}

void wxHSLColor::ToColour(wxColour& colour) const
{
    if (std::fabs(m_s) < EPS)
    {
        // Greys are cut and colours below rounded up: lightness 0.5 gives 127.5 and so 127.
        const uint8_t grey = toByte(std::trunc(255.0 * m_l));
        colour.Set(grey, grey, grey, m_alpha);
        return;
    }
    const double q = m_l < 0.5 ? m_l * (1.0 + m_s) : (m_l + m_s) - m_s * m_l;
    const double p = 2.0 * m_l - q;
    const double k = m_h / 6.0;
    const double red = channelValue(p, q, k + ONE_THIRD);
    const double green = channelValue(p, q, k);
    const double blue = channelValue(p, q, k - ONE_THIRD);
    colour.Set(toByte(std::ceil(255.0 * red)), toByte(std::ceil(255.0 * green)),
               toByte(std::ceil(255.0 * blue)), m_alpha);
}

wxColour wxHSLColor::ToColour() const
{
    wxColour colour;
    ToColour(colour);
    return colour;
}

wxHSLColor& wxHSLColor::AddLightness(double delta)
{
    m_l = std::clamp(m_l + delta, 0.0, 1.0);
    return *this;
}

wxString wxHSLColor::ToString(int precision) const
{
    // The doubled percent signs survive the first Format: precision 2 yields "h=%.2f, s=%.2f,
    // l=%.2f".
    const wxString pattern = wxString::Format("h=%%.%if, s=%%.%if, l=%%.%if", precision, precision, precision);
    return wxString::Format(pattern, m_h, m_s, m_l);
}
