#pragma once

#include <wx/dynarray.h>

#include <cstdint>

// One decoded frame of the trigger-log channel.
class TriggerFrame
{
public:
    TriggerFrame() = default;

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
