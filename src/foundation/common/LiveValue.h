#pragma once

// The mark of a value that is not live: no link, or no frame of its source since the link
// came back. Every source writes it and every reader tests it through these two.
class LiveValue
{
public:
    static constexpr double kNone = -1e6;
    // Strictly above: the mark itself and anything below it are not live.
    static bool isLive(double value) { return value > kNone; }
};
