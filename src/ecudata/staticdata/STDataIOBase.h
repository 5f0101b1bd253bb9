#pragma once

// Where the configuration image sends its reads, writes and burns. Nothing waits for the
// ECU: answers come back as page packets. Each request says whether its command was taken
// for sending, so a dropped write is not taken for a sent one.
class STDataIOBase
{
public:
    virtual ~STDataIOBase() = default;

    virtual bool readAllPages() = 0;
    // Kept for implementations that need a pass of their own; the ECU link has none.
    virtual void idle() = 0;
    virtual bool burn() = 0;
    // Only the low 8 bits of the value go.
    virtual bool writeByte(int page, int offset, int value);
    virtual bool readPage(int page);
};
