#include "ecu/ecuclients/RealtimeFrameOrder.h"

#include <algorithm>

RealtimeFrameOrder::RealtimeFrameOrder(uint32_t modulus, double ticksPerSecond)
    : m_modulus(modulus), m_ticksPerSecond(ticksPerSecond)
{
}

void RealtimeFrameOrder::reset()
{
    m_base = Line();
    m_other = Line();
    m_baseAnswersSinceOther = 0;
}

bool RealtimeFrameOrder::tooLongAgo(const Line& line, Clock::time_point now) const
{
    const double ticks = std::chrono::duration<double>(now - line.last).count() * m_ticksPerSecond;
    // Half the counter's turn either way is all it can tell apart.
    return ticks >= double(m_modulus / 2) - kAheadTicks - 1;
}

bool RealtimeFrameOrder::fits(const Line& line, uint32_t counter, Clock::time_point now) const
{
    const double ticks = std::max(0.0, std::chrono::duration<double>(now - line.last).count() * m_ticksPerSecond);
    // The step from the line's last counter, as the shorter way round the counter's turn.
    const uint32_t forward = (counter % m_modulus + m_modulus - line.counter % m_modulus) % m_modulus;
    const int64_t step = forward < m_modulus / 2 ? int64_t(forward) : int64_t(forward) - int64_t(m_modulus);
    // The ECU's clock never runs back, nor ahead of the time that passed. A clock that stands
    // still is taken as it is: an ECU may hold it, and a repeat of the same second looks alike.
    return step >= 0 && double(step) <= ticks + kAheadTicks;
}

void RealtimeFrameOrder::follow(Line& line, uint32_t counter, Clock::time_point now)
{
    if (!line.set)
    {
        line.set = true;
        line.start = now;
        line.answers = 0;
    }
    line.counter = counter;
    line.last = now;
    ++line.answers;
}

RealtimeFrameOrder::Verdict RealtimeFrameOrder::check(uint32_t counter, Clock::time_point now)
{
    if (!isChecking())
        return NEW;
    counter %= m_modulus;
    if (!m_base.set || tooLongAgo(m_base, now))
    {
        reset();
        follow(m_base, counter, now);
        return NEW;
    }
    if (fits(m_base, counter, now))
    {
        follow(m_base, counter, now);
        ++m_baseAnswersSinceOther;
        return NEW;
    }
    if (m_other.set && !tooLongAgo(m_other, now) && fits(m_other, counter, now))
    {
        follow(m_other, counter, now);
        if (m_other.answers >= kTakeOverAnswers && now - m_other.start >= kTakeOverSpan &&
            m_other.answers > 2 * m_baseAnswersSinceOther)
        {
            m_base = m_other;
            m_other = Line();
            m_baseAnswersSinceOther = 0;
            return RESTARTED;
        }
        return STALE;
    }
    m_other = Line();
    follow(m_other, counter, now);
    m_baseAnswersSinceOther = 0;
    return STALE;
}
