#pragma once

#include "foundation/common/DoubleArray.h"

#include <wx/dynarray.h>

#include <cstdint>
#include <map>

// Times in milliseconds per channel: 1 for the data words, the frame type for header words.
typedef std::map<int, DoubleArray> TriggerTimeMap;

// One decoded frame of the trigger-log channel.
class TriggerFrame
{
public:
    // What addFrame returns besides a frame type.
    enum Result
    {
        RESULT_UNHANDLED_TYPE = 257,
        RESULT_TOO_SHORT = 258,
        RESULT_CRC_ERROR = 259,
        RESULT_EMPTY = 260
    };

    TriggerFrame() = default;

    // From the frame's bytes (escapes removed, end byte not included, CRC included): the
    // frame type (1, 2 to 15, 32 or 64) on success, otherwise a Result.
    unsigned addFrame(const wxArrayInt& frame);
    bool isCrcValid() const { return m_receivedCrc == m_computedCrc; }
    // The last data word, 0 without data words.
    int lastWord() const;
    // Adds the frame's times to the map. The timer counts 4 µs ticks in 16 bits; offset and
    // last carry its unwrapping across frames (both 0 for a new stream); 64 bits, as a long
    // log wraps the timer more often than an int can count.
    void appendTimes(TriggerTimeMap& times, int64_t& offset, int64_t& last) const;

    // The data words, 16 bits each.
    wxArrayInt m_words;
    // The time word before the type byte, else 0.
    uint16_t m_headerWord = 0;
    // The word before the header word (frame type 64 only).
    uint16_t m_secondWord = 0;
    uint8_t m_type = 0;
    uint16_t m_receivedCrc = 0;
    uint16_t m_computedCrc = 0;
};
