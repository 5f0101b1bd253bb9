#pragma once

#include <wx/dynarray.h>

#include <cstdint>

// A byte-by-byte receiver of escaped frames. The frame last completed stays readable until
// the next byte is fed.
class TriggerFrameBase
{
public:
    virtual ~TriggerFrameBase() = default;

    // True when this byte completed a frame that the receiver accepts.
    virtual bool putByte(uint8_t byte) = 0;
    // The frame's bytes, escapes removed, end byte not included.
    virtual const wxArrayInt& getFrame() const = 0;
    // -1 for a frame of fewer than 3 bytes.
    virtual int getFrameType() const = 0;
    // The destination has room for getFrame().size() bytes.
    virtual void copyFrame(uint8_t* destination) const = 0;
};
