/*
 * Works out which tooth times the spark and which starts the dwell, and how long after its tooth
 * each falls. calcSparkAndDwell first copies the settings and engine values into members, because
 * the helpers read them there. It then walks forward over the teeth by angle for the spark and
 * backward by time for the dwell. Positions that count as missing are left through skipMissing,
 * which steps back to a tooth that is present.
 */
#include "tuning/ecusetup/Trigger.h"

Trigger::Trigger() : angleOffset(256) {}

uint8_t Trigger::toothPositions() const
{
    if (m_config.primary_trigger & 0x02)
        return m_config.tooth_wheel;
    // 34 teeth with bit 4 of primary_trigger clear give 36 positions, and the doubled cycle 72.
    uint8_t positions = uint8_t(m_config.tooth_wheel + ((m_config.primary_trigger & 0x10) ? 1 : 2));
    if (m_config.secondary_trigger & 0x10)
        positions = uint8_t(positions * 2);
    return positions;
}

bool Trigger::isMissingTooth(uint8_t position, uint8_t groupLength) const
{
    if (m_config.primary_trigger & 0x02)
        return false;
    // In a group of 36, positions 34 and 35 are missing, or 35 alone when bit 4 is set. A group
    // length of 0 matches nothing, as r is never negative.
    const int r = modulo(position, groupLength);
    const int g = groupLength;
    if (r == g - 1)
        return true;
    if (r == g - 2 && !(m_config.primary_trigger & 0x10))
        return true;
    return g == 6 && r == 2 && m_config.tooth_wheel == 14;
}

uint32_t Trigger::scaleAngle(uint16_t angle, uint8_t factor) const
{
    const uint32_t k = 2u * (m_config.config11 >> 4) + 2u;
    return (((uint32_t(angle) * k) & 0xFFFFu) * factor) >> 8;
}

uint16_t Trigger::angleTicks(uint16_t x, uint32_t period)
{
    if (period >= (1u << 24))
        return 0xFFFF;
    if (period >= (1u << 16))
    {
        if (period >= (1u << 18))
            return 0xFFFF;
        // Dividing the period by 4 first keeps the product within 32 bits; the shift by 10 instead
        // of 12 makes up for it.
        const uint32_t p = uint32_t(x) * (period >> 2);
        return p >= (1u << 26) ? 0xFFFF : uint16_t(p >> 10);
    }
    const uint32_t p = uint32_t(x) * period;
    return p >= (1u << 28) ? 0xFFFF : uint16_t(p >> 12);
}

uint16_t Trigger::angleToTime(uint16_t angle) const
{
    return angleTicks(uint16_t(scaleAngle(angle, 182)), m_engine.rpm_period);
}

uint8_t Trigger::modulo(uint8_t a, uint8_t b)
{
    if (b == 0)
        return a;
    while (a >= b)
        a = uint8_t(a - b);
    return a;
}

uint8_t Trigger::next(uint8_t x) const
{
    const unsigned up = unsigned(x) + 1u;
    return up < toothPositions() ? uint8_t(up) : 0;
}

uint8_t Trigger::prev(uint8_t x) const
{
    return x == 0 ? uint8_t(toothPositions() - 1) : uint8_t(x - 1);
}

bool Trigger::skipMissing(uint8_t& position, uint16_t& amount, uint16_t step) const
{
    if (m_config.primary_trigger & 0x02)
        return true;
    // The walk visits at most 256 positions: past that, every one it can reach is missing.
    for (int visited = 0; visited <= 256; ++visited)
    {
        if (!isMissingTooth(position, m_config.another_trigger_tooth))
            return true;
        position = prev(position);
        amount = uint16_t(amount + step);
    }
    return false;
}

void Trigger::calcSparkAndDwell(uint16_t crankdeg, const TriggerConfig& settings, TriggerEngine& engine)
{
    m_config = settings;
    m_engine = engine;

    const uint16_t start = uint16_t(angleOffset + 2u * m_config.ign_tdcdelay);
    uint16_t g = crankdeg <= start ? uint16_t(start - crankdeg) : 0;

    uint8_t n = m_config.trigger_tooth;
    const uint16_t e = m_config.toothw16;
    // A zero tooth width would never use up g, so it skips the walk.
    while (e != 0 && g > e)
    {
        g = uint16_t(g - e);
        n = next(n);
    }
    if (!skipMissing(n, g, e))
    {
        engine.proposed_spark_phase = kNoTiming;
        engine.proposed_dwell_phase = kNoTiming;
        return;
    }

    const uint16_t t = angleToTime(g);
    if ((m_engine.rpm_period & 0xFFFFu) == 0xFFFFu || t == 0xFFFF)
    {
        engine.proposed_spark_phase = kNoTiming;
        engine.proposed_dwell_phase = kNoTiming;
        return;
    }

    const uint16_t v = angleToTime(e);
    const uint16_t dwell = m_engine.dwell;
    // A zero v goes this way too, since the loop below would never end with it.
    if (dwell < t || v == 0)
    {
        engine.proposed_spark_phase = n;
        engine.proposed_trig2spark = t;
        engine.proposed_dwell_phase = n;
        engine.proposed_trig2dwell = uint16_t(t - dwell);
        return;
    }

    // With t 100, dwell 450 and v 200, a starts at 350 and one whole tooth leaves 150. The dwell
    // then starts 50 after the tooth two before n: 2 * 200 + 100 - 450.
    uint16_t a = uint16_t(dwell - t);
    uint8_t m = n;
    while (a >= v)
    {
        m = prev(m);
        a = uint16_t(a - v);
    }
    uint8_t i = prev(m);
    uint16_t c = uint16_t(v - a);
    if (!skipMissing(i, c, v))
    {
        engine.proposed_spark_phase = kNoTiming;
        engine.proposed_dwell_phase = kNoTiming;
        return;
    }
    if (i == n && c >= t)
        c = 0;
    engine.proposed_spark_phase = n;
    engine.proposed_trig2spark = t;
    engine.proposed_dwell_phase = i;
    engine.proposed_trig2dwell = c;
}
