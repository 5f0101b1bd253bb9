#pragma once

#include <chrono>
#include <cstdint>

// Tells a new real-time answer from a repeated or out-of-order one by the ECU's own clock in
// the frame: a counter of whole ticks (the K5's "secl", one byte of seconds) that wraps. An
// answer is new when its counter stayed or moved on from the last accepted answer's, by no
// more than the time that passed since and a margin. The counter only tells seconds
// apart: an answer repeated within its second, or a counter that stands still, passes.
// Answers of another time line are refused until that line has carried more than twice the
// answers of the accepted one for a while: an ECU that started again (its counter from 0) is
// followed, a relay that mixes old answers into the live ones is not. After a silence too long for
// the counter to tell (half its turn), the next answer is new.
class RealtimeFrameOrder
{
public:
    using Clock = std::chrono::steady_clock;

    enum Verdict
    {
        NEW = 0,
        // Older than the last accepted answer, or further ahead of it than the time allows.
        STALE,
        // The first answer of a time line that took over (an ECU started again).
        RESTARTED
    };

    // Ticks an answer's counter may be ahead of the time that passed: arrival times differ
    // from the ECU's clock, and a line that loses answers makes a fast counter jump.
    static constexpr int kAheadTicks = 8;
    // Another time line takes over after this many answers, over at least this long, and
    // more than twice as many as the accepted line had meanwhile.
    static constexpr int kTakeOverAnswers = 5;
    static constexpr std::chrono::milliseconds kTakeOverSpan{1000};

    // The counter's modulus (256 for one byte) and ticks a second; no check while modulus
    // is below 8 or ticksPerSecond not above 0.
    explicit RealtimeFrameOrder(uint32_t modulus = 0, double ticksPerSecond = 0.0);

    bool isChecking() const { return m_modulus >= 8 && m_ticksPerSecond > 0.0; }
    Verdict check(uint32_t counter, Clock::time_point now);
    // The last accepted counter.
    uint32_t lastCounter() const { return m_base.counter; }
    // Forgets every answer: the next one is new.
    void reset();

private:
    struct Line
    {
        bool set = false;
        uint32_t counter = 0;
        Clock::time_point last{};
        Clock::time_point start{};
        int answers = 0;
    };

    bool fits(const Line& line, uint32_t counter, Clock::time_point now) const;
    // Too long since the line's last answer for the counter to say anything.
    bool tooLongAgo(const Line& line, Clock::time_point now) const;
    static void follow(Line& line, uint32_t counter, Clock::time_point now);

    uint32_t m_modulus;
    double m_ticksPerSecond;
    Line m_base;
    Line m_other;
    // Answers of the accepted line since the other line began.
    int m_baseAnswersSinceOther = 0;
};
